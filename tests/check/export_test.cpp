// The export, the hidden window and the worker, in-process, so that the slots
// can be inspected; the replies come from a scripted loopback server.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "win/host.h"
#include "check/hidden_window.h"
#include "tests/support/loopback_server.h"
#include "tests/support/pump.h"

extern "C" int32_t __stdcall g_CheckSoftwareUpdate(int32_t, THostRect, const char*, const char*);

namespace {

using qvtest::HttpReply;
using qvtest::LoopbackServer;
using qvtest::PumpFor;
using qvtest::PumpUntil;
using qvtest::Script;

// Every WM_UPDATEINFO that this thread takes from its queue, with the reply
// text as it stood at that moment.
struct SeenMessage {
  HWND hwnd;
  WPARAM wparam;
  LPARAM lparam;
  std::string text;
};
std::vector<SeenMessage>* g_seen = nullptr;

LRESULT CALLBACK GetMessageHook(int code, WPARAM removed, LPARAM lparam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lparam);
  if (code == HC_ACTION && removed == PM_REMOVE && msg->message == WM_UPDATEINFO && g_seen)
    g_seen->push_back({msg->hwnd, msg->wParam, msg->lParam, UpdateInfoText});
  return CallNextHookEx(nullptr, code, removed, lparam);
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen_;
    hook_ = SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook_, nullptr);
  }
  void TearDown() override {
    // Let every worker end before the server goes, and drop what is left.
    if (ThreadGetNetInfo) {
      PumpUntil([] { return ThreadGetNetInfo->Finished(); }, 15000);
      delete ThreadGetNetInfo;
      ThreadGetNetInfo = nullptr;
    }
    UnhookWindowsHookEx(hook_);
    g_seen = nullptr;
  }

  static int32_t Check(const std::string& url, const char* ini = "lang.ini",
                       THostRect rect = {100, 50, 1124, 818}) {
    return g_CheckSoftwareUpdate(0, rect, url.c_str(), ini);
  }
  static bool WorkerFinished() { return ThreadGetNetInfo && ThreadGetNetInfo->Finished(); }

  std::vector<SeenMessage> seen_;
  HHOOK hook_ = nullptr;
};

TEST_F(ExportTest, NullOrEmptyUrlTouchesNothing) {
  IniFileName = "before.ini";
  HostRect = {1, 2, 3, 4};
  TForm1* const form_before = Form1;
  TThreadGetNetInfo* const worker_before = ThreadGetNetInfo;

  EXPECT_EQ(g_CheckSoftwareUpdate(0, {9, 9, 9, 9}, nullptr, "other.ini"), 0);
  EXPECT_EQ(g_CheckSoftwareUpdate(-1, {9, 9, 9, 9}, "", "other.ini"), 0);
  EXPECT_EQ(g_CheckSoftwareUpdate(7, {9, 9, 9, 9}, "\0http://x/", nullptr), 0);

  EXPECT_EQ(IniFileName, "before.ini");
  EXPECT_EQ(HostRect.Left, 1);
  EXPECT_EQ(HostRect.Bottom, 4);
  EXPECT_EQ(Form1.load(), form_before);
  EXPECT_EQ(ThreadGetNetInfo, worker_before);
}

TEST_F(ExportTest, StoresCopiesAndMakesHiddenWindowAndWorker) {
  LoopbackServer server;
  server.Expect(Script::Reply(HttpReply(404, "")));
  std::string url = server.Url("/update.json");
  char ini[] = "C:\\host\\lang.ini";
  const THostRect inverted{500, 400, -20, -30};

  ASSERT_EQ(g_CheckSoftwareUpdate(12345, inverted, url.c_str(), ini), 0);
  // The host may reuse its buffers at once.
  std::memset(ini, 'X', sizeof ini - 1);
  url.assign(url.size(), 'Y');

  EXPECT_EQ(IniFileName, "C:\\host\\lang.ini");
  EXPECT_EQ(HostRect.Left, 500);
  EXPECT_EQ(HostRect.Top, 400);
  EXPECT_EQ(HostRect.Right, -20);
  EXPECT_EQ(HostRect.Bottom, -30);

  TForm1* form = Form1;
  ASSERT_NE(form, nullptr);
  HWND hwnd = form->Handle();
  char class_name[64] = {}, caption[64] = {};
  GetClassNameA(hwnd, class_name, sizeof class_name);
  GetWindowTextA(hwnd, caption, sizeof caption);
  EXPECT_STREQ(class_name, "TForm1");
  EXPECT_STREQ(caption, "Form1");
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right - client.left, 635);
  EXPECT_EQ(client.bottom - client.top, 300);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), GetCurrentThreadId());

  ASSERT_NE(ThreadGetNetInfo, nullptr);
  EXPECT_EQ(ThreadGetNetInfo->InfoURL.substr(0, 17), "http://127.0.0.1:");
  ASSERT_TRUE(PumpUntil([&] {
    return server.ConnectionCount() == 1 && server.Requests()[0].find("\r\n\r\n") != std::string::npos;
  }, 10000));
  EXPECT_EQ(server.Requests()[0].substr(0, 21), "GET /update.json HTTP");
}

TEST_F(ExportTest, NullLanguageFileGivesEmptyName) {
  LoopbackServer server;
  server.Expect(Script::Reply(HttpReply(404, "")));
  ASSERT_EQ(Check(server.Url("/u"), nullptr), 0);
  EXPECT_EQ(IniFileName, "");
}

TEST_F(ExportTest, ReturnsBeforeAStalledServerAnswers) {
  LoopbackServer server;
  server.Expect(Script().Pause(1500).Send(HttpReply(200, "{\"Version\":\"2.0\"}")));
  ASSERT_EQ(Check(server.Url("/slow")), 0);
  // The export did not wait: the worker is still on the fetch.
  ASSERT_NE(ThreadGetNetInfo, nullptr);
  EXPECT_FALSE(ThreadGetNetInfo->Finished());
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(PumpUntil([&] { return !seen_.empty(); }, 15000));
}

TEST_F(ExportTest, NonEmptyReplyPostsExactlyOneMessageAfterStoringIt) {
  LoopbackServer server;
  server.Expect(Script::Reply(HttpReply(200, "\xEF\xBB\xBFnoise {\"Version\":\"2.0\"} tail")));
  UpdateInfoText = "";
  ASSERT_EQ(Check(server.Url("/update.json")), 0);
  ASSERT_TRUE(PumpUntil([&] { return !seen_.empty(); }, 15000));
  PumpUntil([] { return !ThreadGetNetInfo; }, 5000);
  PumpFor(200);

  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].hwnd, Form1.load()->Handle());
  EXPECT_EQ(seen_[0].wparam, 0u);
  EXPECT_EQ(seen_[0].lparam, 0);
  EXPECT_EQ(seen_[0].text, "{\"Version\":\"2.0\"} tail");
  EXPECT_EQ(std::string(UpdateInfoText), "{\"Version\":\"2.0\"} tail");
  // The reply handler read it (no download URL: nothing offered) and ended the check.
  EXPECT_EQ(ThreadGetNetInfo, nullptr);
}

TEST_F(ExportTest, EmptyReplyPostsNothingAndKeepsEarlierText) {
  struct Case {
    const char* what;
    std::string reply;
  };
  const Case cases[] = {
      {"404 with a JSON body", HttpReply(404, "{\"Version\":\"9\"}")},
      {"200 with an empty body", HttpReply(200, "")},
      {"body that does not decode", HttpReply(200, "{\"a\":\"\xE9x\"}")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackServer server;
    server.Expect(Script::Reply(c.reply));
    UpdateInfoText = "earlier reply";
    seen_.clear();
    ASSERT_EQ(Check(server.Url("/update.json")), 0);
    ASSERT_TRUE(PumpUntil([] { return WorkerFinished(); }, 15000));
    PumpFor(100);
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(std::string(UpdateInfoText), "earlier reply");
    ASSERT_NE(ThreadGetNetInfo, nullptr);
    EXPECT_FALSE(ThreadGetNetInfo->Posted());
  }
}

TEST_F(ExportTest, HttpsAndUnreachableUrlsEndSilently) {
  const char* urls[] = {"https://127.0.0.1:1/update.json", "not a url", "ftp://127.0.0.1/x"};
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    seen_.clear();
    ASSERT_EQ(Check(url), 0);
    ASSERT_TRUE(PumpUntil([] { return WorkerFinished(); }, 15000));
    PumpFor(50);
    EXPECT_TRUE(seen_.empty());
  }
}

TEST_F(ExportTest, EachCheckGetsItsOwnWindowAndWorker) {
  LoopbackServer server;
  server.Expect(Script::Reply(HttpReply(200, "{\"n\":\"1\"}")));
  server.Expect(Script::Reply(HttpReply(200, "{\"n\":\"2\"}")));

  ASSERT_EQ(Check(server.Url("/first")), 0);
  TForm1* first_form = Form1;
  ASSERT_TRUE(PumpUntil([&] { return seen_.size() == 1 && !ThreadGetNetInfo; }, 15000));

  ASSERT_EQ(Check(server.Url("/second")), 0);
  ASSERT_TRUE(PumpUntil([&] { return seen_.size() == 2 && !ThreadGetNetInfo; }, 15000));

  EXPECT_NE(Form1.load(), first_form);
  EXPECT_EQ(ThreadGetNetInfo, nullptr);  // each reply handled ended its check
  EXPECT_TRUE(IsWindow(first_form->Handle()));  // stays with the application object
  EXPECT_EQ(seen_[0].hwnd, first_form->Handle());
  EXPECT_EQ(seen_[1].hwnd, Form1.load()->Handle());
  EXPECT_EQ(seen_[0].text, "{\"n\":\"1\"}");
  EXPECT_EQ(seen_[1].text, "{\"n\":\"2\"}");
}

TEST(WorkerTest, ReleaseWaitsForTheBodyToReturn) {
  LoopbackServer server;
  server.Expect(Script().Pause(400).Send(HttpReply(200, "{\"late\":\"yes\"}")));
  UpdateInfoText = "";
  auto* worker = new TThreadGetNetInfo(server.Url("/late"));
  EXPECT_FALSE(worker->Finished());
  delete worker;  // blocks until the fetch is done and the text stored
  EXPECT_EQ(std::string(UpdateInfoText), "{\"late\":\"yes\"}");
  PumpFor(50);    // the post found this test's hidden window, or none
}

// On the hidden window's thread the release lets messages sent from other
// threads through (a sender waiting on us must not deadlock) but dispatches
// no posted message.
TEST(WorkerTest, ReleaseOnUiThreadServesSentButNotPostedMessages) {
  LoopbackServer server;
  server.Expect(Script().Pause(600).Send(HttpReply(404, "")));
  TForm1 form;
  Form1 = &form;
  auto* worker = new TThreadGetNetInfo(server.Url("/late"));

  PostThreadMessageA(GetCurrentThreadId(), WM_APP + 5, 0, 0);
  std::atomic<bool> sent_answered{false}, released{false};
  std::thread sender([&] {
    Sleep(100);  // while the release below is waiting
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(form.Handle(), WM_NULL, 0, 0, SMTO_BLOCK, 10000, &result))
      sent_answered = !released.load();
  });
  delete worker;
  released = true;
  sender.join();
  Form1 = nullptr;

  EXPECT_TRUE(sent_answered) << "a sent message waited for the worker's end";
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_APP + 5, WM_APP + 5, PM_REMOVE))
      << "the posted message was dispatched during the wait";
}

TEST(WorkerTest, EmptyUrlEndsWithoutFetching) {
  UpdateInfoText = "kept";
  TThreadGetNetInfo worker("");
  EXPECT_EQ(worker.InfoURL, "");
  ASSERT_TRUE(PumpUntil([&] { return worker.Finished(); }, 5000));
  EXPECT_FALSE(worker.Posted());
  EXPECT_EQ(std::string(UpdateInfoText), "kept");
}

// Overlapping checks' workers store their replies while the reply handler
// copies the text: every copy is one whole reply.
TEST(ReplyText, ReadWhileWorkersWriteIsAlwaysOneWholeText) {
  const std::string texts[] = {std::string(300, 'a'), std::string(5000, 'b'), std::string(40, 'c')};
  UpdateInfoText = texts[0];
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      for (int i = w; !stop.load(); ++i) UpdateInfoText = texts[i % 3];
    });
  }
  int torn = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string seen = UpdateInfoText;
    if (seen != texts[0] && seen != texts[1] && seen != texts[2]) ++torn;
  }
  stop = true;
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(torn, 0);
}

}  // namespace

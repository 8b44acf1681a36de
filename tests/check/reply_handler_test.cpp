// The hidden window's reply handler: from the reply text to the decision, the
// update window shown modally with the offer, and the end of the check.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "win/host.h"
#include "check/hidden_window.h"
#include "tests/support/box_answer.h"
#include "tests/support/loopback_server.h"
#include "tests/support/pump.h"
#include "ui/application.h"
#include "window/update_window.h"

namespace {

// What the update window held while it was shown.
struct Shown {
  TUpdateKorvaFreeInfo info;
  std::string current_version;
  bool visible = false;
  bool has_win32_owner = true;
};

std::optional<Shown>* g_shown = nullptr;
// Runs inside the modal loop, before the window is closed.
std::function<void()> g_inside_loop;

// Runs inside the update window's modal loop: notes what it shows, then closes it.
void CALLBACK ObserveAndClose(HWND, UINT, UINT_PTR, DWORD) {
  TfrmKorvaUpdate* window = frmKorvaUpdate;
  if (!window || !g_shown || g_shown->has_value()) return;
  Shown s;
  s.info = window->UpdateInfo;
  s.current_version = window->CurrentVersion;
  s.visible = IsWindowVisible(window->Handle()) != FALSE;
  s.has_win32_owner = GetWindow(window->Handle(), GW_OWNER) != nullptr;
  *g_shown = s;
  if (g_inside_loop) g_inside_loop();
  window->Close();
}

class ReplyHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    ini_ = std::string(temp) + "qv_reply_" + std::to_string(GetCurrentProcessId()) + ".ini";
    DeleteFileA(ini_.c_str());
    IniFileName = ini_;
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    g_shown = &shown_;
    timer_ = SetTimer(nullptr, 0, 30, ObserveAndClose);
  }
  void TearDown() override {
    KillTimer(nullptr, timer_);
    g_shown = nullptr;
    g_inside_loop = nullptr;
    delete ThreadGetNetInfo;
    ThreadGetNetInfo = nullptr;
    Form1 = nullptr;
    form_.reset();
    DeleteFileA(ini_.c_str());
  }

  void WriteVersion(const std::string& version) {
    std::ofstream(ini_, std::ios::trunc) << "[frmAbout]\r\nVersionNumber=" << version << "\r\n";
  }
  // A worker in the slot as the real check leaves it when its message
  // arrives: it has fetched and posted, and waits for its message to be
  // taken. Its own message is taken out of the queue unhandled; Deliver hands
  // over the reply of each case.
  TThreadGetNetInfo* FinishedWorker() {
    server_.Expect(qvtest::Script::Reply(qvtest::HttpReply(200, "posted")));
    auto* worker = new TThreadGetNetInfo(server_.Url("/update.json"));
    MSG posted;
    bool taken_out = false;  // no dispatching meanwhile
    for (int i = 0; i < 1000 && !taken_out; ++i) {
      taken_out = PeekMessageA(&posted, form_->Handle(), WM_UPDATEINFO, WM_UPDATEINFO, PM_REMOVE) != FALSE;
      if (!taken_out) Sleep(5);
    }
    EXPECT_TRUE(taken_out);
    EXPECT_TRUE(worker->Posted());
    ThreadGetNetInfo = worker;
    return worker;
  }
  // Delivers the reply as the worker does and returns once it has been handled.
  void Deliver(const std::string& reply) {
    shown_.reset();
    UpdateInfoText = reply;
    SendMessageA(form_->Handle(), WM_UPDATEINFO, 0, 0);
  }

  std::string ini_;
  qvtest::LoopbackServer server_;
  std::unique_ptr<TForm1> form_;
  std::optional<Shown> shown_;
  UINT_PTR timer_ = 0;
};

struct DecisionCase {
  const char* reply;
  const char* ini_version;  // nullptr: no language file
  bool offered;
};

TEST_F(ReplyHandler, OffersOnlyANewerVersionOrOneAskedFor) {
  const DecisionCase cases[] = {
      {R"({"Version":"2.0","DownloadURL":"http://h/setup.exe"})", "1.9", true},
      {R"({"Version":"2.0","DownloadURL":"http://h/setup.exe"})", "2.0", false},
      {R"({"Version":"2.0","DownloadURL":"http://h/setup.exe"})", "2.0.0", false},
      {R"({"Version":"2.0","DownloadURL":"http://h/setup.exe"})", "2.1", false},
      {R"({"Version":"0.0.1","DownloadURL":"u"})", nullptr, true},
      {R"({"Version":"0","DownloadURL":"u"})", nullptr, false},
      {R"({"Version":"1.0","NeedUpdate":"1","DownloadURL":"u"})", "3.0", true},
      {R"({"NeedUpdate":" 1","DownloadURL":"u"})", "3.0", true},
      {R"({"Version":"1.0","NeedUpdate":1,"DownloadURL":"u"})", "3.0", false},
      {R"({"Version":"2.0","NeedUpdate":"1"})", "1.0", false},           // no download URL
      {R"({"Version":"2.0","DownloadURL":null})", "1.0", false},
      {R"({"version":"2.0","DownloadURL":"u"})", "1.0", false},
      {R"({"Version":"2.0","DownloadURL":"u")", "1.0", false},           // no closing brace
      {R"({"Version":"2.0","DownloadURL":"u"} trailing)", "1.0", true},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.reply);
    if (c.ini_version)
      WriteVersion(c.ini_version);
    else
      DeleteFileA(ini_.c_str());
    FinishedWorker();
    Deliver(c.reply);
    EXPECT_EQ(shown_.has_value(), c.offered);
    // Every way from the parse on ends the check.
    EXPECT_EQ(ThreadGetNetInfo, nullptr);
    EXPECT_EQ(frmKorvaUpdate.load(), nullptr);
  }
}

TEST_F(ReplyHandler, HandsTheOfferToTheWindow) {
  WriteVersion("1.2.3");
  FinishedWorker();
  Deliver(R"({"Version":"2.1.0","NeedUpdate":"0","ForceUpdate":"","NewVersionDes":"Faster.\nCaf\u00e9 & more",)"
          R"("DownloadURL":"http://h/files/setup.exe","Param":"/S /lang=en"})");
  ASSERT_TRUE(shown_.has_value());
  EXPECT_TRUE(shown_->visible);
  // Unowned, so that it has a taskbar button of its own while the host is
  // disabled behind it.
  EXPECT_FALSE(shown_->has_win32_owner);
  EXPECT_EQ(shown_->info.Version, "2.1.0");
  EXPECT_EQ(shown_->info.NeedUpdate, 0);
  EXPECT_EQ(shown_->info.ForceUpdate, 1);  // the empty text forces
  EXPECT_EQ(shown_->info.NewVersionDes, "Faster.\nCaf\xE9 & more");
  EXPECT_EQ(shown_->info.DownloadURL, "http://h/files/setup.exe");
  EXPECT_EQ(shown_->info.Param, "/S /lang=en");
  EXPECT_EQ(shown_->current_version, "1.2.3");
}

TEST_F(ReplyHandler, MissingCurrentVersionShowsZero) {
  std::ofstream(ini_, std::ios::trunc) << "[frmAbout]\r\nVersionNumber=\r\n";
  Deliver(R"({"Version":"1","DownloadURL":""})");
  ASSERT_TRUE(shown_.has_value());
  EXPECT_EQ(shown_->current_version, "0");
  EXPECT_EQ(shown_->info.DownloadURL, "");  // an empty URL still counts
}

TEST_F(ReplyHandler, EmptyTextChangesNothing) {
  TThreadGetNetInfo* worker = FinishedWorker();
  Deliver("");
  EXPECT_FALSE(shown_.has_value());
  EXPECT_EQ(ThreadGetNetInfo, worker);
}

TEST_F(ReplyHandler, RootThatIsNotAnObjectShowsInvalidCast) {
  const std::string title = ui::Application::Instance().Title();
  const char* replies[] = {"123", "\"text\"", "null", "[1,2]"};
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    TThreadGetNetInfo* worker = FinishedWorker();
    qvtest::BoxAnswer box(title, IDOK);
    Deliver(reply);
    box.Join();
    EXPECT_TRUE(box.Found());
    EXPECT_EQ(box.Text(), "Invalid class typecast.");
    EXPECT_FALSE(shown_.has_value());
    EXPECT_EQ(ThreadGetNetInfo, worker);  // left for the next check to release
    delete worker;
    ThreadGetNetInfo = nullptr;
  }
}

// The message of an earlier check arriving while a later check's worker is
// still fetching: the handler decides, but that worker is not its to free.
TEST_F(ReplyHandler, AWorkerThatHasNotPostedIsNotTheHandlers) {
  WriteVersion("1.0");
  qvtest::LoopbackServer silent;
  silent.Expect(qvtest::Script::Silent());
  auto* fetching = new TThreadGetNetInfo(silent.Url("/update.json"));
  ThreadGetNetInfo = fetching;
  Deliver(R"({"Version":"2.0","DownloadURL":"u"})");
  EXPECT_TRUE(shown_.has_value());
  EXPECT_EQ(ThreadGetNetInfo, fetching);
  EXPECT_FALSE(fetching->Finished()) << "the handler waited for the fetch";
  silent.Stop();
}

TEST_F(ReplyHandler, SecondMessageDecidesAgainWithoutAWorker) {
  WriteVersion("1.0");
  FinishedWorker();
  Deliver(R"({"Version":"2.0","DownloadURL":"u"})");
  ASSERT_TRUE(shown_.has_value());
  ASSERT_EQ(ThreadGetNetInfo, nullptr);
  shown_.reset();
  SendMessageA(form_->Handle(), WM_UPDATEINFO, 0, 0);  // UpdateInfoText unchanged
  EXPECT_TRUE(shown_.has_value());
  EXPECT_EQ(ThreadGetNetInfo, nullptr);
}

// A host may start another check while the window is open (its loop
// dispatches the host's messages): the handler frees only its own worker and
// never waits for the newer one, which is still fetching.
TEST_F(ReplyHandler, ACheckStartedWhileTheWindowIsOpenKeepsItsWorker) {
  WriteVersion("1.0");
  qvtest::LoopbackServer silent;
  silent.Expect(qvtest::Script::Silent());
  TThreadGetNetInfo* newer = nullptr;
  g_inside_loop = [&] {
    ReleaseAbandonedWorker();  // as the export does: the handled worker is not abandoned
    newer = new TThreadGetNetInfo(silent.Url("/update.json"));
    ThreadGetNetInfo = newer;
  };
  FinishedWorker();
  Deliver(R"({"Version":"2.0","DownloadURL":"u"})");
  ASSERT_TRUE(shown_.has_value());
  EXPECT_EQ(ThreadGetNetInfo, newer);
  ASSERT_NE(newer, nullptr);
  EXPECT_FALSE(newer->Finished()) << "the handler waited for the newer fetch";
  silent.Stop();  // the fetch ends; TearDown frees the newer worker
}

}  // namespace

// QvDownload.dll loaded the way the update window loads it, driven against
// loopback servers: the file and its statuses, failures, stop, close and
// unload while a download runs, and calls with handles it does not know.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "companion/QvDownload/QvDownload.h"
#include "tests/support/files.h"
#include "tests/support/loopback_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using qvtest::HttpReply;
using qvtest::LoopbackServer;
using qvtest::Script;
using qvtest::TempFolder;

// ---- The statuses that the library reports -------------------------------

struct Report {
  TNetDownStatus status;
  DWORD thread;
  Clock::time_point at;
};

// The callback is a plain function, so its log is the test program's one slot.
class StatusLog {
 public:
  static void __cdecl Callback(const TNetDownStatus* status) { Instance().Add(*status); }
  static StatusLog& Instance() {
    static StatusLog log;
    return log;
  }

  void Reset(std::function<void(const TNetDownStatus&)> on_report = nullptr) {
    std::lock_guard<std::mutex> lock(mutex_);
    reports_.clear();
    on_report_ = std::move(on_report);
  }
  std::vector<Report> Reports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
  // True once a finished status has come, false after `ms`.
  bool WaitFinished(unsigned ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
      for (const Report& r : reports_) {
        if (r.status.EventKind == NETDOWN_EVENT_FINISHED) return true;
      }
      return false;
    });
  }

 private:
  void Add(const TNetDownStatus& status) {
    std::function<void(const TNetDownStatus&)> hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back({status, GetCurrentThreadId(), Clock::now()});
      hook = on_report_;
    }
    changed_.notify_all();
    if (hook) hook(status);
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Report> reports_;
  std::function<void(const TNetDownStatus&)> on_report_;
};

bool WaitUntil(const std::function<bool()>& done, unsigned ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (Clock::now() >= end) return false;
    Sleep(10);
  }
  return true;
}

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 251) & 0xFF);
  return bytes;
}

// ---- The library, loaded from the test program's folder ------------------

class DownloadLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file(path, n);
    file = file.substr(0, file.rfind('\\') + 1) + "QvDownload.dll";
    module_ = LoadLibraryA(file.c_str());
    ASSERT_NE(module_, nullptr) << file;
    Bind("NetDown_Open", Open);
    Bind("NetDown_Start", Start);
    Bind("NetDown_GetInfo", GetInfo);
    Bind("NetDown_Stop", Stop);
    Bind("NetDown_Close", Close);
    Bind("NetDown_GetLastError", GetLastError);
    StatusLog::Instance().Reset();
  }

  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
    // Every task's thread keeps the library loaded: once all have ended the
    // module must be gone, or a thread (or its reference) was left behind.
    EXPECT_TRUE(WaitUntil([] { return GetModuleHandleA("QvDownload.dll") == nullptr; }, 15000))
        << "QvDownload.dll still loaded";
    StatusLog::Instance().Reset();
  }

  template <class F>
  void Bind(const char* name, F& slot) {
    slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    ASSERT_NE(slot, nullptr) << name;
  }

  TNetDownHandle OpenTask(const std::string& url, const std::string& folder) {
    TNetDownParams params{};
    params.Url = url.c_str();
    params.SaveDir = folder.c_str();
    params.Option = 5;
    return Open(&StatusLog::Callback, params);
  }

  TNetDownInfo Info(TNetDownHandle handle) {
    TNetDownInfo info;
    std::memset(&info, 0x5A, sizeof info);  // so that unwritten bytes show
    EXPECT_NE(GetInfo(handle, &info), 0);
    return info;
  }

  // The statuses of `handle`, checked for what every task owes its caller:
  // its own handle, on a thread of the library, Detail 0, and at most one
  // finished status, which comes last.
  std::vector<TNetDownStatus> StatusesOf(TNetDownHandle handle) {
    std::vector<TNetDownStatus> statuses;
    size_t finished = 0;
    for (const Report& r : StatusLog::Instance().Reports()) {
      EXPECT_EQ(r.status.TaskHandle, static_cast<uint32_t>(handle));
      EXPECT_NE(r.thread, GetCurrentThreadId()) << "a status on the caller's thread";
      EXPECT_EQ(r.status.Detail, 0);
      EXPECT_EQ(r.status.Reserved, 0);
      EXPECT_TRUE(r.status.EventKind == NETDOWN_EVENT_PROGRESS || r.status.EventKind == NETDOWN_EVENT_FINISHED);
      if (r.status.EventKind == NETDOWN_EVENT_FINISHED) ++finished;
      statuses.push_back(r.status);
    }
    EXPECT_LE(finished, 1u) << "more than one finished status";
    if (finished == 1) {
      EXPECT_EQ(statuses.back().EventKind, NETDOWN_EVENT_FINISHED) << "a status after the finished one";
    }
    return statuses;
  }

  HMODULE module_ = nullptr;
  TNetDown_Open Open = nullptr;
  TNetDown_Start Start = nullptr;
  TNetDown_GetInfo GetInfo = nullptr;
  TNetDown_Stop Stop = nullptr;
  TNetDown_Close Close = nullptr;
  TNetDown_GetLastError GetLastError = nullptr;
};

// ---- Downloads that succeed ----------------------------------------------

struct SuccessCase {
  const char* name;
  const char* path;        // of the download URL
  const char* saved_as;     // the file the folder must then hold
  size_t size;             // of the body
  // The connections' scripts for `body`.
  std::function<void(LoopbackServer&, const std::string& body)> serve;
};

std::string Chunked(const std::string& body, size_t piece) {
  std::string wire;
  char size[32];
  for (size_t at = 0; at < body.size(); at += piece) {
    const std::string part = body.substr(at, piece);
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    wire += size + part + "\r\n";
  }
  return wire + "0\r\n\r\n";
}

TEST_F(DownloadLibrary, SavesTheWholeBodyUnderTheLastSegment) {
  const SuccessCase cases[] = {
      {"length, in paced parts", "/files/setup.exe", "setup.exe", 300000,
       [](LoopbackServer& s, const std::string& body) {
         const std::string reply = HttpReply(200, body);
         const size_t head = reply.size() - body.size();
         s.Expect(Script()
                      .Send(reply.substr(0, head + 1000))
                      .Pause(250)
                      .Send(reply.substr(head + 1000, 100000))
                      .Pause(250)
                      .Send(reply.substr(head + 101000)));
       }},
      {"chunked", "/files/setup.exe", "setup.exe", 70000,
       [](LoopbackServer& s, const std::string& body) {
         s.Expect(Script::Reply("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunked(body, 4099)));
       }},
      {"until the close", "/files/setup.exe", "setup.exe", 5000,
       [](LoopbackServer& s, const std::string& body) {
         s.Expect(Script::Reply("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body));
       }},
      {"after redirects", "/files/setup.exe", "setup.exe", 1000,
       [](LoopbackServer& s, const std::string& body) {
         s.Expect(Script::Reply(HttpReply(301, "moved", "Location: /mirror/other.bin\r\n")));
         s.Expect(Script::Reply(HttpReply(307, "", "Location: ../final/x?y\r\n")));
         s.Expect(Script::Reply(HttpReply(200, body)));
       }},
      // The library closes a redirect's connection without reading its body.
      {"after a redirect that sends without end", "/files/setup.exe", "setup.exe", 1000,
       [](LoopbackServer& s, const std::string& body) {
         s.Expect(Script()
                      .Send("HTTP/1.1 302 Found\r\nLocation: /mirror/setup.exe\r\n\r\n")
                      .SendRepeated(std::string(64 * 1024, 'r'), 4096));
         s.Expect(Script::Reply(HttpReply(200, body)));
       }},
      {"empty body", "/files/empty.txt", "empty.txt", 0,
       [](LoopbackServer& s, const std::string& body) { s.Expect(Script::Reply(HttpReply(200, body))); }},
      {"large, in one piece", "/big/installer.msi", "installer.msi", 3 << 20,
       [](LoopbackServer& s, const std::string& body) { s.Expect(Script::Reply(HttpReply(200, body))); }},
  };
  for (const SuccessCase& c : cases) {
    SCOPED_TRACE(c.name);
    StatusLog::Instance().Reset();
    LoopbackServer server;
    TempFolder folder;
    const std::string body = Pattern(c.size);
    c.serve(server, body);

    std::string url = server.Url(c.path);
    std::string save_dir = folder.Path();
    const TNetDownHandle task = OpenTask(url, save_dir);
    ASSERT_NE(task, 0);
    ASSERT_NE(Start(task), 0);
    // The caller keeps its texts only until its start has returned.
    std::fill(url.begin(), url.end(), 'X');
    std::fill(save_dir.begin(), save_dir.end(), 'X');
    ASSERT_TRUE(StatusLog::Instance().WaitFinished(20000));

    const TNetDownInfo info = Info(task);
    EXPECT_STREQ(info.StatusText, "Done");
    EXPECT_EQ(info.Percent, 100.0);
    EXPECT_EQ(info.LeftSize, static_cast<int32_t>(c.size));
    EXPECT_EQ(info.RightSize, static_cast<int32_t>(c.size));
    EXPECT_EQ(GetLastError(task), NETDOWN_ERROR_NONE);
    // Close waits for the thread: any late status would be in the log now.
    EXPECT_NE(Close(task), 0);

    const std::vector<TNetDownStatus> statuses = StatusesOf(task);
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses.front().EventKind, NETDOWN_EVENT_PROGRESS);
    EXPECT_EQ(statuses.back().EventKind, NETDOWN_EVENT_FINISHED);
    EXPECT_EQ(statuses.back().Outcome, NETDOWN_OUTCOME_SUCCESS);

    EXPECT_EQ(folder.Files(), std::vector<std::string>{c.saved_as}) << "only the file, no leftovers";
    EXPECT_TRUE(folder.Read(c.saved_as) == body) << "the file's bytes differ from the body";
    for (const uint64_t sent : server.SentBytes()) EXPECT_LT(sent, uint64_t{32} << 20);
  }
}

TEST_F(DownloadLibrary, ReportsProgressAFewTimesASecondAtMost) {
  LoopbackServer server;
  TempFolder folder;
  const std::string body = Pattern(20 * 4096);
  const std::string reply = HttpReply(200, body);
  // Small pieces in quick succession, for well over a second.
  Script script;
  for (size_t at = 0; at < reply.size(); at += 4096) script.Send(reply.substr(at, 4096)).Pause(60);
  server.Expect(script);

  const TNetDownHandle task = OpenTask(server.Url("/p/setup.exe"), folder.Path());
  ASSERT_NE(Start(task), 0);
  ASSERT_TRUE(StatusLog::Instance().WaitFinished(20000));
  Close(task);

  std::vector<Clock::time_point> progress;
  for (const Report& r : StatusLog::Instance().Reports()) {
    if (r.status.EventKind == NETDOWN_EVENT_PROGRESS) progress.push_back(r.at);
  }
  ASSERT_GE(progress.size(), 3u) << "progress while the body comes";
  for (size_t i = 1; i < progress.size(); ++i) {
    // 200 ms apart in the library; a little less here for the clocks' grain.
    EXPECT_GE(progress[i] - progress[i - 1], std::chrono::milliseconds(180)) << "progress " << i;
  }
}

TEST_F(DownloadLibrary, ShowsTheDownloadWhileItRuns) {
  LoopbackServer server;
  TempFolder folder;
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n";
  server.Expect(Script().Send(head + Pattern(1000)).Hold());
  server.Expect(Script().Send("HTTP/1.1 200 OK\r\n\r\n" + Pattern(3000)).Hold());

  struct {
    const char* path;
    int32_t left, right;
    double percent;
  } cases[] = {
      {"/a/setup.exe", 1000, 1000000, 0.1},
      {"/b/unsized.bin", 3000, 3000, 0.0},  // the total unknown: the bytes done
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const TNetDownHandle task = OpenTask(server.Url(c.path), folder.Path());
    EXPECT_STREQ(Info(task).StatusText, "Ready");
    ASSERT_NE(Start(task), 0);
    ASSERT_TRUE(WaitUntil([&] { return Info(task).LeftSize == c.left; }, 10000));
    const TNetDownInfo info = Info(task);
    const std::string name = std::string(c.path).substr(3);
    EXPECT_EQ(std::string(info.StatusText), "Downloading " + name);
    EXPECT_EQ(info.RightSize, c.right);
    EXPECT_NEAR(info.Percent, c.percent, 1e-9);
    EXPECT_EQ(GetLastError(task), NETDOWN_ERROR_NONE);
    // The bytes after the text's zero are zero as well.
    EXPECT_EQ(std::string(info.StatusText, sizeof info.StatusText).find_first_not_of('\0', std::strlen(info.StatusText)),
              std::string::npos);
    EXPECT_NE(Close(task), 0);
  }
  EXPECT_TRUE(folder.Files().empty()) << "a closed download leaves nothing";
}

// ---- Downloads that fail --------------------------------------------------

struct FailureCase {
  const char* name;
  const char* path;
  int32_t error;
  size_t connections;
  std::function<void(LoopbackServer&)> serve;
};

TEST_F(DownloadLibrary, FailedDownloadLeavesNoFile) {
  const FailureCase cases[] = {
      {"not found", "/files/setup.exe", NETDOWN_ERROR_HTTP_STATUS + 404, 1,
       [](LoopbackServer& s) { s.Expect(Script::Reply(HttpReply(404, "not here"))); }},
      {"no content", "/files/setup.exe", NETDOWN_ERROR_HTTP_STATUS + 204, 1,
       [](LoopbackServer& s) { s.Expect(Script::Reply("HTTP/1.1 204 No Content\r\n\r\n")); }},
      {"body cut short", "/files/setup.exe", NETDOWN_ERROR_BAD_REPLY, 1,
       [](LoopbackServer& s) {
         s.Expect(Script::Reply("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + Pattern(50000)));
       }},
      {"chunked body cut", "/files/setup.exe", NETDOWN_ERROR_BAD_REPLY, 1,
       [](LoopbackServer& s) {
         s.Expect(Script::Reply("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n0123456789abcdef\r\n"));
       }},
      {"closed before the head", "/files/setup.exe", NETDOWN_ERROR_BAD_REPLY, 1,
       [](LoopbackServer& s) { s.Expect(Script::Reply("HTTP/1.1 200 OK\r\nContent-Le")); }},
      {"not HTTP", "/files/setup.exe", NETDOWN_ERROR_BAD_REPLY, 1,
       [](LoopbackServer& s) { s.Expect(Script::Reply("SSH-2.0-OpenSSH\r\n\r\n")); }},
      {"redirect loop", "/files/setup.exe", NETDOWN_ERROR_REDIRECTS, 6,
       [](LoopbackServer& s) { s.Expect(Script::Reply(HttpReply(302, "", "Location: /files/setup.exe\r\n")), 6); }},
      {"redirect nowhere", "/files/setup.exe", NETDOWN_ERROR_REDIRECTS, 1,
       [](LoopbackServer& s) { s.Expect(Script::Reply(HttpReply(302, ""))); }},
      {"redirect to https", "/files/setup.exe", NETDOWN_ERROR_BAD_URL, 1,
       [](LoopbackServer& s) { s.Expect(Script::Reply(HttpReply(302, "", "Location: https://127.0.0.1/x\r\n"))); }},
      {"name with a query", "/files/setup.exe?v=2", NETDOWN_ERROR_BAD_NAME, 0, [](LoopbackServer&) {}},
      {"name of the parent folder", "/files/..", NETDOWN_ERROR_BAD_NAME, 0, [](LoopbackServer&) {}},
      // The caller would open the folder itself as the installer.
      {"empty last segment", "/files/", NETDOWN_ERROR_BAD_NAME, 0, [](LoopbackServer&) {}},
      {"no answer", "/files/setup.exe", NETDOWN_ERROR_TIMEOUT, 1,
       [](LoopbackServer& s) { s.Expect(Script::Silent()); }},
      // Interim heads count toward the head's limit, so a server cannot keep
      // the download reading heads for ever.
      {"endless interim heads", "/files/setup.exe", NETDOWN_ERROR_BAD_REPLY, 1,
       [](LoopbackServer& s) {
         std::string heads;
         while (heads.size() < 64 * 1024) heads += "HTTP/1.1 100 Continue\r\n\r\n";
         s.Expect(Script().SendRepeated(heads, 1024));
       }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    StatusLog::Instance().Reset();
    LoopbackServer server;
    TempFolder folder;
    c.serve(server);

    const TNetDownHandle task = OpenTask(server.Url(c.path), folder.Path());
    ASSERT_NE(Start(task), 0);
    ASSERT_TRUE(StatusLog::Instance().WaitFinished(20000));
    EXPECT_EQ(GetLastError(task), c.error);
    EXPECT_EQ(std::string(Info(task).StatusText).substr(0, 6), "Failed");
    EXPECT_NE(Close(task), 0);

    const std::vector<TNetDownStatus> statuses = StatusesOf(task);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back().EventKind, NETDOWN_EVENT_FINISHED);
    EXPECT_EQ(statuses.back().Outcome, NETDOWN_OUTCOME_FAILED);
    EXPECT_TRUE(folder.Files().empty()) << folder.Files().front();
    EXPECT_EQ(server.ConnectionCount(), c.connections);
    // Far less than the endless server would send: the library's bounds and
    // the sockets' buffers.
    for (const uint64_t sent : server.SentBytes()) EXPECT_LT(sent, uint64_t{32} << 20);
  }
}

TEST_F(DownloadLibrary, RefusedConnectionAndBadUrlFail) {
  TempFolder folder;
  std::string refused;
  {
    LoopbackServer server;
    refused = server.Url("/files/setup.exe");
  }  // stopped: nothing listens there any more
  const struct {
    std::string url;
    int32_t error;
  } cases[] = {
      {refused, NETDOWN_ERROR_CONNECT},
      {"https://127.0.0.1:1/setup.exe", NETDOWN_ERROR_BAD_URL},
      {"ftp://127.0.0.1:1/setup.exe", NETDOWN_ERROR_BAD_URL},
      {"", NETDOWN_ERROR_BAD_URL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    StatusLog::Instance().Reset();
    const TNetDownHandle task = OpenTask(c.url, folder.Path());
    ASSERT_NE(task, 0) << "Open takes any URL text; the download tells";
    ASSERT_NE(Start(task), 0);
    ASSERT_TRUE(StatusLog::Instance().WaitFinished(10000));
    EXPECT_EQ(GetLastError(task), c.error);
    Close(task);
    const std::vector<TNetDownStatus> statuses = StatusesOf(task);
    EXPECT_EQ(statuses.back().Outcome, NETDOWN_OUTCOME_FAILED);
  }
  EXPECT_TRUE(folder.Files().empty());
}

// ---- Stop, close and unload while a download runs -------------------------

enum class StopWhen { kBeforeStart, kWaitingForTheHead, kDuringTheBody };

TEST_F(DownloadLibrary, StoppedDownloadEndsAsStoppedAndLeavesNoFile) {
  for (const StopWhen when : {StopWhen::kBeforeStart, StopWhen::kWaitingForTheHead, StopWhen::kDuringTheBody}) {
    SCOPED_TRACE(static_cast<int>(when));
    StatusLog::Instance().Reset();
    LoopbackServer server;
    TempFolder folder;
    if (when == StopWhen::kWaitingForTheHead) {
      server.Expect(Script::Silent());
    } else {
      server.Expect(Script().Send("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" + Pattern(1000)).Hold());
    }
    const TNetDownHandle task = OpenTask(server.Url("/s/setup.exe"), folder.Path());
    if (when == StopWhen::kBeforeStart) {
      EXPECT_NE(Stop(task), 0);
      ASSERT_NE(Start(task), 0);
    } else {
      ASSERT_NE(Start(task), 0);
      if (when == StopWhen::kWaitingForTheHead) {
        ASSERT_TRUE(server.WaitForConnections(1, 5000));
      } else {
        ASSERT_TRUE(WaitUntil([&] { return Info(task).LeftSize == 1000; }, 10000));
      }
      // The caller may ask more than once.
      EXPECT_NE(Stop(task), 0);
      EXPECT_NE(Stop(task), 0);
    }
    // Well inside the 5 s that a read may wait: the stop cuts the wait short.
    ASSERT_TRUE(StatusLog::Instance().WaitFinished(4000));
    EXPECT_STREQ(Info(task).StatusText, "Stopped");
    EXPECT_EQ(GetLastError(task), NETDOWN_ERROR_STOPPED);
    EXPECT_NE(Stop(task), 0) << "a stop after the end is harmless";
    EXPECT_NE(Close(task), 0);
    const std::vector<TNetDownStatus> statuses = StatusesOf(task);
    EXPECT_EQ(statuses.back().Outcome, NETDOWN_OUTCOME_STOPPED);
    EXPECT_TRUE(folder.Files().empty());
  }
}

TEST_F(DownloadLibrary, CloseDuringADownloadEndsItWithoutFurtherStatuses) {
  LoopbackServer server;
  TempFolder folder;
  server.Expect(Script().Send("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" + Pattern(1000)).Hold());
  const TNetDownHandle task = OpenTask(server.Url("/c/setup.exe"), folder.Path());
  ASSERT_NE(Start(task), 0);
  ASSERT_TRUE(WaitUntil([&] { return Info(task).LeftSize == 1000; }, 10000));

  EXPECT_NE(Close(task), 0);
  // Close has waited for the thread: its file is gone and it reports no more.
  EXPECT_TRUE(folder.Files().empty());
  const size_t reported = StatusLog::Instance().Reports().size();
  for (const TNetDownStatus& s : StatusesOf(task)) EXPECT_EQ(s.EventKind, NETDOWN_EVENT_PROGRESS);
  Sleep(300);
  EXPECT_EQ(StatusLog::Instance().Reports().size(), reported);
}

TEST_F(DownloadLibrary, CloseFromInsideTheCallbackReturnsAndTheTaskEnds) {
  LoopbackServer server;
  TempFolder folder;
  server.Expect(Script().Send("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" + Pattern(1000)).Hold());
  TNetDownHandle task = 0;
  int32_t closed = -1;
  StatusLog::Instance().Reset([&](const TNetDownStatus& status) {
    if (closed == -1) closed = Close(static_cast<TNetDownHandle>(status.TaskHandle));
  });
  task = OpenTask(server.Url("/c/setup.exe"), folder.Path());
  ASSERT_NE(Start(task), 0);

  ASSERT_TRUE(WaitUntil([&] { return StatusLog::Instance().Reports().size() >= 1; }, 10000));
  ASSERT_TRUE(WaitUntil([&] { return closed != -1; }, 10000));
  EXPECT_EQ(closed, 1);
  TNetDownInfo info;
  EXPECT_EQ(GetInfo(task, &info), 0) << "the handle is gone";
  // The thread ends by itself; the fixture's end sees the library unload.
  FreeLibrary(module_);
  module_ = nullptr;
  EXPECT_TRUE(WaitUntil([] { return GetModuleHandleA("QvDownload.dll") == nullptr; }, 10000));
  EXPECT_EQ(StatusLog::Instance().Reports().size(), 1u) << "no status after the close";
  EXPECT_TRUE(folder.Files().empty());
}

TEST_F(DownloadLibrary, UnloadWithATaskRunningKeepsTheCodeUntilTheTaskEnds) {
  LoopbackServer server;
  TempFolder folder;
  server.Expect(Script().Send("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" + Pattern(1000)).Hold());
  const TNetDownHandle task = OpenTask(server.Url("/u/setup.exe"), folder.Path());
  ASSERT_NE(Start(task), 0);
  ASSERT_TRUE(WaitUntil([&] { return Info(task).LeftSize == 1000; }, 10000));

  // The caller breaks the rule and frees the library without a Close.
  FreeLibrary(module_);
  module_ = nullptr;
  Sleep(200);
  EXPECT_NE(GetModuleHandleA("QvDownload.dll"), nullptr) << "unloaded under a running thread";

  // The server goes away: the cut body fails the task, which still reports.
  server.Stop();
  ASSERT_TRUE(StatusLog::Instance().WaitFinished(10000));
  EXPECT_EQ(StatusesOf(task).back().Outcome, NETDOWN_OUTCOME_FAILED);
  EXPECT_TRUE(WaitUntil([] { return GetModuleHandleA("QvDownload.dll") == nullptr; }, 10000));
  EXPECT_TRUE(folder.Files().empty());
}

// ---- Calls that the library must turn down --------------------------------

TEST_F(DownloadLibrary, UnknownHandlesAndMissingParametersFailHarmlessly) {
  TempFolder folder;
  const std::string url = "http://127.0.0.1:1/x.bin";
  TNetDownParams params{};
  params.SaveDir = folder.Path().c_str();
  EXPECT_EQ(Open(&StatusLog::Callback, params), 0) << "no URL";
  params = TNetDownParams{};
  params.Url = url.c_str();
  EXPECT_EQ(Open(&StatusLog::Callback, params), 0) << "no folder";

  const TNetDownHandle closed = OpenTask(url, folder.Path());
  ASSERT_NE(closed, 0);
  EXPECT_NE(Close(closed), 0);

  for (const TNetDownHandle handle : {TNetDownHandle{0}, TNetDownHandle{-1}, TNetDownHandle{0x7FFFFFFF}, closed}) {
    SCOPED_TRACE(handle);
    TNetDownInfo info;
    std::memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(Start(handle), 0);
    EXPECT_EQ(GetInfo(handle, &info), 0);
    EXPECT_EQ(static_cast<unsigned char>(info.StatusText[0]), 0x5A) << "the record was written";
    EXPECT_EQ(Stop(handle), 0);
    EXPECT_EQ(Close(handle), 0);
    EXPECT_EQ(GetLastError(handle), NETDOWN_ERROR_BAD_HANDLE);
  }

  // Open tasks have distinct non-zero handles; a task starts once.
  std::vector<TNetDownHandle> handles;
  for (int i = 0; i < 5; ++i) handles.push_back(OpenTask(url, folder.Path()));
  for (size_t i = 0; i < handles.size(); ++i) {
    EXPECT_NE(handles[i], 0);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(handles[i], handles[j]);
  }
  EXPECT_EQ(GetInfo(handles[0], nullptr), 0);
  EXPECT_NE(Start(handles[0]), 0);
  EXPECT_EQ(Start(handles[0]), 0) << "started twice";
  for (const TNetDownHandle handle : handles) EXPECT_NE(Close(handle), 0);
  EXPECT_TRUE(StatusLog::Instance().Reports().empty() ||
              StatusLog::Instance().Reports().front().status.TaskHandle == static_cast<uint32_t>(handles[0]));
  EXPECT_TRUE(folder.Files().empty());
}

}  // namespace

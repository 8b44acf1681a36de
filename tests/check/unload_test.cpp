// A host that frees the DLL while a check is under way lives on: a real host
// process loads the built DLL, starts checks against a loopback server, frees
// the DLL at different moments of the fetch and keeps its message loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"
#include "tests/support/loopback_server.h"

namespace {

using qvtest::HttpReply;
using qvtest::Script;

// Runs unload_host.exe to its end (bounded) and gives its exit code.
DWORD RunHost(const std::string& url, int rounds, int free_after_ms, int run_on_ms) {
  std::string command = "\"" + qvtest::ExeFolder() + "unload_host.exe\" " + url + " " +
                        std::to_string(rounds) + " " + std::to_string(free_after_ms) + " " +
                        std::to_string(run_on_ms);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      qvtest::ExeFolder().c_str(), &si, &pi))
    return 9001;
  DWORD code = 9002;  // still running after the generous bound
  if (WaitForSingleObject(pi.hProcess, 90000) == WAIT_OBJECT_0)
    GetExitCodeProcess(pi.hProcess, &code);
  else
    TerminateProcess(pi.hProcess, 9002);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

constexpr DWORD kLivedOnAndUnloaded = 42;
const std::string kReply = HttpReply(200, "{\"Version\":\"0\",\"DownloadURL\":\"http://127.0.0.1:1/x\"}");

// The fetch outlasts the free: the server accepts and stays silent until the
// read time-out (5 s) has ended the fetch, long after the host freed the DLL.
TEST(UnloadDuringCheck, HostFreesTheDllWhileTheServerIsSilent) {
  qvtest::LoopbackServer server;
  server.Expect(Script::Silent());
  EXPECT_EQ(RunHost(server.Url("/update.json"), 1, 0, 7000), kLivedOnAndUnloaded);
}

// The reply arrives before, around and after the free: the worker posts while
// the host's thread may be dispatching into the DLL, and its reference may be
// the last one.
TEST(UnloadDuringCheck, RoundsOfLoadCheckFreeWithRepliesAtDifferentMoments) {
  struct Case {
    const char* what;
    unsigned reply_after_ms;
    int free_after_ms;
    std::string reply;
  };
  const Case cases[] = {
      {"reply before the free", 0, 300, kReply},
      {"reply right at the free", 30, 30, kReply},
      {"reply just after the free", 60, 0, kReply},
      {"reply well after the free", 400, 0, kReply},
      {"not found, after the free", 100, 0, HttpReply(404, "no")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::LoopbackServer server;
    const int rounds = 6;
    for (int i = 0; i < rounds; ++i) server.Expect(Script().Pause(c.reply_after_ms + 7 * i).Send(c.reply));
    EXPECT_EQ(RunHost(server.Url("/update.json"), rounds, c.free_after_ms, 1500), kLivedOnAndUnloaded);
  }
}

}  // namespace

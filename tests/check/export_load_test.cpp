// The DLL as a host sees it: loaded by name, its export found by name and by
// ordinal, the calls that start nothing, overlapping checks and unloads.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "tests/support/loopback_server.h"
#include "tests/support/process_counts.h"
#include "tests/support/pump.h"

namespace {

struct HostRectArg {
  int32_t Left, Top, Right, Bottom;
};
using CheckFn = int32_t(__stdcall*)(int32_t, HostRectArg, const char*, const char*);

// Windows of class TForm1 on this thread (other test processes have their own).
BOOL CALLBACK CountHiddenWindow(HWND hwnd, LPARAM counter) {
  char name[32] = {};
  GetClassNameA(hwnd, name, sizeof name);
  if (lstrcmpA(name, "TForm1") == 0) ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

int HiddenWindowsOfThisThread() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountHiddenWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

class LoadedDll : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA("qvUpgrade.dll");
    ASSERT_NE(module_, nullptr) << "LoadLibraryA error " << GetLastError();
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(LoadedDll, ExportIsFoundByNameAndByOrdinalOne) {
  FARPROC by_name = GetProcAddress(module_, "g_CheckSoftwareUpdate");
  FARPROC by_ordinal = GetProcAddress(module_, MAKEINTRESOURCEA(1));
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(by_name, by_ordinal);
  EXPECT_EQ(GetProcAddress(module_, "g_CheckSoftwareUpdate@28"), nullptr);
}

TEST_F(LoadedDll, NullOrEmptyUrlReturnsZeroAndStartsNothing) {
  auto check = reinterpret_cast<CheckFn>(
      reinterpret_cast<void*>(GetProcAddress(module_, "g_CheckSoftwareUpdate")));
  ASSERT_NE(check, nullptr);
  const HostRectArg rect{100, 50, 1124, 818};
  EXPECT_EQ(check(12345, rect, nullptr, "lang.ini"), 0);
  EXPECT_EQ(check(0, rect, "", nullptr), 0);
  EXPECT_EQ(check(-1, rect, nullptr, nullptr), 0);
  // No hidden window was made for these calls.
  EXPECT_EQ(HiddenWindowsOfThisThread(), 0);
}

int g_update_messages = 0;

LRESULT CALLBACK CountUpdateMessages(int code, WPARAM removed, LPARAM lparam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lparam);
  if (code == HC_ACTION && removed == PM_REMOVE && msg->message == WM_USER + 100) {
    char name[32] = {};
    GetClassNameA(msg->hwnd, name, sizeof name);
    if (lstrcmpA(name, "TForm1") == 0 && msg->wParam == 0 && msg->lParam == 0) ++g_update_messages;
  }
  return CallNextHookEx(nullptr, code, removed, lparam);
}

// The whole first half of a check as a host sees it: the call returns at
// once, one message reaches the hidden window when the reply is in, and
// unloading the library takes the hidden window with it.
TEST_F(LoadedDll, CheckPostsOneMessageAndUnloadReleasesHiddenWindow) {
  auto check = reinterpret_cast<CheckFn>(
      reinterpret_cast<void*>(GetProcAddress(module_, "g_CheckSoftwareUpdate")));
  qvtest::LoopbackServer server;
  server.Expect(qvtest::Script().Pause(500).Send(qvtest::HttpReply(200, "{\"Version\":\"0\"}")));
  HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, CountUpdateMessages, nullptr, GetCurrentThreadId());
  g_update_messages = 0;

  const std::string url = server.Url("/update.json");
  EXPECT_EQ(check(0, HostRectArg{0, 0, 800, 600}, url.c_str(), "lang.ini"), 0);
  EXPECT_EQ(g_update_messages, 0);  // returned before the server answered
  EXPECT_EQ(HiddenWindowsOfThisThread(), 1);

  EXPECT_TRUE(qvtest::PumpUntil([] { return g_update_messages > 0; }, 15000));
  qvtest::PumpFor(300);  // the worker's thread ends right after its post
  EXPECT_EQ(g_update_messages, 1);
  UnhookWindowsHookEx(hook);

  FreeLibrary(module_);
  module_ = nullptr;
  EXPECT_EQ(HiddenWindowsOfThisThread(), 0);
}

BOOL CALLBACK FindHiddenWindow(HWND hwnd, LPARAM out) {
  char name[32] = {};
  GetClassNameA(hwnd, name, sizeof name);
  if (lstrcmpA(name, "TForm1") != 0) return TRUE;
  *reinterpret_cast<HWND*>(out) = hwnd;
  return FALSE;
}

HWND HiddenWindowOfThisThread() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindHiddenWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Unloaded on another thread, the library cannot destroy the hidden window of
// this thread: the window must be left harmless (a message to it, a broadcast
// say, must not run unloaded code) and go away with this thread's next messages.
TEST_F(LoadedDll, UnloadOnAnotherThreadLeavesNoWindowRunningUnloadedCode) {
  auto check = reinterpret_cast<CheckFn>(
      reinterpret_cast<void*>(GetProcAddress(module_, "g_CheckSoftwareUpdate")));
  qvtest::LoopbackServer server;
  server.Expect(qvtest::Script::Reply(qvtest::HttpReply(404, "no")));  // an empty reply: no post
  const std::string url = server.Url("/update.json");
  ASSERT_EQ(check(0, HostRectArg{0, 0, 800, 600}, url.c_str(), "lang.ini"), 0);
  const HWND hidden = HiddenWindowOfThisThread();
  ASSERT_NE(hidden, nullptr);
  ASSERT_TRUE(server.WaitForConnections(1, 5000));
  qvtest::PumpFor(300);  // the worker ends

  HMODULE module = module_;
  module_ = nullptr;
  std::thread([module] { FreeLibrary(module); }).join();
  ASSERT_EQ(GetModuleHandleA("qvUpgrade.dll"), nullptr) << "not unloaded";

  SendMessageA(hidden, WM_SETTINGCHANGE, 0, 0);  // would run unloaded code
  EXPECT_TRUE(qvtest::PumpUntil([&] { return !IsWindow(hidden); }, 5000));
}

// A host may call again before the earlier check has ended (a timer, a
// second window). Rounds of ten overlapping checks, with replies handled in
// another order than the calls and some that post nothing, each followed by
// one check to its end: every round leaves the threads and the handles to
// threads where the first round left them.
TEST_F(LoadedDll, OverlappingChecksLeaveNoHandleOrThreadBehind) {
  auto check = reinterpret_cast<CheckFn>(
      reinterpret_cast<void*>(GetProcAddress(module_, "g_CheckSoftwareUpdate")));
  HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, CountUpdateMessages, nullptr, GetCurrentThreadId());
  g_update_messages = 0;
  const std::string offers_nothing = qvtest::HttpReply(200, "{\"Version\":\"0\",\"DownloadURL\":\"u\"}");
  const HostRectArg rect{0, 0, 800, 600};
  // No SCOPED_TRACE or failure before this: GoogleTest's first starts a thread of its own.
  const int threads_before = qvtest::ProcessThreadCount();
  auto all_threads_ended = [&] { return qvtest::ProcessThreadCount() <= threads_before; };

  int first_round_handles = 0;
  for (int round = 0; round < 4; ++round) {
    int replies = 0;
    {
      qvtest::LoopbackServer server;
      for (int i = 0; i < 10; ++i) {
        const bool posts = i % 3 != 1;
        replies += posts;
        server.Expect(qvtest::Script().Pause((i * 37) % 120).Send(posts ? offers_nothing : qvtest::HttpReply(404, "")));
      }
      const int before = g_update_messages;
      for (int i = 0; i < 10; ++i) check(0, rect, server.Url("/update.json").c_str(), "lang.ini");
      ASSERT_TRUE(qvtest::PumpUntil([&] { return g_update_messages == before + replies; }, 30000))
          << "round " << round;
    }
    ASSERT_TRUE(qvtest::PumpUntil(all_threads_ended, 30000)) << "round " << round << ": a worker's thread goes on";
    {
      qvtest::LoopbackServer server;
      server.Expect(qvtest::Script::Reply(offers_nothing));
      const int before = g_update_messages;
      check(0, rect, server.Url("/update.json").c_str(), "lang.ini");
      ASSERT_TRUE(qvtest::PumpUntil([&] { return g_update_messages == before + 1; }, 30000)) << "round " << round;
    }
    ASSERT_TRUE(qvtest::PumpUntil(all_threads_ended, 30000)) << "round " << round << ": a thread goes on";
    if (round == 0) {
      first_round_handles = qvtest::ProcessThreadHandleCount();
      ASSERT_GE(first_round_handles, 0);
      continue;
    }
    ASSERT_TRUE(qvtest::PumpUntil([&] { return qvtest::ProcessThreadHandleCount() <= first_round_handles; }, 30000))
        << "round " << round << ": " << qvtest::ProcessThreadHandleCount() << " thread handles open, "
        << first_round_handles << " after the first round";
  }
  UnhookWindowsHookEx(hook);
}

}  // namespace

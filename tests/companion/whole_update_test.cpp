// The whole road through the shipped pieces: the sample host loads
// qvUpgrade.dll, which fetches the description from a loopback server, shows
// the update window; Enter chooses "Update Now"; QvDownload.dll downloads the
// installer from the same server; the installer runs and the host ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/files.h"
#include "tests/support/loopback_server.h"
#include "tests/support/pump.h"

namespace {

using qvtest::ExeFolder;
using qvtest::ReadAll;
using qvtest::TempFolder;

std::string Description(const std::string& download_url, int forced) {
  return "{\"Version\":\"2.0.0\",\"NeedUpdate\":\"0\",\"ForceUpdate\":\"" + std::to_string(forced) +
         "\",\"NewVersionDes\":\"Faster.\",\"DownloadURL\":\"" + download_url +
         "\",\"Param\":\"/quiet /from=road\"}";
}

// The first installed.txt in a download folder (qv_*.tmp) under `temp`.
std::string FindInstalled(const std::string& temp) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((temp + "qv_*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return "";
  std::string hit;
  do {
    const std::string marker = temp + found.cFileName + "\\installed.txt";
    if (GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES) hit = marker;
  } while (hit.empty() && FindNextFileA(search, &found));
  FindClose(search);
  return hit;
}

struct WindowSearch {
  DWORD pid;
  HWND hit;
};

BOOL CALLBACK FindUpdateWindow(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<WindowSearch*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char cls[32] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (pid == s->pid && std::string(cls) == "TfrmKorvaUpdate" && IsWindowVisible(w)) {
    s->hit = w;
    return FALSE;
  }
  return TRUE;
}

HWND UpdateWindowOf(DWORD pid) {
  WindowSearch s{pid, nullptr};
  EnumWindows(FindUpdateWindow, reinterpret_cast<LPARAM>(&s));
  return s.hit;
}

// The sample host, started with its own temporary folder.
class Host {
 public:
  Host(const std::string& url, const std::string& temp) {
    SetEnvironmentVariableA("TMP", temp.c_str());
    SetEnvironmentVariableA("TEMP", temp.c_str());
    std::string command = "\"" + ExeFolder() + "sample_host.exe\" " + url;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    started_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, ExeFolder().c_str(),
                              &si, &pi_) != FALSE;
    SetEnvironmentVariableA("TMP", saved_tmp_.c_str());
    SetEnvironmentVariableA("TEMP", saved_tmp_.c_str());
  }
  ~Host() {
    if (!started_) return;
    if (Running()) TerminateProcess(pi_.hProcess, 9998);
    WaitForSingleObject(pi_.hProcess, 5000);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  bool Started() const { return started_; }
  DWORD Pid() const { return pi_.dwProcessId; }
  bool Running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
  // The exit code, once the host has ended within `ms`.
  bool Ended(DWORD ms, DWORD* code) const {
    if (WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(pi_.hProcess, code);
    return true;
  }

 private:
  std::string saved_tmp_ = [] {
    char temp[MAX_PATH] = {};
    GetEnvironmentVariableA("TMP", temp, MAX_PATH);
    return std::string(temp);
  }();
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

// Waits for the host's update window, then presses Enter on its focused
// control ("Update Now" has the focus once the window is shown).
HWND ChooseUpdateNow(const Host& host) {
  HWND window = nullptr;
  if (!qvtest::PumpUntil([&] { return (window = UpdateWindowOf(host.Pid())) != nullptr; }, 30000)) return nullptr;
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  if (!qvtest::PumpUntil([&] { return GetGUIThreadInfo(thread, &gui) && gui.hwndFocus != nullptr; }, 10000))
    return nullptr;
  PostMessageA(gui.hwndFocus, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(gui.hwndFocus, WM_KEYUP, VK_RETURN, 0xC0000001);
  return window;
}

class WholeUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_ = ReadAll(ExeFolder() + "sample_installer.exe");
    ASSERT_FALSE(installer_.empty()) << "sample_installer.exe beside the test";
  }
  // Serves the description and then `installer_reply`, starts the host and
  // chooses "Update Now" in its window.
  std::unique_ptr<Host> StartAndChooseUpdateNow(const TempFolder& folder, int forced,
                                                const std::string& installer_reply) {
    server_.Expect(
        qvtest::Script::Reply(qvtest::HttpReply(200, Description(server_.Url("/files/setup.exe"), forced))));
    server_.Expect(qvtest::Script::Reply(installer_reply));
    auto host = std::make_unique<Host>(server_.Url("/update.json"), folder.Path());
    EXPECT_TRUE(host->Started());
    if (host->Started()) {
      EXPECT_NE(ChooseUpdateNow(*host), nullptr) << "no update window";
    }
    return host;
  }

  std::string installer_;
  qvtest::LoopbackServer server_;
};

TEST_F(WholeUpdate, FinishedDownloadRunsTheInstallerWithItsParametersAndEndsTheHost) {
  const TempFolder folder;
  const auto host = StartAndChooseUpdateNow(folder, 0, qvtest::HttpReply(200, installer_));
  ASSERT_FALSE(HasFailure());

  DWORD code = 9999;
  ASSERT_TRUE(host->Ended(30000, &code)) << "the host still runs after Update Now";
  EXPECT_EQ(code, 0u);
  std::string marker;
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !(marker = FindInstalled(folder.Path())).empty(); }, 15000))
      << "the installer did not run";
  EXPECT_NE(ReadAll(marker).find("parameters: /quiet /from=road"), std::string::npos) << ReadAll(marker);
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].rfind("GET /update.json HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(requests[1].rfind("GET /files/setup.exe HTTP/1.1\r\n", 0), 0u);
}

TEST_F(WholeUpdate, FailedDownloadClosesTheWindowAndTheHostGoesOn) {
  const TempFolder folder;
  const auto host = StartAndChooseUpdateNow(folder, 0, qvtest::HttpReply(404, "not here"));
  ASSERT_FALSE(HasFailure());

  EXPECT_TRUE(qvtest::PumpUntil([&] { return UpdateWindowOf(host->Pid()) == nullptr; }, 30000))
      << "the window stayed";
  EXPECT_TRUE(host->Running());
  EXPECT_EQ(FindInstalled(folder.Path()), "");
}

TEST_F(WholeUpdate, FailedDownloadOfAForcedUpdateEndsTheHost) {
  const TempFolder folder;
  const auto host = StartAndChooseUpdateNow(folder, 1, qvtest::HttpReply(404, "not here"));
  ASSERT_FALSE(HasFailure());

  DWORD code = 9999;
  ASSERT_TRUE(host->Ended(30000, &code)) << "the host still runs";
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(FindInstalled(folder.Path()), "");
}

}  // namespace

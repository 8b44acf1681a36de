// "Update Now" and the statuses of the download, against a scriptable
// QvDownload.dll that lies beside this test program. The ways out that end
// the process run in a child process: this program started again with
// --child=<scenario>.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "check/hidden_window.h"
#include "tests/support/files.h"
#include "tests/support/pump.h"
#include "tests/window/window_fixture.h"
#include "window/download_status.h"

namespace {

using qvtest::ExeFolder;
using qvtest::ReadAll;

// The scriptable library's controls, reached through the test's own reference.
struct Script {
  HMODULE module = nullptr;
  void(__cdecl* Configure)(int32_t, int32_t, int32_t) = nullptr;
  void(__cdecl* SetInfo)(const TNetDownInfo*) = nullptr;
  void(__cdecl* ReportInStart)(const TNetDownStatus*) = nullptr;
  void(__cdecl* SetInstaller)(const char*) = nullptr;
  void(__cdecl* Report)(const TNetDownStatus*) = nullptr;
  void(__cdecl* Flood)(int32_t, const TNetDownStatus*) = nullptr;
  void(__cdecl* CallsInto)(char*, int) = nullptr;
  void(__cdecl* LastOpen)(TNetDownParams*, char*, char*, int) = nullptr;

  template <class F>
  void Bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  bool Load() {
    module = LoadLibraryA((ExeFolder() + "QvDownload.dll").c_str());
    if (!module) return false;
    Bind(Configure, "Script_Configure");
    Bind(SetInfo, "Script_SetInfo");
    Bind(ReportInStart, "Script_ReportInStart");
    Bind(SetInstaller, "Script_SetInstaller");
    Bind(Report, "Script_Report");
    Bind(Flood, "Script_Flood");
    Bind(CallsInto, "Script_Calls");
    Bind(LastOpen, "Script_LastOpen");
    return Configure && Report && CallsInto;
  }
  std::string Calls() const {
    char buffer[2048] = {};
    CallsInto(buffer, sizeof buffer);
    return buffer;
  }
  void ReportStatus(int32_t kind, int32_t outcome = 0, int32_t detail = 0, uint32_t task = 7) const {
    TNetDownStatus s{};
    s.EventKind = kind;
    s.Outcome = outcome;
    s.Detail = detail;
    s.TaskHandle = task;
    s.Spare = 99;
    Report(&s);
  }
};

void Click(ui::ImageButton& button) {
  const LPARAM centre = MAKELPARAM(button.Width() / 2, button.Height() / 2);
  SendMessageA(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, centre);
  SendMessageA(button.Handle(), WM_LBUTTONUP, 0, centre);
}

class Download : public qvtest::WindowTest {
 protected:
  void SetUp() override {
    qvtest::WindowTest::SetUp();
    ASSERT_TRUE(script_.Load()) << "QvDownload.dll stand-in beside the test";
    // Places the offer view at 100, 50.
    HostRect = THostRect{0, 0, 620, 362};
    W().UpdateInfo.DownloadURL = "http://127.0.0.1/files/setup.exe";
  }
  void TearDown() override {
    qvtest::WindowTest::TearDown();
    FreeLibrary(script_.module);
  }
  // The window's own reference is gone once only ours is left.
  bool WindowFreedLibrary() {
    FreeLibrary(script_.module);
    const bool unloaded = GetModuleHandleA((ExeFolder() + "QvDownload.dll").c_str()) == nullptr;
    script_.module = LoadLibraryA((ExeFolder() + "QvDownload.dll").c_str());
    return unloaded;
  }

  Script script_;
};

TEST_F(Download, UpdateNowOpensStartsAndSwitchesToTheDownloadView) {
  TNetDownParams params{};
  char url[MAX_PATH] = {}, save_dir[MAX_PATH] = {};
  ShowWith({[&] { Click(*W().btnUpdate); },
            [&] {
              script_.LastOpen(&params, url, save_dir, MAX_PATH);
              EXPECT_EQ(script_.Calls(), "open 7;start 7;");
              EXPECT_EQ(W().Downloading, -1);
              EXPECT_EQ(W().DownloadHandle, 7);
              EXPECT_FALSE(W().lblDes->Visible());
              EXPECT_EQ(W().Width(), 380);
              EXPECT_EQ(W().Height(), 200);
              EXPECT_EQ(W().Left(), 120);
              EXPECT_EQ(W().Top(), 81);
              EXPECT_EQ(W().btnCloseFrm->Left(), 336);
              // The outline follows the smaller view.
              ui::Region actual(CreateRectRgn(0, 0, 0, 0));
              ASSERT_NE(GetWindowRgn(W().Handle(), actual.get()), ERROR);
              ui::Region expected(CreateRoundRectRgn(0, 0, 381, 201, 5, 5));
              ui::Region difference(CreateRectRgn(0, 0, 0, 0));
              EXPECT_EQ(CombineRgn(difference.get(), actual.get(), expected.get(), RGN_XOR), NULLREGION);
              EXPECT_TRUE(W().pnDownload->Visible());
              EXPECT_TRUE(W().Image2->Visible());
              EXPECT_FALSE(W().Image1->Visible());
              EXPECT_FALSE(W().lblNewVersion->Visible());
            }});
  EXPECT_STREQ(url, "http://127.0.0.1/files/setup.exe");
  EXPECT_EQ(params.Option, 5);
  EXPECT_EQ(params.Reserved1 | params.Reserved2 | params.Reserved3 | params.Reserved4 | params.Reserved5, 0);
  const std::string folder = save_dir;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  EXPECT_EQ(folder.substr(0, strlen(temp)), temp);
  EXPECT_EQ(folder.substr(strlen(temp), 3), "qv_");
  EXPECT_EQ(folder.back(), '\\');
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(W().DownloadFile, folder + "setup.exe");
  RemoveDirectoryA(folder.c_str());
}

// Whatever the URL's last segment holds, the installer lies in the folder
// that the window made.
TEST_F(Download, InstallerFileStaysInsideTheDownloadFolder) {
  struct Case {
    const char* url;
    const char* name;
  };
  const Case cases[] = {
      {"http://127.0.0.1/files/..\\..\\name.exe", "name.exe"},
      {"http://127.0.0.1/files/..", ""},
      {"http://127.0.0.1/files/.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    TearDown();
    SetUp();
    W().UpdateInfo.DownloadURL = c.url;
    TNetDownParams params{};
    char url[MAX_PATH] = {}, save_dir[MAX_PATH] = {};
    ShowWith({[&] { Click(*W().btnUpdate); }, [&] { script_.LastOpen(&params, url, save_dir, MAX_PATH); }});
    EXPECT_EQ(W().DownloadFile, std::string(save_dir) + c.name);
    RemoveDirectoryA(save_dir);
  }
}

// A second press (a double click, a key held) waiting in the queue that the
// start dispatches starts nothing more.
TEST_F(Download, PressQueuedDuringTheStartStartsNoSecondTask) {
  ShowWith({[&] {
              const LPARAM centre = MAKELPARAM(W().btnUpdate->Width() / 2, W().btnUpdate->Height() / 2);
              PostMessageA(W().btnUpdate->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, centre);
              PostMessageA(W().btnUpdate->Handle(), WM_LBUTTONUP, 0, centre);
              Click(*W().btnUpdate);
            },
            [&] {
              EXPECT_EQ(script_.Calls(), "open 7;start 7;");
              EXPECT_EQ(W().Left(), 120);
              EXPECT_EQ(W().Top(), 81);
            }});
}

TEST_F(Download, FailedOpenOrStart) {
  struct Case {
    int32_t open_handle, start_result;
    const char* calls;
    bool switched;
    int32_t downloading, handle;
  };
  const Case cases[] = {
      {0, 1, "open 0;", false, 0, 0},
      {7, 0, "open 7;start 7;close 7;", true, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    TearDown();
    SetUp();
    script_.Configure(c.open_handle, c.start_result, 1);
    ShowWith({[&] { Click(*W().btnUpdate); },
              [&] {
                EXPECT_EQ(script_.Calls(), c.calls);
                EXPECT_EQ(W().Width() == 380, c.switched);
                EXPECT_EQ(W().Downloading, c.downloading);
                EXPECT_EQ(W().DownloadHandle, c.handle);
                EXPECT_NE(DownloadLib, nullptr);  // stays loaded until the window closes
              }});
    script_.Configure(7, 1, 1);
  }
}

TEST_F(Download, ProgressShowsPercentAndSizes) {
  TNetDownInfo info{};
  info.Percent = 50.5;
  info.LeftSize = 1572864;
  info.RightSize = 10485760;
  std::snprintf(info.StatusText, sizeof info.StatusText, "Downloading setup.exe");
  script_.SetInfo(&info);
  auto shows = [&](int position, const std::string& text) {
    return [&, position, text] {
      EXPECT_EQ(W().pbProcess->Position(), position);
      EXPECT_EQ(W().lblDownloadInfo->Caption(), text);
    };
  };
  ShowWith({[&] { Click(*W().btnUpdate); },
            [&] { script_.ReportStatus(NETDOWN_EVENT_PROGRESS); },
            shows(50, "1.50MB/10.00MB  Downloading setup.exe"),
            [&] {
              info.Percent = 99.6;
              info.LeftSize = -5;  // a count read as negative shows as 0
              info.StatusText[0] = 0;
              script_.SetInfo(&info);
              script_.ReportStatus(NETDOWN_EVENT_PROGRESS);
            },
            shows(100, "0.00b/10.00MB  "),
            [&] {
              script_.Configure(7, 1, 0);  // GetInfo answers 0: nothing changes
              script_.ReportStatus(NETDOWN_EVENT_PROGRESS);
              script_.ReportStatus(NETDOWN_EVENT_PROGRESS, 0, 0, 8);  // another task
              script_.ReportStatus(4);                                  // another kind
            },
            shows(100, "0.00b/10.00MB  "),
            [&] { EXPECT_EQ(W().Downloading, -1); }});  // progress never ends the download
}

TEST_F(Download, StoppedOrFailedClosesTaskLibraryAndWindow) {
  struct Case {
    int32_t outcome;
    const char* calls;
  };
  const Case cases[] = {
      {NETDOWN_OUTCOME_STOPPED, "open 7;start 7;close 7;"},
      {NETDOWN_OUTCOME_FAILED, "open 7;start 7;lasterror 7;close 7;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    TearDown();
    SetUp();
    ShowWith({[&] { Click(*W().btnUpdate); },
              [&] {
                script_.ReportStatus(NETDOWN_EVENT_FINISHED, c.outcome);
                // A second message waiting behind it finds the same status: ignored.
                PostMessageA(W().Handle(), WM_DOWNLOADSTATUS, 0, 0);
              }});
    EXPECT_FALSE(Driver().OutlivedSteps()) << "the window closed itself";
    EXPECT_EQ(script_.Calls(), c.calls);
    EXPECT_EQ(W().pbProcess->Position(), 0);
    EXPECT_EQ(W().Downloading, 0);
    EXPECT_EQ(W().DownloadHandle, 0);
    EXPECT_EQ(DownloadLib, nullptr);
    EXPECT_TRUE(WindowFreedLibrary());
  }
}

TEST_F(Download, EndingThatDoesNotCountOnlyResets) {
  ShowWith({[&] { Click(*W().btnUpdate); },
            [&] { script_.ReportStatus(NETDOWN_EVENT_FINISHED, NETDOWN_OUTCOME_SUCCESS, 7); },
            [&] {
              EXPECT_EQ(W().Downloading, 0);
              EXPECT_EQ(W().DownloadHandle, 0);
              script_.ReportStatus(NETDOWN_EVENT_FINISHED, NETDOWN_OUTCOME_STOPPED);  // ignored now
            },
            [&] { EXPECT_TRUE(W().Visible()); }});
  EXPECT_TRUE(Driver().OutlivedSteps());
  EXPECT_EQ(script_.Calls(), "open 7;start 7;");  // the task was not closed by the status
}

// A final status that comes while the window is still starting is acted on
// once the start is complete, instead of being lost.
TEST_F(Download, StopReportedDuringTheStartIsNotLost) {
  TNetDownStatus stopped{};
  stopped.EventKind = NETDOWN_EVENT_FINISHED;
  stopped.Outcome = NETDOWN_OUTCOME_STOPPED;
  stopped.TaskHandle = 7;
  script_.ReportInStart(&stopped);
  ShowWith({[&] { Click(*W().btnUpdate); }, [] {}, [] {}});
  script_.ReportInStart(nullptr);
  EXPECT_FALSE(Driver().OutlivedSteps());
  EXPECT_EQ(script_.Calls(), "open 7;start 7;close 7;");
}

TEST(DownloadStatusSlot, KeepsOneWholeStatusWithoutSpare) {
  TDownloadStatusSlot slot;
  TNetDownStatus s{1, 5, 2, 3, 0x80000007u, 42};
  slot.Store(s);
  s = TNetDownStatus{0, 3, 0, 0, 9, 1};
  slot.Store(s);  // replaces the first
  const TNetDownStatus taken = slot.Take();
  EXPECT_EQ(taken.EventKind, 3);
  EXPECT_EQ(taken.Reserved, 0);
  EXPECT_EQ(taken.TaskHandle, 9u);
  EXPECT_EQ(taken.Spare, 0);
}

// However fast statuses come, one message at most waits for the window; the
// take lets the next status post again, and a window's lost post does not
// hold another window's back.
TEST(DownloadStatusSlot, AtMostOneMessageWaits) {
  HWND first = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HWND second = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(first && second);
  auto waiting = [](HWND window) {
    int count = 0;
    MSG msg;
    while (PeekMessageA(&msg, window, WM_DOWNLOADSTATUS, WM_DOWNLOADSTATUS, PM_REMOVE)) ++count;
    return count;
  };
  TDownloadStatusSlot slot;
  for (int i = 0; i < 5; ++i) slot.Announce(first);
  EXPECT_EQ(waiting(first), 1);
  slot.Announce(first);  // taken from the queue, but not by the handler: still counts as waiting
  EXPECT_EQ(waiting(first), 0);
  slot.Announce(second);
  EXPECT_EQ(waiting(second), 1);
  slot.Take();
  slot.Announce(second);
  slot.Announce(second);
  EXPECT_EQ(waiting(second), 1);
  DestroyWindow(first);
  DestroyWindow(second);
}

// ---- ways out that end the process -------------------------------------

struct ChildResult {
  DWORD exit_code;
  std::string folder;  // the download folder the child used
};

// Runs this program again (or the copy at `exe`) with --child=<scenario>.
// The stand-in installer writes its command line to this file beside itself.
std::string InstallerMarker(const std::string& folder) { return folder + "installed.txt"; }

// The installer runs on after the child has ended: waits, generously, for its file.
bool InstallerRan(const std::string& folder) {
  const std::string marker = InstallerMarker(folder);
  return qvtest::PumpUntil([&] { return GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }, 15000);
}

ChildResult RunChild(const std::string& scenario, const std::string& exe = "") {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  const std::string program = exe.empty() ? self : exe;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string report = std::string(temp) + "qv_child_" + std::to_string(GetCurrentProcessId()) + ".txt";
  DeleteFileA(report.c_str());
  SetEnvironmentVariableA("QV_CHILD_REPORT", report.c_str());
  std::string command = "\"" + program + "\" --child=" + scenario;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ChildResult result{9999, ""};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return result;
  if (WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 9998);
  GetExitCodeProcess(pi.hProcess, &result.exit_code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  std::ifstream in(report);
  std::getline(in, result.folder);
  DeleteFileA(report.c_str());
  return result;
}


TEST(DownloadExit, FinishedDownloadRunsTheInstallerAndEndsTheHost) {
  const ChildResult r = RunChild("finished");
  EXPECT_EQ(r.exit_code, 0u);
  ASSERT_FALSE(r.folder.empty());
  ASSERT_TRUE(InstallerRan(r.folder));
  EXPECT_NE(ReadAll(InstallerMarker(r.folder)).find("/S /D=demo"), std::string::npos);
}

TEST(DownloadExit, ForcedUpdateThatStopsEndsTheHost) {
  EXPECT_EQ(RunChild("forced-stopped").exit_code, 0u);
}

// A library that reports as fast as it can: the statuses never pile up on the
// host's stack, the last one is acted on and the host goes on.
TEST(DownloadExit, FloodOfProgressEndsWithTheLastStatusAndTheHostGoesOn) {
  const ChildResult r = RunChild("flood");
  EXPECT_EQ(r.exit_code, 3u) << "3: the stop closed the window and the host went on";
  RemoveDirectoryA(r.folder.c_str());
}

// The host calls the export again, and the second reply comes while the
// first offer downloads: that download still ends, and its installer runs.
TEST(DownloadExit, SecondOfferDuringADownloadLeavesTheFirstToFinish) {
  const ChildResult r = RunChild("second-offer");
  EXPECT_EQ(r.exit_code, 0u);
  ASSERT_FALSE(r.folder.empty());
  EXPECT_TRUE(InstallerRan(r.folder)) << "the first download's installer did not run";
}

// The shell cannot open the installer: the download ends as a failed one,
// and a host that was not forced goes on.
TEST(DownloadExit, InstallerTheShellCannotOpenEndsAsAFailedDownload) {
  struct Case {
    const char* scenario;
    DWORD exit_code;
  };
  const Case cases[] = {
      {"missing", 3},         // the window closed itself, the host goes on
      {"forced-missing", 0},  // a forced update ends the host
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    const ChildResult r = RunChild(c.scenario);
    EXPECT_EQ(r.exit_code, c.exit_code);
    ASSERT_FALSE(r.folder.empty());
    EXPECT_EQ(GetFileAttributesA(InstallerMarker(r.folder).c_str()), INVALID_FILE_ATTRIBUTES);
    RemoveDirectoryA(r.folder.c_str());
  }
}

TEST(DownloadExit, MissingDownloadLibraryEndsTheHostWithOne) {
  // A copy of this program in a folder without QvDownload.dll.
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "qv_nolib_" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  const std::string copy = folder + "host.exe";
  ASSERT_TRUE(CopyFileA(self, copy.c_str(), FALSE));
  EXPECT_EQ(RunChild("update-now", copy).exit_code, 1u);
  DeleteFileA(copy.c_str());
  RemoveDirectoryA(folder.c_str());
}

// The child: shows the window as the reply handler would and takes the way out.
int RunScenario(const std::string& scenario) {
  HostRect = THostRect{0, 0, 800, 600};
  IniFileName = "qv-no-such-language-file.ini";
  // "[forced-]ending": finished, missing (finished, but no installer was
  // saved), stopped, flood (a stop after a flood of progress).
  const bool forced = scenario.rfind("forced-", 0) == 0;
  const std::string ending = forced ? scenario.substr(7) : scenario;
  Script script;
  const bool have_script = script.Load();
  if (have_script && script.SetInstaller && ending != "missing")
    script.SetInstaller((ExeFolder() + "sample_installer.exe").c_str());
  qvtest::OwnerForm owner;
  TfrmKorvaUpdate window(owner);
  frmKorvaUpdate = &window;
  window.UpdateInfo.Version = "2.0";
  window.UpdateInfo.DownloadURL = "http://127.0.0.1/files/setup.exe";
  window.UpdateInfo.Param = "/S /D=demo";
  window.UpdateInfo.ForceUpdate = forced ? 1 : 0;
  window.CurrentVersion = "1.0";
  qvtest::ModalDriver driver(window, {[&] { Click(*window.btnUpdate); },
                                      [&] {
                                        char path[MAX_PATH];
                                        if (GetEnvironmentVariableA("QV_CHILD_REPORT", path, MAX_PATH))
                                          std::ofstream(path) << window.DownloadFile.substr(
                                              0, window.DownloadFile.rfind('\\') + 1);
                                        if (!have_script) return;
                                        if (ending == "flood") {
                                          // Progress as fast as the callback returns, then a stop; the
                                          // window is driven until the stop has been acted on.
                                          TNetDownStatus stopped{};
                                          stopped.EventKind = NETDOWN_EVENT_FINISHED;
                                          stopped.Outcome = NETDOWN_OUTCOME_STOPPED;
                                          stopped.TaskHandle = 7;
                                          script.Flood(200000, &stopped);
                                          qvtest::PumpUntil([&] { return window.Downloading == 0; }, 20000);
                                          return;
                                        }
                                        script.ReportStatus(NETDOWN_EVENT_FINISHED, ending == "stopped"
                                                                                        ? NETDOWN_OUTCOME_STOPPED
                                                                                        : NETDOWN_OUTCOME_SUCCESS);
                                      },
                                      [] {}});
  driver.Run();
  frmKorvaUpdate = nullptr;
  // The host goes on: 3 when the window closed itself, 4 when it was still open.
  return driver.OutlivedSteps() ? 4 : 3;
}

// The child for a second check whose reply comes while the first offer
// downloads: the reply handler shows the offer, "Update Now" starts it, the
// second reply is handled inside the window's modal loop (any window it shows
// is left at once), then the first download finishes. The host should end
// inside that with exit code 0; 3 when the first download never ended.
namespace second_offer {

Script script;
TfrmKorvaUpdate* outer = nullptr;
int phase = 0;
int ticks_after = 0;
bool busy = false;
bool gave_up = false;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (busy) return;
  busy = true;
  TfrmKorvaUpdate* shown = frmKorvaUpdate;
  switch (phase) {
    case 0:
      if (shown && shown->Visible()) {
        outer = shown;
        phase = 1;
        Click(*outer->btnUpdate);
      }
      break;
    case 1:
      if (outer->Downloading != 0) {
        char path[MAX_PATH];
        if (GetEnvironmentVariableA("QV_CHILD_REPORT", path, MAX_PATH))
          std::ofstream(path) << outer->DownloadFile.substr(0, outer->DownloadFile.rfind('\\') + 1);
        PostMessageA(Form1.load()->Handle(), WM_UPDATEINFO, 0, 0);
        phase = 2;
      }
      break;
    case 2:
      // The reply has been handled: a timer comes only once no posted
      // message waits. A second window, if shown, is left as a user would.
      if (shown && shown != outer) shown->Close();
      phase = 3;
      break;
    case 3:
      script.ReportStatus(NETDOWN_EVENT_FINISHED, NETDOWN_OUTCOME_SUCCESS);
      phase = 4;
      break;
    default:
      // Bounds the failure only: the first window is closed from its loop.
      if (++ticks_after == 400) {
        gave_up = true;
        outer->Close();
      }
      break;
  }
  busy = false;
}

int Run() {
  HostRect = THostRect{0, 0, 800, 600};
  IniFileName = "qv-no-such-language-file.ini";
  if (!script.Load() || !script.SetInstaller) return 5;
  script.SetInstaller((ExeFolder() + "sample_installer.exe").c_str());
  TForm1 form;
  Form1 = &form;
  UpdateInfoText =
      "{\"Version\":\"2.0\",\"DownloadURL\":\"http://127.0.0.1/files/setup.exe\",\"Param\":\"/S /D=demo\"}";
  SetTimer(nullptr, 0, 15, Tick);
  PostMessageA(form.Handle(), WM_UPDATEINFO, 0, 0);
  qvtest::PumpUntil([] { return gave_up; }, 25000);
  Form1 = nullptr;
  return 3;
}

}  // namespace second_offer

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--child=second-offer") return second_offer::Run();
    if (arg.rfind("--child=", 0) == 0) return RunScenario(arg.substr(8));
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// Leaving the update window: the close button's three ways with the real
// confirmation box, the hidden buttons, a close request from outside, and the
// release of the download library.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/box_answer.h"
#include "tests/support/files.h"
#include "tests/window/window_fixture.h"

namespace qvtest {
namespace {

std::vector<int32_t> stops;  // handles given to the stand-in NetDown_Stop
int32_t __cdecl RecordStop(TNetDownHandle handle) {
  stops.push_back(handle);
  return 1;
}

// A click as the mouse makes it: press and release over the button.
void ClickWithMouse(ui::ImageButton& button) {
  const LPARAM centre = MAKELPARAM(button.Width() / 2, button.Height() / 2);
  SendMessageA(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, centre);
  SendMessageA(button.Handle(), WM_LBUTTONUP, 0, centre);
}

class CloseTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    stops.clear();
  }
  // Puts the download state in place once the window is shown (the show
  // resets it) and routes stops to the recorder.
  ModalDriver::Step Prepare(TLongBool downloading, int32_t handle, int32_t force, bool record_stops = true) {
    return [=] {
      W().Downloading = downloading;
      W().DownloadHandle = handle;
      W().UpdateInfo.ForceUpdate = force;
      if (record_stops) NetDown_Stop = RecordStop;
    };
  }
};

// ---- the close button ------------------------------------------------------

struct CloseCase {
  const char* label;
  TLongBool downloading;
  int32_t handle;
  int32_t force;
  int answer;  // IDYES / IDNO for the box; 0: no box may appear
  int clicks;
  int stops_expected;
  bool closes;
};

class CloseButton : public CloseTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseButton, AsksWhereItMustAndActsOnTheAnswer) {
  const CloseCase& c = GetParam();
  int boxes = 0;
  std::vector<ModalDriver::Step> steps{Prepare(c.downloading, c.handle, c.force)};
  for (int i = 0; i < c.clicks; ++i) {
    steps.push_back([&] {
      BoxAnswer answer("Software Update", c.answer ? c.answer : IDNO, c.answer ? 10000 : 400);
      ClickWithMouse(*W().btnCloseFrm);
      answer.Join();
      boxes += answer.Found();
    });
  }
  ShowWith(steps);
  EXPECT_EQ(boxes, c.answer ? c.clicks : 0);
  EXPECT_EQ(stops, std::vector<int32_t>(c.stops_expected, c.handle));
  EXPECT_EQ(!Driver().OutlivedSteps(), c.closes);
  EXPECT_EQ(Driver().StepsRun(), steps.size());
}

INSTANTIATE_TEST_SUITE_P(
    States, CloseButton,
    testing::Values(
        // No download under way: close, or ask before leaving a forced update.
        CloseCase{"Offer", 0, 0, 0, 0, 1, 0, true},
        CloseCase{"AfterAFailedStart", kLongTrue, 0, 0, 0, 1, 0, true},
        CloseCase{"WhileStarting", 0, 7, 0, 0, 1, 0, true},
        CloseCase{"ForcedNo", 0, 0, 1, IDNO, 1, 0, false},
        CloseCase{"ForcedAfterAFailedStartNo", kLongTrue, 0, -1, IDNO, 1, 0, false},
        // A download under way: ask, and on yes only ask the library to stop.
        CloseCase{"DownloadYes", kLongTrue, 7, 0, IDYES, 1, 1, false},
        CloseCase{"DownloadNo", kLongTrue, 7, 1, IDNO, 1, 0, false},
        CloseCase{"DownloadYesTwice", kLongTrue, 7, 0, IDYES, 2, 2, false},
        CloseCase{"DownloadTopBitHandle", kLongTrue, static_cast<int32_t>(0x80000001u), 1, IDYES, 1, 1,
                  false}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.label); });

struct BoxCase {
  const char* label;
  const char* language_file;
  const char* text;
  const char* caption;
};

class ConfirmationBox : public CloseTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(ConfirmationBox, ShowsTheCancelTextUnderTheTitle) {
  const BoxCase& c = GetParam();
  LanguageFile file(c.language_file);
  IniFileName = file.Path();
  std::string text;
  HWND owner = nullptr;
  bool question = false, yes_no = false, found = false;
  ShowWith({Prepare(0, 0, 1), [&] {
              BoxAnswer answer(c.caption, IDNO);
              ClickWithMouse(*W().btnCloseFrm);
              answer.Join();
              found = answer.Found();
              text = answer.Text();
              owner = answer.Owner();
              question = answer.HasQuestionIcon();
              yes_no = answer.HasYesNoOnly();
            }});
  ASSERT_TRUE(found) << "no box captioned " << c.caption;
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(owner, W().Handle());
  EXPECT_TRUE(question);
  EXPECT_TRUE(yes_no);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfirmationBox,
    testing::Values(BoxCase{"NoFile", "", "Cancel the upgrade?", "Software Update"},
                    BoxCase{"OwnTexts", "[qvUpgrade]\r\nstrCancelTip=Leave the update?\r\nlblTitle=Korva\r\n",
                            "Leave the update?", "Korva"},
                    BoxCase{"EmptyTip", "[qvUpgrade]\r\nstrCancelTip=\r\nlblTitle=???\r\n",
                            "Cancel the upgrade?", "Software Update"}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.label); });

TEST_F(CloseTest, AYesAfterTheDownloadEndedStopsNothing) {
  constexpr UINT kDownloadEnded = WM_APP + 17;
  W().BindMessage(kDownloadEnded, [this](WPARAM, LPARAM) {
    W().DownloadHandle = 0;
    W().Downloading = 0;
  });
  bool found = false;
  ShowWith({Prepare(kLongTrue, 7, 0), [&] {
              // The end arrives while the box is open, handled by the box's loop.
              BoxAnswer answer("Software Update", IDYES, 10000,
                               [this](HWND) { SendMessageA(W().Handle(), kDownloadEnded, 0, 0); });
              ClickWithMouse(*W().btnCloseFrm);
              answer.Join();
              found = answer.Found();
            }});
  EXPECT_TRUE(found);
  EXPECT_TRUE(stops.empty());
  EXPECT_TRUE(Driver().OutlivedSteps());
}

// ---- the hidden buttons and a close request from outside -------------------

class CloseWithoutQuestion : public CloseTest, public testing::WithParamInterface<int32_t> {};

TEST_P(CloseWithoutQuestion, RemindMeLater) {
  bool asked = true;
  ShowWith({Prepare(0, 0, GetParam()), [&] {
    BoxAnswer answer("Software Update", IDNO, 400);
    W().btnCancel->Click();
    answer.Join();
    asked = answer.Found();
  }});
  EXPECT_FALSE(asked);
  EXPECT_FALSE(Driver().OutlivedSteps());
}

TEST_P(CloseWithoutQuestion, CloseRequestFromOutside) {
  bool asked = true;
  ui::ModalEnd end = ShowWith({Prepare(0, 0, GetParam()), [&] {
    BoxAnswer answer("Software Update", IDNO, 400);
    SendMessageA(W().Handle(), WM_CLOSE, 0, 0);
    answer.Join();
    asked = answer.Found();
  }});
  EXPECT_FALSE(asked);
  EXPECT_EQ(end, ui::ModalEnd::kClosed);
  EXPECT_FALSE(Driver().OutlivedSteps());
}

INSTANTIATE_TEST_SUITE_P(ForcedOrNot, CloseWithoutQuestion, testing::Values(0, 1));

struct StopCase {
  TLongBool downloading;
  int32_t handle;
  size_t stops_expected;
};

class StopButton : public CloseTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopButton, StopsARunningDownloadWithoutAsking) {
  const StopCase& c = GetParam();
  bool asked = true;
  ShowWith({Prepare(c.downloading, c.handle, 1), [&] {
    BoxAnswer answer("Software Update", IDNO, 400);
    W().btnStopDownload->Click();
    answer.Join();
    asked = answer.Found();
  }});
  EXPECT_FALSE(asked);
  EXPECT_EQ(stops.size(), c.stops_expected);
  EXPECT_TRUE(Driver().OutlivedSteps());
}

INSTANTIATE_TEST_SUITE_P(States, StopButton,
                         testing::Values(StopCase{kLongTrue, 7, 1}, StopCase{0, 7, 0}, StopCase{kLongTrue, 0, 0},
                                         StopCase{0, 0, 0}));

// ---- the download library when the window closes ---------------------------

// The stand-in library, logging its calls to a file of the test's own.
class DoubleLibrary : public CloseTest {
 protected:
  void SetUp() override {
    CloseTest::SetUp();
    char dir[MAX_PATH], name[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    GetTempFileNameA(dir, "qvn", 0, name);
    log_ = name;
    SetEnvironmentVariableA("QV_NETDOWN_LOG", log_.c_str());
    path_ = ExeFolder() + "netdown_double.dll";
  }
  void TearDown() override {
    CloseTest::TearDown();
    SetEnvironmentVariableA("QV_NETDOWN_LOG", nullptr);
    DeleteFileA(log_.c_str());
  }
  // Loads and binds it as a download start does.
  HMODULE Load() {
    HMODULE m = LoadLibraryA(path_.c_str());
    EXPECT_NE(m, nullptr) << path_;
    DownloadLib = m;
    BindDownloadFunctions(m);
    return m;
  }
  bool Loaded() const { return GetModuleHandleA("netdown_double.dll") != nullptr; }
  std::vector<std::string> Log() const {
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string log_;
  std::string path_;
};

TEST_F(DoubleLibrary, ClosingFreesTheLibraryOnce) {
  // Loaded twice, as two starts in one window do: one release is the window's.
  HMODULE first = Load();
  HMODULE second = Load();
  ASSERT_EQ(first, second);
  ShowWith({[&] { PostMessageA(W().Handle(), WM_CLOSE, 0, 0); }});
  EXPECT_EQ(DownloadLib, nullptr);
  EXPECT_EQ(NetDown_Stop, nullptr) << "no slot may point into a released module";
  EXPECT_TRUE(Loaded());
  FreeLibrary(first);
  EXPECT_FALSE(Loaded());
  EXPECT_EQ(Log(), std::vector<std::string>{"detach free"});
}

struct TaskCase {
  const char* label;
  TLongBool downloading;
  int32_t handle;
  int how;  // 0: WM_CLOSE, 1: the close button, 2: the thread's loop told to quit
  std::vector<std::string> log;
};

class OpenTask : public DoubleLibrary, public testing::WithParamInterface<TaskCase> {};

// A task still open when the window goes is stopped and closed before the
// library is unloaded, so that no status report can run into a freed module.
TEST_P(OpenTask, EndsBeforeTheLibraryIsFreed) {
  const TaskCase& c = GetParam();
  Load();
  const ui::ModalEnd end = ShowWith({Prepare(c.downloading, c.handle, 0, false), [&] {
    if (c.how == 0) PostMessageA(W().Handle(), WM_CLOSE, 0, 0);
    if (c.how == 1) ClickWithMouse(*W().btnCloseFrm);
    if (c.how == 2) PostQuitMessage(0);
  }});
  if (c.how == 2) {
    EXPECT_EQ(end, ui::ModalEnd::kQuit);
    MSG quit;
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    window_.reset();  // the reply handler frees the window after its modal show
  }
  EXPECT_EQ(DownloadLib, nullptr);
  EXPECT_FALSE(Loaded());
  EXPECT_EQ(Log(), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OpenTask,
    testing::Values(
        TaskCase{"CloseRequestDuringADownload", kLongTrue, 7, 0, {"stop 7", "close 7", "detach free"}},
        TaskCase{"CloseButtonWhileStarting", 0, 7, 1, {"stop 7", "close 7", "detach free"}},
        TaskCase{"QuitDuringADownload", kLongTrue, 7, 2, {"stop 7", "close 7", "detach free"}},
        TaskCase{"NoTask", kLongTrue, 0, 0, {"detach free"}}),
    [](const testing::TestParamInfo<TaskCase>& info) { return std::string(info.param.label); });

// ---- a forced update left with yes -----------------------------------------

// The leave ends the process, so it runs in a host process of its own.
TEST_F(DoubleLibrary, LeavingAForcedUpdateEndsTheHostWithoutClosing) {
  const std::string host = ExeFolder() + "window_test_host.exe";
  std::string command = "\"" + host + "\" forced-leave";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessA(host.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << host;
  const DWORD waited = WaitForSingleObject(pi.hProcess, 30000);
  if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the host did not end";
  EXPECT_EQ(code, 0u);
  // The library was still loaded when the process ended: the window's close
  // handler, which would have freed it, never ran.
  EXPECT_EQ(Log(), (std::vector<std::string>{"asked", "detach exit"}));
}

}  // namespace
}  // namespace qvtest

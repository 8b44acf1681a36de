// What the user sees of the update window once it is shown: placement, state,
// texts, outline, dragging and the keyboard.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/window/screen_shot.h"
#include "ui/application.h"
#include "tests/window/window_fixture.h"

namespace qvtest {
namespace {

// ---- placement -------------------------------------------------------------

struct PlaceCase {
  THostRect host;
  int left, top;
};

class WindowPlacement : public WindowTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(WindowPlacement, CentresOnTheHostRectangle) {
  HostRect = GetParam().host;
  RECT seen{};
  ShowWith({[&] { GetWindowRect(W().Handle(), &seen); }});
  EXPECT_EQ(seen.left, GetParam().left);
  EXPECT_EQ(seen.top, GetParam().top);
  EXPECT_EQ(seen.right - seen.left, 420);
  EXPECT_EQ(seen.bottom - seen.top, 262);
}

INSTANTIATE_TEST_SUITE_P(Hosts, WindowPlacement,
                         testing::Values(PlaceCase{{100, 50, 1124, 818}, 402, 303},
                                         PlaceCase{{0, 0, 0, 0}, -210, -131},
                                         // 415 wide: -5 halves to -2, not -3
                                         PlaceCase{{300, 200, 715, 462}, 298, 200}));

// ---- the offer view --------------------------------------------------------

class OfferView : public WindowTest, public testing::WithParamInterface<int> {};

TEST_P(OfferView, IsReadyForTheOffer) {
  W().UpdateInfo.ForceUpdate = GetParam();
  // What a download left behind must not survive the show.
  W().Downloading = kLongTrue;
  W().DownloadHandle = 9;
  W().pbProcess->SetPosition(40);
  ShowWith({[&] {
    TfrmKorvaUpdate& w = W();
    EXPECT_EQ(w.btnUpdate->Left(), 137);
    EXPECT_EQ(w.btnUpdate->Top(), 201);
    EXPECT_EQ(w.pnDownload->Left(), 8);
    EXPECT_EQ(w.pnDownload->Top(), 32);
    EXPECT_TRUE(w.pnDownload->Transparent());
    EXPECT_EQ(w.pbProcess->Position(), 0);
    EXPECT_EQ(w.pbProcess->Text(), "0%");
    EXPECT_EQ(w.lblDownloadInfo->Caption(), "");
    EXPECT_EQ(w.Downloading, 0);
    EXPECT_EQ(w.DownloadHandle, 0);
    EXPECT_EQ(w.Height(), 262);
    EXPECT_TRUE(w.DoubleBuffered());
    EXPECT_EQ(w.lblDes->Caption(), "Faster start-up and a fix for printing.");

    for (ui::Control* c : {static_cast<ui::Control*>(w.Image1), static_cast<ui::Control*>(w.lblTitle),
                           static_cast<ui::Control*>(w.lblNewVersion), static_cast<ui::Control*>(w.lblOldVersion),
                           static_cast<ui::Control*>(w.imgSplit1), static_cast<ui::Control*>(w.lblDes),
                           static_cast<ui::Control*>(w.btnUpdate), static_cast<ui::Control*>(w.btnCloseFrm)}) {
      EXPECT_TRUE(c->Visible()) << c->Name();
    }
    for (ui::Control* c : {static_cast<ui::Control*>(w.Image2), static_cast<ui::Control*>(w.pnDownload),
                           static_cast<ui::Control*>(w.btnCancel),
                           static_cast<ui::Control*>(w.btnStopDownload)}) {
      EXPECT_FALSE(c->Visible()) << c->Name();
    }
    EXPECT_EQ(GetFocus(), w.btnUpdate->Handle()) << "Enter and Space must choose Update Now";
  }});
}

INSTANTIATE_TEST_SUITE_P(ForcedOrNot, OfferView, testing::Values(0, 1));

// ---- texts -----------------------------------------------------------------

struct TextCase {
  const char* label;
  const char* language_file;  // "" = no file
  const char* version;
  const char* title;
  const char* button;
  const char* tip;
  const char* new_version;
  const char* old_version;
  bool old_past_edge;  // the current version is pushed past the window's edge
};

class WindowTexts : public WindowTest, public testing::WithParamInterface<TextCase> {};

TEST_P(WindowTexts, ComeFromTheLanguageFileOrBuiltIn) {
  const TextCase& c = GetParam();
  LanguageFile file(c.language_file);
  IniFileName = file.Path();
  W().UpdateInfo.Version = c.version;
  W().CurrentVersion = "0";
  ShowWith({[&] {
    TfrmKorvaUpdate& w = W();
    EXPECT_EQ(w.lblTitle->Caption(), c.title);
    EXPECT_EQ(w.Caption(), c.title);
    EXPECT_EQ(w.btnUpdate->Caption(), c.button);
    EXPECT_EQ(w.lblDownloadTip->Caption(), c.tip);
    EXPECT_EQ(w.lblNewVersion->Caption(), c.new_version);
    EXPECT_EQ(w.lblOldVersion->Caption(), c.old_version);
    // The current version follows the new one at 15 pixels, on the same line.
    EXPECT_GT(w.lblNewVersion->Width(), 0);
    EXPECT_EQ(w.lblOldVersion->Left(), w.lblNewVersion->Left() + w.lblNewVersion->Width() + 15);
    EXPECT_EQ(w.lblOldVersion->Top(), 47);
    EXPECT_EQ(w.lblOldVersion->Left() > 420, c.old_past_edge);
  }});
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowTexts,
    testing::Values(
        TextCase{"NoFile", "", "2.1.0", "Software Update", "Update Now",
                 " Downloading files, please wait...", "New version:2.1.0", "Current Version:0", false},
        TextCase{"AllKeys",
                 "[qvUpgrade]\r\nlblTitle=Korva Updater\r\nbtnUpdate=Install\r\n"
                 "lblDownloadTip=Fetching...\r\nlblNewVersion=\"Latest: \"\r\nlblOldVersion=Yours:\r\n",
                 "2.1.0", "Korva Updater", "Install", "Fetching...", "Latest: 2.1.0", "Yours:0", false},
        TextCase{"MarkedOrEmpty",
                 "[QVUPGRADE]\r\nlblTitle=???\r\nbtnUpdate=\r\nlblNewVersion=  ???  \r\n"
                 "[other]\r\nlblOldVersion=Elsewhere\r\n",
                 "3", "Software Update", "Update Now", " Downloading files, please wait...",
                 "New version:3", "Current Version:0", false},
        TextCase{"LongVersionPushesTheOldOneOut", "",
                 "2.1.0.12345678901234567890.12345678901234567890.1234567890", "Software Update",
                 "Update Now", " Downloading files, please wait...",
                 "New version:2.1.0.12345678901234567890.12345678901234567890.1234567890",
                 "Current Version:0", true}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.label); });

// ---- outline and the picture on the screen ---------------------------------

LRESULT CALLBACK BackdropProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// A plain dark window behind the update window, so that what lies outside
// the window's region can be told from the window. Both stay above the other
// windows that tests running beside this one show on the same desktop.
class Backdrop {
 public:
  static constexpr COLORREF kColour = RGB(64, 64, 64);
  explicit Backdrop(const RECT& r) : brush_(CreateSolidBrush(kColour)) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BackdropProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = brush_;
    wc.lpszClassName = "QvTestBackdrop";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(WS_EX_TOOLWINDOW, "QvTestBackdrop", "", WS_POPUP, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(window_);
  }
  ~Backdrop() {
    DestroyWindow(window_);
    UnregisterClassA("QvTestBackdrop", GetModuleHandleA(nullptr));
    DeleteObject(brush_);
  }

 private:
  HBRUSH brush_;
  HWND window_ = nullptr;
};

uint32_t Rgb24(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

TEST_F(WindowTest, IsRoundedAndDrawnFromOurPictures) {
  const RECT place{402, 303, 822, 565};
  const int margin = 12;
  Backdrop backdrop({place.left - margin, place.top - margin, place.right + margin, place.bottom + margin});
  Shot shot;
  ShowWith({[&] {
    BringToFront();
    HWND h = W().Handle();
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ui::Region actual(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(h, actual.get()), ERROR);
    ui::Region expected(CreateRoundRectRgn(0, 0, 421, 263, 5, 5));
    // Same pixels (the rectangle lists may be split differently).
    ui::Region difference(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(CombineRgn(difference.get(), actual.get(), expected.get(), RGN_XOR), NULLREGION);
    RECT box{};
    GetRgnBox(actual.get(), &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 420);
    EXPECT_EQ(box.bottom, 262);

    // Wait until the window's picture has reached the screen.
    const RECT area{place.left - margin, place.top - margin, place.right + margin, place.bottom + margin};
    for (int i = 0; i < 100; ++i) {
      RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      ui::Application::Instance().ProcessMessages();
      Sleep(20);
      shot = CaptureScreen(area);
      const uint32_t inside = shot.At(margin + 200, margin + 130);
      const uint32_t button = shot.At(margin + 150, margin + 214);
      if (inside != Rgb24(Backdrop::kColour) && button != Rgb24(Backdrop::kColour) && i > 5) break;
    }
  }});
  ASSERT_GT(shot.width, 0);
  SavePng(shot, "offer_view.png");

  const uint32_t outside = Rgb24(Backdrop::kColour);
  auto at = [&](int x, int y) { return shot.At(margin + x, margin + y); };
  // The corner pixels lie outside the region and show what is behind.
  EXPECT_EQ(at(0, 0), outside);
  EXPECT_EQ(at(419, 0), outside);
  EXPECT_EQ(at(0, 261), outside);
  EXPECT_EQ(at(419, 261), outside);
  // The edges between them are the window's own.
  EXPECT_NE(at(210, 0), outside);
  EXPECT_NE(at(0, 131), outside);
  EXPECT_NE(at(419, 131), outside);
  EXPECT_NE(at(210, 261), outside);
  // Beyond the window, the backdrop.
  EXPECT_EQ(at(-3, 131), outside);
  EXPECT_EQ(at(422, 131), outside);
}

// ---- dragging --------------------------------------------------------------

// Watches the messages sent to the window: a move by the caption, and whether
// the mouse was still captured then. Ends the system's move loop at once.
class MoveSpy {
 public:
  explicit MoveSpy(HWND target) {
    target_ = target;
    moves_ = 0;
    entered_ = 0;
    captured_at_move_ = false;
    hook_ = SetWindowsHookExA(WH_CALLWNDPROC, Proc, nullptr, GetCurrentThreadId());
  }
  ~MoveSpy() { UnhookWindowsHookEx(hook_); }
  int Moves() const { return moves_; }
  int MoveLoops() const { return entered_; }
  bool CapturedAtMove() const { return captured_at_move_; }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m->hwnd == target_) {
      if (m->message == WM_SYSCOMMAND && m->wParam == 0xF012) {
        ++moves_;
        captured_at_move_ = GetCapture() != nullptr;
      }
      if (m->message == WM_ENTERSIZEMOVE) {
        ++entered_;
        PostMessageA(target_, WM_KEYDOWN, VK_ESCAPE, 0);
      }
    }
    return CallNextHookEx(hook_, code, wp, lp);
  }
  static inline HHOOK hook_ = nullptr;
  static inline HWND target_ = nullptr;
  static inline int moves_ = 0;
  static inline int entered_ = 0;
  static inline bool captured_at_move_ = false;
};

struct PressCase {
  const char* label;
  const char* control;  // press at its centre; null: at `x`, `y`
  int x, y;
  UINT down;            // WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN
  bool download_view;    // the download view's pictures and panel shown
  bool moves;
};

class WindowDrag : public WindowTest, public testing::WithParamInterface<PressCase> {};

// Presses as the system delivers them: to the child window under the point,
// or to the window itself, which hands it to the topmost picture or label.
void Press(HWND window, POINT at, UINT down) {
  HWND target = ChildWindowFromPointEx(window, at, CWP_SKIPINVISIBLE);
  if (!target) target = window;
  POINT local = at;
  MapWindowPoints(window, target, &local, 1);
  const WPARAM keys = down == WM_LBUTTONDOWN ? MK_LBUTTON : down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON;
  SendMessageA(target, down, keys, MAKELPARAM(local.x, local.y));
  SendMessageA(target, down + 1, 0, MAKELPARAM(local.x, local.y));  // the matching button-up
}

TEST_P(WindowDrag, OnlyThePicturesAndTheTitleMoveTheWindow) {
  const PressCase& c = GetParam();
  std::unique_ptr<MoveSpy> spy;
  RECT before{}, after{};
  ShowWith({[&] {
    TfrmKorvaUpdate& w = W();
    if (c.download_view) {
      w.pnDownload->Show();
      w.Image2->Show();
      w.Image1->Hide();
    }
    POINT at{c.x, c.y};
    if (c.control) {
      const ui::Control& target = *w.Find(c.control);
      at = {target.Left() + target.Width() / 2, target.Top() + target.Height() / 2};
    }
    w.btnUpdate->OnClick = nullptr;  // the press is released over it: no download start
    GetWindowRect(w.Handle(), &before);
    spy = std::make_unique<MoveSpy>(w.Handle());
    Press(w.Handle(), at, c.down);
    GetWindowRect(w.Handle(), &after);
  }});
  ASSERT_TRUE(spy);
  EXPECT_EQ(spy->Moves(), c.moves ? 1 : 0);
  EXPECT_EQ(spy->MoveLoops(), c.moves ? 1 : 0);
  if (c.moves) {
    EXPECT_FALSE(spy->CapturedAtMove()) << "the capture must end before the move";
  }
  EXPECT_EQ(after.left, before.left);  // the move was cancelled
  EXPECT_EQ(after.top, before.top);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, WindowDrag,
    testing::Values(PressCase{"Image1Left", nullptr, 8, 250, WM_LBUTTONDOWN, false, true},
                    PressCase{"Image1Right", nullptr, 8, 250, WM_RBUTTONDOWN, false, true},
                    PressCase{"Image1Middle", nullptr, 410, 250, WM_MBUTTONDOWN, false, true},
                    PressCase{"Title", "lblTitle", 0, 0, WM_LBUTTONDOWN, false, true},
                    PressCase{"Description", "lblDes", 0, 0, WM_LBUTTONDOWN, false, false},
                    PressCase{"Separator", "imgSplit1", 0, 0, WM_LBUTTONDOWN, false, false},
                    PressCase{"NewVersion", "lblNewVersion", 0, 0, WM_LBUTTONDOWN, false, false},
                    PressCase{"OldVersion", "lblOldVersion", 0, 0, WM_RBUTTONDOWN, false, false},
                    PressCase{"UpdateButton", "btnUpdate", 0, 0, WM_LBUTTONDOWN, false, false},
                    PressCase{"Image2", nullptr, 8, 190, WM_LBUTTONDOWN, true, true},
                    PressCase{"TitleOverImage2", "lblTitle", 0, 0, WM_LBUTTONDOWN, true, true},
                    PressCase{"DownloadPanel", nullptr, 200, 150, WM_LBUTTONDOWN, true, false}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.label); });

// ---- keyboard --------------------------------------------------------------

class WindowKeys : public WindowTest, public testing::WithParamInterface<WPARAM> {};

TEST_P(WindowKeys, ChooseUpdateNowOnTheShownWindow) {
  int clicks = 0;
  ShowWith({[&] {
              // Counted in place of the handler: a real start would load the
              // download library.
              ASSERT_TRUE(W().btnUpdate->OnClick);
              W().btnUpdate->OnClick = [&](ui::Component&) { ++clicks; };
              BringToFront();
              HWND focus = GetFocus();
              ASSERT_EQ(focus, W().btnUpdate->Handle());
              PostMessageA(focus, WM_KEYDOWN, GetParam(), 1);
              PostMessageA(focus, WM_KEYUP, GetParam(), 0xC0000001);
            },
            [] {}});
  EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(EnterAndSpace, WindowKeys, testing::Values(WPARAM{VK_RETURN}, WPARAM{VK_SPACE}));

}  // namespace
}  // namespace qvtest

// What the controls draw: pictures cut or stretched, creation order, labels
// sized to their text and their accelerators, button state pictures, the see-
// through panel, the progress bar, and the form on the screen with and without
// its off-screen buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_pictures.h"
#include "tests/ui/canvas.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/image_button.h"
#include "ui/image_panel.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "tests/support/test_form.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

ui::Picture Pic(int id) { return ui::Picture::FromResource(ui::Application::Instance().Module(), id); }

ui::FormParams Params() { return qvtest::TestFormParams("TUiPaintForm", 200, 120, ui::BorderStyle::kNone); }

class PaintTest : public ::testing::Test {
 protected:
  COLORREF Face() const { return GetSysColor(COLOR_BTNFACE); }
  // The form's client as its WM_PAINT draws it, windowless controls included.
  void Render(uitest::Canvas& canvas) {
    RECT all{0, 0, canvas.Width(), canvas.Height()};
    form.PaintContents(canvas.Dc(), all);
  }
  static void Print(HWND window, uitest::Canvas& canvas) {
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  }
  ui::Form form{Params()};
};

struct ImageCase {
  const char* what;
  int width;
  bool stretch;
  int x;
  COLORREF want;
};

TEST_F(PaintTest, PictureIsDrawnFromItsLeftEdgeAndCutOrStretched) {
  // The picture is 60 x 4: blue up to column 30, yellow after.
  const ImageCase cases[] = {
      {"cut: left part", 40, false, 10, kBlue},
      {"cut: right part", 40, false, 35, kYellow},
      {"cut: past the control", 40, false, 45, 0},
      {"wider than the picture", 100, false, 70, 0},
      {"stretched twice: left", 120, true, 50, kBlue},
      {"stretched twice: right", 120, true, 70, kYellow},
  };
  for (const auto& c : cases) {
    ui::Form f(Params());
    auto& image = f.Create<ui::Image>(f, "img");
    image.SetBounds(0, 0, c.width, 4);
    image.SetStretch(c.stretch);
    image.SetPicture(Pic(uitest::kSplit60x4));
    uitest::Canvas canvas(200, 10);
    f.PaintContents(canvas.Dc(), RECT{0, 0, 200, 10});
    EXPECT_EQ(canvas.Pixel(c.x, 1), c.want ? c.want : Face()) << c.what;
  }
}

TEST_F(PaintTest, PictureKeepsItsRowsInOrder) {
  auto& image = form.Create<ui::Image>(form, "img");
  image.SetAutoSize(true);
  image.SetPicture(Pic(uitest::kTopRow5x3));  // a red top row over blue
  uitest::Canvas canvas(200, 120);
  Render(canvas);
  EXPECT_EQ(canvas.Pixel(2, 0), kRed);
  EXPECT_EQ(canvas.Pixel(2, 2), kBlue);
  EXPECT_EQ(canvas.Pixel(2, 3), Face());
}

TEST_F(PaintTest, LaterWindowlessControlsLieAboveEarlierOnesAndHiddenOnesAreNotDrawn) {
  auto& back = form.Create<ui::Image>(form, "back");
  back.SetAutoSize(true);
  back.SetPicture(Pic(uitest::kRed30x20));
  auto& strip = form.Create<ui::Image>(form, "strip");
  strip.SetBounds(0, 0, 60, 4);
  strip.SetPicture(Pic(uitest::kSplit60x4));
  uitest::Canvas canvas(200, 120);
  Render(canvas);
  EXPECT_EQ(canvas.Pixel(10, 1), kBlue);   // the strip above the red picture
  EXPECT_EQ(canvas.Pixel(10, 10), kRed);   // the red picture below it
  EXPECT_EQ(canvas.Pixel(40, 10), Face());
  strip.Hide();
  Render(canvas);
  EXPECT_EQ(canvas.Pixel(10, 1), kRed);
}

// The width and height of a text drawn in one line, measured without any
// accelerator handling.
SIZE PlainExtent(const ui::FontSpec& spec, const std::string& text) {
  ui::Font font = ui::MakeFont(spec);
  ui::MemoryDc dc(nullptr);
  ui::Selection picked(dc.get(), font.get());
  SIZE size{};
  GetTextExtentPoint32A(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

struct SizeCase {
  const char* caption;
  const char* measured;  // what the label shows, measured plainly
};

TEST_F(PaintTest, AutoSizedLabelTakesTheSizeOfItsTextAtOnceInItsOwnFont) {
  const ui::FontSpec big{"Tahoma", -14, ui::kBlack, 0};
  const SizeCase cases[] = {
      {"New version:2.1.0", "New version:2.1.0"},
      {"&File", "File"},        // the accelerator mark takes no room
      {"Save && Exit", "Save & Exit"},
      {"", " "},                // an empty text keeps one line's height
  };
  auto& label = form.Create<ui::Label>(form, "lbl");
  label.SetBounds(30, 47, 79, 17);
  label.SetFont(big);
  label.SetAutoSize(true);
  for (const auto& c : cases) {
    label.SetCaption(c.caption);
    const SIZE want = PlainExtent(big, c.measured);
    EXPECT_EQ(label.Width(), want.cx) << c.caption;
    EXPECT_EQ(label.Height(), want.cy) << c.caption;
    EXPECT_EQ(label.Left(), 30);
    EXPECT_EQ(label.Top(), 47);
  }
  // Its own font, not the form's.
  label.SetCaption("Wide text");
  const int in_big = label.Width();
  label.SetFont(ui::FontSpec{"Tahoma", -11, ui::kBlack, 0});
  EXPECT_LT(label.Width(), in_big);
}

TEST_F(PaintTest, FixedLabelKeepsItsSizeAndWrapsCentred) {
  auto& label = form.Create<ui::Label>(form, "lbl");
  label.SetBounds(10, 10, 100, 60);
  label.SetWordWrap(true);
  label.SetAlignment(ui::Alignment::kCenter);
  label.SetCaption("several words that cannot fit on one line of this label at all");
  EXPECT_EQ(label.Width(), 100);
  EXPECT_EQ(label.Height(), 60);
  // A single short word centred: its ink lies around the middle, not at the left.
  label.SetCaption("ii");
  label.SetTransparent(false);
  uitest::Canvas canvas(200, 120);
  Render(canvas);
  int ink_left = -1;
  for (int x = 10; x < 110 && ink_left < 0; ++x) {
    for (int y = 10; y < 25; ++y) {
      if (canvas.Pixel(x, y) != Face()) {
        ink_left = x;
        break;
      }
    }
  }
  EXPECT_GT(ink_left, 50);
  EXPECT_LT(ink_left, 60);
}

// Draws one label and returns the canvas pixels as a string of 0/1 per pixel.
std::string Ink(const std::string& caption, bool accel) {
  ui::Form f(Params());
  auto& label = f.Create<ui::Label>(f, "lbl");
  label.SetBounds(0, 0, 80, 20);
  label.SetFont(ui::FontSpec{"Tahoma", -14, ui::kBlack, 0});
  label.SetShowAccelChar(accel);
  label.SetTransparent(false);
  label.SetCaption(caption);
  uitest::Canvas canvas(80, 20);
  f.PaintContents(canvas.Dc(), RECT{0, 0, 80, 20});
  std::string bits;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 80; ++x) bits += canvas.Pixel(x, y) == RGB(0, 0, 0) ? '1' : '0';
  }
  return bits;
}

TEST_F(PaintTest, AmpersandMarksAnAcceleratorAndTwoStandForOne) {
  EXPECT_EQ(Ink("a&&b", true), Ink("a&b", false));
  EXPECT_NE(Ink("&ab", true), Ink("ab", false));  // underlined
  EXPECT_NE(Ink("&ab", true), Ink("&ab", false));
}

struct StateCase {
  const char* what;
  bool all_four;
  ui::ButtonState state;
  ui::ButtonState drawn;
  COLORREF pixel;
};

TEST_F(PaintTest, ButtonDrawsThePictureOfItsStateWithTheNormalOneForAMissingOne) {
  const COLORREF normal = RGB(0, 0, 200), over = RGB(0, 200, 0), pressed = RGB(200, 0, 0),
                 disabled = RGB(100, 100, 100);
  const StateCase cases[] = {
      {"normal", true, ui::ButtonState::kNormal, ui::ButtonState::kNormal, normal},
      {"over", true, ui::ButtonState::kMouseOver, ui::ButtonState::kMouseOver, over},
      {"pressed", true, ui::ButtonState::kPressed, ui::ButtonState::kPressed, pressed},
      {"disabled", true, ui::ButtonState::kDisabled, ui::ButtonState::kDisabled, disabled},
      {"disabled, no picture", false, ui::ButtonState::kDisabled, ui::ButtonState::kNormal, normal},
  };
  for (const auto& c : cases) {
    ui::Form f(Params());
    auto& button = f.Create<ui::ImageButton>(f, "btn");
    button.SetBounds(0, 0, 40, 20);
    button.SetPicture(ui::ButtonState::kNormal, Pic(uitest::kButtonNormal));
    button.SetPicture(ui::ButtonState::kMouseOver, Pic(uitest::kButtonOver));
    button.SetPicture(ui::ButtonState::kPressed, Pic(uitest::kButtonPressed));
    if (c.all_four) button.SetPicture(ui::ButtonState::kDisabled, Pic(uitest::kButtonDisabled));
    HWND h = button.WindowHandle();
    switch (c.state) {
      case ui::ButtonState::kMouseOver:
        SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        break;
      case ui::ButtonState::kPressed:
        SendMessageA(h, WM_KEYDOWN, VK_SPACE, 0);
        break;
      case ui::ButtonState::kDisabled:
        button.SetEnabled(false);
        break;
      default:
        break;
    }
    EXPECT_EQ(button.State(), c.state) << c.what;
    EXPECT_EQ(button.ShownPicture().get(), button.PictureOf(c.drawn).get()) << c.what;
    uitest::Canvas canvas(40, 20);
    Print(h, canvas);
    EXPECT_EQ(canvas.Pixel(2, 2), c.pixel) << c.what;
  }
}

TEST_F(PaintTest, ButtonPictureIsStretchedOverTheButtonOrDrawnAtItsSize) {
  for (bool stretch : {true, false}) {
    ui::Form f(Params());
    auto& button = f.Create<ui::ImageButton>(f, "btn");
    button.SetBounds(0, 0, 60, 30);
    button.SetStretch(stretch);
    button.SetPicture(ui::ButtonState::kNormal, Pic(uitest::kButtonNormal));  // 40 x 20
    uitest::Canvas canvas(60, 30);
    Print(button.WindowHandle(), canvas);
    EXPECT_EQ(canvas.Pixel(55, 27), stretch ? RGB(0, 0, 200) : Face()) << stretch;
  }
}

TEST_F(PaintTest, ButtonTextIsTrimmedAndCentred) {
  EXPECT_EQ(ui::TrimText("  Update Now \t"), "Update Now");
  EXPECT_EQ(ui::TrimText(" "), "");
  auto& button = form.Create<ui::ImageButton>(form, "btn");
  button.SetBounds(0, 0, 120, 30);
  button.SetStretch(true);
  button.SetFont(ui::FontSpec{"Tahoma", 17, ui::kWhite, 0});
  button.SetPicture(ui::ButtonState::kNormal, Pic(uitest::kButtonNormal));
  button.SetCaption("      X");  // leading blanks would push it right
  uitest::Canvas canvas(120, 30);
  Print(button.WindowHandle(), canvas);
  int left = 120, right = -1, top = 30, bottom = -1;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      if (canvas.Pixel(x, y) == RGB(255, 255, 255)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  ASSERT_GE(right, 0) << "no text drawn";
  EXPECT_NEAR((left + right) / 2.0, 60, 3);
  EXPECT_NEAR((top + bottom) / 2.0, 15, 4);
}

TEST_F(PaintTest, TransparentPanelShowsWhatItsParentDrawsAtItsPlace) {
  auto& back = form.Create<ui::Image>(form, "back");
  back.SetAutoSize(true);
  back.SetPicture(Pic(uitest::kRed30x20));
  auto& panel = form.Create<ui::ImagePanel>(form, "panel");
  panel.SetBounds(10, 5, 50, 40);
  auto& inner = form.Create<ui::Image>(panel, "inner");
  inner.SetBounds(0, 30, 60, 4);
  inner.SetPicture(Pic(uitest::kSplit60x4));
  for (bool transparent : {false, true}) {
    panel.SetTransparent(transparent);
    uitest::Canvas canvas(50, 40);
    Print(panel.WindowHandle(), canvas);
    EXPECT_EQ(canvas.Pixel(5, 5), transparent ? kRed : Face()) << transparent;  // the form's (15, 10)
    EXPECT_EQ(canvas.Pixel(30, 20), Face()) << transparent;                     // beyond the picture
    EXPECT_EQ(canvas.Pixel(2, 31), kBlue) << transparent;                      // its own child above
  }
}

struct BarCase {
  int min, max, set;
  int position;
  const char* text;
};

TEST(ProgressBarText, PositionAsWholePercentOfTheRange) {
  ui::Form form(Params());
  auto& bar = form.Create<ui::ProgressBar>(form, "bar");
  const BarCase cases[] = {
      {0, 100, 0, 0, "0%"},       {0, 100, 50, 50, "50%"},   {0, 100, 100, 100, "100%"},
      {0, 100, -5, 0, "0%"},      {0, 100, 150, 100, "100%"},  // kept within the range
      {50, 150, 100, 100, "50%"}, {0, 3, 2, 2, "66%"},        // rounded down
      {10, 10, 10, 10, "0%"},     // an empty range shows 0%
  };
  for (const auto& c : cases) {
    bar.SetRange(c.min, c.max);
    bar.SetPosition(c.set);
    EXPECT_EQ(bar.Position(), c.position) << c.set;
    EXPECT_EQ(bar.Text(), c.text) << c.set;
  }
}

TEST_F(PaintTest, ProgressBarDrawsBorderBackgroundAndFill) {
  auto& bar = form.Create<ui::ProgressBar>(form, "bar");
  bar.SetBounds(0, 0, 100, 20);
  bar.SetFillPicture(Pic(uitest::kFill4x10));
  const COLORREF background = RGB(251, 251, 251), fill = RGB(255, 128, 0), border = RGB(128, 128, 128);
  for (int position : {0, 50}) {
    bar.SetPosition(position);
    uitest::Canvas canvas(100, 20);
    Print(bar.WindowHandle(), canvas);
    EXPECT_EQ(canvas.Pixel(0, 10), border);
    EXPECT_EQ(canvas.Pixel(50, 0), border);
    EXPECT_EQ(canvas.Pixel(99, 19), border);
    EXPECT_EQ(canvas.Pixel(5, 10), position ? fill : background) << position;
    EXPECT_EQ(canvas.Pixel(95, 10), background) << position;
  }
}

// A screen pixel read through a DC of its own: a screen DC kept open may go on
// showing what it read first.
COLORREF ScreenPixel(int x, int y) {
  ui::WindowDc screen(nullptr);
  return GetPixel(screen.get(), x, y);
}

TEST(FormOnScreen, DrawsTheSameWithAndWithoutTheOffScreenBuffer) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (bool buffered : {false, true}) {
    ui::FormParams p = Params();
    p.left = 100;
    p.top = 120;
    ui::Form form(p);
    form.SetDoubleBuffered(buffered);
    auto& back = form.Create<ui::Image>(form, "back");
    back.SetBounds(20, 10, 30, 20);
    back.SetPicture(Pic(uitest::kRed30x20));
    auto& bar = form.Create<ui::ProgressBar>(form, "bar");
    bar.SetBounds(100, 50, 80, 20);
    form.Show();
    UpdateWindow(form.Handle());
    EXPECT_EQ(ScreenPixel(100 + 25, 120 + 15), kRed) << buffered;
    EXPECT_EQ(ScreenPixel(100 + 5, 120 + 5), face) << buffered;
    EXPECT_EQ(ScreenPixel(100 + 100, 120 + 60), RGB(128, 128, 128)) << buffered;  // bar border
    EXPECT_EQ(ScreenPixel(100 + 105, 120 + 60), RGB(251, 251, 251)) << buffered;
    // A repaint of a part only: the picture's place alone is drawn again.
    back.Hide();
    UpdateWindow(form.Handle());
    EXPECT_EQ(ScreenPixel(100 + 25, 120 + 15), face) << buffered;
    EXPECT_EQ(ScreenPixel(100 + 5, 120 + 5), face) << buffered;
  }
}

TEST(FormOnScreen, TransparentPanelFollowsWhatItsParentShowsBehindIt) {
  ui::FormParams p = Params();
  p.left = 300;
  p.top = 120;
  ui::Form form(p);
  form.SetDoubleBuffered(true);
  auto& back = form.Create<ui::Image>(form, "back");  // made before the panel, hidden at first
  back.SetBounds(0, 0, 30, 20);
  back.SetPicture(Pic(uitest::kRed30x20));
  back.Hide();
  auto& panel = form.Create<ui::ImagePanel>(form, "panel");
  panel.SetBounds(10, 5, 50, 40);
  panel.SetTransparent(true);
  form.Show();
  UpdateWindow(form.Handle());
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(ScreenPixel(300 + 15, 120 + 10), face);
  back.Show();  // as the download view shows its picture under the panel
  UpdateWindow(form.Handle());
  ui::Application::Instance().ProcessMessages();
  EXPECT_EQ(ScreenPixel(300 + 15, 120 + 10), kRed);  // through the panel
  EXPECT_EQ(ScreenPixel(300 + 5, 120 + 10), kRed);   // beside it
  EXPECT_EQ(ScreenPixel(300 + 45, 120 + 10), face);
}

}  // namespace

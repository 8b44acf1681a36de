// Mouse and keyboard: presses on windowless controls, the image button's
// keyboard and mouse clicks, focus on activation and Tab between buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/image_button.h"
#include "ui/image_panel.h"
#include "ui/label.h"
#include "tests/support/test_form.h"

namespace {

// The test that clicks without closing also uses kStep + 1, for a second turn of the loop.
constexpr UINT kStep = WM_USER + 200;

ui::FormParams Params() { return qvtest::TestFormParams("TUiInputForm", 300, 200, ui::BorderStyle::kNone); }

// Images and labels have no window of their own, so the window they lie in has to find the control
// under the pointer. Controls made later lie above earlier ones, so the order of the Add calls is
// the stacking order that the expected results depend on.
class PressTest : public ::testing::Test {
 protected:
  PressTest() {
    Add<ui::Image>(form, "back", 0, 0, 100, 100, true);
    Add<ui::Image>(form, "middle", 20, 20, 50, 50, true);
    Add<ui::Image>(form, "hiddenTop", 30, 30, 10, 10, true).Hide();
    Add<ui::Label>(form, "plainLabel", 60, 60, 30, 30, false);  // above, without a handler
    auto& panel = form.Create<ui::ImagePanel>(form, "panel");
    panel.SetBounds(150, 0, 100, 100);
    Add<ui::Label>(panel, "panelLabel", 10, 10, 20, 20, true);
  }
  // Makes a control and, if asked, a handler that logs name, button, shift and position. The
  // position is relative to the control: "middle" starts at 20,20, so a press at form position
  // 25,25 is logged as "middle:L@5,5". Without a handler the control can still take a press, but
  // nothing is logged.
  template <class T>
  T& Add(ui::Container& parent, const char* name, int l, int t, int w, int h, bool handler) {
    auto& c = form.Create<T>(parent, name);
    c.SetBounds(l, t, w, h);
    if (handler) {
      c.OnMouseDown = [this](ui::Component& s, ui::MouseButton b, ui::ShiftState shift, int x, int y) {
        const char* button = b == ui::MouseButton::Left ? "L" : b == ui::MouseButton::Right ? "R" : "M";
        log.push_back(s.Name() + ":" + button + (shift & ui::kShift ? "+shift" : "") + "@" + std::to_string(x) +
                      "," + std::to_string(y));
      };
    }
    return c;
  }
  ui::Form form{Params()};
  std::vector<std::string> log;
};

// The position is in client coordinates of the form, and keys is the mask of held buttons and keys
// that Windows passes in wParam.
struct PressCase {
  int x, y;
  UINT msg;
  WPARAM keys;
  const char* want;  // "" = nobody's handler runs
};

// Position 35,35 lies in "back", "middle" and "hiddenTop". The hidden one is skipped, and "middle"
// gets 35 - 20 = 15 on both axes. Position 120,150 misses all controls, so no handler runs.
TEST_F(PressTest, PressGoesToTheTopmostVisibleWindowlessControlUnderThePointer) {
  const PressCase cases[] = {
      {25, 25, WM_LBUTTONDOWN, MK_LBUTTON, "middle:L@5,5"},
      {35, 35, WM_LBUTTONDOWN, MK_LBUTTON, "middle:L@15,15"},  // the hidden one above is passed over
      {5, 5, WM_RBUTTONDOWN, MK_RBUTTON, "back:R@5,5"},
      {95, 5, WM_MBUTTONDOWN, MK_MBUTTON | MK_SHIFT, "back:M+shift@95,5"},
      {65, 65, WM_LBUTTONDOWN, MK_LBUTTON, ""},  // the label above takes it and has no handler
      {120, 150, WM_LBUTTONDOWN, MK_LBUTTON, ""},
  };
  for (const auto& c : cases) {
    log.clear();
    SendMessageA(form.Handle(), c.msg, c.keys, MAKELPARAM(c.x, c.y));
    // Ends the capture that a left press starts, so that it does not carry over into the next
    // case.
    SendMessageA(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    const std::vector<std::string> want = *c.want ? std::vector<std::string>{c.want} : std::vector<std::string>{};
    EXPECT_EQ(log, want) << c.x << "," << c.y;
  }
}

TEST_F(PressTest, PanelHandsPressesToItsOwnWindowlessChildren) {
  auto& panel = form.Get<ui::ImagePanel>("panel");
  // The panel has its own window, so the position counts from the panel's corner: 15,12 less the
  // label's 10,10 gives 5,2.
  SendMessageA(panel.WindowHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 12));
  SendMessageA(panel.WindowHandle(), WM_LBUTTONUP, 0, MAKELPARAM(15, 12));
  const std::vector<std::string> want{"panelLabel:L@5,2"};
  EXPECT_EQ(log, want);
}

TEST_F(PressTest, LeftPressCapturesTheMouseUntilTheButtonIsReleased) {
  SendMessageA(form.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
  HWND during = nullptr;
  // Replaces the logging handler to sample the capture while the press is being handled, which a
  // check after the call could not show.
  form.Get<ui::Image>("back").OnMouseDown = [&](ui::Component&, ui::MouseButton, ui::ShiftState, int, int) {
    during = GetCapture();
  };
  SendMessageA(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(during, form.Handle());  // captured before the handler runs
  EXPECT_EQ(GetCapture(), form.Handle());
  SendMessageA(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
}

// One message for the button; flags goes into lParam, where Windows keeps the key state bits.
struct KeyStep {
  UINT msg;
  WPARAM key;
  LPARAM flags;
};
struct KeyCase {
  const char* what;
  std::vector<KeyStep> steps;
  int clicks;
};

// The key that went down is the one that must come up. After Enter down, a Space up changes
// nothing and the Enter up gives the one click. Losing the focus in between drops the press, so
// the later key up clicks nothing.
TEST(ImageButtonInput, SpaceOrEnterPressOnKeyDownAndClickOnKeyUp) {
  // Bit 30 of lParam says the key was already down, as in the repeats Windows sends for a held
  // key.
  constexpr LPARAM kRepeat = 1 << 30;
  const KeyCase cases[] = {
      {"space", {{WM_KEYDOWN, VK_SPACE, 0}, {WM_KEYUP, VK_SPACE, 0}}, 1},
      {"enter", {{WM_KEYDOWN, VK_RETURN, 0}, {WM_KEYUP, VK_RETURN, 0}}, 1},
      {"held space", {{WM_KEYDOWN, VK_SPACE, 0}, {WM_KEYDOWN, VK_SPACE, kRepeat}, {WM_KEYUP, VK_SPACE, 0}}, 1},
      {"other key", {{WM_KEYDOWN, 'A', 0}, {WM_KEYUP, 'A', 0}}, 0},
      {"up without down", {{WM_KEYUP, VK_SPACE, 0}}, 0},
      {"focus lost", {{WM_KEYDOWN, VK_SPACE, 0}, {WM_KILLFOCUS, 0, 0}, {WM_KEYUP, VK_SPACE, 0}}, 0},
      {"only the key that pressed clicks", {{WM_KEYDOWN, VK_RETURN, 0}, {WM_KEYUP, VK_SPACE, 0}, {WM_KEYUP, VK_RETURN, 0}}, 1},
  };
  for (const auto& c : cases) {
    // A new form for each case, so that no pressed state is left from the one before.
    ui::Form form(Params());
    auto& button = form.Create<ui::ImageButton>(form, "btn");
    button.SetBounds(10, 10, 80, 30);
    int clicks = 0;
    bool pressed_in_click = false;
    button.OnClick = [&](ui::Component&) {
      ++clicks;
      pressed_in_click = button.State() == ui::ButtonState::kPressed;
    };
    for (const auto& s : c.steps) {
      // Sent straight to the button's window, so neither the focus nor the application's
      // dispatching plays a part.
      SendMessageA(button.WindowHandle(), s.msg, s.key, s.flags);
      if (s.msg == WM_KEYDOWN && (s.key == VK_SPACE || s.key == VK_RETURN)) {
        EXPECT_EQ(button.State(), ui::ButtonState::kPressed) << c.what;
      }
    }
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_FALSE(pressed_in_click) << c.what << ": released before OnClick";
    EXPECT_NE(button.State(), ui::ButtonState::kPressed) << c.what;
  }
}

TEST(ImageButtonInput, MouseClickNeedsPressAndReleaseOnTheButton) {
  ui::Form form(Params());
  auto& button = form.Create<ui::ImageButton>(form, "btn");
  button.SetBounds(10, 10, 80, 30);
  int clicks = 0;
  button.OnClick = [&](ui::Component&) { ++clicks; };
  HWND h = button.WindowHandle();
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(button.State(), ui::ButtonState::kPressed);
  // With the capture the button goes on getting mouse messages outside its window, which is how it
  // learns of a drag or a release there.
  EXPECT_EQ(GetCapture(), h);
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(GetCapture(), nullptr);

  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // The button is 80 wide, so 200 lies outside it. The release there ends the press, and the count
  // stays at the 1 from before.
  SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));  // dragged off
  EXPECT_NE(button.State(), ui::ButtonState::kPressed);
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
  EXPECT_EQ(clicks, 1);
}

TEST(ImageButtonInput, ClickNeverClosesTheFormByItself) {
  ui::Form form(Params());
  auto& button = form.Create<ui::ImageButton>(form, "btn");
  button.SetBounds(10, 10, 80, 30);
  int clicks = 0;
  button.OnClick = [&](ui::Component&) { ++clicks; };
  bool still_modal = false;
  form.BindMessage(kStep, [&](WPARAM, LPARAM) {
    // Click and the Enter pair give one click each, hence the two expected below.
    button.Click();
    SendMessageA(button.WindowHandle(), WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(button.WindowHandle(), WM_KEYUP, VK_RETURN, 0);
    // Posted, so that the modal loop must come round once more. Had a click ended the loop, this
    // second step would not find the form modal and visible.
    PostMessageA(form.Handle(), kStep + 1, 0, 0);
  });
  form.BindMessage(kStep + 1, [&](WPARAM, LPARAM) {
    still_modal = form.Modal() && form.Visible();
    form.Close();
  });
  PostMessageA(form.Handle(), kStep, 0, 0);
  form.ShowModal();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(still_modal);
}

// Buttons in a form and in a panel, with tab orders that differ from the
// order of creation.
class FocusTest : public ::testing::Test {
 protected:
  FocusTest() {
    Button(form, "third", 2);
    Button(form, "hidden", 0).Hide();
    Button(form, "first", 1);
    auto& panel = form.Create<ui::ImagePanel>(form, "panel");
    panel.SetBounds(150, 100, 140, 90);
    panel.SetTabOrder(3);
    // A tab order counts among the children of one parent, so 0 here does not compete with
    // "hidden", which has 0 in the form.
    Button(panel, "inPanel", 0);
    Button(form, "disabled", 4).SetEnabled(false);
  }
  // The left edge follows from the tab order, 5 + 40 * tab, so the 35-wide buttons in the form do
  // not overlap. A click logs the name and closes the form, which ends the modal loop in the focus
  // test.
  ui::ImageButton& Button(ui::Container& parent, const char* name, int tab) {
    auto& b = form.Create<ui::ImageButton>(parent, name);
    b.SetBounds(5 + 40 * tab, 5, 35, 20);
    b.SetTabOrder(tab);
    b.OnClick = [this](ui::Component& s) {
      clicked.push_back(s.Name());
      form.Close();
    };
    return b;
  }
  std::string Focused() const {
    for (const auto& c : form.Components()) {
      // The handle is tested first because GetFocus returns null when no window of this thread has
      // the focus; a control without a window would then match.
      if (c->WindowHandle() && c->WindowHandle() == GetFocus()) return c->Name();
    }
    return GetFocus() == form.Handle() ? "form" : "?";
  }
  // Builds a key message for whichever window has the focus now and passes it through the
  // application's Dispatch, where Tab moves the focus. Sending it straight to the button would
  // bypass that step.
  void Key(UINT msg, WPARAM key) {
    MSG m{GetFocus(), msg, key, 0, 0, {0, 0}};
    ui::Application::Instance().Dispatch(m);
  }
  ui::Form form{Params()};
  std::vector<std::string> clicked;
};

// The list also holds controls that cannot take the focus now; "hidden" and "disabled" are passed
// over when the focus moves, as the next test shows.
TEST_F(FocusTest, TabListFollowsTabOrderAndEntersPanelsInPlace) {
  std::vector<std::string> names;
  for (auto* w : form.TabList()) names.push_back(w->Name());
  const std::vector<std::string> want{"hidden", "first", "third", "inPanel", "disabled"};
  EXPECT_EQ(names, want);
}

TEST_F(FocusTest, FocusGoesToTheFirstControlThatCanTakeItAndTabMovesOn) {
  std::vector<std::string> seen;
  // The steps run inside the modal loop, because the focus is given when the form is shown and
  // active. From "inPanel" Tab skips "disabled", wraps round, skips "hidden" and lands on "first";
  // going back from there skips the same two.
  form.BindMessage(kStep, [&](WPARAM, LPARAM) {
    seen.push_back(Focused());
    Key(WM_KEYDOWN, VK_TAB);
    seen.push_back(Focused());
    Key(WM_KEYDOWN, VK_TAB);
    seen.push_back(Focused());
    Key(WM_KEYDOWN, VK_TAB);  // past the end: back to the first
    seen.push_back(Focused());
    form.SelectNext(false);   // Shift+Tab
    seen.push_back(Focused());
    // Enter on the focused button clicks it; its handler closes the form.
    Key(WM_KEYDOWN, VK_RETURN);
    // The click comes with the key up, and its handler closes the form. Without it ShowModal would
    // not return.
    Key(WM_KEYUP, VK_RETURN);
  });
  PostMessageA(form.Handle(), kStep, 0, 0);
  EXPECT_EQ(form.ShowModal(), ui::ModalEnd::kClosed);
  const std::vector<std::string> want{"first", "third", "inPanel", "first", "inPanel"};
  EXPECT_EQ(seen, want);
  const std::vector<std::string> want_clicked{"inPanel"};
  EXPECT_EQ(clicked, want_clicked);
}

TEST_F(FocusTest, HidingTheFocusedButtonMovesTheFocusOn) {
  std::string after;
  form.BindMessage(kStep, [&](WPARAM, LPARAM) {
    // A hidden window cannot keep the focus, so it passes to the next control in tab order that
    // can take it, here "third".
    form.Get<ui::ImageButton>("first").Hide();
    after = Focused();
    form.Close();
  });
  PostMessageA(form.Handle(), kStep, 0, 0);
  form.ShowModal();
  EXPECT_EQ(after, "third");
}

}  // namespace

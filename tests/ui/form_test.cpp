// The form: its window as made, bound messages, modal showing and closing.
#include "ui/form.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/box_answer.h"
#include "ui/application.h"
#include "tests/support/test_form.h"

namespace {

// Each test that uses this number binds its own handler to it before the message can arrive.
constexpr UINT kStep = WM_USER + 100;

ui::FormParams Params(const char* cls, ui::BorderStyle border, int w, int h) {
  return qvtest::TestFormParams(cls, w, h, border, "Caption");
}

// The popup field tells which window style is expected: a popup without a caption, or a captioned
// window that is no popup.
struct MadeCase {
  const char* cls;
  ui::BorderStyle border;
  int w, h;
  bool popup;
};

TEST(Form, WindowIsMadeOnTheCallingThreadWithClassCaptionAndClientSize) {
  const MadeCase cases[] = {
      {"TForm1", ui::BorderStyle::kNormal, 635, 300, false},
      {"TUiBorderless", ui::BorderStyle::kNone, 420, 262, true},
  };
  for (const auto& c : cases) {
    ui::Form form(Params(c.cls, c.border, c.w, c.h));
    HWND hwnd = form.Handle();
    ASSERT_TRUE(IsWindow(hwnd)) << c.cls;
    // Windows puts posted messages in the queue of the thread that made the window, so the loops
    // in these tests must run on this same thread.
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), GetCurrentThreadId());
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    EXPECT_STREQ(cls, c.cls);
    EXPECT_EQ(form.Caption(), "Caption");
    EXPECT_EQ(form.ClientWidth(), c.w);
    EXPECT_EQ(form.ClientHeight(), c.h);
    EXPECT_FALSE(form.Visible());
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    EXPECT_EQ((style & WS_POPUP) != 0, c.popup) << c.cls;
    // WS_CAPTION consists of two bits, one of them shared with WS_BORDER, so the whole mask is
    // compared and not just tested for nonzero.
    EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, !c.popup) << c.cls;
    if (c.popup) {
      // Without a frame the outer size equals the client size; a captioned window is larger by its
      // frame, so it is not checked here.
      EXPECT_EQ(form.Width(), c.w);
      EXPECT_EQ(form.Height(), c.h);
    }
  }
}

TEST(Form, PostedMessageReachesItsBoundHandlerFromAnotherThread) {
  ui::Form form(Params("TUiPost", ui::BorderStyle::kNormal, 100, 100));
  std::vector<std::pair<WPARAM, LPARAM>> got;
  form.BindMessage(kStep, [&](WPARAM wp, LPARAM lp) { got.emplace_back(wp, lp); });
  HWND hwnd = form.Handle();
  // Joined before processing starts, so the message is surely queued when ProcessMessages looks.
  // The thread gets a copy of the handle and does not touch the form.
  std::thread([hwnd] { PostMessageA(hwnd, kStep, 3, 4); }).join();
  ui::Application::Instance().ProcessMessages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, 3u);
  EXPECT_EQ(got[0].second, 4);
}

// A modal form driven from inside its own loop by messages posted to it.
class ModalTest : public ::testing::Test {
 protected:
  // Both handlers log whether the window is visible at that moment, which fixes the order: OnShow
  // runs before the window appears, OnClose while it is still up.
  ModalTest() : form(Params("TUiModal", ui::BorderStyle::kNone, 120, 80)) {
    form.OnShow = [this](ui::Component&) { log.push_back(form.Visible() ? "show:visible" : "show:hidden"); };
    form.OnClose = [this](ui::Component&) { log.push_back(form.Visible() ? "close:visible" : "close:hidden"); };
  }
  ui::Form form;
  std::vector<std::string> log;
};

TEST_F(ModalTest, PostedMessageIsDispatchedAndCloseEndsTheLoop) {
  form.BindMessage(kStep, [&](WPARAM, LPARAM) {
    log.push_back(form.Modal() && form.Visible() ? "step:modal" : "step:?");
    form.Close();
    log.push_back("after close");  // Close only marks the loop to end
  });
  // ShowModal does not return before the form ends, so the message is queued first and the modal
  // loop picks it up.
  PostMessageA(form.Handle(), kStep, 0, 0);
  EXPECT_EQ(form.ShowModal(), ui::ModalEnd::kClosed);
  const std::vector<std::string> want{"show:hidden", "step:modal", "after close", "close:visible"};
  EXPECT_EQ(log, want);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.Modal());
}

TEST_F(ModalTest, WmCloseFromOutsideClosesLikeClose) {
  PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form.ShowModal(), ui::ModalEnd::kClosed);
  const std::vector<std::string> want{"show:hidden", "close:visible"};
  EXPECT_EQ(log, want);
  EXPECT_FALSE(form.Visible());
}

TEST_F(ModalTest, CloseFromASentMessageEndsTheLoopWithoutFurtherInput) {
  // A message sent from another thread runs inside GetMessage; the loop must
  // still notice the close without waiting for another message.
  form.BindMessage(kStep, [&](WPARAM, LPARAM) { form.Close(); });
  HWND hwnd = form.Handle();
  std::thread sender([hwnd] {
    // Gives ShowModal time to reach its wait, so that the sent message arrives while the loop is
    // blocked with nothing posted.
    Sleep(100);
    SendMessageA(hwnd, kStep, 0, 0);
  });
  EXPECT_EQ(form.ShowModal(), ui::ModalEnd::kClosed);
  // Joined after the modal loop: SendMessageA waits until this thread runs the handler, so joining
  // earlier would leave both threads waiting for each other.
  sender.join();
}

TEST_F(ModalTest, QuitEndsTheLoopWithoutOnCloseAndIsPostedAgain) {
  form.BindMessage(kStep, [&](WPARAM, LPARAM) { PostQuitMessage(7); });
  PostMessageA(form.Handle(), kStep, 0, 0);
  EXPECT_EQ(form.ShowModal(), ui::ModalEnd::kQuit);
  const std::vector<std::string> want{"show:hidden"};
  // The close handler would have added a second entry; a quit hides the form without it.
  EXPECT_EQ(log, want);
  EXPECT_FALSE(form.Visible());
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ModalTest, OtherVisibleEnabledTopLevelWindowsAreDisabledWhileModal) {
  // Three states to compare: visible and enabled, visible but disabled beforehand, and made but
  // not shown. Modal showing may change the first alone, and has to undo just that change
  // afterwards.
  ui::Form host(Params("TUiHost", ui::BorderStyle::kNormal, 100, 100));
  ui::Form already_disabled(Params("TUiHost", ui::BorderStyle::kNormal, 100, 100));
  ui::Form hidden(Params("TUiHost", ui::BorderStyle::kNormal, 100, 100));
  host.Show();
  already_disabled.Show();
  EnableWindow(already_disabled.Handle(), FALSE);
  // Each flag starts opposite to the value expected, so the test fails if the handler does not
  // run.
  bool during_host = true, during_hidden = false, during_self = false;
  form.BindMessage(kStep, [&](WPARAM, LPARAM) {
    during_host = IsWindowEnabled(host.Handle()) != 0;
    during_hidden = IsWindowEnabled(hidden.Handle()) != 0;
    during_self = IsWindowEnabled(form.Handle()) != 0;
    form.Close();
  });
  PostMessageA(form.Handle(), kStep, 0, 0);
  form.ShowModal();
  EXPECT_FALSE(during_host);
  EXPECT_TRUE(during_hidden);  // only visible windows are disabled
  EXPECT_TRUE(during_self);
  EXPECT_TRUE(IsWindowEnabled(host.Handle()));
  EXPECT_FALSE(IsWindowEnabled(already_disabled.Handle()));  // left as it was
  EXPECT_TRUE(IsWindowEnabled(hidden.Handle()));
}

TEST_F(ModalTest, TheWindowActiveBeforeIsActiveAgainAfterwards) {
  ui::Form host(Params("TUiHost", ui::BorderStyle::kNormal, 100, 100));
  host.Show();
  SetActiveWindow(host.Handle());
  ASSERT_EQ(GetActiveWindow(), host.Handle());
  HWND active_during = nullptr;
  form.BindMessage(kStep, [&](WPARAM, LPARAM) {
    // Read inside the handler, since the form is hidden and the host active again once ShowModal
    // has returned.
    active_during = GetActiveWindow();
    form.Close();
  });
  PostMessageA(form.Handle(), kStep, 0, 0);
  form.ShowModal();
  EXPECT_EQ(active_during, form.Handle());
  EXPECT_EQ(GetActiveWindow(), host.Handle());
}

TEST_F(ModalTest, ErrorInOnShowGoesToTheErrorBoxAndTheWindowIsShownAllTheSame) {
  // Replaces the fixture's handler, so no "show" entry is logged and the close entry stands alone.
  form.OnShow = [](ui::Component&) { throw std::runtime_error("show failed"); };
  qvtest::BoxAnswer box(ui::Application::Instance().Title(), IDOK);
  // The box's own loop may dispatch this close; the window is shown anyway.
  PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form.ShowModal(), ui::ModalEnd::kClosed);
  box.Join();
  EXPECT_TRUE(box.Found());
  EXPECT_EQ(box.Text(), "show failed.");
  const std::vector<std::string> want{"close:visible"};
  EXPECT_EQ(log, want);
}

TEST_F(ModalTest, MouseCaptureIsEndedBeforeShowing) {
  ui::Form other(Params("TUiHost", ui::BorderStyle::kNormal, 100, 100));
  SetCapture(other.Handle());
  // Starts as a real handle; finding null later proves both that OnShow ran and that the capture
  // was gone by then.
  HWND capture_in_show = other.Handle();
  form.OnShow = [&](ui::Component&) { capture_in_show = GetCapture(); };
  PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
  form.ShowModal();
  EXPECT_EQ(capture_in_show, nullptr);
}

TEST(ModalEnd, WindowDestroyedFromOutsideEndsTheLoop) {
  ui::Form owner(Params("TUiHost", ui::BorderStyle::kNormal, 100, 100));
  ui::FormParams p = Params("TUiOwned", ui::BorderStyle::kNone, 50, 50);
  // Windows destroys owned windows together with their owner, which gives the test a way to lose
  // the form's window without calling the form.
  p.owner = owner.Handle();
  ui::Form form(p);
  int closes = 0;
  form.OnClose = [&](ui::Component&) { ++closes; };
  // The form's window goes away while its own handler is running. The object outlives it with a
  // null handle, and ShowModal reports kDestroyed without running OnClose.
  form.BindMessage(kStep, [&](WPARAM, LPARAM) { DestroyWindow(owner.Handle()); });  // takes the owned one along
  PostMessageA(form.Handle(), kStep, 0, 0);
  EXPECT_EQ(form.ShowModal(), ui::ModalEnd::kDestroyed);
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_EQ(closes, 0);
}

// Modal showing requires a hidden form; a visible one gets a logic_error instead of a loop.
TEST_F(ModalTest, ShowingAVisibleFormModallyIsRefused) {
  form.Show();
  EXPECT_THROW(form.ShowModal(), std::logic_error);
}

TEST(Form, CloseOfAFormThatIsNotModalRunsOnCloseAndHides) {
  ui::Form form(Params("TUiPlain", ui::BorderStyle::kNormal, 100, 100));
  int closes = 0;
  form.OnClose = [&](ui::Component&) { ++closes; };
  form.Show();
  ASSERT_TRUE(form.Visible());
  // A sent message runs the window procedure before the call returns, so no loop is needed and the
  // results can be checked at once.
  SendMessageA(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(IsWindow(form.Handle()));  // closing hides; the object owns the window
}

}  // namespace

// The application object: title rule, error box text rule and the real box,
// pending-message processing, ownership of forms.
#include "ui/application.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/box_answer.h"
#include "ui/error_box.h"
#include "ui/form.h"
#include "tests/support/test_form.h"

namespace {

// Messages from WM_USER up are private to a window class, so they do not clash with system
// messages; kPing + 1 is taken as well, by the error box test.
constexpr UINT kPing = WM_USER + 7;

ui::FormParams Plain(const char* cls = "TUiTestForm") {
  return qvtest::TestFormParams(cls, 200, 100, ui::BorderStyle::kNormal, "Test");
}

struct TitleCase {
  const char* path;
  const char* title;
};

// The folder goes first, with either kind of slash, then everything from the first dot on, then
// the letters after the first are lowered. "C:\my.dir\Host.Portable.exe" becomes
// "Host.Portable.exe" and then "Host". A file name that begins with a dot leaves an empty title.
TEST(ApplicationTitle, FileNameUpToFirstDotWithLaterLettersLowered) {
  const TitleCase cases[] = {
      {"C:\\Program Files\\Korva\\QVHOST.EXE", "Qvhost"},
      {"C:\\x\\sampleHost.exe", "samplehost"},         // the first letter keeps its case
      {"C:\\my.dir\\Host.Portable.exe", "Host"},       // a dot in a folder does not count
      {"C:\\tools\\NODOT", "Nodot"},
      {"relative/Unix.Style.exe", "Unix"},
      {"C:\\A.EXE", "A"},
      {"C:\\.hidden.exe", ""},
      {"C:\\x\\\xC4\xD6\xDC.EXE", "\xC4\xF6\xFC"},  // code page letters are lowered as well
  };
  for (const auto& c : cases) EXPECT_EQ(ui::TitleFromExePath(c.path), c.title) << c.path;
}

TEST(ApplicationTitle, ProcessTitleComesFromTheTestProgram) {
  const auto& app = ui::Application::Instance();
  EXPECT_NE(app.ExeName().find(".exe"), std::string::npos) << app.ExeName();
  EXPECT_EQ(app.Title(), ui::TitleFromExePath(app.ExeName()));
}

struct TextCase {
  const char* message;
  const char* shown;
};

// The rule compares character codes with "." (0x2E): "/" (0x2F) and "?" (0x3F) get a full stop,
// "-" (0x2D) and "!" (0x21) do not. As a signed char 0xE9 would be negative and lose its stop. An
// empty text has no last character and stays empty.
TEST(ErrorBoxText, FullStopAddedWhenTheLastCharacterIsAboveFullStop) {
  const TextCase cases[] = {
      {"Invalid class typecast", "Invalid class typecast."},
      {"Done.", "Done."},
      {"Why?", "Why?."},        // "?" lies above "."
      {"Wait!", "Wait!"},       // "!" lies below "."
      {"Range 1-2", "Range 1-2."},
      {"dash -", "dash -"},     // "-" lies below "."
      {"slash /", "slash /."},  // "/" lies just above "."
      {"", ""},
      {"caf\xE9", "caf\xE9."},  // a high byte counts as unsigned
  };
  for (const auto& c : cases) EXPECT_EQ(ui::ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(ErrorBox, ErrorLeavingAMessageHandlerShowsAStopBoxAndTheLoopGoesOn) {
  auto& app = ui::Application::Instance();
  ui::Form form(Plain());
  int after = 0;
  form.BindMessage(kPing, [](WPARAM, LPARAM) { throw std::runtime_error("Invalid class typecast"); });
  form.BindMessage(kPing + 1, [&](WPARAM, LPARAM) { ++after; });
  // Made before the messages are processed, because the box holds this thread inside
  // ProcessMessages until it is answered.
  qvtest::BoxAnswer box(app.Title(), IDOK);
  PostMessageA(form.Handle(), kPing, 0, 0);
  PostMessageA(form.Handle(), kPing + 1, 0, 0);
  app.ProcessMessages();
  box.Join();
  ASSERT_TRUE(box.Found());
  EXPECT_EQ(box.Text(), "Invalid class typecast.");
  EXPECT_TRUE(box.HasStopIcon());
  EXPECT_TRUE(box.HasOkOnly());
  // A message box runs a message loop of its own, so the second message may be dispatched while
  // the box is still up or after it; the count is 1 either way.
  EXPECT_EQ(after, 1);
}

TEST(ProcessMessages, DispatchesEverythingWaitingAndReturnsOnAnEmptyQueue) {
  ui::Form form(Plain());
  int seen = 0;
  form.BindMessage(kPing, [&](WPARAM wp, LPARAM) {
    ++seen;
    // Posted while processing: dispatched by the same call.
    if (wp < 3) PostMessageA(form.Handle(), kPing, wp + 1, 0);
  });
  // The handler runs with wp 0, 1, 2 and 3 and posts again for the first three, which makes four
  // runs.
  PostMessageA(form.Handle(), kPing, 0, 0);
  ui::Application::Instance().ProcessMessages();
  EXPECT_EQ(seen, 4);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD));
}

TEST(ProcessMessages, QuitIsPostedAgainAndEndsTheProcessing) {
  ui::Form form(Plain());
  int seen = 0;
  form.BindMessage(kPing, [&](WPARAM, LPARAM) { ++seen; });
  // Windows delivers WM_QUIT after the other posted messages, so the ping is seen first although
  // it is posted later.
  PostQuitMessage(5);
  PostMessageA(form.Handle(), kPing, 0, 0);  // comes before the quit
  ui::Application::Instance().ProcessMessages();
  EXPECT_EQ(seen, 1);
  MSG msg;
  // Taking the quit off the queue also keeps it from ending the message loop of a later test on
  // this thread.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST(ApplicationOwnership, OwnedFormsAreReleasedWithTheApplication) {
  HWND first = nullptr;
  HWND second = nullptr;
  {
    // A separate application in its own block, so that its destructor has run before the windows
    // are checked. The handles are copied out because the forms are gone by then.
    ui::Application app;
    first = app.Adopt(std::make_unique<ui::Form>(Plain())).Handle();
    second = app.Adopt(std::make_unique<ui::Form>(Plain())).Handle();
    EXPECT_TRUE(IsWindow(first));
    EXPECT_EQ(app.FormCount(), 2u);
  }
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
}

TEST(ApplicationOwnership, UnloadingTheModuleReleasesItsFormsAndWindowClass) {
  HMODULE module = LoadLibraryA(QV_UI_UNLOAD_MODULE);
  ASSERT_NE(module, nullptr) << QV_UI_UNLOAD_MODULE;
  auto make = reinterpret_cast<HWND (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "MakeOwnedForm")));
  ASSERT_NE(make, nullptr);
  HWND first = make();
  HWND second = make();
  ASSERT_TRUE(IsWindow(first));
  ASSERT_TRUE(IsWindow(second));
  WNDCLASSEXA info{};
  // GetClassInfoExA needs the structure size set beforehand.
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetClassInfoExA(module, "TUiUnloadForm", &info));
  // From here on the function pointer refers to unmapped code, which is why it is looked up again
  // after the second load.
  FreeLibrary(module);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
  // No class is left behind with a procedure in the unloaded code.
  EXPECT_FALSE(GetClassInfoExA(module, "TUiUnloadForm", &info));
  // Loaded again, the module makes its windows as before.
  module = LoadLibraryA(QV_UI_UNLOAD_MODULE);
  ASSERT_NE(module, nullptr);
  make = reinterpret_cast<HWND (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "MakeOwnedForm")));
  HWND again = make();
  EXPECT_TRUE(IsWindow(again));
  FreeLibrary(module);
  EXPECT_FALSE(IsWindow(again));
}

}  // namespace

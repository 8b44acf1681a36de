#pragma once
// Shows the update window the way the reply handler does (constructed with an
// owner, offer filled, shown modally) and drives it from inside its modal loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/host.h"
#include "tests/support/test_form.h"
#include "ui/form.h"
#include "window/update_window.h"
#include "window/download_library.h"

namespace qvtest {

// Runs the steps one per timer tick once the window is visible, each on the
// window's thread inside its modal loop (or inside a nested loop that a step
// opened: ticks that arrive while a step runs wait for it). A window still
// open after the last step is closed and counted as such; one that stays open
// too long is closed as a failure.
class ModalDriver {
 public:
  using Step = std::function<void()>;

  ModalDriver(ui::Form& form, std::vector<Step> steps) : form_(form), steps_(std::move(steps)) {}

  ui::ModalEnd Run(DWORD timeout_ms = 15000) {
    current_ = this;
    started_ = GetTickCount();
    timeout_ms_ = timeout_ms;
    const UINT_PTR timer = SetTimer(nullptr, 0, 15, &ModalDriver::Tick);
    const ui::ModalEnd end = form_.ShowModal();
    KillTimer(nullptr, timer);
    current_ = nullptr;
    EXPECT_FALSE(timed_out_) << "the window did not close in time";
    return end;
  }

  // Steps that ran before the modal loop ended.
  size_t StepsRun() const { return next_; }
  // The window was still open after the last step (the driver closed it).
  bool OutlivedSteps() const { return outlived_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalDriver* self = current_;
    if (!self || self->busy_ || !self->form_.Visible()) return;
    self->busy_ = true;
    if (GetTickCount() - self->started_ > self->timeout_ms_) {
      self->timed_out_ = true;
      CloseBoxes();
      self->form_.Close();
    } else if (self->next_ < self->steps_.size()) {
      self->steps_[self->next_++]();
    } else if (!self->outlived_) {
      self->outlived_ = true;
      self->form_.Close();
    }
    self->busy_ = false;
  }
  static BOOL CALLBACK CloseBox(HWND w, LPARAM) {
    char cls[16] = {};
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    GetClassNameA(w, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && std::string(cls) == "#32770") PostMessageA(w, WM_CLOSE, 0, 0);
    return TRUE;
  }
  static void CloseBoxes() { EnumWindows(CloseBox, 0); }

  static inline ModalDriver* current_ = nullptr;
  ui::Form& form_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool busy_ = false;
  bool outlived_ = false;
  bool timed_out_ = false;
  DWORD started_ = 0;
  DWORD timeout_ms_ = 0;
};

// A language file in the temporary folder, removed again; empty content = no file.
class LanguageFile {
 public:
  explicit LanguageFile(const std::string& content) {
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    char name[MAX_PATH];
    GetTempFileNameA(dir, "qvl", 0, name);
    path_ = name;
    if (content.empty()) {
      DeleteFileA(path_.c_str());
      return;
    }
    FILE* f = std::fopen(path_.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
  ~LanguageFile() { DeleteFileA(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The fixture: the process-wide inputs of the window reset, an owner, and a
// window with an ordinary offer, ready to be shown.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    HostRect = THostRect{100, 50, 1124, 818};
    IniFileName = "qv-no-such-language-file.ini";
    ClearDownloadSlots();
    owner_ = std::make_unique<OwnerForm>();
    window_ = std::make_unique<TfrmKorvaUpdate>(*owner_);
    frmKorvaUpdate = window_.get();
    window_->UpdateInfo.NeedUpdate = 0;
    window_->UpdateInfo.ForceUpdate = 0;
    window_->UpdateInfo.Version = "2.1.0";
    window_->UpdateInfo.DownloadURL = "http://127.0.0.1/setup.exe";
    window_->UpdateInfo.NewVersionDes = "Faster start-up and a fix for printing.";
    window_->CurrentVersion = "2.0.3";
  }
  void TearDown() override {
    frmKorvaUpdate = nullptr;
    window_.reset();
    owner_.reset();
    FreeDownloadLib();
    ClearDownloadSlots();
  }

  TfrmKorvaUpdate& W() { return *window_; }
  // Other test programs run on the same display at once and one of them may
  // hold the activation: a test that reads the screen or types into the window
  // first brings it to the front, as a user's click would.
  void BringToFront() {
    SetForegroundWindow(W().Handle());
    SetWindowPos(W().Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(W().Handle());
  }
  ui::ModalEnd ShowWith(std::vector<ModalDriver::Step> steps, ModalDriver** driver_out = nullptr) {
    driver_ = std::make_unique<ModalDriver>(*window_, std::move(steps));
    if (driver_out) *driver_out = driver_.get();
    return driver_->Run();
  }
  ModalDriver& Driver() { return *driver_; }

  std::unique_ptr<OwnerForm> owner_;
  std::unique_ptr<TfrmKorvaUpdate> window_;
  std::unique_ptr<ModalDriver> driver_;
};

}  // namespace qvtest

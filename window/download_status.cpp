// The status slot and the callback that hands the library's statuses to the update window.
#include "window/download_status.h"

#include "window/update_window.h"

TDownloadStatusSlot DownloadStatus;

void TDownloadStatusSlot::Store(const TNetDownStatus& status) {
  std::lock_guard<std::mutex> hold(lock_);
  StoreLocked(status);
}

void TDownloadStatusSlot::StoreLocked(const TNetDownStatus& status) {
  status_ = TNetDownStatus{};
  status_.EventKind = status.EventKind;
  status_.Reserved = status.Reserved;
  status_.Outcome = status.Outcome;
  status_.Detail = status.Detail;
  status_.TaskHandle = status.TaskHandle;
  ++stores_;
}

TNetDownStatus TDownloadStatusSlot::Take() {
  std::lock_guard<std::mutex> hold(lock_);
  waiting_at_ = nullptr;
  return status_;
}

void TDownloadStatusSlot::Announce(HWND window) {
  std::lock_guard<std::mutex> hold(lock_);
  AnnounceLocked(window);
}

void TDownloadStatusSlot::AnnounceLocked(HWND window) {
  if (window == nullptr || window == waiting_at_) return;
  if (PostMessageA(window, WM_DOWNLOADSTATUS, 0, 0)) waiting_at_ = window;
}

unsigned TDownloadStatusSlot::StoreCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return stores_;
}

void __cdecl DownloadStatusCallback(const TNetDownStatus* Status) {
  if (!Status) return;
  // Under the slot's lock, so that the window cannot be freed between reading
  // the slot and reading its handle (the reply handler clears the slot under
  // the same lock before it frees the window).
  std::lock_guard<std::mutex> hold(DownloadStatus.lock_);
  DownloadStatus.StoreLocked(*Status);
  if (TfrmKorvaUpdate* window = frmKorvaUpdate.load()) DownloadStatus.AnnounceLocked(window->Handle());
}

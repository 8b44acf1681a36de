// The status slot and the callback that hands the library's statuses to the update window.
#include "window/download_status.h"

#include "window/update_window.h"

TDownloadStatusSlot DownloadStatus;

void TDownloadStatusSlot::Store(const TNetDownStatus& status) {
  std::lock_guard<std::mutex> hold(lock_);
  status_ = TNetDownStatus{};
  status_.EventKind = status.EventKind;
  status_.Reserved = status.Reserved;
  status_.Outcome = status.Outcome;
  status_.Detail = status.Detail;
  status_.TaskHandle = status.TaskHandle;
  ++stores_;
}

TNetDownStatus TDownloadStatusSlot::Take() const {
  std::lock_guard<std::mutex> hold(lock_);
  return status_;
}

unsigned TDownloadStatusSlot::StoreCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return stores_;
}

void __cdecl DownloadStatusCallback(const TNetDownStatus* Status) {
  if (!Status) return;
  DownloadStatus.Store(*Status);
  // Under the slot's lock, so that the window cannot be freed between reading
  // the slot and reading its handle (the reply handler clears the slot under
  // the same lock before it frees the window).
  DownloadStatus.Exclusive([] {
    if (TfrmKorvaUpdate* window = frmKorvaUpdate.load()) PostMessageA(window->Handle(), WM_DOWNLOADSTATUS, 0, 0);
  });
}

#pragma once
// The status slot and the callback that hands the library's statuses to the update window.
#include <windows.h>

#include <mutex>

#include "download_api/netdown.h"

// Posted to the update window when a status has been stored and no earlier
// post still waits to be handled.
constexpr UINT WM_DOWNLOADSTATUS = WM_USER + 456;

// Holds one status: a later one replaces an earlier one not yet handled. The
// store and the take exclude each other, so the window always sees one whole
// status. At most one WM_DOWNLOADSTATUS waits at a time: a library that
// reports faster than the window handles its statuses cannot fill the queue.
class TDownloadStatusSlot {
 public:
  // Clears the slot and copies the first five values (Spare stays 0).
  void Store(const TNetDownStatus& status);
  // The latest status, for the window's handler: the waiting post is used up,
  // so the next status posts again.
  TNetDownStatus Take();
  // Posts WM_DOWNLOADSTATUS to `window` unless a post to it still waits.
  void Announce(HWND window);
  // How many statuses have been stored so far.
  unsigned StoreCount() const;

  // Runs `f` while no status is stored or posted; the reply handler clears
  // frmKorvaUpdate in it, so that no callback still posts through a dying window.
  template <class F>
  void Exclusive(F&& f) {
    std::lock_guard<std::mutex> hold(lock_);
    f();
  }

 private:
  friend void __cdecl DownloadStatusCallback(const TNetDownStatus* Status);
  void StoreLocked(const TNetDownStatus& status);
  void AnnounceLocked(HWND window);

  mutable std::mutex lock_;
  TNetDownStatus status_{};
  unsigned stores_ = 0;
  // The window whose post has not been handled yet: by its handle, so that a
  // post lost with a destroyed window does not keep a later window's back.
  HWND waiting_at_ = nullptr;
};

extern TDownloadStatusSlot DownloadStatus;

// The callback handed to NetDown_Open; may run on any thread.
void __cdecl DownloadStatusCallback(const TNetDownStatus* Status);

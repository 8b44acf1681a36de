#pragma once
// The status slot and the callback that hands the library's statuses to the update window.
#include <windows.h>

#include <mutex>

#include "download_api/netdown.h"

// Posted to the update window each time a status has been stored.
constexpr UINT WM_DOWNLOADSTATUS = WM_USER + 456;

// Holds one status: a later one replaces an earlier one not yet handled. The
// store and the take exclude each other, so the window always sees one whole
// status.
class TDownloadStatusSlot {
 public:
  // Clears the slot and copies the first five values (Spare stays 0).
  void Store(const TNetDownStatus& status);
  TNetDownStatus Take() const;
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
  mutable std::mutex lock_;
  TNetDownStatus status_{};
  unsigned stores_ = 0;
};

extern TDownloadStatusSlot DownloadStatus;

// The callback handed to NetDown_Open; may run on any thread.
void __cdecl DownloadStatusCallback(const TNetDownStatus* Status);

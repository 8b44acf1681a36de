#pragma once
// Finds a message box of this process by its caption from another thread,
// records its text and icon, then presses OK.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace uitest {

class BoxWatch {
 public:
  explicit BoxWatch(std::string caption, DWORD timeout_ms = 10000)
      : caption_(std::move(caption)), timeout_ms_(timeout_ms), thread_([this] { Run(); }) {}
  ~BoxWatch() { Join(); }
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;

  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  // Valid after Join().
  bool found() const { return found_; }
  const std::string& text() const { return text_; }
  bool stop_icon() const { return stop_icon_; }
  bool ok_only() const { return ok_only_; }

 private:
  void Run() {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeout_ms_) {
      if (HWND box = FindBox()) {
        char buf[1024] = {};
        GetDlgItemTextA(box, 0xFFFF, buf, sizeof buf);
        text_ = buf;
        stop_icon_ = HasIcon(box, LoadIconA(nullptr, MAKEINTRESOURCEA(32513)));  // IDI_HAND
        ok_only_ = GetDlgItem(box, IDOK) != nullptr && GetDlgItem(box, IDCANCEL) == nullptr &&
                   GetDlgItem(box, IDYES) == nullptr;
        found_ = true;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return;
      }
      Sleep(10);
    }
  }

  struct Search {
    const std::string* caption;
    HWND hit;
  };
  static BOOL CALLBACK FindProc(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<Search*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != GetCurrentProcessId()) return TRUE;
    // The class first: reading a caption sends WM_GETTEXT to the window's
    // thread, which may be waiting for this thread (no box shown).
    char cls[16] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (std::string(cls) != "#32770" || !IsWindowVisible(w)) return TRUE;
    char cap[512] = {};
    GetWindowTextA(w, cap, sizeof cap);
    if (*s->caption == cap) {
      s->hit = w;
      return FALSE;
    }
    return TRUE;
  }
  HWND FindBox() const {
    Search s{&caption_, nullptr};
    EnumWindows(FindProc, reinterpret_cast<LPARAM>(&s));
    return s.hit;
  }
  struct IconSearch {
    HICON wanted;
    bool hit;
  };
  static BOOL CALLBACK IconProc(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<IconSearch*>(p);
    if (reinterpret_cast<HICON>(SendMessageA(w, STM_GETICON, 0, 0)) == s->wanted) s->hit = true;
    return !s->hit;
  }
  static bool HasIcon(HWND box, HICON wanted) {
    IconSearch s{wanted, false};
    EnumChildWindows(box, IconProc, reinterpret_cast<LPARAM>(&s));
    return s.hit;
  }

  std::string caption_;
  DWORD timeout_ms_;
  std::atomic<bool> found_{false};
  std::string text_;
  bool stop_icon_ = false;
  bool ok_only_ = false;
  std::thread thread_;  // last: starts once the fields above exist
};

}  // namespace uitest

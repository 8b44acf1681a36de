#pragma once
// Answers a real message box from another thread: waits for a "#32770" window
// with the given caption on this process, records what it shows, then presses
// one of its buttons.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace qvtest {

class BoxAnswer {
 public:
  // Starts looking at once; `answer` is IDYES, IDNO, IDOK, ... `before_answer`
  // runs on the answering thread once the box is found, before the answer.
  BoxAnswer(std::string caption, int answer, DWORD timeout_ms = 10000,
            std::function<void(HWND box)> before_answer = nullptr)
      : caption_(std::move(caption)), answer_(answer), timeout_ms_(timeout_ms),
        before_answer_(std::move(before_answer)), thread_([this] { Run(); }) {}
  ~BoxAnswer() { Join(); }
  BoxAnswer(const BoxAnswer&) = delete;
  BoxAnswer& operator=(const BoxAnswer&) = delete;

  // Waits until the box was answered or the time ran out.
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  bool Found() const { return found_; }
  const std::string& Text() const { return text_; }   // valid after Join()
  HWND Owner() const { return owner_; }                // valid after Join()
  bool HasQuestionIcon() const { return question_icon_; }
  bool HasStopIcon() const { return stop_icon_; }
  bool HasYesNoOnly() const { return yes_no_only_; }
  bool HasOkOnly() const { return ok_only_; }

 private:
  void Run() {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeout_ms_) {
      HWND box = Find();
      if (box) {
        char buf[1024] = {};
        // The text sits in the static control with the id 0xFFFF.
        GetDlgItemTextA(box, 0xFFFF, buf, sizeof buf);
        text_ = buf;
        owner_ = GetWindow(box, GW_OWNER);
        question_icon_ = HasIcon(box, LoadIconA(nullptr, MAKEINTRESOURCEA(32514)));  // IDI_QUESTION
        stop_icon_ = HasIcon(box, LoadIconA(nullptr, MAKEINTRESOURCEA(32513)));      // IDI_HAND
        yes_no_only_ = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO) && !GetDlgItem(box, IDOK) &&
                     !GetDlgItem(box, IDCANCEL);
        ok_only_ = GetDlgItem(box, IDOK) && !GetDlgItem(box, IDCANCEL) && !GetDlgItem(box, IDYES);
        found_ = true;
        if (before_answer_) before_answer_(box);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer_, BN_CLICKED), 0);
        return;
      }
      Sleep(10);
    }
  }

  // FindWindowEx compares the stored caption without sending a message: a
  // message sent to a window of the busy test thread would never return.
  HWND Find() const {
    for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, "#32770", caption_.c_str())) != nullptr;) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == GetCurrentProcessId() && IsWindowVisible(w)) return w;
    }
    return nullptr;
  }

  struct FindIcon {
    HICON wanted;
    bool hit;
  };
  static BOOL CALLBACK IconProc(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<FindIcon*>(p);
    if (reinterpret_cast<HICON>(SendMessageA(w, STM_GETICON, 0, 0)) == s->wanted) s->hit = true;
    return !s->hit;
  }
  static bool HasIcon(HWND box, HICON wanted) {
    FindIcon s{wanted, false};
    EnumChildWindows(box, IconProc, reinterpret_cast<LPARAM>(&s));
    return s.hit;
  }

  std::string caption_;
  int answer_;
  DWORD timeout_ms_;
  std::atomic<bool> found_{false};
  std::string text_;
  HWND owner_ = nullptr;
  bool question_icon_ = false;
  bool stop_icon_ = false;
  bool yes_no_only_ = false;
  bool ok_only_ = false;
  std::function<void(HWND)> before_answer_;
  std::thread thread_;  // last: starts after the fields above are set
};

}  // namespace qvtest

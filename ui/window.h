#pragma once
// One window of the widget layer: its handle and the procedure that routes its messages.
// The handle is owned by the object that it serves, to which the procedure
// routes its messages.
#include <windows.h>

namespace ui {

class WindowTarget {
 public:
  WindowTarget() = default;
  virtual ~WindowTarget();
  WindowTarget(const WindowTarget&) = delete;
  WindowTarget& operator=(const WindowTarget&) = delete;

  // The window's handle; null before it is made and after it is gone.
  HWND Handle() const { return hwnd_; }

  // The target of a window made by this layer; null for any other window
  // (the host's, a message box), whose data is never read.
  static WindowTarget* Of(HWND window);

 protected:
  // Makes the window on the calling thread, registering `class_name` on first
  // use. Throws std::runtime_error when the system makes no window.
  void CreateHandle(const char* class_name, DWORD ex_style, DWORD style, const char* caption,
                    int x, int y, int width, int height, HWND parent);
  // Destroys the window (when it still exists and belongs to this thread);
  // its later messages no longer reach this object. Call it from the most
  // derived destructor that handles messages, so no message meets a half-
  // destroyed object.
  void DestroyHandle();

  // Every message of the window. Exceptions are caught by the window
  // procedure and shown in the default error box; they never cross it.
  virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) = 0;
  LRESULT DefaultMessage(UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(hwnd_, msg, wp, lp); }

 private:
  friend LRESULT CALLBACK WindowProcedure(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
};

LRESULT CALLBACK WindowProcedure(HWND window, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace ui

// One window of the widget layer: its handle and the procedure that routes its messages.
#include "ui/window.h"

#include <stdexcept>
#include <string>

#include "ui/application.h"

namespace ui {

WindowTarget::~WindowTarget() { DestroyHandle(); }

WindowTarget* WindowTarget::Of(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  // Only a window of our procedure carries our pointer in its user data.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) != &WindowProcedure) return nullptr;
  return reinterpret_cast<WindowTarget*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void WindowTarget::CreateHandle(const char* class_name, DWORD ex_style, DWORD style, const char* caption,
                                int x, int y, int width, int height, HWND parent) {
  Application& app = Application::Instance();
  app.RegisterWindowClass(class_name);
  HWND made = CreateWindowExA(ex_style, class_name, caption, style, x, y, width, height, parent, nullptr,
                              app.Module(), this);
  if (!made) {
    throw std::runtime_error(std::string("cannot create window ") + class_name + " (error " +
                             std::to_string(GetLastError()) + ")");
  }
  hwnd_ = made;
}

void WindowTarget::DestroyHandle() {
  HWND window = hwnd_;
  if (!window) return;
  hwnd_ = nullptr;
  if (!IsWindow(window)) return;
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    DestroyWindow(window);
    return;
  }
  // Only its own thread can destroy it (a module unloaded on another thread):
  // hand it the system's procedure, which no unloading takes away, and have
  // that thread close it.
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
  PostMessageA(window, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    auto* target = static_cast<WindowTarget*>(cs->lpCreateParams);
    target->hwnd_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
  }
  auto* target = reinterpret_cast<WindowTarget*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!target) return DefWindowProcA(window, msg, wp, lp);
  LRESULT result = 0;
  try {
    result = target->OnMessage(msg, wp, lp);
  } catch (...) {
    Application::Instance().HandleException();
    result = 0;
  }
  if (msg == WM_NCDESTROY) {
    // Destroyed from outside (its parent or owner went): forget the handle.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    target->hwnd_ = nullptr;
  }
  return result;
}

}  // namespace ui

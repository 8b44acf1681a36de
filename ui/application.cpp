// The application object: its forms, window classes, message processing and error box.
#include "ui/application.h"

#include "ui/error_box.h"
#include "ui/form.h"
#include "ui/window.h"
#include "win/host.h"

namespace ui {
namespace {

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ThisModule), &module);
  return module;
}

// True while the process is ending (ExitProcess): windows are then torn down
// by the system, and user32 must not be asked to destroy them from the
// loader's notification.
bool ProcessIsEnding() {
  using Fn = BOOLEAN(WINAPI*)();
  static const Fn fn = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlDllShutdownInProgress")));
  return fn != nullptr && fn() != 0;
}

}  // namespace

std::string TitleFromExePath(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.size() > 1) CharLowerBuffA(&name[1], static_cast<DWORD>(name.size() - 1));
  return name;
}

Application& Application::Instance() {
  static Application application;
  return application;
}

Application::Application()
    : exe_name_(win::HostExePath()), title_(TitleFromExePath(exe_name_)), module_(ThisModule()) {}

Application::~Application() {
  if (ProcessIsEnding()) {
    // Leave the windows to the system; only drop our objects' hold on them.
    for (auto& form : forms_) form.release();
    forms_.clear();
    return;
  }
  ReleaseForms();
  for (const std::string& name : classes_) UnregisterClassA(name.c_str(), module_);
}

void Application::ReleaseForms() {
  // Latest first: a later form may refer to an earlier one.
  while (!forms_.empty()) {
    std::unique_ptr<Form> form = std::move(forms_.back());
    forms_.pop_back();
    form.reset();
  }
}

void Application::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg);
  }
}

void Application::Dispatch(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && msg.hwnd) {
    const bool modifier = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
    if (!modifier) {
      if (auto* form = dynamic_cast<Form*>(WindowTarget::Of(GetAncestor(msg.hwnd, GA_ROOT)))) {
        if (form->SelectNext(GetKeyState(VK_SHIFT) >= 0)) return;
      }
    }
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

void Application::HandleException() { ShowError(CurrentErrorMessage()); }

void Application::ShowError(const std::string& message) { ShowErrorBox(title_, message); }

void Application::RegisterWindowClass(const char* class_name) {
  if (classes_.count(class_name)) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WindowProcedure;
  wc.hInstance = module_;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.lpszClassName = class_name;
  // A class left by an earlier load of this module at the same address is
  // usable as it is.
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;
  classes_.insert(class_name);
}

}  // namespace ui

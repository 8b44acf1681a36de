#pragma once
// The application object of the widget layer.
// Owner of forms that live until the library (or the program) unloads, the
// host's title and path, the processing of pending messages and the default
// error box.
#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {

class Form;

class Application {
 public:
  // The one application object of the module, made on first use and
  // destroyed when the module unloads: it then releases the forms it owns
  // (windows of the unloading thread only; at process exit the system takes
  // them) and unregisters the window classes of this layer.
  static Application& Instance();

  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The host executable's full path (GetModuleFileName of the process).
  const std::string& ExeName() const { return exe_name_; }
  // The executable's file name up to its first ".", every letter after the
  // first in lower case: "QVHOST.EXE" -> "Qvhost". Captions the error box.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // The module that holds this code and its resources (the DLL in the
  // product, the test program in tests).
  HMODULE Module() const { return module_; }

  // Takes ownership of a form; it is released with the application object.
  template <class T>
  T& Adopt(std::unique_ptr<T> form) {
    T& ref = *form;
    forms_.push_back(std::move(form));
    return ref;
  }
  // Releases the owned forms now, the latest first.
  void ReleaseForms();
  std::size_t FormCount() const { return forms_.size(); }

  // Dispatches every message waiting in this thread's queue, for any window of
  // the thread, and returns when the queue is empty. A WM_QUIT is posted again
  // and ends the processing, so that the loop that owns the quit sees it.
  void ProcessMessages();

  // Dispatches one message: the dialog keys of our forms (Tab) first, then
  // TranslateMessage / DispatchMessage. Used by every loop of this layer.
  void Dispatch(MSG& msg);

  // Shows the exception being handled in the default error box, captioned
  // with Title(). Call only inside a catch block.
  void HandleException();
  void ShowError(const std::string& message);

  // Registers a window class of this layer once (same procedure for all).
  void RegisterWindowClass(const char* class_name);

 private:
  std::string exe_name_;
  std::string title_;
  HMODULE module_ = nullptr;
  std::vector<std::unique_ptr<Form>> forms_;
  std::set<std::string> classes_;
};

// The title rule on its own: `path`'s file name up to its first ".", every
// letter after the first lower-cased in the ANSI code page.
std::string TitleFromExePath(const std::string& path);

}  // namespace ui

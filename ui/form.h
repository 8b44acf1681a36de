#pragma once
// A top-level window of the widget layer, with its components.
// It owns its window handle (made on the calling thread in the constructor)
// and its components, paints its windowless controls, binds handlers to
// message numbers, and shows modally.
//
// Deriving a form. The hidden message window, for example:
//
//   class TForm1 : public ui::Form {
//    public:
//     TForm1() : ui::Form(Params()) {
//       BindMessage(WM_UPDATEINFO, [this](WPARAM, LPARAM) { WMUpdateInfo(); });
//     }
//    private:
//     static ui::FormParams Params() {
//       ui::FormParams p;
//       p.class_name = "TForm1";
//       p.caption = "Form1";
//       p.client_width = 635;
//       p.client_height = 300;   // border kNormal is the default; never shown
//       return p;
//     }
//     void WMUpdateInfo();
//   };
//   TForm1* Form1 = &ui::Application::Instance().Adopt(std::make_unique<TForm1>());
//
// The window exists when the base constructor returns, so another thread may
// post to Handle() at once. Messages that arrive while the derived constructor
// still runs reach only the base's handling; bind handlers in the derived
// constructor, before anything can post. A form built from a layout table
// calls ui::BuildForm (ui/layout.h) in its constructor.
//
// Every handler (bound message, OnShow, OnClose, control events) runs on the
// form's thread; an exception that leaves it is shown in the default error box
// and goes no further.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/control.h"
#include "ui/gdi.h"
#include "ui/graphics.h"
#include "ui/window.h"

namespace ui {

enum class BorderStyle {
  kNone,    // WS_POPUP: no caption, no frame; the client is the whole window
  kNormal,  // caption, frame, system menu
};

struct FormParams {
  const char* class_name = "TForm";  // the Win32 window class name
  const char* caption = "";
  int client_width = 0;
  int client_height = 0;
  BorderStyle border = BorderStyle::kNormal;
  int left = 0;  // outer position on the screen when the window is made
  int top = 0;
  Color color = kButtonFace;  // background behind the windowless controls
  FontSpec font{};            // the form's font: Tahoma -11, window text
  int icon = 0;               // icon resource number of Application::Module(), 0 = none
  HWND owner = nullptr;       // owner window of the top-level window
};

// How a modal showing ended.
enum class ModalEnd {
  kClosed,     // Close() or WM_CLOSE: OnClose ran
  kQuit,       // a WM_QUIT came (posted again for the outer loop); OnClose did not run
  kDestroyed,  // the window was destroyed from outside
};

class Form : public Component, public Container, public WindowTarget {
 public:
  explicit Form(const FormParams& params);
  ~Form() override;

  // Outer window rectangle, screen coordinates (the client for kNone).
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  int ClientWidth() const;
  int ClientHeight() const;
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  bool Visible() const;
  // Runs OnShow (an error in it goes to the error box), then shows and
  // activates the window. Nothing when already visible.
  void Show();
  void Hide();

  // Shows the form modally: disables the thread's other visible and enabled
  // top-level windows, ends the mouse capture, runs OnShow, shows the window,
  // then dispatches every message of the thread until Close(); then runs
  // OnClose, hides the window and enables the other windows again.
  // Throws std::logic_error when the form is already visible.
  ModalEnd ShowModal();
  // Modal: marks the modal loop to end (it ends once the current handler has
  // returned). Not modal: runs OnClose and hides. WM_CLOSE comes here.
  void Close();
  bool Modal() const { return modal_; }

  // Paint the form and its child controls through an off-screen bitmap.
  bool DoubleBuffered() const { return double_buffered_; }
  void SetDoubleBuffered(bool on);

  Color BackgroundColor() const { return color_; }
  const FontSpec& FormFont() const { return font_spec_; }
  HFONT FormFontHandle() const { return font_.get(); }

  NotifyEvent OnShow;
  NotifyEvent OnClose;

  // Binds a handler to a message number of this window (WM_USER + n). The
  // handler's result is 0. A later binding of the same number replaces it.
  void BindMessage(UINT msg, std::function<void(WPARAM, LPARAM)> handler);

  // Makes a control owned by this form, placed in `parent` (this form or one
  // of its panels). Names are unique within the form.
  template <class T, class... Args>
  T& Create(Container& parent, const std::string& name, Args&&... args) {
    static_assert(std::is_base_of<Control, T>::value, "a form creates controls");
    CheckNewName(name, parent);
    auto control = std::make_unique<T>(parent, name, std::forward<Args>(args)...);
    T& ref = *control;
    components_.push_back(std::move(control));
    return ref;
  }
  // The component called `name`; throws std::out_of_range when there is none
  // or it is of another kind.
  template <class T>
  T& Get(const std::string& name) const {
    if (auto* found = dynamic_cast<T*>(Find(name))) return *found;
    throw std::out_of_range("no component " + name + " of that kind");
  }
  Control* Find(const std::string& name) const;
  const std::vector<std::unique_ptr<Control>>& Components() const { return components_; }

  // Keyboard focus: the focus-taking windowed controls in tab order (each
  // container's children by tab order, panels entered in place).
  std::vector<WindowedControl*> TabList() const;
  // Focuses the first control of TabList() that can take the focus.
  bool FocusFirst();
  // Moves the focus to the next (or previous) control that can take it, as Tab
  // and Shift+Tab do. False when none can.
  bool SelectNext(bool forward);
  WindowedControl* ActiveControl() const { return active_control_; }

  HWND ContainerHandle() const override { return Handle(); }
  Form& HostForm() override { return *this; }

 protected:
  // Every message of the window: bound handlers first, then WindowProc.
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) final;
  // Override to handle further messages; call Form::WindowProc for the rest.
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  void PaintBackground(HDC dc, const RECT& area) override;

 private:
  friend class Control;
  friend class WindowedControl;
  RECT OuterRect() const;  // screen coordinates
  void CheckNewName(const std::string& name, Container& parent) const;
  void RunEvent(const NotifyEvent& event);
  void ControlFocused(WindowedControl* control) { active_control_ = control; }
  void ControlGone(Control* control);
  bool RestoreFocus();

  Color color_;
  FontSpec font_spec_;
  std::string font_face_;
  Font font_;
  Icon big_icon_;
  Icon small_icon_;
  bool double_buffered_ = false;
  bool modal_ = false;
  bool close_requested_ = false;
  WindowedControl* active_control_ = nullptr;
  std::map<UINT, std::function<void(WPARAM, LPARAM)>> bound_;
  std::vector<std::unique_ptr<Control>> components_;
};

}  // namespace ui

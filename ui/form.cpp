// A top-level window of the widget layer: its handle, components, painting, focus and modal loop.
#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"

namespace ui {
namespace {

DWORD StyleFor(BorderStyle border) {
  return (border == BorderStyle::kNone ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_CLIPCHILDREN;
}

// The thread's other visible and enabled top-level windows, disabled while a
// form is modal and enabled again afterwards (those that still exist).
class DisabledWindows {
 public:
  explicit DisabledWindows(HWND except) : except_(except) {
    EnumThreadWindows(GetCurrentThreadId(), &DisabledWindows::Collect, reinterpret_cast<LPARAM>(this));
    for (HWND w : windows_) EnableWindow(w, FALSE);
  }
  ~DisabledWindows() { Restore(); }
  DisabledWindows(const DisabledWindows&) = delete;
  DisabledWindows& operator=(const DisabledWindows&) = delete;

  void Restore() {
    for (HWND w : windows_) {
      if (IsWindow(w)) EnableWindow(w, TRUE);
    }
    windows_.clear();
  }

 private:
  static BOOL CALLBACK Collect(HWND w, LPARAM self) {
    auto* me = reinterpret_cast<DisabledWindows*>(self);
    if (w != me->except_ && IsWindowVisible(w) && IsWindowEnabled(w)) me->windows_.push_back(w);
    return TRUE;
  }
  HWND except_;
  std::vector<HWND> windows_;
};

}  // namespace

Form::Form(const FormParams& params)
    : Component(params.class_name ? params.class_name : ""),
      color_(params.color),
      font_spec_(params.font),
      font_face_(params.font.face ? params.font.face : "") {
  font_spec_.face = font_face_.c_str();
  font_ = MakeFont(font_spec_);

  const DWORD style = StyleFor(params.border);
  RECT outer{0, 0, params.client_width, params.client_height};
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  CreateHandle(params.class_name, 0, style, params.caption ? params.caption : "", params.left, params.top,
               outer.right - outer.left, outer.bottom - outer.top, params.owner);

  if (params.icon) {
    HMODULE module = Application::Instance().Module();
    big_icon_.Reset(static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(params.icon), IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0)));
    small_icon_.Reset(static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(params.icon), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON),
                                                    GetSystemMetrics(SM_CYSMICON), 0)));
    if (big_icon_) SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon_.get()));
    if (small_icon_) {
      SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_.get()));
    }
  }
}

Form::~Form() {
  // Controls first, the latest first (a panel's children before the panel),
  // then the window itself; the icons outlive the window that shows them.
  while (!components_.empty()) components_.pop_back();
  DestroyHandle();
}

RECT Form::OuterRect() const {
  RECT r{};
  GetWindowRect(Handle(), &r);
  return r;
}
int Form::Left() const { return OuterRect().left; }
int Form::Top() const { return OuterRect().top; }
int Form::Width() const {
  const RECT r = OuterRect();
  return r.right - r.left;
}
int Form::Height() const {
  const RECT r = OuterRect();
  return r.bottom - r.top;
}
int Form::ClientWidth() const {
  RECT r{};
  GetClientRect(Handle(), &r);
  return r.right;
}
int Form::ClientHeight() const {
  RECT r{};
  GetClientRect(Handle(), &r);
  return r.bottom;
}

void Form::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string Form::Caption() const {
  const int n = GetWindowTextLengthA(Handle());
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  const int got = GetWindowTextA(Handle(), &text[0], n + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

void Form::SetCaption(const std::string& caption) { SetWindowTextA(Handle(), caption.c_str()); }

bool Form::Visible() const { return Handle() && IsWindowVisible(Handle()); }

void Form::Show() {
  if (!Handle() || Visible()) return;
  RunEvent(OnShow);
  if (!Handle()) return;
  ShowWindow(Handle(), SW_SHOW);
  // Without a window manager the activation may not reach us: make sure
  // the keyboard lands on the first control.
  HWND focus = GetFocus();
  if (GetActiveWindow() == Handle() && (!focus || GetAncestor(focus, GA_ROOT) != Handle() || focus == Handle())) {
    RestoreFocus();
  }
}

void Form::Hide() {
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
}

ModalEnd Form::ShowModal() {
  if (!Handle()) throw std::logic_error("the form has no window");
  if (modal_ || Visible()) throw std::logic_error("cannot make a visible window modal");

  // Given back its activation afterwards: the system would otherwise hand it
  // to whatever window comes next, often another program's.
  const HWND was_active = GetActiveWindow();
  DisabledWindows disabled(Handle());
  ReleaseCapture();
  modal_ = true;
  close_requested_ = false;
  struct ModalFlag {
    bool& flag;
    ~ModalFlag() { flag = false; }
  } modal_flag{modal_};

  Show();
  ModalEnd end = ModalEnd::kClosed;
  Application& app = Application::Instance();
  while (!close_requested_) {
    if (!Handle()) {
      end = ModalEnd::kDestroyed;
      break;
    }
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The thread's loop was told to quit: leave it for that loop to see.
      PostQuitMessage(static_cast<int>(msg.wParam));
      end = ModalEnd::kQuit;
      break;
    }
    if (got == -1) {
      end = ModalEnd::kDestroyed;
      break;
    }
    app.Dispatch(msg);
  }
  if (end == ModalEnd::kClosed) RunEvent(OnClose);
  Hide();
  disabled.Restore();
  if (was_active && was_active != Handle() && IsWindow(was_active)) SetActiveWindow(was_active);
  return end;
}

void Form::Close() {
  if (modal_) {
    close_requested_ = true;
    // Wake the modal loop should it be waiting in GetMessage.
    if (Handle()) PostMessageA(Handle(), WM_NULL, 0, 0);
    return;
  }
  RunEvent(OnClose);
  Hide();
}

void Form::SetDoubleBuffered(bool on) { double_buffered_ = on; }

void Form::BindMessage(UINT msg, std::function<void(WPARAM, LPARAM)> handler) {
  bound_[msg] = std::move(handler);
}

Control* Form::Find(const std::string& name) const {
  for (const auto& c : components_) {
    if (c->Name() == name) return c.get();
  }
  return nullptr;
}

void Form::CheckNewName(const std::string& name, Container& parent) const {
  if (&parent.HostForm() != this) throw std::invalid_argument("parent of " + name + " is not on this form");
  if (!name.empty() && Find(name)) throw std::invalid_argument("duplicate component name " + name);
}

void Form::RunEvent(const NotifyEvent& event) {
  if (!event) return;
  try {
    NotifyEvent copy = event;  // the handler may replace the event
    copy(*this);
  } catch (...) {
    Application::Instance().HandleException();
  }
}

void Form::ControlGone(Control* control) {
  if (active_control_ == control) active_control_ = nullptr;
}

std::vector<WindowedControl*> Form::TabList() const {
  std::vector<WindowedControl*> out;
  std::function<void(const Container&)> walk = [&](const Container& c) {
    std::vector<Control*> kids;
    for (Control* k : c.Children()) {
      if (k->Windowed()) kids.push_back(k);
    }
    std::stable_sort(kids.begin(), kids.end(),
                     [](const Control* a, const Control* b) { return a->TabOrder() < b->TabOrder(); });
    for (Control* k : kids) {
      auto* w = static_cast<WindowedControl*>(k);
      if (w->TabStop()) out.push_back(w);
      if (const Container* inner = k->AsContainer()) walk(*inner);
    }
  };
  walk(*this);
  return out;
}

bool Form::FocusFirst() {
  for (WindowedControl* w : TabList()) {
    if (w->CanFocus()) {
      w->SetFocus();
      active_control_ = w;
      return true;
    }
  }
  return false;
}

bool Form::SelectNext(bool forward) {
  std::vector<WindowedControl*> list = TabList();
  if (list.empty()) return false;
  if (!forward) std::reverse(list.begin(), list.end());
  HWND focus = GetFocus();
  std::size_t start = list.size() - 1;  // before the first when nothing of ours has the focus
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->WindowHandle() == focus) start = i;
  }
  for (std::size_t step = 1; step <= list.size(); ++step) {
    WindowedControl* w = list[(start + step) % list.size()];
    if (w->CanFocus()) {
      w->SetFocus();
      active_control_ = w;
      return true;
    }
  }
  return false;
}

bool Form::RestoreFocus() {
  if (active_control_ && active_control_->CanFocus()) {
    active_control_->SetFocus();
    return true;
  }
  return FocusFirst();
}

void Form::PaintBackground(HDC dc, const RECT& area) { FillSolid(dc, area, color_); }

LRESULT Form::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  auto bound = bound_.find(msg);
  if (bound != bound_.end() && bound->second) {
    auto handler = bound->second;  // the handler may rebind its own message
    handler(wp, lp);
    return 0;
  }
  return WindowProc(msg, wp, lp);
}

LRESULT Form::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (const auto handled =
          HandleContainerMessage(msg, wp, lp, double_buffered_, SIZE{ClientWidth(), ClientHeight()})) {
    return *handled;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the background is painted with the controls in WM_PAINT
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp) && RestoreFocus()) return 0;
      break;
    case WM_SETFOCUS:
      // The form itself took the focus (a click on it): hand it on.
      if (RestoreFocus()) return 0;
      break;
    case WM_CLOSE:
      Close();
      return 0;
    default:
      break;
  }
  return DefaultMessage(msg, wp, lp);
}

}  // namespace ui

// Controls in their container: bounds, visibility, fonts, painting order and mouse routing.
#include "ui/control.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"

namespace ui {

ShiftState ShiftFromMouseKeys(WPARAM keys) {
  ShiftState s = 0;
  if (keys & MK_SHIFT) s |= kShift;
  if (keys & MK_CONTROL) s |= kCtrl;
  if (keys & MK_LBUTTON) s |= kLeftButton;
  if (keys & MK_RBUTTON) s |= kRightButton;
  if (keys & MK_MBUTTON) s |= kMiddleButton;
  if (GetKeyState(VK_MENU) < 0) s |= kAlt;
  return s;
}

// ---- Control ----

Control::Control(Container& parent, std::string name) : Component(std::move(name)), parent_(parent) {
  parent_.children_.push_back(this);
}

Control::~Control() {
  auto& list = parent_.children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (parent_.captured_ == this) parent_.captured_ = nullptr;
  OwnerForm().ControlGone(this);
  if (!Windowed() && visible_) parent_.InvalidateArea(bounds_);
}

Form& Control::OwnerForm() const { return parent_.HostForm(); }

void Control::SetBounds(int left, int top, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  const RECT old = bounds_;
  const RECT now{left, top, left + width, top + height};
  if (EqualRect(&old, &now)) return;
  bounds_ = now;
  if (!Windowed() && visible_) {
    parent_.InvalidateArea(old);
    parent_.InvalidateArea(now);
  }
  BoundsChanged(old);
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  if (!Windowed()) parent_.InvalidateArea(bounds_);
  VisibleChanged();
}

bool Control::Showing() const {
  if (!visible_) return false;
  const Container* c = &parent_;
  while (const auto* panel = dynamic_cast<const Control*>(c)) {
    if (!panel->visible_) return false;
    c = &panel->parent_;
  }
  return true;
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  EnabledChanged();
  Invalidate();
}

void Control::SetFont(const FontSpec& font) {
  font_face_ = font.face ? font.face : "";
  font_spec_ = font;
  font_spec_->face = font_face_.c_str();
  font_ = MakeFont(*font_spec_);
  FontChanged();
  Invalidate();
}

FontSpec Control::CurrentFont() const { return font_spec_ ? *font_spec_ : OwnerForm().FormFont(); }

HFONT Control::FontHandle() const { return font_ ? font_.get() : OwnerForm().FormFontHandle(); }

void Control::Invalidate() {
  if (visible_) parent_.InvalidateArea(bounds_);
}

// ---- Container ----

Container::~Container() = default;

Control* Container::GraphicAt(int x, int y) const {
  const POINT pt{x, y};
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Control* c = *it;
    if (c->Windowed() || !c->Visible()) continue;
    const RECT r = c->BoundsRect();
    if (PtInRect(&r, pt)) return c;
  }
  return nullptr;
}

void Container::InvalidateArea(const RECT& area) {
  HWND hwnd = ContainerHandle();
  if (!hwnd || IsRectEmpty(&area)) return;
  RedrawWindow(hwnd, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Container::PaintContents(HDC dc, const RECT& area) {
  PaintBackground(dc, area);
  for (Control* c : children_) {
    if (c->Windowed() || !c->Visible()) continue;
    const RECT r = c->BoundsRect();
    RECT meet;
    if (!IntersectRect(&meet, &r, &area)) continue;
    SavedDc saved(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
    c->Paint(dc);
  }
}

std::optional<LRESULT> Container::HandleContainerMessage(UINT msg, WPARAM wp, LPARAM lp, bool buffered,
                                                        SIZE size) {
  switch (msg) {
    case WM_PAINT: {
      PaintDc paint(ContainerHandle());
      PaintBuffer buffer(paint.get(), paint.Area(), buffered);
      PaintContents(buffer.Dc(), paint.Area());
      return 0;
    }
    case WM_PRINTCLIENT: {
      const RECT all{0, 0, size.cx, size.cy};
      PaintContents(reinterpret_cast<HDC>(wp), all);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (HandleMouse(msg, wp, lp)) return 0;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

bool Container::HandleMouse(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const int x = GET_X_LPARAM(lp);
      const int y = GET_Y_LPARAM(lp);
      Control* target = GraphicAt(x, y);
      if (!target) return false;
      const MouseButton button = msg == WM_LBUTTONDOWN   ? MouseButton::Left
                                 : msg == WM_RBUTTONDOWN ? MouseButton::Right
                                                         : MouseButton::Middle;
      if (button == MouseButton::Left) {
        SetCapture(ContainerHandle());
        captured_ = target;
      }
      if (target->OnMouseDown) {
        // Copy: the handler may replace the control's event.
        MouseEvent handler = target->OnMouseDown;
        handler(*target, button, ShiftFromMouseKeys(wp), x - target->Left(), y - target->Top());
      }
      return true;
    }
    case WM_LBUTTONUP:
      if (captured_) {
        captured_ = nullptr;
        if (GetCapture() == ContainerHandle()) ReleaseCapture();
        return true;
      }
      return false;
    case WM_CAPTURECHANGED:
      captured_ = nullptr;
      return false;
    default:
      return false;
  }
}

// ---- WindowedControl ----

WindowedControl::WindowedControl(Container& parent, std::string name, const char* class_name, DWORD style)
    : Control(parent, std::move(name)) {
  CreateHandle(class_name, 0, WS_CHILD | WS_CLIPSIBLINGS | style, "", 0, 0, 0, 0, parent.ContainerHandle());
  // Later controls lie above earlier ones, as the windowless ones do.
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (Visible()) ShowWindow(Handle(), SW_SHOWNA);
}

WindowedControl::~WindowedControl() { DestroyHandle(); }

void WindowedControl::Invalidate() {
  if (Handle()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void WindowedControl::SetFocus() {
  if (Handle()) ::SetFocus(Handle());
}

bool WindowedControl::Focused() const { return Handle() && GetFocus() == Handle(); }

bool WindowedControl::CanFocus() const { return TabStop() && Enabled() && Showing() && Handle(); }

bool WindowedControl::Buffered() const { return OwnerForm().DoubleBuffered(); }

LRESULT WindowedControl::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_SETFOCUS:
      OwnerForm().ControlFocused(this);
      break;
    default:
      break;
  }
  return DefaultMessage(msg, wp, lp);
}

void WindowedControl::BoundsChanged(const RECT&) {
  if (!Handle()) return;
  MoveWindow(Handle(), Left(), Top(), Width(), Height(), TRUE);
  // What a see-through control shows depends on where it stands.
  Invalidate();
}

void WindowedControl::VisibleChanged() {
  if (!Handle()) return;
  if (!Visible() && Focused()) {
    // Keep the keyboard in the window: the focus moves on, as on Tab.
    if (!OwnerForm().SelectNext(true)) ::SetFocus(OwnerForm().Handle());
  }
  ShowWindow(Handle(), Visible() ? SW_SHOWNA : SW_HIDE);
}

void WindowedControl::EnabledChanged() {
  if (Handle()) EnableWindow(Handle(), Enabled() ? TRUE : FALSE);
}

}  // namespace ui

#pragma once
// The component tree: named components, controls in their container, their events.
// A control is placed in a container (the form or a panel).
//
// Two kinds of control:
// - windowless controls (Image, Label) have no window of their own; their
//   container paints them in creation order, a later one above an earlier
//   one, and hands a mouse press to the topmost shown one under the pointer;
// - windowed controls (ImageButton, ImagePanel, ProgressBar) are child
//   windows, above every windowless control of their container.
// The form owns every control (Form::Create); the container only places them.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/gdi.h"
#include "ui/graphics.h"
#include "ui/window.h"

namespace ui {

class Form;
class Container;

class Component {
 public:
  explicit Component(std::string name) : name_(std::move(name)) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

enum class MouseButton { Left, Right, Middle };
enum ShiftFlag : unsigned { kShift = 1, kAlt = 2, kCtrl = 4, kLeftButton = 8, kRightButton = 16, kMiddleButton = 32 };
using ShiftState = unsigned;  // ShiftFlag bits
ShiftState ShiftFromMouseKeys(WPARAM mouse_keys);

// OnShow, OnClose, OnClick: the sender is the component that fires it.
using NotifyEvent = std::function<void(Component& sender)>;
// OnMouseDown: x and y relative to the control's top left corner.
using MouseEvent = std::function<void(Component& sender, MouseButton button, ShiftState shift, int x, int y)>;

class Control : public Component {
 public:
  Control(Container& parent, std::string name);
  ~Control() override;

  Container& Parent() const { return parent_; }
  Form& OwnerForm() const;

  // Position relative to the parent's client area.
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.right - bounds_.left; }
  int Height() const { return bounds_.bottom - bounds_.top; }
  RECT BoundsRect() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible itself and every panel up to the form (the form's own
  // visibility is not counted).
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Own font, or the form's font while none is set.
  void SetFont(const FontSpec& font);
  FontSpec CurrentFont() const;
  HFONT FontHandle() const;

  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int order) { tab_order_ = order; }
  virtual bool TabStop() const { return false; }

  virtual bool Windowed() const { return false; }
  virtual HWND WindowHandle() const { return nullptr; }
  virtual Container* AsContainer() { return nullptr; }

  // Repaints the control (its area of the parent for a windowless control).
  virtual void Invalidate();

  MouseEvent OnMouseDown;

 protected:
  friend class Container;
  // Windowless controls: paints with the DC's origin at the control's top
  // left corner, clipped to the control.
  virtual void Paint(HDC /*dc*/) {}
  virtual void BoundsChanged(const RECT& /*old_bounds*/) {}
  virtual void VisibleChanged() {}
  virtual void EnabledChanged() {}
  virtual void FontChanged() {}

 private:
  Container& parent_;
  RECT bounds_{0, 0, 0, 0};
  bool visible_ = true;
  bool enabled_ = true;
  int tab_order_ = -1;
  std::optional<FontSpec> font_spec_;
  std::string font_face_;  // keeps font_spec_->face alive
  Font font_;
};

// Holds controls and paints its windowless ones: the form and the panel.
class Container {
 public:
  virtual ~Container();

  virtual HWND ContainerHandle() const = 0;
  virtual Form& HostForm() = 0;

  const std::vector<Control*>& Children() const { return children_; }
  // The topmost visible windowless child at (x, y), client coordinates.
  Control* GraphicAt(int x, int y) const;
  // Marks an area of the client (and see-through child windows over it) for
  // repainting.
  void InvalidateArea(const RECT& area);
  // Paints the background and the windowless children that meet `area`
  // (client coordinates of this container) into `dc`.
  void PaintContents(HDC dc, const RECT& area);

 protected:
  virtual void PaintBackground(HDC dc, const RECT& area) = 0;
  // Mouse presses on the client go to the topmost windowless child under the
  // pointer (a left press captures the mouse). True when a child took it.
  bool HandleMouse(UINT msg, WPARAM wp, LPARAM lp);
  // The messages every container answers alike: painting (through an
  // off-screen bitmap when `buffered`), printing its client of `size`, and the
  // mouse presses its windowless children take. Empty when not handled.
  std::optional<LRESULT> HandleContainerMessage(UINT msg, WPARAM wp, LPARAM lp, bool buffered, SIZE size);

 private:
  friend class Control;
  std::vector<Control*> children_;
  Control* captured_ = nullptr;
};

// A control with a child window of its own.
class WindowedControl : public Control, public WindowTarget {
 public:
  ~WindowedControl() override;

  bool Windowed() const override { return true; }
  HWND WindowHandle() const override { return Handle(); }
  void Invalidate() override;

  void SetFocus();
  bool Focused() const;
  // Visible, enabled, a tab stop, and in a showing chain of panels.
  bool CanFocus() const;

 protected:
  WindowedControl(Container& parent, std::string name, const char* class_name, DWORD style);
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void BoundsChanged(const RECT& old_bounds) override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  bool Buffered() const;
};

}  // namespace ui

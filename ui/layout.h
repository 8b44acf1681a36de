#pragma once
// A form's components as a declarative table, and the builder that creates
// them in table order and binds their events by handler name.
//
//   constexpr ui::LayoutRow kRows[] = {
//       ui::Row("Image1", ui::ControlKind::kImage).Bounds(0, 0, 420, 262).Picture(IDB_BG).AutoSize()
//           .OnMouseDown("Image1MouseDown"),
//       ui::Row("lblTitle", ui::ControlKind::kLabel).Bounds(16, 8, 163, 17).Text("Title")
//           .Font("Tahoma", -14, ui::kWhite).AutoSize().Transparent().OnMouseDown("Image1MouseDown"),
//       ui::Row("btnOk", ui::ControlKind::kImageButton).Bounds(136, 201, 146, 26).Text("OK")
//           .Pictures(IDB_N, IDB_O, IDB_P).Stretch().OnClick("btnOkClick").TabOrder(1),
//       ui::Row("lblHint", ui::ControlKind::kLabel, "pnPanel").Bounds(19, 41, 132, 13)...,
//   };
//   ui::FormLayout layout{params, "FormShow", "FormClose", kRows};
//   ui::EventTable events;
//   events.notify["btnOkClick"] = [this](ui::Component&) { ... };
//   ui::BuildForm(*this, layout, events);   // in the form's constructor
//
// A parent is named before its children. A row naming an unknown parent or
// handler, a name used twice, or a missing picture resource is a fault of the
// table: BuildForm throws std::runtime_error.
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/graphics.h"
#include "ui/label.h"

namespace ui {

enum class ControlKind { kImage, kLabel, kImageButton, kImagePanel, kProgressBar };

// Resource numbers of a control's pictures (0 = none): an image's picture
// and a progress bar's fill are `normal`.
struct PictureIds {
  int normal = 0;
  int mouse_over = 0;
  int pressed = 0;
  int disabled = 0;
};

struct LayoutRow {
  const char* name = "";
  ControlKind kind = ControlKind::kImage;
  const char* parent = nullptr;  // null: the form
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  const char* text = nullptr;  // label and button caption
  bool has_font = false;       // false: the form's font
  FontSpec font{};
  PictureIds pictures{};
  bool stretch = false;     // image, button
  bool auto_size = false;   // image: to its picture; label: to its text; button: see ImageButton
  bool word_wrap = false;   // label
  Alignment alignment = Alignment::kLeft;  // label
  bool transparent = false; // label, panel
  const char* on_click = nullptr;       // button
  const char* on_mouse_down = nullptr;  // image, label
  int tab_order = -1;                   // windowed controls; -1 = after the numbered ones
  int min = 0, max = 100, position = 0; // progress bar

  constexpr LayoutRow Bounds(int l, int t, int w, int h) const {
    LayoutRow r = *this;
    r.left = l, r.top = t, r.width = w, r.height = h;
    return r;
  }
  constexpr LayoutRow Hidden() const {
    LayoutRow r = *this;
    r.visible = false;
    return r;
  }
  constexpr LayoutRow Text(const char* t) const {
    LayoutRow r = *this;
    r.text = t;
    return r;
  }
  constexpr LayoutRow Font(const char* face, int height, Color color, unsigned style = 0) const {
    LayoutRow r = *this;
    r.has_font = true;
    r.font = FontSpec{face, height, color, style};
    return r;
  }
  constexpr LayoutRow Picture(int id) const {
    LayoutRow r = *this;
    r.pictures.normal = id;
    return r;
  }
  constexpr LayoutRow Pictures(int normal, int over, int pressed, int disabled = 0) const {
    LayoutRow r = *this;
    r.pictures = PictureIds{normal, over, pressed, disabled};
    return r;
  }
  constexpr LayoutRow Stretch() const {
    LayoutRow r = *this;
    r.stretch = true;
    return r;
  }
  constexpr LayoutRow AutoSize() const {
    LayoutRow r = *this;
    r.auto_size = true;
    return r;
  }
  // Wrapped at word ends and centred: a fixed-size text block.
  constexpr LayoutRow WordWrapCentred() const {
    LayoutRow r = *this;
    r.word_wrap = true;
    r.alignment = Alignment::kCenter;
    return r;
  }
  constexpr LayoutRow Transparent() const {
    LayoutRow r = *this;
    r.transparent = true;
    return r;
  }
  constexpr LayoutRow OnClick(const char* handler) const {
    LayoutRow r = *this;
    r.on_click = handler;
    return r;
  }
  constexpr LayoutRow OnMouseDown(const char* handler) const {
    LayoutRow r = *this;
    r.on_mouse_down = handler;
    return r;
  }
  constexpr LayoutRow TabOrder(int order) const {
    LayoutRow r = *this;
    r.tab_order = order;
    return r;
  }
  constexpr LayoutRow Range(int lo, int hi, int pos) const {
    LayoutRow r = *this;
    r.min = lo, r.max = hi, r.position = pos;
    return r;
  }
};

constexpr LayoutRow Row(const char* name, ControlKind kind, const char* parent = nullptr) {
  LayoutRow r;
  r.name = name;
  r.kind = kind;
  r.parent = parent;
  return r;
}

struct FormLayout {
  FormLayout() = default;
  template <std::size_t N>
  FormLayout(const FormParams& form_params, const char* show, const char* close, const LayoutRow (&table)[N])
      : params(form_params), on_show(show), on_close(close), rows(table), row_count(N) {}

  FormParams params{};             // the window itself (pass to Form's constructor)
  const char* on_show = nullptr;   // handler names of the form's events
  const char* on_close = nullptr;
  const LayoutRow* rows = nullptr;
  std::size_t row_count = 0;
};

// Handlers by name, which the form supplies.
struct EventTable {
  std::map<std::string, NotifyEvent> notify;  // OnShow, OnClose, OnClick
  std::map<std::string, MouseEvent> mouse;    // OnMouseDown
};

// Creates the rows' components on `form` in table order (pictures from
// Application::Module()), binds the form's and the components' events by name.
void BuildForm(Form& form, const FormLayout& layout, const EventTable& events);

}  // namespace ui

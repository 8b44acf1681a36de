#pragma once
// A form's components as a typed table, and the builder that makes them.
// The builder creates them in table order, fills the form's members with them
// and binds their events to the form's methods.
//
//   class TMyForm : public ui::Form {
//    public:
//     TMyForm() : ui::Form(Layout().params) { ui::BuildForm(*this, Layout()); }
//     ui::Image* Image1 = nullptr;
//     ui::ImageButton* btnOk = nullptr;
//     ui::ImagePanel* pnPanel = nullptr;
//     ui::Label* lblHint = nullptr;
//     void FormShow(ui::Component& Sender);
//     void Image1MouseDown(ui::Component&, ui::MouseButton, ui::ShiftState, int X, int Y);
//     void btnOkClick(ui::Component& Sender);
//   };
//
//   using F = TMyForm;
//   static const ui::LayoutRow<F> kRows[] = {
//       ui::Row("Image1", &F::Image1).Bounds(0, 0, 420, 262).Picture(IDB_BG).AutoSize()
//           .OnMouseDown(&F::Image1MouseDown),
//       ui::Row("btnOk", &F::btnOk).Bounds(136, 201, 146, 26).Text("OK")
//           .Pictures(IDB_N, IDB_O, IDB_P).Stretch().OnClick(&F::btnOkClick).TabOrder(1),
//       ui::Row("pnPanel", &F::pnPanel).Bounds(8, 34, 465, 150),
//       ui::Row("lblHint", &F::lblHint, &F::pnPanel).Bounds(19, 41, 132, 13)...,
//   };
//   static const ui::FormLayout<F> layout{params, &F::FormShow, nullptr, kRows};
//
// The member a row fills decides the kind of control it makes; a member or
// handler that the form lacks, a handler of the wrong shape or a parent that is
// no panel does not compile. What only the built form shows is a fault of the
// table, and BuildForm throws std::runtime_error for it: a parent made after
// its child, a name or a member used twice, a row without a name, an event
// that the row's kind does not fire, a missing picture resource.
#include <cstddef>
#include <type_traits>
#include <variant>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/graphics.h"
#include "ui/image.h"
#include "ui/image_button.h"
#include "ui/image_panel.h"
#include "ui/label.h"
#include "ui/progress_bar.h"

namespace ui {

// Resource numbers of a control's pictures (0 = none): an image's picture
// and a progress bar's fill are `normal`.
struct PictureIds {
  int normal = 0;
  int mouse_over = 0;
  int pressed = 0;
  int disabled = 0;
};

// What a row stores for its control, whatever form it belongs to.
struct RowSettings {
  const char* name = "";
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
  int tab_order = -1;                   // windowed controls; -1 = after the numbered ones
  int min = 0, max = 100, position = 0; // progress bar
};

template <class F>
struct LayoutRow : RowSettings {
  using NotifyHandler = void (F::*)(Component& Sender);
  using MouseHandler = void (F::*)(Component& Sender, MouseButton Button, ShiftState Shift, int X, int Y);
  // The form's member that the row's control fills; its type is the control's kind.
  using Member = std::variant<Image* F::*, Label* F::*, ImageButton* F::*, ImagePanel* F::*, ProgressBar* F::*>;

  Member member{};
  ImagePanel* F::*parent = nullptr;  // null: the form
  NotifyHandler on_click = nullptr;      // button
  MouseHandler on_mouse_down = nullptr;  // image, label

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
  constexpr LayoutRow OnClick(NotifyHandler handler) const {
    LayoutRow r = *this;
    r.on_click = handler;
    return r;
  }
  constexpr LayoutRow OnMouseDown(MouseHandler handler) const {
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

// A row for the control called `name` that fills `member`, placed in the
// panel `parent` (null: the form).
template <class F, class C>
constexpr LayoutRow<F> Row(const char* name, C* F::*member, ImagePanel* F::*parent = nullptr) {
  LayoutRow<F> r;
  r.name = name;
  r.member = typename LayoutRow<F>::Member(member);
  r.parent = parent;
  return r;
}

template <class F>
struct FormLayout {
  using NotifyHandler = typename LayoutRow<F>::NotifyHandler;

  FormLayout() = default;
  template <std::size_t N>
  FormLayout(const FormParams& form_params, NotifyHandler show, NotifyHandler close, const LayoutRow<F> (&table)[N])
      : params(form_params), on_show(show), on_close(close), rows(table), row_count(N) {}

  FormParams params{};                // the window itself (pass to Form's constructor)
  NotifyHandler on_show = nullptr;    // the form's events
  NotifyHandler on_close = nullptr;
  const LayoutRow<F>* rows = nullptr;
  std::size_t row_count = 0;
};

namespace layout_detail {

// The untyped steps of BuildForm, in layout.cpp.
[[noreturn]] void Fault(const RowSettings& row, const char* what);
// Before the row's control is made: its name is given and new on the form.
void CheckName(const Form& form, const RowSettings& row);
// The form, or the panel that the row's parent member holds.
Container& ParentOf(Form& form, const RowSettings& row, bool has_parent, ImagePanel* parent);
// After the control is made: the row's settings and events.
void Apply(Control& c, const RowSettings& row, NotifyEvent on_click, MouseEvent on_mouse_down);

template <class F>
NotifyEvent Bind(F& form, void (F::*handler)(Component&)) {
  if (!handler) return {};
  return [&form, handler](Component& sender) { (form.*handler)(sender); };
}

template <class F>
MouseEvent Bind(F& form, void (F::*handler)(Component&, MouseButton, ShiftState, int, int)) {
  if (!handler) return {};
  return [&form, handler](Component& sender, MouseButton button, ShiftState shift, int x, int y) {
    (form.*handler)(sender, button, shift, x, y);
  };
}

// Makes the control of the member's kind and stores it in the member.
template <class F, class C>
Control& Fill(F& form, const RowSettings& row, Container& parent, C* F::*member) {
  if (!member) Fault(row, "names no member");
  if (form.*member) Fault(row, "fills a member that an earlier row filled");
  C& made = form.template Create<C>(parent, row.name);
  form.*member = &made;
  return made;
}

}  // namespace layout_detail

// Creates the rows' components on `form` in table order (pictures from
// Application::Module()), stores each in the member its row names, and binds
// the form's and the components' events to the handlers the layout names.
template <class F>
void BuildForm(F& form, const FormLayout<F>& layout) {
  static_assert(std::is_base_of<Form, F>::value, "a layout builds a form");
  form.OnShow = layout_detail::Bind(form, layout.on_show);
  form.OnClose = layout_detail::Bind(form, layout.on_close);
  for (std::size_t i = 0; i < layout.row_count; ++i) {
    const LayoutRow<F>& row = layout.rows[i];
    layout_detail::CheckName(form, row);
    Container& parent = layout_detail::ParentOf(form, row, row.parent != nullptr,
                                                row.parent ? form.*row.parent : nullptr);
    Control& c = std::visit([&](auto member) -> Control& { return layout_detail::Fill(form, row, parent, member); },
                            row.member);
    layout_detail::Apply(c, row, layout_detail::Bind(form, row.on_click),
                         layout_detail::Bind(form, row.on_mouse_down));
  }
}

}  // namespace ui

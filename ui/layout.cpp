// The untyped steps of building a form from its layout table.
// The checks of a row, its parent, and the settings and events of the control
// it made.
#include "ui/layout.h"

#include <stdexcept>
#include <string>

#include "ui/application.h"

namespace ui {
namespace {

Picture Load(HMODULE module, int id) { return id ? Picture::FromResource(module, id) : Picture(); }

// What only one kind has. Runs after bounds and font are set, so that sizing
// to a picture or a text keeps the row's position and measures in its font.
void Configure(Control& c, const RowSettings& row, NotifyEvent on_click, MouseEvent on_mouse_down,
               HMODULE module) {
  const bool fires_mouse_down = dynamic_cast<Image*>(&c) || dynamic_cast<Label*>(&c);
  const bool fires_click = dynamic_cast<ImageButton*>(&c) != nullptr;
  if ((on_mouse_down && !fires_mouse_down) || (on_click && !fires_click)) {
    layout_detail::Fault(row, "an event that this kind does not fire");
  }
  const char* text = row.text ? row.text : "";
  if (auto* image = dynamic_cast<Image*>(&c)) {
    image->SetStretch(row.stretch);
    image->SetPicture(Load(module, row.pictures.normal));
    image->SetAutoSize(row.auto_size);
    image->OnMouseDown = std::move(on_mouse_down);
  } else if (auto* label = dynamic_cast<Label*>(&c)) {
    label->SetWordWrap(row.word_wrap);
    label->SetAlignment(row.alignment);
    label->SetTransparent(row.transparent);
    label->SetCaption(text);
    label->SetAutoSize(row.auto_size);
    label->OnMouseDown = std::move(on_mouse_down);
  } else if (auto* button = dynamic_cast<ImageButton*>(&c)) {
    // The stored size stands: the pictures are set before AutoSize is on.
    button->SetPicture(ButtonState::kNormal, Load(module, row.pictures.normal));
    button->SetPicture(ButtonState::kMouseOver, Load(module, row.pictures.mouse_over));
    button->SetPicture(ButtonState::kPressed, Load(module, row.pictures.pressed));
    button->SetPicture(ButtonState::kDisabled, Load(module, row.pictures.disabled));
    button->SetAutoSize(row.auto_size);
    button->SetStretch(row.stretch);
    button->SetCaption(text);
    button->OnClick = std::move(on_click);
  } else if (auto* panel = dynamic_cast<ImagePanel*>(&c)) {
    panel->SetTransparent(row.transparent);
  } else if (auto* bar = dynamic_cast<ProgressBar*>(&c)) {
    bar->SetRange(row.min, row.max);
    bar->SetPosition(row.position);
    bar->SetFillPicture(Load(module, row.pictures.normal));
  }
}

}  // namespace

namespace layout_detail {

void Fault(const RowSettings& row, const char* what) {
  throw std::runtime_error(std::string("layout row ") + (row.name ? row.name : "") + ": " + what);
}

void CheckName(const Form& form, const RowSettings& row) {
  if (!row.name || !*row.name) throw std::runtime_error("layout row without a name");
  if (form.Find(row.name)) Fault(row, "name used twice");
}

Container& ParentOf(Form& form, const RowSettings& row, bool has_parent, ImagePanel* parent) {
  if (!has_parent) return form;
  if (!parent) Fault(row, "its panel is made after it");
  return *parent;
}

void Apply(Control& c, const RowSettings& row, NotifyEvent on_click, MouseEvent on_mouse_down) {
  c.SetBounds(row.left, row.top, row.width, row.height);
  if (row.has_font) c.SetFont(row.font);
  c.SetTabOrder(row.tab_order);
  Configure(c, row, std::move(on_click), std::move(on_mouse_down), Application::Instance().Module());
  c.SetVisible(row.visible);
}

}  // namespace layout_detail
}  // namespace ui

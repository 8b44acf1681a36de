#include "ui/layout.h"

#include <stdexcept>

#include "ui/application.h"
#include "ui/image.h"
#include "ui/image_button.h"
#include "ui/image_panel.h"
#include "ui/label.h"
#include "ui/progress_bar.h"

namespace ui {
namespace {

[[noreturn]] void Fault(const LayoutRow& row, const std::string& what) {
  throw std::runtime_error(std::string("layout row ") + row.name + ": " + what);
}

template <class Map>
typename Map::mapped_type Handler(const Map& map, const char* name, const LayoutRow* row) {
  if (!name) return {};
  auto it = map.find(name);
  if (it == map.end() || !it->second) {
    throw std::runtime_error(std::string("layout") + (row ? std::string(" row ") + row->name : std::string()) +
                             ": no handler " + name);
  }
  return it->second;
}

Picture Load(HMODULE module, int id) { return id ? Picture::FromResource(module, id) : Picture(); }

Container& ParentOf(Form& form, const LayoutRow& row) {
  if (!row.parent || !*row.parent) return form;
  Control* parent = form.Find(row.parent);
  Container* container = parent ? parent->AsContainer() : nullptr;
  if (!container) Fault(row, std::string("parent ") + row.parent + " is not a panel made before it");
  return *container;
}

Control& Create(Form& form, Container& parent, const LayoutRow& row) {
  switch (row.kind) {
    case ControlKind::kImage:
      return form.Create<Image>(parent, row.name);
    case ControlKind::kLabel:
      return form.Create<Label>(parent, row.name);
    case ControlKind::kImageButton:
      return form.Create<ImageButton>(parent, row.name);
    case ControlKind::kImagePanel:
      return form.Create<ImagePanel>(parent, row.name);
    case ControlKind::kProgressBar:
      return form.Create<ProgressBar>(parent, row.name);
  }
  Fault(row, "unknown kind");
}

// What only one kind has. Runs after bounds and font are set, so that sizing
// to a picture or a text keeps the row's position and measures in its font.
void Configure(Control& c, const LayoutRow& row, const EventTable& events, HMODULE module) {
  const bool fires_mouse_down = dynamic_cast<Image*>(&c) || dynamic_cast<Label*>(&c);
  const bool fires_click = dynamic_cast<ImageButton*>(&c) != nullptr;
  if ((row.on_mouse_down && !fires_mouse_down) || (row.on_click && !fires_click)) {
    Fault(row, "an event that this kind does not fire");
  }
  const char* text = row.text ? row.text : "";
  if (auto* image = dynamic_cast<Image*>(&c)) {
    image->SetStretch(row.stretch);
    image->SetPicture(Load(module, row.pictures.normal));
    image->SetAutoSize(row.auto_size);
    image->OnMouseDown = Handler(events.mouse, row.on_mouse_down, &row);
  } else if (auto* label = dynamic_cast<Label*>(&c)) {
    label->SetWordWrap(row.word_wrap);
    label->SetAlignment(row.alignment);
    label->SetTransparent(row.transparent);
    label->SetCaption(text);
    label->SetAutoSize(row.auto_size);
    label->OnMouseDown = Handler(events.mouse, row.on_mouse_down, &row);
  } else if (auto* button = dynamic_cast<ImageButton*>(&c)) {
    // The stored size stands: the pictures are set before AutoSize is on.
    button->SetPicture(ButtonState::kNormal, Load(module, row.pictures.normal));
    button->SetPicture(ButtonState::kMouseOver, Load(module, row.pictures.mouse_over));
    button->SetPicture(ButtonState::kPressed, Load(module, row.pictures.pressed));
    button->SetPicture(ButtonState::kDisabled, Load(module, row.pictures.disabled));
    button->SetAutoSize(row.auto_size);
    button->SetStretch(row.stretch);
    button->SetCaption(text);
    button->OnClick = Handler(events.notify, row.on_click, &row);
  } else if (auto* panel = dynamic_cast<ImagePanel*>(&c)) {
    panel->SetTransparent(row.transparent);
  } else if (auto* bar = dynamic_cast<ProgressBar*>(&c)) {
    bar->SetRange(row.min, row.max);
    bar->SetPosition(row.position);
    bar->SetFillPicture(Load(module, row.pictures.normal));
  }
}

}  // namespace

void BuildForm(Form& form, const FormLayout& layout, const EventTable& events) {
  HMODULE module = Application::Instance().Module();
  form.OnShow = Handler(events.notify, layout.on_show, nullptr);
  form.OnClose = Handler(events.notify, layout.on_close, nullptr);
  for (std::size_t i = 0; i < layout.row_count; ++i) {
    const LayoutRow& row = layout.rows[i];
    if (!row.name || !*row.name) throw std::runtime_error("layout row without a name");
    if (form.Find(row.name)) Fault(row, "name used twice");
    Control& c = Create(form, ParentOf(form, row), row);
    c.SetBounds(row.left, row.top, row.width, row.height);
    if (row.has_font) c.SetFont(row.font);
    c.SetTabOrder(row.tab_order);
    Configure(c, row, events, module);
    c.SetVisible(row.visible);
  }
}

}  // namespace ui

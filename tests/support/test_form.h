#pragma once
// Plain forms for tests of the widget layer and of the windows built on it.
#include "ui/form.h"

namespace qvtest {

inline ui::FormParams TestFormParams(const char* class_name, int client_width, int client_height,
                                     ui::BorderStyle border = ui::BorderStyle::kNormal,
                                     const char* caption = "") {
  ui::FormParams p;
  p.class_name = class_name;
  p.caption = caption;
  p.client_width = client_width;
  p.client_height = client_height;
  p.border = border;
  return p;
}

// A form that only owns others, as the hidden window owns the update window.
class OwnerForm : public ui::Form {
 public:
  explicit OwnerForm(const char* class_name = "TQvTestOwner")
      : ui::Form(TestFormParams(class_name, 200, 100, ui::BorderStyle::kNormal, "Owner")) {}
  ~OwnerForm() override { DestroyHandle(); }
};

}  // namespace qvtest

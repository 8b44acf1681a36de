// A module that links the widget layer, as the product DLL does: it makes a
// form owned by its application object and hands out the window.
#include <windows.h>

#include <memory>

#include "ui/application.h"
#include "ui/form.h"

extern "C" __declspec(dllexport) HWND MakeOwnedForm() {
  ui::FormParams p;
  p.class_name = "TUiUnloadForm";
  p.caption = "owned";
  p.client_width = 50;
  p.client_height = 40;
  return ui::Application::Instance().Adopt(std::make_unique<ui::Form>(p)).Handle();
}

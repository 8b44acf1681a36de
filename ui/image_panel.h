#pragma once
// A panel: a child window that holds controls.
// Drawn plainly in the form's colour, or, when transparent, showing behind its
// children what its parent draws at its place (the parent's pictures and labels).
#include "ui/control.h"

namespace ui {

class ImagePanel : public WindowedControl, public Container {
 public:
  ImagePanel(Container& parent, std::string name);
  ~ImagePanel() override;

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);

  Container* AsContainer() override { return this; }
  HWND ContainerHandle() const override { return Handle(); }
  Form& HostForm() override { return OwnerForm(); }

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void PaintBackground(HDC dc, const RECT& area) override;

 private:
  bool transparent_ = false;
};

}  // namespace ui

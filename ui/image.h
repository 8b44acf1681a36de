#pragma once
// A windowless picture, drawn cut at its edges or stretched over it.
// Its container draws it from its top left corner.
#include "ui/control.h"
#include "ui/graphics.h"

namespace ui {

class Image : public Control {
 public:
  Image(Container& parent, std::string name) : Control(parent, std::move(name)) {}

  const Picture& GetPicture() const { return picture_; }
  // With AutoSize the control takes the picture's size at once.
  void SetPicture(Picture picture);

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);  // turning it on sizes the control to its picture
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);

 protected:
  void Paint(HDC dc) override;

 private:
  void AdjustSize();
  Picture picture_;
  bool auto_size_ = false;
  bool stretch_ = false;
};

}  // namespace ui

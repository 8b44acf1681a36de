// A windowless picture, drawn cut or stretched, optionally sized to its picture.
#include "ui/image.h"

namespace ui {

void Image::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  AdjustSize();
  Invalidate();
}

void Image::SetAutoSize(bool on) {
  auto_size_ = on;
  AdjustSize();
}

void Image::SetStretch(bool on) {
  if (stretch_ == on) return;
  stretch_ = on;
  Invalidate();
}

void Image::AdjustSize() {
  if (auto_size_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}

void Image::Paint(HDC dc) {
  if (stretch_) {
    picture_.DrawStretched(dc, RECT{0, 0, Width(), Height()});
  } else {
    picture_.Draw(dc, 0, 0, Width(), Height());
  }
}

}  // namespace ui

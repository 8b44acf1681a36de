// A windowless text: measuring, wrapping, alignment and the accelerator mark.
#include "ui/label.h"

#include "ui/form.h"

namespace ui {

void Label::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  AdjustSize();
  Invalidate();
}

void Label::SetAutoSize(bool on) {
  auto_size_ = on;
  AdjustSize();
}

void Label::SetWordWrap(bool on) {
  word_wrap_ = on;
  AdjustSize();
  Invalidate();
}

void Label::SetAlignment(Alignment alignment) {
  alignment_ = alignment;
  Invalidate();
}

void Label::SetTransparent(bool on) {
  transparent_ = on;
  Invalidate();
}

void Label::SetShowAccelChar(bool on) {
  show_accel_char_ = on;
  AdjustSize();
  Invalidate();
}

UINT Label::TextFlags() const {
  UINT flags = DT_EXPANDTABS;
  if (word_wrap_) flags |= DT_WORDBREAK;
  if (!show_accel_char_) flags |= DT_NOPREFIX;
  if (alignment_ == Alignment::kCenter) flags |= DT_CENTER;
  if (alignment_ == Alignment::kRight) flags |= DT_RIGHT;
  return flags;
}

SIZE Label::MeasureText() const {
  MemoryDc dc(nullptr);
  Selection font(dc.get(), FontHandle());
  // An empty text still takes one line.
  const std::string text = caption_.empty() ? std::string(" ") : caption_;
  RECT r{0, 0, word_wrap_ ? Width() : 0, 0};
  DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &r, TextFlags() | DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void Label::AdjustSize() {
  if (!auto_size_) return;
  const SIZE size = MeasureText();
  SetBounds(Left(), Top(), word_wrap_ ? Width() : size.cx, size.cy);
}

void Label::Paint(HDC dc) {
  RECT r{0, 0, Width(), Height()};
  if (!transparent_) FillSolid(dc, r, OwnerForm().BackgroundColor());
  Selection font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(CurrentFont().color));
  DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r, TextFlags());
}

}  // namespace ui

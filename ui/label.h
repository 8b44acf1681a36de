#pragma once
// A windowless text, drawn by its container in its own font and colour.
// "&" marks the next character as an accelerator (underlined) and "&&" stands
// for one "&".
#include <string>

#include "ui/control.h"

namespace ui {

enum class Alignment { kLeft, kCenter, kRight };

class Label : public Control {
 public:
  Label(Container& parent, std::string name) : Control(parent, std::move(name)) {}

  const std::string& Caption() const { return caption_; }
  // With AutoSize the label takes the size of its text at once, measured in
  // its own font (one line's height for an empty text).
  void SetCaption(std::string caption);

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);
  // Wrapped at word ends within the label's width (with AutoSize only the
  // height follows the text).
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool on);
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);
  // Not transparent: the label first fills its area with the form's colour.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  bool ShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool on);

  // The size that the text takes in the label's font.
  SIZE MeasureText() const;

 protected:
  void Paint(HDC dc) override;
  void FontChanged() override { AdjustSize(); }

 private:
  UINT TextFlags() const;
  void AdjustSize();
  std::string caption_;
  bool auto_size_ = false;
  bool word_wrap_ = false;
  Alignment alignment_ = Alignment::kLeft;
  bool transparent_ = false;
  bool show_accel_char_ = true;
};

}  // namespace ui

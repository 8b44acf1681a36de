#pragma once
// A push button drawn from pictures, one per state.
// The normal picture stands in for a missing one; the text is trimmed and
// centred in its font. A tab stop; Space or Enter press it on key-down and
// click it on key-up; no focus rectangle. A click only runs OnClick: it never closes the form by itself.
#include <string>

#include "ui/control.h"
#include "ui/graphics.h"

namespace ui {

enum class ButtonState { kNormal, kMouseOver, kPressed, kDisabled };

class ImageButton : public WindowedControl {
 public:
  ImageButton(Container& parent, std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // With AutoSize, setting the normal picture sizes the button to it.
  void SetPicture(ButtonState state, Picture picture);
  const Picture& PictureOf(ButtonState state) const { return pictures_[Index(state)]; }
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on) { auto_size_ = on; }  // sizes nothing by itself
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);

  // The state drawn now: disabled, pressed, mouse over, otherwise normal.
  ButtonState State() const;
  // The picture drawn for State(), falling back to the normal one.
  const Picture& ShownPicture() const;

  // Runs OnClick, as a completed mouse or keyboard press does.
  void Click();
  NotifyEvent OnClick;

  bool TabStop() const override { return true; }

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  static int Index(ButtonState s) { return static_cast<int>(s); }
  void PaintButton(HDC dc);
  void SetHover(bool on);
  void EndMousePress();

  std::string caption_;
  Picture pictures_[4];
  bool auto_size_ = false;
  bool stretch_ = false;
  bool hover_ = false;
  bool mouse_down_ = false;   // left button went down here and is held
  bool mouse_inside_ = false; // ... and the pointer is over the button
  WPARAM key_down_ = 0;       // VK_SPACE / VK_RETURN held, 0 when none
};

// The text as the button draws it: blanks and control characters removed at
// both ends.
std::string TrimText(const std::string& text);

}  // namespace ui

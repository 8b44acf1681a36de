#pragma once
// A horizontal progress bar drawn from a fill picture, with its position as "N%".
// A grey border, a light background, the filled part drawn from the fill
// picture, and the position centred in black.
#include <string>

#include "ui/control.h"
#include "ui/graphics.h"

namespace ui {

class ProgressBar : public WindowedControl {
 public:
  ProgressBar(Container& parent, std::string name);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  // Min and Max keep Position within them; Max below Min is taken as Min.
  void SetRange(int min, int max);
  // Clamped to [Min, Max]; the text follows at once.
  void SetPosition(int position);
  // "N%": the position in whole percent of the range, rounded down.
  std::string Text() const;

  void SetFillPicture(Picture picture);

  static constexpr Color kBackground = Rgb(251, 251, 251);
  static constexpr Color kBorder = kGray;
  static constexpr Color kText = kBlack;

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void PaintBar(HDC dc);
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  Picture fill_;
};

}  // namespace ui

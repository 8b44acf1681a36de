// A horizontal progress bar drawn from a fill picture, with its position as "N%".
#include "ui/progress_bar.h"

#include "ui/form.h"

namespace ui {

ProgressBar::ProgressBar(Container& parent, std::string name)
    : WindowedControl(parent, std::move(name), "TsuiProgressBar", 0) {}

void ProgressBar::SetRange(int min, int max) {
  min_ = min;
  max_ = max < min ? min : max;
  SetPosition(position_);
  Invalidate();
}

void ProgressBar::SetPosition(int position) {
  if (position < min_) position = min_;
  if (position > max_) position = max_;
  if (position == position_) return;
  position_ = position;
  Invalidate();
  // Shown at once, also while a long handler keeps the loop from painting.
  if (Handle()) UpdateWindow(Handle());
}

std::string ProgressBar::Text() const {
  const long long span = static_cast<long long>(max_) - min_;
  const long long done = static_cast<long long>(position_) - min_;
  const long long percent = span > 0 ? done * 100 / span : 0;
  return std::to_string(percent) + "%";
}

void ProgressBar::SetFillPicture(Picture picture) {
  fill_ = std::move(picture);
  Invalidate();
}

void ProgressBar::PaintBar(HDC target) {
  const RECT all{0, 0, Width(), Height()};
  PaintBuffer buffer(target, all, Buffered());
  HDC dc = buffer.Dc();
  {
    Brush border(CreateSolidBrush(ToColorRef(kBorder)));
    FillRect(dc, &all, border.get());
  }
  RECT inner{1, 1, Width() - 1, Height() - 1};
  if (inner.right > inner.left && inner.bottom > inner.top) {
    FillSolid(dc, inner, kBackground);
    const long long span = static_cast<long long>(max_) - min_;
    const int inner_w = inner.right - inner.left;
    const int filled = span > 0 ? static_cast<int>((static_cast<long long>(position_) - min_) * inner_w / span) : 0;
    if (filled > 0) {
      RECT part{inner.left, inner.top, inner.left + filled, inner.bottom};
      if (fill_.Empty()) {
        FillSolid(dc, part, Rgb(0, 120, 215));
      } else {
        // The fill picture is stretched to the bar's height and repeated along it.
        SavedDc saved(dc);
        IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
        const int tile = fill_.Width() > 0 ? fill_.Width() : 1;
        for (int x = part.left; x < part.right; x += tile) {
          fill_.DrawStretched(dc, RECT{x, part.top, x + tile, part.bottom});
        }
      }
    }
  }
  const std::string text = Text();
  Selection font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(kText));
  RECT r = all;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT ProgressBar::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PaintDc paint(Handle());
      PaintBar(paint.get());
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintBar(reinterpret_cast<HDC>(wp));
      return 0;
    default:
      break;
  }
  return WindowedControl::OnMessage(msg, wp, lp);
}

}  // namespace ui

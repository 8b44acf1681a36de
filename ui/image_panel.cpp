// A panel window that holds controls, plain or showing its parent behind them.
#include "ui/image_panel.h"

#include "ui/form.h"

namespace ui {

ImagePanel::ImagePanel(Container& parent, std::string name)
    : WindowedControl(parent, std::move(name), "TsuiImagePanel", WS_CLIPCHILDREN) {}

ImagePanel::~ImagePanel() {
  // Messages must not reach the panel's painting once its parts are gone.
  DestroyHandle();
}

void ImagePanel::SetTransparent(bool on) {
  if (transparent_ == on) return;
  transparent_ = on;
  Invalidate();
}

void ImagePanel::PaintBackground(HDC dc, const RECT& area) {
  if (!transparent_) {
    FillSolid(dc, area, OwnerForm().BackgroundColor());
    return;
  }
  // The parent paints its own part into our DC, shifted to our place.
  SavedDc saved(dc);
  OffsetViewportOrgEx(dc, -Left(), -Top(), nullptr);
  RECT there = area;
  OffsetRect(&there, Left(), Top());
  Parent().PaintContents(dc, there);
}

LRESULT ImagePanel::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (const auto handled = HandleContainerMessage(msg, wp, lp, Buffered(), SIZE{Width(), Height()})) {
    return *handled;
  }
  return WindowedControl::OnMessage(msg, wp, lp);
}

}  // namespace ui

/*
 * Gives tests a 32-bit bitmap selected into a memory device context: they draw through the
 * context, and colours are read straight from the bitmap's memory, which starts out black.
 */
#pragma once
// An off-screen 32-bit picture to paint controls into and read pixels back.
#include <windows.h>

#include "ui/gdi.h"

namespace uitest {

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Row 0 comes first in memory, so y * width + x finds a pixel.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<const DWORD*>(bits);
    previous_ = SelectObject(dc_.get(), bitmap_.get());
    RECT all{0, 0, width, height};
    FillRect(dc_.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  // A bitmap cannot be deleted while it is selected, so the old one goes back before the members
  // are destroyed.
  ~Canvas() { SelectObject(dc_.get(), previous_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_.get(); }
  // As a COLORREF (0x00BBGGRR).
  COLORREF Pixel(int x, int y) const {
    // GDI may hold drawing calls back in a batch; without this the memory could be stale.
    GdiFlush();
    const DWORD v = bits_[y * width_ + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
  ui::MemoryDc dc_{nullptr};
  ui::Bitmap bitmap_;
  const DWORD* bits_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace uitest

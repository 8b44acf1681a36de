// Colours, fonts, pictures from resources and the off-screen paint buffer.
#include "ui/graphics.h"

#include <cstring>
#include <stdexcept>

#include "ui/png.h"

namespace ui {

COLORREF ToColorRef(Color color) {
  if ((color & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0x00FFFFFFu);
}

Font MakeFont(const FontSpec& spec) {
  LOGFONTA lf{};
  lf.lfHeight = spec.height;
  lf.lfWeight = (spec.style & kBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (spec.style & kItalic) ? TRUE : FALSE;
  lf.lfUnderline = (spec.style & kUnderline) ? TRUE : FALSE;
  lf.lfStrikeOut = (spec.style & kStrikeOut) ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  if (spec.face) {
    std::strncpy(lf.lfFaceName, spec.face, LF_FACESIZE - 1);
  }
  return Font(CreateFontIndirectA(&lf));
}

Picture::Picture(Bitmap bitmap) : bitmap_(std::move(bitmap)) {
  BITMAP info{};
  if (bitmap_ && GetObjectA(bitmap_.get(), sizeof info, &info) == sizeof info) {
    width_ = info.bmWidth;
    height_ = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  } else {
    bitmap_.Reset();
  }
}

Picture Picture::FromResource(HMODULE module, int id) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "PNG");
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) throw std::runtime_error("missing picture resource " + std::to_string(id));
  Bitmap bitmap = DecodePng(data, SizeofResource(module, found));
  if (!bitmap) throw std::runtime_error("undecodable picture resource " + std::to_string(id));
  return Picture(std::move(bitmap));
}

void Picture::Draw(HDC dc, int x, int y, int w, int h) const {
  if (Empty()) return;
  MemoryDc source(dc);
  Selection picked(source.get(), bitmap_.get());
  BitBlt(dc, x, y, w < width_ ? w : width_, h < height_ ? h : height_, source.get(), 0, 0, SRCCOPY);
}

void Picture::DrawStretched(HDC dc, const RECT& to) const {
  if (Empty()) return;
  const int w = to.right - to.left;
  const int h = to.bottom - to.top;
  MemoryDc source(dc);
  Selection picked(source.get(), bitmap_.get());
  if (w == width_ && h == height_) {
    BitBlt(dc, to.left, to.top, w, h, source.get(), 0, 0, SRCCOPY);
    return;
  }
  const int old_mode = SetStretchBltMode(dc, HALFTONE);
  POINT old_origin{};
  SetBrushOrgEx(dc, 0, 0, &old_origin);
  StretchBlt(dc, to.left, to.top, w, h, source.get(), 0, 0, width_, height_, SRCCOPY);
  SetBrushOrgEx(dc, old_origin.x, old_origin.y, nullptr);
  SetStretchBltMode(dc, old_mode);
}

PaintBuffer::PaintBuffer(HDC target, const RECT& area, bool buffered)
    : target_(target), area_(area), dc_(target) {
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  if (!buffered || w <= 0 || h <= 0) return;
  memory_.emplace(target);
  bitmap_.Reset(CreateCompatibleBitmap(target, w, h));
  if (!*memory_ || !bitmap_) {
    memory_.reset();
    bitmap_.Reset();
    return;
  }
  previous_ = SelectObject(memory_->get(), bitmap_.get());
  // Draw in the target's coordinates: shift so that area's corner is the
  // bitmap's origin.
  SetViewportOrgEx(memory_->get(), -area.left, -area.top, nullptr);
  dc_ = memory_->get();
}

PaintBuffer::~PaintBuffer() {
  if (!memory_) return;
  SetViewportOrgEx(memory_->get(), 0, 0, nullptr);
  BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top,
         memory_->get(), 0, 0, SRCCOPY);
  SelectObject(memory_->get(), previous_);
}

void FillSolid(HDC dc, const RECT& rect, Color color) {
  Brush brush(CreateSolidBrush(ToColorRef(color)));
  FillRect(dc, &rect, brush.get());
}

}  // namespace ui

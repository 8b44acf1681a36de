#pragma once
// Colours, font descriptions, pictures and the off-screen paint buffer of the controls.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ui/gdi.h"

namespace ui {

// A colour as the layout writes it: either red/green/blue or one of the
// system's colours (COLOR_WINDOWTEXT...), resolved when it is drawn so that it
// follows the user's settings.
using Color = std::uint32_t;
constexpr Color Rgb(int r, int g, int b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr Color SysColor(int index) { return 0xFF000000u | static_cast<Color>(index & 0xFF); }
constexpr Color kWindowText = SysColor(COLOR_WINDOWTEXT);
constexpr Color kButtonFace = SysColor(COLOR_BTNFACE);
constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kGray = Rgb(128, 128, 128);
COLORREF ToColorRef(Color color);

enum FontStyle : unsigned { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

// A font as the layout describes it. Height follows the Windows convention:
// negative = character height in pixels, positive = cell height.
struct FontSpec {
  const char* face = "Tahoma";
  int height = -11;
  Color color = kWindowText;
  unsigned style = 0;  // FontStyle bits
};
Font MakeFont(const FontSpec& spec);

// A bitmap with its size. Empty when there is no picture.
class Picture {
 public:
  Picture() = default;
  explicit Picture(Bitmap bitmap);
  // A PNG resource of `module` by number, decoded to a 24-bit bitmap; throws
  // std::runtime_error when the module has no such picture or it cannot be
  // decoded, so that a broken layout fails where it is built.
  static Picture FromResource(HMODULE module, int id);

  bool Empty() const { return !bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  HBITMAP get() const { return bitmap_.get(); }

  // Draws the picture with its top left corner at (x, y), cut to w x h.
  void Draw(HDC dc, int x, int y, int w, int h) const;
  // Draws the whole picture stretched over the rectangle.
  void DrawStretched(HDC dc, const RECT& to) const;

 private:
  Bitmap bitmap_;
  int width_ = 0;
  int height_ = 0;
};

// Paints through an off-screen bitmap when `buffered`, straight into `target`
// otherwise. Drawing uses the target's coordinates either way; the picture is
// copied to `target` when the buffer goes out of scope.
class PaintBuffer {
 public:
  PaintBuffer(HDC target, const RECT& area, bool buffered);
  ~PaintBuffer();
  PaintBuffer(const PaintBuffer&) = delete;
  PaintBuffer& operator=(const PaintBuffer&) = delete;

  HDC Dc() const { return dc_; }

 private:
  HDC target_;
  RECT area_;
  std::optional<MemoryDc> memory_;
  Bitmap bitmap_;
  HGDIOBJ previous_ = nullptr;
  HDC dc_;
};

void FillSolid(HDC dc, const RECT& rect, Color color);

}  // namespace ui

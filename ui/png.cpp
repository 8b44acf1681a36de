// PNG decoding by stb_image, compiled here for PNG alone.
// In-process and without COM, so that building a window costs the host's
// thread little.
#include "ui/png.h"

#include <cstdint>
#include <memory>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_THREAD_LOCALS
// Far above any picture of a window; a hostile size fails before any allocation.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

namespace ui {

Bitmap DecodePng(const void* data, size_t size) {
  if (!data || size == 0 || size > INT32_MAX) return {};
  int w = 0, h = 0, channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
      stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &channels, 3),
      stbi_image_free);
  if (!rgb || w <= 0 || h <= 0) return {};

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down, as the PNG's rows come
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  Bitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib) return {};
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};  // DIB rows are padded to four bytes
  for (int y = 0; y < h; ++y) {
    const stbi_uc* from = rgb.get() + static_cast<size_t>(y) * w * 3;
    auto* to = static_cast<uint8_t*>(bits) + static_cast<size_t>(y) * stride;
    for (int x = 0; x < w; ++x, from += 3, to += 3) {  // RGB to the DIB's BGR
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  return dib;
}

}  // namespace ui

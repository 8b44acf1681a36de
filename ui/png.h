#pragma once
// Decoding of the PNG pictures that modules carry as resources.
#include <windows.h>

#include <cstddef>

namespace ui {

// The PNG in `data` as a 24-bit top-down DIB section, the form the controls
// draw from; null when it cannot be decoded. The caller owns the bitmap.
HBITMAP DecodePng(const void* data, size_t size);

}  // namespace ui

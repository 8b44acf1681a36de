#pragma once
// Decoding of the PNG pictures that modules carry as resources.
#include <windows.h>

#include <cstddef>

#include "ui/gdi.h"

namespace ui {

// The PNG in `data` as a 24-bit top-down DIB section, the form the controls
// draw from; empty when it cannot be decoded.
Bitmap DecodePng(const void* data, size_t size);

}  // namespace ui

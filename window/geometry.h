#pragma once
// Placement arithmetic of the update window, with 32-bit wrap.
// Signed 32-bit values wrap as the window's original code did, with halves
// truncated toward zero.
#include <cstdint>

struct TWindowOrigin {
  int32_t Left;
  int32_t Top;
};

// Half of a signed 32-bit value, truncated toward zero: -5 gives -2.
int32_t HalfTowardZero(int32_t value);

// The top left corner that centres a window of `width` x `height` on the
// rectangle (left, top, right, bottom). The rectangle is used as it stands:
// empty, inverted or off-screen rectangles give whatever the arithmetic gives.
TWindowOrigin CentreOn(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
                       int32_t height);

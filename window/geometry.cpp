// Placement arithmetic of the update window, with 32-bit wrap.
#include "window/geometry.h"

namespace {

// Two's-complement wrap of 32-bit sums and differences, without the undefined
// behaviour of a signed overflow.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

int32_t HalfTowardZero(int32_t value) { return value / 2; }

TWindowOrigin CentreOn(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
                       int32_t height) {
  const int32_t spare_x = Wrap(int64_t{Wrap(int64_t{right} - left)} - width);
  const int32_t spare_y = Wrap(int64_t{Wrap(int64_t{bottom} - top)} - height);
  return {Wrap(int64_t{left} + HalfTowardZero(spare_x)), Wrap(int64_t{top} + HalfTowardZero(spare_y))};
}

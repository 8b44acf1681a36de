// Centring the update window on the host's rectangle.
#include "window/geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct CentreCase {
  int32_t l, t, r, b, w, h;
  int32_t left, top;
};

class CentreOnTest : public testing::TestWithParam<CentreCase> {};

TEST_P(CentreOnTest, PlacesTheWindow) {
  const CentreCase& c = GetParam();
  const TWindowOrigin o = CentreOn(c.l, c.t, c.r, c.b, c.w, c.h);
  EXPECT_EQ(o.Left, c.left);
  EXPECT_EQ(o.Top, c.top);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CentreOnTest,
    testing::Values(
        CentreCase{100, 50, 1124, 818, 420, 262, 402, 303},  // a host window
        CentreCase{0, 0, 0, 0, 420, 262, -210, -131},        // centre on the origin
        CentreCase{10, 20, 425, 282, 420, 262, 8, 20},       // -5 halves to -2, not -3
        CentreCase{500, 400, 100, 100, 420, 262, 90, 119},    // inverted: used unchanged
        // The width of this rectangle does not fit 32 bits: the sums wrap.
        CentreCase{INT_MIN, 0, INT_MAX, 0, 420, 262, INT_MAX - 209, -131}));

}  // namespace

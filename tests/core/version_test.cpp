// Version comparison, number by number.
#include "core/version.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
  const char* a;
  const char* b;
  int expected;  // -1: a is newer than b
};

const VersionCase kVersionCases[] = {
    {"1.2", "1.2.0", 0},         // a missing part counts as 0
    {"1.2.0", "1.2", 0},
    {"1.10", "1.9", -1},         // numbers compare by value, not as text
    {"1.9", "1.10", 0},
    {"1.02", "1.2", 0},
    {"1.2.1", "1.2", -1},
    {"10.0", "2.0", -1},
    {"2.0", "10.0", 0},
    {"", "", 0},
    {"1", "", -1},
    {"", "0", 0},
    {"", "0.0.1", 0},
    {"0.0.1", "", -1},
    {".5", "0.5", 0},            // an empty head reads as 0
    {"5.", "5", 0},
    {"..", "0", 0},
    {"1.2-beta", "1.1", 0},      // a part that writes no number reads as 0
    {"ver2.0", "1.0", 0},
    {"-1", "0", 0},              // a sign counts
    {"0", "-1", -1},
    {"1.x10", "1.9", -1},        // x10 is hexadecimal 16
    {"$FFFFFFFF", "0", 0},       // reads as -1
    {"2147483648", "1", 0},      // out of range reads as 0
    {"1. 3", "1.2", -1},         // blanks before the digits are allowed
    {"1.2 ", "1.1", 0},          // a blank after them is not: 1.0
    {"1.\t3", "1.2", 0},
    {"2.0", "1.9", -1},
    {"2.0", "2.0", 0},
    {"2.0", "2.0.0", 0},
    {"2.0", "2.1", 0},
    {"1.2.3.4.5.6.7.8.9.10", "1.2.3.4.5.6.7.8.9.9", -1},
};

class CompareVersionsTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CompareVersionsTest, NewerOnlyWhenFirstDifferingNumberIsLarger) {
  const VersionCase& c = GetParam();
  EXPECT_EQ(core::CompareVersions(c.a, c.b), c.expected) << "\"" << c.a << "\" vs \"" << c.b << "\"";
}

INSTANTIATE_TEST_SUITE_P(Table, CompareVersionsTest, ::testing::ValuesIn(kVersionCases));

TEST(CompareVersions, NeverPositiveAndEndsOnOddTexts) {
  const char* texts[] = {"", ".", "....", "1..2", "9.9.9", "abc", "1.", ".1", "$", "-0"};
  for (const char* a : texts)
    for (const char* b : texts) {
      const int r = core::CompareVersions(a, b);
      EXPECT_TRUE(r == 0 || r == -1) << a << " vs " << b;
      // Newer is a strict relation: never both ways.
      if (r == -1) {
        EXPECT_EQ(core::CompareVersions(b, a), 0) << a << " vs " << b;
      }
    }
}

}  // namespace

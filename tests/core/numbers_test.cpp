// Text to integer with a default, and the hex-digit rule.
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct NumberCase {
  const char* text;
  int32_t expected;  // kFallback where the text writes no number
};

constexpr int32_t kFallback = 777;

const NumberCase kNumberCases[] = {
    // decimal
    {"0", 0},
    {"1", 1},
    {"010", 10},
    {"   7", 7},
    {"+1", 1},
    {"-1", -1},
    {"2147483647", INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"00000000000000000000042", 42},
    // hexadecimal behind "$", "x", "0x", the x in either case
    {"$1", 1},
    {"x1", 1},
    {"X1f", 31},
    {"0x1", 1},
    {"0XfF", 255},
    {"+$10", 16},
    {"-0x10", -16},
    {"$FFFFFFFF", -1},
    {"$80000000", INT32_MIN},
    {"-$80000000", INT32_MIN},
    {"-$FFFFFFFF", 1},
    {"$00000000FFFFFFFF", -1},  // leading zeros are not significant
    {" -x7FFFFFFF", -INT32_MAX},
    // everything else writes no number
    {"", kFallback},
    {"   ", kFallback},
    {"-", kFallback},
    {"+", kFallback},
    {"$", kFallback},
    {"x", kFallback},
    {"0x", kFallback},
    {"- 1", kFallback},
    {"--1", kFallback},
    {"+-1", kFallback},
    {"1 ", kFallback},
    {"\t1", kFallback},
    {"1\t", kFallback},
    {"1.0", kFallback},
    {"true", kFallback},
    {"2-beta", kFallback},
    {"ver2", kFallback},
    {"2147483648", kFallback},
    {"-2147483649", kFallback},
    {"99999999999999999999", kFallback},
    {"$100000000", kFallback},  // nine significant hex digits
    {"$1G", kFallback},
    {"0x-1", kFallback},
    {"$ 1", kFallback},
    {"1e3", kFallback},
};

class StrToIntDefTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StrToIntDefTest, ReadsNumberOrGivesFallback) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(core::StrToIntDef(c.text, kFallback), c.expected) << "text: \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Table, StrToIntDefTest, ::testing::ValuesIn(kNumberCases));

TEST(StrToIntDef, FallbackIsReturnedUnchanged) {
  // The reply's flags use different fallbacks for the same texts.
  EXPECT_EQ(core::StrToIntDef("", 0), 0);
  EXPECT_EQ(core::StrToIntDef("", 1), 1);
  EXPECT_EQ(core::StrToIntDef("false", 1), 1);
  EXPECT_EQ(core::StrToIntDef("0", 1), 0);
}

TEST(StrToIntDef, EmbeddedZeroByteIsNotAnEnd) {
  EXPECT_EQ(core::StrToIntDef(std::string("1\0", 2), kFallback), kFallback);
}

TEST(HexDigit, TakesTheSixteenDigitsOfEitherCaseAndNothingNextToThem) {
  const struct {
    char c;
    int value;
  } cases[] = {
      {'0', 0},   {'9', 9},   {'a', 10},  {'f', 15},  {'A', 10},  {'F', 15},
      {'/', -1},  {':', -1},  {'`', -1},  {'g', -1},  {'@', -1},  {'G', -1},
      {'\0', -1}, {'\xFF', -1}, {' ', -1},
  };
  for (const auto& c : cases) EXPECT_EQ(core::HexDigit(c.c), c.value) << static_cast<int>(c.c);
}

}  // namespace

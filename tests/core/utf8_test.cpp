// UTF-8 decoding of the reply body and the cut at the first brace.
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string expected;
};

const DecodeCase kDecodeCases[] = {
    {"Empty", "", u""},
    {"Ascii", "{\"a\":1}", u"{\"a\":1}"},
    {"ZeroByteKept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"TwoBytes", "\xC3\xA9", u"\u00E9"},
    {"ThreeBytes", "\xE4\xB8\xAD", u"\u4E2D"},
    {"OverlongBrace", "\xC1\xBB", u"{"},
    {"OverlongZero", "\xC0\x80", std::u16string(1, u'\0')},
    {"ContinuationAsLead", "\x80\x80\xA0\x80\x80", std::u16string(2, u'\0')},
    {"SurrogateAsItComes", "\xED\xA0\x80", std::u16string(1, char16_t(0xD800))},
    {"TopThreeByte", "\xFF\xBF\xBF", std::u16string(1, char16_t(0xFFFF))},
    {"FourBytes", "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
    {"FourBytesHighest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"FourBytesTwice", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81", u"\U0001F600\U0001F601"},
    // Not a character from U+10000 on: read by the three-byte rule.
    {"FourBytesAboveRange", "\xF4\x90\x80\x80\x80", std::u16string(u"\u4400\0", 2)},
    {"FourBytesOverlong", "\xF0\x80\x80\x80\x80", std::u16string(2, u'\0')},
    {"FourByteLeadCutShort", "\xF0\x9F\x98", u"\u07D8"},
    {"TrailingLead", "{}\xC3", u""},
    {"LeadThenAscii", "{\"a\":\"\xE9x\"}", u""},
    {"ThreeByteCutShort", "\xE4\xB8", u""},
    {"ThreeByteBadSecond", "\xE4\x41\x80", u""},
    {"FourBytesThenStrayContinuation", "\xF0\x9F\x98\x80\x80", u""},
    {"FourBytesAboveRangeAtEnd", "\xF4\x90\x80\x80", u""},
};

class DecodeUtf8Test : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, Decodes) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(core::DecodeUtf8(c.bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeUtf8Test, ::testing::ValuesIn(kDecodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(CutAtFirstBraceTest, FromTheFirstBraceOn) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"null", "null"},
      {"x {a} {b}", "{a} {b}"},
      {"\xEF\xBB\xBF{\"V\":1}\r\n", "{\"V\":1}\r\n"},
      {"a}{", "{"},
      {std::string("\0{", 2), "{"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::CutAtFirstBrace(c.text), c.expected) << c.text;
}

}  // namespace

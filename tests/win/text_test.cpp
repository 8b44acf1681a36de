// The conversions between UTF-16, the ANSI code page and UTF-8 under code page 1252.
#include "win/text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Code page 1252 text on its way to the JSON reader, and reply text on its way
// from UTF-16 to the code page.
TEST(TextTest, AnsiToUtf8) {
  ASSERT_EQ(GetACP(), 1252u);
  const struct {
    std::string ansi;
    std::string utf8;
  } cases[] = {
      {"", ""},
      {"{\"a\":1}", "{\"a\":1}"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80", "\xE2\x82\xAC"},  // the euro sign sits at 0x80 in 1252
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    std::string converted;
    EXPECT_EQ(win::AnsiToUtf8(c.ansi, converted), c.utf8) << c.ansi;
  }
}

TEST(TextTest, WideToAnsiAndBack) {
  ASSERT_EQ(GetACP(), 1252u);
  const struct {
    std::u16string wide;
    std::string ansi;
    std::u16string back;
  } cases[] = {
      {u"", "", u""},
      {u"caf\u00E9", "caf\xE9", u"caf\u00E9"},
      {u"\u0100", "A", u"A"},             // best fit
      {u"\u4E2D", "?", u"?"},             // the default character
      {u"\U0001F600", "??", u"??"},       // each half of the pair
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(win::WideToAnsi(c.wide), c.ansi);
    EXPECT_EQ(win::AnsiToWide(c.ansi), c.back);
  }
}

}  // namespace

// The conversions against the whole text taken through UTF-16 in one go, in
// whatever code page the test runs under: text of single bytes, which is taken
// as it is, and long text, which is converted in pieces.
#include "win/text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/utf8.h"

namespace {

std::u16string ToWide(UINT code_page, const std::string& text) {
  const int n = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()),
                      reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

std::string FromWide(UINT code_page, const std::u16string& text) {
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int n = WideCharToMultiByte(code_page, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(code_page, 0, wide, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string Repeat(const std::string& s, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

std::string AllSingleBytes() {
  std::string s;
  for (int b = 0; b < 0x80; ++b) s += static_cast<char>(b);
  return s;
}

// Far beyond one piece of the conversions (64 KiB).
constexpr size_t kLong = 100000;

TEST(TextRouteTest, SameAsTheWholeThroughUtf16) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"every single byte", AllSingleBytes()},
      {"long single bytes", Repeat("{\"NewVersionDes\":\"a\\r\\n\"}" + AllSingleBytes(), 800)},
      {"one high byte at the end", Repeat("x", kLong) + "\xE9"},
      {"high bytes between single ones", Repeat("caf\xE9 \xD6\xD0 \xC3\xA9 \x80{", kLong / 12)},
      // Double-byte characters whose second byte is below 0x80, across every
      // alignment to the pieces' size.
      {"pairs ending below 0x80", Repeat("\x81\x40\xB0\x7B", kLong / 4)},
      {"pairs ending below 0x80, shifted", "a" + Repeat("\x81\x40\xB0\x7B", kLong / 4)},
      {"no single byte for more than a piece", Repeat("\xE4\xB8\xAD", kLong) + "{}" + Repeat("\xE9", 70000)},
      {"surrogates of three-byte forms", Repeat("\xED\xA0\xBD\xED\xB8\x80 ", kLong / 7)},
      {"four-byte characters", Repeat("\xF0\x9F\x98\x80.", kLong / 5)},
      {"broken at the end of a long text", Repeat("\xC3\xA9x", kLong) + "\xC3"},
      {"broken in the first piece", "\xE9x" + Repeat("\xC3\xA9x", kLong)},
      {"zero characters", Repeat(std::string("\0\xC3\xA9", 3), kLong / 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win::DecodeUtf8ToAnsi(c.text), win::WideToAnsi(core::DecodeUtf8(c.text)));
    std::string converted;
    EXPECT_EQ(win::AnsiToUtf8(c.text, converted), FromWide(CP_UTF8, ToWide(CP_ACP, c.text)));
    EXPECT_EQ(win::Utf8ToAnsi(c.text), FromWide(CP_ACP, ToWide(CP_UTF8, c.text)));
    if (core::IsAscii(c.text)) {
      EXPECT_EQ(win::DecodeUtf8ToAnsi(c.text), c.text);
    }
  }
}

}  // namespace

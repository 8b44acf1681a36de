#pragma once
// Lenient UTF-8 decoding of a reply body, and strict UTF-8 encoding of UTF-16.
#include <string>
#include <string_view>

namespace core {

// Decodes a reply body from UTF-8 to UTF-16, leniently, as a whole:
// - a byte below 0x80 is one character (a zero byte included);
// - a byte of 0x80 or above opens a sequence of one further byte when its bit
//   0x20 is clear, of two when it is set, each of which must be a continuation
//   byte (0x80 to 0xBF); the formulas take 5 + 6 and 4 + 6 + 6 bits, with no
//   further test (over-long forms such as C1 BB, which gives "{", surrogate
//   values and a continuation byte in the lead are decoded as they come);
// - a four-byte sequence that encodes a character from U+10000 to U+10FFFF
//   gives that character as a surrogate pair;
// - a sequence cut short by the end of the text or by a byte that is not a
//   continuation byte empties the whole result.
std::u16string DecodeUtf8(std::string_view bytes);

// `text` from its first "{" byte on; the whole text when it holds none.
std::string CutAtFirstBrace(std::string_view text);

}  // namespace core

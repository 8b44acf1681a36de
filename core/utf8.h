#pragma once
// Lenient UTF-8 decoding of a reply body, the cut at its first "{", and the
// pieces in which texts are converted.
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

// `text` from its first "{" byte on; the whole text when it holds none. Cut
// in place, so that no second copy is made.
std::string CutAtFirstBrace(std::string text);

// Whether every byte of `text` is below 0x80: such text is the same bytes in
// UTF-8 and in every Windows ANSI code page, and each byte widened in UTF-16.
bool IsAscii(std::string_view text);

// Where the piece of `text` that starts at `from` ends: just after the last
// byte below 0x80 among the next `size` bytes, else just after the first one
// beyond them, else at the end of the text. Such a byte is never part of a
// longer character, neither in UTF-8 nor in an ANSI code page, so pieces
// converted one by one join to the conversion of the whole.
size_t PieceEnd(std::string_view text, size_t from, size_t size);

}  // namespace core

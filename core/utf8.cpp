// Lenient UTF-8 decoding of a reply body, the cut at its first "{", and the
// pieces in which texts are converted.
#include "core/utf8.h"

#include <cstdint>
#include <cstring>

namespace core {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

bool IsSingleByte(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The character of a well-formed four-byte sequence at `p`, or 0 when the
// bytes are not one (the three-byte rule then applies to them).
char32_t FourByteCharacter(const unsigned char* p, size_t available) {
  if (available < 4 || p[0] < 0xF0 || p[0] > 0xF4) return 0;
  if (!IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3])) return 0;
  const char32_t c = (static_cast<char32_t>(p[0] & 0x07) << 18) |
                     (static_cast<char32_t>(p[1] & 0x3F) << 12) |
                     (static_cast<char32_t>(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
  return c >= 0x10000 && c <= 0x10FFFF ? c : 0;
}

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  std::u16string out;
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    const unsigned char b0 = p[i];
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    if (const char32_t c = FourByteCharacter(p + i, n - i)) {
      const char32_t v = c - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
      i += 4;
      continue;
    }
    if ((b0 & 0x20) == 0) {
      if (i + 1 >= n || !IsContinuation(p[i + 1])) return std::u16string();
      out.push_back(static_cast<char16_t>(((b0 & 0x1F) << 6) | (p[i + 1] & 0x3F)));
      i += 2;
    } else {
      if (i + 2 >= n || !IsContinuation(p[i + 1]) || !IsContinuation(p[i + 2])) {
        return std::u16string();
      }
      out.push_back(static_cast<char16_t>(((b0 & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) |
                                          (p[i + 2] & 0x3F)));
      i += 3;
    }
  }
  return out;
}

std::string CutAtFirstBrace(std::string text) {
  const size_t brace = text.find('{');
  if (brace != std::string::npos) text.erase(0, brace);
  return text;
}

bool IsAscii(std::string_view text) {
  // Eight bytes a step: a reply of megabytes is scanned before it is converted.
  const char* p = text.data();
  size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + 4, 4);
    if ((a | b) & 0x80808080u) return false;
  }
  for (; n > 0; ++p, --n) {
    if (!IsSingleByte(*p)) return false;
  }
  return true;
}

size_t PieceEnd(std::string_view text, size_t from, size_t size) {
  if (text.size() - from <= size) return text.size();
  for (size_t end = from + size; end > from; --end) {
    if (IsSingleByte(text[end - 1])) return end;
  }
  for (size_t at = from + size; at < text.size(); ++at) {
    if (IsSingleByte(text[at])) return at + 1;
  }
  return text.size();
}

}  // namespace core

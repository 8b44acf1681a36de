// libFuzzer target: the reply body's UTF-8 decoding, checked against a plain
// reading of its rules, and the cut at the first "{".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/utf8.h"
#include "tests/core/fuzz/pieces.h"

namespace {

using fuzz::Check;

bool Continues(std::string_view bytes, size_t at) {
  return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
}

unsigned Byte(std::string_view bytes, size_t at) { return static_cast<unsigned char>(bytes[at]); }

// The character of a well-formed four-byte sequence from U+10000 to U+10FFFF
// at `at`, else 0.
uint32_t Supplementary(std::string_view bytes, size_t at) {
  const unsigned lead = Byte(bytes, at);
  if (lead < 0xF0 || lead > 0xF4 || !Continues(bytes, at + 1) || !Continues(bytes, at + 2) ||
      !Continues(bytes, at + 3)) {
    return 0;
  }
  const uint32_t c = (lead & 7) * 0x40000 + (Byte(bytes, at + 1) & 0x3F) * 0x1000 +
                     (Byte(bytes, at + 2) & 0x3F) * 0x40 + (Byte(bytes, at + 3) & 0x3F);
  return c >= 0x10000 && c <= 0x10FFFF ? c : 0;
}

// The rules read one by one: a well-formed four-byte character of the
// supplementary planes is a surrogate pair; else a lead with bit 0x20 clear
// takes one continuation byte, with it set two; anything cut short empties
// the whole text.
std::u16string Reference(std::string_view bytes) {
  std::u16string out;
  size_t at = 0;
  while (at < bytes.size()) {
    const unsigned lead = Byte(bytes, at);
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
      at += 1;
    } else if (const uint32_t c = Supplementary(bytes, at)) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      at += 4;
    } else if ((lead & 0x20) == 0) {
      if (!Continues(bytes, at + 1)) return u"";
      out += static_cast<char16_t>((lead & 0x1F) * 0x40 + (Byte(bytes, at + 1) & 0x3F));
      at += 2;
    } else {
      if (!Continues(bytes, at + 1) || !Continues(bytes, at + 2)) return u"";
      out += static_cast<char16_t>((lead & 0x0F) * 0x1000 + (Byte(bytes, at + 1) & 0x3F) * 0x40 +
                                   (Byte(bytes, at + 2) & 0x3F));
      at += 3;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string decoded = core::DecodeUtf8(bytes);
  Check(decoded == Reference(bytes));
  Check(decoded.size() <= bytes.size());

  const std::string cut = core::CutAtFirstBrace(std::string(bytes));
  const size_t brace = bytes.find('{');
  Check(cut.size() <= bytes.size() && bytes.substr(bytes.size() - cut.size()) == cut);
  Check(brace == std::string_view::npos ? cut.size() == bytes.size() : cut.size() == bytes.size() - brace);
  return 0;
}

// The number rules of the update description's texts, and the value of a hex digit.
#include "core/numbers.h"

namespace core {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int32_t StrToIntDef(std::string_view text, int32_t fallback) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }

  bool hex = false;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return fallback;  // no digits at all

  if (hex) {
    uint32_t value = 0;
    int significant = 0;
    for (; i < n; ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) return fallback;
      if (value != 0 || d != 0) ++significant;
      if (significant > 8) return fallback;
      value = (value << 4) | static_cast<uint32_t>(d);
    }
    // Two's complement: the top bit makes it negative, and "-" negates in 32 bits.
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
  }

  // Decimal, range-checked against the sign's own limit.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t value = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return fallback;
    value = value * 10 + (c - '0');
    if (value > limit) return fallback;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace core

#pragma once
// The number rules of the update description's texts, and the value of a hex digit.
#include <cstdint>
#include <string_view>

namespace core {

// The value of the hex digit `c` (0-9, a-f, A-F), or -1 for any other character.
int HexDigit(char c);

// The signed 32-bit number that `text` writes, or `fallback` for any text that
// writes none. A number is: blanks (spaces only), at most one sign, then either
// decimal digits within the 32-bit range, or a "$", "x"/"X" or "0x"/"0X"
// prefix with at most eight significant hex digits taken as a signed 32-bit
// value; nothing may follow the digits.
int32_t StrToIntDef(std::string_view text, int32_t fallback);

}  // namespace core

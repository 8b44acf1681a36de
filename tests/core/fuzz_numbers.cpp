// libFuzzer target: text to integer, checked against a reference reading of
// the same rules, and the version comparison, checked against a plain
// comparison of the numbers that the texts hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "core/version.h"
#include "tests/core/fuzz/pieces.h"

namespace {

using fuzz::Check;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Blanks, one sign, "$"/"x"/"X"/"0x"/"0X" and hex digits or decimal digits,
// nothing after; the value read without the digits' limits first, then
// checked against them.
std::optional<int32_t> Reference(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (StartsWith(text, "-") || StartsWith(text, "+")) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool hex = true;
  if (StartsWith(text, "$") || StartsWith(text, "x") || StartsWith(text, "X")) {
    text.remove_prefix(1);
  } else if (StartsWith(text, "0x") || StartsWith(text, "0X")) {
    text.remove_prefix(2);
  } else {
    hex = false;
  }
  const char* digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (text.empty() || text.find_first_not_of(digits) != std::string_view::npos) return std::nullopt;
  const size_t first_significant = text.find_first_not_of('0');
  const std::string significant(first_significant == std::string_view::npos ? "" : text.substr(first_significant));
  if (hex) {
    if (significant.size() > 8) return std::nullopt;
    uint32_t value = significant.empty() ? 0 : static_cast<uint32_t>(std::stoul(significant, nullptr, 16));
    if (negative) value = ~value + 1;
    return static_cast<int32_t>(value);
  }
  if (significant.size() > 10) return std::nullopt;
  long long value = significant.empty() ? 0 : std::stoll(significant);
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::vector<int32_t> Numbers(std::string_view version) {
  std::vector<int32_t> out;
  for (;;) {
    const size_t dot = version.find('.');
    out.push_back(Reference(version.substr(0, dot)).value_or(0));
    if (dot == std::string_view::npos) return out;
    version.remove_prefix(dot + 1);
  }
}

// -1 when `a` is newer: the first pair of numbers that differ decides, a
// missing number counting as 0.
int32_t ReferenceCompare(std::string_view a, std::string_view b) {
  std::vector<int32_t> na = Numbers(a), nb = Numbers(b);
  na.resize(std::max(na.size(), nb.size()), 0);
  nb.resize(na.size(), 0);
  for (size_t i = 0; i < na.size(); ++i) {
    if (na[i] != nb[i]) return na[i] > nb[i] ? -1 : 0;
  }
  return 0;
}

void CheckNumber(std::string_view text) {
  const std::optional<int32_t> want = Reference(text);
  for (const int32_t fallback : {0, 1, -7, INT32_MIN}) {
    const int32_t got = core::StrToIntDef(text, fallback);
    Check(want ? got == *want : got == fallback);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte splits the rest into two texts.
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t split = rest.empty() ? 0 : data[0] % (rest.size() + 1);
  const std::string_view a = rest.substr(0, split), b = rest.substr(split);

  CheckNumber(rest);
  CheckNumber(a);
  CheckNumber(b);

  const int32_t ab = core::CompareVersions(a, b);
  Check(ab == ReferenceCompare(a, b));
  Check(ab == 0 || (ab == -1 && core::CompareVersions(b, a) == 0));
  Check(core::CompareVersions(a, a) == 0);
  const std::string padded = std::string(a) + ".0";
  Check(core::CompareVersions(padded, a) == 0 && core::CompareVersions(a, padded) == 0);
  return 0;
}

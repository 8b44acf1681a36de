// libFuzzer target: the installer's name, the progress bar's position and the
// size text: each checked against the bounds its rule sets.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/download_rules.h"
#include "tests/core/fuzz/pieces.h"

namespace {

using fuzz::Check;

// Whichever slash comes last cuts the name; it never names a folder.
void CheckName(std::string_view url) {
  const std::string name = core::InstallerFileName(url);
  const size_t cut = url.find_last_of("/\\");
  const std::string_view after = cut == std::string_view::npos ? std::string_view() : url.substr(cut + 1);
  Check(name == (after == "." || after == ".." ? std::string_view() : after));
  Check(name.find_first_of("/\\") == std::string::npos && name != "." && name != "..");
}

void CheckPosition(double percent) {
  const int32_t position = core::ProgressPosition(percent);
  Check(position >= 0 && position <= 100);
  if (std::isnan(percent) || percent <= 0) return Check(position == 0);
  if (percent >= 100) return Check(position == 100);
  Check(std::fabs(position - percent) <= 0.5);
  if (std::fabs(position - percent) == 0.5) Check(position % 2 == 0);
}

void CheckSize(double bytes, char separator) {
  const std::string text = core::FormatSize(bytes, separator);
  const double value = bytes > 0 && !std::isinf(bytes) ? bytes : 0;
  const char* unit = value >= 1073741824.0 ? "GB" : value >= 1048576.0 ? "MB" : value >= 1024.0 ? "KB" : "b";
  const double scale = value >= 1073741824.0 ? 1073741824.0 : value >= 1048576.0 ? 1048576.0 : value >= 1024.0 ? 1024.0 : 1;
  // Digits, the separator, two digits, the unit.
  const size_t unit_size = std::strlen(unit);
  Check(text.size() >= unit_size + 4 && text.compare(text.size() - unit_size, unit_size, unit) == 0);
  const std::string number = text.substr(0, text.size() - unit_size);
  const size_t sep = number.size() - 3;
  Check(number[sep] == separator);
  std::string plain = number;
  plain[sep] = '.';
  Check(plain.find_first_not_of("0123456789.") == std::string::npos);
  Check(plain.find('.') == sep && plain.find('.', sep + 1) == std::string::npos);
  // Two decimals, rounded: off by half a hundredth at most.
  const double shown = std::strtod(plain.c_str(), nullptr);
  const double exact = value / scale;
  Check(std::fabs(shown - exact) <= 0.005 + exact * 1e-12);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckName(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size < 9) return 0;
  double number;
  std::memcpy(&number, data, sizeof number);
  CheckPosition(number);
  CheckSize(number, static_cast<char>(data[8]));
  // Also a plain count of bytes, where the unit bounds lie.
  uint64_t count;
  std::memcpy(&count, data, sizeof count);
  CheckSize(static_cast<double>(count >> (data[8] % 64)), '.');
  CheckPosition(static_cast<double>(count % 20001) / 200.0);
  return 0;
}

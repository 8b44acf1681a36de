// The pure rules of a download: the installer's name, the progress and the sizes shown.
#include "core/download_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/ascii.h"

namespace core {
namespace {

// `value` (not negative, finite) in fixed notation with two decimals, rounded
// half up on its first 15 significant decimal digits, as a person reads it:
// 1.125 -> "1.13" and 1.005 -> "1.01" (printf would give 1.12 and 1.00).
std::string FixedTwoDecimals(double value, char separator) {
  char sci[32];
  std::snprintf(sci, sizeof sci, "%.14e", value);  // d.dddddddddddddde±XX
  std::string digits;
  for (const char* p = sci; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  int exponent = std::atoi(std::strchr(sci, 'e') + 1);

  // Integer digits: exponent + 1 of them (pad with zeros on the left when the
  // value is below 1), then round half up at the second decimal.
  int int_digits = exponent + 1;
  if (int_digits < 1) {
    digits.insert(0, static_cast<size_t>(1 - int_digits), '0');
    int_digits = 1;
  }
  const size_t keep = static_cast<size_t>(int_digits) + 2;
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  const bool round_up = digits[keep] >= '5';
  digits.resize(keep);
  if (round_up) {
    size_t i = keep;
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
      if (i == 0) {
        digits.insert(0, 1, '1');
        ++int_digits;
      }
    }
  }
  std::string out = digits.substr(0, static_cast<size_t>(int_digits));
  out += separator;
  out += digits.substr(static_cast<size_t>(int_digits), 2);
  return out;
}

// Windows opens these as devices in any folder, whatever follows a dot.
bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (EqualsNoCase(base, device)) return true;
  }
  if (base.size() == 4 && (EqualsNoCase(base.substr(0, 3), "COM") || EqualsNoCase(base.substr(0, 3), "LPT"))) {
    return base[3] >= '1' && base[3] <= '9';
  }
  return false;
}

}  // namespace

std::string InstallerFileName(std::string_view url) {
  size_t cut = url.rfind('/');
  if (cut == std::string_view::npos) cut = url.rfind('\\');
  if (cut == std::string_view::npos) return std::string();
  std::string_view name = url.substr(cut + 1);
  // The shell reads "\" as a folder too: a name must not climb out of, or
  // stand for, the download folder.
  const size_t backslash = name.rfind('\\');
  if (backslash != std::string_view::npos) name.remove_prefix(backslash + 1);
  if (name == "." || name == "..") return std::string();
  return std::string(name);
}

bool IsPlainFileName(std::string_view name) {
  // Windows drops trailing dots and blanks: ".", ".." or " ." would name the
  // folder itself or its parent.
  std::string_view kept = name;
  while (!kept.empty() && (kept.back() == '.' || kept.back() == ' ')) kept.remove_suffix(1);
  if (kept.empty()) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    switch (c) {
      case '<': case '>': case ':': case '"': case '/': case '\\': case '|': case '?': case '*':
        return false;
      default:
        break;
    }
  }
  return !IsDeviceName(name);
}

int32_t ProgressPosition(double percent) {
  if (std::isnan(percent)) return 0;
  if (percent <= 0) return 0;
  if (percent >= 100) return 100;
  return static_cast<int32_t>(std::nearbyint(percent));  // the default mode rounds halves to even
}

std::string FormatSize(double bytes, char decimal_separator) {
  if (!(bytes > 0)) bytes = 0;  // negative counts, and NaN, as 0
  if (std::isinf(bytes)) bytes = 0;
  const char* unit = "b";
  double value = bytes;
  if (bytes >= 1073741824.0) {
    value = bytes / 1073741824.0;
    unit = "GB";
  } else if (bytes >= 1048576.0) {
    value = bytes / 1048576.0;
    unit = "MB";
  } else if (bytes >= 1024.0) {
    value = bytes / 1024.0;
    unit = "KB";
  }
  return FixedTwoDecimals(value, decimal_separator) + unit;
}

}  // namespace core

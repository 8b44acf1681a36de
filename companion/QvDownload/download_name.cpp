#include "companion/QvDownload/download_name.h"

#include <cctype>

namespace qvdown {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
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

std::string DownloadName(std::string_view url) {
  size_t cut = url.rfind('/');
  if (cut == std::string_view::npos) cut = url.rfind('\\');
  const std::string_view name = cut == std::string_view::npos ? std::string_view() : url.substr(cut + 1);
  return std::string(name);
}

bool IsPlainFileName(std::string_view name) {
  // Windows drops trailing dots and blanks: "." , ".." or " ." would name the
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

}  // namespace qvdown

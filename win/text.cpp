// Conversions between the ANSI code page, UTF-16 and UTF-8.
#include "win/text.h"

#include <windows.h>

#include <climits>

namespace win {
namespace {

std::string WideTo(UINT code_page, std::u16string_view text) {
  if (text.empty() || text.size() > INT_MAX) return std::string();
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(code_page, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return std::string();
  std::string out(static_cast<size_t>(needed), '\0');
  const int written =
      WideCharToMultiByte(code_page, 0, wide, length, out.data(), needed, nullptr, nullptr);
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

// Characters below 0x80 are the same bytes in every ANSI code page and in
// UTF-8: such text, the usual update description, needs no trip through UTF-16.
bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return text.size() <= INT_MAX;
}

}  // namespace

std::string WideToAnsi(std::u16string_view text) { return WideTo(CP_ACP, text); }

static std::u16string ToWide(UINT code_page, std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return std::u16string();
  const int length = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(code_page, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) return std::u16string();
  std::u16string out(static_cast<size_t>(needed), u'\0');
  const int written = MultiByteToWideChar(code_page, 0, text.data(), length,
                                          reinterpret_cast<wchar_t*>(out.data()), needed);
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

std::u16string AnsiToWide(std::string_view text) { return ToWide(CP_ACP, text); }

std::string AnsiToUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  return WideTo(CP_UTF8, AnsiToWide(text));
}

std::string Utf8ToAnsi(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  return WideTo(CP_ACP, ToWide(CP_UTF8, text));
}

}  // namespace win

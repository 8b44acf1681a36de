// Conversions between the ANSI code page, UTF-16 and UTF-8.
#include "win/text.h"

#include <windows.h>

#include <climits>

#include "core/utf8.h"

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
// UTF-8: such text, the usual update description, needs no trip through
// UTF-16. Beyond INT_MAX the calls give nothing, and so does the short cut.
bool IsAscii(std::string_view text) { return text.size() <= INT_MAX && core::IsAscii(text); }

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

namespace {

// Big enough that the calls cost little per byte, small enough that the
// UTF-16 form of one piece is nothing beside a text of megabytes.
constexpr size_t kPieceSize = 64 * 1024;

// `all` through UTF-16 one piece at a time (core::PieceEnd): the same as the
// whole at once, without the whole UTF-16 form. A piece that gives nothing
// gives nothing for the whole, as it would have in one go. (Text of single
// bytes is the same in every form: the callers take it as it is.)
template <typename ToUtf16, typename FromUtf16>
std::string ThroughUtf16(std::string_view all, ToUtf16 to_utf16, FromUtf16 from_utf16) {
  if (all.size() > INT_MAX) return std::string();
  std::string out;
  out.reserve(all.size());
  for (size_t from = 0; from < all.size();) {
    const size_t end = core::PieceEnd(all, from, kPieceSize);
    const std::string piece = from_utf16(to_utf16(all.substr(from, end - from)));
    if (piece.empty()) return std::string();
    out += piece;
    from = end;
  }
  return out;
}

std::u16string Utf8ToWide(std::string_view text) { return ToWide(CP_UTF8, text); }
std::string WideToUtf8(std::u16string_view text) { return WideTo(CP_UTF8, text); }

}  // namespace

std::string_view AnsiToUtf8(std::string_view text, std::string& converted) {
  if (IsAscii(text)) return text;
  converted = ThroughUtf16(text, AnsiToWide, WideToUtf8);
  return converted;
}

std::string Utf8ToAnsi(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  return ThroughUtf16(text, Utf8ToWide, WideToAnsi);
}

std::string DecodeUtf8ToAnsi(std::string body) {
  if (IsAscii(body)) return body;
  return ThroughUtf16(body, core::DecodeUtf8, WideToAnsi);
}

}  // namespace win

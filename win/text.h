#pragma once
// Conversions between the system's ANSI code page, UTF-16 and UTF-8.
#include <string>
#include <string_view>

namespace win {

// `text` in the ANSI code page, as WideCharToMultiByte(CP_ACP, 0, ...) makes it
// with no replacement character named: a character the code page lacks becomes
// its best-fit character, else the code page's default character. Zero
// characters are kept.
std::string WideToAnsi(std::u16string_view text);

// `text` read in the ANSI code page.
std::u16string AnsiToWide(std::string_view text);

// `text`, read in the ANSI code page, as UTF-8 (for the JSON reader): `text`
// itself when all its bytes are below 0x80, else its conversion, which is
// kept in `converted`.
std::string_view AnsiToUtf8(std::string_view text, std::string& converted);

// UTF-8 `text` (a JSON string value) in the ANSI code page, with the same
// replacements as WideToAnsi.
std::string Utf8ToAnsi(std::string_view text);

// A reply body decoded as core::DecodeUtf8 decodes it, in the ANSI code page
// as WideToAnsi makes it: the empty text when the decoding fails.
std::string DecodeUtf8ToAnsi(std::string body);

}  // namespace win

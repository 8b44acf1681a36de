#pragma once
// The name under which a download is saved, taken from its URL as the caller
// expects it, and the test that keeps it inside the download folder.
#include <string>
#include <string_view>

namespace qvdown {

// The URL's last segment: the text after its last "/", or, only when it has
// no "/", after its last "\"; empty when there is none. The caller opens the
// file by that same name, so an empty one names no file (IsPlainFileName).
std::string DownloadName(std::string_view url);

// True when `name` names a file directly inside a folder: not only dots and
// blanks (".", ".."), no
// reserved device name (CON, NUL, COM1...; with an extension too), no control
// character and none of < > : " / \ | ? *.
bool IsPlainFileName(std::string_view name);

}  // namespace qvdown

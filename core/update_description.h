#pragma once
// Reading the update description (JSON) and deciding whether it offers an update.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace core {

// What the root of the reply is.
enum class ReplyRoot {
  kNoValue,  // not JSON at all, or an object that is not well formed
  kObject,
  kOther,    // a number, string, true, false, null or array
};

// The members that count: only JSON strings, looked up by their exact name
// (the first occurrence), at the top level. Texts are in the host's text
// (see ReadUpdateDescription).
struct UpdateDescription {
  std::string Version;
  int32_t NeedUpdate = 0;
  int32_t ForceUpdate = 0;
  std::string NewVersionDes;
  bool HasDownloadURL = false;  // without it nothing is offered
  std::string DownloadURL;
  std::string Param;
};

struct ParsedReply {
  ReplyRoot root = ReplyRoot::kNoValue;
  UpdateDescription description;  // filled for kObject only
};

// Turns a member's UTF-8 text into the host's text (its ANSI code page).
using TextConversion = std::function<std::string(const std::string& utf8)>;

// Parses the UTF-8 reply text: a byte-order mark and white space before the
// value are skipped, whatever follows the value is ignored; a value nested
// more than 1000 levels deep gives kNoValue. Every member's
// text goes through `to_host` (none: kept as UTF-8) before anything reads it,
// the flags' number rules included. NeedUpdate reads a text that writes no
// number as 0, ForceUpdate as 1; either one absent or not a string is 0.
ParsedReply ReadUpdateDescription(std::string_view utf8, const TextConversion& to_host = nullptr);

// Whether the host's current version has to be read: not when the reply names
// no version and does not ask for the update.
bool NeedsCurrentVersion(const UpdateDescription& d);

// Whether the description offers an update over `current_version`: asked for
// outright, or a newer version. Assumes HasDownloadURL.
bool OffersUpdate(const UpdateDescription& d, std::string_view current_version);

}  // namespace core

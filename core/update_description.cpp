// Reading the update description (JSON) and deciding whether it offers an update.
#include "core/update_description.h"

#include <optional>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "core/numbers.h"
#include "core/version.h"

namespace core {
namespace {

// Iterative parsing: deep nesting from a hostile server is an error, not a
// stack overflow.
constexpr unsigned kParseFlags = rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag;

// Far deeper than any description; deeper nesting is refused before parsing,
// as a hostile reply of brackets alone would otherwise cost hundreds of MB.
constexpr int kMaxDepth = 1000;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape starting at `at`, or -1.
int EscapedUnit(std::string_view text, size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  int unit = 0;
  for (size_t i = at + 2; i < at + 6; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

bool IsHigh(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Readies the reply for the JSON reader: an escaped surrogate without its
// partner becomes U+FFFD, which reaches the code page as its replacement
// character, instead of failing the whole reply; nesting deeper than
// kMaxDepth gives nullopt. Only what lies inside strings is changed.
std::optional<std::string> PrepareJson(std::string_view utf8) {
  std::string text(utf8);
  bool in_string = false;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!in_string) {
      if (c == '"') {
        in_string = true;
      } else if (c == '{' || c == '[') {
        if (++depth > kMaxDepth) return std::nullopt;
      } else if (c == '}' || c == ']') {
        --depth;
      }
      continue;
    }
    if (c == '"') {
      in_string = false;
    } else if (c == '\\') {
      const int unit = EscapedUnit(text, i);
      if (unit < 0) {
        ++i;  // a one-character escape
        continue;
      }
      if (IsHigh(unit) && IsLow(EscapedUnit(text, i + 6))) {
        i += 11;  // a whole pair
        continue;
      }
      if (IsHigh(unit) || IsLow(unit)) text.replace(i + 2, 4, "FFFD");
      i += 5;
    }
  }
  return text;
}

// The member's text when it is present and a JSON string.
const rapidjson::Value* StringMember(const rapidjson::Value& object, const char* name) {
  const auto it = object.FindMember(name);
  if (it == object.MemberEnd() || !it->value.IsString()) return nullptr;
  return &it->value;
}

// Reads the members as the host's text.
class MemberReader {
 public:
  MemberReader(const rapidjson::Value& object, const TextConversion& to_host)
      : object_(object), to_host_(to_host) {}

  // The member's text, or nullopt when it is absent or not a string.
  std::optional<std::string> Text(const char* name) const {
    const rapidjson::Value* v = StringMember(object_, name);
    if (!v) return std::nullopt;
    std::string text(v->GetString(), v->GetStringLength());
    return to_host_ ? to_host_(text) : text;
  }
  std::string TextOrEmpty(const char* name) const { return Text(name).value_or(std::string()); }
  int32_t Flag(const char* name, int32_t fallback_for_text) const {
    const std::optional<std::string> text = Text(name);
    return text ? StrToIntDef(*text, fallback_for_text) : 0;
  }

 private:
  const rapidjson::Value& object_;
  const TextConversion& to_host_;
};

}  // namespace

ParsedReply ReadUpdateDescription(std::string_view utf8, const TextConversion& to_host) {
  ParsedReply result;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);

  const std::optional<std::string> json = PrepareJson(utf8);
  if (!json) return result;
  rapidjson::Document doc;
  doc.Parse<kParseFlags>(json->data(), json->size());
  if (doc.HasParseError()) return result;
  if (!doc.IsObject()) {
    result.root = ReplyRoot::kOther;
    return result;
  }
  result.root = ReplyRoot::kObject;

  const MemberReader members(doc, to_host);
  UpdateDescription& d = result.description;
  d.Version = members.TextOrEmpty("Version");
  d.NeedUpdate = members.Flag("NeedUpdate", 0);
  d.ForceUpdate = members.Flag("ForceUpdate", 1);
  d.NewVersionDes = members.TextOrEmpty("NewVersionDes");
  const std::optional<std::string> url = members.Text("DownloadURL");
  d.HasDownloadURL = url.has_value();
  if (!url) return result;  // nothing is offered; Param is not read
  d.DownloadURL = *url;
  d.Param = members.TextOrEmpty("Param");
  return result;
}

bool NeedsCurrentVersion(const UpdateDescription& d) {
  return !(d.Version.empty() && d.NeedUpdate == 0);
}

bool OffersUpdate(const UpdateDescription& d, std::string_view current_version) {
  if (d.NeedUpdate != 0) return true;
  return CompareVersions(d.Version, current_version) != 0;
}

}  // namespace core

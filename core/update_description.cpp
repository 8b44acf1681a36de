#include "core/update_description.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "core/numbers.h"
#include "core/version.h"

namespace core {
namespace {

// Iterative parsing: deep nesting from a hostile server is an error, not a
// stack overflow.
constexpr unsigned kParseFlags = rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag;

// The member's text when it is present and a JSON string.
const rapidjson::Value* StringMember(const rapidjson::Value& object, const char* name) {
  const auto it = object.FindMember(name);
  if (it == object.MemberEnd() || !it->value.IsString()) return nullptr;
  return &it->value;
}

std::string Text(const rapidjson::Value* v) {
  return v ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

int32_t Flag(const rapidjson::Value* v, int32_t fallback_for_text) {
  return v ? StrToIntDef(Text(v), fallback_for_text) : 0;
}

}  // namespace

ParsedReply ReadUpdateDescription(std::string_view utf8) {
  ParsedReply result;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);

  rapidjson::Document doc;
  doc.Parse<kParseFlags>(utf8.data(), utf8.size());
  if (doc.HasParseError()) return result;
  if (!doc.IsObject()) {
    result.root = ReplyRoot::kOther;
    return result;
  }
  result.root = ReplyRoot::kObject;

  UpdateDescription& d = result.description;
  d.Version = Text(StringMember(doc, "Version"));
  d.NeedUpdate = Flag(StringMember(doc, "NeedUpdate"), 0);
  d.ForceUpdate = Flag(StringMember(doc, "ForceUpdate"), 1);
  d.NewVersionDes = Text(StringMember(doc, "NewVersionDes"));
  const rapidjson::Value* url = StringMember(doc, "DownloadURL");
  d.HasDownloadURL = url != nullptr;
  if (!url) return result;  // nothing is offered; Param is not read
  d.DownloadURL = Text(url);
  d.Param = Text(StringMember(doc, "Param"));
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

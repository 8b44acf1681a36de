// libFuzzer target: the update description's reader, checked against a plain
// RapidJSON document of the same text: the same kind of root, the same "no
// value", the same members found by the lookup rules.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "core/numbers.h"
#include "core/update_description.h"
#include "tests/core/fuzz/pieces.h"

namespace {

using core::ReplyRoot;
using fuzz::Check;

constexpr int kMaxDepth = 1000;

// How deeply the value's arrays and objects nest, counted without recursion.
int Depth(const rapidjson::Value& root) {
  int deepest = 0;
  std::vector<std::pair<const rapidjson::Value*, int>> open = {{&root, 1}};
  while (!open.empty()) {
    const auto [value, depth] = open.back();
    open.pop_back();
    if (!value->IsArray() && !value->IsObject()) continue;
    deepest = std::max(deepest, depth);
    if (value->IsArray()) {
      for (const auto& item : value->GetArray()) open.push_back({&item, depth + 1});
    } else {
      for (const auto& member : value->GetObject()) open.push_back({&member.value, depth + 1});
    }
  }
  return deepest;
}

std::optional<std::string> Member(const rapidjson::Value& object, const char* name) {
  const auto it = object.FindMember(name);
  if (it == object.MemberEnd() || !it->value.IsString()) return std::nullopt;
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

// A "\u" escape of a surrogate: the reader mends a lone one, which RapidJSON
// refuses or keeps as it stands, so the two are not compared on such text.
bool HasSurrogateEscape(std::string_view text) {
  for (size_t at = text.find("\\u"); at != std::string_view::npos; at = text.find("\\u", at + 1)) {
    if (at + 3 < text.size() && (text[at + 2] == 'd' || text[at + 2] == 'D') &&
        std::string_view("89abcdefABCDEF").find(text[at + 3]) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const core::ParsedReply got = core::ReadUpdateDescription(text);
  // Whatever follows the value is ignored.
  if (got.root != ReplyRoot::kNoValue) {
    const std::string longer = std::string(text) + std::string(1500, '[') + "\"";
    const core::ParsedReply again = core::ReadUpdateDescription(longer);
    Check(again.root == got.root && again.description.DownloadURL == got.description.DownloadURL);
  }
  if (HasSurrogateEscape(text)) return 0;

  std::string_view json = text;
  if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag>(json.data(), json.size());
  if (doc.HasParseError() || Depth(doc) > kMaxDepth) {
    Check(got.root == ReplyRoot::kNoValue);
    return 0;
  }
  if (!doc.IsObject()) {
    Check(got.root == ReplyRoot::kOther);
    return 0;
  }
  Check(got.root == ReplyRoot::kObject);
  const core::UpdateDescription& d = got.description;
  Check(d.Version == Member(doc, "Version").value_or(""));
  Check(d.NewVersionDes == Member(doc, "NewVersionDes").value_or(""));
  const std::optional<std::string> need = Member(doc, "NeedUpdate");
  const std::optional<std::string> force = Member(doc, "ForceUpdate");
  Check(d.NeedUpdate == (need ? core::StrToIntDef(*need, 0) : 0));
  Check(d.ForceUpdate == (force ? core::StrToIntDef(*force, 1) : 0));
  const std::optional<std::string> url = Member(doc, "DownloadURL");
  Check(d.HasDownloadURL == url.has_value() && d.DownloadURL == url.value_or(""));
  Check(d.Param == (url ? Member(doc, "Param").value_or("") : ""));
  return 0;
}

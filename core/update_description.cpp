// Reading the update description (JSON) and deciding whether it offers an update.
#include "core/update_description.h"

#include <cstring>
#include <optional>
#include <utility>

#include <rapidjson/memorystream.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/reader.h>

#include "core/numbers.h"
#include "core/version.h"

namespace core {
namespace {

// Iterative parsing: deep nesting is no stack overflow; whatever follows the
// value is not read.
constexpr unsigned kParseFlags = rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag;

// Far deeper than any description. The reader keeps a little state for every
// open level, so a hostile value of brackets alone stops here.
constexpr int kMaxDepth = 1000;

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

// An escaped surrogate without its partner becomes U+FFFD, which reaches the
// code page as its replacement character, instead of failing the whole reply.
// Returns the mended copy, or nullopt when there is nothing to mend. Escapes
// are found from backslash to backslash: until the value's first error every
// backslash opens an escape inside a string, and what follows an error or the
// value is never read.
std::optional<std::string> MendLoneSurrogates(std::string_view utf8) {
  std::optional<std::string> mended;
  const char* const begin = utf8.data();
  const char* const end = begin + utf8.size();
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\\', end - p))) != nullptr;) {
    const size_t at = static_cast<size_t>(p - begin);
    const int unit = EscapedUnit(utf8, at);
    if (unit < 0) {
      p += p + 1 < end ? 2 : 1;  // a one-character escape
      continue;
    }
    if (IsHigh(unit) && IsLow(EscapedUnit(utf8, at + 6))) {
      p += 12;  // a whole pair
      continue;
    }
    if (IsHigh(unit) || IsLow(unit)) {
      if (!mended) mended.emplace(utf8);
      mended->replace(at + 2, 4, "FFFD");
    }
    p += 6;
  }
  return mended;
}

// The members that the description reads, in the order it reads them.
enum Member { kVersion, kNeedUpdate, kForceUpdate, kNewVersionDes, kDownloadURL, kParam, kMemberCount };
constexpr std::string_view kMemberNames[kMemberCount] = {"Version",       "NeedUpdate",  "ForceUpdate",
                                                         "NewVersionDes", "DownloadURL", "Param"};

// Walks the reply's value as it is read and keeps only the texts of the
// members that count: at the top level of the root object, the first
// occurrence of each name, when that one is a string.
class DescriptionHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DescriptionHandler> {
 public:
  ReplyRoot Root() const { return root_; }
  // Hands over the member's text, or nullopt when it is absent or not a string.
  std::optional<std::string> TakeText(Member m) { return std::move(texts_[m]); }
  // A kept text holds a surrogate as RapidJSON writes a lone escaped low one.
  bool KeptASurrogate() const { return kept_a_surrogate_; }

  // null, true, false and numbers.
  bool Default() {
    Value();
    return true;
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    if (const std::optional<Member> m = Value()) {
      texts_[*m].emplace(text, length);
      kept_a_surrogate_ = kept_a_surrogate_ || HoldsASurrogate(*texts_[*m]);
    }
    return true;
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    if (depth_ != 1) return true;
    key_.reset();
    const std::string_view name(text, length);
    for (int m = 0; m < kMemberCount; ++m) {
      if (name == kMemberNames[m] && !settled_[m]) key_ = static_cast<Member>(m);
    }
    return true;
  }
  bool StartObject() { return Open(ReplyRoot::kObject); }
  bool StartArray() { return Open(ReplyRoot::kOther); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool EndArray(rapidjson::SizeType) { return Close(); }

 private:
  // A value begins: at the top, it is the root; at the root object's level,
  // it settles the member of its key, which it returns.
  std::optional<Member> Value() {
    if (depth_ == 0) root_ = ReplyRoot::kOther;
    if (depth_ != 1 || !key_) return std::nullopt;
    const Member m = *key_;
    settled_[m] = true;
    key_.reset();
    return m;
  }
  bool Open(ReplyRoot kind) {
    Value();
    if (depth_ == 0) root_ = kind;
    return ++depth_ <= kMaxDepth;
  }
  bool Close() {
    --depth_;
    return true;
  }
  // ED A0..BF opens the UTF-8 form of a surrogate.
  static bool HoldsASurrogate(std::string_view text) {
    for (size_t at = text.find('\xED'); at != std::string_view::npos; at = text.find('\xED', at + 1)) {
      if (at + 1 < text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xE0) == 0xA0) return true;
    }
    return false;
  }

  ReplyRoot root_ = ReplyRoot::kNoValue;
  int depth_ = 0;
  std::optional<Member> key_;  // the member that the next value settles
  bool settled_[kMemberCount] = {};
  std::optional<std::string> texts_[kMemberCount];
  bool kept_a_surrogate_ = false;
};

// Reads the value at the start of `json` into `handler`.
rapidjson::ParseErrorCode Walk(std::string_view json, DescriptionHandler& handler) {
  rapidjson::MemoryStream bytes(json.data(), json.size());
  rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
  rapidjson::Reader reader;
  return reader.Parse<kParseFlags>(stream, handler).Code();
}

}  // namespace

ParsedReply ReadUpdateDescription(std::string_view utf8, const TextConversion& to_host) {
  ParsedReply result;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);

  DescriptionHandler members;
  rapidjson::ParseErrorCode error = Walk(utf8, members);
  // RapidJSON refuses a lone escaped high surrogate and keeps a low one as it
  // stands: only then is the reply copied, mended and read again.
  if (error == rapidjson::kParseErrorStringUnicodeSurrogateInvalid || (!error && members.KeptASurrogate())) {
    if (const std::optional<std::string> mended = MendLoneSurrogates(utf8)) {
      members = DescriptionHandler();
      error = Walk(*mended, members);
    }
  }
  if (error) return result;
  result.root = members.Root();
  if (result.root != ReplyRoot::kObject) return result;

  const auto text = [&](Member m) {
    std::optional<std::string> t = members.TakeText(m);
    if (t && to_host) t = to_host(*t);
    return t;
  };
  const auto flag = [&](Member m, int32_t fallback_for_text) {
    const std::optional<std::string> t = text(m);
    return t ? StrToIntDef(*t, fallback_for_text) : 0;
  };
  UpdateDescription& d = result.description;
  d.Version = text(kVersion).value_or(std::string());
  d.NeedUpdate = flag(kNeedUpdate, 0);
  d.ForceUpdate = flag(kForceUpdate, 1);
  d.NewVersionDes = text(kNewVersionDes).value_or(std::string());
  const std::optional<std::string> url = text(kDownloadURL);
  d.HasDownloadURL = url.has_value();
  if (!url) return result;  // nothing is offered; Param is not read
  d.DownloadURL = *url;
  d.Param = text(kParam).value_or(std::string());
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

// libFuzzer target: URL reading, Location resolution (against a fixed base and
// a fuzzed one) and the request bytes must never crash; no URL may put a line
// break into the request head, and a Location that names no host of its own
// keeps the base's host and leaves no dot segments in the path.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/http_request.h"
#include "core/url.h"
#include "tests/core/fuzz/pieces.h"

namespace {

using fuzz::Check;

void CheckRequest(const core::Url& url) {
  Check(!url.path_and_query.empty() && url.path_and_query[0] == '/');
  const std::string request = core::BuildGetRequest(url);
  // Exactly six lines and the empty line: nothing in the URL may add one.
  size_t lines = 0;
  for (size_t at = 0; (at = request.find('\n', at)) != std::string::npos; ++at) ++lines;
  Check(lines == 7 && request.find('\r') == request.find("\r\n"));
}

bool SameUrl(const core::Url& a, const core::Url& b) {
  return a.scheme == b.scheme && a.host == b.host && a.ipv6 == b.ipv6 && a.port == b.port &&
         a.path_and_query == b.path_and_query;
}

// Whether the Location names a host of its own: "scheme://" or "//" after
// backslashes are read as slashes.
bool NamesAHost(std::string location) {
  for (char& c : location) c = c == '\\' ? '/' : c;
  if (location.compare(0, 2, "//") == 0) return true;
  const size_t colon = location.find("://");
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char c = location[i];
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!(alpha || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))) return false;
  }
  return true;
}

bool HasDotSegment(std::string_view path_and_query) {
  const std::string_view path = path_and_query.substr(0, path_and_query.find('?'));
  size_t at = 0;
  while (at <= path.size()) {
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string_view segment = path.substr(at, end - at);
    if (segment == "." || segment == "..") return true;
    at = end + 1;
  }
  return false;
}

void CheckResolution(const core::Url& base, std::string_view location) {
  // The empty Location is the base itself.
  const std::optional<core::Url> self = core::ParseUrl(core::ResolveLocation(base, ""));
  Check(self && SameUrl(*self, base));

  const std::optional<core::Url> next = core::ParseUrl(core::ResolveLocation(base, location));
  if (!next) return;
  CheckRequest(*next);
  if (NamesAHost(std::string(location))) return;
  Check(next->scheme == base.scheme && next->Authority() == base.Authority());
  // A relative path is merged with the base's folder and its dots resolved.
  if (location.empty() || location[0] == '#' || location[0] == '?' || location[0] == '/' ||
      location[0] == '\\') {
    return;
  }
  Check(!HasDotSegment(next->path_and_query));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<core::Url> url = core::ParseUrl(text)) CheckRequest(*url);

  static const core::Url fixed = *core::ParseUrl("http://user@h:81/a/b/c.json?x=1");
  CheckResolution(fixed, text);

  // "base LF location": resolution against a base of the input's own.
  const size_t lf = text.find('\n');
  if (lf == std::string_view::npos) return 0;
  if (const std::optional<core::Url> base = core::ParseUrl(text.substr(0, lf))) {
    CheckRequest(*base);
    CheckResolution(*base, text.substr(lf + 1));
  }
  return 0;
}

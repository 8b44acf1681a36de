// libFuzzer target: URL reading, Location resolution and the request bytes
// must never crash, and no URL may put a line break into the request head.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/http_request.h"
#include "core/url.h"

namespace {

void CheckRequest(const core::Url& url) {
  if (url.pathAndQuery.empty() || url.pathAndQuery[0] != '/') std::abort();
  const std::string request = core::BuildGetRequest(url);
  // Exactly six lines and the empty line: nothing in the URL may add one.
  size_t lines = 0;
  for (size_t at = 0; (at = request.find('\n', at)) != std::string::npos; ++at) ++lines;
  if (lines != 7 || request.find('\r') != request.find("\r\n")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<core::Url> url = core::ParseUrl(text)) CheckRequest(*url);

  static const core::Url base = *core::ParseUrl("http://user@h:81/a/b/c.json?x=1");
  if (const std::optional<core::Url> next = core::ParseUrl(core::ResolveLocation(base, text))) {
    CheckRequest(*next);
  }
  return 0;
}

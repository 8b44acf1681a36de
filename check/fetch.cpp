// The fetch of one check's update description: the GET, UTF-8 to the ANSI code page, the cut.
#include "check/fetch.h"

#include <exception>

#include "core/utf8.h"
#include "win/http_client.h"
#include "win/text.h"

std::string GetUpdateInfoText(const std::string& url) {
  try {
    std::string body;
    if (std::optional<std::string> fetched = win::HttpGet(url)) body = std::move(*fetched);
    return core::CutAtFirstBrace(win::WideToAnsi(core::DecodeUtf8(body)));
  } catch (const std::exception&) {
    // Out of memory: the check ends as after any other failure.
    return std::string();
  }
}

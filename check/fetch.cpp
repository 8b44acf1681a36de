// The fetch of one check's update description: the GET, UTF-8 to the ANSI code page, the cut.
#include "check/fetch.h"

#include <exception>
#include <utility>

#include "core/utf8.h"
#include "win/http_client.h"
#include "win/text.h"

std::string GetUpdateInfoText(const std::string& url) {
  try {
    std::string body;
    if (std::optional<std::string> fetched = win::HttpGet(url)) body = std::move(*fetched);
    // Each form goes as soon as the next exists; the cut is made in place.
    return core::CutAtFirstBrace(win::DecodeUtf8ToAnsi(std::move(body)));
  } catch (const std::exception&) {
    // Out of memory: the check ends as after any other failure.
    return std::string();
  }
}

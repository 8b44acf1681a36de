// The download library's GET: its redirect and time-out rules, and its outcomes as NetDownError.
#include "companion/QvDownload/http_download.h"

#include "companion/QvDownload/QvDownload.h"

namespace qvdown {
namespace {

win::HttpRules DownloadRules() {
  win::HttpRules rules;
  rules.max_redirects = 5;
  rules.other_schemes_with_port = false;
  rules.location_makes_redirect = false;
  // A fresh connection per hop: the redirect's body is not read.
  rules.drop_redirect_body = false;
  // An installer may be of any size: it goes to a file, not to memory.
  rules.max_body = UINT64_MAX;
  // A download cut short must never pass for a whole one.
  rules.when_short = core::HttpBodyReader::ShortBody::kFails;
  return rules;
}

int32_t ErrorOf(const win::HttpResult& result) {
  switch (result.error) {
    case win::HttpError::kNone: return NETDOWN_ERROR_NONE;
    case win::HttpError::kBadUrl: return NETDOWN_ERROR_BAD_URL;
    case win::HttpError::kResolve: return NETDOWN_ERROR_RESOLVE;
    case win::HttpError::kConnect: return NETDOWN_ERROR_CONNECT;
    case win::HttpError::kTimedOut: return NETDOWN_ERROR_TIMEOUT;
    case win::HttpError::kNetwork: return NETDOWN_ERROR_NETWORK;
    case win::HttpError::kBadReply: return NETDOWN_ERROR_BAD_REPLY;
    case win::HttpError::kNoLocation:
    case win::HttpError::kTooManyRedirects: return NETDOWN_ERROR_REDIRECTS;
    case win::HttpError::kStatus: return NETDOWN_ERROR_HTTP_STATUS + result.status;
    case win::HttpError::kRefused: return NETDOWN_ERROR_FILE;
    case win::HttpError::kStopped: return NETDOWN_ERROR_STOPPED;
  }
  return NETDOWN_ERROR_NETWORK;
}

}  // namespace

int32_t HttpDownload(const std::string& url, win::HttpReceiver& receiver) {
  return ErrorOf(win::HttpGetStreamed(url, receiver, DownloadRules()));
}

}  // namespace qvdown

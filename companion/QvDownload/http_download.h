#pragma once
// The download library's GET: the shared HTTP client under this library's rules.
#include <cstdint>
#include <string>

#include "win/http_client.h"

namespace qvdown {

// GETs `url`, following up to five redirects (3xx only, their bodies not
// read), and streams the final body to `receiver`; a body cut short fails.
// NETDOWN_ERROR_NONE once the whole body has been handed on; otherwise the
// NetDownError that ended it (NETDOWN_ERROR_STOPPED when stopped,
// NETDOWN_ERROR_FILE when the receiver turned the body down).
int32_t HttpDownload(const std::string& url, win::HttpReceiver& receiver);

}  // namespace qvdown

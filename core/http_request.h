#pragma once
// The bytes of the GET that the update check sends.
#include <string>

#include "core/url.h"

namespace core {

// The bytes of the GET that the update check sends for `url`: the request line
// (path and query as they stand, HTTP/1.1) and, in this order, Content-Type,
// Host (with ":port" unless the URL writes its port as "80" or names none),
// Accept, Accept-Encoding and User-Agent, then the empty line. No body, and no
// Connection, Content-Length, Cookie or Authorization header.
std::string BuildGetRequest(const Url& url);

}  // namespace core

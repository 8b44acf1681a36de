#pragma once
// A plain HTTP/1.1 GET over Winsock, sent straight to the URL's host: no proxy,
// no cookies, no credentials, no TLS.
#include <optional>
#include <string>

namespace win {

struct HttpTimeouts {
  unsigned long connectMs = 5000;       // to establish each TCP connection
  unsigned long readMs = 5000;          // for each wait for data of a reply
  unsigned long redirectReadMs = 4000;  // for each wait while a redirect's body is dropped
};

// Redirects followed by one GET; the next one ends it with an empty body.
constexpr int kMaxFollowedRedirects = 14;

// The body of the final reply to a GET of `url`, byte for byte, or nullopt when
// the fetch fails:
// - an https URL (also as a redirect target) fails before any connection; any
//   other scheme but http fails unless the URL names a port, and then goes out
//   as plain HTTP;
// - the host resolves to IPv4 only ("[v6]" is an IPv6 literal); a refused or
//   late connection, a read time-out, a network error, a broken reply or a
//   kept body above the reader's cap fails;
// - a redirect (3xx but 304, or any reply with a Location) is followed with a
//   fresh connection and a new GET after its body has been dropped; the
//   fifteenth gives an empty body;
// - the final reply succeeds with a status from 200 to 299 other than 204.
std::optional<std::string> HttpGet(const std::string& url, const HttpTimeouts& timeouts = {});

}  // namespace win

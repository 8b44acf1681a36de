#pragma once
// The one HTTP/1.1 GET client over Winsock, for the update check and the download library.
// Sent straight to the URL's host: no proxy, no cookies, no credentials, no
// TLS. Redirects are followed with a fresh connection and a new GET, and the
// final body is handed on piece by piece as it arrives. Every wait is bounded
// and cut into short slices, so that a stop is noticed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/http_body.h"
#include "core/http_reply.h"

namespace win {

struct HttpTimeouts {
  unsigned long connect_ms = 5000;       // to establish each TCP connection
  unsigned long read_ms = 5000;          // for each wait for data of a reply
  unsigned long redirect_read_ms = 4000;  // for each wait while a redirect's body is dropped
};

// Redirects followed by the check's GET; the next one ends it with an empty body.
constexpr int kMaxFollowedRedirects = 14;

// How a GET goes where its users differ; the defaults are the update check's.
struct HttpRules {
  HttpTimeouts timeouts;
  unsigned long slice_ms = 100;  // how often a wait asks whether to stop
  // Redirects followed; the next one ends the GET with kTooManyRedirects.
  int max_redirects = kMaxFollowedRedirects;
  // A URL of another scheme than http (https never) that names a port goes
  // out as plain HTTP; else it fails.
  bool other_schemes_with_port = true;
  // A reply with a Location is a redirect whatever its status; else only a
  // 3xx other than 304 is.
  bool location_makes_redirect = true;
  // A redirect's body is read and dropped before the next GET (every wait up
  // to redirect_read_ms, whatever goes wrong ignored); else its connection is
  // closed at once.
  bool drop_redirect_body = true;
  // A final body longer than this fails.
  uint64_t max_body = core::HttpReplyReader::kMaxBody;
  // What a close before the declared Content-Length means for the final body.
  core::HttpBodyReader::ShortBody when_short = core::HttpBodyReader::ShortBody::kTakenAsReceived;
};

enum class HttpError {
  kNone,
  kBadUrl,            // unreadable, https, or a scheme the rules refuse (also a redirect's target)
  kResolve,           // the host has no address
  kConnect,           // refused, or not connected within connect_ms
  kTimedOut,          // no data within read_ms
  kNetwork,           // Winsock, sending or receiving failed
  kBadReply,          // unreadable reply, a body that its framing or max_body fails
  kNoLocation,        // a redirect that names nowhere to go
  kTooManyRedirects,  // one redirect more than max_redirects
  kStatus,            // a final status other than 2xx, or 204
  kRefused,           // the receiver turned the body down
  kStopped,           // the receiver asked to stop
};

struct HttpResult {
  HttpError error = HttpError::kNone;
  int status = 0;  // of the last reply whose head was read
};

// What one GET tells its owner and asks it, all on the GET's thread.
class HttpReceiver {
 public:
  virtual ~HttpReceiver() = default;
  // Asked before each connection and at least once per slice of every wait.
  virtual bool StopRequested() { return false; }
  // A connection is about to be made (the first, and one after each redirect).
  virtual void OnConnecting() {}
  // Called at least once per slice while the GET waits or receives.
  virtual void OnTick() {}
  // The final reply is good and its body follows; `total` when its framing
  // declares it. false ends the GET with kRefused.
  virtual bool OnBodyStart(std::optional<uint64_t> total) {
    (void)total;
    return true;
  }
  // The next bytes of the final body; false ends the GET with kRefused.
  virtual bool OnBodyBytes(std::string_view bytes) = 0;
};

// GETs `url` by `rules`, following redirects, and streams the final body to
// `receiver`: kNone once the whole body has been handed on.
HttpResult HttpGetStreamed(const std::string& url, HttpReceiver& receiver, const HttpRules& rules = {});

// The update check's fetch: the body of the final reply to a GET of `url`,
// byte for byte, or nullopt when the fetch fails:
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

#pragma once
// Reading a URL as the update check and the download library do.
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A URL as the update check reads it: scheme "://", optional "user:password@"
// (skipped), host (an IPv6 address in square brackets), optional ":" port,
// path, optional "?" query, optional "#" fragment. Every backslash counts as a
// slash.
struct Url {
  std::string scheme;        // as written, letter case kept
  std::string host;          // without the brackets of an IPv6 address
  bool ipv6 = false;         // the host was written in square brackets
  std::string port;          // as written; empty when the URL names none
  std::string path_and_query;  // as it stands, "/" when the URL has no path; no fragment

  bool IsHttp() const;   // scheme "http" in any letter case
  bool IsHttps() const;  // scheme "https" in any letter case
  // The port to connect to: the one written, else 80.
  unsigned short PortNumber() const;
  // "host", "[v6]", plus ":port" when a port is written: the URL's authority
  // without its user part, as a Location is resolved against.
  std::string Authority() const;
};

// Reads `text`; nullopt when it has no "scheme://", no host, a port that is not
// a number from 1 to 65535, an unclosed "[", or a control character (which
// could never go out on a request line and could forge header lines).
std::optional<Url> ParseUrl(std::string_view text);

// The URL that a Location header value names, taken relative to `base`, the URL
// that the redirect answers: absolute ("scheme://..."), scheme-relative
// ("//host/x"), absolute path ("/x"), query only ("?q"), fragment only or
// empty (the base itself), else a path relative to the base's folder, with
// "." and ".." segments of the merged path resolved.
std::string ResolveLocation(const Url& base, std::string_view location);

}  // namespace core

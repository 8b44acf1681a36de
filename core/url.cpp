// Reading a URL as the update check and the download library do.
#include "core/url.h"

#include <algorithm>

#include "core/ascii.h"

namespace core {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of a leading "scheme://", 0 when the text does not start with one.
size_t SchemePrefixLength(std::string_view text) {
  if (text.empty() || !IsAlpha(text[0])) return 0;
  size_t i = 1;
  while (i < text.size() &&
         (IsAlpha(text[i]) || IsDigit(text[i]) || text[i] == '+' || text[i] == '-' ||
          text[i] == '.')) {
    ++i;
  }
  return text.substr(i, 3) == "://" ? i + 3 : 0;
}

std::string Slashed(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// Resolves "." and ".." segments of a merged path, so that "a/../b" cannot
// climb above the root.
std::string RemoveDotSegments(std::string_view path) {
  std::string out;
  std::string_view in = path;
  while (!in.empty()) {
    if (in.substr(0, 3) == "../") {
      in.remove_prefix(3);
    } else if (in.substr(0, 2) == "./") {
      in.remove_prefix(2);
    } else if (in.substr(0, 3) == "/./") {
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.substr(0, 4) == "/../" || in == "/..") {
      if (in == "/..") {
        in = "/";
      } else {
        in.remove_prefix(3);
      }
      const size_t slash = out.rfind('/');
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (in == "." || in == "..") {
      in = std::string_view();
    } else {
      const size_t next = in.find('/', 1);
      const size_t take = next == std::string_view::npos ? in.size() : next;
      out.append(in.substr(0, take));
      in.remove_prefix(take);
    }
  }
  return out;
}

}  // namespace

bool Url::IsHttp() const { return EqualsNoCase(scheme, "http"); }
bool Url::IsHttps() const { return EqualsNoCase(scheme, "https"); }

unsigned short Url::PortNumber() const {
  if (port.empty()) return 80;
  unsigned value = 0;
  for (char c : port) value = value * 10 + static_cast<unsigned>(c - '0');
  return static_cast<unsigned short>(value);
}

std::string Url::Authority() const {
  std::string out = ipv6 ? "[" + host + "]" : host;
  if (!port.empty()) out += ":" + port;
  return out;
}

std::optional<Url> ParseUrl(std::string_view raw) {
  for (char c : raw) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return std::nullopt;
  }
  const std::string text = Slashed(raw);
  const size_t prefix = SchemePrefixLength(text);
  if (prefix == 0) return std::nullopt;

  Url url;
  url.scheme = text.substr(0, prefix - 3);

  std::string_view rest(text);
  rest.remove_prefix(prefix);
  const size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, authority_end);
  std::string_view tail = rest.substr(authority_end);

  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);

  std::string_view port_text;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    url.host = std::string(authority.substr(1, close - 1));
    url.ipv6 = true;
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      port_text = after.substr(1);
    }
  } else {
    const size_t colon = authority.find(':');
    url.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) port_text = authority.substr(colon + 1);
  }
  if (url.host.empty()) return std::nullopt;

  if (!port_text.empty()) {
    unsigned value = 0;
    for (char c : port_text) {
      if (!IsDigit(c)) return std::nullopt;
      value = value * 10 + static_cast<unsigned>(c - '0');
      if (value > 65535) return std::nullopt;
    }
    if (value == 0) return std::nullopt;
    url.port = std::string(port_text);
  }

  tail = tail.substr(0, tail.find('#'));
  if (tail.empty() || tail[0] == '?') {
    url.path_and_query = "/" + std::string(tail);
  } else {
    url.path_and_query = std::string(tail);
  }
  return url;
}

std::string ResolveLocation(const Url& base, std::string_view raw_location) {
  const std::string location = Slashed(raw_location);
  if (SchemePrefixLength(location) != 0) return location;
  if (location.compare(0, 2, "//") == 0) return base.scheme + ":" + location;

  const std::string origin = base.scheme + "://" + base.Authority();
  if (!location.empty() && location[0] == '/') return origin + location;

  const std::string base_path = base.path_and_query.substr(0, base.path_and_query.find('?'));
  if (location.empty() || location[0] == '#') return origin + base.path_and_query;
  if (location[0] == '?') return origin + base_path + location;

  const size_t path_end = std::min(location.find_first_of("?#"), location.size());
  const std::string folder = base_path.substr(0, base_path.rfind('/') + 1);
  return origin + RemoveDotSegments(folder + location.substr(0, path_end)) +
         location.substr(path_end);
}

}  // namespace core

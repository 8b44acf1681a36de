#include "win/http_client.h"

#include "core/http_reply.h"
#include "core/http_request.h"
#include "core/url.h"
#include "win/socket.h"

namespace win {
namespace {

enum class Until { kHead, kEnd };

// Feeds the reader from the connection until the head or the whole reply has
// been read; false when that part failed or a wait ran out or broke. (A head
// may be whole although its body already failed by its declared size.)
bool Read(TcpConnection& connection, core::HttpReplyReader& reader, Until until,
          unsigned long timeoutMs, std::string& buffer) {
  for (;;) {
    if (until == Until::kHead && reader.HeadComplete()) return true;
    if (reader.Failed()) return false;
    if (until == Until::kEnd && reader.Done()) return true;
    size_t received = 0;
    switch (connection.Receive(buffer.data(), buffer.size(), &received, timeoutMs)) {
      case IoStatus::kOk:
        reader.Feed(std::string_view(buffer.data(), received));
        break;
      case IoStatus::kClosed:
        reader.FeedEnd();
        break;
      case IoStatus::kTimedOut:
      case IoStatus::kError:
        return false;
    }
  }
}

}  // namespace

std::optional<std::string> HttpGet(const std::string& url, const HttpTimeouts& timeouts) {
  WinsockSession winsock;
  if (!winsock.ok()) return std::nullopt;

  std::string buffer(16 * 1024, '\0');
  std::string current = url;
  int redirects = 0;
  for (;;) {
    const std::optional<core::Url> target = core::ParseUrl(current);
    if (!target || target->IsHttps()) return std::nullopt;
    if (!target->IsHttp() && target->port.empty()) return std::nullopt;

    const std::optional<SocketAddress> address =
        ResolveHost(target->host, target->ipv6, target->PortNumber());
    if (!address) return std::nullopt;
    std::optional<TcpConnection> connection = TcpConnection::Connect(*address, timeouts.connectMs);
    if (!connection) return std::nullopt;
    if (!connection->SendAll(core::BuildGetRequest(*target), timeouts.readMs)) return std::nullopt;

    core::HttpReplyReader reader;
    if (!Read(*connection, reader, Until::kHead, timeouts.readMs, buffer)) return std::nullopt;

    if (reader.IsRedirect()) {
      if (++redirects > kMaxFollowedRedirects) return std::string();
      // A 3xx without a Location names nowhere to go.
      const std::optional<std::string> location = reader.Header("Location");
      if (!location) return std::nullopt;
      // The body is dropped; whatever goes wrong with it does not matter.
      Read(*connection, reader, Until::kEnd, timeouts.redirectReadMs, buffer);
      current = core::ResolveLocation(*target, *location);
      continue;
    }

    const int status = reader.Status();
    if (status < 200 || status > 299 || status == 204) return std::nullopt;
    if (!Read(*connection, reader, Until::kEnd, timeouts.readMs, buffer)) return std::nullopt;
    return reader.Body();
  }
}

}  // namespace win

#include "companion/QvDownload/http_download.h"

#include <windows.h>

#include "companion/QvDownload/QvDownload.h"
#include "core/http_body.h"
#include "core/http_reply.h"
#include "core/http_request.h"
#include "core/url.h"
#include "win/socket.h"

namespace qvdown {
namespace {

constexpr size_t kBufferSize = 64 * 1024;

// One connection's reading, in slices of the stop check.
class Reader {
 public:
  Reader(win::TcpConnection& connection, DownloadReceiver& receiver, const DownloadLimits& limits)
      : connection_(connection), receiver_(receiver), limits_(limits), buffer_(kBufferSize, '\0') {}

  enum class Result { kData, kClosed, kStopped, kTimedOut, kError };

  // Waits up to readMs for the next bytes; with kData they are in Data().
  Result Next() {
    const ULONGLONG deadline = GetTickCount64() + limits_.readMs;
    for (;;) {
      if (receiver_.StopRequested()) return Result::kStopped;
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline) return Result::kTimedOut;
      const unsigned long slice =
          static_cast<unsigned long>(deadline - now < limits_.sliceMs ? deadline - now : limits_.sliceMs);
      size_t received = 0;
      const win::IoStatus status = connection_.Receive(buffer_.data(), buffer_.size(), &received, slice);
      receiver_.OnTick();
      switch (status) {
        case win::IoStatus::kOk:
          size_ = received;
          return Result::kData;
        case win::IoStatus::kClosed:
          return Result::kClosed;
        case win::IoStatus::kError:
          return Result::kError;
        case win::IoStatus::kTimedOut:
          break;
      }
    }
  }

  std::string_view Data() const { return std::string_view(buffer_.data(), size_); }

 private:
  win::TcpConnection& connection_;
  DownloadReceiver& receiver_;
  const DownloadLimits& limits_;
  std::string buffer_;
  size_t size_ = 0;
};

int32_t ErrorOf(Reader::Result result) {
  switch (result) {
    case Reader::Result::kStopped: return NETDOWN_ERROR_STOPPED;
    case Reader::Result::kTimedOut: return NETDOWN_ERROR_TIMEOUT;
    case Reader::Result::kClosed: return NETDOWN_ERROR_BAD_REPLY;
    default: return NETDOWN_ERROR_NETWORK;
  }
}

// Reads the reply head. It is fed byte by byte, so that the bytes after it,
// the start of the body, stay in `rest`.
int32_t ReadHead(Reader& reader, core::HttpReplyReader& head, std::string& rest) {
  for (;;) {
    const Reader::Result result = reader.Next();
    if (result == Reader::Result::kClosed) return NETDOWN_ERROR_BAD_REPLY;
    if (result != Reader::Result::kData) return ErrorOf(result);
    const std::string_view data = reader.Data();
    for (size_t i = 0; i < data.size(); ++i) {
      head.Feed(data.substr(i, 1));
      if (head.Failed()) return NETDOWN_ERROR_BAD_REPLY;
      if (head.HeadComplete()) {
        rest.assign(data.substr(i + 1));
        return NETDOWN_ERROR_NONE;
      }
    }
  }
}

int32_t StreamBody(Reader& reader, core::HttpBodyReader& decoder, std::string_view first,
                   DownloadReceiver& receiver) {
  std::string body;
  body.reserve(kBufferSize);
  std::string_view bytes = first;
  for (;;) {
    decoder.Feed(bytes, &body);
    if (!body.empty()) {
      if (const int32_t error = receiver.OnBodyBytes(body)) return error;
      body.clear();
    }
    if (decoder.Failed()) return NETDOWN_ERROR_BAD_REPLY;
    if (decoder.Done()) return NETDOWN_ERROR_NONE;
    const Reader::Result result = reader.Next();
    if (result == Reader::Result::kClosed) {
      decoder.FeedEnd();
      return decoder.Done() ? NETDOWN_ERROR_NONE : NETDOWN_ERROR_BAD_REPLY;
    }
    if (result != Reader::Result::kData) return ErrorOf(result);
    bytes = reader.Data();
  }
}

}  // namespace

int32_t HttpDownload(const std::string& url, DownloadReceiver& receiver, const DownloadLimits& limits) {
  win::WinsockSession winsock;
  if (!winsock.ok()) return NETDOWN_ERROR_NETWORK;

  std::string current = url;
  for (int redirects = 0;; ++redirects) {
    if (receiver.StopRequested()) return NETDOWN_ERROR_STOPPED;
    const std::optional<core::Url> target = core::ParseUrl(current);
    if (!target || !target->IsHttp()) return NETDOWN_ERROR_BAD_URL;

    receiver.OnConnecting();
    const std::optional<win::SocketAddress> address =
        win::ResolveHost(target->host, target->ipv6, target->PortNumber());
    if (!address) return NETDOWN_ERROR_RESOLVE;
    if (receiver.StopRequested()) return NETDOWN_ERROR_STOPPED;
    std::optional<win::TcpConnection> connection =
        win::TcpConnection::Connect(*address, limits.connectMs, [&] { return receiver.StopRequested(); });
    if (receiver.StopRequested()) return NETDOWN_ERROR_STOPPED;
    if (!connection) return NETDOWN_ERROR_CONNECT;
    if (!connection->SendAll(core::BuildGetRequest(*target), limits.readMs)) return NETDOWN_ERROR_NETWORK;

    Reader reader(*connection, receiver, limits);
    // Only the head goes through the reader: no body limit applies there.
    core::HttpReplyReader head(SIZE_MAX);
    std::string rest;
    if (const int32_t error = ReadHead(reader, head, rest)) return error;

    const int status = head.Status();
    if (status >= 300 && status <= 399 && status != 304) {
      const std::optional<std::string> location = head.Header("Location");
      if (!location || redirects >= limits.maxRedirects) return NETDOWN_ERROR_REDIRECTS;
      // A fresh connection per hop: the redirect's body is not read.
      current = core::ResolveLocation(*target, *location);
      continue;
    }
    if (status < 200 || status > 299 || status == 204) return NETDOWN_ERROR_HTTP_STATUS + status;

    // A download cut short must never pass for a whole one.
    core::HttpBodyReader decoder = head.BodyFraming(core::HttpBodyReader::ShortBody::kFails);
    if (const int32_t error = receiver.OnBodyStart(decoder.DeclaredLength())) return error;
    return StreamBody(reader, decoder, rest, receiver);
  }
}

}  // namespace qvdown

// The one HTTP/1.1 GET client over Winsock: connect, send, read, redirect, hand on the body.
#include "win/http_client.h"

#include <windows.h>

#include <algorithm>

#include "core/http_request.h"
#include "core/url.h"
#include "win/socket.h"

namespace win {
namespace {

constexpr size_t kBufferSize = 64 * 1024;
// A dropped body is bounded like a kept one, or a server could keep the GET
// reading it for ever.
constexpr uint64_t kMaxDroppedBody = core::HttpReplyReader::kMaxBody;

// One connection's reading, each wait cut into slices that ask the receiver
// whether to stop.
class Reader {
 public:
  Reader(TcpConnection& connection, HttpReceiver& receiver, unsigned long slice_ms, std::string& buffer)
      : connection_(connection), receiver_(receiver), slice_ms_(slice_ms), buffer_(buffer) {}

  // Waits up to `timeout_ms` for the next bytes; kNone with them in Data(),
  // kNone with closed() once the peer has closed its side.
  HttpError Next(unsigned long timeout_ms) {
    const ULONGLONG deadline = GetTickCount64() + timeout_ms;
    for (;;) {
      if (receiver_.StopRequested()) return HttpError::kStopped;
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline) return HttpError::kTimedOut;
      const unsigned long slice = static_cast<unsigned long>(std::min<ULONGLONG>(deadline - now, slice_ms_));
      size_t received = 0;
      const IoStatus status = connection_.Receive(buffer_.data(), buffer_.size(), &received, slice);
      receiver_.OnTick();
      switch (status) {
        case IoStatus::kOk:
          size_ = received;
          return HttpError::kNone;
        case IoStatus::kClosed:
          size_ = 0;
          closed_ = true;
          return HttpError::kNone;
        case IoStatus::kError:
          return HttpError::kNetwork;
        case IoStatus::kTimedOut:
          break;
      }
    }
  }

  bool closed() const { return closed_; }
  std::string_view Data() const { return std::string_view(buffer_.data(), size_); }

 private:
  TcpConnection& connection_;
  HttpReceiver& receiver_;
  const unsigned long slice_ms_;
  std::string& buffer_;
  size_t size_ = 0;
  bool closed_ = false;
};

// Reads the reply's head; the bytes after it, the start of the body, are left
// in `rest`.
HttpError ReadHead(Reader& reader, core::HttpReplyReader& head, unsigned long timeout_ms,
                   std::string_view& rest) {
  for (;;) {
    if (const HttpError error = reader.Next(timeout_ms); error != HttpError::kNone) return error;
    if (reader.closed()) return HttpError::kBadReply;
    const std::string_view data = reader.Data();
    const size_t taken = head.FeedHead(data);
    if (head.HeadComplete()) {
      rest = data.substr(taken);
      return HttpError::kNone;
    }
    if (head.Failed()) return HttpError::kBadReply;
  }
}

// Reads the body that `decoder` frames, `first` its first bytes, and hands
// it to `receiver`, or drops it when there is none.
HttpError ReadBody(Reader& reader, core::HttpBodyReader& decoder, std::string_view first,
                   unsigned long timeout_ms, HttpReceiver* receiver) {
  std::string body;
  std::string_view bytes = first;
  for (;;) {
    decoder.Feed(bytes, receiver != nullptr ? &body : nullptr);
    if (!body.empty()) {
      if (!receiver->OnBodyBytes(body)) return HttpError::kRefused;
      body.clear();
    }
    if (decoder.Failed()) return HttpError::kBadReply;
    if (decoder.Done()) return HttpError::kNone;
    if (const HttpError error = reader.Next(timeout_ms); error != HttpError::kNone) return error;
    if (reader.closed()) {
      decoder.FeedEnd();
      return decoder.Done() ? HttpError::kNone : HttpError::kBadReply;
    }
    bytes = reader.Data();
  }
}

bool Fetchable(const core::Url& url, const HttpRules& rules) {
  if (url.IsHttp()) return true;
  return !url.IsHttps() && rules.other_schemes_with_port && !url.port.empty();
}

bool IsRedirect(const core::HttpReplyReader& head, const HttpRules& rules) {
  const int status = head.Status();
  return rules.location_makes_redirect ? head.IsRedirect() : status >= 300 && status <= 399 && status != 304;
}

}  // namespace

HttpResult HttpGetStreamed(const std::string& url, HttpReceiver& receiver, const HttpRules& rules) {
  WinsockSession winsock;
  if (!winsock.Ok()) return {HttpError::kNetwork};

  std::string buffer(kBufferSize, '\0');
  std::string current = url;
  for (int redirects = 0;;) {
    if (receiver.StopRequested()) return {HttpError::kStopped};
    const std::optional<core::Url> target = core::ParseUrl(current);
    if (!target || !Fetchable(*target, rules)) return {HttpError::kBadUrl};

    receiver.OnConnecting();
    const std::optional<SocketAddress> address =
        ResolveHost(target->host, target->ipv6, target->PortNumber());
    if (!address) return {HttpError::kResolve};
    if (receiver.StopRequested()) return {HttpError::kStopped};
    std::optional<TcpConnection> connection =
        TcpConnection::Connect(*address, rules.timeouts.connect_ms, [&] { return receiver.StopRequested(); });
    if (receiver.StopRequested()) return {HttpError::kStopped};
    if (!connection) return {HttpError::kConnect};
    if (!connection->SendAll(core::BuildGetRequest(*target), rules.timeouts.read_ms)) {
      return {HttpError::kNetwork};
    }

    Reader reader(*connection, receiver, rules.slice_ms, buffer);
    // Only the head goes through this reader; the body has a reader of its own.
    core::HttpReplyReader head(SIZE_MAX);
    std::string_view rest;
    if (const HttpError error = ReadHead(reader, head, rules.timeouts.read_ms, rest); error != HttpError::kNone) {
      return {error};
    }
    const int status = head.Status();

    if (IsRedirect(head, rules)) {
      if (++redirects > rules.max_redirects) return {HttpError::kTooManyRedirects, status};
      const std::optional<std::string> location = head.Header("Location");
      if (!location) return {HttpError::kNoLocation, status};
      if (rules.drop_redirect_body) {
        core::HttpBodyReader dropped =
            head.BodyFraming(core::HttpBodyReader::ShortBody::kTakenAsReceived).AtMost(kMaxDroppedBody);
        // Whatever goes wrong with the dropped body does not matter; a stop does.
        if (ReadBody(reader, dropped, rest, rules.timeouts.redirect_read_ms, nullptr) == HttpError::kStopped) {
          return {HttpError::kStopped, status};
        }
      }
      current = core::ResolveLocation(*target, *location);
      continue;
    }

    if (status < 200 || status > 299 || status == 204) return {HttpError::kStatus, status};
    core::HttpBodyReader decoder = head.BodyFraming(rules.when_short).AtMost(rules.max_body);
    if (!receiver.OnBodyStart(decoder.DeclaredLength())) return {HttpError::kRefused, status};
    return {ReadBody(reader, decoder, rest, rules.timeouts.read_ms, &receiver), status};
  }
}

std::optional<std::string> HttpGet(const std::string& url, const HttpTimeouts& timeouts) {
  class Collector : public HttpReceiver {
   public:
    // A declared length within the cap is taken at once, so that the body is
    // not moved, and held twice, as it grows.
    bool OnBodyStart(std::optional<uint64_t> total) override {
      if (total && *total <= core::HttpReplyReader::kMaxBody) body.reserve(static_cast<size_t>(*total));
      return true;
    }
    bool OnBodyBytes(std::string_view bytes) override {
      body.append(bytes);
      return true;
    }
    std::string body;
  };
  HttpRules rules;
  rules.timeouts = timeouts;
  Collector collector;
  switch (HttpGetStreamed(url, collector, rules).error) {
    case HttpError::kNone:
      return std::move(collector.body);
    case HttpError::kTooManyRedirects:
      return std::string();
    default:
      return std::nullopt;
  }
}

}  // namespace win

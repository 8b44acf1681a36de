#pragma once
// Winsock owners and a TCP connection with connect, send and receive time-outs.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "win/handle.h"

namespace win {

// Keeps Winsock started for its lifetime (the library counts the starts).
class WinsockSession {
 public:
  WinsockSession();
  ~WinsockSession();
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// A SOCKET: closesocket.
struct SocketTraits {
  using Handle = SOCKET;
  static Handle Empty() { return INVALID_SOCKET; }
  static bool Owns(Handle s) { return s != INVALID_SOCKET; }
  static void Close(Handle s) { closesocket(s); }
};
using UniqueSocket = UniqueOwner<SocketTraits>;

struct SocketAddress {
  sockaddr_storage storage{};
  int length = 0;
};

// The first IPv4 address of `host` with `port`; with `ipv6Literal` the host is
// read as a numeric IPv6 address instead. nullopt when it resolves to none.
std::optional<SocketAddress> ResolveHost(const std::string& host, bool ipv6Literal,
                                         unsigned short port);

enum class IoStatus { kOk, kClosed, kTimedOut, kError };

// `socket` waits up to `timeout_ms` to become readable (or writable). A wait
// with a time-out of 0 only polls.
IoStatus WaitReadable(SOCKET socket, unsigned long timeout_ms);
IoStatus WaitWritable(SOCKET socket, unsigned long timeout_ms);

// A connected, non-blocking TCP socket whose every wait is bounded.
class TcpConnection {
 public:
  // nullopt when the connection is refused or not established in time, or
  // when `stopped` (looked at a few times a second) says to give up.
  static std::optional<TcpConnection> Connect(const SocketAddress& address,
                                              unsigned long timeout_ms,
                                              const std::function<bool()>& stopped = nullptr);

  // Sends all of `bytes`, waiting at most `timeout_ms` each time the send
  // buffer is full.
  bool SendAll(std::string_view bytes, unsigned long timeout_ms);
  // Waits at most `timeout_ms` for data. kOk with `*received` > 0, kClosed when
  // the peer has closed its side, kTimedOut, or kError (reset, network error).
  IoStatus Receive(char* buffer, size_t capacity, size_t* received, unsigned long timeout_ms);

 private:
  explicit TcpConnection(UniqueSocket socket) : socket_(std::move(socket)) {}
  UniqueSocket socket_;
};

}  // namespace win

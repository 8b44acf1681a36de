// Winsock start-up, sockets and a TCP connection with bounded waits.
#include "win/socket.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace win {
namespace {

timeval ToTimeval(unsigned long ms) {
  timeval tv;
  tv.tv_sec = static_cast<long>(ms / 1000);
  tv.tv_usec = static_cast<long>((ms % 1000) * 1000);
  return tv;
}

// One select() for `socket` in the read or the write set. A write wait watches
// the error set too, since a failed non-blocking connect is reported there.
IoStatus Wait(SOCKET socket, bool for_write, unsigned long timeout_ms) {
  fd_set wanted;
  fd_set failed;
  FD_ZERO(&wanted);
  FD_ZERO(&failed);
  FD_SET(socket, &wanted);
  FD_SET(socket, &failed);
  timeval tv = ToTimeval(timeout_ms);
  const int ready = for_write ? select(0, nullptr, &wanted, &failed, &tv)
                             : select(0, &wanted, nullptr, nullptr, &tv);
  if (ready == SOCKET_ERROR) return IoStatus::kError;
  if (ready == 0) return IoStatus::kTimedOut;
  if (for_write && FD_ISSET(socket, &failed)) return IoStatus::kError;
  return IoStatus::kOk;
}

}  // namespace

WinsockSession::WinsockSession() {
  WSADATA data;
  ok_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

WinsockSession::~WinsockSession() {
  if (ok_) WSACleanup();
}

std::optional<SocketAddress> ResolveHost(const std::string& host, bool ipv6Literal,
                                         unsigned short port) {
  addrinfo hints{};
  hints.ai_family = ipv6Literal ? AF_INET6 : AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  if (ipv6Literal) hints.ai_flags = AI_NUMERICHOST;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  std::optional<SocketAddress> address;
  if (found->ai_addrlen <= sizeof(sockaddr_storage)) {
    address.emplace();
    std::memcpy(&address->storage, found->ai_addr, found->ai_addrlen);
    address->length = static_cast<int>(found->ai_addrlen);
    if (found->ai_family == AF_INET6) {
      reinterpret_cast<sockaddr_in6*>(&address->storage)->sin6_port = htons(port);
    } else {
      reinterpret_cast<sockaddr_in*>(&address->storage)->sin_port = htons(port);
    }
  }
  freeaddrinfo(found);
  return address;
}

IoStatus WaitReadable(SOCKET socket, unsigned long timeout_ms) {
  return Wait(socket, false, timeout_ms);
}

IoStatus WaitWritable(SOCKET socket, unsigned long timeout_ms) {
  return Wait(socket, true, timeout_ms);
}

std::optional<TcpConnection> TcpConnection::Connect(const SocketAddress& address,
                                                    unsigned long timeout_ms,
                                                    const std::function<bool()>& stopped) {
  UniqueSocket socket(::socket(address.storage.ss_family, SOCK_STREAM, IPPROTO_TCP));
  if (!socket) return std::nullopt;
  u_long non_blocking = 1;
  if (ioctlsocket(socket.get(), FIONBIO, &non_blocking) != 0) return std::nullopt;

  if (connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.storage),
              address.length) != 0) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) return std::nullopt;
    // In slices, so that a caller waiting to close the connection's task
    // does not wait out the whole time-out.
    constexpr unsigned long kSliceMs = 100;
    for (unsigned long waited = 0;;) {
      const unsigned long slice = stopped ? std::min(kSliceMs, timeout_ms - waited) : timeout_ms;
      const IoStatus status = WaitWritable(socket.get(), slice);
      if (status == IoStatus::kOk) break;
      waited += slice;
      if (status != IoStatus::kTimedOut || waited >= timeout_ms || (stopped && stopped())) return std::nullopt;
    }
    int error = 0;
    int length = sizeof error;
    if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                   &length) != 0 ||
        error != 0) {
      return std::nullopt;
    }
  }
  return TcpConnection(std::move(socket));
}

bool TcpConnection::SendAll(std::string_view bytes, unsigned long timeout_ms) {
  while (!bytes.empty()) {
    const int chunk = static_cast<int>(bytes.size() > INT_MAX ? INT_MAX : bytes.size());
    const int sent = send(socket_.get(), bytes.data(), chunk, 0);
    if (sent == SOCKET_ERROR) {
      if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
      if (WaitWritable(socket_.get(), timeout_ms) != IoStatus::kOk) return false;
      continue;
    }
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

IoStatus TcpConnection::Receive(char* buffer, size_t capacity, size_t* received,
                                unsigned long timeout_ms) {
  *received = 0;
  const int size = static_cast<int>(capacity > INT_MAX ? INT_MAX : capacity);
  for (;;) {
    const int got = recv(socket_.get(), buffer, size, 0);
    if (got > 0) {
      *received = static_cast<size_t>(got);
      return IoStatus::kOk;
    }
    if (got == 0) return IoStatus::kClosed;
    if (WSAGetLastError() != WSAEWOULDBLOCK) return IoStatus::kError;
    const IoStatus wait = WaitReadable(socket_.get(), timeout_ms);
    if (wait != IoStatus::kOk) return wait;
  }
}

}  // namespace win

#pragma once
// What the benchmark programs share: a clock, medians, the figure lines, and a
// loopback HTTP server that hands out fixed bodies as fast as its sockets take
// them (or stalls), so that every client in a run is measured against the same
// peer.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bench {

inline double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs `body` `rounds` times; the median of its times in ms.
template <class F>
double MedianMs(int rounds, F&& body) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const double t0 = NowMs();
    body();
    times.push_back(NowMs() - t0);
  }
  return Median(times);
}

// One figure beside the one it is measured against: "ours  value  peer  value
// ratio", with the goal for the ratio when there is one (0: none).
inline void Versus(const char* ours, double ours_ms, const char* peer, double peer_ms, double goal = 0) {
  const double ratio = peer_ms > 0 ? ours_ms / peer_ms : 0;
  std::printf("  %-34s %9.3f ms | %-30s %9.3f ms | ratio %5.2f", ours, ours_ms, peer, peer_ms, ratio);
  if (goal > 0) std::printf("  (goal <= %.1f: %s)", goal, ratio <= goal ? "met" : "MISSED");
  std::printf("\n");
}

inline double MiBPerS(uint64_t bytes, double ms) { return ms > 0 ? bytes / 1048576.0 / (ms / 1000.0) : 0; }

// The HTTP peer: every path it knows is answered with 200, a Content-Length
// and the body; a stalled path is accepted and never answered; any other path
// gets 404. One thread per connection; every wait is bounded and the
// destructor ends them all.
class BodyServer {
 public:
  BodyServer() {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 64);
    int len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  ~BodyServer() {
    stopping_ = true;
    closesocket(listener_);
    acceptor_.join();
    for (auto& t : connections_) t.join();
    WSACleanup();
  }
  BodyServer(const BodyServer&) = delete;
  BodyServer& operator=(const BodyServer&) = delete;

  void Serve(const std::string& path, std::shared_ptr<const std::string> body) {
    std::lock_guard<std::mutex> hold(mutex_);
    bodies_[path] = std::move(body);
  }
  void Stall(const std::string& path) { Serve(path, nullptr); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  unsigned short Port() const { return port_; }
  // Connections accepted, and those whose thread is still running.
  int Accepted() const { return accepted_; }
  int Live() const { return live_; }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      SOCKET s = accept(listener_, nullptr, nullptr);
      if (s == INVALID_SOCKET) return;
      ++accepted_;
      ++live_;
      std::lock_guard<std::mutex> hold(mutex_);
      connections_.emplace_back([this, s] {
        Answer(s);
        closesocket(s);
        --live_;
      });
    }
  }

  // Waits up to `ms` for `s` to become readable; false on time-out or stop.
  bool Readable(SOCKET s, int ms) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &tv) == 1;
  }

  void Answer(SOCKET s) {
    std::string head;
    char buf[4096];
    const double deadline = NowMs() + 5000;
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (stopping_ || NowMs() > deadline) return;
      if (!Readable(s, 50)) continue;
      const int got = recv(s, buf, sizeof buf, 0);
      if (got <= 0) return;
      head.append(buf, got);
    }
    const size_t from = head.find(' ') + 1;
    const std::string path = head.substr(from, head.find(' ', from) - from);
    std::shared_ptr<const std::string> body;
    bool known = false;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      auto it = bodies_.find(path);
      known = it != bodies_.end();
      if (known) body = it->second;
    }
    if (known && !body) {  // stalled: hold the connection until the client or the server ends it
      while (!stopping_) {
        if (Readable(s, 50) && recv(s, buf, sizeof buf, 0) <= 0) return;
      }
      return;
    }
    const std::string reply_head =
        known ? "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body->size()) +
                    "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n"
              : std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    if (!SendAll(s, reply_head.data(), reply_head.size())) return;
    if (known && !SendAll(s, body->data(), body->size())) return;
    shutdown(s, SD_SEND);
    // Until the client has closed, so that it never sees a reset.
    for (int i = 0; i < 100 && !stopping_; ++i) {
      if (Readable(s, 50) && recv(s, buf, sizeof buf, 0) <= 0) return;
    }
  }

  static bool SendAll(SOCKET s, const char* p, size_t n) {
    while (n > 0) {
      const int sent = send(s, p, static_cast<int>(std::min<size_t>(n, 1 << 20)), 0);
      if (sent <= 0) return false;
      p += sent;
      n -= static_cast<size_t>(sent);
    }
    return true;
  }

  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::atomic<int> live_{0};
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const std::string>> bodies_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// A bare GET over Winsock: connect, send the request, receive until the peer
// closes, handing each piece to `sink`. The socket's own limit for a client.
template <class Sink>
uint64_t BareGet(unsigned short port, const std::string& path, Sink&& sink) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  uint64_t total = 0;
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    send(s, request.data(), static_cast<int>(request.size()), 0);
    std::vector<char> buffer(64 * 1024);
    bool in_body = false;
    std::string head;
    for (;;) {
      const int got = recv(s, buffer.data(), static_cast<int>(buffer.size()), 0);
      if (got <= 0) break;
      const char* p = buffer.data();
      size_t n = static_cast<size_t>(got);
      if (!in_body) {
        head.append(p, n);
        const size_t end = head.find("\r\n\r\n");
        if (end == std::string::npos) continue;
        in_body = true;
        const size_t body_from = end + 4 - (head.size() - n);
        p += body_from;
        n -= body_from;
      }
      sink(p, n);
      total += n;
    }
  }
  closesocket(s);
  return total;
}

}  // namespace bench

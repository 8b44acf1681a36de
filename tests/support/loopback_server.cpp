// The scripted HTTP server on 127.0.0.1 that the tests play reply bytes from.
#include "tests/support/loopback_server.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace qvtest {
namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices so that a stopping server is noticed at once.
constexpr unsigned kSliceMs = 20;
constexpr unsigned kHeadWaitMs = 5000;
constexpr unsigned kSendWaitMs = 5000;
constexpr unsigned kHoldMs = 60000;
constexpr unsigned kLingerMs = 2000;

const char* Reason(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

unsigned MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<unsigned>(left.count()) : 0;
}

}  // namespace

Script& Script::Send(std::string bytes) { return SendRepeated(std::move(bytes), 1); }

Script& Script::SendRepeated(std::string piece, size_t times) {
  steps_.push_back({Step::Kind::kSend, std::move(piece), 0, times});
  return *this;
}

Script& Script::Pause(unsigned ms) {
  steps_.push_back({Step::Kind::kPause, std::string(), ms});
  return *this;
}

Script& Script::Hold() {
  steps_.push_back({Step::Kind::kHold, std::string(), kHoldMs});
  return *this;
}

std::string HttpReply(int status, std::string_view body, std::string_view headers) {
  std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  reply.append(headers);
  reply += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  reply.append(body);
  return reply;
}

LoopbackServer::LoopbackServer() {
  if (!winsock_.Ok()) throw std::runtime_error("loopback server: no Winsock");
  listener_.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!listener_) throw std::runtime_error("loopback server: no socket");

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  int length = sizeof address;
  u_long non_blocking = 1;
  if (bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_.get(), SOMAXCONN) != 0 ||
      getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ioctlsocket(listener_.get(), FIONBIO, &non_blocking) != 0) {
    throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Expect(const Script& script, int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < times; ++i) expected_.push_back(script);
}

std::string LoopbackServer::Url(std::string_view path_and_query) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path_and_query);
}

size_t LoopbackServer::ConnectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<uint64_t> LoopbackServer::SentBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sent_;
}

bool LoopbackServer::WaitForConnections(size_t count, unsigned timeout_ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return accepted_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                            [&] { return requests_.size() >= count; });
}

void LoopbackServer::Stop() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  // The acceptor has ended, so no connection thread is added any more.
  for (std::thread& connection : connections_) {
    if (connection.joinable()) connection.join();
  }
  listener_.Reset();
}

void LoopbackServer::AcceptLoop() {
  while (!stopping_) {
    if (win::WaitReadable(listener_.get(), kSliceMs) != win::IoStatus::kOk) continue;
    win::UniqueSocket accepted(accept(listener_.get(), nullptr, nullptr));
    if (!accepted) continue;
    u_long non_blocking = 1;
    ioctlsocket(accepted.get(), FIONBIO, &non_blocking);

    std::lock_guard<std::mutex> lock(mutex_);
    const size_t index = requests_.size();
    requests_.emplace_back();
    sent_.push_back(0);
    Script script;
    if (!expected_.empty()) {
      script = std::move(expected_.front());
      expected_.pop_front();
    }
    connections_.emplace_back(
        [this, s = std::move(accepted), index, script = std::move(script)]() mutable {
          Serve(std::move(s), index, std::move(script));
        });
    accepted_.notify_all();
  }
}

bool LoopbackServer::Pump(SOCKET socket, size_t index, unsigned ms, bool until_head_end) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
  char buffer[4096];
  while (!stopping_) {
    const unsigned left = MsLeft(deadline);
    const win::IoStatus ready = win::WaitReadable(socket, std::min(left, kSliceMs));
    if (ready == win::IoStatus::kError) return false;
    if (ready == win::IoStatus::kOk) {
      const int got = recv(socket, buffer, sizeof buffer, 0);
      if (got == 0) return false;
      if (got < 0) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
      } else {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string& request = requests_[index];
        request.append(buffer, static_cast<size_t>(got));
        if (until_head_end && request.find("\r\n\r\n") != std::string::npos) return true;
      }
    }
    if (left == 0) return true;
  }
  return false;
}

void LoopbackServer::Serve(win::UniqueSocket socket, size_t index, Script script) {
  const SOCKET s = socket.get();
  bool open = Pump(s, index, kHeadWaitMs, true);
  for (const Script::Step& step : script.Steps()) {
    if (!open) break;
    switch (step.kind) {
      case Script::Step::Kind::kSend:
        for (size_t round = 0; open && round < step.times; ++round) {
          std::string_view rest(step.bytes);
          const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kSendWaitMs);
          while (open && !rest.empty()) {
            const int sent = send(s, rest.data(), static_cast<int>(std::min<size_t>(rest.size(), 1 << 20)), 0);
            if (sent > 0) {
              rest.remove_prefix(static_cast<size_t>(sent));
              std::lock_guard<std::mutex> lock(mutex_);
              sent_[index] += static_cast<uint64_t>(sent);
            } else if (WSAGetLastError() != WSAEWOULDBLOCK || stopping_ || MsLeft(deadline) == 0) {
              open = false;
            } else {
              win::WaitWritable(s, kSliceMs);
            }
          }
        }
        break;
      case Script::Step::Kind::kPause:
      case Script::Step::Kind::kHold:
        open = Pump(s, index, step.ms, false);
        break;
    }
  }
  // Close our side first and read on until the client closes, so that no
  // unread byte turns the close into a reset that could cost the client data.
  shutdown(s, SD_SEND);
  if (!stopping_) Pump(s, index, kLingerMs, false);
}

}  // namespace qvtest

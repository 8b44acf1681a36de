#pragma once
// An in-process HTTP server on 127.0.0.1 for tests: every connection it accepts
// plays one script of raw reply bytes, and it records the exact bytes that each
// connection received.
//
//   qvtest::LoopbackServer server;                        // listening on a free port
//   server.Expect(qvtest::Script::Reply(
//       qvtest::HttpReply(301, "", "Location: /next\r\n")));
//   server.Expect(qvtest::Script::Reply(qvtest::HttpReply(200, "{}")));
//   ... GET server.Url("/first") ...
//   EXPECT_EQ(server.ConnectionCount(), 2u);
//   EXPECT_EQ(server.Requests()[1].substr(0, 15), "GET /next HTTP/");
//
// Per connection: the server first reads the request head (up to the empty
// line; it gives up waiting after 5 s), then plays the steps of the next
// expected script in order, then closes its side, keeps reading whatever the
// client still sends for up to 2 s, and closes the socket. A connection for
// which no script was expected is closed right after its request head.
//
// Every wait is bounded and every thread ends when the server stops (Stop() or
// the destructor), so a test can never hang on it.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "win/socket.h"

namespace qvtest {

// The steps that the server plays on one connection.
class Script {
 public:
  // Sends `bytes` as they stand.
  Script& Send(std::string bytes);
  // Sends `piece` `times` times over, or until the client stops taking it.
  Script& SendRepeated(std::string piece, size_t times);
  // Waits `ms` milliseconds (still reading what the client sends).
  Script& Pause(unsigned ms);
  // Keeps the connection open without sending, until the client closes it or
  // the server stops (at most 60 s).
  Script& Hold();

  // Sends `bytes` and closes: the usual one-reply connection.
  static Script Reply(std::string bytes) { return Script().Send(std::move(bytes)); }
  // Accepts and never answers.
  static Script Silent() { return Script().Hold(); }

  struct Step {
    enum class Kind { kSend, kPause, kHold } kind;
    std::string bytes;
    unsigned ms = 0;
    size_t times = 1;  // of kSend
  };
  const std::vector<Step>& Steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
};

// "HTTP/1.1 <status> <reason>", then `headers` (whole lines, each ending in
// CR LF), a Content-Length for `body`, the empty line and `body`.
std::string HttpReply(int status, std::string_view body, std::string_view headers = "");

class LoopbackServer {
 public:
  // Listens on 127.0.0.1 on a port that the system picks; throws
  // std::runtime_error when it cannot.
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Queues `script` for the next `times` connections, after those already queued.
  void Expect(const Script& script, int times = 1);

  unsigned short Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path_and_query`.
  std::string Url(std::string_view path_and_query = "/") const;

  size_t ConnectionCount() const;
  // The bytes received on each connection so far, in the order of acceptance.
  std::vector<std::string> Requests() const;
  // The bytes sent on each connection so far, in the same order.
  std::vector<uint64_t> SentBytes() const;
  // True once `count` connections have been accepted; false after `timeout_ms`.
  bool WaitForConnections(size_t count, unsigned timeout_ms) const;

  // Closes every connection and stops listening; called by the destructor.
  void Stop();

 private:
  void AcceptLoop();
  void Serve(win::UniqueSocket socket, size_t index, Script script);
  // Reads what arrives on `socket` for up to `ms` into request `index`; returns
  // early when the peer closes (false) or the server stops (false), or, with
  // `until_head_end`, when the request head is complete (true).
  bool Pump(SOCKET socket, size_t index, unsigned ms, bool until_head_end);

  win::WinsockSession winsock_;
  win::UniqueSocket listener_;
  unsigned short port_ = 0;
  std::atomic<bool> stopping_{false};

  mutable std::mutex mutex_;
  mutable std::condition_variable accepted_;
  std::deque<Script> expected_;
  std::vector<std::string> requests_;
  std::vector<uint64_t> sent_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace qvtest

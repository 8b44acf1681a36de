#pragma once
// Streaming decoder of an HTTP reply body: takes the bytes that follow the
// head as they arrive and hands back the body bytes they carry, so that a
// download of any size never has to sit in memory as a whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvdown {

class BodyDecoder {
 public:
  // A body of exactly `length` bytes (Content-Length).
  static BodyDecoder WithLength(uint64_t length);
  // Transfer-Encoding: chunked.
  static BodyDecoder Chunked();
  // A body that runs to the close of the connection.
  static BodyDecoder UntilClose();

  // Appends the body bytes that `bytes` carries to `body`. Bytes after the end
  // of the body are ignored.
  void Feed(std::string_view bytes, std::string& body);
  // The connection has closed. A body shorter than declared, or a chunked body
  // cut before its last chunk, fails: a truncated download must never pass
  // for a whole one.
  void FeedEnd();

  bool Done() const { return state_ == State::kDone; }
  bool Failed() const { return state_ == State::kFailed; }
  // The declared size, when the framing tells it in advance.
  std::optional<uint64_t> DeclaredLength() const { return declared_; }

 private:
  enum class State { kLength, kClose, kChunkSize, kChunkData, kChunkDataEnd, kTrailers, kDone, kFailed };
  explicit BodyDecoder(State state) : state_(state) {}

  // Collects bytes up to the next LF into line_; true when the line is whole
  // (line_ then holds it without CR LF). A line longer than `limit` fails.
  bool TakeLine(std::string_view bytes, size_t& pos, size_t limit);
  void OnChunkSizeLine();

  State state_;
  uint64_t remaining_ = 0;  // of the whole body or of the current chunk
  std::optional<uint64_t> declared_;
  std::string line_;
};

}  // namespace qvdown

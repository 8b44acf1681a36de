#pragma once
// Streaming reader of an HTTP reply body.
// Takes the bytes that follow the head as they arrive, in pieces of any size,
// and hands back the body bytes they carry, so that a body never has to sit in
// memory as a whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// One step of reading a CR LF (or lone LF) terminated line of an HTTP reply:
// appends the bytes of `bytes` from `pos` up to the next LF to `line` and
// moves `pos` past them.
enum class LineStep {
  kPartial,  // no LF yet: all of `bytes` was taken
  kWhole,    // `line` holds the whole line, without its CR LF
  kTooLong,  // the line would grow beyond `limit` bytes
};
LineStep TakeLine(std::string& line, std::string_view bytes, size_t& pos, size_t limit);

class HttpBodyReader {
 public:
  // What a close of the connection before the Content-Length is reached means.
  enum class ShortBody { kTakenAsReceived, kFails };

  // A body of exactly `length` bytes (Content-Length).
  static HttpBodyReader WithLength(uint64_t length, ShortBody when_short);
  // Transfer-Encoding: chunked. A close before the last chunk fails.
  static HttpBodyReader Chunked();
  // A body that runs to the close of the connection.
  static HttpBodyReader UntilClose();
  // No body at all (1xx, 204, 304): done at once.
  static HttpBodyReader None();

  // A body longer than `most` bytes fails as soon as its framing or its bytes
  // tell so, so that a hostile server cannot exhaust memory.
  HttpBodyReader& AtMost(uint64_t most);

  // Appends the body bytes that `bytes` carries to `body`, or drops them when
  // `body` is null. Bytes after the end of the body are ignored.
  void Feed(std::string_view bytes, std::string* body);
  // The connection has closed.
  void FeedEnd();

  bool Done() const { return state_ == State::kDone; }
  bool Failed() const { return state_ == State::kFailed; }
  // The declared size, when the framing tells it in advance.
  std::optional<uint64_t> DeclaredLength() const { return declared_; }

 private:
  enum class State { kLength, kClose, kChunkSize, kChunkData, kChunkDataEnd, kTrailers, kDone, kFailed };
  explicit HttpBodyReader(State state) : state_(state) {}

  // TakeLine into line_; true when the line is whole. A line longer than
  // `limit` fails.
  bool TakeLine(std::string_view bytes, size_t& pos, size_t limit);
  void OnChunkSizeLine();
  // Takes up to remaining_ bytes (all for kClose) of the body.
  void TakeData(std::string_view bytes, size_t& pos, std::string* body);
  bool TooLong(uint64_t more) const { return more > most_ - received_; }

  State state_;
  ShortBody when_short_ = ShortBody::kFails;
  uint64_t most_ = UINT64_MAX;
  uint64_t received_ = 0;
  uint64_t remaining_ = 0;  // of the Content-Length or the current chunk
  size_t trailer_bytes_ = 0;
  std::optional<uint64_t> declared_;
  std::string line_;
};

}  // namespace core

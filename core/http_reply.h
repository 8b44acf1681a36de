#pragma once
// Reading an HTTP reply: its head, the redirect it asks for, and the outcome of the GET.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/http_body.h"

namespace core {

// Reads one HTTP reply from the bytes of its connection, fed as they arrive in
// pieces of any size.
//
// - Status line: the code is the number in its second blank-separated word;
//   without one the reply fails. A reply with status 100 is skipped and the
//   next status line and headers are read in its place; its bytes count
//   toward the head's limit.
// - Header names match without regard to case.
// - Body: none for 1xx, 204 and 304; chunked when Transfer-Encoding contains
//   "chunked"; else the Content-Length (none for 0); else up to the close of
//   the connection. A close before the Content-Length is reached ends the body
//   with the bytes received until then; a close inside a chunked body fails.
// - A redirect's body (IsRedirect) is read and dropped. A body, kept or
//   dropped, of more than `max_body` bytes fails the reply, as does a head
//   (status lines and headers, interim heads included) of more than kMaxHead
//   bytes, so that a hostile server can neither exhaust memory nor keep its
//   reader reading for ever.
class HttpReplyReader {
 public:
  static constexpr size_t kMaxBody = size_t{8} << 20;
  static constexpr size_t kMaxHead = size_t{256} << 10;

  explicit HttpReplyReader(size_t max_body = kMaxBody) : max_body_(max_body) {}

  // Feeds the next received bytes. Bytes after the end of the reply are ignored.
  void Feed(std::string_view bytes);
  // Feeds bytes up to the end of the head only, and returns how many it took:
  // the rest, the start of the body, stays with a caller that reads the body
  // through a body reader of its own (BodyFraming).
  size_t FeedHead(std::string_view bytes);
  // The connection has closed: ends a body that runs to the close or that is
  // shorter than declared, and fails any reply that had not got that far.
  void FeedEnd();

  // The status line and headers of the reply (not of a skipped 100) are read.
  bool HeadComplete() const { return head_complete_; }
  bool Done() const { return state_ == State::kDone; }
  bool Failed() const { return state_ == State::kFailed; }

  int Status() const { return status_; }
  // The value (blanks around it removed) of the first header of that name.
  std::optional<std::string> Header(std::string_view name) const;
  // A status from 300 to 399 other than 304, or any reply with a Location.
  bool IsRedirect() const;
  // The body received so far; empty for a dropped body.
  const std::string& Body() const { return body_; }

  // The framing of this reply's body, from its status and headers, once the
  // head is complete.
  HttpBodyReader BodyFraming(HttpBodyReader::ShortBody when_short) const;

 private:
  enum class State {
    kStatusLine,
    kHeaders,
    kBody,
    kDone,
    kFailed,
  };

  // Takes bytes up to and including the next LF into line_; true when the line
  // is complete (line_ then holds it without CR LF).
  bool TakeLine(std::string_view bytes, size_t& pos, size_t limit);
  void OnStatusLine();
  void OnHeaderLine();
  void OnHeadEnd();
  void Fail() { state_ = State::kFailed; }

  size_t max_body_;
  State state_ = State::kStatusLine;
  std::string line_;
  size_t head_bytes_ = 0;
  bool head_complete_ = false;
  int status_ = 0;
  std::vector<std::pair<std::string, std::string>> headers_;
  bool keep_body_ = true;
  HttpBodyReader body_reader_ = HttpBodyReader::None();
  std::string body_;
};

}  // namespace core

// Streaming reader of an HTTP reply body: plain, sized and chunked framing.
#include "core/http_body.h"

#include <algorithm>

#include "core/numbers.h"

namespace core {
namespace {

// A chunk-size line is a few hex digits, perhaps an extension; the trailers
// are a few headers. Anything longer is a broken or hostile reply.
constexpr size_t kMaxChunkLine = 4096;
constexpr size_t kMaxTrailers = size_t{256} << 10;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

LineStep TakeLine(std::string& line, std::string_view bytes, size_t& pos, size_t limit) {
  const size_t lf = bytes.find('\n', pos);
  const size_t end = lf == std::string_view::npos ? bytes.size() : lf;
  if (end - pos > limit - std::min(limit, line.size())) return LineStep::kTooLong;
  line.append(bytes.data() + pos, end - pos);
  if (lf == std::string_view::npos) {
    pos = bytes.size();
    return LineStep::kPartial;
  }
  pos = lf + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return LineStep::kWhole;
}

HttpBodyReader HttpBodyReader::WithLength(uint64_t length, ShortBody when_short) {
  HttpBodyReader reader(length == 0 ? State::kDone : State::kLength);
  reader.remaining_ = length;
  reader.declared_ = length;
  reader.when_short_ = when_short;
  return reader;
}

HttpBodyReader HttpBodyReader::Chunked() { return HttpBodyReader(State::kChunkSize); }

HttpBodyReader HttpBodyReader::UntilClose() { return HttpBodyReader(State::kClose); }

HttpBodyReader HttpBodyReader::None() { return HttpBodyReader(State::kDone); }

HttpBodyReader& HttpBodyReader::AtMost(uint64_t most) {
  most_ = most;
  if (state_ == State::kLength && TooLong(remaining_)) state_ = State::kFailed;
  return *this;
}

bool HttpBodyReader::TakeLine(std::string_view bytes, size_t& pos, size_t limit) {
  switch (core::TakeLine(line_, bytes, pos, limit)) {
    case LineStep::kWhole:
      return true;
    case LineStep::kTooLong:
      state_ = State::kFailed;
      return false;
    case LineStep::kPartial:
      break;
  }
  return false;
}

void HttpBodyReader::OnChunkSizeLine() {
  size_t i = 0;
  while (i < line_.size() && IsBlank(line_[i])) ++i;
  const size_t first = i;
  uint64_t size = 0;
  for (; i < line_.size() && HexDigit(line_[i]) >= 0; ++i) {
    if (size > (UINT64_MAX >> 4)) {
      state_ = State::kFailed;
      return;
    }
    size = (size << 4) | static_cast<uint64_t>(HexDigit(line_[i]));
  }
  const bool digits = i > first;
  while (i < line_.size() && IsBlank(line_[i])) ++i;
  const bool extension_or_end = i == line_.size() || line_[i] == ';';
  line_.clear();
  if (!digits || !extension_or_end || TooLong(size)) {
    state_ = State::kFailed;
    return;
  }
  if (size == 0) {
    state_ = State::kTrailers;
    return;
  }
  remaining_ = size;
  state_ = State::kChunkData;
}

void HttpBodyReader::TakeData(std::string_view bytes, size_t& pos, std::string* body) {
  uint64_t take = bytes.size() - pos;
  if (state_ != State::kClose) take = std::min(take, remaining_);
  if (TooLong(take)) {
    state_ = State::kFailed;
    pos = bytes.size();
    return;
  }
  if (body != nullptr) body->append(bytes.data() + pos, static_cast<size_t>(take));
  pos += static_cast<size_t>(take);
  received_ += take;
  if (state_ == State::kClose) return;
  remaining_ -= take;
  if (remaining_ == 0) state_ = state_ == State::kLength ? State::kDone : State::kChunkDataEnd;
}

void HttpBodyReader::Feed(std::string_view bytes, std::string* body) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    switch (state_) {
      case State::kLength:
      case State::kChunkData:
      case State::kClose:
        TakeData(bytes, pos, body);
        break;
      case State::kChunkSize:
        if (TakeLine(bytes, pos, kMaxChunkLine)) OnChunkSizeLine();
        break;
      case State::kChunkDataEnd:
        // The CR LF (or a lone LF) that closes a chunk's data, and nothing else.
        if (TakeLine(bytes, pos, 1)) {
          state_ = line_.empty() ? State::kChunkSize : State::kFailed;
          line_.clear();
        }
        break;
      case State::kTrailers: {
        const size_t before = pos;
        if (TakeLine(bytes, pos, line_.size() + (kMaxTrailers - std::min(kMaxTrailers, trailer_bytes_)))) {
          if (line_.empty()) state_ = State::kDone;
          line_.clear();
        }
        trailer_bytes_ += pos - before;
        break;
      }
      case State::kDone:
      case State::kFailed:
        return;
    }
  }
}

void HttpBodyReader::FeedEnd() {
  switch (state_) {
    case State::kLength:
      state_ = when_short_ == ShortBody::kTakenAsReceived ? State::kDone : State::kFailed;
      break;
    case State::kClose:
    case State::kTrailers:  // the last chunk came; only its trailers were cut
      state_ = State::kDone;
      break;
    case State::kDone:
    case State::kFailed:
      break;
    default:
      state_ = State::kFailed;
      break;
  }
}

}  // namespace core

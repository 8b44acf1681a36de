#include "companion/QvDownload/body_decoder.h"

#include <algorithm>

namespace qvdown {
namespace {

// A chunk-size line is a few hex digits, perhaps an extension; a trailer line
// is a header. Anything longer is a broken or hostile reply.
constexpr size_t kMaxChunkLine = 4096;
constexpr size_t kMaxTrailerLine = 64 * 1024;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

BodyDecoder BodyDecoder::WithLength(uint64_t length) {
  BodyDecoder decoder(length == 0 ? State::kDone : State::kLength);
  decoder.remaining_ = length;
  decoder.declared_ = length;
  return decoder;
}

BodyDecoder BodyDecoder::Chunked() { return BodyDecoder(State::kChunkSize); }

BodyDecoder BodyDecoder::UntilClose() { return BodyDecoder(State::kClose); }

bool BodyDecoder::TakeLine(std::string_view bytes, size_t& pos, size_t limit) {
  const size_t lf = bytes.find('\n', pos);
  const size_t end = lf == std::string_view::npos ? bytes.size() : lf;
  if (end - pos > limit - std::min(limit, line_.size())) {
    state_ = State::kFailed;
    return false;
  }
  line_.append(bytes.data() + pos, end - pos);
  if (lf == std::string_view::npos) {
    pos = bytes.size();
    return false;
  }
  pos = lf + 1;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  return true;
}

void BodyDecoder::OnChunkSizeLine() {
  size_t i = 0;
  while (i < line_.size() && IsBlank(line_[i])) ++i;
  const size_t first = i;
  uint64_t size = 0;
  for (; i < line_.size() && HexValue(line_[i]) >= 0; ++i) {
    if (size > (UINT64_MAX >> 4)) {
      state_ = State::kFailed;
      return;
    }
    size = (size << 4) | static_cast<uint64_t>(HexValue(line_[i]));
  }
  const bool digits = i > first;
  while (i < line_.size() && IsBlank(line_[i])) ++i;
  const bool extensionOrEnd = i == line_.size() || line_[i] == ';';
  line_.clear();
  if (!digits || !extensionOrEnd) {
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

void BodyDecoder::Feed(std::string_view bytes, std::string& body) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    switch (state_) {
      case State::kLength:
      case State::kChunkData: {
        const size_t take =
            static_cast<size_t>(std::min<uint64_t>(bytes.size() - pos, remaining_));
        body.append(bytes.data() + pos, take);
        pos += take;
        remaining_ -= take;
        if (remaining_ == 0) state_ = state_ == State::kLength ? State::kDone : State::kChunkDataEnd;
        break;
      }
      case State::kClose:
        body.append(bytes.data() + pos, bytes.size() - pos);
        pos = bytes.size();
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
      case State::kTrailers:
        if (TakeLine(bytes, pos, kMaxTrailerLine)) {
          if (line_.empty()) state_ = State::kDone;
          line_.clear();
        }
        break;
      case State::kDone:
      case State::kFailed:
        return;
    }
  }
}

void BodyDecoder::FeedEnd() {
  switch (state_) {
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

}  // namespace qvdown

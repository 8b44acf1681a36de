#include "core/http_reply.h"

#include <algorithm>

namespace core {
namespace {

// A chunk-size line is a few hex digits and perhaps an extension; anything
// longer is not a chunked body.
constexpr size_t kMaxChunkLine = 4096;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (size_t i = 0; i + word.size() <= text.size(); ++i) {
    if (EqualsNoCase(text.substr(i, word.size()), word)) return true;
  }
  return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The decimal number that `text` writes, saturated at UINT64_MAX; nullopt for
// anything but digits.
std::optional<uint64_t> ReadDecimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
  }
  return value;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool HttpReplyReader::TakeLine(std::string_view bytes, size_t& pos, size_t limit) {
  const size_t lf = bytes.find('\n', pos);
  const size_t end = lf == std::string_view::npos ? bytes.size() : lf;
  const size_t take = end - pos;
  if (take > limit || line_.size() > limit - take) {
    Fail();
    pos = bytes.size();
    return false;
  }
  line_.append(bytes.data() + pos, take);
  headBytes_ += take + (lf == std::string_view::npos ? 0 : 1);
  if (lf == std::string_view::npos) {
    pos = bytes.size();
    return false;
  }
  pos = lf + 1;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  return true;
}

void HttpReplyReader::Feed(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t headRoom = kMaxHead > headBytes_ ? kMaxHead - headBytes_ : 0;
    switch (state_) {
      case State::kStatusLine:
        if (TakeLine(bytes, pos, headRoom)) OnStatusLine();
        break;
      case State::kHeaders:
        if (TakeLine(bytes, pos, headRoom)) OnHeaderLine();
        break;
      case State::kLengthBody:
        TakeBody(bytes, pos, remaining_);
        if (state_ == State::kLengthBody && remaining_ == 0) state_ = State::kDone;
        break;
      case State::kCloseBody:
        TakeBody(bytes, pos, UINT64_MAX);
        break;
      case State::kChunkSize:
        if (TakeLine(bytes, pos, kMaxChunkLine)) OnChunkSizeLine();
        break;
      case State::kChunkData:
        TakeBody(bytes, pos, remaining_);
        if (state_ == State::kChunkData && remaining_ == 0) state_ = State::kChunkDataEnd;
        break;
      case State::kChunkDataEnd:
        // The CR LF (or a lone LF) that closes a chunk's data.
        if (TakeLine(bytes, pos, 1)) {
          if (!line_.empty()) {
            Fail();
            break;
          }
          state_ = State::kChunkSize;
        }
        break;
      case State::kTrailers:
        if (TakeLine(bytes, pos, headRoom)) {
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

void HttpReplyReader::FeedEnd() {
  switch (state_) {
    case State::kLengthBody:
    case State::kCloseBody:
    case State::kTrailers:
      state_ = State::kDone;
      break;
    case State::kDone:
    case State::kFailed:
      break;
    default:
      Fail();
      break;
  }
}

void HttpReplyReader::OnStatusLine() {
  std::string_view line(line_);
  // Words are separated by one or more blanks.
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const size_t firstEnd = std::min(line.find(' '), line.size());
  line.remove_prefix(firstEnd);
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const std::string_view word = line.substr(0, line.find(' '));
  const std::optional<uint64_t> code = ReadDecimal(word);
  line_.clear();
  if (!code || *code > 999999999) {
    Fail();
    return;
  }
  status_ = static_cast<int>(*code);
  state_ = State::kHeaders;
}

void HttpReplyReader::OnHeaderLine() {
  if (line_.empty()) {
    OnHeadEnd();
    return;
  }
  const std::string_view line(line_);
  if (IsBlank(line.front())) {
    // A folded line continues the value of the header before it.
    if (!headers_.empty()) {
      const std::string_view more = Trim(line);
      if (!more.empty()) {
        std::string& value = headers_.back().second;
        if (!value.empty()) value += ' ';
        value.append(more);
      }
    }
  } else {
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      headers_.emplace_back(std::string(Trim(line.substr(0, colon))),
                            std::string(Trim(line.substr(colon + 1))));
    }
  }
  line_.clear();
}

void HttpReplyReader::OnHeadEnd() {
  if (status_ == 100) {
    // An interim reply: the real one follows on the same connection.
    status_ = 0;
    headers_.clear();
    headBytes_ = 0;
    state_ = State::kStatusLine;
    return;
  }
  headComplete_ = true;
  keepBody_ = !IsRedirect();

  if ((status_ >= 100 && status_ < 200) || status_ == 204 || status_ == 304) {
    state_ = State::kDone;
    return;
  }
  bool chunked = false;
  for (const auto& header : headers_) {
    if (EqualsNoCase(header.first, "Transfer-Encoding") && ContainsNoCase(header.second, "chunked")) {
      chunked = true;
    }
  }
  if (chunked) {
    state_ = State::kChunkSize;
    return;
  }
  if (const std::optional<std::string> length = Header("Content-Length")) {
    if (const std::optional<uint64_t> declared = ReadDecimal(*length)) {
      if (keepBody_ && *declared > maxBody_) {
        Fail();
        return;
      }
      remaining_ = *declared;
      state_ = remaining_ == 0 ? State::kDone : State::kLengthBody;
      return;
    }
  }
  state_ = State::kCloseBody;
}

void HttpReplyReader::OnChunkSizeLine() {
  std::string_view line = Trim(line_);
  uint64_t size = 0;
  size_t digits = 0;
  for (; digits < line.size(); ++digits) {
    const int value = HexValue(line[digits]);
    if (value < 0) break;
    if (size > (UINT64_MAX >> 4)) {
      Fail();
      return;
    }
    size = (size << 4) | static_cast<uint64_t>(value);
  }
  const std::string_view rest = Trim(line.substr(digits));
  line_.clear();
  if (digits == 0 || (!rest.empty() && rest.front() != ';')) {
    Fail();
    return;
  }
  if (size == 0) {
    headBytes_ = 0;
    state_ = State::kTrailers;
    return;
  }
  if (keepBody_ && size > maxBody_ - body_.size()) {
    Fail();
    return;
  }
  remaining_ = size;
  state_ = State::kChunkData;
}

void HttpReplyReader::TakeBody(std::string_view bytes, size_t& pos, uint64_t most) {
  const size_t available = bytes.size() - pos;
  const size_t take = static_cast<size_t>(std::min<uint64_t>(available, most));
  if (keepBody_) {
    if (take > maxBody_ - body_.size()) {
      Fail();
      pos = bytes.size();
      return;
    }
    body_.append(bytes.data() + pos, take);
  }
  pos += take;
  if (most != UINT64_MAX) remaining_ -= take;
}

std::optional<std::string> HttpReplyReader::Header(std::string_view name) const {
  for (const auto& header : headers_) {
    if (EqualsNoCase(header.first, name)) return header.second;
  }
  return std::nullopt;
}

bool HttpReplyReader::IsRedirect() const {
  return (status_ >= 300 && status_ <= 399 && status_ != 304) || Header("Location").has_value();
}

}  // namespace core

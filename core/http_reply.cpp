// Reading an HTTP reply's head and deciding on its body, its redirects and its outcome.
#include "core/http_reply.h"

#include <algorithm>

#include "core/ascii.h"

namespace core {
namespace {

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

}  // namespace

bool HttpReplyReader::TakeLine(std::string_view bytes, size_t& pos, size_t limit) {
  const size_t before = pos;
  const LineStep step = core::TakeLine(line_, bytes, pos, limit);
  head_bytes_ += pos - before;
  if (step == LineStep::kTooLong) Fail();
  return step == LineStep::kWhole;
}

size_t HttpReplyReader::FeedHead(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size() && (state_ == State::kStatusLine || state_ == State::kHeaders)) {
    // The head as a whole, the line being read included, stays within kMaxHead.
    const size_t head_room = line_.size() + (kMaxHead > head_bytes_ ? kMaxHead - head_bytes_ : 0);
    if (!TakeLine(bytes, pos, head_room)) continue;
    if (state_ == State::kStatusLine) {
      OnStatusLine();
    } else {
      OnHeaderLine();
    }
  }
  return pos;
}

void HttpReplyReader::Feed(std::string_view bytes) {
  const size_t pos = FeedHead(bytes);
  if (state_ != State::kBody || pos == bytes.size()) return;
  body_reader_.Feed(bytes.substr(pos), keep_body_ ? &body_ : nullptr);
  if (body_reader_.Failed()) Fail();
  if (body_reader_.Done()) state_ = State::kDone;
}

void HttpReplyReader::FeedEnd() {
  if (state_ == State::kBody) {
    body_reader_.FeedEnd();
    state_ = body_reader_.Done() ? State::kDone : State::kFailed;
  } else if (state_ != State::kDone) {
    Fail();
  }
}

void HttpReplyReader::OnStatusLine() {
  std::string_view line(line_);
  // Words are separated by one or more blanks.
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const size_t first_end = std::min(line.find(' '), line.size());
  line.remove_prefix(first_end);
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
    // An interim reply: the real one follows on the same connection. Its
    // bytes still count toward the head's limit, or interim heads without
    // end would never end the head.
    status_ = 0;
    headers_.clear();
    state_ = State::kStatusLine;
    return;
  }
  head_complete_ = true;
  keep_body_ = !IsRedirect();

  // A dropped body is bounded too, or it could be read for ever.
  body_reader_ = BodyFraming(HttpBodyReader::ShortBody::kTakenAsReceived).AtMost(max_body_);
  state_ = body_reader_.Done() ? State::kDone : body_reader_.Failed() ? State::kFailed : State::kBody;
}

HttpBodyReader HttpReplyReader::BodyFraming(HttpBodyReader::ShortBody when_short) const {
  if ((status_ >= 100 && status_ < 200) || status_ == 204 || status_ == 304) return HttpBodyReader::None();
  for (const auto& header : headers_) {
    if (EqualsNoCase(header.first, "Transfer-Encoding") && ContainsNoCase(header.second, "chunked")) {
      return HttpBodyReader::Chunked();
    }
  }
  if (const std::optional<std::string> length = Header("Content-Length")) {
    if (const std::optional<uint64_t> declared = ReadDecimal(*length)) {
      return HttpBodyReader::WithLength(*declared, when_short);
    }
  }
  return HttpBodyReader::UntilClose();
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

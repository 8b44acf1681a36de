// libFuzzer target: the reply reader must never crash, must respect its caps,
// and must read the same reply, with the same headers as the fetch looks them
// up, whatever pieces its bytes arrive in.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/http_reply.h"
#include "tests/core/fuzz/pieces.h"

namespace {

using core::HttpReplyReader;
using fuzz::Check;

constexpr size_t kCap = 4096;

void ReadAll(HttpReplyReader& reader, std::string_view bytes, size_t piece, bool close) {
  for (size_t at = 0; at < bytes.size(); at += piece) reader.Feed(bytes.substr(at, piece));
  if (close) reader.FeedEnd();
}

// Where the first head (status line, headers, empty line) ends; npos when the
// bytes hold no whole head.
size_t FirstHeadEnd(std::string_view bytes) {
  size_t at = bytes.find('\n');
  while (at != std::string_view::npos) {
    const size_t next = bytes.find('\n', at + 1);
    if (next == std::string_view::npos) return next;
    const std::string_view line = bytes.substr(at + 1, next - at - 1);
    if (line.empty() || line == "\r") return next + 1;
    at = next;
  }
  return at;
}

// A header line long enough that what follows it in the input meets the
// head's size limit: `room` bytes of the limit are left after it.
std::string Filler(size_t used, size_t room) {
  const size_t size = HttpReplyReader::kMaxHead - used - room;
  return "X-Filler: " + std::string(size - 12, 'f') + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the piece size and whether the connection closes;
  // with the top bits of both set, a filler header brings the head to its
  // limit, leaving as much room as the second byte's low bits tell.
  const size_t piece = (data[0] & 0x3F) + 1;
  const bool close = (data[0] & 0x40) != 0;
  std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  if ((data[0] & 0x80) != 0 && (data[1] & 0xC0) == 0xC0) {
    const size_t lf = bytes.find('\n');
    if (lf == std::string::npos || lf > 1024) return 0;
    bytes.insert(lf + 1, Filler(lf + 1, size_t{data[1] & 0x3Fu} * 8));
  }

  HttpReplyReader whole(kCap);
  ReadAll(whole, bytes, bytes.size() + 1, close);
  HttpReplyReader pieces(kCap);
  ReadAll(pieces, bytes, piece, close);

  Check(whole.Body().size() <= kCap && pieces.Body().size() <= kCap);
  Check(!(whole.Done() && !whole.HeadComplete()));
  Check(whole.Done() == pieces.Done() && whole.Failed() == pieces.Failed() &&
        whole.HeadComplete() == pieces.HeadComplete());
  if (whole.Done()) Check(whole.Body() == pieces.Body());

  // A first head longer than the limit fails, whatever it says.
  const size_t head_end = FirstHeadEnd(bytes);
  const size_t head_size = head_end == std::string_view::npos ? bytes.size() : head_end;
  if (head_size > HttpReplyReader::kMaxHead + 2) Check(whole.Failed() && !whole.HeadComplete());

  if (!whole.HeadComplete()) return 0;
  Check(whole.Status() == pieces.Status() && whole.IsRedirect() == pieces.IsRedirect());
  for (const char* name : {"Location", "Content-Length", "Transfer-Encoding"}) {
    const std::optional<std::string> value = whole.Header(name);
    Check(value == pieces.Header(name));
    std::string upper(name);
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    Check(value == whole.Header(upper));
    if (value) {
      Check(value->empty() || (value->front() != ' ' && value->back() != ' '));
      Check(value->find('\n') == std::string::npos);
    }
  }
  Check(!whole.Header("Location") || whole.IsRedirect());
  // A redirect's body is dropped, never kept.
  if (whole.IsRedirect()) Check(whole.Body().empty());
  return 0;
}

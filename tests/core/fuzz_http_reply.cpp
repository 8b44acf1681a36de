// libFuzzer target: the reply reader must never crash, must respect its cap,
// and must read the same reply whatever pieces its bytes arrive in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/http_reply.h"

namespace {

constexpr size_t kCap = 4096;

void ReadAll(core::HttpReplyReader& reader, std::string_view bytes, size_t piece, bool close) {
  for (size_t at = 0; at < bytes.size(); at += piece) reader.Feed(bytes.substr(at, piece));
  if (close) reader.FeedEnd();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the piece size and whether the connection closes.
  const size_t piece = (data[0] & 0x3F) + 1;
  const bool close = (data[0] & 0x40) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  core::HttpReplyReader whole(kCap);
  ReadAll(whole, bytes, bytes.size() + 1, close);
  core::HttpReplyReader pieces(kCap);
  ReadAll(pieces, bytes, piece, close);

  if (whole.Body().size() > kCap || pieces.Body().size() > kCap) std::abort();
  if (whole.Done() && !whole.HeadComplete()) std::abort();
  if (whole.Done() != pieces.Done() || whole.Failed() != pieces.Failed() ||
      whole.HeadComplete() != pieces.HeadComplete()) {
    std::abort();
  }
  if (whole.HeadComplete() && whole.Status() != pieces.Status()) std::abort();
  if (whole.Done() && whole.Body() != pieces.Body()) std::abort();
  return 0;
}

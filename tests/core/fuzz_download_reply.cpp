// libFuzzer target: a reply read the way the HTTP client reads it for the
// download library and for the check (the head through the reply reader's
// FeedHead in the pieces that arrive, then the body through a body reader of
// its own, a short body failing for a download and taken for the check),
// checked against the reply reader fed the same bytes whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/http_body.h"
#include "core/http_reply.h"
#include "tests/core/fuzz/pieces.h"

namespace {

using core::HttpBodyReader;
using core::HttpReplyReader;
using fuzz::Check;

struct Download {
  bool head_read = false;
  bool done = false;
  bool failed = false;
  int status = 0;
  std::optional<uint64_t> declared;
  std::string body;
};

Download ReadAsClient(std::string_view bytes, uint32_t seed, bool close, HttpBodyReader::ShortBody when_short) {
  Download d;
  HttpReplyReader head(SIZE_MAX);
  std::optional<HttpBodyReader> body;
  fuzz::FeedInPieces(bytes, seed, [&](std::string_view piece) {
    if (!body) {
      if (head.Failed()) return;
      const size_t taken = head.FeedHead(piece);
      Check(taken <= piece.size());
      if (!head.HeadComplete()) {
        Check(taken == piece.size() || head.Failed());
        return;
      }
      d.head_read = true;
      d.status = head.Status();
      body = head.BodyFraming(when_short);
      d.declared = body->DeclaredLength();
      piece.remove_prefix(taken);
    }
    if (!body->Done() && !body->Failed()) body->Feed(piece, &d.body);
  });
  if (!body) return d;
  if (close) body->FeedEnd();
  d.done = body->Done();
  d.failed = body->Failed();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool close = (data[0] & 0x80) != 0;
  const bool download = (data[0] & 0x40) == 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const Download d = ReadAsClient(bytes, data[0] & 0x3F, close,
                                  download ? HttpBodyReader::ShortBody::kFails
                                           : HttpBodyReader::ShortBody::kTakenAsReceived);
  HttpReplyReader whole(SIZE_MAX);
  whole.Feed(bytes);
  if (close) whole.FeedEnd();

  Check(d.head_read == whole.HeadComplete());
  if (!d.head_read) return 0;
  Check(d.status == whole.Status());
  Check(!(d.done && d.failed));
  // A download cut short never passes for a whole one.
  if (download && d.done && d.declared) Check(d.body.size() == *d.declared);
  if (whole.IsRedirect()) return 0;
  // The reply reader takes a short body as received: whatever the download
  // finishes, it finishes alike; and it never fails a body that downloads.
  if (d.done) Check(whole.Done() && whole.Body() == d.body);
  if (whole.Failed()) Check(d.failed);
  // With the same rule for a short body, the two read alike.
  if (!download) Check(d.done == whole.Done() && d.failed == whole.Failed());
  return 0;
}

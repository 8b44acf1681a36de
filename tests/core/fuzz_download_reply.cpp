// libFuzzer target: a reply read the way the download library reads it (the
// head byte by byte through the reply reader, without a body cap, then the
// body through the body reader in the pieces that arrive, a short body
// failing), checked against the reply reader fed the same bytes whole.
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
  bool headRead = false;
  bool done = false;
  bool failed = false;
  int status = 0;
  std::optional<uint64_t> declared;
  std::string body;
};

Download ReadAsDownload(std::string_view bytes, uint32_t seed, bool close) {
  Download d;
  HttpReplyReader head(SIZE_MAX);
  size_t at = 0;
  while (at < bytes.size() && !head.HeadComplete() && !head.Failed()) head.Feed(bytes.substr(at++, 1));
  if (!head.HeadComplete()) return d;
  d.headRead = true;
  d.status = head.Status();
  HttpBodyReader body = head.BodyFraming(HttpBodyReader::ShortBody::kFails);
  d.declared = body.DeclaredLength();
  fuzz::FeedInPieces(bytes.substr(at), seed, [&](std::string_view piece) {
    if (!body.Done() && !body.Failed()) body.Feed(piece, &d.body);
  });
  if (close) body.FeedEnd();
  d.done = body.Done();
  d.failed = body.Failed();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool close = (data[0] & 0x80) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const Download d = ReadAsDownload(bytes, data[0] & 0x7F, close);
  HttpReplyReader whole(SIZE_MAX);
  whole.Feed(bytes);
  if (close) whole.FeedEnd();

  Check(d.headRead == whole.HeadComplete());
  if (!d.headRead) return 0;
  Check(d.status == whole.Status());
  Check(!(d.done && d.failed));
  // A download cut short never passes for a whole one.
  if (d.done && d.declared) Check(d.body.size() == *d.declared);
  if (whole.IsRedirect()) return 0;
  // The reply reader takes a short body as received: whatever the download
  // finishes, it finishes alike; and it never fails a body that downloads.
  if (d.done) Check(whole.Done() && whole.Body() == d.body);
  if (whole.Failed()) Check(d.failed);
  return 0;
}

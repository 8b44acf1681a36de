// libFuzzer target: the body reader on its own. Whatever pieces the bytes
// arrive in, with the body kept or dropped, it must end the same way with the
// same body, never pass its cap, and give a length-framed body exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/http_body.h"
#include "tests/core/fuzz/pieces.h"

namespace {

using core::HttpBodyReader;
using fuzz::Check;

struct Setup {
  int framing;  // 0 length, 1 chunked, 2 to the close, 3 a length near 2^64
  HttpBodyReader::ShortBody when_short;
  bool capped;
  uint64_t cap;
  bool close;
  uint64_t length;
  uint32_t seed;
};

HttpBodyReader Make(const Setup& s) {
  HttpBodyReader reader = s.framing == 1   ? HttpBodyReader::Chunked()
                          : s.framing == 2 ? HttpBodyReader::UntilClose()
                                           : HttpBodyReader::WithLength(s.length, s.when_short);
  if (s.capped) reader.AtMost(s.cap);
  return reader;
}

struct Outcome {
  bool done;
  bool failed;
  std::string body;
};

Outcome Read(const Setup& s, std::string_view bytes, bool in_pieces, bool keep) {
  HttpBodyReader reader = Make(s);
  std::string body;
  if (in_pieces) {
    fuzz::FeedInPieces(bytes, s.seed, [&](std::string_view piece) { reader.Feed(piece, keep ? &body : nullptr); });
  } else {
    reader.Feed(bytes, keep ? &body : nullptr);
  }
  if (s.close) reader.FeedEnd();
  Check(!(reader.Done() && reader.Failed()));
  Check(reader.DeclaredLength() == Make(s).DeclaredLength());
  return {reader.Done(), reader.Failed(), body};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  Setup s;
  s.framing = data[0] & 3;
  s.when_short = (data[0] & 4) ? HttpBodyReader::ShortBody::kFails : HttpBodyReader::ShortBody::kTakenAsReceived;
  s.capped = (data[0] & 8) != 0;
  s.close = (data[0] & 16) != 0;
  const uint64_t small = data[1] | (uint64_t{data[2]} << 8);
  s.length = s.framing == 3 ? UINT64_MAX - small : small;
  s.cap = uint64_t{data[3]} * 16;
  s.seed = data[4];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 5), size - 5);

  const Outcome whole = Read(s, bytes, false, true);
  const Outcome pieces = Read(s, bytes, true, true);
  const Outcome dropped = Read(s, bytes, true, false);
  Check(whole.done == pieces.done && whole.failed == pieces.failed);
  Check(dropped.done == whole.done && dropped.failed == whole.failed && dropped.body.empty());
  if (s.capped) Check(whole.body.size() <= s.cap && pieces.body.size() <= s.cap);
  // What a failed body holds is not read.
  if (whole.failed) return 0;
  Check(whole.body == pieces.body);
  if (s.framing == 2) Check(whole.body == bytes);
  if (s.framing == 0 || s.framing == 3) {
    // The body is the start of the bytes; whole unless a close cut it short
    // and the caller takes a short body.
    Check(bytes.substr(0, whole.body.size()) == whole.body);
    Check(whole.body.size() <= s.length);
    if (whole.done && (s.when_short == HttpBodyReader::ShortBody::kFails || bytes.size() >= s.length)) {
      Check(whole.body.size() == s.length);
    }
    if (!whole.done) Check(bytes.size() < s.length && !s.close);
  }
  if (s.framing == 1) Check(whole.body.size() <= bytes.size());
  return 0;
}

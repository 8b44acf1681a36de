#pragma once
// Shared by the fuzz targets: cuts bytes into pieces of random sizes (empty
// ones included) from a seed, as a connection may deliver them.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

template <typename Feed>
void FeedInPieces(std::string_view bytes, uint32_t seed, Feed feed) {
  uint32_t state = seed * 2654435761u + 1;
  size_t at = 0;
  while (at < bytes.size()) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Mostly short pieces, now and then a long one or an empty one.
    const uint32_t pick = state % 64;
    const size_t piece = pick == 0 ? 0 : pick < 56 ? pick % 8 + 1 : (state >> 8) % 512 + 1;
    feed(bytes.substr(at, piece));
    at += piece;
  }
}

// Stops the run: a wrong result must fail like a crash does.
[[noreturn]] inline void Fail() { __builtin_trap(); }
inline void Check(bool ok) {
  if (!ok) Fail();
}

}  // namespace fuzz

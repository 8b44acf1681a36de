// The body framings of an HTTP reply, fed in pieces of any size.
#include <gtest/gtest.h>

#include <string>

#include "core/http_body.h"

namespace {

using core::HttpBodyReader;
using ShortBody = HttpBodyReader::ShortBody;

// Picks which factory Make calls for a row. The two length framings differ only in what a close
// before the last byte means: kLength fails, kLengthShortTaken ends done with the bytes received.
enum class Framing { kLength, kLengthShortTaken, kChunked, kClose };
// kPending is neither done nor failed: the reader still waits for bytes or for the close.
enum class End { kDone, kFailed, kPending };

struct BodyCase {
  const char* name;
  Framing framing;
  // Make ignores it for the chunked and close framings, whose rows put 0 here.
  uint64_t length;    // for the Content-Length framings
  std::string wire;   // the bytes after the head
  bool close_after;    // the connection closes after the bytes
  End end;
  // Compared only when end is kDone, so failed and pending rows leave it empty even where some
  // bytes have already been stored.
  std::string body;   // when done
};

// Returns a fresh reader each time, since a reader carries its progress from one Feed to the next.
// kClose leaves the switch so that the function ends in a return on every path.
HttpBodyReader Make(const BodyCase& c) {
  switch (c.framing) {
    case Framing::kLength: return HttpBodyReader::WithLength(c.length, ShortBody::kFails);
    case Framing::kLengthShortTaken: return HttpBodyReader::WithLength(c.length, ShortBody::kTakenAsReceived);
    case Framing::kChunked: return HttpBodyReader::Chunked();
    case Framing::kClose: break;
  }
  return HttpBodyReader::UntilClose();
}

End EndOf(const HttpBodyReader& reader) {
  return reader.Done() ? End::kDone : reader.Failed() ? End::kFailed : End::kPending;
}

TEST(HttpBody, GivesTheSameBodyInAnyPieces) {
  // The chunked rows count in hex: "A;name=v" announces 10 bytes and " 1 " one more, which gives
  // "0123456789!". Seventeen digits of 1 need 65 bits, one more than a 64-bit size holds, so that
  // row must fail.
  const BodyCase cases[] = {
      {"length exact", Framing::kLength, 5, "hello", false, End::kDone, "hello"},
      {"length ignores what follows", Framing::kLength, 5, "helloEXTRA", false, End::kDone, "hello"},
      {"length zero", Framing::kLength, 0, "", false, End::kDone, ""},
      {"length still open", Framing::kLength, 10, "hello", false, End::kPending, ""},
      // A download cut short must never pass for a whole one...
      {"length cut short", Framing::kLength, 10, "hello", true, End::kFailed, ""},
      // ...while the update description takes what came.
      {"length cut short, taken", Framing::kLengthShortTaken, 10, "hello", true, End::kDone, "hello"},
      {"close", Framing::kClose, 0, "all of it", true, End::kDone, "all of it"},
      {"close still open", Framing::kClose, 0, "part", false, End::kPending, ""},
      {"chunked", Framing::kChunked, 0, "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", false, End::kDone,
       "hello world"},
      {"chunked hex, extension, blanks, lone LF", Framing::kChunked, 0,
       "A;name=v\r\n0123456789\n 1 \r\n!\r\n0\r\nTrailer: x\r\n\r\n", false, End::kDone, "0123456789!"},
      {"chunked trailers cut by close", Framing::kChunked, 0, "1\r\nx\r\n0\r\n", true, End::kDone, "x"},
      {"chunked cut in data", Framing::kChunked, 0, "5\r\nhel", true, End::kFailed, ""},
      {"chunked cut before last chunk", Framing::kChunked, 0, "5\r\nhello\r\n", true, End::kFailed, ""},
      {"chunked no digits", Framing::kChunked, 0, "zz\r\n", false, End::kFailed, ""},
      {"chunked junk after size", Framing::kChunked, 0, "5 x\r\nhello\r\n0\r\n\r\n", false, End::kFailed, ""},
      {"chunked data longer than its size", Framing::kChunked, 0, "2\r\nabc\r\n0\r\n\r\n", false,
       End::kFailed, ""},
      {"chunked size overflows", Framing::kChunked, 0, "11111111111111111\r\n", false, End::kFailed, ""},
      {"chunked endless size line", Framing::kChunked, 0, std::string(5000, '0'), false, End::kFailed, ""},
      {"chunked endless trailers", Framing::kChunked, 0, "0\r\n" + std::string(300 * 1024, 'T'), false,
       End::kFailed, ""},
  };
  for (const BodyCase& c : cases) {
    // The last size exceeds the wire, so everything arrives in one Feed. An empty wire gets no
    // Feed at all, so "length zero" must be done from the start.
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{7}, c.wire.size() + 1}) {
      HttpBodyReader reader = Make(c);
      std::string body;
      for (size_t at = 0; at < c.wire.size(); at += piece) {
        // substr shortens the last piece: "hello" by threes arrives as "hel" and "lo".
        reader.Feed(std::string_view(c.wire).substr(at, piece), &body);
      }
      if (c.close_after) reader.FeedEnd();
      EXPECT_EQ(EndOf(reader), c.end) << c.name << " in pieces of " << piece;
      if (c.end == End::kDone) {
        EXPECT_EQ(body, c.body) << c.name << " in pieces of " << piece;
      }
    }
  }
}

TEST(HttpBody, FailsABodyAboveItsLimitAsSoonAsItsFramingTellsSo) {
  // Each row carries a ready reader, and the limit of 10 is set in the loop. With 6 bytes stored,
  // a second chunk size of 5 makes 11 and must fail before any of its data comes.
  const struct {
    const char* name;
    HttpBodyReader reader;
    std::string wire;
    End end;
  } cases[] = {
      {"declared length above", HttpBodyReader::WithLength(11, ShortBody::kFails), "", End::kFailed},
      {"declared length at", HttpBodyReader::WithLength(10, ShortBody::kFails), "0123456789", End::kDone},
      {"chunk size above", HttpBodyReader::Chunked(), "b\r\n", End::kFailed},
      {"chunks adding up above", HttpBodyReader::Chunked(), "6\r\n012345\r\n5\r\n", End::kFailed},
      {"chunks adding up to it", HttpBodyReader::Chunked(), "6\r\n012345\r\n4\r\n6789\r\n0\r\n\r\n",
       End::kDone},
      {"close body above", HttpBodyReader::UntilClose(), "0123456789A", End::kFailed},
  };
  for (const auto& c : cases) {
    // The table is const, while AtMost and Feed change the reader, so each row works on a copy.
    HttpBodyReader reader = c.reader;
    reader.AtMost(10);
    std::string body;
    reader.Feed(c.wire, &body);
    EXPECT_EQ(EndOf(reader), c.end) << c.name;
    // Holds for failed rows too: of the eleven bytes sent until close, no more than ten may be
    // stored.
    EXPECT_LE(body.size(), 10u) << c.name;
  }
}

// A null body drops the data, but the chunk framing must still be followed to its end.
TEST(HttpBody, DropsTheBodyWithoutAPlaceForIt) {
  HttpBodyReader reader = HttpBodyReader::Chunked();
  reader.Feed("5\r\nhello\r\n0\r\n\r\n", nullptr);
  EXPECT_TRUE(reader.Done());
}

TEST(HttpBody, TellsTheDeclaredLengthOnly) {
  // An empty optional never equals a number, so this also checks that a length is present.
  EXPECT_EQ(HttpBodyReader::WithLength(1234, ShortBody::kFails).DeclaredLength(), 1234u);
  EXPECT_FALSE(HttpBodyReader::Chunked().DeclaredLength().has_value());
  EXPECT_FALSE(HttpBodyReader::UntilClose().DeclaredLength().has_value());
  // A reader for no body is done before any Feed or FeedEnd.
  EXPECT_TRUE(HttpBodyReader::None().Done());
}

}  // namespace

// The reply reader: status, headers, framing and caps, whatever the pieces.
#include "core/http_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::HttpReplyReader;

enum class End { kPending, kDone, kFailed };

struct ReplyCase {
  const char* name;
  std::string bytes;
  bool closed;  // the connection closes after the bytes
  End end;
  int status;
  std::string body;
};

const std::string kOk = "HTTP/1.1 200 OK\r\n";

const ReplyCase kReplyCases[] = {
    {"Length", kOk + "Content-Length: 5\r\n\r\nhello", false, End::kDone, 200, "hello"},
    {"LengthIgnoresExtra", kOk + "Content-Length: 5\r\n\r\nhello world", false, End::kDone, 200,
     "hello"},
    {"LengthWaitsForMore", kOk + "Content-Length: 100\r\n\r\nhello", false, End::kPending, 200,
     "hello"},
    {"LengthShortAtClose", kOk + "Content-Length: 100\r\n\r\nhello", true, End::kDone, 200,
     "hello"},
    {"LengthZero", kOk + "Content-Length: 0\r\n\r\n", false, End::kDone, 200, ""},
    {"LengthNameAnyCase", kOk + "content-LENGTH:2\r\n\r\nokay", false, End::kDone, 200, "ok"},
    {"LengthNotANumberReadsToClose", kOk + "Content-Length: 1x\r\n\r\nabc", true, End::kDone,
     200, "abc"},
    {"ToClose", kOk + "\r\n{\"a\":1}", true, End::kDone, 200, "{\"a\":1}"},
    {"ToCloseWaits", kOk + "\r\nabc", false, End::kPending, 200, "abc"},
    {"LineFeedsOnly", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", false, End::kDone, 200, "ok"},
    {"Chunked", kOk + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
     false, End::kDone, 200, "hello world"},
    {"ChunkedExtensionsTrailers",
     kOk + "Transfer-Encoding: chunked\r\n\r\nA;x=y\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\ntail",
     false, End::kDone, 200, "0123456789"},
    {"ChunkedAmongCodings", kOk + "Transfer-Encoding: gzip, Chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
     false, End::kDone, 200, "ok"},
    {"ChunkedBeatsLength",
     kOk + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", false,
     End::kDone, 200, "ok"},
    {"ChunkedWaitsForLastChunk", kOk + "Transfer-Encoding: chunked\r\n\r\n2\r\nok\r\n", false,
     End::kPending, 200, "ok"},
    {"ChunkedCutByClose", kOk + "Transfer-Encoding: chunked\r\n\r\n5\r\nhel", true,
     End::kFailed, 200, "hel"},
    {"ChunkedClosedAfterLastChunk", kOk + "Transfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n",
     true, End::kDone, 200, "ok"},
    {"ChunkSizeNotHex", kOk + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", false, End::kFailed,
     200, ""},
    {"ChunkSizeOverflows", kOk + "Transfer-Encoding: chunked\r\n\r\n10000000000000000\r\n", false,
     End::kFailed, 200, ""},
    {"ChunkDataTooLong", kOk + "Transfer-Encoding: chunked\r\n\r\n2\r\nokX\r\n0\r\n\r\n", false,
     End::kFailed, 200, "ok"},
    {"ContinueSkipped",
     "HTTP/1.1 100 Continue\r\nX: y\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n" + kOk +
         "Content-Length: 2\r\n\r\nok",
     false, End::kDone, 200, "ok"},
    {"NoContentReadsNoBody", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\nhello", false,
     End::kDone, 204, ""},
    {"NotModifiedReadsNoBody", "HTTP/1.1 304 Not Modified\r\n\r\n", false, End::kDone, 304, ""},
    {"OtherInterimIsFinal", "HTTP/1.1 101 Switching\r\n\r\n", false, End::kDone, 101, ""},
    {"NotFoundKeepsBody", "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\n{}", false,
     End::kDone, 404, "{}"},
    {"BlanksBetweenWords", "HTTP/1.0   503   Busy\r\n\r\n", true, End::kDone, 503, ""},
    {"AnyNumber", "HTTP/1.1 999\r\nContent-Length: 0\r\n\r\n", false, End::kDone, 999, ""},
    {"FoldedHeader", kOk + "Content-Length:\r\n 2\r\n\r\nokay", false, End::kDone, 200, "ok"},
    {"StatusWordMissing", "HTTP/1.1\r\n\r\n", false, End::kFailed, 0, ""},
    {"StatusNotANumber", "HTTP/1.1 OK 200\r\n\r\n", false, End::kFailed, 0, ""},
    {"StatusWithLetters", "HTTP/1.1 2OO OK\r\n\r\n", false, End::kFailed, 0, ""},
    {"StatusTooLong", "HTTP/1.1 12345678901 X\r\n\r\n", false, End::kFailed, 0, ""},
    {"ClosedBeforeStatus", "", true, End::kFailed, 0, ""},
    {"ClosedInStatusLine", "HTTP/1.1 200", true, End::kFailed, 0, ""},
    {"ClosedInHeaders", kOk + "Content-Length: 2\r\n", true, End::kFailed, 200, ""},
    {"RedirectBodyDropped", "HTTP/1.1 301 Moved\r\nLocation: /x\r\nContent-Length: 4\r\n\r\nbody",
     false, End::kDone, 301, ""},
    {"LocationMakesRedirect", kOk + "Location: /x\r\n\r\nbody", true, End::kDone, 200, ""},
};

// Feeds the case in pieces of `piece` bytes (0: all at once).
void FeedInPieces(HttpReplyReader& reader, const ReplyCase& c, size_t piece) {
  const std::string& bytes = c.bytes;
  if (piece == 0) piece = bytes.size() + 1;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    reader.Feed(std::string_view(bytes).substr(at, piece));
  }
  if (c.closed) reader.FeedEnd();
}

class ReplyReaderTest : public ::testing::TestWithParam<ReplyCase> {};

// Every case must read the same whatever pieces the bytes arrive in.
TEST_P(ReplyReaderTest, ReadsWhateverThePieces) {
  const ReplyCase& c = GetParam();
  for (size_t piece : {0, 1, 2, 7}) {
    SCOPED_TRACE("piece " + std::to_string(piece));
    HttpReplyReader reader;
    FeedInPieces(reader, c, piece);
    const End end = reader.Failed() ? End::kFailed : reader.Done() ? End::kDone : End::kPending;
    EXPECT_EQ(end, c.end);
    if (c.end != End::kFailed) {
      EXPECT_EQ(reader.Status(), c.status);
      EXPECT_EQ(reader.Body(), c.body);
    }
  }
}

// The head fed alone leaves exactly the body's bytes, which a body reader of
// the reply's own framing then reads as the whole reply's reader does.
TEST_P(ReplyReaderTest, HeadAloneLeavesTheBody) {
  const ReplyCase& c = GetParam();
  for (size_t piece : {0, 1, 2, 7}) {
    SCOPED_TRACE("piece " + std::to_string(piece));
    if (piece == 0) piece = c.bytes.size() + 1;
    HttpReplyReader head;
    std::string rest;
    for (size_t at = 0; at < c.bytes.size(); at += piece) {
      const std::string_view bytes = std::string_view(c.bytes).substr(at, piece);
      const size_t taken = head.FeedHead(bytes);
      if (head.HeadComplete()) {
        rest.append(bytes.substr(taken));
      } else if (!head.Failed()) {
        EXPECT_EQ(taken, bytes.size());
      }
    }
    End end = head.Failed() || c.closed ? End::kFailed : End::kPending;
    if (head.HeadComplete()) {
      core::HttpBodyReader body =
          head.BodyFraming(core::HttpBodyReader::ShortBody::kTakenAsReceived).AtMost(HttpReplyReader::kMaxBody);
      std::string taken;
      body.Feed(rest, &taken);
      if (c.closed) body.FeedEnd();
      end = body.Failed() ? End::kFailed : body.Done() ? End::kDone : End::kPending;
      if (end != End::kFailed && !head.IsRedirect()) {
        EXPECT_EQ(taken, c.body);
      }
    }
    EXPECT_EQ(end, c.end);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ReplyReaderTest, ::testing::ValuesIn(kReplyCases),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ReplyReaderHeaders, FirstOfANameCountsAndRedirectRule) {
  struct Case {
    const char* head;
    bool redirect;
    const char* location;  // nullptr: none
  };
  const Case cases[] = {
      {"HTTP/1.1 301 Moved\r\nLocation:  /a  \r\nlocation: /b\r\n", true, "/a"},
      {"HTTP/1.1 302 Found\r\nLOCATION: http://o/x\r\n", true, "http://o/x"},
      {"HTTP/1.1 300 Choices\r\n", true, nullptr},
      {"HTTP/1.1 399 X\r\n", true, nullptr},
      {"HTTP/1.1 304 Not Modified\r\n", false, nullptr},
      {"HTTP/1.1 304 Not Modified\r\nLocation: /x\r\n", true, "/x"},
      {"HTTP/1.1 200 OK\r\nLocation: /x\r\n", true, "/x"},
      {"HTTP/1.1 204 No Content\r\nLocation: \r\n", true, ""},
      {"HTTP/1.1 400 Bad\r\nX-Location: /x\r\n", false, nullptr},
  };
  for (const Case& c : cases) {
    HttpReplyReader reader;
    reader.Feed(std::string(c.head) + "\r\n");
    ASSERT_TRUE(reader.HeadComplete()) << c.head;
    EXPECT_EQ(reader.IsRedirect(), c.redirect) << c.head;
    const std::optional<std::string> location = reader.Header("Location");
    ASSERT_EQ(location.has_value(), c.location != nullptr) << c.head;
    if (c.location) {
      EXPECT_EQ(*location, c.location) << c.head;
    }
  }
}

TEST(ReplyReaderCap, KeptBodyAboveTheCapFails) {
  struct Case {
    const char* name;
    std::string bytes;
    bool closed;
    bool failed;
  };
  const std::string ten = "0123456789";
  const Case cases[] = {
      {"LengthAtCap", kOk + "Content-Length: 10\r\n\r\n" + ten, false, false},
      {"LengthAboveCap", kOk + "Content-Length: 11\r\n\r\n", false, true},
      {"LengthHuge", kOk + "Content-Length: 99999999999999999999999\r\n\r\n", false, true},
      {"CloseAtCap", kOk + "\r\n" + ten, true, false},
      {"CloseAboveCap", kOk + "\r\n" + ten + "!", true, true},
      {"ChunksAboveCap",
       kOk + "Transfer-Encoding: chunked\r\n\r\n6\r\n012345\r\n5\r\n6789!\r\n0\r\n\r\n", false,
       true},
      {"ChunksAtCap",
       kOk + "Transfer-Encoding: chunked\r\n\r\n6\r\n012345\r\n4\r\n6789\r\n0\r\n\r\n", false,
       false},
      // A redirect's body is dropped, but within the same bound.
      {"DroppedBodyAtCap", "HTTP/1.1 302 Found\r\nLocation: /\r\nContent-Length: 10\r\n\r\n" + ten,
       false, false},
      {"DroppedBodyAboveCap",
       "HTTP/1.1 302 Found\r\nLocation: /\r\nContent-Length: 50\r\n\r\n" + ten + ten, true, true},
      {"DroppedBodyToCloseAboveCap", "HTTP/1.1 302 Found\r\nLocation: /\r\n\r\n" + ten + "!", true,
       true},
  };
  for (const Case& c : cases) {
    HttpReplyReader reader(10);
    reader.Feed(c.bytes);
    if (c.closed) reader.FeedEnd();
    EXPECT_EQ(reader.Failed(), c.failed) << c.name;
    if (!c.failed) {
      EXPECT_TRUE(reader.Done()) << c.name;
    }
  }
}

TEST(ReplyReaderCap, DefaultCapIsEightMebibytes) {
  const std::string body(HttpReplyReader::kMaxBody, 'x');
  for (size_t extra : {0, 1}) {
    HttpReplyReader reader;
    reader.Feed(kOk + "\r\n");
    reader.Feed(body);
    reader.Feed(std::string(extra, 'x'));
    reader.FeedEnd();
    EXPECT_EQ(reader.Failed(), extra == 1);
    if (extra == 0) {
      EXPECT_EQ(reader.Body().size(), body.size());
    }
  }
}

TEST(ReplyReaderCap, EndlessHeadFails) {
  HttpReplyReader reader;
  reader.Feed(kOk + "X-Filler: ");
  const std::string filler(64 * 1024, 'a');
  for (size_t sent = 0; sent <= HttpReplyReader::kMaxHead && !reader.Failed(); sent += filler.size()) {
    reader.Feed(filler);
  }
  EXPECT_TRUE(reader.Failed());
}

TEST(ReplyReaderCap, EndlessInterimHeadsFail) {
  HttpReplyReader reader;
  const std::string interim = "HTTP/1.1 100 Continue\r\n\r\n";
  for (size_t sent = 0; sent <= HttpReplyReader::kMaxHead && !reader.Failed(); sent += interim.size()) {
    reader.Feed(interim);
  }
  EXPECT_TRUE(reader.Failed());
  EXPECT_FALSE(reader.HeadComplete());
}

}  // namespace

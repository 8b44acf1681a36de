// The download library's pure rules: the file name a URL gives, the names that
// could leave the download folder, and the body framings fed in any pieces.
#include <gtest/gtest.h>

#include <string>

#include "companion/QvDownload/body_decoder.h"
#include "companion/QvDownload/download_name.h"

namespace {

using qvdown::BodyDecoder;

TEST(DownloadName, IsTheLastSegment) {
  const struct {
    const char* url;
    const char* name;
  } cases[] = {
      {"http://h/files/setup.exe", "setup.exe"},
      {"http://h/files/setup.exe?v=2", "setup.exe?v=2"},
      {"http://h/files/", "download.bin"},
      {"http://h/files/a\\b.exe", "a\\b.exe"},  // after the last "/", whatever it holds
      {"files\\setup.exe", "setup.exe"},        // no "/": after the last "\"
      {"setup.exe", "download.bin"},           // neither
      {"", "download.bin"},
  };
  for (const auto& c : cases) EXPECT_EQ(qvdown::DownloadName(c.url), c.name) << c.url;
}

TEST(DownloadName, OnlyPlainNamesStayInTheFolder) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"setup.exe", true},      {"my setup 2.0.exe", true}, {"conference.exe", true},
      {"COM10", true},          {"...", false},             {"..", false},
      {".", false},             {". .", false},             {"a\\..\\..\\evil.exe", false},
      {"a/b", false},           {"setup.exe?v=2", false},   {"c:evil", false},
      {"x*", false},            {"x|y", false},             {"\"q\"", false},
      {"<a>", false},           {"tab\there", false},       {"NUL", false},
      {"nul.txt", false},       {"Con", false},             {"com1.exe", false},
      {"LPT9", false},          {"aux .log", false},        {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(qvdown::IsPlainFileName(c.name), c.plain) << c.name;
}

enum class Framing { kLength, kChunked, kClose };
enum class End { kDone, kFailed, kPending };

struct BodyCase {
  const char* name;
  Framing framing;
  uint64_t length;    // for kLength
  std::string wire;   // the bytes after the head
  bool closeAfter;    // the connection closes after the bytes
  End end;
  std::string body;   // when done
};

BodyDecoder Make(const BodyCase& c) {
  switch (c.framing) {
    case Framing::kLength: return BodyDecoder::WithLength(c.length);
    case Framing::kChunked: return BodyDecoder::Chunked();
    case Framing::kClose: break;
  }
  return BodyDecoder::UntilClose();
}

TEST(BodyDecoder, GivesTheSameBodyInAnyPieces) {
  const BodyCase cases[] = {
      {"length exact", Framing::kLength, 5, "hello", false, End::kDone, "hello"},
      {"length ignores what follows", Framing::kLength, 5, "helloEXTRA", false, End::kDone, "hello"},
      {"length zero", Framing::kLength, 0, "", false, End::kDone, ""},
      {"length still open", Framing::kLength, 10, "hello", false, End::kPending, ""},
      // A body cut short must never pass for a whole one.
      {"length cut short", Framing::kLength, 10, "hello", true, End::kFailed, ""},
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
  };
  for (const BodyCase& c : cases) {
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{7}, c.wire.size() + 1}) {
      BodyDecoder decoder = Make(c);
      std::string body;
      for (size_t at = 0; at < c.wire.size(); at += piece) {
        decoder.Feed(std::string_view(c.wire).substr(at, piece), body);
      }
      if (c.closeAfter) decoder.FeedEnd();
      const End end = decoder.Done() ? End::kDone : decoder.Failed() ? End::kFailed : End::kPending;
      EXPECT_EQ(end, c.end) << c.name << " in pieces of " << piece;
      if (c.end == End::kDone) {
        EXPECT_EQ(body, c.body) << c.name << " in pieces of " << piece;
      }
    }
  }
}

TEST(BodyDecoder, TellsTheDeclaredLengthOnly) {
  EXPECT_EQ(BodyDecoder::WithLength(1234).DeclaredLength(), 1234u);
  EXPECT_FALSE(BodyDecoder::Chunked().DeclaredLength().has_value());
  EXPECT_FALSE(BodyDecoder::UntilClose().DeclaredLength().has_value());
}

}  // namespace

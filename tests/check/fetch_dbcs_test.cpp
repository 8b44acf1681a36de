// The description's fetch under a double-byte code page (936): decoding and the cut.
#include "check/fetch.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/loopback_server.h"
#include "win/text.h"

namespace {

// The UTF-8 bytes of a character whose double-byte form in the current code
// page ends in "{"; empty when there is none.
std::string CharacterEndingInBrace() {
  for (char16_t c = 0x4E00; c < 0x9FA6; ++c) {
    const std::string ansi = win::WideToAnsi(std::u16string(1, c));
    if (ansi.size() == 2 && ansi[1] == '{') {
      return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return std::string();
}

// The cut looks at bytes, not characters: in a double-byte code page the
// second byte of a character can be the "{" it finds.
TEST(GetUpdateInfoTextDoubleByte, CutFindsASecondByte) {
  ASSERT_EQ(GetACP(), 936u) << "written for code page 936";
  const std::string character = CharacterEndingInBrace();
  ASSERT_FALSE(character.empty());

  qvtest::LoopbackServer server;
  server.Expect(qvtest::Script::Reply(
      qvtest::HttpReply(200, "v" + character + "{\"d\":\"\xE4\xB8\xAD\"}")));
  EXPECT_EQ(GetUpdateInfoText(server.Url("/info.json")), "{{\"d\":\"\xD6\xD0\"}");
}

}  // namespace

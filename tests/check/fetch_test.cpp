// The description's fetch against loopback servers: decoding, conversion, the cut, failures.
#include "check/fetch.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/loopback_server.h"

namespace {

using qvtest::HttpReply;
using qvtest::LoopbackServer;
using qvtest::Script;

struct DecodeCase {
  const char* name;
  std::string body;      // UTF-8 bytes as served
  std::string expected;  // code page 1252
};

const DecodeCase kCases[] = {
    {"Plain", "{\"Version\":\"2.0\"}", "{\"Version\":\"2.0\"}"},
    {"AccentedLetter", "{\"d\":\"caf\xC3\xA9\"}", "{\"d\":\"caf\xE9\"}"},
    {"BestFitAndDefault", "{\"d\":\"\xC4\x80\xE4\xB8\xAD\"}", "{\"d\":\"A?\"}"},
    {"OverlongBraceCounts", "x\xC1\xBB\"a\":1}", "{\"a\":1}"},
    {"TrailingLeadEmpties", "{\"a\":1}\xC3", ""},
    {"LeadThenAsciiEmpties", "{\"d\":\"\xE9x\"}", ""},
    // Four bytes decode to their character, which the code page lacks.
    {"FourByteCharacter", "{\"d\":\"smile \xF0\x9F\x98\x80\"}", "{\"d\":\"smile ??\"}"},
    {"ZeroByteKept", std::string("{\"d\":\"a\0b\"}", 12), std::string("{\"d\":\"a\0b\"}", 12)},
    {"ByteOrderMarkAndTextCut", "\xEF\xBB\xBFnote {\"a\":1} tail", "{\"a\":1} tail"},
    {"NoBraceWhole", "null", "null"},
    {"Empty", "", ""},
};

class GetUpdateInfoTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(GetUpdateInfoTextTest, DecodesConvertsAndCuts) {
  ASSERT_EQ(GetACP(), 1252u) << "the table is written for code page 1252";
  const DecodeCase& c = GetParam();
  LoopbackServer server;
  server.Expect(Script::Reply(HttpReply(200, c.body)));
  EXPECT_EQ(GetUpdateInfoText(server.Url("/info.json")), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, GetUpdateInfoTextTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(GetUpdateInfoTextFailure, FailedFetchGivesTheEmptyText) {
  LoopbackServer server;
  server.Expect(Script::Reply(HttpReply(404, "{\"Version\":\"9.9\"}")));
  EXPECT_EQ(GetUpdateInfoText(server.Url("/missing.json")), "");
  EXPECT_EQ(GetUpdateInfoText("https://127.0.0.1:" + std::to_string(server.Port()) + "/"), "");
  EXPECT_EQ(GetUpdateInfoText(""), "");
}

}  // namespace

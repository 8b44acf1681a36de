#include "core/update_description.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::ParsedReply;
using core::ReadUpdateDescription;
using core::ReplyRoot;
using core::UpdateDescription;

struct RootCase {
  const char* text;
  ReplyRoot root;
};

TEST(ReadUpdateDescription, TellsObjectsFromOtherValuesAndNonJson) {
  const RootCase cases[] = {
      {"{}", ReplyRoot::kObject},
      {"\xEF\xBB\xBF{}", ReplyRoot::kObject},          // byte-order mark skipped
      {" \r\n\t{}", ReplyRoot::kObject},               // white space before the value
      {"{\"a\":\"b\"} trailing text", ReplyRoot::kObject},
      {"{}}", ReplyRoot::kObject},
      {"123", ReplyRoot::kOther},
      {"\xEF\xBB\xBF" "123", ReplyRoot::kOther},
      {"\"text\"", ReplyRoot::kOther},
      {"true", ReplyRoot::kOther},
      {"false", ReplyRoot::kOther},
      {"null", ReplyRoot::kOther},
      {"[1,2,3]", ReplyRoot::kOther},
      {"", ReplyRoot::kNoValue},
      {"   ", ReplyRoot::kNoValue},
      {"not json", ReplyRoot::kNoValue},
      {"{\"Version\":\"2.0\"", ReplyRoot::kNoValue},   // no closing brace
      {"{\"Version\":2.0,}", ReplyRoot::kNoValue},
      {"{'Version':'2.0'}", ReplyRoot::kNoValue},
  };
  for (const RootCase& c : cases)
    EXPECT_EQ(ReadUpdateDescription(c.text).root, c.root) << c.text;
}

TEST(ReadUpdateDescription, DeepNestingIsAnErrorNotACrash) {
  const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_NE(ReadUpdateDescription(deep).root, ReplyRoot::kOther);
  EXPECT_EQ(ReadUpdateDescription(std::string(100000, '[')).root, ReplyRoot::kNoValue);
}

TEST(ReadUpdateDescription, TakesTheMembersThatAreStrings) {
  const ParsedReply r = ReadUpdateDescription(
      "{\"Version\":\"2.1.0\",\"NeedUpdate\":\"0\",\"ForceUpdate\":\"0\","
      "\"NewVersionDes\":\"line one\\nline two \\u00e9 \\\"q\\\"\","
      "\"DownloadURL\":\"http://h/files/setup.exe\",\"Param\":\"/S /D=x\",\"Other\":\"ignored\"}");
  ASSERT_EQ(r.root, ReplyRoot::kObject);
  const UpdateDescription& d = r.description;
  EXPECT_EQ(d.Version, "2.1.0");
  EXPECT_EQ(d.NeedUpdate, 0);
  EXPECT_EQ(d.ForceUpdate, 0);
  EXPECT_EQ(d.NewVersionDes, "line one\nline two \xC3\xA9 \"q\"");
  EXPECT_TRUE(d.HasDownloadURL);
  EXPECT_EQ(d.DownloadURL, "http://h/files/setup.exe");
  EXPECT_EQ(d.Param, "/S /D=x");
}

TEST(ReadUpdateDescription, LookupRules) {
  struct Case {
    const char* what;
    const char* json;
    std::string version;
  };
  const Case cases[] = {
      {"name is case-sensitive", "{\"version\":\"2.0\",\"VERSION\":\"3\"}", ""},
      {"name is not trimmed", "{\" Version\":\"2.0\"}", ""},
      {"a number is not a string", "{\"Version\":2.0}", ""},
      {"first occurrence counts", "{\"Version\":\"1\",\"Version\":\"2\"}", "1"},
      {"first not a string hides later", "{\"Version\":2,\"Version\":\"3.0\"}", ""},
      {"nested objects are not searched", "{\"x\":{\"Version\":\"2.0\"}}", ""},
      {"members after the object do not count", "{\"a\":\"b\"}{\"Version\":\"2.0\"}", ""},
      {"null is not a string", "{\"Version\":null}", ""},
      {"an array is not a string", "{\"Version\":[\"2.0\"]}", ""},
      {"a zero inside a string stays", "{\"Version\":\"1\\u00002\"}", std::string("1\0" "2", 3)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadUpdateDescription(c.json).description.Version, c.version) << c.what;
}

TEST(ReadUpdateDescription, FlagTexts) {
  struct Case {
    const char* member;  // the JSON value as written
    int32_t need;        // as NeedUpdate
    int32_t force;       // as ForceUpdate
  };
  const Case cases[] = {
      {"\"1\"", 1, 1},
      {"\"0\"", 0, 0},
      {"\" 1\"", 1, 1},
      {"\"+1\"", 1, 1},
      {"\"-1\"", -1, -1},
      {"\"$1\"", 1, 1},
      {"\"x1\"", 1, 1},
      {"\"X1\"", 1, 1},
      {"\"0x1\"", 1, 1},
      {"\"0X1\"", 1, 1},
      {"\"\"", 0, 1},       // the empty text writes no number
      {"\"true\"", 0, 1},
      {"\"false\"", 0, 1},
      {"\"1.0\"", 0, 1},
      {"\"1 \"", 0, 1},
      {"\"0 \"", 0, 1},
      {"1", 0, 0},          // not strings: absent
      {"true", 0, 0},
      {"null", 0, 0},
      {"[\"1\"]", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string json = std::string("{\"NeedUpdate\":") + c.member + ",\"ForceUpdate\":" + c.member +
                             ",\"DownloadURL\":\"u\"}";
    const UpdateDescription d = ReadUpdateDescription(json).description;
    EXPECT_EQ(d.NeedUpdate, c.need) << c.member;
    EXPECT_EQ(d.ForceUpdate, c.force) << c.member;
  }
  const UpdateDescription absent = ReadUpdateDescription("{\"DownloadURL\":\"u\"}").description;
  EXPECT_EQ(absent.NeedUpdate, 0);
  EXPECT_EQ(absent.ForceUpdate, 0);
}

TEST(ReadUpdateDescription, DownloadUrlMustBeAString) {
  struct Case {
    const char* json;
    bool has;
  };
  const Case cases[] = {
      {"{\"DownloadURL\":\"\"}", true},  // the empty text counts as present
      {"{\"DownloadURL\":\"http://x/a.exe\"}", true},
      {"{}", false},
      {"{\"DownloadURL\":1}", false},
      {"{\"DownloadURL\":null}", false},
      {"{\"downloadurl\":\"http://x/a.exe\"}", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadUpdateDescription(c.json).description.HasDownloadURL, c.has) << c.json;
  // Without a download URL the parameters are not taken.
  EXPECT_EQ(ReadUpdateDescription("{\"Param\":\"/S\"}").description.Param, "");
}

TEST(UpdateDecision, Table) {
  struct Case {
    const char* version;
    int32_t need;
    const char* current;
    bool reads_current;
    bool offered;
  };
  const Case cases[] = {
      {"", 0, "1.0", false, false},        // nothing to compare, nothing asked
      {"", 1, "1.0", true, true},          // asked for outright
      {"1.0", 1, "2.0", true, true},       // asked for, whatever the versions
      {"1.0", -1, "2.0", true, true},      // any non-zero value asks
      {"2.0", 0, "1.9", true, true},
      {"2.0", 0, "2.0", true, false},
      {"2.0", 0, "2.0.0", true, false},
      {"2.0", 0, "2.1", true, false},
      {"0.0.1", 0, "0", true, true},       // no version in the language file reads "0"
      {"0", 0, "0", true, false},
  };
  for (const Case& c : cases) {
    UpdateDescription d;
    d.Version = c.version;
    d.NeedUpdate = c.need;
    d.HasDownloadURL = true;
    EXPECT_EQ(core::NeedsCurrentVersion(d), c.reads_current) << c.version << " need " << c.need;
    if (c.reads_current) {
      EXPECT_EQ(core::OffersUpdate(d, c.current), c.offered) << c.version << " vs " << c.current;
    }
  }
}

}  // namespace

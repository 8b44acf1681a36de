// Reading the update description: values, members, nesting, escapes.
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
  EXPECT_EQ(ReadUpdateDescription(deep).root, ReplyRoot::kNoValue);
  EXPECT_EQ(ReadUpdateDescription(std::string(100000, '[')).root, ReplyRoot::kNoValue);
  EXPECT_EQ(ReadUpdateDescription(std::string(size_t{8} << 20, '[')).root, ReplyRoot::kNoValue);
  // Ordinary nesting, and brackets inside strings, are no nesting at all.
  const std::string shallow = "{\"a\":" + std::string(50, '[') + std::string(50, ']') +
                              ",\"NewVersionDes\":\"" + std::string(5000, '[') + "\",\"DownloadURL\":\"u\"}";
  const ParsedReply r = ReadUpdateDescription(shallow);
  EXPECT_EQ(r.root, ReplyRoot::kObject);
  EXPECT_TRUE(r.description.HasDownloadURL);
}

// Only the value's own nesting counts: what follows it is not read, however
// many brackets it holds.
TEST(ReadUpdateDescription, BracketsAfterTheValueAreIgnored) {
  const std::string description = "{\"Version\":\"2.0\",\"DownloadURL\":\"u\"}";
  for (const std::string& after : {std::string(1001, '['), std::string(100000, '{'), "\"" + std::string(2000, '[')}) {
    const ParsedReply r = ReadUpdateDescription(description + after);
    ASSERT_EQ(r.root, ReplyRoot::kObject) << after.size();
    EXPECT_EQ(r.description.Version, "2.0");
    EXPECT_TRUE(r.description.HasDownloadURL);
  }
  EXPECT_EQ(ReadUpdateDescription("[1]" + std::string(1001, '[')).root, ReplyRoot::kOther);
  EXPECT_EQ(ReadUpdateDescription("7" + std::string(1001, '{')).root, ReplyRoot::kOther);
  // A thousand levels are read; one more is refused.
  const std::string levels = std::string(999, '[') + std::string(999, ']');
  EXPECT_EQ(ReadUpdateDescription("{\"a\":" + levels + ",\"DownloadURL\":\"u\"}").root, ReplyRoot::kObject);
  EXPECT_EQ(ReadUpdateDescription("{\"a\":[" + levels + "],\"DownloadURL\":\"u\"}").root, ReplyRoot::kNoValue);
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

// The flags' number rules read the host's text, after the conversion: here a
// stand-in conversion that, like code page 1252's best fit, turns the
// full-width digits one and zero into "1" and "0".
TEST(ReadUpdateDescription, FlagsAreReadAfterTheConversionToTheHostsText) {
  const core::TextConversion to_host = [](const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
      if (utf8.compare(i, 3, "\xEF\xBC\x91") == 0) {
        out += '1';
        i += 2;
      } else if (utf8.compare(i, 3, "\xEF\xBC\x90") == 0) {
        out += '0';
        i += 2;
      } else {
        out += utf8[i];
      }
    }
    return out;
  };
  const UpdateDescription d =
      ReadUpdateDescription(R"({"NeedUpdate":"\uFF11","ForceUpdate":"\uFF10","Version":"\uFF11.\uFF10",)"
                            R"("DownloadURL":"u"})",
                            to_host)
          .description;
  EXPECT_EQ(d.NeedUpdate, 1);
  EXPECT_EQ(d.ForceUpdate, 0);
  EXPECT_EQ(d.Version, "1.0");
}

// An escaped surrogate without its partner stands for one unknown character;
// it must not cost the whole reply. Only escapes inside strings are touched.
TEST(ReadUpdateDescription, LoneSurrogateEscapesBecomeTheReplacementCharacter) {
  const struct {
    const char* what;
    const char* des;  // the JSON text of NewVersionDes, without its quotes
    const char* want;
  } cases[] = {
      {"lone high", R"(a\uD83D b)", "a\xEF\xBF\xBD b"},
      {"lone high at the end", R"(a\uD83D)", "a\xEF\xBF\xBD"},
      {"lone low", R"(a\uDE00 b)", "a\xEF\xBF\xBD b"},
      {"high then a non-surrogate", R"(\uD83D\u0041)", "\xEF\xBF\xBD" "A"},
      {"two highs", R"(\uD83D\uD83D\uDE00)", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"a whole pair", R"(\uD83D\uDE00)", "\xF0\x9F\x98\x80"},
      {"an escaped backslash before u", R"(\\uD83D)", "\\uD83D"},
  };
  for (const auto& c : cases) {
    const ParsedReply r =
        ReadUpdateDescription(std::string(R"({"NewVersionDes":")") + c.des + R"(","DownloadURL":"u"})");
    ASSERT_EQ(r.root, ReplyRoot::kObject) << c.what;
    EXPECT_EQ(r.description.NewVersionDes, c.want) << c.what;
  }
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

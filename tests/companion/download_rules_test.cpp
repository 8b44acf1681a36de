// The download library's pure rules: the file name a URL gives and the names
// that could leave the download folder.
#include <gtest/gtest.h>

#include <string>

#include "companion/QvDownload/download_name.h"

namespace {

TEST(DownloadName, IsTheLastSegment) {
  const struct {
    const char* url;
    const char* name;
  } cases[] = {
      {"http://h/files/setup.exe", "setup.exe"},
      {"http://h/files/setup.exe?v=2", "setup.exe?v=2"},
      {"http://h/files/", ""},
      {"http://h/files/a\\b.exe", "a\\b.exe"},  // after the last "/", whatever it holds
      {"files\\setup.exe", "setup.exe"},        // no "/": after the last "\"
      {"setup.exe", ""},                       // neither
      {"", ""},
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

}  // namespace

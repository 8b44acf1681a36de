// The download's rules: the installer's name, the progress position, size texts.
#include "core/download_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(InstallerFileName, LastSegmentOfTheUrl) {
  struct Case {
    const char* url;
    const char* name;
  };
  const Case cases[] = {
      {"http://h/files/setup.exe", "setup.exe"},
      {"http://h/files/", ""},               // ends in "/": no "\" is looked for
      {"http://h/a\\b/", ""},
      {"http://h/a\\b.exe", "b.exe"},         // and then the last "\\"
      {"http://h/files/..\\..\\name.exe", "name.exe"},  // never climbs out of the folder
      {"http://h/files/..", ""},             // the folder's parent or itself: no name
      {"http://h/files/.", ""},
      {"http://h/files/a\\..", ""},
      {"C:\\dl\\..", ""},
      {"C:\\dl\\setup.exe", "setup.exe"},    // no "/": after the last "\"
      {"setup.exe", ""},                      // neither
      {"", ""},
      {"http://h/setup.exe?v=2", "setup.exe?v=2"},
      {"http://h/setup.exe#top", "setup.exe#top"},
  };
  for (const Case& c : cases) EXPECT_EQ(core::InstallerFileName(c.url), c.name) << c.url;
}

TEST(IsPlainFileName, OnlyPlainNamesStayInTheFolder) {
  struct Case {
    const char* name;
    bool plain;
  };
  const Case cases[] = {
      {"setup.exe", true},      {"my setup 2.0.exe", true}, {"conference.exe", true},
      {"COM10", true},          {"...", false},             {"..", false},
      {".", false},             {". .", false},             {"a\\..\\..\\evil.exe", false},
      {"a/b", false},           {"setup.exe?v=2", false},   {"c:evil", false},
      {"x*", false},            {"x|y", false},             {"\"q\"", false},
      {"<a>", false},           {"tab\there", false},       {"NUL", false},
      {"nul.txt", false},       {"Con", false},             {"com1.exe", false},
      {"LPT9", false},          {"aux .log", false},        {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(core::IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(ProgressPosition, RoundsHalvesToEvenWithinRange) {
  struct Case {
    double percent;
    int position;
  };
  const Case cases[] = {
      {0, 0},     {50.5, 50},  {51.5, 52},  {99.6, 100}, {33.3, 33}, {0.5, 0},
      {1.5, 2},   {100, 100},  {-3, 0},     {250, 100},  {std::numeric_limits<double>::infinity(), 100},
  };
  for (const Case& c : cases) EXPECT_EQ(core::ProgressPosition(c.percent), c.position) << c.percent;
  EXPECT_EQ(core::ProgressPosition(std::nan("")), 0);
}

TEST(FormatSize, UnitsBoundsAndRounding) {
  struct Case {
    double bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.00b"},
      {1, "1.00b"},
      {1023, "1023.00b"},
      {1024, "1.00KB"},            // each bound belongs to the larger unit
      {1152, "1.13KB"},            // 1.125 rounds half up
      {1536, "1.50KB"},
      {1048575, "1024.00KB"},      // 1023.999 rounds up within its unit
      {1048576, "1.00MB"},
      {1572864, "1.50MB"},
      {10485760, "10.00MB"},
      {1073741824, "1.00GB"},
      {2147483647, "2.00GB"},
      {-1, "0.00b"},
      {-2147483648.0, "0.00b"},
      {1028, "1.00KB"},           // 1.0039 rounds down
      {1029.12, "1.01KB"},         // 1.005 in decimal digits rounds up
      {1.005, "1.01b"},            // half up on the decimal digits, not the binary value
      {0.004, "0.00b"},
      {999.995, "1000.00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(core::FormatSize(c.bytes), c.text) << c.bytes;
}

TEST(FormatSize, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(core::FormatSize(1536, ','), "1,50KB");
  EXPECT_EQ(core::FormatSize(0, ','), "0,00b");
}

}  // namespace

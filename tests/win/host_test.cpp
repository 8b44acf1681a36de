// The language-file lookup against real files, with Windows' own profile reader.
#include "win/host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/files.h"

namespace {

using qvtest::ExeFolder;

std::string CurrentFolder() {
  char buffer[MAX_PATH];
  const DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
  return std::string(buffer, n);
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A scratch folder made the current folder for the test, and files in the
// executable's folder removed again afterwards.
class LanguageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_cwd_ = CurrentFolder();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    scratch_ = std::string(temp) + "qv_ini_" + std::to_string(GetCurrentProcessId()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CreateDirectoryA(scratch_.c_str(), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(scratch_.c_str()));
  }
  void TearDown() override {
    SetCurrentDirectoryA(saved_cwd_.c_str());
    for (const std::string& f : exe_files_) DeleteFileA(f.c_str());
    // Leaves the scratch folder's files to the temp folder's own cleanup only
    // when deletion fails; normally it is emptied and removed.
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((scratch_ + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::string path = scratch_ + "\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveDirectoryA(path.c_str());
        else
          DeleteFileA(path.c_str());
      } while (FindNextFileA(find, &data));
      FindClose(find);
    }
    RemoveDirectoryA(scratch_.c_str());
  }
  // A file of this test's own in the executable's folder.
  std::string ExeFile(const std::string& name, const std::string& text) {
    const std::string path = ExeFolder() + name;
    WriteFile(path, text);
    exe_files_.push_back(path);
    return path;
  }
  std::string UniqueName(const char* suffix) {
    return std::string("qv_") + std::to_string(GetCurrentProcessId()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
  }

  std::string saved_cwd_;
  std::string scratch_;
  std::vector<std::string> exe_files_;
};

struct LookupCase {
  const char* section;
  const char* key;
  std::string expected;
};

TEST_F(LanguageFile, ValuesFollowTheProfileRules) {
  const std::string long_value(3000, 'v');
  WriteFile("lang.ini",
            "[qvUpgrade]\r\n"
            "lblTitle=Software Update Title\r\n"
            "Spaced =   around value   \r\n"
            "Quoted=\"in double quotes\"\r\n"
            "Single='in single quotes'\r\n"
            "OpenQuote=\"only opening\r\n"
            "Amp=Tom && Jerry\r\n"
            "Empty=\r\n"
            "Marker=???\r\n"
            "Long=" + long_value + "\r\n"
            "[FRMABOUT]\r\n"
            "versionnumber=1.9\r\n");
  const LookupCase cases[] = {
      {"qvUpgrade", "lblTitle", "Software Update Title"},
      {"QVUPGRADE", "LBLTITLE", "Software Update Title"},  // names ignore case
      {"frmAbout", "VersionNumber", "1.9"},
      {"qvUpgrade", "Spaced", "around value"},
      {"qvUpgrade", "Quoted", "in double quotes"},
      {"qvUpgrade", "Single", "in single quotes"},
      {"qvUpgrade", "OpenQuote", "\"only opening"},
      {"qvUpgrade", "Amp", "Tom && Jerry"},
      {"qvUpgrade", "Empty", "???"},
      {"qvUpgrade", "Marker", "???"},
      {"qvUpgrade", "NoSuchKey", "???"},
      {"NoSuchSection", "lblTitle", "???"},
      {"qvUpgrade", "Long", long_value.substr(0, 2047)},
  };
  for (const LookupCase& c : cases)
    EXPECT_EQ(GetIniString("lang.ini", c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(LanguageFile, MissingOrEmptyNameGivesMarker) {
  EXPECT_EQ(GetIniString("", "frmAbout", "VersionNumber"), "???");
  EXPECT_EQ(GetIniString(UniqueName("_none.ini"), "frmAbout", "VersionNumber"), "???");
  EXPECT_EQ(GetIniString("C:\\no\\such\\folder\\lang.ini", "frmAbout", "VersionNumber"), "???");
}

TEST_F(LanguageFile, FullPathIsReadAsItStands) {
  const std::string path = scratch_ + "\\full.ini";
  WriteFile(path, "[frmAbout]\nVersionNumber=3.1\n");
  SetCurrentDirectoryA(saved_cwd_.c_str());
  EXPECT_EQ(GetIniString(path, "frmAbout", "VersionNumber"), "3.1");
}

TEST_F(LanguageFile, CurrentFolderWinsOverExecutableFolder) {
  const std::string name = UniqueName(".ini");
  WriteFile(name, "[frmAbout]\nVersionNumber=current\n");
  ExeFile(name, "[frmAbout]\nVersionNumber=exe\n");
  EXPECT_EQ(GetIniString(name, "frmAbout", "VersionNumber"), "current");
  // Also through a relative path with a folder part.
  EXPECT_EQ(GetIniString(".\\" + name, "frmAbout", "VersionNumber"), "current");
}

TEST_F(LanguageFile, ExecutableFolderIsTheFallback) {
  const std::string name = UniqueName(".ini");
  ExeFile(name, "[frmAbout]\nVersionNumber=exe\n");
  EXPECT_EQ(GetIniString(name, "frmAbout", "VersionNumber"), "exe");
}

TEST_F(LanguageFile, FolderNeverCountsAsTheFile) {
  const std::string name = UniqueName(".ini");
  ASSERT_TRUE(CreateDirectoryA(name.c_str(), nullptr));
  EXPECT_EQ(GetIniString(name, "frmAbout", "VersionNumber"), "???");
  // A file of that name beside the executable is read instead.
  ExeFile(name, "[frmAbout]\nVersionNumber=exe\n");
  EXPECT_EQ(GetIniString(name, "frmAbout", "VersionNumber"), "exe");
  RemoveDirectoryA(name.c_str());
}

TEST_F(LanguageFile, ChangedFileIsReadAnew) {
  WriteFile("lang.ini", "[frmAbout]\nVersionNumber=1.0\n");
  EXPECT_EQ(GetIniString("lang.ini", "frmAbout", "VersionNumber"), "1.0");
  WriteFile("lang.ini", "[frmAbout]\nVersionNumber=2.0\n");
  EXPECT_EQ(GetIniString("lang.ini", "frmAbout", "VersionNumber"), "2.0");
  DeleteFileA("lang.ini");
  EXPECT_EQ(GetIniString("lang.ini", "frmAbout", "VersionNumber"), "???");
}

}  // namespace

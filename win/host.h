#pragma once
// What the library knows of its host: its slots, its language file, its executable's folder.
// The slots hold the language file and window rectangle that the host handed
// to the last check.
#include <cstdint>
#include <string>


// The host window's rectangle as the host hands it over, unchecked.
struct THostRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

// The language-file name the host gave to the last check.
extern std::string IniFileName;
// Where the update window centres itself.
extern THostRect HostRect;

// The value of `key` in `section` of the language file `file_name` (at most
// 2047 bytes), or "???" when the file, the section or the key is missing or the
// value is empty. `file_name` is used as it stands when it names an existing
// file (relative to the current folder), else it is looked up in the host
// executable's folder.
std::string GetIniString(const std::string& file_name, const std::string& section,
                         const std::string& key);


namespace win {

// The host executable's full path (GetModuleFileName of the process), "" when
// the system gives none.
std::string HostExePath();
// The host executable's folder: its full path up to and including the last
// backslash or colon, "" when the path has neither.
std::string HostExeFolder();

}  // namespace win

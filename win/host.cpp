// The host's slots, its language-file lookup and its executable's folder.
#include "win/host.h"

#include <windows.h>

#include <vector>

std::string IniFileName;
THostRect HostRect;

namespace {

const char kMissing[] = "???";

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The profile reader resolves a bare relative name against the Windows folder,
// so the file that the existence test found must be handed over by full path.
std::string FullPath(const std::string& path) {
  const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::string full(needed, '\0');
  const DWORD length = GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return full;
}

}  // namespace

std::string GetIniString(const std::string& file_name, const std::string& section,
                         const std::string& key) {
  std::string path;
  if (IsFile(file_name)) {
    path = FullPath(file_name);
  } else {
    const std::string candidate = win::HostExeFolder() + file_name;
    if (!IsFile(candidate)) return kMissing;
    path = candidate;
  }

  char value[2048];
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, value,
                                                sizeof value, path.c_str());
  if (length == 0) return kMissing;
  return std::string(value, length);
}

namespace win {

std::string HostExePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

std::string HostExeFolder() {
  const std::string exe = HostExePath();
  const size_t cut = exe.find_last_of("\\:");
  return cut == std::string::npos ? std::string() : exe.substr(0, cut + 1);
}

}  // namespace win

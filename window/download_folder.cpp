// The fresh folder under the user's temporary folder that a download is saved in.
#include "window/download_folder.h"

#include <windows.h>

namespace {

bool FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates `path` (ending in "\") with any missing parents; failures are left
// to the download to find.
void ForceFolders(const std::string& path) {
  for (size_t i = path.find('\\', 3); i != std::string::npos; i = path.find('\\', i + 1)) {
    const std::string part = path.substr(0, i);
    if (!part.empty() && part.back() != ':' && !FolderExists(part)) CreateDirectoryA(part.c_str(), nullptr);
  }
}

}  // namespace

std::string MakeDownloadDir() {
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH - 1, temp);
  std::string dir = temp;
  char unique[MAX_PATH + 1] = {};
  if (GetTempFileNameA(dir.c_str(), "qv_", 0, unique) != 0) {
    dir = unique;
    DeleteFileA(unique);
  }
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  if (!FolderExists(dir)) ForceFolders(dir);
  return dir;
}

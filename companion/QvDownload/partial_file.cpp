// A download's temporary file in the download folder, renamed once complete.
#include "companion/QvDownload/partial_file.h"

namespace qvdown {

bool PartialFile::Create(const std::string& folder) {
  Discard();
  char name[MAX_PATH + 1] = {};
  // GetTempFileNameA creates the file, so the name is ours alone.
  if (GetTempFileNameA(folder.c_str(), "qvd", 0, name) == 0) return false;
  temp_path_ = name;
  file_.Reset(CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_) {
    Discard();
    return false;
  }
  return true;
}

bool PartialFile::Write(std::string_view bytes) {
  if (!file_) return false;
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > (1u << 20) ? (1u << 20) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file_.get(), bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool PartialFile::Commit(const std::string& final_path) {
  if (!file_) return false;
  file_.Reset();
  if (!MoveFileExA(temp_path_.c_str(), final_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    Discard();
    return false;
  }
  temp_path_.clear();
  return true;
}

void PartialFile::Discard() {
  file_.Reset();
  if (!temp_path_.empty()) {
    DeleteFileA(temp_path_.c_str());
    temp_path_.clear();
  }
}

}  // namespace qvdown

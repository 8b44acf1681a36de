#pragma once
// A download's file while it is written, renamed to its final name once complete.
// A fresh temporary file in the download folder, so that a failed or stopped
// download never leaves a partial file under the name the caller will open.
#include <windows.h>

#include <string>
#include <string_view>

#include "win/handle.h"

namespace qvdown {

class PartialFile {
 public:
  PartialFile() = default;
  ~PartialFile() { Discard(); }
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Creates an empty temporary file in `folder` (which ends in a separator);
  // false when it cannot.
  bool Create(const std::string& folder);
  bool Write(std::string_view bytes);
  // Closes the file and moves it to `final_path`, replacing a file of that
  // name; false (and the temporary file removed) when that fails.
  bool Commit(const std::string& final_path);
  // Closes and deletes the temporary file unless it was committed.
  void Discard();

 private:
  win::UniqueHandle file_;
  std::string temp_path_;  // empty when there is nothing to clean up
};

}  // namespace qvdown

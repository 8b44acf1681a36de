#pragma once
// Files and folders for tests: the test program's own folder, whole files,
// and a fresh folder that goes with everything in it.
#include <string>
#include <vector>

namespace qvtest {

// The folder of the running program, with its trailing backslash.
std::string ExeFolder();

// The whole file; empty when it cannot be read.
std::string ReadAll(const std::string& path);

// Deletes `folder` (ending in "\") with everything below it.
void RemoveTree(const std::string& folder);

// A new, empty folder under the temporary folder, removed with its contents
// when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // With its trailing backslash.
  const std::string& Path() const { return path_; }
  // The names directly inside it.
  std::vector<std::string> Files() const;
  // A file inside it; "<missing>" when there is none.
  std::string Read(const std::string& file) const;

 private:
  std::string path_;
};

}  // namespace qvtest

#pragma once
// The open tasks of QvDownload.dll by handle.
// The library's one piece of shared state, since a C interface hands out
// numbers, not objects.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "companion/QvDownload/download_task.h"

namespace qvdown {

class TaskTable {
 public:
  // Makes a task under a fresh handle (non-zero, not in use); 0 when none is left.
  TNetDownHandle Open(TNetDownCallback callback, std::string url, std::string save_dir);
  // The task of `handle`, or null.
  std::shared_ptr<DownloadTask> Find(TNetDownHandle handle) const;
  // Takes the task of `handle` out of the table; null when there is none.
  std::shared_ptr<DownloadTask> Remove(TNetDownHandle handle);

 private:
  mutable std::mutex mutex_;
  std::map<TNetDownHandle, std::shared_ptr<DownloadTask>> tasks_;
  uint32_t last_ = 0;
};

// The library's table, made on first use.
TaskTable& Tasks();
// Frees the table at unload. Only for FreeLibrary: every running task keeps
// the library loaded, so by then no thread is left that could use it.
void DestroyTasks();

}  // namespace qvdown

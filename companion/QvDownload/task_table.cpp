// The open tasks of QvDownload.dll by handle, under one lock.
#include "companion/QvDownload/task_table.h"

#include <atomic>

namespace qvdown {
namespace {

// Not a static object: its destructor would also run when the process ends,
// after the system has killed the worker threads, perhaps inside a lock.
std::atomic<TaskTable*> g_table{nullptr};

}  // namespace

TNetDownHandle TaskTable::Open(TNetDownCallback callback, std::string url, std::string save_dir) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Handles count up and, after a wrap, skip 0 and any still open.
  for (size_t tries = 0; tries <= tasks_.size(); ++tries) {
    const TNetDownHandle handle = static_cast<TNetDownHandle>(++last_);
    if (handle == 0 || tasks_.count(handle) != 0) continue;
    tasks_.emplace(handle, std::make_shared<DownloadTask>(handle, callback, std::move(url), std::move(save_dir)));
    return handle;
  }
  return 0;
}

std::shared_ptr<DownloadTask> TaskTable::Find(TNetDownHandle handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = tasks_.find(handle);
  return found == tasks_.end() ? nullptr : found->second;
}

std::shared_ptr<DownloadTask> TaskTable::Remove(TNetDownHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = tasks_.find(handle);
  if (found == tasks_.end()) return nullptr;
  std::shared_ptr<DownloadTask> task = std::move(found->second);
  tasks_.erase(found);
  return task;
}

TaskTable& Tasks() {
  TaskTable* table = g_table.load();
  if (table != nullptr) return *table;
  auto made = std::make_unique<TaskTable>();
  if (g_table.compare_exchange_strong(table, made.get())) return *made.release();
  return *table;  // another thread made it first
}

void DestroyTasks() { delete g_table.exchange(nullptr); }

}  // namespace qvdown

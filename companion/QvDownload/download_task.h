#pragma once
// One download task of QvDownload.dll.
// What it was opened with, its worker thread, the state that NetDown_GetInfo
// reads and the statuses it reports.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "download_api/netdown.h"
#include "win/handle.h"

namespace qvdown {

class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
 public:
  DownloadTask(TNetDownHandle handle, TNetDownCallback callback, std::string url, std::string save_dir);
  ~DownloadTask() = default;
  DownloadTask(const DownloadTask&) = delete;
  DownloadTask& operator=(const DownloadTask&) = delete;

  // Starts the worker thread; false when it ran before or cannot be made.
  bool Start();
  void RequestStop() { stop_ = true; }
  // Stops the task and silences it for good; waits (bounded) for its thread
  // unless called on that thread.
  void Close();

  void FillInfo(TNetDownInfo& info) const;
  int32_t LastError() const;

 private:
  enum class Phase { kOpened, kConnecting, kDownloading, kDone, kFailed, kStopped };
  class Receiver;

  static DWORD WINAPI ThreadMain(void* start);
  void Run();
  // The file name checked, the download run and its file put in place: a
  // NetDownError.
  int32_t Download();
  void SetPhase(Phase phase);
  // Reports progress when the state has changed and the last report is old
  // enough (or there was none yet).
  void MaybeReportProgress();
  void Report(int32_t event_kind, int32_t outcome);

  const TNetDownHandle handle_;
  const TNetDownCallback callback_;
  const std::string url_;
  const std::string save_dir_;
  const std::string name_;

  std::atomic<bool> stop_{false};
  std::atomic<bool> closed_{false};

  mutable std::mutex mutex_;  // guards everything below
  win::UniqueHandle thread_;
  DWORD thread_id_ = 0;
  bool started_ = false;
  Phase phase_ = Phase::kOpened;
  uint64_t done_ = 0;
  std::optional<uint64_t> total_;
  int32_t error_ = 0;
  uint64_t changes_ = 0;  // counts every change that progress shows

  // Worker thread only.
  uint64_t reported_changes_ = 0;
  ULONGLONG last_progress_ = 0;
  bool progress_reported_ = false;
};

}  // namespace qvdown

// One download task: its thread, its GET into a partial file, its state and statuses.
#include "companion/QvDownload/download_task.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "companion/QvDownload/QvDownload.h"
#include "companion/QvDownload/http_download.h"
#include "companion/QvDownload/partial_file.h"
#include "core/download_rules.h"

namespace qvdown {
namespace {

// "A few times per second at most": the caller redraws on every progress.
constexpr ULONGLONG kProgressGapMs = 200;
// Longer than a worker needs to notice a stop (a connect attempt is the
// longest wait that cannot be cut short).
constexpr DWORD kCloseWaitMs = 10000;

int32_t Capped(uint64_t bytes) { return static_cast<int32_t>(std::min<uint64_t>(bytes, INT32_MAX)); }

std::string FailureText(int32_t error) {
  switch (error) {
    case NETDOWN_ERROR_BAD_URL: return "Failed: not an http URL";
    case NETDOWN_ERROR_BAD_NAME: return "Failed: bad file name";
    case NETDOWN_ERROR_RESOLVE: return "Failed: host not found";
    case NETDOWN_ERROR_CONNECT: return "Failed: cannot connect";
    case NETDOWN_ERROR_TIMEOUT: return "Failed: timed out";
    case NETDOWN_ERROR_NETWORK: return "Failed: network error";
    case NETDOWN_ERROR_BAD_REPLY: return "Failed: broken reply";
    case NETDOWN_ERROR_REDIRECTS: return "Failed: bad redirect";
    case NETDOWN_ERROR_FILE: return "Failed: cannot write the file";
    case NETDOWN_ERROR_THREAD: return "Failed: cannot start";
    default:
      if (error > NETDOWN_ERROR_HTTP_STATUS) {
        return "Failed: HTTP " + std::to_string(error - NETDOWN_ERROR_HTTP_STATUS);
      }
      return "Failed";
  }
}

// What the thread is handed: its task, and the reference on this library
// that keeps the code in place until the thread has left it.
struct ThreadStart {
  std::shared_ptr<DownloadTask> task;
  HMODULE module = nullptr;
};

}  // namespace

// Between the HTTP stream and the task: the file and the counters.
class DownloadTask::Receiver : public win::HttpReceiver {
 public:
  explicit Receiver(DownloadTask& task) : task_(task) {}

  PartialFile& file() { return file_; }

  bool StopRequested() override { return task_.stop_; }

  void OnConnecting() override { task_.SetPhase(Phase::kConnecting); }

  bool OnBodyStart(std::optional<uint64_t> total) override {
    if (!file_.Create(task_.save_dir_)) return false;
    {
      std::lock_guard<std::mutex> lock(task_.mutex_);
      task_.phase_ = Phase::kDownloading;
      task_.done_ = 0;
      task_.total_ = total;
      ++task_.changes_;
    }
    task_.MaybeReportProgress();
    return true;
  }

  bool OnBodyBytes(std::string_view bytes) override {
    if (!file_.Write(bytes)) return false;
    {
      std::lock_guard<std::mutex> lock(task_.mutex_);
      task_.done_ += bytes.size();
      ++task_.changes_;
    }
    task_.MaybeReportProgress();
    return true;
  }

  void OnTick() override { task_.MaybeReportProgress(); }

 private:
  DownloadTask& task_;
  PartialFile file_;
};

DownloadTask::DownloadTask(TNetDownHandle handle, TNetDownCallback callback, std::string url,
                           std::string save_dir)
    : handle_(handle),
      callback_(callback),
      url_(std::move(url)),
      save_dir_(std::move(save_dir)),
      name_(core::InstallerFileName(url_)) {}

bool DownloadTask::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (started_) return false;

  auto start = std::make_unique<ThreadStart>();
  start->task = shared_from_this();
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<LPCSTR>(&DownloadTask::ThreadMain), &start->module)) {
    error_ = NETDOWN_ERROR_THREAD;
    return false;
  }
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, &DownloadTask::ThreadMain, start.get(), 0, &id);
  if (thread == nullptr) {
    FreeLibrary(start->module);
    error_ = NETDOWN_ERROR_THREAD;
    return false;
  }
  start.release();  // the thread owns it now
  thread_.Reset(thread);
  thread_id_ = id;
  started_ = true;
  return true;
}

DWORD WINAPI DownloadTask::ThreadMain(void* arg) {
  HMODULE module = nullptr;
  {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(arg));
    module = start->module;
    start->task->Run();
    // The task may die here with its last reference (after a Close from
    // inside its own callback); nothing of it is touched after this.
  }
  FreeLibraryAndExitThread(module, 0);
}

void DownloadTask::Close() {
  closed_ = true;
  stop_ = true;
  HANDLE thread = nullptr;
  DWORD id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    thread = thread_.get();
    id = thread_id_;
  }
  // On the worker itself (a Close from inside the callback) there is nothing
  // to wait for: the thread ends as soon as the callback returns.
  if (thread == nullptr || id == GetCurrentThreadId()) return;
  WaitForSingleObject(thread, kCloseWaitMs);
}

void DownloadTask::Run() {
  SetPhase(Phase::kConnecting);
  const int32_t error = Download();
  Phase end = Phase::kDone;
  int32_t outcome = NETDOWN_OUTCOME_SUCCESS;
  int32_t kept = NETDOWN_ERROR_NONE;
  if (error != NETDOWN_ERROR_NONE) {
    // A stop request wins over whatever error it may have caused.
    const bool stopped = stop_ || error == NETDOWN_ERROR_STOPPED;
    end = stopped ? Phase::kStopped : Phase::kFailed;
    outcome = stopped ? NETDOWN_OUTCOME_STOPPED : NETDOWN_OUTCOME_FAILED;
    kept = stopped ? NETDOWN_ERROR_STOPPED : error;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    phase_ = end;
    error_ = kept;
    ++changes_;
  }
  Report(NETDOWN_EVENT_FINISHED, outcome);
}

int32_t DownloadTask::Download() {
  if (stop_) return NETDOWN_ERROR_STOPPED;
  if (url_.empty()) return NETDOWN_ERROR_BAD_URL;
  if (!core::IsPlainFileName(name_)) return NETDOWN_ERROR_BAD_NAME;
  Receiver receiver(*this);
  const int32_t error = HttpDownload(url_, receiver);
  if (error != NETDOWN_ERROR_NONE) return error;  // the receiver's file goes with it
  // A stop asked for while the last bytes came still stops: the user who
  // confirmed the cancel must not get the installer all the same.
  if (stop_) return NETDOWN_ERROR_STOPPED;
  if (!receiver.file().Commit(save_dir_ + name_)) return NETDOWN_ERROR_FILE;
  std::lock_guard<std::mutex> lock(mutex_);
  // Unknown until the end: the total is what came.
  if (!total_) total_ = done_;
  return NETDOWN_ERROR_NONE;
}

void DownloadTask::SetPhase(Phase phase) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (phase_ == phase) return;
    phase_ = phase;
    ++changes_;
  }
  MaybeReportProgress();
}

void DownloadTask::MaybeReportProgress() {
  uint64_t changes = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    changes = changes_;
  }
  const ULONGLONG now = GetTickCount64();
  if (progress_reported_ && (changes == reported_changes_ || now - last_progress_ < kProgressGapMs)) return;
  progress_reported_ = true;
  reported_changes_ = changes;
  last_progress_ = now;
  Report(NETDOWN_EVENT_PROGRESS, 0);
}

void DownloadTask::Report(int32_t event_kind, int32_t outcome) {
  if (closed_ || callback_ == nullptr) return;
  TNetDownStatus status{};
  status.EventKind = event_kind;
  status.Outcome = outcome;
  status.Detail = 0;
  status.TaskHandle = static_cast<uint32_t>(handle_);
  callback_(&status);
}

void DownloadTask::FillInfo(TNetDownInfo& info) const {
  std::memset(&info, 0, sizeof info);
  std::lock_guard<std::mutex> lock(mutex_);
  std::string text;
  switch (phase_) {
    case Phase::kOpened: text = "Ready"; break;
    case Phase::kConnecting: text = "Connecting"; break;
    case Phase::kDownloading: text = "Downloading " + name_; break;
    case Phase::kDone: text = "Done"; break;
    case Phase::kStopped: text = "Stopped"; break;
    case Phase::kFailed: text = FailureText(error_); break;
  }
  const size_t length = std::min(text.size(), sizeof info.StatusText - 1);
  std::memcpy(info.StatusText, text.data(), length);

  info.LeftSize = Capped(done_);
  info.RightSize = Capped(total_ ? *total_ : done_);
  if (phase_ == Phase::kDone) {
    info.Percent = 100.0;
  } else if (total_ && *total_ > 0) {
    info.Percent = std::min(100.0, 100.0 * static_cast<double>(done_) / static_cast<double>(*total_));
  }
}

int32_t DownloadTask::LastError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

}  // namespace qvdown

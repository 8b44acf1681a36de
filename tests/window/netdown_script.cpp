// A scriptable stand-in for QvDownload.dll, built under that name into a
// folder of its own beside the download tests. The test loads it too, sets
// what the calls answer, reports statuses through the window's callback (on a
// thread of the library's own, as a real one would) and reads back the calls.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "download_api/netdown.h"

namespace {

std::mutex lock;
std::string call_log;
TNetDownCallback callback = nullptr;
TNetDownHandle open_handle = 7;
int32_t start_result = 1;
int32_t info_result = 1;
TNetDownInfo info{};
std::string last_url, last_save_dir;
TNetDownParams last_params{};
// A status reported from inside NetDown_Start, before it returns.
bool report_in_start = false;
TNetDownStatus start_status{};
// A file copied into the download folder under the URL's last segment when
// the task starts, so that a finished download has an installer to hand on.
std::string installer_source;

void Log(const char* format, int32_t value) {
  char line[64];
  std::snprintf(line, sizeof line, format, static_cast<int>(value));
  std::lock_guard<std::mutex> hold(lock);
  call_log += line;
  call_log += ';';
}

void ReportOnOwnThread(TNetDownStatus status) {
  std::thread([status] {
    if (callback) callback(&status);
  }).join();
}

}  // namespace

extern "C" {
#define EXPORT __declspec(dllexport)

// --- the six functions ---------------------------------------------------
EXPORT TNetDownHandle __cdecl NetDown_Open(TNetDownCallback cb, TNetDownParams params) {
  Log("open %d", open_handle);
  std::lock_guard<std::mutex> hold(lock);
  callback = cb;
  last_params = params;
  last_url = params.Url ? params.Url : "(null)";
  last_save_dir = params.SaveDir ? params.SaveDir : "(null)";
  return open_handle;
}

EXPORT int32_t __cdecl NetDown_Start(TNetDownHandle h) {
  Log("start %d", h);
  if (!installer_source.empty()) {
    std::string name = last_url.substr(last_url.find_last_of('/') + 1);
    CopyFileA(installer_source.c_str(), (last_save_dir + name).c_str(), FALSE);
  }
  if (report_in_start) ReportOnOwnThread(start_status);
  return start_result;
}

EXPORT int32_t __cdecl NetDown_GetInfo(TNetDownHandle h, TNetDownInfo* out) {
  Log("info %d", h);
  if (info_result && out) *out = info;
  return info_result;
}

EXPORT int32_t __cdecl NetDown_Stop(TNetDownHandle h) {
  Log("stop %d", h);
  return 1;
}

EXPORT int32_t __cdecl NetDown_Close(TNetDownHandle h) {
  Log("close %d", h);
  return 1;
}

EXPORT int32_t __cdecl NetDown_GetLastError(TNetDownHandle h) {
  Log("lasterror %d", h);
  return 12029;
}

// --- the test's controls -------------------------------------------------
EXPORT void __cdecl Script_Configure(TNetDownHandle handle, int32_t start, int32_t get_info) {
  open_handle = handle;
  start_result = start;
  info_result = get_info;
}

EXPORT void __cdecl Script_SetInfo(const TNetDownInfo* value) { info = *value; }

EXPORT void __cdecl Script_ReportInStart(const TNetDownStatus* status) {
  report_in_start = status != nullptr;
  if (status) start_status = *status;
}

EXPORT void __cdecl Script_SetInstaller(const char* path) { installer_source = path ? path : ""; }

// Reports `count` progress statuses of the open task from a thread of its own,
// each as soon as the callback has returned, then `last`; returns at once.
EXPORT void __cdecl Script_Flood(int32_t count, const TNetDownStatus* last) {
  const TNetDownStatus final_status = *last;
  std::thread([count, final_status] {
    TNetDownStatus progress{};
    progress.EventKind = NETDOWN_EVENT_PROGRESS;
    progress.TaskHandle = static_cast<uint32_t>(open_handle);
    for (int32_t i = 0; i < count; ++i)
      if (callback) callback(&progress);
    if (callback) callback(&final_status);
  }).detach();
}

// Reports `status` through the window's callback from a thread of its own.
EXPORT void __cdecl Script_Report(const TNetDownStatus* status) { ReportOnOwnThread(*status); }

// The calls so far, "open 7;start 7;...", and the last Open's parameters.
EXPORT void __cdecl Script_Calls(char* out, int size) {
  std::lock_guard<std::mutex> hold(lock);
  std::snprintf(out, static_cast<size_t>(size), "%s", call_log.c_str());
}

EXPORT void __cdecl Script_LastOpen(TNetDownParams* params, char* url, char* save_dir, int size) {
  std::lock_guard<std::mutex> hold(lock);
  *params = last_params;
  std::snprintf(url, static_cast<size_t>(size), "%s", last_url.c_str());
  std::snprintf(save_dir, static_cast<size_t>(size), "%s", last_save_dir.c_str());
}

}  // extern "C"

// The six exports of QvDownload.dll (behaviour: QvDownload.h).
// No exception may cross the C interface: each call answers 0 instead.
#include "companion/QvDownload/QvDownload.h"

#include <windows.h>

#include <string>

#include "companion/QvDownload/task_table.h"

namespace {

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

}  // namespace

extern "C" {

TNetDownHandle __cdecl NetDown_Open(TNetDownCallback Callback, TNetDownParams Params) {
  if (Params.Url == nullptr || Params.SaveDir == nullptr) return 0;
  try {
    return qvdown::Tasks().Open(Callback, Params.Url, WithSeparator(Params.SaveDir));
  } catch (...) {
    return 0;
  }
}

int32_t __cdecl NetDown_Start(TNetDownHandle Handle) {
  try {
    const auto task = qvdown::Tasks().Find(Handle);
    return task && task->Start() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int32_t __cdecl NetDown_GetInfo(TNetDownHandle Handle, TNetDownInfo* Info) {
  if (Info == nullptr) return 0;
  try {
    const auto task = qvdown::Tasks().Find(Handle);
    if (!task) return 0;
    task->FillInfo(*Info);
    return 1;
  } catch (...) {
    return 0;
  }
}

int32_t __cdecl NetDown_Stop(TNetDownHandle Handle) {
  try {
    const auto task = qvdown::Tasks().Find(Handle);
    if (!task) return 0;
    task->RequestStop();
    return 1;
  } catch (...) {
    return 0;
  }
}

int32_t __cdecl NetDown_Close(TNetDownHandle Handle) {
  try {
    const auto task = qvdown::Tasks().Remove(Handle);
    if (!task) return 0;
    task->Close();
    return 1;
  } catch (...) {
    return 0;
  }
}

int32_t __cdecl NetDown_GetLastError(TNetDownHandle Handle) {
  try {
    const auto task = qvdown::Tasks().Find(Handle);
    return task ? task->LastError() : NETDOWN_ERROR_BAD_HANDLE;
  } catch (...) {
    return NETDOWN_ERROR_BAD_HANDLE;
  }
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // A null `reserved` means FreeLibrary; at the end of the process the
  // system has already killed the threads, and nothing is freed.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) qvdown::DestroyTasks();
  return TRUE;
}

}  // extern "C"

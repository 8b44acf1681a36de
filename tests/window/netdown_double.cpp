// A stand-in for QvDownload.dll for the window's tests. Every call is appended
// as one line to the file named by QV_NETDOWN_LOG, so that a test sees the
// order of calls, and whether the module was unloaded by FreeLibrary ("detach
// free") or by the end of the process ("detach exit").
// QV_NETDOWN_HANDLE sets the handle that NetDown_Open returns (default 7).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "download_api/netdown.h"

namespace {

void Log(const char* format, int32_t value = 0) {
  char path[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA("QV_NETDOWN_LOG", path, sizeof path);
  if (n == 0 || n >= sizeof path) return;
  char line[128];
  const int len = std::snprintf(line, sizeof line, format, static_cast<int>(value));
  HANDLE f = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, line, static_cast<DWORD>(len), &written, nullptr);
  WriteFile(f, "\n", 1, &written, nullptr);
  CloseHandle(f);
}

int32_t EnvInt(const char* name, int32_t fallback) {
  char value[32];
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return (n == 0 || n >= sizeof value) ? fallback : static_cast<int32_t>(std::strtol(value, nullptr, 0));
}

}  // namespace

extern "C" {

__declspec(dllexport) TNetDownHandle __cdecl NetDown_Open(TNetDownCallback, TNetDownParams) {
  const int32_t handle = EnvInt("QV_NETDOWN_HANDLE", 7);
  Log("open %d", handle);
  return handle;
}
__declspec(dllexport) int32_t __cdecl NetDown_Start(TNetDownHandle h) {
  Log("start %d", h);
  return 1;
}
__declspec(dllexport) int32_t __cdecl NetDown_GetInfo(TNetDownHandle h, TNetDownInfo*) {
  Log("info %d", h);
  return 0;
}
__declspec(dllexport) int32_t __cdecl NetDown_Stop(TNetDownHandle h) {
  Log("stop %d", h);
  return 1;
}
__declspec(dllexport) int32_t __cdecl NetDown_Close(TNetDownHandle h) {
  Log("close %d", h);
  return 1;
}
__declspec(dllexport) int32_t __cdecl NetDown_GetLastError(TNetDownHandle h) {
  Log("lasterror %d", h);
  return 0;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH) Log(reserved ? "detach exit" : "detach free");
  return TRUE;
}
}

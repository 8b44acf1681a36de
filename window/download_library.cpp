// The slots of QvDownload.dll's functions, bound when it is loaded and emptied when it goes.
#include "window/download_library.h"

HMODULE DownloadLib = nullptr;
TNetDown_Open NetDown_Open = nullptr;
TNetDown_Start NetDown_Start = nullptr;
TNetDown_GetInfo NetDown_GetInfo = nullptr;
TNetDown_Stop NetDown_Stop = nullptr;
TNetDown_Close NetDown_Close = nullptr;
TNetDown_GetLastError NetDown_GetLastError = nullptr;

namespace {

template <class F>
void Bind(HMODULE module, const char* name, F& slot) {
  // Through void*: FARPROC's own signature has nothing to do with the real one.
  slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

void BindDownloadFunctions(HMODULE module) {
  Bind(module, "NetDown_Open", NetDown_Open);
  Bind(module, "NetDown_Start", NetDown_Start);
  Bind(module, "NetDown_GetInfo", NetDown_GetInfo);
  Bind(module, "NetDown_Stop", NetDown_Stop);
  Bind(module, "NetDown_Close", NetDown_Close);
  Bind(module, "NetDown_GetLastError", NetDown_GetLastError);
}

void FreeDownloadLib() {
  if (DownloadLib == nullptr) return;
  FreeLibrary(DownloadLib);
  ClearDownloadSlots();
}

void ClearDownloadSlots() {
  DownloadLib = nullptr;
  NetDown_Open = nullptr;
  NetDown_Start = nullptr;
  NetDown_GetInfo = nullptr;
  NetDown_Stop = nullptr;
  NetDown_Close = nullptr;
  NetDown_GetLastError = nullptr;
}

#include "window/NetDown_Dll.h"

HMODULE DownloadLib = nullptr;
TNetDown_Open NetDown_Open = nullptr;
TNetDown_Start NetDown_Start = nullptr;
TNetDown_GetInfo NetDown_GetInfo = nullptr;
TNetDown_Stop NetDown_Stop = nullptr;
TNetDown_Close NetDown_Close = nullptr;
TNetDown_GetLastError NetDown_GetLastError = nullptr;

void FreeDownloadLib() {
  if (DownloadLib == nullptr) return;
  FreeLibrary(DownloadLib);
  DownloadLib = nullptr;
  NetDown_Open = nullptr;
  NetDown_Start = nullptr;
  NetDown_GetInfo = nullptr;
  NetDown_Stop = nullptr;
  NetDown_Close = nullptr;
  NetDown_GetLastError = nullptr;
}

#include "window/NetDown_Dll.h"

HMODULE DownloadLib = nullptr;
TNetDown_Open NetDown_Open = nullptr;
TNetDown_Start NetDown_Start = nullptr;
TNetDown_GetInfo NetDown_GetInfo = nullptr;
TNetDown_Stop NetDown_Stop = nullptr;
TNetDown_Close NetDown_Close = nullptr;
TNetDown_GetLastError NetDown_GetLastError = nullptr;

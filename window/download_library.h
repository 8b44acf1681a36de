#pragma once
// The binding to QvDownload.dll: its module and one slot per function.
// The update window loads it at run time and fills the slots when a download
// starts.
#include <windows.h>

#include "download_api/netdown.h"

// The loaded library (nullptr = not loaded) and its functions, bound by name
// when a download starts. A function the library lacks stays nullptr.
extern HMODULE DownloadLib;
extern TNetDown_Open NetDown_Open;
extern TNetDown_Start NetDown_Start;
extern TNetDown_GetInfo NetDown_GetInfo;
extern TNetDown_Stop NetDown_Stop;
extern TNetDown_Close NetDown_Close;
extern TNetDown_GetLastError NetDown_GetLastError;

// Looks the six functions up in `module` by their exact names, each into the
// slot of its name; a missing one leaves its slot null.
void BindDownloadFunctions(HMODULE module);

// Unloads the library when it is loaded and clears its slots, so that no
// pointer into the unloaded module is left behind.
void FreeDownloadLib();

// Empties DownloadLib and the six function slots; frees nothing.
void ClearDownloadSlots();

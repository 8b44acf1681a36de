// The library's one export. Loading the library runs nothing of our own.
#include <windows.h>

#include <cstdint>

#include "check/Global.h"

extern "C" int32_t __stdcall g_CheckSoftwareUpdate(int32_t /*unused*/,
                                                  THostRect rect,
                                                  const char* url,
                                                  const char* iniFile) {
  (void)rect;
  (void)iniFile;
  if (url == nullptr || *url == '\0') return 0;
  return 0;
}

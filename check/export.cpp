// The library's one export, g_CheckSoftwareUpdate.
// Loading the library runs nothing of our own; the check itself goes on in the
// background after the export has returned.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "win/host.h"
#include "check/hidden_window.h"
#include "ui/application.h"

extern "C" int32_t __stdcall g_CheckSoftwareUpdate(int32_t /*unused*/, THostRect rect,
                                                  const char* url, const char* ini_file) {
  const std::string url_text = url ? url : "";
  if (url_text.empty()) return 0;

  // A host is not prepared for an exception from a C export: a window or a
  // thread that cannot be made ends this check silently instead.
  try {
    IniFileName = ini_file ? ini_file : "";
    HostRect = rect;
    Form1 = &ui::Application::Instance().Adopt(std::make_unique<TForm1>());
    ReleaseAbandonedWorker();
    StoreWorker(new TThreadGetNetInfo(url_text));
  } catch (...) {
  }
  return 0;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // On FreeLibrary (not at process exit, when other threads are gone
  // already) the workers go. This may run on the thread of the worker that
  // gave the last reference back.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) ReleaseAbandonedWorker(WorkerRelease::kUnload);
  return TRUE;
}

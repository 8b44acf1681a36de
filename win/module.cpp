// Taking and giving back references on the module that holds this code.
#include "win/module.h"

namespace win {
namespace {

HMODULE ThisModule(DWORD flags) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(flags | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<LPCSTR>(&HoldThisModule), &module))
    return nullptr;
  return module;
}

DWORD WINAPI ReleaseAfterHandler(void* window) {
  // A message sent to the window is handled only when its thread takes its
  // messages again; the handler that took the reference has returned by then.
  // A window that is gone (its thread ended) returns at once.
  SendMessageA(static_cast<HWND>(window), WM_NULL, 0, 0);
  FreeLibraryAndExitThread(ThisModule(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT), 0);
}

}  // namespace

HMODULE HoldThisModule() { return ThisModule(0); }

void ReleaseModuleAfterHandler(HWND window) {
  HANDLE thread = CreateThread(nullptr, 0, &ReleaseAfterHandler, window, 0, nullptr);
  if (thread) CloseHandle(thread);
}

}  // namespace win

#pragma once
// References on the module that holds this code, taken and given back safely.
//
// The module is the DLL in the product and the test program in tests; the
// references keep a host's FreeLibrary from unmapping code that one of our
// threads still runs.
#include <windows.h>

namespace win {

// Takes one reference on the module; null when none can be had. A thread
// that holds one gives it back as its very last act, with
// FreeLibraryAndExitThread, so that it never returns into unmapped code.
HMODULE HoldThisModule();

// Gives back one reference, taken on `window`'s thread, from a short thread of
// its own once `window`'s thread has taken its messages again, that is, once
// it has left the message handler that holds the reference: the last
// reference never drops while that thread still runs our code. When no
// thread can be made the reference stays, and the module with it.
void ReleaseModuleAfterHandler(HWND window);

}  // namespace win

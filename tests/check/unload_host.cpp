// A host that unloads qvUpgrade.dll while its checks may still run, as a
// vendor's program may: it loads the DLL beside it, starts a check, keeps its
// message loop for a while, frees the DLL, and repeats; then it keeps its loop
// on and ends with its own exit code.
//
//   unload_host.exe URL ROUNDS FREE_AFTER_MS RUN_ON_MS
//
// Exit codes: 42 lived on and the DLL is gone at the end; 43 lived on but the
// DLL is still loaded; 2 bad arguments or no DLL. A crash gives Wine's own code.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/pump.h"

namespace {

struct HostRectArg {
  int32_t Left, Top, Right, Bottom;
};
using CheckFn = int32_t(__stdcall*)(int32_t, HostRectArg, const char*, const char*);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string url = argv[1];
  const int rounds = std::atoi(argv[2]);
  const DWORD free_after = static_cast<DWORD>(std::atoi(argv[3]));
  const DWORD run_on = static_cast<DWORD>(std::atoi(argv[4]));

  for (int round = 0; round < rounds; ++round) {
    HMODULE upgrade = LoadLibraryA("qvUpgrade.dll");
    if (!upgrade) return 2;
    auto check = reinterpret_cast<CheckFn>(
        reinterpret_cast<void*>(GetProcAddress(upgrade, "g_CheckSoftwareUpdate")));
    if (!check) return 2;
    check(0, HostRectArg{0, 0, 800, 600}, url.c_str(), "unload_host.ini");
    qvtest::PumpFor(free_after);
    FreeLibrary(upgrade);
  }
  qvtest::PumpFor(run_on);
  return GetModuleHandleA("qvUpgrade.dll") ? 43 : 42;
}

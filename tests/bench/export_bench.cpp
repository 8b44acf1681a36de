// Prints what the export costs the host's thread beside the bare cost of one
// window plus one thread: the export creates one of each and must cost little
// more. The URL points at a server that never answers, so that no reply comes
// back during the measurement.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/bench/bench_support.h"

namespace {

struct HostRectArg {
  int32_t Left, Top, Right, Bottom;
};
using CheckFn = int32_t(__stdcall*)(int32_t, HostRectArg, const char*, const char*);

DWORD WINAPI IdleThread(void*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
  HMODULE dll = LoadLibraryA("qvUpgrade.dll");
  if (!dll) {
    std::printf("cannot load qvUpgrade.dll (error %lu)\n", GetLastError());
    return 1;
  }
  auto check = reinterpret_cast<CheckFn>(
      reinterpret_cast<void*>(GetProcAddress(dll, "g_CheckSoftwareUpdate")));

  // The bare cost: one hidden top-level window and one thread.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "BenchBare";
  RegisterClassA(&wc);
  std::vector<double> bare;
  for (int i = 0; i < rounds; ++i) {
    const double t0 = bench::NowMs();
    HWND w = CreateWindowExA(0, "BenchBare", "Form1", WS_OVERLAPPEDWINDOW, 0, 0, 651, 339,
                             nullptr, nullptr, wc.hInstance, nullptr);
    HANDLE t = CreateThread(nullptr, 0, IdleThread, nullptr, 0, nullptr);
    bare.push_back(bench::NowMs() - t0);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    DestroyWindow(w);
  }

  bench::BodyServer server;
  server.Stall("/update.json");
  const std::string url = server.Url("/update.json");
  std::vector<double> calls;
  for (int i = 0; i < rounds; ++i) {
    const double t0 = bench::NowMs();
    check(0, HostRectArg{100, 50, 1124, 818}, url.c_str(), "lang.ini");
    calls.push_back(bench::NowMs() - t0);
  }

  std::printf("the export on the calling thread, median of %d (max: %.3f ms against %.3f ms)\n", rounds,
              *std::max_element(calls.begin(), calls.end()), *std::max_element(bare.begin(), bare.end()));
  bench::Versus("g_CheckSoftwareUpdate", bench::Median(calls), "CreateWindowEx + CreateThread", bench::Median(bare));
  std::fflush(stdout);
  // The workers are still waiting on the server; end without unloading.
  ExitProcess(0);
}

// Prints what the export costs the host's thread: its time beside the bare
// cost of one window plus one thread, and the longest gap in the host's
// message loop while a fetch is stalled on a server that never answers.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct HostRectArg {
  int32_t Left, Top, Right, Bottom;
};
using CheckFn = int32_t(__stdcall*)(int32_t, HostRectArg, const char*, const char*);

double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// A loopback listener that accepts nothing: connections complete in the
// backlog and then wait for a reply that never comes.
struct StalledServer {
  SOCKET s = INVALID_SOCKET;
  int port = 0;
  StalledServer() {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(s, 64);
    int len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~StalledServer() {
    closesocket(s);
    WSACleanup();
  }
};

DWORD WINAPI IdleThread(void*) { return 0; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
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
    const double t0 = NowMs();
    HWND w = CreateWindowExA(0, "BenchBare", "Form1", WS_OVERLAPPEDWINDOW, 0, 0, 651, 339,
                             nullptr, nullptr, wc.hInstance, nullptr);
    HANDLE t = CreateThread(nullptr, 0, IdleThread, nullptr, 0, nullptr);
    bare.push_back(NowMs() - t0);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    DestroyWindow(w);
  }

  StalledServer server;
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/update.json";
  std::vector<double> calls;
  for (int i = 0; i < rounds; ++i) {
    const double t0 = NowMs();
    check(0, HostRectArg{100, 50, 1124, 818}, url.c_str(), "lang.ini");
    calls.push_back(NowMs() - t0);
  }

  // The host's loop during the stalled fetches: a 1 ms timer drives it and we
  // record the longest time between two dispatched messages.
  SetTimer(nullptr, 0, 1, nullptr);
  double longest_gap = 0, last = NowMs();
  const double end = last + 2000;
  MSG msg;
  while (NowMs() < end && GetMessageA(&msg, nullptr, 0, 0)) {
    DispatchMessageA(&msg);
    const double now = NowMs();
    longest_gap = std::max(longest_gap, now - last);
    last = now;
  }

  std::printf("rounds                              %d\n", rounds);
  std::printf("CreateWindowEx + CreateThread        median %.3f ms, max %.3f ms\n", Median(bare),
              *std::max_element(bare.begin(), bare.end()));
  std::printf("g_CheckSoftwareUpdate (stalled URL)  median %.3f ms, max %.3f ms\n", Median(calls),
              *std::max_element(calls.begin(), calls.end()));
  std::printf("host loop longest gap over 2 s       %.3f ms\n", longest_gap);
  // The workers are still waiting on the server; end without unloading.
  ExitProcess(0);
}

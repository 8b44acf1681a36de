// One whole check in a fresh host process, as a host runs it: the export on
// this thread, then its message loop driven by a 1 ms timer until the check has
// ended. Prints the loop's longest gap and the private bytes of the process
// before the check, at its peak (sampled every millisecond on a thread of its
// own) and after the check has ended. A first check of a small description
// goes before the measured one (its figures are printed for the small case).
//
// usage: check_bench.exe CASE, CASE one of
//   small    a 4 KB description
//   large    a 4 MiB description
//   flat     the worst a server can send within the 8 MiB cap: an object holding
//            a flat array of four million small numbers
//   deep     the same size of nesting: arrays four million deep
//   stalled  a server that accepts and never answers (the check times out)
//   offer    a 4 KB description that offers an update: the update window is
//            built and shown, and closed after half a second
#include <windows.h>
#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "tests/bench/bench_support.h"

namespace {

struct HostRectArg {
  int32_t Left, Top, Right, Bottom;
};
using CheckFn = int32_t(__stdcall*)(int32_t, HostRectArg, const char*, const char*);

constexpr size_t kCap = 8u << 20;  // the largest body the check takes
constexpr size_t kWarmBytes = 4096;

std::string Plain(size_t size, const std::string& version = "2.0.0") {
  std::string d = "{\"Version\":\"" + version + "\",\"DownloadURL\":\"http://127.0.0.1/files/setup.exe\",\"NewVersionDes\":\"";
  const std::string tail = "\"}";
  while (d.size() + tail.size() < size) d += "Faster start-up and a fix for printing. ";
  d.resize(size - tail.size(), ' ');
  return d + tail;
}

std::string Flat() {
  std::string d = "{\"Version\":\"2.0.0\",\"DownloadURL\":\"http://127.0.0.1/files/setup.exe\",\"List\":[";
  d.reserve(kCap);
  for (int i = 0; i < 4000000; ++i) {
    d += static_cast<char>('0' + i % 10);
    d += ',';
  }
  d.back() = ']';
  return d + "}";
}

std::string Deep() {
  const size_t depth = 4000000;
  std::string d = "{\"Version\":\"2.0.0\",\"DownloadURL\":\"http://127.0.0.1/files/setup.exe\",\"List\":";
  d.append(depth, '[');
  d.append(depth, ']');
  return d + "}";
}

// The process's committed private memory (heaps, stacks, private mappings),
// walked region by region: the counter that Windows reports as private bytes
// is not kept by Wine, and this walk gives the same figure on both.
size_t PrivateBytes() {
  size_t total = 0;
  MEMORY_BASIC_INFORMATION info;
  for (const char* at = nullptr; VirtualQuery(at, &info, sizeof info) == sizeof info;) {
    if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
    const char* next = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
    if (next <= at) break;
    at = next;
  }
  return total;
}

int ThreadCount() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

double Mib(double bytes) { return bytes / 1048576.0; }

struct Figures {
  double ms = 0;
  bool ended = false;
  bool offer_shown = false;
  double longest_gap = 0;
  size_t before = 0, peak = 0, after = 0;
};

// What the timer callback sees of the host's loop.
struct Loop {
  double last = 0;
  double longest_gap = 0;
  double offer_seen_at = 0;
  double offer_closed_at = 0;  // -1 while an offer is shown
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
};
Loop* t_loop = nullptr;

void CALLBACK Loop::Tick(HWND, UINT, UINT_PTR, DWORD) {
  Loop* loop = t_loop;
  if (!loop) return;
  const double now = bench::NowMs();
  loop->longest_gap = std::max(loop->longest_gap, now - loop->last);
  loop->last = now;
  HWND offer = FindWindowA("TfrmKorvaUpdate", nullptr);
  if (offer && IsWindowVisible(offer)) {
    if (loop->offer_seen_at == 0) {
      loop->offer_seen_at = now;
      loop->offer_closed_at = -1;
    } else if (now - loop->offer_seen_at > 500) {
      PostMessageA(offer, WM_CLOSE, 0, 0);
    }
  } else if (loop->offer_closed_at < 0) {
    loop->offer_closed_at = now;
  }
}

// One check of `url`, with the host's loop run until the check has ended.
Figures RunCheck(CheckFn check, const std::string& url, const std::string& ini, const bench::BodyServer& server) {
  Figures f;
  std::atomic<bool> sampling{true};
  std::atomic<size_t> peak{0};
  std::thread sampler([&] {
    while (sampling) {
      const size_t now = PrivateBytes();
      if (now > peak) peak = now;
      Sleep(1);
    }
  });
  Sleep(50);
  const int accepted_before = server.Accepted();
  const int threads_before = ThreadCount();
  f.before = PrivateBytes();
  peak = f.before;
  check(0, HostRectArg{100, 50, 1124, 818}, url.c_str(), ini.c_str());

  // The host's loop, driven by a 1 ms timer whose callback notes the time
  // between two of its calls: the longest is the longest the host's thread
  // was held up. The update window's modal loop dispatches the same timer, so
  // a shown offer is measured too; it is closed after a while as a user
  // would. The check has ended once its worker thread is gone, no window of
  // it is open, and the reply handler has had its time.
  Loop loop;
  loop.last = bench::NowMs();
  const double start = loop.last;
  t_loop = &loop;
  const UINT_PTR timer = SetTimer(nullptr, 0, 1, &Loop::Tick);
  double ended_at = 0;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    DispatchMessageA(&msg);
    const double now = bench::NowMs();
    if (ended_at == 0 && server.Accepted() > accepted_before && loop.offer_closed_at >= 0 &&
        ThreadCount() <= threads_before + server.Live()) {
      ended_at = now;
    }
    if ((ended_at != 0 && now - ended_at > 300) || now - start > 20000) break;
  }
  f.longest_gap = loop.longest_gap;
  f.offer_shown = loop.offer_closed_at > 0;
  t_loop = nullptr;
  KillTimer(nullptr, timer);
  f.after = PrivateBytes();
  sampling = false;
  sampler.join();
  f.peak = peak;
  f.ended = ended_at != 0;
  f.ms = (f.ended ? ended_at : bench::NowMs()) - start;
  return f;
}

void Print(const char* which, size_t size, const Figures& f) {
  const double added_peak = static_cast<double>(f.peak) - static_cast<double>(f.before);
  const double left = static_cast<double>(f.after) - static_cast<double>(f.before);
  auto goal = [](bool met) { return met ? "met" : "MISSED"; };
  std::printf("  %-8s %8zu bytes, %5.0f ms%s%s\n", which, size, f.ms, f.offer_shown ? ", the offer shown" : "",
              f.ended ? "" : " (the check did NOT end)");
  std::printf("    host loop longest gap %8.1f ms (goal <= 20: %s)\n", f.longest_gap, goal(f.longest_gap <= 20));
  std::printf("    private bytes before %7.2f MiB, at the peak %+7.2f MiB", Mib(f.before), Mib(added_peak));
  // The goals are set for descriptions whose size outweighs what any check
  // costs (a worker's stack among it); a small one shows its cost as it is.
  const bool sized = size >= (1u << 20);
  if (sized) std::printf(" = %.2fx the description (goal <= 2: %s)", added_peak / size, goal(added_peak <= 2.0 * size));
  std::printf("\n    private bytes after  %+7.2f MiB", Mib(left));
  // What the check keeps: the reply text in UpdateInfoText (ASCII here, so
  // as long as the description).
  // The heap hands out large blocks in whole steps: up to 256 KiB over the
  // text still counts as the text.
  if (sized) {
    std::printf(" = %.2fx the kept text (goal <= the text + 256 KiB: %s)", left / size,
                goal(left <= static_cast<double>(size) + 256 * 1024));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "small";
  std::string body;
  if (which == "small") body = Plain(kWarmBytes);
  else if (which == "large") body = Plain(4u << 20);
  else if (which == "flat") body = Flat();
  else if (which == "deep") body = Deep();
  else if (which == "offer") body = Plain(kWarmBytes, "9.9.9");
  else if (which != "stalled") {
    std::printf("unknown case %s\n", which.c_str());
    return 2;
  }

  HMODULE dll = LoadLibraryA("qvUpgrade.dll");
  auto check = dll ? reinterpret_cast<CheckFn>(reinterpret_cast<void*>(GetProcAddress(dll, "g_CheckSoftwareUpdate")))
                   : nullptr;
  if (!check) {
    std::printf("cannot load qvUpgrade.dll\n");
    return 1;
  }
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // Newer than the descriptions offer, but for the offer case's.
  const std::string ini = std::string(temp) + "qv_bench_" + std::to_string(GetCurrentProcessId()) + ".ini";
  std::ofstream(ini, std::ios::trunc) << "[frmAbout]\r\nVersionNumber=3.0.0\r\n";

  bench::BodyServer server;
  server.Serve("/warm.json", std::make_shared<const std::string>(Plain(kWarmBytes)));
  if (which == "stalled") server.Stall("/update.json");
  else server.Serve("/update.json", std::make_shared<const std::string>(body));
  const size_t size = body.size();
  body.clear();
  body.shrink_to_fit();

  // A first check of a small description pays what only the first one
  // costs (Winsock, the hidden window, the window classes); then the measured one.
  const Figures cold = RunCheck(check, server.Url("/warm.json"), ini, server);
  const Figures warm = RunCheck(check, server.Url("/update.json"), ini, server);
  if (which == "small") Print("first", kWarmBytes, cold);
  Print(which.c_str(), size, warm);
  DeleteFileA(ini.c_str());
  // A stalled worker may still wait on its socket; end without unloading.
  std::fflush(stdout);
  ExitProcess(0);
}

// Prints what the two transfers cost over loopback, each beside a bare Winsock
// receive loop (the socket's own limit) and beside WinHTTP, all against the
// same server in the same run:
// - the check's fetch of a 4 MiB description (the HTTP client alone, and the
//   whole fetch with its decoding, as the worker runs it);
// - QvDownload.dll saving a 64 MiB installer into a folder.
#include <winsock2.h>
#include <windows.h>
#include <winhttp.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "check/fetch.h"
#include "download_api/netdown.h"
#include "tests/bench/bench_support.h"
#include "win/http_client.h"

namespace {

constexpr size_t kDescriptionBytes = 4u << 20;
constexpr size_t kInstallerBytes = 64u << 20;

// A 4 MiB JSON description: a long NewVersionDes of plain text.
std::string Description(size_t size) {
  std::string d = "{\"Version\":\"1.0.0\",\"DownloadURL\":\"http://127.0.0.1/setup.exe\",\"NewVersionDes\":\"";
  const std::string tail = "\"}";
  while (d.size() + tail.size() < size) d += "Faster start-up and a fix for printing. ";
  // The loop stops once text and tail reach the size, so it can overshoot by part of a sentence;
  // the resize cuts that off and the total comes to exactly `size`, which main compares byte for
  // byte. The cut may fall anywhere, as the text holds no escapes. `size` must exceed the fixed
  // head and tail together.
  d.resize(size - tail.size(), ' ');
  return d + tail;
}

// WinHTTP GET of `path`, each piece of the body to `sink`; the bytes received.
template <class Sink>
uint64_t WinHttpGet(unsigned short port, const std::string& path, Sink&& sink) {
  uint64_t total = 0;
  // Each handle is opened only if the one before it was, so a failure anywhere falls through to
  // the closing calls and returns 0.
  HINTERNET session = WinHttpOpen(L"bench", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0);
  HINTERNET connection = session ? WinHttpConnect(session, L"127.0.0.1", port, 0) : nullptr;
  // Widens character by character, which is right for ASCII paths only.
  const std::wstring wpath(path.begin(), path.end());
  HINTERNET request = connection ? WinHttpOpenRequest(connection, L"GET", wpath.c_str(), nullptr,
                                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0)
                                 : nullptr;
  if (request && WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
      WinHttpReceiveResponse(request, nullptr)) {
    std::string buffer(64 * 1024, '\0');
    for (;;) {
      DWORD got = 0;
      // A successful read of 0 bytes marks the end of the body. A failed read leaves the loop the
      // same way, so a broken transfer shows only as a total smaller than expected.
      if (!WinHttpReadData(request, &buffer[0], static_cast<DWORD>(buffer.size()), &got) || got == 0) break;
      sink(buffer.data(), got);
      total += got;
    }
  }
  // Closed from the innermost handle outwards: request, connection, session.
  if (request) WinHttpCloseHandle(request);
  if (connection) WinHttpCloseHandle(connection);
  if (session) WinHttpCloseHandle(session);
  return total;
}

// A file that the sink writes to, written as it arrives (as a downloader does).
class FileSink {
 public:
  // Opened with no sharing and truncated if it exists; the sink must be destroyed before the file
  // can be opened again.
  explicit FileSink(const std::string& path)
      : file_(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~FileSink() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  void operator()(const char* p, size_t n) {
    DWORD written = 0;
    WriteFile(file_, p, static_cast<DWORD>(n), &written, nullptr);
  }

 private:
  HANDLE file_;
};

uint64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // A missing file counts as 0 bytes, so a download that left nothing behind fails the size
  // comparison in main.
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// QvDownload.dll through its six functions, as the update window binds them.
class Downloader {
 public:
  // The event resets itself when a wait succeeds, so the next Save starts with it unset. If the
  // library does not load, the function pointers stay null and Ok() returns false.
  Downloader() : dll_(LoadLibraryA("QvDownload.dll")), done_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
    if (!dll_) return;
    open_ = reinterpret_cast<TNetDown_Open>(reinterpret_cast<void*>(GetProcAddress(dll_, "NetDown_Open")));
    start_ = reinterpret_cast<TNetDown_Start>(reinterpret_cast<void*>(GetProcAddress(dll_, "NetDown_Start")));
    close_ = reinterpret_cast<TNetDown_Close>(reinterpret_cast<void*>(GetProcAddress(dll_, "NetDown_Close")));
  }
  ~Downloader() {
    if (dll_) FreeLibrary(dll_);
    CloseHandle(done_);
  }
  bool Ok() const { return open_ && start_ && close_; }

  // Saves `url` into `folder` (with its trailing backslash); true on success.
  bool Save(const std::string& url, const std::string& folder) {
    // The parameters only point into the caller's strings, which live until Save returns.
    TNetDownParams params{};
    params.Url = url.c_str();
    params.SaveDir = folder.c_str();
    params.Option = 5;
    // The callback finds its object through this static, so it is set before the task is opened,
    // and only one Save may run at a time.
    self_ = this;
    const TNetDownHandle task = open_(&Downloader::OnStatus, params);
    if (!task || !start_(task)) return false;
    // Waits at most 60 seconds. The task is closed after a timeout too, and the outcome counts
    // only if the finish was signalled.
    const bool finished = WaitForSingleObject(done_, 60000) == WAIT_OBJECT_0;
    close_(task);
    return finished && outcome_ == NETDOWN_OUTCOME_SUCCESS;
  }

 private:
  static void __cdecl OnStatus(const TNetDownStatus* status) {
    // Other events, and finishes with a non-zero Detail, must not wake the waiting Save.
    if (status->EventKind != NETDOWN_EVENT_FINISHED || status->Detail != 0) return;
    // Stored before the event is set, so that Save reads this outcome once its wait returns.
    self_->outcome_ = status->Outcome;
    SetEvent(self_->done_);
  }

  static inline Downloader* self_ = nullptr;
  HMODULE dll_;
  HANDLE done_;
  TNetDown_Open open_ = nullptr;
  TNetDown_Start start_ = nullptr;
  TNetDown_Close close_ = nullptr;
  volatile int32_t outcome_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number gives 0 and is raised to 1, so the medians have at least one sample.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  bench::BodyServer server;
  server.Serve("/update.json", std::make_shared<const std::string>(Description(kDescriptionBytes)));
  server.Serve("/files/setup.exe", std::make_shared<const std::string>(kInstallerBytes, 'x'));
  const std::string url = server.Url("/update.json");

  // ---- the description ----
  uint64_t got_client = 0, got_fetch = 0, got_bare = 0, got_winhttp = 0;
  std::vector<double> client, fetch, bare, winhttp;
  for (int i = 0; i < rounds; ++i) {
    // Interleaved, so that the machine's drift touches every contender alike.
    // Each peer keeps the body in memory, as the fetch must.
    std::string kept;
    double t0 = bench::NowMs();
    got_bare = bench::BareGet(server.Port(), "/update.json", [&](const char* p, size_t n) { kept.append(p, n); });
    bare.push_back(bench::NowMs() - t0);
    // A string of its own, so that WinHTTP pays for growing its buffer just as the bare loop did.
    std::string kept_too;
    t0 = bench::NowMs();
    got_winhttp =
        WinHttpGet(server.Port(), "/update.json", [&](const char* p, size_t n) { kept_too.append(p, n); });
    winhttp.push_back(bench::NowMs() - t0);
    t0 = bench::NowMs();
    const std::optional<std::string> body = win::HttpGet(url);
    client.push_back(bench::NowMs() - t0);
    // A fetch without a body counts as 0 bytes and makes the report say "NOT complete".
    got_client = body ? body->size() : 0;
    t0 = bench::NowMs();
    got_fetch = GetUpdateInfoText(url).size();
    fetch.push_back(bench::NowMs() - t0);
  }
  std::printf("fetch of a %zu-byte description over loopback, median of %d (all %s)\n", kDescriptionBytes, rounds,
              got_client == kDescriptionBytes && got_fetch == kDescriptionBytes && got_bare == kDescriptionBytes &&
                      got_winhttp == kDescriptionBytes
                  ? "complete"
                  : "NOT complete");
  bench::Versus("HTTP client (HttpGet)", bench::Median(client), "bare Winsock receive loop", bench::Median(bare), 1.2);
  bench::Versus("whole fetch (GetUpdateInfoText)", bench::Median(fetch), "bare Winsock receive loop",
                bench::Median(bare), 1.2);
  bench::Versus("HTTP client (HttpGet)", bench::Median(client), "WinHTTP", bench::Median(winhttp));

  // ---- the installer ----
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // The process id keeps runs side by side apart. The closing backslash is needed both by Save and
  // by the file name appended below.
  const std::string folder = std::string(temp) + "qv_bench_" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string target = folder + "setup.exe";
  Downloader library;
  if (!library.Ok()) {
    std::printf("cannot load QvDownload.dll\n");
    return 1;
  }
  // A third of the rounds, but at least one: 15 gives 5, and 2 gives 1.
  const int download_rounds = std::max(1, rounds / 3);
  std::vector<double> ours, bare_file, winhttp_file;
  bool complete = true;
  for (int i = 0; i < download_rounds; ++i) {
    // Removed before each contender, so that a file left by the previous one cannot pass the size
    // check.
    DeleteFileA(target.c_str());
    double t0 = bench::NowMs();
    {
      // The inner scope closes the file before the clock is read, so closing is part of the
      // measured time, and the file is free for the size check and the deletion.
      FileSink sink(target);
      bench::BareGet(server.Port(), "/files/setup.exe", sink);
    }
    bare_file.push_back(bench::NowMs() - t0);
    complete = complete && FileSize(target) == kInstallerBytes;
    DeleteFileA(target.c_str());
    t0 = bench::NowMs();
    {
      FileSink sink(target);
      WinHttpGet(server.Port(), "/files/setup.exe", sink);
    }
    winhttp_file.push_back(bench::NowMs() - t0);
    complete = complete && FileSize(target) == kInstallerBytes;
    DeleteFileA(target.c_str());
    t0 = bench::NowMs();
    // Save stands on the left of &&, so it runs even when an earlier transfer was incomplete; the
    // other way round it would be skipped and a time near zero recorded.
    complete = library.Save(server.Url("/files/setup.exe"), folder) && complete;
    ours.push_back(bench::NowMs() - t0);
    complete = complete && FileSize(target) == kInstallerBytes;
  }
  DeleteFileA(target.c_str());
  // Only an empty folder can be removed, hence the file goes first.
  RemoveDirectoryA(folder.c_str());
  std::printf("download of a %zu-byte installer to a file over loopback, median of %d (all %s)\n", kInstallerBytes,
              download_rounds, complete ? "complete" : "NOT complete");
  bench::Versus("QvDownload.dll", bench::Median(ours), "bare Winsock loop + WriteFile", bench::Median(bare_file),
                1.2);
  bench::Versus("QvDownload.dll", bench::Median(ours), "WinHTTP + WriteFile", bench::Median(winhttp_file));
  std::printf("  (QvDownload.dll %.0f MiB/s, bare loop %.0f MiB/s)\n", bench::MiBPerS(kInstallerBytes, bench::Median(ours)),
              bench::MiBPerS(kInstallerBytes, bench::Median(bare_file)));
  return 0;
}

// Prints what the reply handler costs the host's thread for a 4 KB and a 1 MB
// description (reading it and deciding, the real hidden window's handler, with
// a language file whose version is newer so that nothing is shown) beside a
// bare RapidJSON parse of the same text.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "check/hidden_window.h"
#include "tests/bench/bench_support.h"
#include "win/host.h"

namespace {

std::string Description(size_t size) {
  std::string d =
      "{\"Version\":\"2.0.0\",\"NeedUpdate\":\"0\",\"ForceUpdate\":\"0\","
      "\"DownloadURL\":\"http://127.0.0.1/files/setup.exe\",\"Param\":\"/S\",\"NewVersionDes\":\"";
  const std::string tail = "\"}";
  while (d.size() + tail.size() < size) d += "Faster start-up and a fix for printing.\\r\\n";
  d.resize(size - tail.size(), ' ');
  return d + tail;
}

// Takes what the thread was sent, as a host's loop would: the handler gives
// its hold on the module back through a message to the hidden window.
void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

DWORD WINAPI ReturnAtOnce(void*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string ini = std::string(temp) + "qv_bench_" + std::to_string(GetCurrentProcessId()) + ".ini";
  std::ofstream(ini, std::ios::trunc) << "[frmAbout]\r\nVersionNumber=9.9.9\r\n";
  IniFileName = ini;
  auto form = std::make_unique<TForm1>();
  Form1 = form.get();

  std::printf("reply handler on the host's thread (read and decision, nothing offered), median\n");
  struct Case {
    const char* name;
    size_t size;
    int rounds;
  };
  for (const Case c : {Case{"4 KB description", 4096, 200 * scale}, Case{"1 MB description", 1u << 20, 3 * scale}}) {
    const std::string text = Description(c.size);
    std::vector<double> times;
    for (int i = 0; i < c.rounds; ++i) {
      UpdateInfoText = text;  // the worker's part, before its message
      const double t0 = bench::NowMs();
      SendMessageA(form->Handle(), WM_UPDATEINFO, 0, 0);
      times.push_back(bench::NowMs() - t0);
      PumpMessages();
    }
    const double handler = bench::Median(times);
    const double parse = bench::MedianMs(c.rounds, [&] {
      rapidjson::Document d;
      d.Parse(text.data(), text.size());
      if (d.HasParseError() || !d.IsObject()) std::printf("  bare parse failed\n");
    });
    const std::string what = std::string("handler, ") + c.name;
    bench::Versus(what.c_str(), handler, "bare RapidJSON parse", parse, 1.5);
  }
  // What every reply costs the handler whatever its size, and a bare parse
  // does not: the language file's version, the thread that gives the module's
  // hold back, and the message itself.
  const double language_file = bench::MedianMs(200 * scale, [] { GetIniString(IniFileName, "frmAbout", "VersionNumber"); });
  std::vector<double> starts;
  for (int i = 0; i < 20 * scale; ++i) {
    const double t0 = bench::NowMs();
    HANDLE thread = CreateThread(nullptr, 0, &ReturnAtOnce, nullptr, 0, nullptr);
    starts.push_back(bench::NowMs() - t0);
    if (thread) {
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
    }
  }
  const double message = bench::MedianMs(200 * scale, [&] { SendMessageA(form->Handle(), WM_NULL, 0, 0); });
  std::printf("  fixed per reply: the language-file read %.3f ms, a thread's creation %.3f ms, a message sent %.3f ms\n",
              language_file, bench::Median(starts), message);
  for (int i = 0; i < 50; ++i, Sleep(10)) PumpMessages();
  Form1 = nullptr;
  form.reset();
  DeleteFileA(ini.c_str());
  return 0;
}

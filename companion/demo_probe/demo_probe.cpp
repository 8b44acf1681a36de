// The demo script's eyes and hands on the Wine desktop: finding and clicking windows.
//
//   demo_probe.exe wait CLASS SECONDS [WIDTH HEIGHT]
//       waits for a visible top-level window of CLASS (of that size, when
//       given) and prints "left top width height"; exit 1 after SECONDS.
//   demo_probe.exe click CLASS X Y
//       clicks the left mouse button at (X, Y) inside that window, through
//       the system's input queue as a user would; exit 1 without the window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HWND FindVisible(const char* class_name) {
  HWND window = FindWindowA(class_name, nullptr);
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

int Wait(const char* class_name, double seconds, int width, int height) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  for (;;) {
    if (HWND window = FindVisible(class_name)) {
      RECT r;
      GetWindowRect(window, &r);
      if (width <= 0 || (r.right - r.left == width && r.bottom - r.top == height)) {
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
      }
    }
    if (GetTickCount64() >= end) return 1;
    Sleep(50);
  }
}

int Click(const char* class_name, int x, int y) {
  HWND window = FindVisible(class_name);
  if (window == nullptr) return 1;
  RECT r;
  GetWindowRect(window, &r);
  // Absolute input coordinates run from 0 to 65535 across the primary screen.
  const int screen_w = GetSystemMetrics(SM_CXSCREEN);
  const int screen_h = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(((r.left + x) * 65536LL + screen_w / 2) / screen_w);
    input.mi.dy = static_cast<LONG>(((r.top + y) * 65536LL + screen_h / 2) / screen_h);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  }
  inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  SendInput(1, &inputs[0], sizeof(INPUT));
  Sleep(100);  // lets the button see the pointer arrive before it is pressed
  SendInput(1, &inputs[1], sizeof(INPUT));
  Sleep(50);
  SendInput(1, &inputs[2], sizeof(INPUT));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "wait") == 0) {
    const int width = argc >= 6 ? std::atoi(argv[4]) : 0;
    const int height = argc >= 6 ? std::atoi(argv[5]) : 0;
    return Wait(argv[2], std::atof(argv[3]), width, height);
  }
  if (argc == 5 && std::strcmp(argv[1], "click") == 0) {
    return Click(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  }
  std::fprintf(stderr, "usage: demo_probe.exe wait CLASS SECONDS [WIDTH HEIGHT] | click CLASS X Y\n");
  return 2;
}

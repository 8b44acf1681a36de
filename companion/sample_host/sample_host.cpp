// A sample host: a small desktop program that uses qvUpgrade.dll as a vendor's would.
// It loads the DLL beside its executable, opens its main window and starts an
// update check with the window's rectangle.
//
//   sample_host.exe URL [LANGUAGE_FILE]
//
// The language file defaults to sample_host.ini beside the executable.
#include <windows.h>

#include <cstdint>
#include <string>

namespace {

struct HostRectArg {
  int32_t Left, Top, Right, Bottom;
};
using CheckFn = int32_t(__stdcall*)(int32_t, HostRectArg, const char*, const char*);

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      DrawTextA(dc, "Sample Host: an update check is running in the background.", -1, &r,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

std::string ExeFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  return s.substr(0, s.rfind('\\') + 1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  if (__argc < 2) {
    MessageBoxA(nullptr, "usage: sample_host.exe URL [LANGUAGE_FILE]", "Sample Host", MB_OK);
    return 2;
  }
  const std::string url = __argv[1];
  const std::string ini = __argc > 2 ? __argv[2] : ExeFolder() + "sample_host.ini";

  WNDCLASSA wc{};
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "SampleHostWindow";
  RegisterClassA(&wc);
  HWND main = CreateWindowExA(0, wc.lpszClassName, "Sample Host", WS_OVERLAPPEDWINDOW, 100, 50,
                              1024, 768, nullptr, nullptr, instance, nullptr);
  ShowWindow(main, show);
  UpdateWindow(main);

  HMODULE upgrade = LoadLibraryA("qvUpgrade.dll");
  if (upgrade) {
    auto check = reinterpret_cast<CheckFn>(
        reinterpret_cast<void*>(GetProcAddress(upgrade, "g_CheckSoftwareUpdate")));
    RECT r;
    GetWindowRect(main, &r);
    if (check) check(0, HostRectArg{r.left, r.top, r.right, r.bottom}, url.c_str(), ini.c_str());
  }

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// A host process for the ways out of the update window that end the process.
//   window_test_host forced-leave
// shows a forced update with the download library loaded (as after a failed
// start), clicks the close button and answers the question with yes. The
// process should end inside the click with exit code 0; it returns 3 when the
// modal show came back instead, 2 on a bad argument.
#include <windows.h>

#include <fstream>
#include <memory>
#include <string>

#include "win/host.h"
#include "tests/support/box_answer.h"
#include "tests/support/test_form.h"
#include "window/update_window.h"
#include "window/download_library.h"

namespace {

void Note(const char* line) {
  char path[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA("QV_NETDOWN_LOG", path, sizeof path);
  if (n == 0 || n >= sizeof path) return;
  std::ofstream(path, std::ios::app) << line << "\n";
}

std::unique_ptr<qvtest::BoxAnswer> answer;

void CALLBACK LeaveOnce(HWND, UINT, UINT_PTR timer, DWORD) {
  TfrmKorvaUpdate* w = frmKorvaUpdate;
  if (!w || !w->Visible()) return;
  KillTimer(nullptr, timer);
  answer = std::make_unique<qvtest::BoxAnswer>("Software Update", IDYES, 10000,
                                               [](HWND) { Note("asked"); });
  const LPARAM centre = MAKELPARAM(w->btnCloseFrm->Width() / 2, w->btnCloseFrm->Height() / 2);
  SendMessageA(w->btnCloseFrm->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, centre);
  SendMessageA(w->btnCloseFrm->Handle(), WM_LBUTTONUP, 0, centre);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) != "forced-leave") return 2;
  HostRect = THostRect{0, 0, 800, 600};
  IniFileName = "qv-no-such-language-file.ini";

  char exe[MAX_PATH];
  const std::string path(exe, GetModuleFileNameA(nullptr, exe, sizeof exe));
  DownloadLib = LoadLibraryA((path.substr(0, path.rfind('\\') + 1) + "netdown_double.dll").c_str());
  if (!DownloadLib) return 4;

  qvtest::OwnerForm owner("TQvHostOwner");
  auto window = std::make_unique<TfrmKorvaUpdate>(owner);
  frmKorvaUpdate = window.get();
  window->UpdateInfo.ForceUpdate = 1;
  window->UpdateInfo.Version = "2.0";
  window->CurrentVersion = "1.0";
  SetTimer(nullptr, 0, 20, LeaveOnce);
  window->ShowModal();
  frmKorvaUpdate = nullptr;
  if (answer) answer->Join();
  return 3;
}

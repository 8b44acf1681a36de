// The update window's download methods: the start, the statuses reported, the end.
#include <windows.h>
// windows.h first: shellapi.h needs its definitions.
#include <shellapi.h>

#include <cstring>
#include <string>

#include "core/download_rules.h"
#include "ui/application.h"
#include "win/host.h"
#include "win/locale.h"
#include "window/download_folder.h"
#include "window/download_library.h"
#include "window/download_status.h"
#include "window/geometry.h"
#include "window/update_window.h"

void TfrmKorvaUpdate::btnUpdateClick(ui::Component&) {
  // Once the download view is up the button is out of sight, but a key could
  // still press it, and a second press may wait in the queue that the start
  // dispatches: never start a second task over a running one.
  if (Downloading != 0 || starting_) return;
  starting_ = true;
  struct EndOfStart {
    bool& flag;
    ~EndOfStart() { flag = false; }
  } end_of_start{starting_};
  lblDes->Hide();
  StartDownload();
}

void TfrmKorvaUpdate::StartDownload() {
  const std::string library_path = win::HostExeFolder() + "QvDownload.dll";
  HMODULE module = LoadLibraryA(library_path.c_str());
  if (reinterpret_cast<UINT_PTR>(module) < 32) ExitProcess(1);
  // A second start after a failed open keeps one reference, not two.
  if (DownloadLib == module) FreeLibrary(module);
  DownloadLib = module;
  BindDownloadFunctions(DownloadLib);

  DownloadFile = MakeDownloadDir();
  TNetDownParams params{};
  const std::string name = core::InstallerFileName(UpdateInfo.DownloadURL);
  const std::string folder = DownloadFile;  // lives until this routine returns
  params.SaveDir = folder.c_str();
  DownloadFile += name;
  params.Option = 5;
  params.Url = UpdateInfo.DownloadURL.c_str();

  const unsigned stores_before = DownloadStatus.StoreCount();
  DownloadHandle = NetDown_Open ? NetDown_Open(DownloadStatusCallback, params) : 0;
  if (DownloadHandle == 0) return;
  if (!NetDown_Start || NetDown_Start(DownloadHandle) == 0) {
    if (NetDown_Close) NetDown_Close(DownloadHandle);
    DownloadHandle = 0;
  }

  ShowDownloadView();
  ui::Application::Instance().ProcessMessages();
  Downloading = kLongTrue;
  // A status of this task handled above found Downloading still false and
  // was ignored; the slot still holds the latest one, so look at it once more.
  // A final status is so never lost. (Only when one came: the slot may hold a
  // stale status of an earlier task with the same handle.)
  if (DownloadHandle != 0 && DownloadStatus.StoreCount() != stores_before) DownloadStatus.Announce(Handle());
}

void TfrmKorvaUpdate::ShowDownloadView() {
  pnDownload->Show();
  Image2->Show();
  Image1->Hide();
  imgSplit1->Hide();
  lblNewVersion->Hide();
  lblOldVersion->Hide();
  SetWidth(Image2->Width());
  SetHeight(Image2->Height());
  SetTop(Top() + HalfTowardZero(Image1->Height() - Image2->Height()));
  SetLeft(Left() + HalfTowardZero(Image1->Width() - Image2->Width()));
  btnCloseFrm->SetLeft(Width() - btnCloseFrm->Width() - 8);
  SetRoundRegion(Handle(), 5);
}

void TfrmKorvaUpdate::WMDownloadStatus() {
  // The progress path dispatches pending messages, a later status among them:
  // that one is acted on once this one returns, never inside it, so that a
  // library reporting as fast as it can does not pile handlers on the stack.
  if (in_status_) {
    status_again_ = true;
    return;
  }
  struct InStatus {
    bool& flag;
    explicit InStatus(bool& f) : flag(f) { flag = true; }
    ~InStatus() { flag = false; }
  } in_status{in_status_};
  do {
    status_again_ = false;
    // Taken before the guard too: the take uses up the waiting post.
    ActOnStatus(DownloadStatus.Take());
  } while (status_again_);
}

void TfrmKorvaUpdate::ActOnStatus(const TNetDownStatus& status) {
  if (!DownloadUnderWay()) return;
  if (status.Reserved == 0 && status.EventKind == 0 && status.Outcome == 0 && status.Detail == 0 &&
      status.TaskHandle == 0)
    return;
  if (status.TaskHandle != static_cast<uint32_t>(DownloadHandle)) return;

  if (status.EventKind == NETDOWN_EVENT_PROGRESS) {
    ShowProgress();
    // Dispatches whatever waits; a later status met there is only noted.
    ui::Application::Instance().ProcessMessages();
    return;
  }
  if (status.EventKind == NETDOWN_EVENT_FINISHED) EndDownload(status);
}

void TfrmKorvaUpdate::ShowProgress() {
  TNetDownInfo info{};
  if (!NetDown_GetInfo || NetDown_GetInfo(DownloadHandle, &info) == 0) return;
  pbProcess->SetPosition(core::ProgressPosition(info.Percent));
  const char sep = win::DecimalSeparator();
  const std::string text(info.StatusText, strnlen(info.StatusText, sizeof info.StatusText));
  lblDownloadInfo->SetCaption(core::FormatSize(info.LeftSize, sep) + "/" +
                              core::FormatSize(info.RightSize, sep) + "  " + text);
}

void TfrmKorvaUpdate::EndDownload(const TNetDownStatus& status) {
  const int32_t task = DownloadHandle;
  const bool counts = status.Detail == 0 && status.Outcome >= NETDOWN_OUTCOME_SUCCESS &&
                      status.Outcome <= NETDOWN_OUTCOME_STOPPED;
  if (!counts) {
    DownloadHandle = 0;
    Downloading = 0;
    return;
  }

  if (status.Outcome == NETDOWN_OUTCOME_SUCCESS) {
    // Reset first: should the shell dispatch messages, a second message
    // finding this same status must not close the task or run the installer
    // again.
    DownloadHandle = 0;
    Downloading = 0;
    pbProcess->SetPosition(100);
    if (NetDown_Close) NetDown_Close(task);
    const HINSTANCE shell =
        ShellExecuteA(nullptr, "open", DownloadFile.c_str(), UpdateInfo.Param.c_str(), nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(shell) > 32) {
      FreeDownloadLib();
      ExitProcess(0);
    }
    // The shell could not start the installer, so nothing was installed: the
    // download ends as a failed one, and the user keeps the host's work.
  } else {
    if (status.Outcome == NETDOWN_OUTCOME_FAILED && NetDown_GetLastError) NetDown_GetLastError(task);
    if (NetDown_Close) NetDown_Close(task);
  }
  pbProcess->SetPosition(0);
  FreeDownloadLib();
  if (UpdateInfo.ForceUpdate != 0) ExitProcess(0);
  Close();
  DownloadHandle = 0;
  Downloading = 0;
}

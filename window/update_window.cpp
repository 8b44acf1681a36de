// The update window: its construction, showing, closing, dragging and buttons.
#include "window/update_window.h"

#include "win/host.h"
#include "ui/gdi.h"
#include "ui/layout.h"
#include "window/download_status.h"
#include "window/update_window_layout.h"
#include "window/download_library.h"
#include "window/geometry.h"

std::atomic<TfrmKorvaUpdate*> frmKorvaUpdate{nullptr};
std::string IniSection = "qvUpgrade";

namespace {

constexpr char kMissingText[] = "???";

// SC_MOVE with the caption's hit-test code: the system's move loop, as if
// the title bar were dragged.
constexpr WPARAM kMoveByCaption = 0xF012;

// The window belongs to its owner, but as a window it has no owner: so it
// gets a taskbar button of its own, through which the user finds it again
// behind the host, whose windows it disables while it is shown.
ui::FormParams UnownedParams(ui::Form& /*owner*/) { return KorvaUpdateLayout().params; }

// A text of the window's section, or `built_in` where the language file has none.
std::string WindowText(const char* key, const char* built_in) {
  std::string text = GetIniString(IniFileName, IniSection, key);
  return text == kMissingText ? std::string(built_in) : text;
}

}  // namespace

TfrmKorvaUpdate::TfrmKorvaUpdate(ui::Form& Owner) : ui::Form(UnownedParams(Owner)) {
  ui::BuildForm(*this, KorvaUpdateLayout());
  BindMessage(WM_DOWNLOADSTATUS, [this](WPARAM, LPARAM) { WMDownloadStatus(); });
}

TfrmKorvaUpdate::~TfrmKorvaUpdate() {
  // A modal loop ended by WM_QUIT skips FormClose: the task must not outlive
  // the window that receives its reports, nor the library its window.
  EndOpenTask();
  FreeDownloadLib();
  DestroyHandle();
}

void TfrmKorvaUpdate::FormShow(ui::Component&) {
  SetForegroundWindow(Handle());

  const TWindowOrigin origin =
      CentreOn(HostRect.Left, HostRect.Top, HostRect.Right, HostRect.Bottom, Width(), Height());
  SetLeft(origin.Left);
  SetTop(origin.Top);

  DownloadHandle = 0;
  Downloading = 0;

  pnDownload->SetBounds(8, 32, pnDownload->Width(), pnDownload->Height());
  pbProcess->SetPosition(0);
  lblDownloadInfo->SetCaption("");
  SetHeight(262);
  SetDoubleBuffered(true);
  pnDownload->SetTransparent(true);
  btnUpdate->SetLeft(HalfTowardZero(Width() - btnUpdate->Width()));
  if (UpdateInfo.ForceUpdate != 0) btnCancel->Hide();
  lblDes->SetCaption(UpdateInfo.NewVersionDes);

  lblTitle->SetCaption(WindowText("lblTitle", "Software Update"));
  SetCaption(lblTitle->Caption());
  btnUpdate->SetCaption(WindowText("btnUpdate", "Update Now"));
  lblDownloadTip->SetCaption(WindowText("lblDownloadTip", " Downloading files, please wait..."));
  lblNewVersion->SetCaption(WindowText("lblNewVersion", "New version:") + UpdateInfo.Version);
  lblOldVersion->SetCaption(WindowText("lblOldVersion", "Current Version:") + CurrentVersion);

  lblOldVersion->SetLeft(lblNewVersion->Left() + lblNewVersion->Width() + 15);

  SetRoundRegion(Handle(), 5);
}

void TfrmKorvaUpdate::FormClose(ui::Component&) {
  EndOpenTask();
  FreeDownloadLib();
}

void TfrmKorvaUpdate::Image1MouseDown(ui::Component&, ui::MouseButton, ui::ShiftState, int, int) {
  ReleaseCapture();
  SendMessageA(Handle(), WM_SYSCOMMAND, kMoveByCaption, 0);
}

void TfrmKorvaUpdate::btnCloseFrmClick(ui::Component&) {
  if (DownloadUnderWay()) {
    // The download can end while the question is open: test again.
    if (ConfirmCancel() && DownloadUnderWay() && NetDown_Stop) NetDown_Stop(DownloadHandle);
  } else if (UpdateInfo.ForceUpdate != 0) {
    if (ConfirmCancel()) {
      Close();
      ExitProcess(0);
    }
  } else {
    Close();
  }
}

void TfrmKorvaUpdate::btnCancelClick(ui::Component&) { Close(); }

void TfrmKorvaUpdate::btnStopDownloadClick(ui::Component&) {
  if (DownloadUnderWay() && NetDown_Stop) NetDown_Stop(DownloadHandle);
}

bool TfrmKorvaUpdate::ConfirmCancel() {
  const std::string text = WindowText("strCancelTip", "Cancel the upgrade?");
  return MessageBoxA(Handle(), text.c_str(), lblTitle->Caption().c_str(), MB_YESNO | MB_ICONQUESTION) ==
         IDYES;
}

void TfrmKorvaUpdate::EndOpenTask() {
  if (DownloadHandle == 0 || DownloadLib == nullptr) return;
  const int32_t task = DownloadHandle;
  DownloadHandle = 0;
  Downloading = 0;
  if (NetDown_Stop) NetDown_Stop(task);
  if (NetDown_Close) NetDown_Close(task);
}

void SetRoundRegion(HWND Window, int32_t Corner) {
  RECT bounds{};
  GetWindowRect(Window, &bounds);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  ui::Region region(CreateRoundRectRgn(0, 0, width + 1, height + 1, Corner, Corner));
  // Once handed over, the region belongs to the window; the next call's
  // region replaces it and the system deletes the old one.
  if (SetWindowRgn(Window, region.get(), TRUE)) region.Release();
}

#pragma once
// The update window, TfrmKorvaUpdate: shows an offered update, lets the user take it.
// Centred on the host's window, with its texts from the language file.
//
// The reply handler constructs it with an owner, stores it in frmKorvaUpdate,
// fills UpdateInfo and CurrentVersion, shows it modally, clears the slot and
// frees it. Every method runs on the thread that made the window.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "ui/form.h"
#include "ui/image.h"
#include "ui/image_button.h"
#include "ui/image_panel.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "download_api/netdown.h"
#include "window/update_offer.h"

// A 32-bit boolean: 0 false, -1 true.
using TLongBool = int32_t;
constexpr TLongBool kLongTrue = -1;

class TfrmKorvaUpdate : public ui::Form {
 public:
  // Builds the window from its stored layout; its handle exists on return.
  explicit TfrmKorvaUpdate(ui::Form& Owner);
  ~TfrmKorvaUpdate() override;

  // The components of the stored layout, filled by its rows.
  ui::Label* lblDes = nullptr;
  ui::ImageButton* btnCancel = nullptr;
  ui::ImageButton* btnUpdate = nullptr;
  ui::Image* Image1 = nullptr;
  ui::ImageButton* btnCloseFrm = nullptr;
  ui::ImagePanel* pnDownload = nullptr;
  ui::ProgressBar* pbProcess = nullptr;
  ui::Label* lblDownloadTip = nullptr;
  ui::Label* lblTitle = nullptr;
  ui::Label* lblDownloadInfo = nullptr;
  ui::Image* Image2 = nullptr;
  ui::ImageButton* btnStopDownload = nullptr;
  ui::Image* imgSplit1 = nullptr;
  ui::Label* lblNewVersion = nullptr;
  ui::Label* lblOldVersion = nullptr;

  TUpdateKorvaFreeInfo UpdateInfo;  // the offer, filled before the window is shown
  TLongBool Downloading = 0;        // a download has been started
  int32_t DownloadHandle = 0;       // the download library's task, 0 = none
  std::string DownloadFile;         // download folder + installer name
  std::string CurrentVersion;       // the host's version, filled before the window is shown

  // Event handlers, named by the stored layout.
  void FormShow(ui::Component& Sender);
  void FormClose(ui::Component& Sender);
  void Image1MouseDown(ui::Component& Sender, ui::MouseButton Button, ui::ShiftState Shift, int X,
                       int Y);
  void btnUpdateClick(ui::Component& Sender);
  void btnCloseFrmClick(ui::Component& Sender);
  void btnCancelClick(ui::Component& Sender);
  void btnStopDownloadClick(ui::Component& Sender);

  // Loads the download library, opens and starts the task for the offer's
  // DownloadURL and switches to the download view.
  void StartDownload();
  // A status stored by the download library: progress, or the end of the task.
  void WMDownloadStatus();

 private:
  void ShowDownloadView();
  // One status taken from the slot: progress, an ending, or nothing.
  void ActOnStatus(const TNetDownStatus& status);
  void ShowProgress();
  void EndDownload(const TNetDownStatus& status);
  bool DownloadUnderWay() const { return Downloading != 0 && DownloadHandle != 0; }
  // The yes/no question before a download is stopped or a forced update left.
  bool ConfirmCancel();
  // Stops and closes a task that is still open, so that the library can be
  // unloaded without a status report running into it.
  void EndOpenTask();

  // StartDownload is running: it dispatches pending messages before the
  // download counts as started, and a second press waiting among them must
  // not start a second task.
  bool starting_ = false;
  // WMDownloadStatus is running; a status message dispatched meanwhile only
  // sets status_again_, and the running one takes the slot once more.
  bool in_status_ = false;
  bool status_again_ = false;
};

// The current update window, null when there is none. Written on the UI
// thread; read by the download status callback on the library's thread.
extern std::atomic<TfrmKorvaUpdate*> frmKorvaUpdate;

// The language-file section of the window's texts: "qvUpgrade".
extern std::string IniSection;

// Gives `Window` a region of its whole size with corners rounded by a
// Corner x Corner ellipse; the window owns the region from then on.
void SetRoundRegion(HWND Window, int32_t Corner);

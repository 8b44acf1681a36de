#include "check/Unit1.h"

#include <memory>
#include <stdexcept>

#include "check/Global.h"
#include "core/update_description.h"
#include "win/text.h"
#include "window/DownloadStatus.h"
#include "window/KorvaUpdateFrm.h"

namespace {

ui::FormParams HiddenFormParams() {
  ui::FormParams p;
  p.class_name = "TForm1";
  p.caption = "Form1";
  p.client_width = 635;
  p.client_height = 300;
  p.font = ui::FontSpec{};  // Tahoma -11, window text
  return p;
}

// The JSON reader gives UTF-8; the window and the version rules work in the
// ANSI code page.
core::UpdateDescription InAnsi(core::UpdateDescription d) {
  d.Version = win::Utf8ToAnsi(d.Version);
  d.NewVersionDes = win::Utf8ToAnsi(d.NewVersionDes);
  d.DownloadURL = win::Utf8ToAnsi(d.DownloadURL);
  d.Param = win::Utf8ToAnsi(d.Param);
  return d;
}

// Ends the check: the worker's thread has posted as its last act, so the
// wait in its release is short.
void FreeWorker() {
  delete ThreadGetNetInfo;
  ThreadGetNetInfo = nullptr;
}

// Clears frmKorvaUpdate before the window is destroyed, on every way out, so
// that the status callback never finds a dying window in the slot.
struct UpdateWindowSlot {
  explicit UpdateWindowSlot(TfrmKorvaUpdate& window) { frmKorvaUpdate = &window; }
  // Under the status slot's lock: a callback that read the old window is done
  // posting through it before the window can go.
  ~UpdateWindowSlot() {
    DownloadStatus.Exclusive([] { frmKorvaUpdate = nullptr; });
  }
  UpdateWindowSlot(const UpdateWindowSlot&) = delete;
  UpdateWindowSlot& operator=(const UpdateWindowSlot&) = delete;
};

}  // namespace

TForm1::TForm1() : ui::Form(HiddenFormParams()) {
  BindMessage(WM_UPDATEINFO, [this](WPARAM, LPARAM) { WMUpdateInfo(); });
}

TForm1::~TForm1() { DestroyHandle(); }

void TForm1::WMUpdateInfo() {
  const std::string text = UpdateInfoText;
  if (text.empty()) return;
  if (ThreadGetNetInfo) ThreadGetNetInfo->MarkReplyTaken();

  const core::ParsedReply reply = core::ReadUpdateDescription(win::AnsiToUtf8(text));
  // A bare number, word, string or list: shown by the default error box; the
  // worker stays for the next check to release.
  if (reply.root == core::ReplyRoot::kOther) throw std::runtime_error("Invalid class typecast");

  if (reply.root == core::ReplyRoot::kObject && reply.description.HasDownloadURL) {
    const core::UpdateDescription d = InAnsi(reply.description);
    if (core::NeedsCurrentVersion(d)) {
      std::string current = GetIniString(IniFileName, "frmAbout", "VersionNumber");
      if (current == "???") current = "0";
      if (core::OffersUpdate(d, current)) ShowOffer(d, current);
    }
  }
  FreeWorker();
}

void TForm1::ShowOffer(const core::UpdateDescription& d, const std::string& current_version) {
  auto window = std::make_unique<TfrmKorvaUpdate>(*this);
  UpdateWindowSlot slot(*window);
  window->UpdateInfo.NeedUpdate = d.NeedUpdate;
  window->UpdateInfo.ForceUpdate = d.ForceUpdate;
  window->UpdateInfo.Version = d.Version;
  window->UpdateInfo.DownloadURL = d.DownloadURL;
  window->UpdateInfo.Param = d.Param;
  window->UpdateInfo.NewVersionDes = d.NewVersionDes;
  window->CurrentVersion = current_version;
  window->ShowModal();
}

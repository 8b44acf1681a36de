// The hidden window's reply handler: from the fetched reply to the decision and the update window.
#include "check/hidden_window.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "win/host.h"
#include "core/update_description.h"
#include "ui/application.h"
#include "win/module.h"
#include "win/text.h"
#include "window/download_status.h"
#include "window/update_window.h"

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

// The reply handler's hold on the worker whose message it takes. Finish
// ends the check by freeing it. When an error leaves the handler first, the
// worker stays in the slot for the next check to release; one that is not in
// the slot (displaced by a newer check, maybe by a call of the export made
// inside the update window's modal loop) is freed here, as nothing else
// holds it then.
class ReplyHold {
 public:
  ReplyHold() : worker_(TakeWaitingWorker()) {}
  ~ReplyHold() {
    if (worker_) {
      worker_->MarkHandlerReturned();
      if (ThreadGetNetInfo != worker_) FreeWorker(worker_);
    }
    // Workers that newer checks displaced and whose fetch posted nothing.
    ReleaseAbandonedWorker(WorkerRelease::kReplyHandled);
  }
  ReplyHold(const ReplyHold&) = delete;
  ReplyHold& operator=(const ReplyHold&) = delete;

  // Its thread ends once its message is taken, so the wait in the release is
  // short. A newer worker in the slot is left alone: it may still be fetching.
  void Finish() {
    if (!worker_) return;
    FreeWorker(worker_);
    worker_ = nullptr;
  }

 private:
  TThreadGetNetInfo* worker_;
};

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

std::atomic<TForm1*> Form1{nullptr};

TForm1::TForm1() : ui::Form(HiddenFormParams()) {
  BindMessage(WM_UPDATEINFO, [this](WPARAM, LPARAM) {
    // The host may have freed the library since the worker posted, so that
    // the worker's reference is the last: the handler takes one of its own
    // before it lets the worker end, and gives it back only once this thread
    // has left our code. An error is shown inside that hold, as the window's
    // default handling would show it.
    const bool held = win::HoldThisModule() != nullptr;
    try {
      WMUpdateInfo();
    } catch (...) {
      ui::Application::Instance().HandleException();
    }
    if (held) win::ReleaseModuleAfterHandler(Handle());
  });
}

TForm1::~TForm1() { DestroyHandle(); }

void TForm1::WMUpdateInfo() {
  // Taken first, on every way: the worker waits for that to end. Only a
  // worker that has posted and waits can be the one whose message this is;
  // one still fetching (a later check's) is not the handler's to free.
  ReplyHold hold;
  // Shared, not copied: no store replaces the text under the reader.
  const std::shared_ptr<const std::string> text = UpdateInfoText.Share();
  if (!text || text->empty()) return;

  // The JSON reader reads UTF-8; the window and the version and number rules
  // work in the ANSI code page.
  std::string converted;
  const core::ParsedReply reply =
      core::ReadUpdateDescription(win::AnsiToUtf8(*text, converted), win::Utf8ToAnsi);
  // A bare number, word, string or list: shown by the default error box; the
  // worker stays for the next check to release.
  if (reply.root == core::ReplyRoot::kOther) throw std::runtime_error("Invalid class typecast");

  if (reply.root == core::ReplyRoot::kObject && reply.description.HasDownloadURL) {
    const core::UpdateDescription& d = reply.description;
    if (core::NeedsCurrentVersion(d)) {
      std::string current = GetIniString(IniFileName, "frmAbout", "VersionNumber");
      if (current == "???") current = "0";
      if (core::OffersUpdate(d, current)) ShowOffer(d, current);
    }
  }
  hold.Finish();
}

void TForm1::ShowOffer(const core::UpdateDescription& d, const std::string& current_version) {
  // One offer at a time: a reply handled while an update window is open (the
  // host called the export again) would take that window's slots and its
  // download's reports from under it.
  if (frmKorvaUpdate != nullptr) return;
  auto window = std::make_unique<TfrmKorvaUpdate>(*this);
  UpdateWindowSlot slot(*window);
  window->UpdateInfo = d;
  window->CurrentVersion = current_version;
  window->ShowModal();
}

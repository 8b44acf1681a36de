#include "check/Unit1.h"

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

}  // namespace

TForm1::TForm1() : ui::Form(HiddenFormParams()) {
  BindMessage(WM_UPDATEINFO, [this](WPARAM, LPARAM) { WMUpdateInfo(); });
}

TForm1::~TForm1() { DestroyHandle(); }

void TForm1::WMUpdateInfo() {
  // The reply is taken here; reading it and deciding on an offer come with
  // the update window.
  if (ThreadGetNetInfo) ThreadGetNetInfo->MarkReplyTaken();
}

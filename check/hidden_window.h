#pragma once
// The hidden message window that receives the reply.
#include <windows.h>

#include <atomic>
#include <string>

#include "core/update_description.h"
#include "check/fetch_worker.h"
#include "ui/form.h"

// Posted by the worker to the hidden window once UpdateInfoText holds a reply.
constexpr UINT WM_UPDATEINFO = WM_USER + 100;

// Never shown: it only gives the host's UI thread a window to receive the
// reply on. Owned by the library's application object.
class TForm1 : public ui::Form {
 public:
  TForm1();
  ~TForm1() override;

 private:
  // Reads the reply, decides, shows an offered update modally, ends the check.
  void WMUpdateInfo();
  void ShowOffer(const core::UpdateDescription& offer, const std::string& current_version);
};

// The hidden window of the latest check. Read on the worker's thread at the
// moment it posts, hence atomic.
extern std::atomic<TForm1*> Form1;

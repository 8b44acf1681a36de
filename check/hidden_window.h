#pragma once
// The hidden message window that receives the reply, and the worker that fetches it.
#include <windows.h>

#include <atomic>
#include <string>

#include "core/update_description.h"
#include "ui/form.h"
#include "win/handle.h"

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

// Fetches the update description on a thread of its own. The object outlives
// its thread; destroying it waits for the thread to end.
class TThreadGetNetInfo {
 public:
  // The thread starts once the object is complete. Throws std::runtime_error
  // when the system cannot create the thread.
  explicit TThreadGetNetInfo(const std::string& url);
  ~TThreadGetNetInfo();
  TThreadGetNetInfo(const TThreadGetNetInfo&) = delete;
  TThreadGetNetInfo& operator=(const TThreadGetNetInfo&) = delete;

  // The body has returned.
  bool Finished() const;
  // The body has posted its one WM_UPDATEINFO, so a reply handler will run.
  bool Posted() const { return posted_.load(); }
  // The reply handler has taken this worker's message and holds it until it
  // returns; from then on it is the handler's or, where the handler leaves
  // it, the next check's to free.
  void MarkReplyTaken() { reply_taken_ = true; in_handler_ = true; }
  void MarkHandlerReturned() { in_handler_ = false; }
  bool ReplyTaken() const { return reply_taken_; }
  bool InHandler() const { return in_handler_; }

  const std::string InfoURL;

 private:
  static DWORD WINAPI ThreadEntry(void* self);
  void Execute();

  std::string ResponseText;  // touched by the body only
  std::atomic<bool> posted_{false};
  bool reply_taken_ = false;  // UI thread only
  bool in_handler_ = false;   // UI thread only
  win::UniqueHandle thread_;
};

// The single slots of one check. Form1 is read on the worker's thread at the
// moment it posts, hence atomic.
extern std::atomic<TForm1*> Form1;
extern TThreadGetNetInfo* ThreadGetNetInfo;
// The last non-empty reply: written by the worker before it posts, read by
// the reply handler after the message has arrived.
extern std::string UpdateInfoText;

// Drops the worker held in ThreadGetNetInfo when no reply handler will free
// it any more: its thread has ended, no handler holds it now, and it posted
// nothing or a handler took its message and returned without freeing it.
// Used before the slot is overwritten. At unload no handler can run any more,
// so there a finished worker whose message is still queued goes too.
enum class WorkerRelease { kNextCheck, kUnload };
void ReleaseAbandonedWorker(WorkerRelease when = WorkerRelease::kNextCheck);

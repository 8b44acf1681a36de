#pragma once
// The worker that fetches a check's description, its slot and the reply text it hands over.
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "win/handle.h"

// Fetches the update description on a thread of its own. The object outlives
// its thread; destroying it waits for the thread to end.
//
// The thread keeps the library loaded while it runs, so that a host may free
// the library at any moment: it holds a reference of its own and gives it
// back as its last act. After its post it waits until a reply handler has
// taken its message (the handler then holds a reference of its own), or the
// window's thread has ended, so that its reference never drops while the
// message is being dispatched into our code.
class TThreadGetNetInfo {
 public:
  // The thread starts once the object is complete. Throws std::runtime_error
  // when the system cannot create the thread.
  explicit TThreadGetNetInfo(const std::string& url);
  ~TThreadGetNetInfo();
  TThreadGetNetInfo(const TThreadGetNetInfo&) = delete;
  TThreadGetNetInfo& operator=(const TThreadGetNetInfo&) = delete;

  // The thread has ended.
  bool Finished() const;
  // The body has posted its one WM_UPDATEINFO, so a reply handler will run.
  bool Posted() const;
  // Called by a reply handler on the window's thread, holding its own
  // reference on the library: true when this worker had posted and was
  // waiting for its message to be taken (it then goes on to end); the handler
  // then holds the worker until it returns, and from then on it is the
  // handler's or, where the handler leaves it, the next check's to free.
  // False when it was not waiting: not this handler's.
  bool TakeReply();
  void MarkHandlerReturned() { in_handler_ = false; }
  bool InHandler() const { return in_handler_; }

  // At unload every thread of ours has given its reference back and so runs
  // none of our code any more: the object goes without waiting for its thread.
  static void ReleaseAtUnload(TThreadGetNetInfo* worker);

  const std::string InfoURL;

 private:
  enum class Post { kNone, kPosted, kTaken };
  static DWORD WINAPI ThreadEntry(void* self);
  void Execute();
  void WaitUntilTaken(HWND target);

  std::string ResponseText;  // touched by the body only
  std::atomic<Post> post_{Post::kNone};
  bool in_handler_ = false;  // window's thread only
  win::UniqueHandle taken_;  // set once a reply handler has taken the message
  HMODULE module_ = nullptr;  // the thread's reference on the library
  win::UniqueHandle thread_;
};

// The worker of the latest check: stored by the export, freed by the reply
// handler (or as below).
extern TThreadGetNetInfo* ThreadGetNetInfo;
// The hand-over of the reply text. Workers of overlapping checks may store
// at the same moment as each other and as the reply handler's copy, so every
// store and every copy is whole, under the slot's own lock. A stored text is
// never changed, only replaced: the reply handler shares it instead of
// copying a reply of megabytes.
class TReplyTextSlot {
 public:
  TReplyTextSlot& operator=(std::string text);
  operator std::string() const;
  // The text as it is now; it stays whole and unchanged whatever is stored
  // after. Null before the first store.
  std::shared_ptr<const std::string> Share() const;

 private:
  mutable std::mutex lock_;
  std::shared_ptr<const std::string> text_;
};

// The last non-empty reply: stored by a worker before it posts, shared with
// the reply handler after the message has arrived.
extern TReplyTextSlot UpdateInfoText;

// The export's store of a new check's worker. The one it displaces from the
// slot is kept with the others still in use (its message may yet come) and
// freed as the one in the slot is.
void StoreWorker(TThreadGetNetInfo* worker);

// For a reply handler that holds its own reference on the library: the
// oldest worker that has posted and waits for its message to be taken, now
// taken (see TakeReply); null when none waits.
TThreadGetNetInfo* TakeWaitingWorker();

// Frees a worker, waiting for its thread, wherever it is kept: the slot is
// cleared when it held it.
void FreeWorker(TThreadGetNetInfo* worker);

// Frees the workers, in the slot or displaced from it, that no reply handler
// will free any more: their threads have ended and no handler holds them now.
// Used before a new check is stored; the reply handler, on its way out, frees
// only the displaced ones, so that the slot keeps a worker whose reply was
// empty, as it always has. At unload no handler can run any more and no
// thread of ours runs, so there every worker goes.
enum class WorkerRelease { kNextCheck, kReplyHandled, kUnload };
void ReleaseAbandonedWorker(WorkerRelease when = WorkerRelease::kNextCheck);

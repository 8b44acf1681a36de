// The worker thread that fetches the description, and the slots it shares with the UI thread.
#include "check/fetch_worker.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "check/fetch.h"
#include "check/hidden_window.h"
#include "win/module.h"

TThreadGetNetInfo* ThreadGetNetInfo = nullptr;
TReplyTextSlot UpdateInfoText;

TReplyTextSlot& TReplyTextSlot::operator=(std::string text) {
  // Kept until the next check: no more room than the text needs.
  text.shrink_to_fit();
  std::shared_ptr<const std::string> stored = std::make_shared<const std::string>(std::move(text));
  std::lock_guard<std::mutex> hold(lock_);
  text_.swap(stored);
  return *this;
}

TReplyTextSlot::operator std::string() const {
  const std::shared_ptr<const std::string> text = Share();
  return text ? *text : std::string();
}

std::shared_ptr<const std::string> TReplyTextSlot::Share() const {
  std::lock_guard<std::mutex> hold(lock_);
  return text_;
}

namespace {

std::string SystemErrorText(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = length ? std::string(text, length) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}

// On the thread that owns the hidden window, a wait must let messages sent
// from other threads through (or a sender could deadlock us) but must not
// dispatch posted ones, which would run the host's handlers re-entrantly.
void WaitForThreadEnd(HANDLE thread) {
  TForm1* form = Form1.load();
  const bool on_ui_thread =
      form && GetWindowThreadProcessId(form->Handle(), nullptr) == GetCurrentThreadId();
  if (!on_ui_thread) {
    WaitForSingleObject(thread, INFINITE);
    return;
  }
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) ==
         WAIT_OBJECT_0 + 1) {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace

TThreadGetNetInfo::TThreadGetNetInfo(const std::string& url)
    : InfoURL(url), taken_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  if (!taken_) throw std::runtime_error("Thread creation error: " + SystemErrorText(GetLastError()));
  // Every thread of ours holds the library; a thread that could not would run
  // on after an unload.
  module_ = win::HoldThisModule();
  if (!module_) throw std::runtime_error("Thread creation error: " + SystemErrorText(GetLastError()));
  // Created suspended and resumed last, so the body never sees a half-built object.
  HANDLE thread = CreateThread(nullptr, 0, &ThreadEntry, this, CREATE_SUSPENDED, nullptr);
  if (!thread) {
    const DWORD error = GetLastError();
    FreeLibrary(module_);  // the host, calling us, holds the library too
    throw std::runtime_error("Thread creation error: " + SystemErrorText(error));
  }
  thread_.Reset(thread);
  ResumeThread(thread);
}

TThreadGetNetInfo::~TThreadGetNetInfo() {
  if (!thread_ || Finished()) return;
  // A worker freed before a handler took its message (tests do) must not wait
  // for that handler.
  SetEvent(taken_.get());
  WaitForThreadEnd(thread_.get());
}

void TThreadGetNetInfo::ReleaseAtUnload(TThreadGetNetInfo* worker) {
  worker->thread_.Reset();
  delete worker;
}

bool TThreadGetNetInfo::Finished() const {
  return WaitForSingleObject(thread_.get(), 0) == WAIT_OBJECT_0;
}

bool TThreadGetNetInfo::Posted() const { return post_.load() != Post::kNone; }

bool TThreadGetNetInfo::TakeReply() {
  Post expected = Post::kPosted;
  if (!post_.compare_exchange_strong(expected, Post::kTaken)) return false;
  in_handler_ = true;
  SetEvent(taken_.get());
  return true;
}

DWORD WINAPI TThreadGetNetInfo::ThreadEntry(void* self) {
  auto* worker = static_cast<TThreadGetNetInfo*>(self);
  const HMODULE module = worker->module_;
  // An error leaving the body (only memory exhaustion can) ends the thread
  // quietly without a post.
  try {
    worker->Execute();
  } catch (...) {
  }
  // Nothing of ours may run on this thread after this call.
  FreeLibraryAndExitThread(module, 0);
}

void TThreadGetNetInfo::Execute() {
  if (InfoURL.empty()) return;
  ResponseText = GetUpdateInfoText(InfoURL);
  if (ResponseText.empty()) return;
  // Moved, not copied: the body reads it no more, and the slot's is the copy
  // that is kept.
  UpdateInfoText = std::move(ResponseText);
  // The post is the body's last act; the target is whatever Form1 is now.
  // Marked before the post: the handler may run before this thread goes on,
  // and it must know the message is this worker's.
  TForm1* form = Form1.load();
  if (!form) return;
  const HWND target = form->Handle();
  post_.store(Post::kPosted);
  if (PostMessageA(target, WM_UPDATEINFO, 0, 0)) {
    WaitUntilTaken(target);
    return;
  }
  // Not posted; unless a handler has taken this worker meanwhile (for a
  // message of another's), none will.
  Post expected = Post::kPosted;
  post_.compare_exchange_strong(expected, Post::kNone);
}

void TThreadGetNetInfo::WaitUntilTaken(HWND target) {
  // A window whose thread has ended has no handler left to wait for.
  win::UniqueHandle window_thread(OpenThread(SYNCHRONIZE, FALSE, GetWindowThreadProcessId(target, nullptr)));
  const HANDLE waits[] = {taken_.get(), window_thread.get()};
  WaitForMultipleObjects(window_thread ? 2 : 1, waits, FALSE, INFINITE);
}

namespace {

// Workers that a newer check displaced from ThreadGetNetInfo while they were
// still in use, oldest first: their messages may still come, and they are
// freed as the one in the slot is. Only the window's thread touches the list
// (and the unload, when no other code of ours runs).
std::vector<TThreadGetNetInfo*> displaced;

// No reply handler will free it any more: its thread has ended (so it waits
// for no handler) and no handler holds it now.
bool Abandoned(const TThreadGetNetInfo* worker) { return worker->Finished() && !worker->InHandler(); }

}  // namespace

void StoreWorker(TThreadGetNetInfo* worker) {
  std::unique_ptr<TThreadGetNetInfo> held(worker);
  if (ThreadGetNetInfo) displaced.push_back(ThreadGetNetInfo);
  ThreadGetNetInfo = held.release();
}

TThreadGetNetInfo* TakeWaitingWorker() {
  // The oldest first: messages come in the order of their posts, and any
  // waiting worker may go once a handler holds the library in its place.
  for (TThreadGetNetInfo* worker : displaced)
    if (worker->TakeReply()) return worker;
  return ThreadGetNetInfo && ThreadGetNetInfo->TakeReply() ? ThreadGetNetInfo : nullptr;
}

void FreeWorker(TThreadGetNetInfo* worker) {
  if (ThreadGetNetInfo == worker) ThreadGetNetInfo = nullptr;
  displaced.erase(std::remove(displaced.begin(), displaced.end(), worker), displaced.end());
  delete worker;
}

void ReleaseAbandonedWorker(WorkerRelease when) {
  if (when == WorkerRelease::kUnload) {
    for (TThreadGetNetInfo* worker : displaced) TThreadGetNetInfo::ReleaseAtUnload(worker);
    displaced.clear();
    if (ThreadGetNetInfo) TThreadGetNetInfo::ReleaseAtUnload(ThreadGetNetInfo);
    ThreadGetNetInfo = nullptr;
    return;
  }
  for (std::size_t i = 0; i < displaced.size();) {
    if (Abandoned(displaced[i])) {
      delete displaced[i];
      displaced.erase(displaced.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // The reply handler leaves the slot's worker to the next check, as an
  // empty reply or an early way out leaves it there.
  if (when == WorkerRelease::kNextCheck && ThreadGetNetInfo && Abandoned(ThreadGetNetInfo)) {
    delete ThreadGetNetInfo;
    ThreadGetNetInfo = nullptr;
  }
}

// The worker thread that fetches the description, and the slots it shares with the UI thread.
#include <windows.h>

#include <exception>
#include <stdexcept>

#include "check/fetch.h"
#include "check/hidden_window.h"

std::atomic<TForm1*> Form1{nullptr};
TThreadGetNetInfo* ThreadGetNetInfo = nullptr;
std::string UpdateInfoText;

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

TThreadGetNetInfo::TThreadGetNetInfo(const std::string& url) : InfoURL(url) {
  // Created suspended and resumed last, so the body never sees a half-built object.
  HANDLE thread = CreateThread(nullptr, 0, &ThreadEntry, this, CREATE_SUSPENDED, nullptr);
  if (!thread) throw std::runtime_error("Thread creation error: " + SystemErrorText(GetLastError()));
  thread_.Reset(thread);
  ResumeThread(thread);
}

TThreadGetNetInfo::~TThreadGetNetInfo() {
  if (!Finished()) WaitForThreadEnd(thread_.get());
}

bool TThreadGetNetInfo::Finished() const {
  return WaitForSingleObject(thread_.get(), 0) == WAIT_OBJECT_0;
}

DWORD WINAPI TThreadGetNetInfo::ThreadEntry(void* self) {
  // An error leaving the body (only memory exhaustion can) ends the thread
  // quietly without a post.
  try {
    static_cast<TThreadGetNetInfo*>(self)->Execute();
  } catch (...) {
  }
  return 0;
}

void TThreadGetNetInfo::Execute() {
  if (InfoURL.empty()) return;
  ResponseText = GetUpdateInfoText(InfoURL);
  if (ResponseText.empty()) return;
  UpdateInfoText = ResponseText;
  // The post is the body's last act; the target is whatever Form1 is now.
  // Marked before the post: the handler may run before this thread goes on,
  // and it must know the message is this worker's.
  TForm1* form = Form1.load();
  posted_.store(true);
  if (!form || !PostMessageA(form->Handle(), WM_UPDATEINFO, 0, 0)) posted_.store(false);
}

void ReleaseAbandonedWorker(WorkerRelease when) {
  TThreadGetNetInfo* worker = ThreadGetNetInfo;
  if (worker && worker->Finished() && !worker->InHandler() &&
      (when == WorkerRelease::kUnload || !worker->Posted() || worker->ReplyTaken())) {
    ThreadGetNetInfo = nullptr;
    delete worker;
  }
}

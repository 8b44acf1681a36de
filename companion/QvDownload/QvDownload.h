#pragma once
// How QvDownload.dll behaves: one file over plain HTTP per task, reported through a callback.
// The records and call types are shared with its caller (download_api/netdown.h).
//
// NetDown_Open(callback, params)
//   Copies params.Url and params.SaveDir (both must be non-null, else 0) and
//   makes a task that has not started; returns its handle, non-zero and unique
//   among the open tasks. The callback may be null (then poll NetDown_GetInfo).
//   Option and the reserved values are not read. A SaveDir without a trailing
//   "\" or "/" gets a "\".
// NetDown_Start(h)
//   Starts the task's download on a thread of the library; 0 for an unknown
//   handle, a task started before, or a thread that cannot be made.
// The download
//   A GET of Url (http only; up to 5 redirects; 5 s to connect, 5 s for each
//   wait for data) whose body is written, as it arrives, to a temporary file
//   in SaveDir and renamed, once complete, to SaveDir + the URL's last segment:
//   the text after its last "/", else after its last "\". A segment that
//   cannot name a file in that folder (empty, ".",
//   "..", a reserved device name, control characters or any of <>:"/\|?*)
//   fails the task before any connection, so a server can never make it write
//   elsewhere. A failed or stopped task leaves nothing behind in SaveDir; a
//   completed one replaces a file of the same name. The final reply succeeds
//   with 2xx other than 204; a body shorter than declared fails.
// Statuses (the callback, on the library's thread, never with a lock held)
//   Progress: EventKind 5, at most one every 200 ms, the first when the task
//   begins. Then exactly one finished status: EventKind 3, Detail 0, Outcome
//   0 success / 1 failed / 2 stopped. Nothing follows it, and nothing comes
//   at all once NetDown_Close has been called.
// NetDown_GetInfo(h, info)
//   Fills all 80 bytes: StatusText ("Connecting", "Downloading <name>",
//   "Done", "Stopped", "Failed: <reason>"), Percent (0..100; 0 while the size
//   is unknown, 100 once done), LeftSize = bytes done, RightSize = total (the
//   bytes done while the total is unknown), counts capped at 2^31-1. 0 for an
//   unknown handle or a null pointer.
// NetDown_Stop(h)
//   Asks the task to stop; may be called any number of times. A running task
//   then ends with Outcome 2, at the latest when the current connect attempt
//   (at most 5 s) ends; a task stopped before its start ends so at once when
//   started. 0 for an unknown handle.
// NetDown_Close(h)
//   Stops the task, ends its reports and forgets the handle (later calls with
//   it fail harmlessly). Called on any other thread it waits until the task's
//   thread has ended (at most 10 s; a thread still busy then ends on its own,
//   without reports). Called from inside the callback it returns at once and
//   the thread cleans up after itself. 0 for an unknown handle.
// NetDown_GetLastError(h)
//   The task's last error, one of NetDownError below; NETDOWN_ERROR_BAD_HANDLE
//   for an unknown handle.
// Unloading
//   Close every task before FreeLibrary. A task's thread holds a reference on
//   the library, so unloading it with a task still running does not pull the
//   code from under that thread: the library then stays loaded until the task
//   has ended (which a running download does within its time-outs) and still
//   reports to the callback, which must therefore still be there.
#include <cstdint>

#include "download_api/netdown.h"

enum NetDownError : int32_t {
  NETDOWN_ERROR_NONE = 0,
  NETDOWN_ERROR_BAD_HANDLE = 1,   // no open task has this handle
  NETDOWN_ERROR_BAD_URL = 2,      // not a readable plain http URL (also a redirect's target)
  NETDOWN_ERROR_BAD_NAME = 3,     // the URL's last segment cannot name a file
  NETDOWN_ERROR_RESOLVE = 4,      // the host has no IPv4 address
  NETDOWN_ERROR_CONNECT = 5,      // refused, or not connected within 5 s
  NETDOWN_ERROR_TIMEOUT = 6,      // no data for 5 s
  NETDOWN_ERROR_NETWORK = 7,      // sending or receiving failed
  NETDOWN_ERROR_BAD_REPLY = 8,    // unreadable reply, or a body cut short
  NETDOWN_ERROR_REDIRECTS = 9,    // more than 5 redirects, or one without a Location
  NETDOWN_ERROR_FILE = 10,        // the file could not be written or put in place
  NETDOWN_ERROR_STOPPED = 11,     // NetDown_Stop or NetDown_Close ended the task
  NETDOWN_ERROR_THREAD = 12,      // NetDown_Start could not make its thread
  NETDOWN_ERROR_HTTP_STATUS = 1000,  // plus the final reply's status: 1404 for a 404
};

extern "C" {
TNetDownHandle __cdecl NetDown_Open(TNetDownCallback Callback, TNetDownParams Params);
int32_t __cdecl NetDown_Start(TNetDownHandle Handle);
int32_t __cdecl NetDown_GetInfo(TNetDownHandle Handle, TNetDownInfo* Info);
int32_t __cdecl NetDown_Stop(TNetDownHandle Handle);
int32_t __cdecl NetDown_Close(TNetDownHandle Handle);
int32_t __cdecl NetDown_GetLastError(TNetDownHandle Handle);
}

#pragma once
// The download library's binary interface: its records, status values and call types.
// 32-bit C ABI: little-endian, 32-bit values, the C calling convention. Shared
// by the caller and by any implementation of the library (QvDownload.dll).

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "QvDownload.dll is a 32-bit library");

// What NetDown_Open is given, by value. Zero it, then set Url, SaveDir and Option.
struct TNetDownParams {
  const char* Url;      // zero-terminated download URL
  const char* SaveDir;  // download folder with its trailing backslash
  int32_t Reserved1;
  int32_t Reserved2;
  int32_t Option;       // always 5
  int32_t Reserved3;
  int32_t Reserved4;
  int32_t Reserved5;
};

// EventKind values the window acts on; the library may report others.
constexpr int32_t NETDOWN_EVENT_FINISHED = 3;
constexpr int32_t NETDOWN_EVENT_PROGRESS = 5;
// Outcome of a finished task.
constexpr int32_t NETDOWN_OUTCOME_SUCCESS = 0;
constexpr int32_t NETDOWN_OUTCOME_FAILED = 1;
constexpr int32_t NETDOWN_OUTCOME_STOPPED = 2;

// One status report, handed to the callback by pointer for the call only.
struct TNetDownStatus {
  int32_t Reserved;
  int32_t EventKind;
  int32_t Outcome;     // of a finished task
  int32_t Detail;      // a finished status counts only when 0
  uint32_t TaskHandle;
  int32_t Spare;
};

// Filled by NetDown_GetInfo; zero it before each call.
struct TNetDownInfo {
  char StatusText[64];  // zero-terminated
  double Percent;
  int32_t RightSize;    // byte counts; which is done and which total is the library's matter
  int32_t LeftSize;
};

static_assert(sizeof(TNetDownParams) == 32, "TNetDownParams layout");
static_assert(offsetof(TNetDownParams, Url) == 0, "TNetDownParams layout");
static_assert(offsetof(TNetDownParams, SaveDir) == 4, "TNetDownParams layout");
static_assert(offsetof(TNetDownParams, Reserved1) == 8, "TNetDownParams layout");
static_assert(offsetof(TNetDownParams, Reserved2) == 12, "TNetDownParams layout");
static_assert(offsetof(TNetDownParams, Option) == 16, "TNetDownParams layout");
static_assert(offsetof(TNetDownParams, Reserved3) == 20, "TNetDownParams layout");
static_assert(offsetof(TNetDownParams, Reserved4) == 24, "TNetDownParams layout");
static_assert(offsetof(TNetDownParams, Reserved5) == 28, "TNetDownParams layout");

static_assert(sizeof(TNetDownStatus) == 24, "TNetDownStatus layout");
static_assert(offsetof(TNetDownStatus, Reserved) == 0, "TNetDownStatus layout");
static_assert(offsetof(TNetDownStatus, EventKind) == 4, "TNetDownStatus layout");
static_assert(offsetof(TNetDownStatus, Outcome) == 8, "TNetDownStatus layout");
static_assert(offsetof(TNetDownStatus, Detail) == 12, "TNetDownStatus layout");
static_assert(offsetof(TNetDownStatus, TaskHandle) == 16, "TNetDownStatus layout");
static_assert(offsetof(TNetDownStatus, Spare) == 20, "TNetDownStatus layout");

static_assert(sizeof(TNetDownInfo) == 80, "TNetDownInfo layout");
static_assert(offsetof(TNetDownInfo, StatusText) == 0, "TNetDownInfo layout");
static_assert(offsetof(TNetDownInfo, Percent) == 64, "TNetDownInfo layout");
static_assert(offsetof(TNetDownInfo, RightSize) == 72, "TNetDownInfo layout");
static_assert(offsetof(TNetDownInfo, LeftSize) == 76, "TNetDownInfo layout");

// A task handle: signed 32-bit, 0 = none.
using TNetDownHandle = int32_t;

extern "C" {
// Called by the library, possibly on a thread of its own.
typedef void(__cdecl* TNetDownCallback)(const TNetDownStatus* Status);

typedef TNetDownHandle(__cdecl* TNetDown_Open)(TNetDownCallback Callback, TNetDownParams Params);
typedef int32_t(__cdecl* TNetDown_Start)(TNetDownHandle Handle);
typedef int32_t(__cdecl* TNetDown_GetInfo)(TNetDownHandle Handle, TNetDownInfo* Info);
typedef int32_t(__cdecl* TNetDown_Stop)(TNetDownHandle Handle);
typedef int32_t(__cdecl* TNetDown_Close)(TNetDownHandle Handle);
typedef int32_t(__cdecl* TNetDown_GetLastError)(TNetDownHandle Handle);
}

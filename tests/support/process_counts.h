#pragma once
// The calling process's threads and its handles to threads, for tests that must leave none behind.
#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cwchar>
#include <vector>

namespace qvtest {

inline int ProcessThreadCount() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

// The handles this process holds to thread objects: a thread handle that is
// never closed shows here after its thread has ended. Read from the system's
// handle list, as Wine's GetProcessHandleCount gives 0; other kinds of handle
// are left out, as the runtimes make some of those once, at moments of their
// own choosing. -1 when the list cannot be read.
inline int ProcessThreadHandleCount() {
  struct Entry {
    ULONG pid;
    BYTE type;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
  };
  using QuerySystemFn = LONG(WINAPI*)(int, PVOID, ULONG, PULONG);
  using QueryObjectFn = LONG(WINAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  const auto query_system = reinterpret_cast<QuerySystemFn>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQuerySystemInformation")));
  const auto query_object =
      reinterpret_cast<QueryObjectFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryObject")));
  if (!query_system || !query_object) return -1;
  std::vector<char> list(1 << 16);
  for (ULONG needed = 0; query_system(16 /* SystemHandleInformation */, list.data(),
                                      static_cast<ULONG>(list.size()), &needed) != 0;) {
    if (list.size() >= (64u << 20)) return -1;
    list.resize(list.size() * 2);
  }
  const ULONG entries = *reinterpret_cast<const ULONG*>(list.data());
  const auto* entry = reinterpret_cast<const Entry*>(list.data() + sizeof(void*));
  int threads = 0;
  for (ULONG i = 0; i < entries; ++i) {
    if (entry[i].pid != GetCurrentProcessId()) continue;
    alignas(8) char type[512] = {};
    const HANDLE handle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(entry[i].handle));
    if (query_object(handle, 2 /* ObjectTypeInformation */, type, sizeof type, nullptr) != 0) continue;
    const auto* name = reinterpret_cast<const UNICODE_STRING*>(type);
    if (name->Length == 12 && std::wcsncmp(name->Buffer, L"Thread", 6) == 0) ++threads;
  }
  return threads;
}

}  // namespace qvtest

#pragma once
// Owners of handles, each closed exactly once: the one owner template, and kernel HANDLEs.
#include <windows.h>

#include <utility>

namespace win {

// Owns one handle of the kind that `Traits` describes:
//   using Handle = ...;                    the handle type
//   static Handle Empty();                 the value that owns nothing
//   static bool Owns(Handle h);            whether h is a handle to close
//   static void Close(Handle h);           closes an owned handle
// A value that owns nothing is kept as Empty(). Moving hands the handle on and
// leaves the source empty; Reset and the destructor close what was owned.
template <class Traits>
class UniqueOwner {
 public:
  using Handle = typename Traits::Handle;

  UniqueOwner() = default;
  explicit UniqueOwner(Handle handle) : handle_(Adopt(handle)) {}
  ~UniqueOwner() { Reset(); }
  UniqueOwner(UniqueOwner&& other) noexcept : handle_(other.Release()) {}
  UniqueOwner& operator=(UniqueOwner&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueOwner(const UniqueOwner&) = delete;
  UniqueOwner& operator=(const UniqueOwner&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return Traits::Owns(handle_); }
  void Reset(Handle handle = Traits::Empty()) {
    if (Traits::Owns(handle_)) Traits::Close(handle_);
    handle_ = Adopt(handle);
  }
  // Gives the handle up, for a call that takes it over (SetWindowRgn).
  Handle Release() { return std::exchange(handle_, Traits::Empty()); }

 private:
  static Handle Adopt(Handle handle) { return Traits::Owns(handle) ? handle : Traits::Empty(); }
  Handle handle_ = Traits::Empty();
};

// A kernel HANDLE (thread, event, file...): CloseHandle. Both null and
// INVALID_HANDLE_VALUE own nothing, since the calls that make one differ in
// which of the two they give on failure.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Empty() { return nullptr; }
  static bool Owns(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { CloseHandle(h); }
};
using UniqueHandle = UniqueOwner<KernelHandleTraits>;

}  // namespace win

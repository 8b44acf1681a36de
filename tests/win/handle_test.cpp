// The one owner of handles: each owned handle is closed exactly once, however
// the owner is moved, reset or given up.
#include "win/handle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<int> g_closed;

// Handles are small numbers; 0 owns nothing.
struct CountingTraits {
  using Handle = int;
  static Handle Empty() { return 0; }
  static bool Owns(Handle h) { return h > 0; }
  static void Close(Handle h) { g_closed.push_back(h); }
};
using Owner = win::UniqueOwner<CountingTraits>;

TEST(UniqueOwner, ClosesEachHandleOnceWhateverHappensToTheOwner) {
  g_closed.clear();
  {
    Owner a(1);
    Owner b(std::move(a));  // a is empty now
    EXPECT_FALSE(a);
    EXPECT_EQ(b.get(), 1);
    Owner c(2);
    c = std::move(b);  // closes 2, takes 1
    EXPECT_EQ(g_closed, std::vector<int>{2});
    c.Reset(3);  // closes 1
    Owner d(4);
    EXPECT_EQ(d.Release(), 4);  // given up: never closed here
    EXPECT_FALSE(d);
    Owner e(-5);  // not a handle to close
    EXPECT_FALSE(e);
    EXPECT_EQ(e.get(), 0);
    c = std::move(c);
    EXPECT_EQ(c.get(), 3);
  }
  EXPECT_EQ(g_closed, (std::vector<int>{2, 1, 3}));
}

TEST(UniqueOwner, KernelHandleTakesBothFailureValuesForNothing) {
  EXPECT_FALSE(win::UniqueHandle(INVALID_HANDLE_VALUE));
  EXPECT_EQ(win::UniqueHandle(INVALID_HANDLE_VALUE).get(), nullptr);
  EXPECT_FALSE(win::UniqueHandle(nullptr));
  win::UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(event);
  const HANDLE raw = event.get();
  event.Reset();
  DWORD flags = 0;
  EXPECT_FALSE(GetHandleInformation(raw, &flags));  // closed
}

}  // namespace

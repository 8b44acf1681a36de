// The DLL as a host sees it: loaded by name, its export found by name and by
// ordinal, the calls that start nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct HostRectArg {
  int32_t Left, Top, Right, Bottom;
};
using CheckFn = int32_t(__stdcall*)(int32_t, HostRectArg, const char*, const char*);

class LoadedDll : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA("qvUpgrade.dll");
    ASSERT_NE(module_, nullptr) << "LoadLibraryA error " << GetLastError();
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(LoadedDll, ExportIsFoundByNameAndByOrdinalOne) {
  FARPROC by_name = GetProcAddress(module_, "g_CheckSoftwareUpdate");
  FARPROC by_ordinal = GetProcAddress(module_, MAKEINTRESOURCEA(1));
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(by_name, by_ordinal);
  EXPECT_EQ(GetProcAddress(module_, "g_CheckSoftwareUpdate@28"), nullptr);
}

TEST_F(LoadedDll, NullOrEmptyUrlReturnsZeroAndStartsNothing) {
  auto check = reinterpret_cast<CheckFn>(
      reinterpret_cast<void*>(GetProcAddress(module_, "g_CheckSoftwareUpdate")));
  ASSERT_NE(check, nullptr);
  const HostRectArg rect{100, 50, 1124, 818};
  EXPECT_EQ(check(12345, rect, nullptr, "lang.ini"), 0);
  EXPECT_EQ(check(0, rect, "", nullptr), 0);
  EXPECT_EQ(check(-1, rect, nullptr, nullptr), 0);
  // No hidden window was made for these calls.
  EXPECT_EQ(FindWindowA("TForm1", nullptr), nullptr);
}

}  // namespace

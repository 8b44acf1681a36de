// The shipped DLL carries the window's pictures at the sizes and depths that
// the layout is drawn for.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ui/gdi.h"
#include "ui/graphics.h"
#include "window/art/art.h"

namespace {

std::string BinFolder() {
  char path[MAX_PATH];
  const std::string s(path, GetModuleFileNameA(nullptr, path, sizeof path));
  return s.substr(0, s.rfind('\\') + 1);
}

class ShippedArt : public testing::Test {
 protected:
  void SetUp() override {
    dll_ = LoadLibraryExA((BinFolder() + "qvUpgrade.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(dll_, nullptr);
  }
  void TearDown() override {
    if (dll_) FreeLibrary(dll_);
  }
  // The resource's bytes, or null.
  const BYTE* Data(LPCSTR type, int id, DWORD* size = nullptr) const {
    HRSRC r = FindResourceA(dll_, MAKEINTRESOURCEA(id), type);
    if (!r) return nullptr;
    if (size) *size = SizeofResource(dll_, r);
    return static_cast<const BYTE*>(LockResource(LoadResource(dll_, r)));
  }
  HMODULE dll_ = nullptr;
};

struct ArtCase {
  int id;
  int width, height, bits;
};

class ShippedPicture : public ShippedArt, public testing::WithParamInterface<ArtCase> {};

// As the window gets it: decoded from the DLL's compressed picture.
TEST_P(ShippedPicture, HasTheLayoutsSize) {
  const ui::Picture picture = ui::Picture::FromResource(dll_, GetParam().id);
  BITMAP info{};
  ASSERT_EQ(GetObjectA(picture.get(), sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, GetParam().width);
  EXPECT_EQ(std::abs(info.bmHeight), GetParam().height);
  EXPECT_EQ(info.bmBitsPixel, GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ShippedPicture,
    testing::Values(ArtCase{ART_BG_OFFER, 420, 262, 24}, ArtCase{ART_BG_DOWNLOAD, 380, 200, 24},
                    ArtCase{ART_SPLIT, 453, 4, 24}, ArtCase{ART_UPDATE_NORMAL, 146, 26, 24},
                    ArtCase{ART_UPDATE_OVER, 146, 26, 24}, ArtCase{ART_UPDATE_DOWN, 146, 26, 24},
                    ArtCase{ART_STOP_NORMAL, 146, 26, 24}, ArtCase{ART_STOP_OVER, 146, 26, 24},
                    ArtCase{ART_STOP_DOWN, 146, 26, 24}, ArtCase{ART_CANCEL_NORMAL, 114, 32, 24},
                    ArtCase{ART_CANCEL_OVER, 114, 32, 24}, ArtCase{ART_CANCEL_DOWN, 114, 32, 24},
                    ArtCase{ART_CANCEL_DISABLED, 114, 32, 24}, ArtCase{ART_CLOSE_NORMAL, 36, 23, 24},
                    ArtCase{ART_CLOSE_OVER, 36, 23, 24}, ArtCase{ART_CLOSE_DOWN, 36, 23, 24},
                    ArtCase{ART_PROGRESS_FILL, 23, 33, 24}));

#pragma pack(push, 2)
struct IconDirEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST_F(ShippedArt, IconIsOne64By64ImageAt32Bits) {
  DWORD size = 0;
  const BYTE* group = Data(MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */, ART_ICON, &size);
  ASSERT_NE(group, nullptr);
  ASSERT_GE(size, 6u + sizeof(IconDirEntry));
  EXPECT_EQ(reinterpret_cast<const WORD*>(group)[2], 1) << "one image";
  const auto* entry = reinterpret_cast<const IconDirEntry*>(group + 6);
  EXPECT_EQ(entry->width, 64);
  EXPECT_EQ(entry->height, 64);
  EXPECT_EQ(entry->bits, 32);
}

TEST_F(ShippedArt, IconLoadsAtTheSystemsSizes) {
  for (int metric : {SM_CXICON, SM_CXSMICON}) {
    const int side = GetSystemMetrics(metric);
    ui::Icon icon(static_cast<HICON>(LoadImageA(dll_, MAKEINTRESOURCEA(ART_ICON), IMAGE_ICON, side, side, 0)));
    EXPECT_TRUE(icon) << side << " pixels";
  }
}

}  // namespace

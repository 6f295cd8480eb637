// Bitmaps made from the package's BMP files, and the font check, against Wine's GDI.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "system/bitmaps.h"
#include "system/fonts.h"

namespace {

// A BMP file of a 2 x 2 image with the given bit count, colour table entries and pixel bytes.
std::vector<uint8_t> MakeBmp(int bits, uint32_t colours_used, uint32_t table_entries,
                             const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> bmp(14 + 40 + table_entries * 4);
  bmp[0] = 'B';
  bmp[1] = 'M';
  BITMAPINFOHEADER header = {};
  header.biSize = 40;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = (WORD)bits;
  header.biCompression = BI_RGB;
  header.biClrUsed = colours_used;
  memcpy(bmp.data() + 14, &header, sizeof(header));
  for (uint32_t i = 0; i < table_entries; ++i) bmp[54 + i * 4] = (uint8_t)(0x40 * i);  // blue ramp
  bmp.insert(bmp.end(), pixels.begin(), pixels.end());
  return bmp;
}

// The pixel bytes of a DIB section.
std::vector<uint8_t> Bits(void* bitmap) {
  DIBSECTION section = {};
  EXPECT_NE(GetObjectA(bitmap, sizeof(section), &section), 0);
  const uint8_t* bits = (const uint8_t*)section.dsBm.bmBits;
  return std::vector<uint8_t>(bits, bits + section.dsBm.bmWidthBytes * section.dsBm.bmHeight);
}

TEST(CreateBitmapFromBmp, CopiesThePixelsThatFollowTheColourTable) {
  // 24 bits: rows of 6 bytes padded to 8, no colour table.
  std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  std::vector<uint8_t> bmp = MakeBmp(24, 0, 0, pixels);
  const void* header = nullptr;
  void* bitmap = CreateBitmapFromBmp(bmp.data(), (uint32_t)bmp.size(), &header);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(header, bmp.data() + 14);
  EXPECT_EQ(Bits(bitmap), pixels);
  DeleteBitmap(bitmap);

  // 8 bits with two colours in use: a table of two entries, rows of 2 bytes padded to 4.
  pixels = {1, 0, 0, 0, 0, 1, 0, 0};
  bmp = MakeBmp(8, 2, 2, pixels);
  bitmap = CreateBitmapFromBmp(bmp.data(), (uint32_t)bmp.size(), &header);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(Bits(bitmap), pixels);
  DeleteBitmap(bitmap);
}

// Pixels beyond the given bytes stay zero, and bytes beyond the image are not copied.
TEST(CreateBitmapFromBmp, CopiesNoMoreThanBothSidesHold) {
  std::vector<uint8_t> bmp = MakeBmp(24, 0, 0, {9, 9, 9});
  const void* header = nullptr;
  void* bitmap = CreateBitmapFromBmp(bmp.data(), (uint32_t)bmp.size(), &header);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(Bits(bitmap), (std::vector<uint8_t>{9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  DeleteBitmap(bitmap);

  bmp = MakeBmp(24, 0, 0, std::vector<uint8_t>(4096, 7));
  bitmap = CreateBitmapFromBmp(bmp.data(), (uint32_t)bmp.size(), &header);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(Bits(bitmap), std::vector<uint8_t>(16, 7));
  DeleteBitmap(bitmap);
}

TEST(CreateBitmapFromBmp, RefusesWhatIsNotABmpOrDoesNotFit) {
  std::vector<uint8_t> good = MakeBmp(24, 0, 0, std::vector<uint8_t>(16));
  struct Case {
    const char* what;
    std::vector<uint8_t> bmp;
    uint32_t size;
  } cases[] = {
      {"no signature", good, (uint32_t)good.size()},
      {"no room for the info header", good, 53},
      {"8 bits with the full table missing", MakeBmp(8, 0, 2, std::vector<uint8_t>(8)), 0},
      {"a table of a billion colours", MakeBmp(24, 0x40000000, 0, std::vector<uint8_t>(16)), 0},
      {"an info header larger than the file", MakeBmp(24, 0, 0, {}), 0},
  };
  cases[0].bmp[0] = 'X';
  cases[4].bmp[14] = 200;  // biSize
  for (Case& c : cases) {
    uint32_t size = c.size ? c.size : (uint32_t)c.bmp.size();
    const void* header = &c;
    EXPECT_EQ(CreateBitmapFromBmp(c.bmp.data(), size, &header), nullptr) << c.what;
    EXPECT_EQ(header, nullptr) << c.what;
  }
}

int CALLBACK KeepFirstFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM name) {
  *(std::string*)name = font->lfFaceName;
  return 0;
}

// Which fonts a prefix has depends on the machine: the check is held against the system's own list.
TEST(IsFontInstalled, FindsInstalledFamiliesOnly) {
  LOGFONTA every = {};
  every.lfCharSet = ANSI_CHARSET;
  std::string installed;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExA(screen, &every, (FONTENUMPROCA)KeepFirstFamily, (LPARAM)&installed, 0);
  ReleaseDC(nullptr, screen);
  if (installed.empty()) GTEST_SKIP() << "the prefix has no fonts";
  EXPECT_TRUE(IsFontInstalled(installed.c_str())) << installed;
  EXPECT_FALSE(IsFontInstalled("No Such Font Family"));
  EXPECT_FALSE(IsFontInstalled("")) << "no name is no family, though every family answers to it";
}

}  // namespace

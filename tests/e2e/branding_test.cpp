// The product's own icon and version record on its setup program: built by tlvbuild from [branding],
// read back by icoutils as Explorer would read them, and the setup program still installs under Wine.
// An icon that would push the stub past what the 16-bit package offset can address is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/exit_codes.h"
#include "host_files.h"
#include "host_process.h"
#include "prefix_files.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

// Appends `value` in little-endian order, low byte first, using `bytes` bytes; for example Add(b,
// 40, 4) appends 28 00 00 00.
void Add(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back((std::uint8_t)(value >> (8 * i)));
}

// An .ico file of square palette images, each given as (pixels, bits per pixel).
std::vector<std::uint8_t> MakeIcon(const std::vector<std::pair<int, int>>& images) {
  // Each image becomes an ICO bitmap block: a 40-byte header, a palette, the colour rows, then the
  // AND mask.
  std::vector<std::vector<std::uint8_t>> bitmaps;
  for (const auto& [size, bits] : images) {
    std::vector<std::uint8_t> b;
    // The height is written doubled (64 for a 32-pixel image) because an ICO bitmap counts the
    // colour rows and the mask rows together; the plane count is 1.
    Add(b, 40, 4), Add(b, size, 4), Add(b, size * 2, 4), Add(b, 1, 2), Add(b, bits, 2);
    // Six zero dwords fill the rest of the 40-byte header.
    for (int i = 0; i < 6; ++i) Add(b, 0, 4);
    // The palette has 2^bits entries of 4 bytes each: 16 for 4-bit and 256 for 8-bit images, each
    // entry a distinct colour.
    for (int i = 0; i < (1 << bits); ++i) Add(b, 0x00336699u + i * 0x010203u, 4);
    // Rows are padded to whole 32-bit words. For 32 pixels at 4 bits, (128+31)/32*4 = 16 bytes of
    // colour and 4 bytes of mask per row; for 16 pixels at 8 bits, 16 and 4.
    const int row = (size * bits + 31) / 32 * 4, mask_row = (size + 31) / 32 * 4;
    for (int i = 0; i < row * size; ++i) b.push_back((std::uint8_t)(i * 7));
    // An all-zero AND mask leaves every pixel opaque.
    b.resize(b.size() + mask_row * size, 0);
    bitmaps.push_back(b);
  }
  std::vector<std::uint8_t> file;
  // The directory header holds reserved 0, type 1 (icon) and the image count.
  Add(file, 0, 2), Add(file, 1, 2), Add(file, (std::uint32_t)images.size(), 2);
  // The data starts after the 6-byte header and one 16-byte entry per image, so a single image
  // starts at offset 22.
  std::uint32_t offset = 6 + 16 * (std::uint32_t)images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const auto [size, bits] = images[i];
    // The colour count is 16 for 4-bit images and 0 for 8-bit images, which the format uses for
    // 256 or more. icotool reports that count back as --palette-size.
    Add(file, size, 1), Add(file, size, 1), Add(file, bits == 4 ? 16 : 0, 1), Add(file, 0, 1);
    Add(file, 1, 2), Add(file, bits, 2), Add(file, (std::uint32_t)bitmaps[i].size(), 4), Add(file, offset, 4);
    offset += (std::uint32_t)bitmaps[i].size();
  }
  // The bitmaps are appended in the same order in which the offsets above were summed.
  for (const auto& b : bitmaps) file.insert(file.end(), b.begin(), b.end());
  return file;
}

// The raw version resource stores its strings in UTF-16. Dropping the zero bytes leaves ASCII,
// with each key followed directly by its value, as in "CompanyNameDemo Ltd".
std::string StripZeros(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\0') out += c;
  }
  return out;
}

TEST(Branding, TheSetupProgramCarriesTheProductsIconAndVersion) {
  if (!HostToolInstalled("wrestool") || !HostToolInstalled("icotool")) GTEST_SKIP() << "icoutils is missing";
  WineSession session;
  const fs::path folder = fs::path(session.prefix()) / "branding";
  fs::copy(fs::path(TLV_EXAMPLES_DIR) / "minimal", folder, fs::copy_options::recursive);
  WriteHostFile((folder / "demo.ico").string(), MakeIcon({{32, 4}}));
  // At 2,216 bytes per 32-pixel image and 1,384 per 16-pixel image, this icon comes to 14,534
  // bytes, against 744 for demo.ico.
  WriteHostFile((folder / "rich.ico").string(), MakeIcon({{16, 8}, {32, 8}, {16, 8}, {32, 8}, {16, 8}, {32, 8}, {16, 8}, {32, 8}}));
  const std::string project = ReadText((folder / "project.toml").string());
  // The text ends at "icon = ", so both builds below share the same branding and differ only in
  // the icon name they append.
  const std::string branding = "\n[branding]\nversion = \"2.5.1\"\ncompany = \"Demo Ltd\"\n"
                               "copyright = \"(c) 2026 Demo Ltd\"\nicon = ";
  WriteHostText((folder / "project.toml").string(), project + branding + "\"demo.ico\"\n");
  const fs::path setup = folder / "setup.exe";
  const std::string out = (folder / "tool.out").string();
  ASSERT_EQ(RunHostTool({TLV_TLVBUILD_PATH, "build", (folder / "project.toml").string(), "-o", setup.string(), "-q"},
                        out),
            0)
      << ReadText(out + ".err");

  // Type 14 is the group-icon resource. icotool must list exactly the one 32×32 4-bit image that
  // demo.ico holds.
  ASSERT_EQ(RunHostTool({"sh", "-c", "wrestool -x --type=14 '" + setup.string() + "' | icotool -l -"}, out), 0);
  EXPECT_EQ(ReadText(out),
            "--icon --index=1 --width=32 --height=32 --bit-depth=4 --palette-size=16\n");
  ASSERT_EQ(RunHostTool({"wrestool", "-x", "--raw", "--type=16", setup.string()}, out), 0);
  const std::string version = StripZeros(ReadText(out));
  // FileVersion shows the three-part "2.5.1" padded to four parts.
  for (const char* text : {"CompanyNameDemo Ltd", "ProductNameDemo Writer 1.0", "FileVersion2.5.1.0",
                           "LegalCopyright(c) 2026 Demo Ltd", "FileDescriptionDemo Writer 1.0 Setup"}) {
    EXPECT_NE(version.find(text), std::string::npos) << text << " in " << version;
  }
  // Type 24 is the manifest, which must survive the added resources.
  ASSERT_EQ(RunHostTool({"wrestool", "-l", setup.string()}, out), 0);
  EXPECT_NE(ReadText(out).find("--type=24"), std::string::npos) << "the manifest stays\n" << ReadText(out);

  WatchResult result = session.Run(setup.string(), {"s"});
  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(result.exit_code, kExitSuccess) << result;
  // The uninstaller is the stub's bytes, so it carries the same resources.
  const std::vector<std::uint8_t> uninstaller =
      ReadHostFile(session.ToHostPath("C:\\Program Files\\Demo Writer\\uninstall.exe"));
  const std::vector<std::uint8_t> built = ReadHostFile(setup.string());
  ASSERT_FALSE(uninstaller.empty());
  // Only the uninstaller's length is compared, so the check is that the uninstaller equals the
  // front of setup.exe, not the whole file.
  EXPECT_TRUE(std::equal(uninstaller.begin(), uninstaller.end(), built.begin()));

  // Eight 256-colour images are far more than the stub leaves room for: refused, with the reason.
  WriteHostText((folder / "project.toml").string(), project + branding + "\"rich.ico\"\n");
  // Exit code 2 with the reason on stderr; the check below also requires that no partial output
  // file is left behind.
  EXPECT_EQ(RunHostTool({TLV_TLVBUILD_PATH, "build", (folder / "project.toml").string(), "-o",
                         (folder / "rich.exe").string(), "-q"},
                        out),
            2);
  EXPECT_NE(ReadText(out + ".err").find("must stay below 65,536 because the package offset is 16 bits"),
            std::string::npos)
      << ReadText(out + ".err");
  EXPECT_FALSE(fs::exists(folder / "rich.exe"));
}

}  // namespace
}  // namespace tlv_e2e

// The stub with the project's icon and version record: what the builder's
// own version reader (the one that reads installed files' versions) finds in
// it, the headers that describe the new resource section, and the icons the
// stub cannot carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "embedded_data.h"
#include "stub_branding.h"
#include "version_resource.h"

namespace {

void Add(tlv::Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t U32(const tlv::Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// An .ico file of square images (pixels, bits per pixel): each a
// BITMAPINFOHEADER, then room for palette, pixels and mask (their contents
// do not matter here). `png` makes the first image start as a PNG does.
tlv::Bytes Icon(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sizes, bool png = false) {
  std::vector<tlv::Bytes> images;
  for (const auto& [size, bits] : sizes) {
    tlv::Bytes image;
    if (png && images.empty()) image = {0x89, 'P', 'N', 'G'};
    Add(image, 40, 4);
    Add(image, size, 4);
    Add(image, size * 2, 4);
    Add(image, 1, 2);
    Add(image, bits, 2);
    image.resize(image.size() + 24 + (bits <= 8 ? 4u << bits : 0) + size * size * bits / 8 + size * 4, 0);
    images.push_back(image);
  }
  tlv::Bytes file;
  Add(file, 0, 2);
  Add(file, 1, 2);
  Add(file, static_cast<std::uint32_t>(sizes.size()), 2);
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    Add(file, sizes[i].first, 1);
    Add(file, sizes[i].first, 1);
    Add(file, 0, 2);
    Add(file, 1, 2);
    Add(file, sizes[i].second, 2);
    Add(file, static_cast<std::uint32_t>(images[i].size()), 4);
    Add(file, offset, 4);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const tlv::Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

TEST(StubBranding, TheVersionRecordAndHeadersDescribeTheNewSection) {
  const tlv::Bytes stub = tlvbuild::EmbeddedStub();
  tlvbuild::Branding branding{Icon({{32, 4}}), "Demo Writer", "2.5.1.7", "Demo Ltd", "Demo Writer Setup", "(c) Demo"};
  const tlvbuild::BrandedStub branded = tlvbuild::BrandStub(stub, branding);
  ASSERT_TRUE(branded.error.empty()) << branded.error;
  EXPECT_EQ(branded.stub.size() % 512, 0u);
  const auto version = tlvbuild::ReadVersionResource(branded.stub.data(), branded.stub.size());
  ASSERT_TRUE(version);
  EXPECT_EQ(version->ms, 2u << 16 | 5u);
  EXPECT_EQ(version->ls, 1u << 16 | 7u);

  const std::uint32_t pe = U32(branded.stub, 60), optional = pe + 24;
  const std::uint32_t sections = branded.stub[pe + 6] | branded.stub[pe + 7] << 8;
  const std::uint32_t last = optional + (branded.stub[pe + 20] | branded.stub[pe + 21] << 8) + (sections - 1) * 40;
  const std::uint32_t rva = U32(branded.stub, last + 12), virtualSize = U32(branded.stub, last + 8);
  EXPECT_EQ(U32(branded.stub, optional + 112), rva) << "the resource directory still names the section";
  EXPECT_EQ(U32(branded.stub, optional + 116), virtualSize);
  EXPECT_EQ(U32(branded.stub, optional + 56), (rva + virtualSize + 4095) / 4096 * 4096) << "SizeOfImage";
  EXPECT_EQ(U32(branded.stub, last + 20) + U32(branded.stub, last + 16), branded.stub.size());
  // Everything before the section is the stub's own.
  EXPECT_TRUE(std::equal(stub.begin() + 512, stub.begin() + U32(stub, last + 20), branded.stub.begin() + 512));
}

TEST(StubBranding, RefusesIconsTheStubCannotCarryAndSaysWhy) {
  const struct {
    tlv::Bytes icon;
    const char* reason;
  } cases[] = {
      {Icon({{16, 4}, {48, 4}}), "image 2 of the icon is 48x48 pixels; the setup program takes 16x16 and 32x32 only"},
      {Icon({{32, 32}}), "32 bits per pixel; the setup program takes 4 (16 colours) or 8 (256 colours) only"},
      {Icon({{32, 4}}, true), "is a PNG image"},
      {tlv::Bytes{'B', 'M', 0, 0, 0, 0}, "is no .ico file"},
      // Far more than the room the stub leaves, whatever its size.
      {Icon({{16, 8}, {32, 8}, {16, 8}, {32, 8}, {16, 8}, {32, 8}, {16, 8}, {32, 8}}),
       "must stay below 65,536 because the package offset is 16 bits"},
  };
  for (const auto& test : cases) {
    tlvbuild::Branding branding;
    branding.icon = test.icon;
    const tlvbuild::BrandedStub branded = tlvbuild::BrandStub(tlvbuild::EmbeddedStub(), branding);
    EXPECT_NE(branded.error.find(test.reason), std::string::npos) << test.reason << " / " << branded.error;
    EXPECT_TRUE(branded.stub.empty());
  }
}

// The manifest's requested execution level, which Windows reads before the program starts: the rest of
// the manifest, and the stub before its resources, stay as they were.
TEST(StubBranding, TheExecutionLevelIsTheOnlyChangeToTheManifest) {
  const tlv::Bytes stub = tlvbuild::EmbeddedStub();
  const std::string text(stub.begin(), stub.end());
  const std::size_t start = text.find("<assembly "), end = text.find("</assembly>");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::string manifest = text.substr(start, end - start);
  const std::string stubLevel = "level=\"highestAvailable\"";
  ASSERT_NE(manifest.find(stubLevel), std::string::npos) << manifest;
  for (const char* level : {"asInvoker", "requireAdministrator", "highestAvailable"}) {
    const tlvbuild::BrandedStub levelled = tlvbuild::SetExecutionLevel(stub, level);
    ASSERT_TRUE(levelled.error.empty()) << levelled.error;
    std::string expected = manifest;
    expected.replace(expected.find(stubLevel), stubLevel.size(), std::string("level=\"") + level + "\"");
    const std::string result(levelled.stub.begin(), levelled.stub.end());
    EXPECT_NE(result.find(expected), std::string::npos) << level;
    EXPECT_EQ(tlvbuild::ReadExecutionLevel(levelled.stub), level);
    EXPECT_EQ(levelled.stub.size() % 512, 0u);
    EXPECT_TRUE(std::equal(stub.begin() + 512, stub.begin() + 4096, levelled.stub.begin() + 512)) << level;
  }
  // A stub whose manifest names no level is refused, not given a manifest Windows might not read.
  tlv::Bytes changed = stub;
  const std::size_t element = text.find("<requestedExecutionLevel ");
  ASSERT_NE(element, std::string::npos);
  changed[element + 1] = 'x';
  EXPECT_EQ(tlvbuild::SetExecutionLevel(changed, "asInvoker").error, "the stub's manifest names no execution level");
}

}  // namespace

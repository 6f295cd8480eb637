/*
 * Finds the fixed file version in the bytes of a PE image, through reads that ImageBytes checks
 * against the image size. ReadPeLayout locates the section table and the resource directory's RVA,
 * RvaToOffset turns RVAs into file offsets, and the resource tree is walked three levels: the
 * RT_VERSION type, its first name entry, then that entry's first language, which must be a data
 * entry. That entry gives the RVA and size of the VS_VERSIONINFO block, whose key and signature
 * ReadFixedFileInfo checks before returning the two file version words.
 */
#include "version_resource.h"

#include <cstring>

namespace tlvbuild {

namespace {

constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kVersionResourceType = 16;  // RT_VERSION
constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000;
constexpr std::size_t kSectionHeaderSize = 40;

class ImageBytes {
 public:
  ImageBytes(const ByteReader& read, std::uint64_t size) : read_(read), size_(size) {}

  // Written as length <= size_ - offset so the sum cannot overflow: with a size of 100, Has(96, 4)
  // holds and Has(97, 4) does not.
  bool Has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  // Reads 0 outside the image or where the file cannot be read; callers check with Has() first where it
  // matters.
  std::uint16_t U16(std::uint64_t offset) const {
    std::uint8_t b[2] = {};
    if (!Has(offset, 2) || !read_(offset, b, 2)) return 0;
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
  }
  std::uint32_t U32(std::uint64_t offset) const {
    std::uint8_t b[4] = {};
    if (!Has(offset, 4) || !read_(offset, b, 4)) return 0;
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  }

 private:
  const ByteReader& read_;
  std::uint64_t size_;
};

struct PeLayout {
  std::uint64_t sectionTable = 0;
  std::uint32_t sectionCount = 0;
  std::uint32_t resourceRva = 0;
};

std::optional<PeLayout> ReadPeLayout(const ImageBytes& image) {
  // The 64 bytes are the DOS header, whose field at 0x3C gives the offset of the PE signature.
  if (!image.Has(0, 64) || image.U16(0) != 0x5A4D) return std::nullopt;  // "MZ"
  const std::uint64_t pe = image.U32(0x3C);
  if (!image.Has(pe, 24) || image.U32(pe) != 0x00004550) return std::nullopt;  // "PE\0\0"
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const std::uint64_t optional = pe + 24;
  const std::uint16_t magic = image.U16(optional);
  std::uint64_t countField = 0;
  // NumberOfRvaAndSizes sits at 92 in a PE32 optional header and at 108 in a PE32+ one; any other
  // magic is rejected.
  if (magic == 0x10B) countField = optional + 92;
  else if (magic == 0x20B) countField = optional + 108;
  else return std::nullopt;
  const std::uint32_t directoryCount = image.U32(countField);
  // The data directory must reach index 2, the resource directory.
  if (directoryCount <= kResourceDirectoryIndex) return std::nullopt;
  PeLayout layout;
  // Data directory entries are 8 bytes, RVA then size, starting after the 4-byte count.
  layout.resourceRva = image.U32(countField + 4 + 8 * kResourceDirectoryIndex);
  layout.sectionCount = image.U16(pe + 6);
  // The section table follows the optional header, whose size is the file header's field at offset
  // 20; the section count is at offset 6.
  layout.sectionTable = optional + image.U16(pe + 20);
  if (layout.resourceRva == 0) return std::nullopt;
  return layout;
}

std::optional<std::uint64_t> RvaToOffset(const ImageBytes& image, const PeLayout& layout, std::uint32_t rva) {
  for (std::uint32_t i = 0; i < layout.sectionCount; ++i) {
    const std::uint64_t header = layout.sectionTable + i * kSectionHeaderSize;
    if (!image.Has(header, kSectionHeaderSize)) return std::nullopt;
    const std::uint32_t virtualSize = image.U32(header + 8);
    const std::uint32_t virtualAddress = image.U32(header + 12);
    const std::uint32_t rawSize = image.U32(header + 16);
    const std::uint32_t rawOffset = image.U32(header + 20);
    // A section spans the larger of its virtual and raw sizes, but only RVAs inside the raw data
    // have file bytes: with VirtualAddress 0x1000 and raw size 0x200, RVA 0x1300 lies in the
    // section yet yields nothing.
    const std::uint32_t span = virtualSize > rawSize ? virtualSize : rawSize;
    if (rva >= virtualAddress && rva - virtualAddress < span) {
      const std::uint32_t within = rva - virtualAddress;
      if (within >= rawSize) return std::nullopt;
      return static_cast<std::uint64_t>(rawOffset) + within;
    }
  }
  return std::nullopt;
}

// The OffsetToData of an entry of the resource directory at `directory`:
// the one with `id`, or the first one when `id` is unset.
std::optional<std::uint32_t> FindDirectoryEntry(const ImageBytes& image, std::uint64_t directory,
                                                std::optional<std::uint32_t> id) {
  if (!image.Has(directory, 16)) return std::nullopt;
  // Named entries come before ID entries, and a named entry's name field is a string offset, so an
  // ID is only matched from index named on.
  const std::uint32_t named = image.U16(directory + 12);
  const std::uint32_t count = named + image.U16(directory + 14);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t entry = directory + 16 + 8 * static_cast<std::uint64_t>(i);
    if (!image.Has(entry, 8)) return std::nullopt;
    const std::uint32_t name = image.U32(entry);
    // With no id the first entry is taken, named or not.
    if (!id || (i >= named && name == *id)) return image.U32(entry + 4);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> FindSubdirectory(const ImageBytes& image, std::uint64_t root, std::uint64_t directory,
                                              std::optional<std::uint32_t> id) {
  std::optional<std::uint32_t> data = FindDirectoryEntry(image, directory, id);
  if (!data || (*data & kSubdirectoryBit) == 0) return std::nullopt;
  // Entry offsets are relative to the resource root; the high bit marks a subdirectory and is
  // stripped.
  return root + (*data & ~kSubdirectoryBit);
}

std::optional<FileVersion> ReadFixedFileInfo(const ImageBytes& image, std::uint64_t offset, std::uint32_t size) {
  static const char kKey[] = "VS_VERSION_INFO";
  constexpr std::uint32_t kFixedInfoOffset = 40;  // after the header, the key and its padding
  // The block must hold the 40-byte prefix plus the 52-byte VS_FIXEDFILEINFO and lie wholly inside
  // the image.
  if (size < kFixedInfoOffset + 52 || !image.Has(offset, size)) return std::nullopt;
  if (image.U16(offset + 2) < 52) return std::nullopt;  // wValueLength
  // The key is UTF-16 at offset 6; sizeof counts the terminating NUL, so that is compared too.
  for (std::uint32_t i = 0; i < sizeof kKey; ++i) {
    if (image.U16(offset + 6 + 2 * i) != static_cast<unsigned char>(kKey[i])) return std::nullopt;
  }
  const std::uint64_t fixed = offset + kFixedInfoOffset;
  if (image.U32(fixed) != kFixedFileInfoSignature) return std::nullopt;
  // dwFileVersionMS and dwFileVersionLS follow the signature and structure version, at offsets 8
  // and 12.
  return FileVersion{image.U32(fixed + 8), image.U32(fixed + 12)};
}

}  // namespace

std::optional<FileVersion> ReadVersionResource(const std::uint8_t* data, std::size_t size) {
  // The copy checks nothing itself; ImageBytes calls the reader only after Has confirms the range
  // lies inside size.
  const ByteReader read = [data](std::uint64_t offset, std::uint8_t* out, std::size_t length) {
    std::memcpy(out, data + offset, length);
    return true;
  };
  return ReadVersionResource(read, size);
}

std::optional<FileVersion> ReadVersionResource(const ByteReader& read, std::uint64_t size) {
  const ImageBytes image(read, size);
  std::optional<PeLayout> layout = ReadPeLayout(image);
  if (!layout) return std::nullopt;
  std::optional<std::uint64_t> root = RvaToOffset(image, *layout, layout->resourceRva);
  if (!root) return std::nullopt;
  std::optional<std::uint64_t> types = FindSubdirectory(image, *root, *root, kVersionResourceType);
  if (!types) return std::nullopt;
  std::optional<std::uint64_t> languages = FindSubdirectory(image, *root, *types, std::nullopt);
  if (!languages) return std::nullopt;
  std::optional<std::uint32_t> dataEntry = FindDirectoryEntry(image, *languages, std::nullopt);
  // The third level must end in a data entry, not another subdirectory.
  if (!dataEntry || (*dataEntry & kSubdirectoryBit) != 0) return std::nullopt;
  const std::uint64_t entry = *root + *dataEntry;
  if (!image.Has(entry, 16)) return std::nullopt;
  // The 16-byte data entry holds the data's RVA at offset 0 and its size at 4; the RVA is mapped
  // through the sections like the root's.
  std::optional<std::uint64_t> offset = RvaToOffset(image, *layout, image.U32(entry));
  if (!offset) return std::nullopt;
  return ReadFixedFileInfo(image, *offset, image.U32(entry + 4));
}

}  // namespace tlvbuild

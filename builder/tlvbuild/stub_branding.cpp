/*
 * Rebuilds the last section of a 32-bit Windows stub, the one holding its resources, so that the
 * setup program carries the project's icon, a version record and an edited manifest.
 * FindResourceSection finds that section and checks that it ends the file. ReadResources copies
 * the numbered resources into a type-to-name map. The caller replaces entries in that map, and
 * Finish lays out a new section with BuildSection, puts it where the old one began and patches the
 * header sizes. Each public function takes the stub by const reference and returns a new copy; a
 * non-empty error means that copy was not produced.
 */
#include "stub_branding.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "little_endian.h"

namespace tlvbuild {

namespace {

constexpr std::uint32_t kIconType = 3;         // RT_ICON
constexpr std::uint32_t kIconGroupType = 14;   // RT_GROUP_ICON
constexpr std::uint32_t kVersionType = 16;     // RT_VERSION
constexpr std::uint32_t kManifestType = 24;    // RT_MANIFEST
constexpr std::uint32_t kManifestId = 1;       // the manifest of a program
constexpr std::uint32_t kIconGroupId = 100;    // the stub's icon group: the one Explorer shows
// 1033 is 0x409, the language that the version record's Translation value and string-table key
// also name; every resource in the rebuilt section gets this one language.
constexpr std::uint32_t kLanguage = 1033;
// In a directory entry's second word this bit marks an offset to another directory; without it the
// offset leads to a data entry.
constexpr std::uint32_t kSubdirectoryBit = 0x80000000;
constexpr std::size_t kSectionHeaderSize = 40;
// The finished stub must stay below this size because the package offset is 16 bits, as Finish's
// error text says.
constexpr std::size_t kStubLimit = 65536;

// Little-endian reads that yield 0 instead of reading past the end, so probes of a short or
// damaged file give 0 and fail the checks that follow.
std::uint16_t U16(const tlv::Bytes& b, std::size_t at) {
  return at + 2 <= b.size() ? static_cast<std::uint16_t>(b[at] | b[at + 1] << 8) : 0;
}
std::uint32_t U32(const tlv::Bytes& b, std::size_t at) {
  return at + 4 <= b.size() ? static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16
                            : 0;
}
// Overwrites two bytes that are already present, whereas Add16 and Add32 append.
void Put16(tlv::Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Add16(tlv::Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Add32(tlv::Bytes& b, std::uint32_t v) {
  Add16(b, v & 0xFFFF);
  Add16(b, v >> 16);
}
// Pads with zeros up to the next multiple of `to`: a size of 13 aligned to 4 becomes 16, and 16
// stays 16.
void Align(tlv::Bytes& b, std::size_t to) { b.resize((b.size() + to - 1) / to * to, 0); }
// A zero alignment returns the value unchanged rather than dividing by zero; 9000 rounded to 512
// gives 9216.
std::uint32_t RoundUp(std::uint32_t value, std::uint32_t to) { return to ? (value + to - 1) / to * to : value; }

// --- the icon file

struct IconImage {
  // The fields of one icon group entry; colours is 16 for 4-bit images and 0 for 8-bit ones.
  std::uint8_t width = 0, height = 0, colours = 0;
  std::uint16_t planes = 0, bits = 0;
  tlv::Bytes bytes;
};

// Walks the .ico directory (reserved word 0, type 1, a non-zero image count, then 16-byte entries
// with the size at +8 and the file offset at +12) and copies each image. It returns the first
// problem as text, or an empty string, with images filled only up to the failing image.
std::string ReadIcon(const tlv::Bytes& file, std::vector<IconImage>& images) {
  if (file.size() < 6 || U16(file, 0) != 0 || U16(file, 2) != 1 || U16(file, 4) == 0) {
    return "the icon is no .ico file";
  }
  const std::uint32_t count = U16(file, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t size = U32(file, entry + 8), offset = U32(file, entry + 12);
    // Sizes under 40 cannot hold the bitmap header read below; the bounds are written as
    // subtractions so that offset plus size cannot overflow.
    if (entry + 16 > file.size() || offset > file.size() || size > file.size() - offset || size < 40) {
      return "the icon file is cut short or damaged (image " + std::to_string(i + 1) + ")";
    }
    IconImage image;
    image.bytes.assign(file.begin() + offset, file.begin() + offset + size);
    // Byte 0x89 followed by 'P' opens the PNG signature; size is at least 40 here, so both bytes
    // exist.
    if (image.bytes[0] == 0x89 && image.bytes[1] == 'P') {
      return "image " + std::to_string(i + 1) + " of the icon is a PNG image; only 16- or 256-colour bitmaps go into the setup program";
    }
    // A bitmap header's height counts the colour rows and the mask rows together, twice the icon's
    // height: a 32x32 image stores 64, hence the halving.
    const std::uint32_t width = U32(image.bytes, 4), height = U32(image.bytes, 8) / 2;
    image.bits = U16(image.bytes, 14);
    if ((width != 16 && width != 32) || height != width) {
      return "image " + std::to_string(i + 1) + " of the icon is " + std::to_string(width) + "x" +
             std::to_string(height) + " pixels; the setup program takes 16x16 and 32x32 only";
    }
    if (image.bits != 4 && image.bits != 8) {
      return "image " + std::to_string(i + 1) + " of the icon has " + std::to_string(image.bits) +
             " bits per pixel; the setup program takes 4 (16 colours) or 8 (256 colours) only";
    }
    // The width fits a byte because only 16 and 32 pass the check; 8-bit images get colours 0, the
    // group-entry value for 256 colours.
    image.width = image.height = static_cast<std::uint8_t>(width);
    image.colours = image.bits == 4 ? 16 : 0;
    image.planes = 1;
    images.push_back(std::move(image));
  }
  return "";
}

// --- the version record: nested blocks of length, value length, type, UTF-16 key, value, children

tlv::Bytes Utf16(const std::string& text) {
  tlv::Bytes out;
  for (unsigned char c : text) Add16(out, c);  // Latin-1: the code page of the record's translation
  // The terminating zero unit counts toward every value length: "Acme" gives 10 bytes, 5 units.
  Add16(out, 0);
  return out;
}

// Lays out one version node: a 6-byte header (total length, value length, type 1 for text or 0 for
// binary), the key in UTF-16, padding to 4, the value, then each child padded to 4. valueLength is
// passed in because its unit differs: UTF-16 units for text, bytes for binary.
tlv::Bytes Block(const std::string& key, const tlv::Bytes& value, std::uint16_t valueLength, bool text,
                 const std::vector<tlv::Bytes>& children) {
  // The header stays zero until the node's full size is known, then it is patched.
  tlv::Bytes out(6, 0);
  const tlv::Bytes name = Utf16(key);
  out.insert(out.end(), name.begin(), name.end());
  Align(out, 4);
  out.insert(out.end(), value.begin(), value.end());
  for (const tlv::Bytes& child : children) {
    Align(out, 4);
    out.insert(out.end(), child.begin(), child.end());
  }
  // The length runs to the end of the last child with no trailing padding; the parent pads before
  // the next child.
  Put16(out, 0, static_cast<std::uint32_t>(out.size()));
  Put16(out, 2, valueLength);
  Put16(out, 4, text ? 1 : 0);
  return out;
}

tlv::Bytes StringValue(const std::string& key, const std::string& value) {
  const tlv::Bytes text = Utf16(value);
  return Block(key, text, static_cast<std::uint16_t>(text.size() / 2), true, {});
}

// Splits a dotted version into four numbers: digits accumulate, other characters are skipped and
// each dot closes a part. "1.2" yields 1,2,0,0, "1.2.3.4.5" drops the fifth part, "2a5" reads as
// 25, and a part above 65535 is clamped to 65535.
std::array<std::uint16_t, 4> VersionParts(const std::string& version) {
  std::array<std::uint16_t, 4> parts{};
  std::size_t part = 0;
  std::uint32_t value = 0;
  // The appended dot closes the last part, so "7" stores 7 instead of losing it.
  for (char c : version + ".") {
    if (c == '.') {
      if (part < 4) parts[part++] = static_cast<std::uint16_t>(std::min<std::uint32_t>(value, 0xFFFF));
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
  }
  return parts;
}

tlv::Bytes VersionRecord(const Branding& branding) {
  const std::array<std::uint16_t, 4> v = VersionParts(branding.version);
  // The fixed part holds the signature and structure version, then the file and product versions
  // as two words each (major<<16|minor, then build<<16|revision), the flag mask and flags, OS and
  // file type, and finally a zero subtype and date: 13 words, 52 bytes.
  tlv::Bytes fixed;
  Add32(fixed, 0xFEEF04BD);
  Add32(fixed, 0x00010000);
  for (int twice = 0; twice < 2; ++twice) {  // file version, then product version
    Add32(fixed, static_cast<std::uint32_t>(v[0]) << 16 | v[1]);
    Add32(fixed, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
  }
  Add32(fixed, 0x3F);  // flags mask
  Add32(fixed, 0);     // flags
  Add32(fixed, 4);     // VOS__WINDOWS32
  Add32(fixed, 1);     // VFT_APP
  Add32(fixed, 0);
  Add32(fixed, 0);
  Add32(fixed, 0);
  const std::string dotted = std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
                             std::to_string(v[3]);
  std::vector<tlv::Bytes> strings;
  // No ProductVersion text: it would repeat FileVersion, the fixed part carries the product version, and
  // the stub has no bytes to spare for it.
  const std::pair<const char*, std::string> values[] = {
      {"CompanyName", branding.company},      {"FileDescription", branding.description},
      {"FileVersion", dotted},                {"LegalCopyright", branding.copyright},
      {"ProductName", branding.productName}};
  for (const auto& [key, value] : values) {
    // Empty values are left out, not written as empty strings.
    if (!value.empty()) strings.push_back(StringValue(key, value));
  }
  // The key is language 0409 and code page 04E4 (1252) in hex, the same pair that the Translation
  // value below lists.
  const tlv::Bytes table = Block("040904E4", {}, 0, true, strings);
  const tlv::Bytes stringInfo = Block("StringFileInfo", {}, 0, true, {table});
  tlv::Bytes translation;
  Add16(translation, 0x409);
  Add16(translation, 1252);
  // A binary value, so its length of 4 is in bytes.
  const tlv::Bytes var = Block("Translation", translation, 4, false, {});
  const tlv::Bytes varInfo = Block("VarFileInfo", {}, 0, true, {var});
  // The fixed part's length is also in bytes, 52.
  return Block("VS_VERSION_INFO", fixed, static_cast<std::uint16_t>(fixed.size()), false, {stringInfo, varInfo});
}

// --- the PE image

struct StubLayout {
  // pe is the file offset of the PE signature; optional is the offset of the optional header, 24
  // bytes after it.
  std::size_t pe = 0;
  std::size_t optional = 0;
  std::size_t section = 0;  // the header of the resource section, the last one
  // resourceRva comes from the optional header's resource directory; rawOffset is where the last
  // section's bytes start in the file.
  std::uint32_t resourceRva = 0;
  std::uint32_t rawOffset = 0;
};

// Reads the PE header offset at 60 and requires the PE signature and the 32-bit optional-header
// magic 0x10B. The stub is accepted only if its last section is the resource section and ends
// exactly at the end of the file, so that section can be cut off and replaced without moving other
// bytes.
std::string FindResourceSection(const tlv::Bytes& stub, StubLayout& layout) {
  layout.pe = U32(stub, 60);
  // The +128 bound covers every optional-header field read later, the last being the resource size
  // at +116.
  if (layout.pe + 24 + 128 > stub.size() || U32(stub, layout.pe) != 0x4550 || U16(stub, layout.pe + 24) != 0x10B) {
    return "the stub is no 32-bit Windows program";
  }
  const std::uint32_t sections = U16(stub, layout.pe + 6);
  layout.optional = layout.pe + 24;
  // The section table follows the optional header, whose size is at +20 of the PE header; the
  // section count is at +6.
  const std::size_t table = layout.optional + U16(stub, layout.pe + 20);
  if (sections == 0 || table + sections * kSectionHeaderSize > stub.size()) return "the stub's section table is damaged";
  layout.section = table + (sections - 1) * kSectionHeaderSize;
  layout.resourceRva = U32(stub, layout.optional + 112);
  layout.rawOffset = U32(stub, layout.section + 20);
  const std::uint32_t rawSize = U32(stub, layout.section + 16);
  // The last section's virtual address (+12) must equal the resource RVA, and its raw offset plus
  // raw size (+20, +16) must equal the file size; the sum is widened to 64 bits so it cannot wrap.
  if (layout.resourceRva == 0 || U32(stub, layout.section + 12) != layout.resourceRva ||
      std::uint64_t{layout.rawOffset} + rawSize != stub.size()) {
    return "the stub's resources are not its last section at the end of the file";
  }
  return "";
}

using ResourceMap = std::map<std::uint32_t, std::map<std::uint32_t, tlv::Bytes>>;

// The stub's resources with numbered types and names, in their first language: the new section keeps
// those the branding does not replace (the manifest, and the icon when the project gives none).
ResourceMap ReadResources(const tlv::Bytes& stub, const StubLayout& layout) {
  ResourceMap resources;
  const std::size_t base = layout.rawOffset;
  // Lists a directory's numbered entries as (id, offset) pairs. Named entries come first in a
  // directory and are skipped by starting at index `named`. Indexes stop at 256, so a damaged
  // count cannot drive a long loop.
  auto entries = [&](std::size_t directory) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> list;
    const std::uint32_t named = U16(stub, directory + 12), numbered = U16(stub, directory + 14);
    for (std::uint32_t i = named; i < named + numbered && i < 256; ++i) {
      list.emplace_back(U32(stub, directory + 16 + 8 * i), U32(stub, directory + 20 + 8 * i));
    }
    return list;
  };
  // Directory offsets are relative to the section start, hence base plus the offset with the
  // subdirectory bit masked off.
  for (const auto& [type, typeDir] : entries(base)) {
    if (!(typeDir & kSubdirectoryBit)) continue;
    for (const auto& [name, nameDir] : entries(base + (typeDir & ~kSubdirectoryBit))) {
      if (!(nameDir & kSubdirectoryBit)) continue;
      const auto languages = entries(base + (nameDir & ~kSubdirectoryBit));
      // Only the first language is kept; a language entry that points at yet another directory is
      // ignored.
      if (languages.empty() || (languages[0].second & kSubdirectoryBit)) continue;
      const std::size_t entry = base + languages[0].second;
      const std::uint32_t rva = U32(stub, entry), size = U32(stub, entry + 4);
      // The data entry holds an RVA, which becomes a file offset by subtracting the section RVA
      // and adding its raw offset; data lying outside the file is dropped rather than read.
      const std::uint64_t at = std::uint64_t{rva} - layout.resourceRva + base;
      if (rva < layout.resourceRva || at + size > stub.size()) continue;
      // std::map keeps type and name ids in ascending order, the order in which BuildSection
      // writes the directory entries.
      resources[type][name].assign(stub.begin() + static_cast<std::ptrdiff_t>(at),
                                   stub.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
  }
  return resources;
}

// A resource section of types, each with numbered names in one language: directories first, then the
// data entries, then the data, as resource compilers lay it out.
tlv::Bytes BuildSection(const ResourceMap& resources,
                        std::uint32_t sectionRva) {
  // Every offset is worked out before writing: the root (16-byte header plus 8 per type), one name
  // directory per type (16 plus 8 per name), one language directory per name (16 plus one 8-byte
  // entry), then a 16-byte data entry per name. With four types holding five names: root 48, name
  // directories 104, language directories 120, so data entries start at 272 and data at 352.
  std::size_t names = 0;
  for (const auto& [type, byName] : resources) names += byName.size();
  const std::size_t rootSize = 16 + 8 * resources.size();
  const std::size_t typeDirs = 16 * resources.size() + 8 * names;
  const std::size_t langDirs = (16 + 8) * names;
  const std::size_t entries = rootSize + typeDirs + langDirs;
  tlv::Bytes out;
  // Root header: 12 zero bytes, then a named count of zero and the type count.
  out.resize(12, 0);
  Add16(out, 0);
  Add16(out, static_cast<std::uint32_t>(resources.size()));
  std::size_t typeAt = rootSize;
  for (const auto& [type, byName] : resources) {
    Add32(out, type);
    Add32(out, static_cast<std::uint32_t>(typeAt) | kSubdirectoryBit);
    typeAt += 16 + 8 * byName.size();
  }
  std::size_t langAt = rootSize + typeDirs;
  for (const auto& [type, byName] : resources) {
    // Same header shape as the root: 14 zero bytes cover everything up to and including the named
    // count, then the numbered count.
    for (int i = 0; i < 14; ++i) out.push_back(0);
    Add16(out, static_cast<std::uint32_t>(byName.size()));
    for (const auto& [name, data] : byName) {
      Add32(out, name);
      Add32(out, static_cast<std::uint32_t>(langAt) | kSubdirectoryBit);
      langAt += 24;
    }
  }
  std::size_t entryAt = entries;
  // Each language directory has one entry, kLanguage, whose offset lacks the subdirectory bit, so
  // it leads to a data entry.
  for (std::size_t i = 0; i < names; ++i) {
    for (int j = 0; j < 14; ++j) out.push_back(0);
    Add16(out, 1);
    Add32(out, kLanguage);
    Add32(out, static_cast<std::uint32_t>(entryAt));
    entryAt += 16;
  }
  std::size_t dataAt = entryAt;
  for (const auto& [type, byName] : resources) {
    for (const auto& [name, data] : byName) {
      // Each data offset is rounded up to 8, matching the Align(out, 8) before each payload below;
      // the two agree because out holds exactly entryAt bytes when the payloads start.
      dataAt = (dataAt + 7) / 8 * 8;
      // Data entries hold RVAs, not section offsets, hence sectionRva plus the offset; code page
      // 1252 and a zero word follow the size.
      Add32(out, sectionRva + static_cast<std::uint32_t>(dataAt));
      Add32(out, static_cast<std::uint32_t>(data.size()));
      Add32(out, 1252);
      Add32(out, 0);
      dataAt += data.size();
    }
  }
  for (const auto& [type, byName] : resources) {
    for (const auto& [name, data] : byName) {
      Align(out, 8);
      out.insert(out.end(), data.begin(), data.end());
    }
  }
  return out;
}

// Puts the new section in place of the old one and fixes the headers that describe it.
BrandedStub Finish(const tlv::Bytes& stub, const StubLayout& layout, const ResourceMap& resources, BrandedStub& result) {
  // The section is built for the old section's RVA, so it must go at that same address and file
  // offset.
  const tlv::Bytes section = BuildSection(resources, layout.resourceRva);
  const std::uint32_t fileAlignment = U32(stub, layout.optional + 36);
  const std::uint32_t sectionAlignment = U32(stub, layout.optional + 32);
  // The raw size is rounded up to FileAlignment (optional header +36); SectionAlignment (+32)
  // rounds SizeOfImage below.
  const std::uint32_t rawSize = RoundUp(static_cast<std::uint32_t>(section.size()), fileAlignment);
  const std::size_t total = std::size_t{layout.rawOffset} + rawSize;
  // A raw offset of 24576 plus a raw size of 9216 gives 33792 and is accepted; any total of 65536
  // or more is refused, with the overshoot counted in the message.
  if (total >= kStubLimit) {
    result.error = "the icon and version record make the stub " + std::to_string(total) +
                   " bytes; it must stay below 65,536 because the package offset is 16 bits (" +
                   std::to_string(total - kStubLimit + 1) + " bytes too many): use 16-colour images, or fewer of them";
    return result;
  }
  // Everything before the old section is kept byte for byte; the new section follows, and the file
  // is zero-padded to the aligned raw size.
  result.stub.assign(stub.begin(), stub.begin() + layout.rawOffset);
  result.stub.insert(result.stub.end(), section.begin(), section.end());
  result.stub.resize(total, 0);
  // VirtualSize is the unpadded size, while the raw size at +16 is the aligned one.
  tlv::PatchU32(result.stub, layout.section + 8, static_cast<std::uint32_t>(section.size()));  // VirtualSize
  tlv::PatchU32(result.stub, layout.section + 16, rawSize);
  // The resource directory size (+116) and SizeOfImage (+56, rounded to section alignment from the
  // section's start) follow the new section because it is the last one.
  tlv::PatchU32(result.stub, layout.optional + 116, static_cast<std::uint32_t>(section.size()));
  tlv::PatchU32(result.stub, layout.optional + 56,
                RoundUp(layout.resourceRva + static_cast<std::uint32_t>(section.size()), sectionAlignment));
  // SizeOfInitializedData counts the section too.
  const std::uint32_t oldRaw = U32(stub, layout.section + 16);
  // The old raw size is swapped for the new one in the stored sum rather than summing all sections
  // again.
  tlv::PatchU32(result.stub, layout.optional + 8, U32(stub, layout.optional + 8) - oldRaw + rawSize);
  return result;
}

}  // namespace

// The version record always replaces every version resource the stub had. Icons and icon groups
// are replaced only when the project gives an icon, and all other resources, such as the manifest,
// are carried over. An icon error returns with result.stub empty.
BrandedStub BrandStub(const tlv::Bytes& stub, const Branding& branding) {
  BrandedStub result;
  StubLayout layout;
  result.error = FindResourceSection(stub, layout);
  if (!result.error.empty()) return result;
  std::vector<IconImage> images;
  if (!branding.icon.empty()) {
    result.error = ReadIcon(branding.icon, images);
    if (!result.error.empty()) return result;
  }
  ResourceMap resources = ReadResources(stub, layout);
  // clear() drops any existing version names, so name 1 is the only one left.
  resources[kVersionType].clear();
  resources[kVersionType][1] = VersionRecord(branding);
  if (images.empty()) return Finish(stub, layout, resources, result);
  // Every old image and every icon group is removed, not only group kIconGroupId; the new images
  // take names 1 to n.
  resources[kIconType].clear();
  resources[kIconGroupType].clear();
  // The group resource: reserved 0, type 1 and the image count, then a 14-byte entry per image
  // ending with the icon name it refers to.
  tlv::Bytes group;
  Add16(group, 0);
  Add16(group, 1);
  Add16(group, static_cast<std::uint32_t>(images.size()));
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IconImage& image = images[i];
    resources[kIconType][static_cast<std::uint32_t>(i + 1)] = image.bytes;
    group.push_back(image.width);
    group.push_back(image.height);
    group.push_back(image.colours);
    group.push_back(0);
    Add16(group, image.planes);
    Add16(group, image.bits);
    Add32(group, static_cast<std::uint32_t>(image.bytes.size()));
    Add16(group, static_cast<std::uint32_t>(i + 1));
  }
  resources[kIconGroupType][kIconGroupId] = group;
  return Finish(stub, layout, resources, result);
}

namespace {

// Where the level's text stands in the manifest: its first character and its length; npos when the
// manifest names no level.
std::pair<std::size_t, std::size_t> FindExecutionLevel(const std::string& manifest) {
  // Finds the first `<requestedExecutionLevel ` element, then the first `level="` after it, then
  // the closing quote. For level="asInvoker" the result is the position of the a and length 9; any
  // step that finds nothing gives npos.
  const std::string attribute = "level=\"";
  const std::size_t element = manifest.find("<requestedExecutionLevel ");
  const std::size_t value = element == std::string::npos ? element : manifest.find(attribute, element);
  const std::size_t end = value == std::string::npos ? value : manifest.find('"', value + attribute.size());
  if (end == std::string::npos) return {std::string::npos, 0};
  return {value + attribute.size(), end - value - attribute.size()};
}

}  // namespace

// Rewrites only the level's text in the manifest (type 24, name 1) and rebuilds the section; the
// version record and icons are kept as read from the stub.
BrandedStub SetExecutionLevel(const tlv::Bytes& stub, const std::string& level) {
  BrandedStub result;
  StubLayout layout;
  result.error = FindResourceSection(stub, layout);
  if (!result.error.empty()) return result;
  ResourceMap resources = ReadResources(stub, layout);
  // operator[] inserts an empty manifest when the stub has none; that empty text then fails the
  // level search and the error is returned.
  tlv::Bytes& manifest = resources[kManifestType][kManifestId];
  std::string text(manifest.begin(), manifest.end());
  const auto [at, length] = FindExecutionLevel(text);
  if (at == std::string::npos) {
    result.error = "the stub's manifest names no execution level";
    return result;
  }
  // The new level may be longer or shorter than the old one; the rebuilt section takes its size
  // from the edited manifest.
  text.replace(at, length, level);
  manifest.assign(text.begin(), text.end());
  return Finish(stub, layout, resources, result);
}

// Only reads the stub; returns an empty string both for a stub whose resource section cannot be
// located and for a manifest without a level.
std::string ReadExecutionLevel(const tlv::Bytes& stub) {
  StubLayout layout;
  if (!FindResourceSection(stub, layout).empty()) return "";
  ResourceMap resources = ReadResources(stub, layout);
  const tlv::Bytes& manifest = resources[kManifestType][kManifestId];
  const std::string text(manifest.begin(), manifest.end());
  const auto [at, length] = FindExecutionLevel(text);
  return at == std::string::npos ? "" : text.substr(at, length);
}

}  // namespace tlvbuild

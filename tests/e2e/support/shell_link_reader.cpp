/*
 * Reads a few fields of a Windows shell link (.lnk) file: the header's icon index, show command
 * and hot key, the target from the link information, and strings from the string-data part. Reader
 * bounds-checks every read, and ReadShellLink walks the optional parts in file order, skipping
 * those the flags mark absent.
 */
#include "shell_link_reader.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace tlv_e2e {

namespace {

const std::uint32_t kHeaderSize = 0x4C;
enum LinkFlag : std::uint32_t {
  kHasTargetIdList = 0x01,
  kHasLinkInfo = 0x02,
  kHasName = 0x04,
  kHasRelativePath = 0x08,
  kHasWorkingFolder = 0x10,
  kHasArguments = 0x20,
  kHasIconLocation = 0x40,
  kIsUnicode = 0x80,
};

class Reader {
 public:
  explicit Reader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Checks the start first, then the room left, so at + size never overflows.
  bool Has(size_t at, size_t size) const { return at <= bytes_.size() && size <= bytes_.size() - at; }
  std::uint32_t U32(size_t at) const {
    if (!Has(at, 4)) return 0;
    // Byte 3 is widened before the shift, because a promoted int holding 0x80 or more would not
    // fit after shifting by 24.
    return bytes_[at] | bytes_[at + 1] << 8 | bytes_[at + 2] << 16 | (std::uint32_t)bytes_[at + 3] << 24;
  }
  std::uint16_t U16(size_t at) const { return Has(at, 2) ? (std::uint16_t)(bytes_[at] | bytes_[at + 1] << 8) : 0; }
  std::string Ansi(size_t at) const {
    std::string text;
    while (Has(at, 1) && bytes_[at]) text += (char)bytes_[at++];
    return text;
  }
  // A counted string of the string-data part; moves `at` past it. Non-ASCII characters become '?'.
  // Some writers count a terminating zero too; the text ends there.
  std::string Counted(size_t* at, bool unicode) const {
    size_t count = U16(*at);
    size_t width = unicode ? 2 : 1;
    *at += 2;
    std::string text;
    for (size_t i = 0; i < count && Has(*at + i * width, width); ++i) {
      std::uint16_t c = unicode ? U16(*at + i * width) : bytes_[*at + i];
      if (c == 0) break;
      text += c < 0x80 ? (char)c : '?';
    }
    *at += count * width;
    return text;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::optional<ShellLinkFields> ReadShellLink(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return std::nullopt;
  Reader link(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
  if (!link.Has(0, kHeaderSize) || link.U32(0) != kHeaderSize) return std::nullopt;
  ShellLinkFields fields;
  std::uint32_t flags = link.U32(0x14);
  fields.icon_index = (int)link.U32(0x38);
  fields.show_command = link.U32(0x3C);
  fields.hot_key = link.U16(0x40);
  size_t at = kHeaderSize;
  if (flags & kHasTargetIdList) at += 2 + link.U16(at);
  if (flags & kHasLinkInfo) {
    std::uint32_t info_flags = link.U32(at + 8);
    // Bit 1 means a local base path is present. The offsets at 16 and 24 count from the start of
    // the link information, whose first four bytes give its size.
    if (info_flags & 1) fields.target = link.Ansi(at + link.U32(at + 16)) + link.Ansi(at + link.U32(at + 24));
    at += link.U32(at);
  }
  bool unicode = (flags & kIsUnicode) != 0;
  // Name and relative path are read only to step past them, since the string parts come in this
  // order.
  if (flags & kHasName) link.Counted(&at, unicode);
  if (flags & kHasRelativePath) link.Counted(&at, unicode);
  if (flags & kHasWorkingFolder) fields.working_folder = link.Counted(&at, unicode);
  if (flags & kHasArguments) fields.arguments = link.Counted(&at, unicode);
  if (flags & kHasIconLocation) fields.icon_file = link.Counted(&at, unicode);
  return fields;
}

}  // namespace tlv_e2e

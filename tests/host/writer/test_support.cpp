/*
 * Decodes a written program file without using the writer's code. Hex, Text and operator+ build
 * expected byte strings, and ByteReader reads little-endian fields, noting an overrun instead of
 * failing. InflateLikeProgram repeats the setup program's inflate loop. WalkProgram reads the
 * package offset from byte 18, then the package header, then walks contiguous groups from
 * packageOffset + 12 up to the settings offset. WalkGroup decodes each group's entries, and
 * ReadFileFields decodes each file entry. The first problem found is returned as text and ends the
 * walk.
 */
#include "test_support.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace tlv_test {

Bytes Hex(const std::string& hexPairs) {
  Bytes out;
  std::string digits;
  for (char c : hexPairs) {
    if (c != ' ') digits += c;
  }
  // Spaces are dropped first, so "0aff" and "0a ff" both give two bytes. An odd count is refused
  // rather than losing a nibble, and a non-hex pair makes std::stoul throw.
  if (digits.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits: " + hexPairs);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return out;
}

Bytes Text(const std::string& text) {
  Bytes out(text.begin(), text.end());
  out.push_back(0);
  return out;
}

Bytes operator+(Bytes left, const Bytes& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

bool ByteReader::Have(std::size_t count) {
  // Checking position_ <= size first keeps the subtraction from wrapping when a reader starts past
  // the end, for example at 20 over 10 bytes. Once overrun_ is set, every later read fails too, so
  // a value is never read from beyond a gap.
  if (!overrun_ && position_ <= bytes_.size() && bytes_.size() - position_ >= count) return true;
  overrun_ = true;
  return false;
}

std::uint8_t ByteReader::U8() {
  if (!Have(1)) return 0;
  return bytes_[position_++];
}

std::uint16_t ByteReader::U16() {
  // The low half is read in its own statement so the read order is fixed: bytes 0x34 0x12 give
  // 0x1234.
  const std::uint16_t low = U8();
  return static_cast<std::uint16_t>(low | (U8() << 8));
}

std::uint32_t ByteReader::U32() {
  const std::uint32_t low = U16();
  return low | (static_cast<std::uint32_t>(U16()) << 16);
}

std::uint64_t ByteReader::U64() {
  const std::uint64_t low = U32();
  return low | (static_cast<std::uint64_t>(U32()) << 32);
}

std::string ByteReader::String() {
  std::string text;
  for (;;) {
    // After an overrun U8 yields 0, so the loop ends at the end of the input, returns the text
    // read so far, and leaves overrun() set.
    const std::uint8_t c = U8();
    if (c == 0) return text;
    text += static_cast<char>(c);
  }
}

Bytes ByteReader::Take(std::size_t count) {
  // Returns nothing rather than a partial tail when fewer than count bytes remain.
  if (!Have(count)) return {};
  Bytes out(bytes_.begin() + position_, bytes_.begin() + position_ + count);
  position_ += count;
  return out;
}

InflateOutcome InflateLikeProgram(const std::uint8_t* input, std::size_t length,
                                  std::size_t outputCapacity) {
  InflateOutcome outcome;
  outcome.output.assign(outputCapacity, 0);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    outcome.lastCode = Z_MEM_ERROR;
    return outcome;
  }
  stream.next_out = outcome.output.data();
  stream.avail_out = static_cast<uInt>(outputCapacity);
  std::size_t fed = 0;
  for (;;) {
    // Pieces are at most 4096 bytes until the input is used up. For a length of 10000 they are
    // 4096, 4096, 1808 and then 0, and the call with 0 bytes passes Z_FINISH and is the last.
    const std::size_t piece = std::min<std::size_t>(length - fed, 4096);
    stream.next_in = const_cast<Bytef*>(input + fed);
    stream.avail_in = static_cast<uInt>(piece);
    fed += piece;
    const int code = inflate(&stream, piece == 0 ? Z_FINISH : Z_NO_FLUSH);
    outcome.lastCode = code;
    if (code == Z_STREAM_END) outcome.sawStreamEnd = true;
    // Other codes, such as Z_BUF_ERROR, do not stop the loop: the rest of the input is still fed,
    // and lastCode keeps the code of the last call.
    if (code == Z_NEED_DICT || code == Z_DATA_ERROR || code == Z_STREAM_ERROR) break;
    if (piece == 0) break;
  }
  // avail_out counts the unused bytes, so the output shrinks to what inflate actually wrote.
  outcome.output.resize(outputCapacity - stream.avail_out);
  inflateEnd(&stream);
  return outcome;
}

namespace {

// items[0] is the destination and items[d + 1] is the folder at depth d. With {"C:\App", "bin"},
// depth 1 and "x.dll", the result is "C:\App\bin\x.dll".
std::string JoinPath(const std::vector<std::string>& items, std::uint32_t depth,
                     const std::string& name) {
  std::string path;
  for (std::uint32_t i = 0; i <= depth && i < items.size(); ++i) path += items[i] + "\\";
  return path + name;
}

bool ReadFileFields(ByteReader& reader, WalkedEntry& entry) {
  entry.attributes = reader.U32();
  entry.creationTime = reader.U64();
  entry.lastAccessTime = reader.U64();
  entry.lastWriteTime = reader.U64();
  entry.sizeHigh = reader.U32();
  entry.sizeLow = reader.U32();
  entry.versionMs = reader.U32();
  entry.versionLs = reader.U32();
  entry.storedSize = reader.U32();
  entry.data = reader.Take(entry.storedSize);
  // Flag bit 0x02 marks stored bytes that are compressed. They are inflated into exactly sizeLow
  // bytes, and a shorter result fails the entry.
  if ((entry.flags & 0x02) == 0) return !reader.overrun();
  InflateOutcome inflated = InflateLikeProgram(entry.data.data(), entry.data.size(), entry.sizeLow);
  entry.data = inflated.output;
  return !reader.overrun() && inflated.output.size() == entry.sizeLow;
}

std::string WalkGroup(const Bytes& program, std::uint32_t packageOffset, std::size_t start,
                      WalkedGroup& group) {
  ByteReader reader(program, start);
  group.end = reader.U32();
  group.overwriteRule = reader.U32();
  group.comparisonBasis = reader.U32();
  group.shared = reader.U32();
  group.reserved = reader.U32();
  group.component = reader.String();
  group.destination = reader.String();
  // group.end is relative to the package offset, like the settings offset.
  const std::size_t end = std::size_t{packageOffset} + group.end;
  // Also stops a zero or backward end, which would otherwise walk the same group forever.
  if (end <= start) return "group end does not lie after its header";
  std::vector<std::string> items{group.destination};
  while (reader.position() < end && !reader.overrun()) {
    WalkedEntry entry;
    const std::string name = reader.String();
    const std::uint32_t depth = reader.U32();
    entry.flags = reader.U8();
    // Depth 0 is always valid because items holds the destination. A depth of n needs n folder
    // levels above it.
    if (depth >= items.size()) return "entry \"" + name + "\" is deeper than its folders";
    entry.path = JoinPath(items, depth, name);
    // Flag bit 0x01 clear marks a folder: it becomes level depth + 1. The resize only grows, so
    // deeper levels from an earlier folder stay in place.
    if ((entry.flags & 0x01) == 0) {
      items.resize(std::max<std::size_t>(items.size(), depth + 2));
      items[depth + 1] = name;
    } else if (!ReadFileFields(reader, entry)) {
      return "file entry \"" + entry.path + "\" does not decode";
    }
    group.entries.push_back(entry);
  }
  // The entries must use up the group exactly, with no gap and no overshoot past end.
  if (reader.overrun() || reader.position() != end) return "entries do not end at the group end";
  return "";
}

}  // namespace

WalkedProgram WalkProgram(const Bytes& program) {
  WalkedProgram walked;
  // The package offset is a 16-bit value at byte 18 of the DOS header.
  ByteReader dosHeader(program, 18);
  walked.packageOffset = dosHeader.U16();
  ByteReader packageHeader(program, walked.packageOffset);
  walked.headerSize = packageHeader.U32();
  walked.settingsOffset = packageHeader.U32();
  walked.installedSize = packageHeader.U32();
  if (dosHeader.overrun() || packageHeader.overrun()) {
    walked.problem = "headers lie beyond the end of the file";
    return walked;
  }
  const std::size_t tableEnd = std::size_t{walked.packageOffset} + walked.settingsOffset;
  // The first group follows the 12-byte package header of three 32-bit fields.
  std::size_t groupStart = std::size_t{walked.packageOffset} + 12;
  while (groupStart < tableEnd) {
    WalkedGroup group;
    walked.problem = WalkGroup(program, walked.packageOffset, groupStart, group);
    if (!walked.problem.empty()) return walked;
    walked.groups.push_back(group);
    // The next group begins where this one ends, so groups lie back to back.
    groupStart = std::size_t{walked.packageOffset} + group.end;
  }
  if (groupStart != tableEnd) {
    walked.problem = "the last group does not end at the settings offset";
    return walked;
  }
  ByteReader settings(program, tableEnd);
  walked.settingsUncompressedSize = settings.U32();
  // The settings block must hold at least its 4-byte uncompressed size.
  if (settings.overrun()) walked.problem = "no settings block";
  return walked;
}

}  // namespace tlv_test

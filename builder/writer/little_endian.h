// Little-endian byte encoding for the setup program format.
//
// The Append* helpers grow a buffer while a structure is being written; the
// Patch* helpers overwrite a field in place, which is how the installer
// fields of the MS-DOS header are filled in and how tests damage a program
// on purpose. Strings are single-byte text ended by one NUL byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tlv {

using Bytes = std::vector<std::uint8_t>;

void AppendU8(Bytes& out, std::uint8_t value);
void AppendU16(Bytes& out, std::uint16_t value);
void AppendU32(Bytes& out, std::uint32_t value);
void AppendI32(Bytes& out, std::int32_t value);
void AppendU64(Bytes& out, std::uint64_t value);
void AppendBytes(Bytes& out, const Bytes& data);

// Appends the characters of `text` and a terminating NUL. The caller makes
// sure `text` holds no NUL of its own (see ContainsNul).
void AppendString(Bytes& out, const std::string& text);

bool ContainsNul(const std::string& text);

// Overwrite 2 or 4 bytes at `offset`. Return false, leaving `bytes`
// untouched, when the field would not lie wholly inside the buffer.
bool PatchU16(Bytes& bytes, std::size_t offset, std::uint16_t value);
bool PatchU32(Bytes& bytes, std::size_t offset, std::uint32_t value);

}  // namespace tlv

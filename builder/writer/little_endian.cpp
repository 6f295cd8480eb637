/*
 * Encodes integers least significant byte first, building wider writers from narrower ones, and
 * overwrites fields in place after a bounds check.
 */
#include "little_endian.h"

namespace tlv {

void AppendU8(Bytes& out, std::uint8_t value) { out.push_back(value); }

void AppendU16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendU32(Bytes& out, std::uint32_t value) {
  // The low half goes first, so 0x12345678 becomes the bytes 78 56 34 12.
  AppendU16(out, static_cast<std::uint16_t>(value));
  AppendU16(out, static_cast<std::uint16_t>(value >> 16));
}

void AppendI32(Bytes& out, std::int32_t value) {
  // The conversion to unsigned is modulo 2^32, so -1 is written as FF FF FF FF.
  AppendU32(out, static_cast<std::uint32_t>(value));
}

void AppendU64(Bytes& out, std::uint64_t value) {
  AppendU32(out, static_cast<std::uint32_t>(value));
  AppendU32(out, static_cast<std::uint32_t>(value >> 32));
}

void AppendBytes(Bytes& out, const Bytes& data) {
  out.insert(out.end(), data.begin(), data.end());
}

void AppendString(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

bool ContainsNul(const std::string& text) {
  return text.find('\0') != std::string::npos;
}

bool PatchU16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  // The test `offset > size` comes before the subtraction, so `size - offset` cannot wrap around.
  if (offset > bytes.size() || bytes.size() - offset < 2) return false;
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  return true;
}

bool PatchU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return false;
  for (int i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  return true;
}

}  // namespace tlv

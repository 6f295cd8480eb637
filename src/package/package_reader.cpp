#include "package/package_reader.h"

#include <string.h>

#include "base/file_io.h"
#include "base/memory.h"
#include "base/package_rules.h"
#include "base/process_state.h"
#include "package/inflate_buffer.h"
#include "package/package_checksum.h"
#include "package/package_format.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "system/message_box.h"
#include "system/system_measure.h"

const char kHeaderReadError[] = "Error reading the module file header.";
const char kFileSizeError[] = "Error retrieving the module file size.";
const char kNoPackage[] = "The setup file holds no install package.";
const char kSettingsOutside[] =
    "The install package is damaged: its settings lie outside the setup file.";
const char kRecordPastEnd[] =
    "The install package is damaged: a settings record runs past the end of the settings.";
const char kNoTerminator[] =
    "The install package is damaged: its settings end before their last record.";
const char kUnusableName[] = "The install package is damaged: a product name cannot be used.";
const uint32_t kMostInflateRatio = 1033;
const char kNoMemory[] = "Not enough memory to read the install package.";

PackageFields ReadPackageFields(const uint8_t* dos_header) {
  PackageFields fields;
  fields.package_offset = ReadU16(dos_header + kPackageOffsetField);
  fields.settings_read_size = ReadU32(dos_header + kSettingsReadSizeField);
  fields.checksum = ReadU32(dos_header + kChecksumField);
  return fields;
}

const char* CheckPackageLayout(const PackageFields& fields, const uint8_t* package_header,
                               uint64_t file_size) {
  uint64_t package = fields.package_offset;
  if (package < kDosHeaderSize || package + kPackageHeaderSize > file_size) return kNoPackage;
  uint32_t settings_offset = ReadU32(package_header + kSettingsOffsetField);
  // The settings block starts with its u32 uncompressed size.
  if (settings_offset < kPackageHeaderSize || package + settings_offset + kSettingsBlockSizeField > file_size) {
    return kSettingsOutside;
  }
  return nullptr;
}

const char* CheckRecordStream(const uint8_t* stream, uint32_t size) {
  uint32_t position = 0;
  for (;;) {
    if (size - position < 4) return kNoTerminator;
    if ((int32_t)ReadU32(stream + position) == kRecordStreamEnd) return nullptr;
    if (size - position < 8) return kRecordPastEnd;
    uint32_t length = ReadU32(stream + position + 4);
    if (length > size - position - 8) return kRecordPastEnd;
    position += 8 + length;
  }
}

void WalkSettingsRecords(const uint8_t* stream) {
  const uint8_t* record = stream;
  for (;;) {
    int32_t type = (int32_t)ReadU32(record);
    if (type == kRecordStreamEnd) return;
    LoadSettingsRecord(type, record + 4);
    record += 8 + ReadU32(record + 4);
  }
}

// Reads and inflates the settings block; the caller checks the stream. False after a message.
static bool InflateSettingsBlock(void* file, const PackageFields& fields, uint64_t file_size) {
  uint64_t block = (uint64_t)fields.package_offset + g_package.package_header.settings_offset;
  uint8_t size_field[kSettingsBlockSizeField] = {};
  ReadFileAt(file, block, size_field, kSettingsBlockSizeField);
  uint32_t uncompressed_size = ReadU32(size_field);

  // Builders may store more than the stream's length here (the uncompressed size, say); the read
  // simply stops at the end of the file.
  uint64_t available = file_size - block - kSettingsBlockSizeField;
  uint32_t read_size = fields.settings_read_size;
  if (read_size > available) read_size = (uint32_t)available;

  // Deflate cannot expand more than 1032 to 1, so a larger size is a damaged field: the buffer need not
  // be larger than what the stream can give.
  uint64_t most = (uint64_t)read_size * kMostInflateRatio;
  if (uncompressed_size > most) uncompressed_size = (uint32_t)most;

  uint8_t* input = (uint8_t*)AllocateZeroed((size_t)read_size + 1);
  g_package.settings_buffer = (uint8_t*)AllocateZeroed((size_t)uncompressed_size + 1);
  if (!input || !g_package.settings_buffer) {
    FreeMemory(input);
    ShowStartupError(kNoMemory);
    return false;
  }
  ReadFileAt(file, block + kSettingsBlockSizeField, input, read_size);
  int produced = InflateBuffer(input, read_size, g_package.settings_buffer, uncompressed_size, nullptr, 0, 0);
  FreeMemory(input);
  g_package.settings_size = produced > 0 ? (uint32_t)produced : 0;
  return true;
}

bool LoadSettingsBlock() {
  void* file = g_process.own_file;
  uint8_t dos_header[kDosHeaderSize];
  if (ReadFileAt(file, 0, dos_header, kDosHeaderSize) != (int32_t)kDosHeaderSize) {
    ShowStartupError(kHeaderReadError);
    return false;
  }
  uint64_t file_size = 0;
  if (!GetFileSize64(file, &file_size)) {
    ShowStartupError(kFileSizeError);
    return false;
  }
  PackageFields fields = ReadPackageFields(dos_header);
  uint8_t header[kPackageHeaderSize] = {};
  ReadFileAt(file, fields.package_offset, header, kPackageHeaderSize);
  const char* problem = CheckPackageLayout(fields, header, file_size);
  if (!problem) {
    memcpy(&g_package.package_header, header, kPackageHeaderSize);
    if (!InflateSettingsBlock(file, fields, file_size)) return false;
    problem = CheckRecordStream(g_package.settings_buffer, g_package.settings_size);
  }
  if (problem) {
    ShowStartupError(problem);
    return false;
  }
  WalkSettingsRecords(g_package.settings_buffer);
  // Measured once the requirements are known: DirectX only for a package that demands a release.
  const char* directx = g_package.requirement_directx;
  MeasureSystem(directx && *directx);
  // The names head the install log, one line each, and the short one names the Add/Remove Programs key:
  // a line break would write log lines of the package's choosing, an empty name the parent key.
  const char* short_name = g_package.short_product_name;
  bool keyed = g_package.install_flags & kCreateUninstallerFlag;
  if (!IsLogText(g_package.full_product_name) || !(keyed ? IsKeyName(short_name) : IsLogText(short_name))) {
    ShowStartupError(kUnusableName);
    return false;
  }
  if (g_package.integrity_check) return VerifyPackageChecksum(file, fields.checksum);
  return true;
}

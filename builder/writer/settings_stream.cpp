/*
 * Implements SettingsStream. Each Add* checks its text, encodes a payload with the little_endian
 * helpers and passes it to AppendRecord, which frames it as i32 type, u32 length, payload inside
 * records_. A refused input drops only its own record, and RememberError keeps the first message.
 * Finish then returns that message with no bytes rather than a partial stream. Records are kept in
 * call order, so the caller sets the order the reader sees, such as the product record before page
 * switches. Finish is const and copies records_, so it can be called more than once.
 */
#include "settings_stream.h"

#include <limits>

#include "base/package_rules.h"

namespace tlv {

namespace {

// The enum's underlying type is std::int32_t, so the cast yields the record number unchanged.
std::int32_t TypeNumber(SettingsRecordType type) { return static_cast<std::int32_t>(type); }

}  // namespace

void SettingsStream::RememberError(const std::string& message) {
  // Later refusals still drop their records but never replace the first message.
  if (error_.empty()) error_ = message;
}

bool SettingsStream::AcceptText(const std::string& text, const char* what) {
  // On refusal the caller returns before building a payload, so a bad record is absent rather than
  // half-written.
  if (!ContainsNul(text)) return true;
  RememberError(std::string("settings record left out: the ") + what + " contains a NUL byte");
  return false;
}

void SettingsStream::AppendRecord(std::int32_t type, const Bytes& payload) {
  // Checked before any byte is written, so records_ stays correctly framed. An accepted 12-byte
  // payload adds 4 + 4 + 12 = 20 bytes.
  if (payload.size() > std::numeric_limits<std::uint32_t>::max()) {
    RememberError("settings record left out: payload of type " + std::to_string(type) +
                  " is 4 GiB or larger");
    return;
  }
  AppendI32(records_, type);
  AppendU32(records_, static_cast<std::uint32_t>(payload.size()));
  AppendBytes(records_, payload);
}

void SettingsStream::AddTextRecord(SettingsRecordType type, const char* what,
                                   const std::string& text) {
  if (!AcceptText(text, what)) return;
  Bytes payload;
  AppendString(payload, text);
  AppendRecord(TypeNumber(type), payload);
}

void SettingsStream::AddVariable(const std::string& name, const std::string& value) {
  // Both strings are checked before any byte is written; because of short-circuiting, a NUL in the
  // name reports only the name.
  if (!AcceptText(name, "variable name") || !AcceptText(value, "variable value")) return;
  Bytes payload;
  AppendString(payload, name);
  AppendString(payload, value);
  AppendRecord(TypeNumber(SettingsRecordType::Variable), payload);
}

void SettingsStream::AddPageSwitches(const PageSwitches& enabled) {
  Bytes payload;
  // One byte per page in array order, with no count prefix; the reader takes the length from the
  // record frame.
  for (bool page : enabled) AppendU8(payload, page ? 1 : 0);
  AppendRecord(TypeNumber(SettingsRecordType::PageSwitches), payload);
}

void SettingsStream::AddLicenceText(const std::string& text) {
  AddTextRecord(SettingsRecordType::LicenceText, "licence text", text);
}

void SettingsStream::AddReadmeText(const std::string& text) {
  AddTextRecord(SettingsRecordType::ReadmeText, "readme text", text);
}

void SettingsStream::AddLocalizedString(std::uint16_t language, std::uint8_t table,
                                        std::uint8_t index, const std::string& text) {
  if (!AcceptText(text, "localized string")) return;
  Bytes payload;
  AppendU16(payload, language);
  AppendU8(payload, table);
  AppendU8(payload, index);
  AppendString(payload, text);
  AppendRecord(TypeNumber(SettingsRecordType::LocalizedString), payload);
}

void SettingsStream::AddLanguageList(bool autoSelect, const std::vector<std::uint16_t>& languages) {
  Bytes payload;
  AppendU8(payload, autoSelect ? 1 : 0);
  // There is no count field: three languages give a payload of 1 + 6 = 7 bytes. An empty list
  // still writes a record holding only the flag byte.
  for (std::uint16_t language : languages) AppendU16(payload, language);
  AppendRecord(TypeNumber(SettingsRecordType::LanguageList), payload);
}

void SettingsStream::AddBackgroundGradient(std::uint32_t firstRgb, std::uint32_t secondRgb) {
  Bytes payload;
  AppendU32(payload, firstRgb);
  AppendU32(payload, secondRgb);
  AppendU32(payload, 0);  // unused by the program, but part of the record
  AppendRecord(TypeNumber(SettingsRecordType::BackgroundGradient), payload);
}

void SettingsStream::AddPaletteColour(std::uint32_t colorref) {
  Bytes payload;
  AppendU32(payload, colorref);
  AppendRecord(TypeNumber(SettingsRecordType::PaletteColour), payload);
}

void SettingsStream::AddProduct(const ProductRecord& product) {
  // The chain stops at the first field with a NUL, so the message names only that field.
  const bool textsAccepted = AcceptText(product.shortName, "product short name") &&
                             AcceptText(product.fullName, "product full name") &&
                             AcceptText(product.bodyFont, "product body font") &&
                             AcceptText(product.titleFont, "product title font") &&
                             AcceptText(product.previousInstallLookup, "previous-install lookup") &&
                             AcceptText(product.afterInstallProgram1, "after-install program 1") &&
                             AcceptText(product.afterInstallProgram2, "after-install program 2");
  if (!textsAccepted) return;
  // The setup program refuses these names as they would break its install log or its Add/Remove
  // Programs entry.
  if (!IsLogText(product.fullName.c_str()) || !IsLogText(product.shortName.c_str())) {
    RememberError("settings record left out: a product name holds a line break or another control character");
    return;
  }
  // The short name is held to IsKeyName only when kInstallCreateUninstaller is set; otherwise the
  // IsLogText test above is its only rule.
  if ((product.installFlags & kInstallCreateUninstaller) && !IsKeyName(product.shortName.c_str())) {
    RememberError("settings record left out: the product short name \"" + product.shortName +
                  "\" names the Add/Remove Programs entry and must be one registry key name (not empty, "
                  "no backslash or comma)");
    return;
  }
  // The field order must match what the reader expects: strings and colour words interleave, and
  // the two flag bytes close the record.
  Bytes payload;
  AppendString(payload, product.shortName);
  AppendString(payload, product.fullName);
  AppendString(payload, product.bodyFont);
  AppendU32(payload, product.pageBodyColour);
  AppendU32(payload, product.frameColour);
  AppendString(payload, product.titleFont);
  AppendU32(payload, product.headerBandColour);
  AppendU8(payload, product.lookFlags);
  AppendString(payload, product.previousInstallLookup);
  AppendString(payload, product.afterInstallProgram1);
  AppendString(payload, product.afterInstallProgram2);
  AppendU8(payload, product.installFlags);
  AppendU8(payload, product.extraFlags);
  AppendRecord(TypeNumber(SettingsRecordType::Product), payload);
}

void SettingsStream::AddShortcut(const std::string& columns) {
  AddTextRecord(SettingsRecordType::Shortcut, "shortcut columns", columns);
}

void SettingsStream::AddRegistryValue(const std::string& columns) {
  AddTextRecord(SettingsRecordType::RegistryValue, "registry value columns", columns);
}

void SettingsStream::AddIniEntry(const std::string& columns) {
  AddTextRecord(SettingsRecordType::IniEntry, "INI entry columns", columns);
}

void SettingsStream::AddProgramToRun(const std::string& columns) {
  AddTextRecord(SettingsRecordType::ProgramToRun, "program-to-run columns", columns);
}

void SettingsStream::AddDllCall(const std::string& columns) {
  AddTextRecord(SettingsRecordType::DllCall, "DLL call columns", columns);
}

void SettingsStream::AddFileAssociation(const std::string& columns) {
  AddTextRecord(SettingsRecordType::FileAssociation, "file association columns", columns);
}

void SettingsStream::AddBackgroundText(const std::string& columns) {
  AddTextRecord(SettingsRecordType::BackgroundText, "background text columns", columns);
}

void SettingsStream::AddRequirements(const Requirements& requirements) {
  const bool textsAccepted =
      AcceptText(requirements.minWindows, "minimum Windows requirement") &&
      AcceptText(requirements.minDirectX, "minimum DirectX requirement") &&
      AcceptText(requirements.minBrowser, "minimum browser requirement") &&
      AcceptText(requirements.minDatabaseEngine, "minimum database engine requirement");
  if (!textsAccepted) return;
  Bytes payload;
  AppendString(payload, requirements.minWindows);
  AppendString(payload, requirements.minDirectX);
  AppendString(payload, requirements.minBrowser);
  AppendString(payload, requirements.minDatabaseEngine);
  // The bool is stored as one byte, 0 or 1.
  AppendU8(payload, requirements.requireAdministrator ? 1 : 0);
  AppendRecord(TypeNumber(SettingsRecordType::Requirements), payload);
}

void SettingsStream::AddBackgroundBitmap(const Bytes& bmp, const std::string& placement) {
  if (!AcceptText(placement, "bitmap placement")) return;
  // The bitmap's own size is stored as a u32 inside the payload. AppendRecord's check further down
  // still covers the bitmap and placement together.
  if (bmp.size() > std::numeric_limits<std::uint32_t>::max()) {
    RememberError("settings record left out: background bitmap is 4 GiB or larger");
    return;
  }
  Bytes payload;
  // The inner size tells the reader where the bitmap ends and the placement begins; a 1000-byte
  // BMP puts the placement string after 4 + 1000 bytes.
  AppendU32(payload, static_cast<std::uint32_t>(bmp.size()));
  AppendBytes(payload, bmp);
  AppendString(payload, placement);
  AppendRecord(TypeNumber(SettingsRecordType::BackgroundBitmap), payload);
}

void SettingsStream::AddComponent(const std::string& name,
                                  const std::vector<std::string>& conditions) {
  if (!AcceptText(name, "component name")) return;
  // Every condition is checked before writing, so the first one with a NUL drops the whole
  // component record.
  for (const std::string& condition : conditions) {
    if (!AcceptText(condition, "component condition")) return;
  }
  Bytes payload;
  AppendString(payload, name);
  // The count comes before the strings so the reader knows how many follow.
  AppendU32(payload, static_cast<std::uint32_t>(conditions.size()));
  for (const std::string& condition : conditions) AppendString(payload, condition);
  AppendRecord(TypeNumber(SettingsRecordType::Component), payload);
}

void SettingsStream::AddRawRecord(std::int32_t type, const Bytes& payload) {
  // No NUL or type checks are made; only AppendRecord's 4 GiB limit applies.
  AppendRecord(type, payload);
}

SettingsStreamResult SettingsStream::Finish(Terminator terminator) const {
  SettingsStreamResult result;
  // Any earlier refusal makes Finish fail with empty bytes, even though records_ still holds the
  // accepted records.
  if (!error_.empty()) {
    result.error = error_;
    return result;
  }
  result.bytes = records_;
  // The terminator is a lone i32 with no length field. With Omit the stream simply stops after the
  // last record.
  if (terminator == Terminator::Write) AppendI32(result.bytes, kSettingsStreamEnd);
  return result;
}

}  // namespace tlv

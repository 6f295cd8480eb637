/*
 * Turns one settings record's binary payload into named, readable fields for inspection, and
 * reports payloads that end early or hold values the setup program ignores. DecodeSettingsRecord
 * names the record type, wraps the payload in a PayloadReader and lets DecodePayload pick a
 * per-type decoder. Each decoder reads fields in payload order and appends them through
 * RecordBuilder, which decodes text with the record's code page. Column records are one string
 * split into 15 columns by SplitColumnText, named per type by ColumnNames, with some numbers
 * mapped back to words. A read past the end does not stop decoding: later reads yield zero or
 * empty values, and only the first failing field is reported.
 */
#include "record_decode.h"

#include <cstdio>

#include "base/package_numbers.h"
#include "code_page.h"
#include "languages.h"
#include "text_catalogue.h"
#include "vocabulary.h"

namespace tlvbuild {

namespace {

// Every split yields exactly this many columns; the longest name list in ColumnNames has 14, so
// indexing columns by a name's position stays in range.
constexpr std::size_t kColumnCount = 15;

// digits is a minimum width padded with zeros after the 0x, and 0 adds no padding, so Hex(255, 8)
// gives 0x000000FF and Hex(255) gives 0xFF.
std::string Hex(std::uint32_t value, int digits = 0) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
  return text;
}

// Reads the fields of a payload in order; the first read past the end, or a
// string without its NUL, marks the payload as cut short.
class PayloadReader {
 public:
  PayloadReader(const std::uint8_t* data, std::uint32_t length) : data_(data), length_(length) {}

  // A failure is sticky: once a field name is stored, every later read returns 0, an empty string
  // or nullptr without moving the position.
  bool failed() const { return !failedField_.empty(); }
  const std::string& failedField() const { return failedField_; }
  // Cannot underflow, since each read advances at_ only after checking that it fits within
  // length_.
  std::uint32_t remaining() const { return length_ - at_; }

  // Reads width bytes little-endian, so bytes 34 12 with width 2 give 0x1234; width must be at
  // most 4 for the result to fit.
  std::uint32_t Unsigned(std::uint32_t width, const char* field) {
    if (failed() || remaining() < width) {
      Fail(field);
      return 0;
    }
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(data_[at_ + i]) << (8 * i);
    at_ += width;
    return value;
  }
  // The string runs from the current position to the next NUL, which is consumed but not returned;
  // with no NUL before the end the read fails and the position stays put.
  std::string String(const char* field) {
    if (failed()) return "";
    for (std::uint32_t end = at_; end < length_; ++end) {
      if (data_[end] == 0) {
        std::string text(reinterpret_cast<const char*>(data_ + at_), end - at_);
        at_ = end + 1;
        return text;
      }
    }
    Fail(field);
    return "";
  }
  // Returns a pointer into the caller's payload, not a copy, so it is valid only as long as that
  // buffer is.
  const std::uint8_t* Bytes(std::uint32_t count, const char* field) {
    if (failed() || remaining() < count) {
      Fail(field);
      return nullptr;
    }
    const std::uint8_t* start = data_ + at_;
    at_ += count;
    return start;
  }

 private:
  // Keeps only the first failing field, since that is where the payload was cut; later failures
  // follow from it.
  void Fail(const char* field) {
    if (failedField_.empty()) failedField_ = field;
  }
  const std::uint8_t* data_;
  std::uint32_t length_;
  std::uint32_t at_ = 0;
  std::string failedField_;
};

// Appends to the referenced record, so fields appear in the order the decoders call these methods.
struct RecordBuilder {
  DecodedRecord& record;
  int codePage;
  // A nonzero textCodePage overrides the record's code page for this one text; 0 means use
  // codePage.
  void Text(const char* name, const std::string& raw, int textCodePage = 0) {
    record.fields.push_back({name, DecodedField::Kind::Text,
                             DecodeFromCodePage(raw, textCodePage ? textCodePage : codePage), {}});
  }
  // Number text is stored as given, without code-page decoding, since callers pass text they
  // formatted themselves.
  void Number(const char* name, std::string text) {
    record.fields.push_back({name, DecodedField::Kind::Number, std::move(text), {}});
  }
  void Flag(const char* name, bool on) {
    record.fields.push_back({name, DecodedField::Kind::Flag, on ? "true" : "false", {}});
  }
  void List(const char* name, std::vector<std::string> items) {
    record.fields.push_back({name, DecodedField::Kind::List, "", std::move(items)});
  }
};

// Accepts a column only if strtol with base 0 consumes all of it, so decimal, 0x hex and
// leading-zero octal all match, while "4a", an empty column or a number with no name comes back
// unchanged.
std::string WordOrNumber(const Vocabulary& words, const std::string& column) {
  if (column.empty()) return column;
  char* end = nullptr;
  const long value = std::strtol(column.c_str(), &end, 0);
  if (end == nullptr || *end != '\0') return column;
  const char* name = FindName(words, value);
  return name ? name : column;
}

// Output follows the order of names, not of the bits, and set bits with no listed name are
// dropped.
std::vector<std::string> FlagNames(std::uint32_t flags, const std::vector<std::pair<std::uint32_t, const char*>>& names) {
  std::vector<std::string> set;
  for (const auto& [bit, name] : names) {
    if (flags & bit) set.emplace_back(name);
  }
  return set;
}

// Only the low 24 bits are printed: 0x12345678 gives #345678.
std::string RgbText(std::uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

// System colour bits win over the stored value, window before button face; otherwise the low byte
// becomes red, so 0x00332211 gives #112233.
std::string ColourWordText(std::uint32_t word) {
  if (word & kSystemWindowColour) return "window";
  if (word & kSystemButtonFaceColour) return "button-face";
  return RgbText((word & 0xFF) << 16 | (word & 0xFF00) | (word >> 16 & 0xFF));
}

// Reads follow the payload layout, so their order must not change; after a failed read the
// remaining fields are still added, with values made from zeros and empty strings.
void DecodeProduct(PayloadReader& in, RecordBuilder& out) {
  out.Text("short_name", in.String("short name"));
  out.Text("name", in.String("full name"));
  out.Text("body_font", in.String("body font"));
  out.Number("page_colour", ColourWordText(in.Unsigned(4, "page body colour")));
  out.Number("frame_colour", ColourWordText(in.Unsigned(4, "frame colour")));
  out.Text("title_font", in.String("title font"));
  out.Number("header_colour", ColourWordText(in.Unsigned(4, "header band colour")));
  out.List("look_flags", FlagNames(in.Unsigned(1, "look flags"),
                                   {{kWelcomeBodyInHeaderColourFlag, "welcome_in_header_colour"},
                                    {kBackgroundTitleBarFlag, "background_title_bar"}}));
  out.Text("previous_install", in.String("previous-install lookup"));
  out.Text("launch", in.String("program 1"));
  out.Text("open_readme", in.String("program 2"));
  out.List("install_flags", FlagNames(in.Unsigned(1, "install flags"),
                                      {{kCompactDialogsFlag, "compact"},
                                       {kUserChoosesGroupFlag, "choose_program_group"},
                                       {kUserChoosesDesktopFlag, "choose_desktop"},
                                       {kUserChoosesQuickLaunchFlag, "choose_quick_launch"},
                                       {kRestartAfterInstallFlag, "restart"},
                                       {kCreateUninstallerFlag, "uninstaller"},
                                       {kPerUserInstallFlag, "per_user"}}));
  out.List("extra_flags", FlagNames(in.Unsigned(1, "extra flags"),
                                    {{kHideWebLinkFlag, "hide_web_link"}, {kVerifyChecksumFlag, "verify_checksum"}}));
}

void DecodePageSwitches(PayloadReader& in, RecordBuilder& out) {
  // One byte per page, nonzero meaning enabled; a short payload adds no field at all.
  const std::uint8_t* switches = in.Bytes(kSwitchedPageCount, "page switches");
  if (switches == nullptr) return;
  std::vector<std::string> enabled;
  for (int page = 0; page < kSwitchedPageCount; ++page) {
    if (switches[page] == 0) continue;
    const char* name = FindName(WizardPageNames(), page);
    // Pages without a name show by index, as "page 3" and the like.
    enabled.push_back(name ? name : "page " + std::to_string(page));
  }
  out.List("enabled_pages", enabled);
}

std::string LanguageText(std::uint16_t id) {
  const LanguageInfo* language = FindLanguageById(id);
  // A known id shows as its code with the number in brackets; an unknown one as the number alone.
  return language ? std::string(language->code) + " (" + std::to_string(id) + ")" : std::to_string(id);
}

void DecodeLocalizedString(PayloadReader& in, RecordBuilder& out) {
  // The header is a 2-byte language id, a table byte and an index byte, followed by the
  // NUL-terminated text.
  const std::uint16_t language = static_cast<std::uint16_t>(in.Unsigned(2, "language id"));
  const std::uint8_t table = static_cast<std::uint8_t>(in.Unsigned(1, "table"));
  const std::uint8_t index = static_cast<std::uint8_t>(in.Unsigned(1, "index"));
  const TextTable* tableInfo = FindTextTableByNumber(table);
  const TextSlot* slot = FindTextSlotByIndex(table, index);
  out.Number("language", LanguageText(language));
  out.Number("table", tableInfo ? tableInfo->name : std::to_string(table));
  out.Number("index", slot ? slot->name : std::to_string(index));
  // The text uses its language's code page; if that lookup gives 0, RecordBuilder::Text falls back
  // to the record's code page.
  out.Text("text", in.String("text"), DefaultCodePageForLanguage(language));
}

void DecodeLanguageList(PayloadReader& in, RecordBuilder& out) {
  out.Flag("auto_select", in.Unsigned(1, "auto-select flag") != 0);
  // Ids of 2 bytes are read until fewer than 2 bytes remain; a trailing odd byte is left unread
  // and not reported, so a 6-byte payload gives the flag, two ids and one ignored byte.
  std::vector<std::string> languages;
  while (!in.failed() && in.remaining() >= 2) languages.push_back(LanguageText(static_cast<std::uint16_t>(in.Unsigned(2, "language id"))));
  out.List("languages", languages);
}

// Names the columns each column-record type uses, in column order; the vectors are static so the
// returned references stay valid, and an empty list marks a type that is not a column record.
const std::vector<const char*>& ColumnNames(std::int32_t type) {
  static const std::vector<const char*> shortcut = {"file", "target", "arguments", "working_folder", "icon",
                                                    "icon_index", "show", "hotkey", "shared"};
  static const std::vector<const char*> registry = {"root", "key", "name", "type", "value"};
  static const std::vector<const char*> ini = {"file", "section", "key", "value", "append"};
  static const std::vector<const char*> run = {"program", "arguments", "working_folder", "stage", "wait", "once", "window"};
  static const std::vector<const char*> dll = {"dll", "function", "argument_1", "argument_2", "stage", "once", "error_value"};
  static const std::vector<const char*> association = {"extension", "prog_id", "content_type", "description",
                                                       "info_tip", "command", "icon", "icon_index"};
  static const std::vector<const char*> text = {"text", "horizontal", "vertical", "x", "y", "font", "size", "width",
                                                "weight", "italic", "underline", "colour", "shadow", "shadow_colour"};
  static const std::vector<const char*> none;
  switch (type) {
    case kShortcutRecord: return shortcut;
    case kRegistryValueRecord: return registry;
    case kIniEntryRecord: return ini;
    case kProgramRecord: return run;
    case kDllCallRecord: return dll;
    case kAssociationRecord: return association;
    case kBackgroundTextRecord: return text;
    default: return none;
  }
}

// Numbers the project file writes as words go back to words.
std::string ColumnValue(std::int32_t type, const std::string& name, const std::string& column) {
  // Only columns that the project file writes as words are mapped back; all others pass through
  // unchanged.
  if (name == "root") return WordOrNumber(RegistryRootNames(), column);
  if (name == "type" && type == kRegistryValueRecord) return WordOrNumber(RegistryTypeNames(), column);
  // An empty stage is treated as 11 before the lookup, so it shows as the name of stage 11, or as
  // 11 if that has no name.
  if (name == "stage") return WordOrNumber(StageNames(), column.empty() ? "11" : column);
  if (name == "show") return WordOrNumber(ShortcutShowNames(), column);
  if (name == "window") return WordOrNumber(RunWindowNames(), column);
  return column;
}

void DecodeColumns(std::int32_t type, PayloadReader& in, RecordBuilder& out) {
  // The whole record is one NUL-terminated string; background text records start with a quoted
  // column that may hold commas.
  const std::string raw = in.String("column text");
  const std::vector<std::string> columns = SplitColumnText(raw, type == kBackgroundTextRecord);
  const std::vector<const char*>& names = ColumnNames(type);
  // Only as many of the 15 columns as the type has names are kept; the rest are dropped.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string value = DecodeFromCodePage(columns[i], out.codePage);
    // Pushed directly rather than through Text, because the value is already decoded and may have
    // been replaced by a word that must not be decoded again.
    out.record.fields.push_back({names[i], DecodedField::Kind::Text, ColumnValue(type, names[i], value), {}});
  }
}

// Four NUL-terminated minimum versions, then one flag byte.
void DecodeRequirements(PayloadReader& in, RecordBuilder& out) {
  out.Text("windows", in.String("minimum Windows"));
  out.Text("directx", in.String("minimum DirectX"));
  out.Text("browser", in.String("minimum browser"));
  out.Text("database", in.String("minimum database engine"));
  out.Flag("administrator", in.Unsigned(1, "administrator flag") != 0);
}

void DecodeBitmap(PayloadReader& in, RecordBuilder& out) {
  // A 4-byte size then that many bitmap bytes; "bytes" reports the declared size even when the
  // payload holds fewer.
  const std::uint32_t size = in.Unsigned(4, "bitmap size");
  const std::uint8_t* bmp = in.Bytes(size, "bitmap bytes");
  out.Number("bytes", std::to_string(size));
  // Thirty bytes cover the BMP header fields read below: width at offset 18 and height at 22, both
  // 32-bit little-endian, and the 16-bit bit count at 28.
  if (bmp != nullptr && size >= 30 && bmp[0] == 'B' && bmp[1] == 'M') {
    // Signed, because the BMP format stores negative heights for top-down images.
    auto read32 = [&](int at) { return static_cast<std::int32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | static_cast<std::uint32_t>(bmp[at + 3]) << 24); };
    out.Number("width", std::to_string(read32(18)));
    out.Number("height", std::to_string(read32(22)));
    out.Number("bits_per_pixel", std::to_string(bmp[28] | bmp[29] << 8));
  } else if (bmp != nullptr) {
    // Reported as a field rather than a problem, since the payload itself is whole.
    out.Text("problem", "no BMP signature");
  }
  // If the bitmap bytes were missing, this read fails too and placement stays empty.
  out.Text("placement", in.String("placement"));
}

void DecodeComponent(PayloadReader& in, RecordBuilder& out) {
  out.Text("name", in.String("name"));
  const std::uint32_t count = in.Unsigned(4, "condition count");
  std::vector<std::string> conditions;
  // Stops at the first failed read, so a count larger than the payload holds ends the loop early;
  // the failed read still adds an empty last item.
  for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
    conditions.push_back(DecodeFromCodePage(in.String("condition"), out.codePage));
  }
  out.List("conditions", conditions);
}

// Types with neither a case nor column names add no fields and leave the payload unread, so they
// raise no truncation problem.
void DecodePayload(std::int32_t type, PayloadReader& in, RecordBuilder& out) {
  switch (type) {
    case kVariableRecord:
      out.Text("name", in.String("name"));
      out.Text("value", in.String("value"));
      return;
    case kPageSwitchesRecord: return DecodePageSwitches(in, out);
    case kLicenceRecord:
    case kReadmeRecord: return out.Text("text", in.String("text"));
    case kLocalizedStringRecord: return DecodeLocalizedString(in, out);
    case kLanguageListRecord: return DecodeLanguageList(in, out);
    case kGradientRecord:
      // Gradient colours are printed as stored, without the byte swap ColourWordText applies to
      // product colours.
      out.Number("first_colour", RgbText(in.Unsigned(4, "first colour")));
      out.Number("second_colour", RgbText(in.Unsigned(4, "second colour")));
      return;
    // The palette colour is shown as raw 8-digit hex, high byte included.
    case kPaletteColourRecord: return out.Number("colour", Hex(in.Unsigned(4, "colour"), 8));
    case kProductRecord: return DecodeProduct(in, out);
    case kRequirementsRecord: return DecodeRequirements(in, out);
    case kBackgroundBitmapRecord: return DecodeBitmap(in, out);
    case kComponentRecord: return DecodeComponent(in, out);
    default:
      if (!ColumnNames(type).empty()) return DecodeColumns(type, in, out);
  }
}

// Records whose fields are whole but whose values the setup program refuses.
std::string WhyIgnored(std::int32_t type, const std::uint8_t* payload, std::uint32_t length) {
  // Reads the raw payload rather than the reader, and only when the 4-byte header is present: the
  // language id is little-endian from bytes 0 and 1, and the table number is byte 2.
  if (type == kLocalizedStringRecord && length >= 4) {
    const std::uint16_t language = static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
    if (language >= kPrimaryLanguageCount) {
      return "language id " + std::to_string(language) + " is " + std::to_string(kPrimaryLanguageCount) + " or more";
    }
    // An unknown table numbered at or below kUninstallPage is not reported.
    if (FindTextTableByNumber(payload[2]) == nullptr && payload[2] > kUninstallPage) {
      return "there is no text table " + std::to_string(payload[2]);
    }
  }
  // Fewer than 3 bytes means the flag byte and less than one whole language id.
  if (type == kLanguageListRecord && length < 3) return "it lists no language";
  return "";
}

}  // namespace

// Always returns kColumnCount columns, padding with empty ones, so "a,b" gives a, b and 13 empty
// columns; text past the 15th column is dropped.
std::vector<std::string> SplitColumnText(const std::string& text, bool quotedFirst) {
  std::vector<std::string> columns;
  std::size_t at = 0;
  bool usedUp = false;
  if (quotedFirst) {
    const std::size_t open = text.find('"');
    // Without any quote no column is found, and all 15 come back empty.
    if (open == std::string::npos) return std::vector<std::string>(kColumnCount);
    const std::size_t close = text.find('"', open + 1);
    // The first column is the text between the first quote and the next; with no closing quote it
    // runs to the end and the rest stay empty. Text between the closing quote and the next comma
    // is skipped, so a quoted "Hi, there" followed by ,1 gives Hi, there then 1.
    columns.push_back(text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
    const std::size_t comma = close == std::string::npos ? std::string::npos : text.find(',', close + 1);
    if (comma == std::string::npos) usedUp = true;
    else at = comma + 1;
  }
  while (columns.size() < kColumnCount) {
    if (usedUp) {
      columns.emplace_back();
      continue;
    }
    const std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) {
      // The last piece takes the rest of the text; the loop then fills the remaining columns with
      // empty ones.
      columns.push_back(text.substr(at));
      usedUp = true;
    } else {
      columns.push_back(text.substr(at, comma - at));
      at = comma + 1;
    }
  }
  return columns;
}

DecodedRecord DecodeSettingsRecord(std::int32_t type, const std::uint8_t* payload, std::uint32_t length,
                                   std::size_t streamOffset, int codePage, std::vector<DecodeProblem>& problems) {
  DecodedRecord record;
  record.streamOffset = streamOffset;
  record.type = type;
  record.length = length;
  const char* name = FindName(SettingsRecordNames(), type);
  record.typeName = name ? name : "unknown (ignored by the setup program)";
  PayloadReader in(payload, length);
  RecordBuilder out{record, codePage};
  DecodePayload(type, in, out);
  const std::string ignored = WhyIgnored(type, payload, length);
  // The ignore check counts only for whole payloads, so a record gets at most one problem, and
  // truncation takes precedence.
  if (!in.failed() && !ignored.empty()) {
    problems.push_back({"settings record at stream offset " + std::to_string(streamOffset) + " (" + record.typeName + ")",
                        "the setup program ignores it: " + ignored});
  }
  if (in.failed()) {
    problems.push_back({"settings record at stream offset " + std::to_string(streamOffset) + " (" + record.typeName + ")",
                        "its payload of " + std::to_string(length) + " bytes ends inside the " + in.failedField()});
  }
  // The record is returned even when a problem was reported, holding whatever fields were decoded.
  return record;
}

}  // namespace tlvbuild

/*
 * Renders a decoded setup program as a readable report or as JSON. Both walk the same
 * DecodedProgram: header facts, settings records, file groups with their entries, and problems.
 * Names inside groups are decoded from the program's text code page, and numeric rules become
 * words through the vocabulary tables. The text form is shortened for reading, while the JSON
 * writes every field, empty ones included.
 */
#include "inspect_report.h"

#include <cstdio>

#include "code_page.h"
#include "json_writer.h"
#include "vocabulary.h"

namespace tlvbuild {

namespace {

// Uppercase hex without padding, so 4096 gives 0x1000. Twenty-four bytes hold "0x", sixteen digits
// and the terminator.
std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

// Always eight digits, for checksums: 255 gives 0x000000FF.
std::string Hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// Falls back to the raw number when the vocabulary has no name, so 7 gives "unknown (7)".
std::string WordOf(const Vocabulary& words, std::uint32_t value) {
  const char* name = FindName(words, value);
  return name ? name : "unknown (" + std::to_string(value) + ")";
}

// One line, with line breaks shown as \n and long texts cut.
std::string Shorten(const std::string& text, std::size_t limit = 90) {
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') line += "\\n";
    else line += c;
  }
  // The count in the note is of the original text, carriage returns included, while the cut is
  // made in the escaped line. A 200-character text gives its first 90 escaped characters and "...
  // (200 characters)".
  if (line.size() <= limit) return line;
  return line.substr(0, limit) + "... (" + std::to_string(text.size()) + " characters)";
}

// Texts are quoted and shortened, and lists are joined with commas inside brackets; other kinds
// print their text as it is.
std::string FieldText(const DecodedField& field) {
  switch (field.kind) {
    case DecodedField::Kind::Text: return "\"" + Shorten(field.text) + "\"";
    case DecodedField::Kind::List: {
      std::string list;
      for (const std::string& item : field.items) list += (list.empty() ? "" : ", ") + item;
      return "[" + list + "]";
    }
    default: return field.text;
  }
}

// Returns the first field of that name. An absent field gives an empty string, so a record missing
// one still prints.
std::string FindField(const DecodedRecord& record, const char* name) {
  for (const DecodedField& field : record.fields) {
    if (field.name == name) return field.text;
  }
  return "";
}

// The number is left-aligned in four columns. Type 5 records get one line, language table.index =
// "text", with the text cut at 70. Every other type lists each field on its own line.
void AppendRecordText(std::string& out, const DecodedRecord& record, std::size_t number) {
  char head[96];
  std::snprintf(head, sizeof head, "  #%-4zu %s", number, record.typeName.c_str());
  out += head;
  if (record.type == 5) {  // one line each: packages hold hundreds of them
    out += "  " + FindField(record, "language") + " " + FindField(record, "table") + "." +
           FindField(record, "index") + " = \"" + Shorten(FindField(record, "text"), 70) + "\"\n";
    return;
  }
  out += "\n";
  for (const DecodedField& field : record.fields) out += "        " + field.name + ": " + FieldText(field) + "\n";
}

// Folders print as their path with a trailing backslash and nothing else. Files add sizes before
// and after storing, the method, write time and attributes, and the version when there is one.
std::string EntryLine(const DecodedEntry& entry, int codePage) {
  const std::string path = DecodeFromCodePage(entry.path, codePage);
  if (entry.isFolder) return "    " + path + "\\\n";
  char sizes[96];
  std::snprintf(sizes, sizeof sizes, "%10u -> %10u  %-6s", static_cast<unsigned>(entry.size),
                static_cast<unsigned>(entry.storedSize), entry.compressed() ? "zlib" : "stored");
  std::string line = "    " + path + "\n        " + sizes + "  " + FormatFileTime(entry.lastWriteTime) + "  " +
                     FormatAttributes(entry.attributes);
  const std::string version = FormatVersion(entry.versionMs, entry.versionLs);
  if (!version.empty()) line += "  version " + version;
  return line + "\n";
}

// One header line with the group's offset and destination, one with its rules, then a line for
// each entry; an empty component shows as (none).
void AppendGroupText(std::string& out, const DecodedGroup& group, std::size_t number, int codePage) {
  out += "  Group " + std::to_string(number) + " at file offset " + Hex(group.fileOffset) + ": \"" +
         DecodeFromCodePage(group.destination, codePage) + "\"\n";
  out += "    overwrite " + WordOf(OverwriteRuleNames(), group.overwriteRule) + ", compare " +
         WordOf(ComparisonBasisNames(), group.comparisonBasis) + ", shared " + (group.shared ? "yes" : "no") +
         ", component " + (group.component.empty() ? "(none)" : "\"" + DecodeFromCodePage(group.component, codePage) + "\"") +
         "\n";
  for (const DecodedEntry& entry : group.entries) out += EntryLine(entry, codePage);
}

void WriteFieldJson(JsonWriter& json, const DecodedField& field) {
  switch (field.kind) {
    // Flags are stored as text and become true only when that text is exactly "true".
    case DecodedField::Kind::Flag: return json.Bool(field.name, field.text == "true");
    case DecodedField::Kind::List:
      json.BeginArray(field.name);
      for (const std::string& item : field.items) json.StringElement(item);
      return json.EndArray();
    default: return json.String(field.name, field.text);
  }
}

// Folders carry only path, kind, depth and offset. Files add sizes, attributes, the three times
// and the version, which may be an empty string.
void WriteEntryJson(JsonWriter& json, const DecodedEntry& entry, int codePage) {
  json.BeginObject();
  json.String("path", DecodeFromCodePage(entry.path, codePage));
  json.String("kind", entry.isFolder ? "folder" : "file");
  json.Number("depth", entry.depth);
  json.Number("file_offset", entry.fileOffset);
  if (!entry.isFolder) {
    json.Number("size", entry.size);
    json.Number("stored_size", entry.storedSize);
    json.Bool("compressed", entry.compressed());
    json.String("attributes", FormatAttributes(entry.attributes));
    json.String("created", FormatFileTime(entry.creationTime));
    json.String("accessed", FormatFileTime(entry.lastAccessTime));
    json.String("written", FormatFileTime(entry.lastWriteTime));
    json.String("version", FormatVersion(entry.versionMs, entry.versionLs));
  }
  json.EndObject();
}

// The component is decoded even when empty, and shared becomes true for any nonzero value.
void WriteGroupJson(JsonWriter& json, const DecodedGroup& group, int codePage) {
  json.BeginObject();
  json.Number("file_offset", group.fileOffset);
  json.String("destination", DecodeFromCodePage(group.destination, codePage));
  json.String("overwrite", WordOf(OverwriteRuleNames(), group.overwriteRule));
  json.String("compare", WordOf(ComparisonBasisNames(), group.comparisonBasis));
  json.Bool("shared", group.shared != 0);
  json.String("component", DecodeFromCodePage(group.component, codePage));
  json.BeginArray("entries");
  for (const DecodedEntry& entry : group.entries) WriteEntryJson(json, entry, codePage);
  json.EndArray();
  json.EndObject();
}

// Gives "none" when the signature size is zero; otherwise the size, the offset and, when known,
// the signer.
std::string SignatureText(const DecodedProgram& program) {
  if (program.signatureSize == 0) return "none";
  std::string text = "Authenticode, " + std::to_string(program.signatureSize) + " bytes at " +
                     std::to_string(program.signatureOffset);
  if (!program.signer.empty()) text += ", signed by " + program.signer;
  return text;
}

}  // namespace

// Header lines are padded to one column. File table, installed size and settings appear only when
// the program has a package header. The records and groups sections always appear, even when
// empty, and the problems section becomes a single line when there are none.
std::string FormatInspectText(const DecodedProgram& program, const std::string& name) {
  std::string out = "Setup program " + name + " (" + std::to_string(program.fileSize) + " bytes)\n";
  out += "  checksum            " + Hex8(program.storedChecksum) +
         (program.checksumMatches ? " (matches)" : " (DOES NOT MATCH: " + Hex8(program.computedChecksum) + ")") + "\n";
  out += "  signature           " + SignatureText(program) + "\n";
  if (!program.executionLevel.empty()) out += "  execution level     " + program.executionLevel + "\n";
  out += "  stub                " + std::to_string(program.packageOffset) + " bytes (package offset)\n";
  out += "  settings read size  " + std::to_string(program.settingsReadSize) + " bytes\n";
  if (program.hasPackageHeader) {
    out += "  file table          " + std::to_string(program.settingsOffset - 12) + " bytes\n";
    out += "  installed size      " + std::to_string(program.installedSize) + " bytes (" +
           std::to_string(program.installedSize >> 10) + " Kb)\n";
    out += "  settings            " + std::to_string(program.settingsInflated) + " bytes, " +
           std::to_string(program.records.size()) + " records\n";
  }
  out += "\nSettings records\n";
  for (std::size_t i = 0; i < program.records.size(); ++i) AppendRecordText(out, program.records[i], i + 1);
  out += "\nFile groups\n";
  for (std::size_t i = 0; i < program.groups.size(); ++i) {
    AppendGroupText(out, program.groups[i], i + 1, program.textCodePage);
  }
  if (program.problems.empty()) {
    out += "\nNo problems found.\n";
    return out;
  }
  out += "\nProblems\n";
  for (const DecodeProblem& problem : program.problems) out += "  " + problem.where + ": " + problem.problem + "\n";
  return out;
}

// Unlike the text form, every header field is written whether or not a package header was found,
// and records keep their stream offset and length.
std::string FormatInspectJson(const DecodedProgram& program, const std::string& name) {
  JsonWriter json;
  json.BeginObject();
  json.String("file", name);
  json.Number("size", program.fileSize);
  json.Bool("damaged", program.damaged());
  json.BeginObject("checksum");
  json.String("stored", Hex8(program.storedChecksum));
  json.String("computed", Hex8(program.computedChecksum));
  json.Bool("matches", program.checksumMatches);
  json.EndObject();
  json.BeginObject("signature");
  json.Bool("present", program.signatureSize != 0);
  json.Number("offset", program.signatureOffset);
  json.Number("size", program.signatureSize);
  json.String("signer", program.signer);
  json.EndObject();
  json.String("execution_level", program.executionLevel);
  json.Number("package_offset", program.packageOffset);
  json.Number("settings_read_size", program.settingsReadSize);
  json.Number("settings_offset", program.settingsOffset);
  json.Number("installed_size", program.installedSize);
  json.Number("settings_size", program.settingsSize);
  json.BeginArray("records");
  for (const DecodedRecord& record : program.records) {
    json.BeginObject();
    json.SignedNumber("type", record.type);
    json.String("name", record.typeName);
    json.Number("stream_offset", record.streamOffset);
    json.Number("length", record.length);
    json.BeginObject("fields");
    for (const DecodedField& field : record.fields) WriteFieldJson(json, field);
    json.EndObject();
    json.EndObject();
  }
  json.EndArray();
  json.BeginArray("groups");
  for (const DecodedGroup& group : program.groups) WriteGroupJson(json, group, program.textCodePage);
  json.EndArray();
  json.BeginArray("problems");
  for (const DecodeProblem& problem : program.problems) {
    json.BeginObject();
    json.String("where", problem.where);
    json.String("problem", problem.problem);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.text();
}

}  // namespace tlvbuild

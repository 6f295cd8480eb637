/*
 * Turns the watcher's line-per-record output into a WatchResult. Lines are split on newlines and
 * fields on tabs, and each record is dispatched on its first field. Records that cannot be read
 * are not dropped silently; they become entries in errors, and the raw text is kept for failure
 * messages. SplitRecordFields, UnescapeRecordField and ParseWatchRecord offer the same steps to
 * readers that handle further record kinds.
 */
#include "watch_records.h"

#include <cstdlib>
#include <sstream>

#include "record_escaping.h"

namespace tlv_e2e {
namespace {

// Keeps empty parts: "a,,b" gives "a", "", "b", and a trailing separator gives a final empty part.
// Empty text gives one empty part, so the result is never empty.
std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

bool ParseNumber(const std::string& text, unsigned long long* number) {
  // Accepts digits only, so signs, spaces and empty text are refused before strtoull sees them.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *number = std::strtoull(text.c_str(), nullptr, 10);
  return true;
}

bool ParseKeyedNumber(const std::string& field, const std::string& key, int* number) {
  unsigned long long value = 0;
  // "pressed=2" with the key "pressed=" gives 2; a missing key or any non-digit after it fails.
  if (field.compare(0, key.size(), key) != 0 || !ParseNumber(field.substr(key.size()), &value)) return false;
  *number = static_cast<int>(value);
  return true;
}

bool ParseButtons(const std::string& field, std::vector<int>* buttons) {
  const std::string key = "buttons=";
  if (field.compare(0, key.size(), key) != 0) return false;
  std::string list = field.substr(key.size());
  // "buttons=" with nothing after it is a box without buttons; an empty item, as in "1,,2", fails.
  if (list.empty()) return true;
  for (const std::string& item : SplitText(list, ',')) {
    unsigned long long id = 0;
    if (!ParseNumber(item, &id)) return false;
    buttons->push_back(static_cast<int>(id));
  }
  return true;
}

bool ParseBox(const std::vector<std::string>& fields, WatchedBox* box) {
  // Needs exactly five fields, read in order; a failing step can leave box partly filled, but the
  // caller then drops it.
  return fields.size() == 5 && UnescapeRecordText(fields[1], &box->caption) && UnescapeRecordText(fields[2], &box->text) &&
         ParseButtons(fields[3], &box->buttons) && ParseKeyedNumber(fields[4], "pressed=", &box->pressed);
}

}  // namespace

std::vector<std::string> SplitRecordFields(const std::string& line) { return SplitText(line, '\t'); }

bool UnescapeRecordField(const std::string& field, std::string* text) { return UnescapeRecordText(field, text); }

bool ParseWatchRecord(const std::vector<std::string>& fields, WatchResult* result) {
  // fields[0] exists for any output of SplitRecordFields, which never returns an empty list.
  const std::string& kind = fields[0];
  if (kind == "BOX") {
    WatchedBox box;
    if (!ParseBox(fields, &box)) return false;
    result->boxes.push_back(box);
    return true;
  }
  if (kind == "EXIT") {
    unsigned long long code = 0;
    // Codes above 0xffffffff do not fit exit_code and make the record unreadable.
    if (fields.size() != 2 || !ParseNumber(fields[1], &code) || code > 0xffffffffULL) return false;
    result->exit_code = static_cast<std::uint32_t>(code);
    return true;
  }
  if (kind == "TIMEOUT") {
    // timed_out is set before the field count is checked, so a TIMEOUT record with extra fields
    // still marks the run as timed out while also being reported as unreadable.
    result->timed_out = true;
    return fields.size() == 1;
  }
  if (kind == "ERROR") {
    std::string message;
    if (fields.size() != 2 || !UnescapeRecordText(fields[1], &message)) return false;
    result->errors.push_back("watcher: " + message);
    return true;
  }
  // Any other kind is left to the caller.
  return false;
}

bool operator==(const WatchedBox& left, const WatchedBox& right) {
  return left.caption == right.caption && left.text == right.text && left.buttons == right.buttons &&
         left.pressed == right.pressed;
}

std::ostream& operator<<(std::ostream& out, const WatchedBox& box) {
  out << "{caption \"" << box.caption << "\", text \"" << box.text << "\", buttons";
  for (int id : box.buttons) out << ' ' << id;
  return out << ", pressed " << box.pressed << '}';
}

std::ostream& operator<<(std::ostream& out, const WatchResult& result) {
  return out << "watcher records:\n" << result.records;
}

WatchResult ParseWatchRecords(const std::string& records) {
  WatchResult result;
  result.records = records;
  std::vector<std::string> lines = SplitText(records, '\n');
  // The newline after the last record leaves an empty last line; dropping it keeps that line from
  // being reported as unreadable, while blank lines in the middle still are.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (const std::string& line : lines) {
    if (!ParseWatchRecord(SplitRecordFields(line), &result)) result.errors.push_back("unreadable watcher record: " + line);
  }
  return result;
}

}  // namespace tlv_e2e

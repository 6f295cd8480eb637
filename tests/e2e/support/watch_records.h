// What the watcher saw while a Windows program ran, read back from its records (one per line):
//   BOX<TAB>caption<TAB>text<TAB>buttons=1,2<TAB>pressed=2,  EXIT<TAB>code,  TIMEOUT,  ERROR<TAB>message
// Texts are UTF-8 with \\ \t \n \r and \xHH escaped.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tlv_e2e {

// Button ids of message boxes, as the system numbers them.
enum BoxButton { kOkButton = 1, kCancelButton = 2, kYesButton = 6, kNoButton = 7 };

struct WatchedBox {
  std::string caption;
  std::string text;
  std::vector<int> buttons;  // ascending ids: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No
  int pressed = 0;           // 0: the box had no button and was closed
};

struct WatchResult {
  std::vector<WatchedBox> boxes;             // in the order they appeared
  std::optional<std::uint32_t> exit_code;    // set when the program ended by itself
  bool timed_out = false;                    // the program was killed at the timeout
  std::vector<std::string> errors;           // watcher complaints and unreadable output
  std::string records;                       // the raw records, for failure messages
};

bool operator==(const WatchedBox& left, const WatchedBox& right);
std::ostream& operator<<(std::ostream& out, const WatchedBox& box);
std::ostream& operator<<(std::ostream& out, const WatchResult& result);

WatchResult ParseWatchRecords(const std::string& records);

// For readers of records that extend the watcher's (wizard_run.h): a record's tab-separated fields, one
// field's text without its escapes (false when malformed), and the watcher's own kinds read into
// `result` (false for another kind or a malformed record).
std::vector<std::string> SplitRecordFields(const std::string& line);
bool UnescapeRecordField(const std::string& field, std::string* text);
bool ParseWatchRecord(const std::vector<std::string>& fields, WatchResult* result);

}  // namespace tlv_e2e

#include "log/log_lines.h"

#include "base/chars.h"
#include "base/text.h"

char* CutLogLine(char** cursor) {
  char* line = *cursor;
  char* line_feed = line ? (char*)FindChar(line, '\n', -1, true) : nullptr;
  *cursor = line_feed ? line_feed + 1 : nullptr;
  if (!line_feed) return nullptr;
  *line_feed = 0;
  return line;
}

// Scans backward from the end once in all, so a log of many lines is walked in linear time.
char* TakeLastLogLine(char* body, char** end) {
  char* line_feed = *end ? *end : body + TextLength(body);
  do {
    if (line_feed == body) return nullptr;
  } while (*--line_feed != '\n');
  *line_feed = 0;
  char* start = line_feed;
  while (start > body && start[-1] != '\n') --start;
  *end = start;
  return start;
}

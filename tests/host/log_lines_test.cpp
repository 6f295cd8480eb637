// An install log is read in place: the header from the front, a line only when its line feed is there;
// the action lines from the back, last first, whatever follows the last line feed left out.
#include "log/log_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> HeaderLines(std::string text) {
  std::vector<std::string> lines;
  char* cursor = &text[0];
  while (char* line = CutLogLine(&cursor)) lines.push_back(line);
  EXPECT_EQ(cursor, nullptr);
  EXPECT_EQ(CutLogLine(&cursor), nullptr);  // stays at the end
  return lines;
}

std::vector<std::string> LinesLastFirst(std::string body) {
  std::vector<std::string> lines;
  char* end = nullptr;
  while (char* line = TakeLastLogLine(&body[0], &end)) lines.push_back(line);
  return lines;
}

TEST(CutLogLine, OnlyTerminatedLinesCount) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"banner", {}},
      {"banner\nname\nrest", {"banner", "name"}},
      {"banner\r\n\n", {"banner\r", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(HeaderLines(c.text), c.lines) << c.text;
}

TEST(TakeLastLogLine, WalksFromTheLastLineToTheFirst) {
  struct Case {
    const char* body;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"no line feed", {}},
      {"\n", {""}},
      {"a,C:\\x\nb,C:\\x\\y\n", {"b,C:\\x\\y", "a,C:\\x"}},
      {"a,1\n\nb,2\nunfinished", {"b,2", "", "a,1"}},
      {"c,1\r\n", {"c,1\r"}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesLastFirst(c.body), c.lines) << c.body;
  char* end = nullptr;
  EXPECT_EQ(TakeLastLogLine(nullptr, &end), nullptr);
}

}  // namespace

// What the destination page makes of a folder the user browsed to.
#include "ui/destination_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"

namespace {

TEST(DefaultFolderName, IsTheLastPartOfTheInstallPath) {
  EXPECT_STREQ(DefaultFolderName("C:\\Program Files\\Tool Deluxe"), "Tool Deluxe");
  EXPECT_STREQ(DefaultFolderName("Tool"), "Tool");
  EXPECT_STREQ(DefaultFolderName("C:\\Apps\\"), "");
}

TEST(AppendDefaultFolder, AppendsTheDefaultNameUnlessTheChoiceEndsWithIt) {
  struct Case {
    const char* chosen;
    const char* default_name;
    const char* expected;
  } cases[] = {
      {"C:\\", "App", "C:\\App"},  // a drive root: no second backslash
      {"D:\\Tools", "App", "D:\\Tools\\App"},
      {"D:\\Tools\\App", "App", "D:\\Tools\\App"},  // not a second time
      {"D:\\TOOLS\\APP", "App", "D:\\TOOLS\\APP"},  // letter case ignored
      {"D:\\MyApp", "App", "D:\\MyApp"},            // only the end is compared
      {"App", "App", "App\\App"},                   // not longer than the name
      {"\\\\server\\share", "App", "\\\\server\\share\\App"},
      {"D:\\Tools", "", "D:\\Tools"},               // an install path ending in a backslash
      {"D:\\Tools", nullptr, "D:\\Tools"},          // no install path at all
  };
  for (const Case& c : cases) {
    char* result = AppendDefaultFolder(c.chosen, c.default_name);
    ASSERT_NE(result, nullptr) << c.chosen;
    EXPECT_EQ(std::string(result), c.expected) << c.chosen << " + " << (c.default_name ? c.default_name : "<null>");
    FreeMemory(result);
  }
}

}  // namespace

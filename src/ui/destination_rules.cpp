#include "ui/destination_rules.h"

#include "base/chars.h"
#include "base/path.h"
#include "base/text.h"

const char* DefaultFolderName(const char* install_path) { return FileNamePart(install_path); }

char* AppendDefaultFolder(const char* chosen, const char* default_name) {
  int chosen_length = TextLength(chosen);
  int name_length = TextLength(default_name);
  // Only the end is compared, so "D:\MyApp" counts as ending in "App" and gets nothing appended.
  if (chosen_length > name_length &&
      TextEqualsNoCase(chosen + chosen_length - name_length, default_name ? default_name : "")) {
    return DuplicateText(chosen, 0);
  }
  return JoinPath(chosen, default_name);
}

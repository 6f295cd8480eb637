// Components the user may choose; file groups of a deselected component are not installed.
#pragma once

#include <stdint.h>

#include "base/string_list.h"

struct Component {
  uint8_t selected;
  char* name;
  StringList conditions;  // "File,1,path|path" column strings, folder macros replaced
};

void ReleaseComponents();

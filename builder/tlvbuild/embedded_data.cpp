/*
 * Finds a language's built-in texts by exact match on its code, else null.
 */
#include "embedded_data.h"

namespace tlvbuild {

const char* FindBuiltInTexts(std::string_view code) {
  for (const BuiltInTextsFile& file : BuiltInTextsFiles()) {
    if (code == file.code) return file.content;
  }
  return nullptr;
}

}  // namespace tlvbuild

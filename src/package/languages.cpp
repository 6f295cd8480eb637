#include "package/languages.h"

#include <stdint.h>

#include "package/package_format.h"
#include "package/package_state.h"
#include "package/settings_records.h"

const uint16_t kNoLanguage = 0xFFFF;

static bool AreLanguageIds(const uint8_t* ids, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (ReadU16(ids + 2 * i) >= kPrimaryLanguageCount) return false;
  }
  return true;
}

// The user's language when the package lists it and wants it chosen, else the first listed one.
void LoadLanguageList(const RecordFields& fields) {
  const uint8_t* ids = fields.rest;
  uint32_t count = (uint32_t)(fields.end - ids) / 2;  // an odd last byte is no id
  if (!count || !AreLanguageIds(ids, count)) return;
  uint16_t user = GetUserLanguageId();
  uint16_t chosen = kNoLanguage;
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t id = ReadU16(ids + 2 * i);
    InsertPointer(g_package.language_list, 0x7FFFFFFF, (void*)(uintptr_t)id);
    if (fields.value[0] && id == user) chosen = id;
  }
  g_package.current_language = chosen != kNoLanguage ? chosen : ReadU16(ids);
}

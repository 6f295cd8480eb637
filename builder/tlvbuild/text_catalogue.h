// Every text the setup program shows, by table and index, with the name a
// project file uses for it and, for messages, the values the program fills
// into its placeholders.
//
// The page tables (kLanguagePage to kUninstallPage) hold a wizard page's
// texts (index 0 the caption, 1-19 the controls); kMessageTable the general
// messages, kErrorTable the error prompts and kButtonTable the button
// captions. The entries the setup program looks up by number have names in
// base/package_numbers.h.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/package_numbers.h"

namespace tlvbuild {

struct TextTable {
  const char* name;     // "welcome", "messages"...
  std::uint8_t number;  // the table number in the package
};

struct TextSlot {
  std::uint8_t table;
  std::uint8_t index;
  const char* name;
  // Messages only: what the program passes into the %s placeholders, in
  // order. A message without values is shown as it stands, unformatted.
  std::vector<const char*> values;
};

const std::vector<TextTable>& TextTables();
const std::vector<TextSlot>& TextSlots();

const TextTable* FindTextTable(std::string_view name);
const TextTable* FindTextTableByNumber(std::uint8_t number);
const TextSlot* FindTextSlot(std::uint8_t table, std::string_view name);
const TextSlot* FindTextSlotByIndex(std::uint8_t table, std::uint8_t index);

// kMessageTable and kErrorTable: the program formats these with its values.
bool IsMessageTable(std::uint8_t table);

}  // namespace tlvbuild

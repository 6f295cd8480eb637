// The dialog packer: the catalogue bytes it writes, and the descriptions it refuses because the
// expander could not show them as described.
#include "dialog_packer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DialogPacker, WritesTheCatalogueLayout) {
  DialogDescription dialog = {0x1234, kPageDialog, 300, 0x102, "Ab", {
      {kComboDropDownList, 1021, 7, 8, 0x150, 100, "", kSorted | kDisabled},
      {kStaticRight, 0xFFFF, 1, 2, 3, 4, "&x", kNoPrefix},
  }};
  tlv::Bytes catalogue;
  std::string error;
  ASSERT_TRUE(tlv::PackDialogCatalogue({9, "F"}, {dialog}, catalogue, error)) << error;
  // The body size counts every byte after it: 9 for the dialog header with its caption, 13 for the
  // combo box and 15 for the static, 37 in all. Wider values go low byte first, so width 300 is
  // 44,1, height 0x102 is 2,1 and id 1021 is 0xFD,3.
  const tlv::Bytes expected = {
      9, 'F', 0,                    // font: points, face
      0x34, 0x12, 37, 0,            // id, body size
      kPageDialog, 2, 44, 1, 2, 1,  // kind, controls, width, height
      'A', 'b', 0,                  // caption
      kComboDropDownList, kSorted | kDisabled, 7, 0, 8, 0, 0x50, 1, 100, 0, 0xFD, 3, 0,
      kStaticRight, kNoPrefix, 1, 0, 2, 0, 3, 0, 4, 0, 0xFF, 0xFF, '&', 'x', 0,
  };
  EXPECT_EQ(catalogue, expected);
}

TEST(DialogPacker, RefusesWhatTheExpanderCannotShowAsDescribed) {
  // Every dialog built here has id 200, so each error must name that id; the last case puts two of
  // them in one catalogue.
  auto with_control = [](ControlDescription control) {
    return DialogDescription{200, kModalDialog, 100, 100, "", {control}};
  };
  DialogDescription crowded = with_control({kStaticLeft, 1, 0, 0, 1, 1, ""});
  // Copies the one control until there are 256, one past the 255 that the error names.
  crowded.controls.resize(256, crowded.controls[0]);
  DialogDescription huge = with_control({kStaticLeft, 1, 0, 0, 1, 1, ""});
  // 0x8000 is one past 32767, the largest value the error allows.
  huge.height = 0x8000;
  struct Case {
    const char* name;
    std::vector<DialogDescription> dialogs;
    const char* error;
  } cases[] = {
      {"a text beyond ASCII", {with_control({kStaticLeft, 1, 0, 0, 1, 1, "gr\xfc\xdf"})}, "ASCII"},
      {"a line break", {with_control({kStaticLeft, 1, 0, 0, 1, 1, "a\nb"})}, "ASCII"},
      {"no text", {with_control({kStaticLeft, 1, 0, 0, 1, 1, nullptr})}, "no text"},
      {"a sorted button", {with_control({kPushButton, 1, 0, 0, 1, 1, "", kSorted})}, "sorted"},
      {"a button without prefix", {with_control({kPushButton, 1, 0, 0, 1, 1, "", kNoPrefix})},
       "no-prefix"},
      {"an unknown flag", {with_control({kEdit, 1, 0, 0, 1, 1, "", 0x40})}, "unknown flags"},
      {"an unknown kind", {with_control({kControlKindCount, 1, 0, 0, 1, 1, ""})}, "kind"},
      {"a control beyond 32767 units", {with_control({kEdit, 1, 0x8000, 0, 1, 1, ""})}, "32767"},
      {"a dialog beyond 32767 units", {huge}, "32767"},
      {"256 controls", {crowded}, "255"},
      {"an id twice", {with_control({kEdit, 1, 0, 0, 1, 1, ""}), with_control({kEdit, 2, 0, 0, 1, 1, ""})},
       "twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tlv::Bytes catalogue;
    std::string error;
    // The font is the same in every case, so each refusal comes from the dialogs alone.
    EXPECT_FALSE(tlv::PackDialogCatalogue({8, "MS Sans Serif"}, c.dialogs, catalogue, error));
    // The error is matched only by a word it contains, not by its whole text.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("dialog 200"), std::string::npos) << error;
  }
}

}  // namespace

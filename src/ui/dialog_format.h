// The packed form of the program's dialog templates: written at build time by the dialog packer
// (builder/dialog_pack), read at run time by the expander (ui/dialog_templates). Both include this
// header, so the format is stated once.
//
// A DIALOG resource spends two bytes on every character of every text and class name and repeats
// whole styles in every item, and the two template sets of the wizard say nearly the same things
// twice. The packed form keeps one kind byte per control and single-byte texts, and leaves the
// repeats to zlib: the program's constants are deflated as a whole (scripts/finish-stub.py), the
// catalogue among them, which packs it better than a stream of its own.
//
// Catalogue: u8 font size in points, font face (text), then template records up to the end:
//   u16 template id, u16 body size, body:
//     u8 dialog kind, u8 control count, u16 width, u16 height, caption (text), then each control:
//       u8 control kind, u8 flags, u16 x, u16 y, u16 width, u16 height, u16 id, text
// Numbers are little-endian; a text is printable ASCII ended by a NUL byte; positions and sizes
// are dialog units. The numbers stand in the order of the DLGTEMPLATE fields they become, so that the
// expander copies them as they come.
#pragma once

#include <stdint.h>

// What a template is; the expander turns it into the window styles of the dialog.
enum DialogKind : uint8_t {
  kFrameDialog,  // the wizard's top-level modeless window: caption, system menu, minimize box
  kPageDialog,   // a child of the frame at its origin, part of the frame's tab order
  kModalDialog,  // a top-level box with caption and system menu, shown modally
  kDialogKindCount
};

// What a control is: its window class and the styles that go with it.
enum ControlKind : uint8_t {
  kPushButton,
  kDefaultButton,
  kCheckBox,
  kGroupBox,
  kStaticLeft,
  kStaticRight,
  kStaticCenter,
  kStaticNoWrap,  // one line, clipped at the right edge
  kEtchedLine,    // a horizontal etched line
  kIcon,
  kEdit,
  kListBox,
  kComboDropDown,      // an edit field with a list
  kComboDropDownList,  // a list to choose from, no typing
  kProgressBar,
  kTreeView,  // with lines, buttons and check boxes
  kRichEdit,  // multi-line and read-only
  kControlKindCount
};

// Control flags.
const uint8_t kHidden = 0x01;
const uint8_t kDisabled = 0x02;
const uint8_t kSorted = 0x04;    // list boxes and combo boxes only
const uint8_t kNoPrefix = 0x08;  // statics only: "&" is shown as it is
const uint8_t kKnownControlFlags = 0x0F;

// Far above what the program's templates need; a damaged size field cannot ask for more.
const uint32_t kMaxCatalogueSize = 0x40000;

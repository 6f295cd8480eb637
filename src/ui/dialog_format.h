// The forms of the program's dialog templates, stated once for the dialog packer (builder/dialog_pack),
// the expander (ui/dialog_templates) and the program (ui/packed_dialogs).
//
// The catalogue is the compact form the packer writes from the descriptions: one kind byte per control
// and single-byte texts. At build time the expander turns each of its records into the DLGTEMPLATE
// that the system's indirect dialog functions take, and the blob that the program carries holds these
// finished templates. In the program file they travel deflated with the program's other constants
// (scripts/finish-stub.py), where their regular layout packs smaller than the catalogue does, and
// the program needs no expander.
//
// Blob: records up to the end: u16 template id, u16 length, then the DLGTEMPLATE with its items,
// zero-padded to a multiple of four bytes (the system wants templates aligned on four).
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

const uint32_t kTemplateRecordHeader = 4;

// Far above what the program's templates need; a damaged size field cannot ask for more.
const uint32_t kMaxCatalogueSize = 0x40000;

#include "ui/dialog_templates.h"

#include "base/memory.h"
#include "package/package_format.h"
#include "ui/dialog_format.h"

// Window styles by value: this file also builds for the host tests, which have no Windows headers.
const uint32_t kPopup = 0x80000000;          // WS_POPUP
const uint32_t kChild = 0x40000000;          // WS_CHILD
const uint32_t kVisible = 0x10000000;        // WS_VISIBLE
const uint32_t kDisabledStyle = 0x08000000;  // WS_DISABLED
const uint32_t kCaption = 0x00C00000;        // WS_CAPTION
const uint32_t kBorder = 0x00800000;         // WS_BORDER; the dialog manager gives it the sunken edge
const uint32_t kVerticalScroll = 0x00200000; // WS_VSCROLL
const uint32_t kSystemMenu = 0x00080000;     // WS_SYSMENU
const uint32_t kMinimizeBox = 0x00020000;    // WS_MINIMIZEBOX
const uint32_t kTabStop = 0x00010000;        // WS_TABSTOP
const uint32_t kControlParent = 0x00010000;  // WS_EX_CONTROLPARENT
const uint32_t kThreeD = 0x04;               // DS_3DLOOK
const uint32_t kSetFont = 0x40;              // DS_SETFONT
const uint32_t kModalFrame = 0x80;           // DS_MODALFRAME
const uint32_t kControlDialog = 0x400;       // DS_CONTROL
const uint32_t kCentre = 0x800;              // DS_CENTER
const uint32_t kListSort = 0x02;             // LBS_SORT
const uint32_t kComboSort = 0x100;           // CBS_SORT
const uint32_t kStaticNoPrefix = 0x80;       // SS_NOPREFIX

// By DialogKind.
const uint32_t kDialogStyles[kDialogKindCount] = {
    kPopup | kVisible | kCaption | kSystemMenu | kMinimizeBox | kModalFrame | kCentre | kThreeD | kSetFont,
    kChild | kVisible | kControlDialog | kThreeD | kSetFont,
    kPopup | kCaption | kSystemMenu | kModalFrame | kCentre | kThreeD | kSetFont,
};

// Window classes: the system's predefined atoms, or 1 to 3 for the classes known by name only.
const uint8_t kButtonAtom = 0x80;
const uint8_t kEditAtom = 0x81;
const uint8_t kStaticAtom = 0x82;
const uint8_t kListBoxAtom = 0x83;
const uint8_t kComboBoxAtom = 0x85;
const uint8_t kProgressClass = 1;
const uint8_t kTreeClass = 2;
const uint8_t kRichEditClass = 3;
const char kClassNames[] = "msctls_progress32\0SysTreeView32\0RICHEDIT";

// By ControlKind: the class, and the styles besides WS_CHILD and WS_VISIBLE.
const uint8_t kControlClasses[kControlKindCount] = {
    kButtonAtom, kButtonAtom, kButtonAtom, kButtonAtom,
    kStaticAtom, kStaticAtom, kStaticAtom, kStaticAtom, kStaticAtom, kStaticAtom,
    kEditAtom, kListBoxAtom, kComboBoxAtom, kComboBoxAtom,
    kProgressClass, kTreeClass, kRichEditClass,
};
const uint32_t kControlStyles[kControlKindCount] = {
    kTabStop,         // push button: BS_PUSHBUTTON
    kTabStop | 0x01,  // default button: BS_DEFPUSHBUTTON
    kTabStop | 0x03,  // check box: BS_AUTOCHECKBOX
    0x07,             // group box: BS_GROUPBOX
    0x00,             // SS_LEFT
    0x02,             // SS_RIGHT
    0x01,             // SS_CENTER
    0x0C,             // SS_LEFTNOWORDWRAP
    0x10,             // SS_ETCHEDHORZ
    0x03,             // SS_ICON
    kTabStop | kBorder | 0x80,                     // edit: ES_AUTOHSCROLL
    kTabStop | kBorder | kVerticalScroll | 0x101,  // list box: LBS_NOTIFY, LBS_NOINTEGRALHEIGHT
    kTabStop | kVerticalScroll | 0x42,             // combo box: CBS_DROPDOWN, CBS_AUTOHSCROLL
    kTabStop | kVerticalScroll | 0x03,             // combo box: CBS_DROPDOWNLIST
    kBorder,                                       // progress bar
    kTabStop | kBorder | 0x127,  // tree view: buttons, lines, lines at root, selection always, check boxes
    kTabStop | kBorder | kVerticalScroll | 0x844,  // rich edit: ES_MULTILINE, ES_AUTOVSCROLL, ES_READONLY
};

// Reads a record without ever passing its end; a read beyond it marks the reader failed and gives 0.
struct RecordReader {
  const uint8_t* at;
  const uint8_t* end;
  bool failed;
};

static uint32_t TakeByte(RecordReader* reader) {
  if (reader->at >= reader->end) {
    reader->failed = true;
    return 0;
  }
  return *reader->at++;
}

static uint32_t TakeWord(RecordReader* reader) {
  uint32_t low = TakeByte(reader);
  return low | TakeByte(reader) << 8;
}

static const char* TakeText(RecordReader* reader) {
  const char* text = (const char*)reader->at;
  while (TakeByte(reader)) {
  }
  return reader->failed ? "" : text;
}

// Counts the bytes of a template while `out` is null, and writes them into `out` once it is set.
struct TemplateWriter {
  uint8_t* out;
  uint32_t size;
};

static void PutWord(TemplateWriter* writer, uint32_t value) {
  if (writer->out) {
    writer->out[writer->size] = (uint8_t)value;
    writer->out[writer->size + 1] = (uint8_t)(value >> 8);
  }
  writer->size += 2;
}

static void PutDword(TemplateWriter* writer, uint32_t value) {
  PutWord(writer, value);
  PutWord(writer, value >> 16);
}

// Templates hold UTF-16; the packed texts are ASCII, so each byte widens as it is.
static void PutText(TemplateWriter* writer, const char* text) {
  do {
    PutWord(writer, (uint8_t)*text);
  } while (*text++);
}

// The bytes skipped are zero already: the block comes zero-filled.
static void AlignToDword(TemplateWriter* writer) { writer->size = (writer->size + 3) & ~3u; }

static void PutClass(TemplateWriter* writer, uint32_t window_class) {
  if (window_class >= kButtonAtom) {
    PutWord(writer, 0xFFFF);
    PutWord(writer, window_class);
    return;
  }
  const char* name = kClassNames;
  for (uint32_t i = 1; i < window_class; ++i) {
    while (*name++) {
    }
  }
  PutText(writer, name);
}

static uint32_t ControlStyle(uint32_t kind, uint32_t flags) {
  uint32_t style = kChild | kVisible | kControlStyles[kind];
  if (flags & kHidden) style &= ~kVisible;
  if (flags & kDisabled) style |= kDisabledStyle;
  if (flags & kSorted) style |= kControlClasses[kind] == kListBoxAtom ? kListSort : kComboSort;
  if (flags & kNoPrefix) style |= kStaticNoPrefix;
  return style;
}

// The packed numbers stand in template order (ui/dialog_format.h).
static void CopyWords(RecordReader* body, TemplateWriter* writer, uint32_t count) {
  while (count--) PutWord(writer, TakeWord(body));
}

struct TemplateFont {
  uint32_t points;
  const char* face;
};

// One pass over a template's body. False when the body is damaged: it ends early, names an unknown
// kind, or holds bytes after its last control. A read past the end gives zeros and an empty text, so
// the pass runs on to the check at its end without leaving the body or the tables.
static bool WriteTemplate(RecordReader body, const TemplateFont* font, TemplateWriter* writer) {
  uint32_t kind = TakeByte(&body);
  uint32_t count = TakeByte(&body);
  if (kind >= kDialogKindCount) return false;
  PutDword(writer, kDialogStyles[kind]);
  PutDword(writer, kind == kFrameDialog ? kControlParent : 0);  // the frame hands the tab key to its page
  PutWord(writer, count);
  PutDword(writer, 0);  // x and y: centred, or the parent's origin
  CopyWords(&body, writer, 2);  // width, height
  PutDword(writer, 0);  // no menu, the system's dialog class
  PutText(writer, TakeText(&body));
  PutWord(writer, font->points);
  PutText(writer, font->face);

  for (uint32_t i = 0; i < count; ++i) {
    uint32_t control_kind = TakeByte(&body);
    uint32_t flags = TakeByte(&body);
    if (control_kind >= kControlKindCount) return false;
    AlignToDword(writer);
    PutDword(writer, ControlStyle(control_kind, flags));
    PutDword(writer, 0);
    CopyWords(&body, writer, 5);  // x, y, width, height, id
    PutClass(writer, kControlClasses[control_kind]);
    PutText(writer, TakeText(&body));
    PutWord(writer, 0);  // no creation data
  }
  return !body.failed && body.at == body.end;
}

bool OpenDialogCatalogue(const uint8_t* blob, uint32_t blob_size, DialogCatalogue* catalogue) {
  catalogue->bytes = nullptr;
  catalogue->size = 0;
  if (!blob || !blob_size || blob_size > kMaxCatalogueSize) return false;
  catalogue->bytes = blob;
  catalogue->size = blob_size;
  return true;
}

void CloseDialogCatalogue(DialogCatalogue* catalogue) {
  catalogue->bytes = nullptr;
  catalogue->size = 0;
}

void* BuildDialogTemplate(const DialogCatalogue* catalogue, uint32_t id, uint32_t* size) {
  if (!catalogue->bytes) return nullptr;
  RecordReader reader = {catalogue->bytes, catalogue->bytes + catalogue->size, false};
  TemplateFont font;
  font.points = TakeByte(&reader);
  font.face = TakeText(&reader);
  uint32_t body_size;
  for (;;) {
    uint32_t record_id = TakeWord(&reader);
    body_size = TakeWord(&reader);
    if (reader.failed || body_size > (uint32_t)(reader.end - reader.at)) return nullptr;
    if (record_id == id) break;
    reader.at += body_size;
  }
  RecordReader body = {reader.at, reader.at + body_size, false};
  TemplateWriter writer = {nullptr, 0};
  if (!WriteTemplate(body, &font, &writer)) return nullptr;
  uint8_t* block = (uint8_t*)AllocateZeroed(writer.size);
  if (!block) return nullptr;
  writer.out = block;
  writer.size = 0;
  WriteTemplate(body, &font, &writer);
  if (size) *size = writer.size;
  return block;
}

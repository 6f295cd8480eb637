// The expander of the packed dialog templates: the DLGTEMPLATE it builds, read back by the rules the
// system reads it with (DWORD-aligned items, the font record, class atoms, UTF-16 texts), and what it
// does with short, damaged and cut-off blobs and catalogues.
#include "ui/dialog_templates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "dialog_packer.h"
#include "little_endian.h"
#include "ui/dialog_descriptions.h"
#include "ui/dialog_ids.h"

namespace {

// A DLGTEMPLATE and its items as the system's dialog manager reads them.
struct ReadItem {
  size_t offset;
  uint32_t style, ex_style;
  uint16_t x, y, width, height, id;
  uint16_t class_atom;  // 0 when the class is named
  std::string class_name;
  std::string text;
};

struct ReadTemplate {
  uint32_t style, ex_style;
  uint16_t x, y, width, height;
  std::string caption;
  uint16_t points;
  std::string face;
  std::vector<ReadItem> items;
  size_t end;  // one past the last byte the reader took
};

class TemplateReader {
 public:
  TemplateReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool Read(ReadTemplate& out) {
    out.style = Dword();
    out.ex_style = Dword();
    uint16_t count = Word();
    out.x = Word();
    out.y = Word();
    out.width = Word();
    out.height = Word();
    if (Word() != 0 || Word() != 0) return Fail("a menu or a class of its own");
    out.caption = Text();
    out.points = Word();
    out.face = Text();
    for (uint16_t i = 0; i < count && ok_; ++i) {
      at_ = (at_ + 3) & ~size_t(3);
      ReadItem item;
      item.offset = at_;
      item.style = Dword();
      item.ex_style = Dword();
      item.x = Word();
      item.y = Word();
      item.width = Word();
      item.height = Word();
      item.id = Word();
      item.class_atom = 0;
      if (Peek() == 0xFFFF) {
        Word();
        item.class_atom = Word();
      } else {
        item.class_name = Text();
      }
      item.text = Text();
      if (Word() != 0) return Fail("creation data");
      out.items.push_back(item);
    }
    out.end = at_;
    return ok_;
  }

  std::string error;

 private:
  bool Fail(const std::string& what) {
    if (ok_) error = what + " at offset " + std::to_string(at_);
    ok_ = false;
    return false;
  }
  uint16_t Peek() { return at_ + 2 <= size_ ? (uint16_t)(bytes_[at_] | bytes_[at_ + 1] << 8) : 0; }
  uint16_t Word() {
    if (at_ + 2 > size_) {
      Fail("the end of the block");
      return 0;
    }
    uint16_t value = Peek();
    at_ += 2;
    return value;
  }
  uint32_t Dword() {
    uint32_t low = Word();
    return low | (uint32_t)Word() << 16;
  }
  // Characters beyond one byte show as '?': the expander must never make one.
  std::string Text() {
    std::string text;
    for (uint16_t c = Word(); c && ok_; c = Word()) text += c < 0x100 ? (char)c : '?';
    return text;
  }

  const uint8_t* bytes_;
  size_t size_;
  size_t at_ = 0;
  bool ok_ = true;
};

struct BuiltTemplate {
  std::vector<uint8_t> bytes;
  bool built = false;
};

BuiltTemplate Build(const DialogCatalogue& catalogue, uint32_t id) {
  BuiltTemplate result;
  uint32_t size = 0;
  void* block = BuildDialogTemplate(&catalogue, id, &size);
  if (!block) return result;
  const uint8_t* bytes = (const uint8_t*)block;
  result.bytes.assign(bytes, bytes + size);
  result.built = true;
  FreeMemory(block);
  return result;
}

tlv::Bytes Catalogue(const std::vector<DialogDescription>& dialogs) {
  tlv::Bytes catalogue;
  std::string error;
  EXPECT_TRUE(tlv::PackDialogCatalogue(DialogTemplateFont(), dialogs, catalogue, error)) << error;
  return catalogue;
}

// Owns an opened catalogue and the bytes it is used from.
struct OpenCatalogue {
  explicit OpenCatalogue(const tlv::Bytes& blob) : bytes(blob) {
    opened = OpenDialogCatalogue(bytes.data(), (uint32_t)bytes.size(), &catalogue);
  }
  ~OpenCatalogue() { CloseDialogCatalogue(&catalogue); }
  tlv::Bytes bytes;
  DialogCatalogue catalogue;
  bool opened;
};

// A catalogue used in place, from a block of exactly its size, so that AddressSanitizer reports any
// read past its end.
struct ExactCatalogue {
  explicit ExactCatalogue(const tlv::Bytes& bytes) : copy(new uint8_t[bytes.empty() ? 1 : bytes.size()]) {
    std::copy(bytes.begin(), bytes.end(), copy.get());
    catalogue = {copy.get(), (uint32_t)bytes.size()};
  }
  std::unique_ptr<uint8_t[]> copy;
  DialogCatalogue catalogue;
};

// The class each kind must be created with: the system's atoms, or the name.
struct ExpectedClass {
  uint16_t atom;
  const char* name;
};

ExpectedClass ClassOf(ControlKind kind) {
  switch (kind) {
    case kPushButton:
    case kDefaultButton:
    case kCheckBox:
    case kGroupBox:
      return {0x0080, ""};
    case kEdit:
      return {0x0081, ""};
    case kStaticLeft:
    case kStaticRight:
    case kStaticCenter:
    case kStaticNoWrap:
    case kEtchedLine:
    case kIcon:
      return {0x0082, ""};
    case kListBox:
      return {0x0083, ""};
    case kComboDropDown:
    case kComboDropDownList:
      return {0x0085, ""};
    case kProgressBar:
      return {0, "msctls_progress32"};
    case kTreeView:
      return {0, "SysTreeView32"};
    case kRichEdit:
      return {0, "RICHEDIT"};
    default:
      return {0xFFFF, "?"};
  }
}

const uint32_t kDsSetFont = 0x40;
const uint32_t kWsVisible = 0x10000000;
const uint32_t kWsDisabled = 0x08000000;

// Every template of the program, built from the blob the build makes, reads back as its description.
TEST(DialogTemplates, EveryDescribedTemplateReadsBackAsDescribed) {
  OpenCatalogue packed(Catalogue(DialogDescriptions()));
  ASSERT_TRUE(packed.opened);
  for (const DialogDescription& dialog : DialogDescriptions()) {
    SCOPED_TRACE("template " + std::to_string(dialog.id));
    BuiltTemplate built = Build(packed.catalogue, dialog.id);
    ASSERT_TRUE(built.built);
    ReadTemplate read;
    TemplateReader reader(built.bytes.data(), built.bytes.size());
    ASSERT_TRUE(reader.Read(read)) << reader.error;
    EXPECT_EQ(read.end, built.bytes.size());  // no slack, nothing cut off
    EXPECT_TRUE(read.style & kDsSetFont);
    EXPECT_EQ(read.points, 8);
    EXPECT_EQ(read.face, "MS Sans Serif");
    EXPECT_EQ(read.width, dialog.width);
    EXPECT_EQ(read.height, dialog.height);
    EXPECT_EQ(read.caption, dialog.caption);
    ASSERT_EQ(read.items.size(), dialog.controls.size());
    for (size_t i = 0; i < read.items.size(); ++i) {
      const ReadItem& item = read.items[i];
      const ControlDescription& control = dialog.controls[i];
      SCOPED_TRACE("control " + std::to_string(i));
      EXPECT_EQ(item.offset % 4, 0u);
      EXPECT_EQ(item.id, control.id);
      EXPECT_EQ(item.x, control.x);
      EXPECT_EQ(item.y, control.y);
      EXPECT_EQ(item.width, control.width);
      EXPECT_EQ(item.height, control.height);
      EXPECT_EQ(item.text, control.text);
      EXPECT_EQ(item.class_atom, ClassOf(control.kind).atom);
      EXPECT_EQ(item.class_name, ClassOf(control.kind).name);
      EXPECT_EQ((item.style & kWsVisible) == 0, (control.flags & kHidden) != 0);
      EXPECT_EQ((item.style & kWsDisabled) != 0, (control.flags & kDisabled) != 0);
    }
  }
  EXPECT_FALSE(Build(packed.catalogue, 9999).built);
  EXPECT_FALSE(Build(packed.catalogue, 0x10000 + kWizardFrame).built);  // ids are 16 bits
}

// One small template, byte for byte as the documented DLGTEMPLATE layout has it.
TEST(DialogTemplates, BuildsTheDocumentedLayout) {
  DialogDescription box = {7, kModalDialog, 100, 50, "Hi", {
      {kDefaultButton, 1, 1, 2, 3, 4, "OK"},
      {kProgressBar, 1023, 5, 6, 7, 8, "", kHidden},
  }};
  ExactCatalogue catalogue(Catalogue({box}));

  auto text = [](tlv::Bytes& out, const std::string& value) {
    for (char c : value) tlv::AppendU16(out, (uint8_t)c);
    tlv::AppendU16(out, 0);
  };
  tlv::Bytes expected;
  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_3DLOOK | DS_SETFONT
  tlv::AppendU32(expected, 0x80000000 | 0x00C00000 | 0x00080000 | 0x80 | 0x800 | 0x04 | 0x40);
  tlv::AppendU32(expected, 0);  // extended style
  tlv::AppendU16(expected, 2);  // items
  for (uint16_t value : {0, 0, 100, 50}) tlv::AppendU16(expected, value);
  tlv::AppendU16(expected, 0);  // menu
  tlv::AppendU16(expected, 0);  // class
  text(expected, "Hi");
  tlv::AppendU16(expected, 8);
  text(expected, "MS Sans Serif");
  ASSERT_EQ(expected.size(), 58u);
  expected.resize(60);  // the first item starts on a DWORD
  // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON
  tlv::AppendU32(expected, 0x40000000 | 0x10000000 | 0x00010000 | 0x01);
  tlv::AppendU32(expected, 0);
  for (uint16_t value : {1, 2, 3, 4, 1}) tlv::AppendU16(expected, value);
  tlv::AppendU16(expected, 0xFFFF);
  tlv::AppendU16(expected, 0x0080);
  text(expected, "OK");
  tlv::AppendU16(expected, 0);  // no creation data
  ASSERT_EQ(expected.size(), 90u);
  expected.resize(92);
  // WS_CHILD | WS_BORDER, not visible
  tlv::AppendU32(expected, 0x40000000 | 0x00800000);
  tlv::AppendU32(expected, 0);
  for (uint16_t value : {5, 6, 7, 8, 1023}) tlv::AppendU16(expected, value);
  text(expected, "msctls_progress32");
  text(expected, "");
  tlv::AppendU16(expected, 0);

  BuiltTemplate built = Build(catalogue.catalogue, 7);
  ASSERT_TRUE(built.built);
  EXPECT_EQ(built.bytes, expected);
}

// No catalogue, or one larger than any the program carries, does not open, and a catalogue that did
// not open builds nothing.
TEST(DialogCatalogue, RefusesNoCatalogueAndAnOversizedOne) {
  const tlv::Bytes good = Catalogue(DialogDescriptions());
  struct Case {
    const char* name;
    const uint8_t* bytes;
    uint32_t size;
  } cases[] = {
      {"null", nullptr, 100},
      {"empty", good.data(), 0},
      {"beyond the limit", good.data(), kMaxCatalogueSize + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogCatalogue catalogue = {(uint8_t*)1, 99};
    EXPECT_FALSE(OpenDialogCatalogue(c.bytes, c.size, &catalogue));
    EXPECT_EQ(catalogue.bytes, nullptr);
    EXPECT_EQ(catalogue.size, 0u);
    EXPECT_EQ(BuildDialogTemplate(&catalogue, kWizardFrame, nullptr), nullptr);
    CloseDialogCatalogue(&catalogue);
  }
}

// A catalogue whose records are wrong: the damaged template is refused, the ones before it still
// build.
TEST(DialogTemplates, RefusesDamagedRecords) {
  DialogDescription first = {1, kModalDialog, 10, 10, "A", {{kStaticLeft, 5, 0, 0, 1, 1, "x"}}};
  DialogDescription second = {2, kPageDialog, 20, 20, "B", {
      {kPushButton, 6, 0, 0, 1, 1, "y"}, {kEdit, 7, 0, 0, 1, 1, "z"}}};
  const tlv::Bytes good = Catalogue({first, second});
  const size_t font = 1 + sizeof("MS Sans Serif");
  const size_t second_record = font + 4 + 6 + 2 + (12 + 2);
  const size_t second_body = second_record + 4;
  const size_t second_count = second_body + 1;
  const size_t first_control = second_body + 6 + 2;
  ASSERT_EQ(good[second_record], 2);
  ASSERT_EQ(good[second_count], 2);

  auto changed = [&](size_t offset, uint8_t value) {
    tlv::Bytes bytes = good;
    bytes[offset] = value;
    return bytes;
  };
  tlv::Bytes trailing = good;
  trailing.push_back(0);
  trailing[second_record + 2] += 1;  // the body size takes in the extra byte
  tlv::Bytes unterminated = good;
  unterminated.pop_back();  // the last text loses its NUL
  unterminated[second_record + 2] -= 1;
  tlv::Bytes cut_record = good;
  cut_record.pop_back();  // the body size runs past the end
  struct Case {
    const char* name;
    tlv::Bytes catalogue;
  } cases[] = {
      {"unknown dialog kind", changed(second_body, kDialogKindCount)},
      {"unknown control kind", changed(first_control, kControlKindCount)},
      {"one control more than there is", changed(second_count, 3)},
      {"one control less than there is", changed(second_count, 1)},
      {"bytes after the last control", trailing},
      {"a text without its end", unterminated},
      {"a body past the end", cut_record},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExactCatalogue catalogue(c.catalogue);
    EXPECT_TRUE(Build(catalogue.catalogue, 1).built);
    EXPECT_FALSE(Build(catalogue.catalogue, 2).built);
  }

  tlv::Bytes no_font_end(good.begin(), good.begin() + 5);  // the face name never ends
  ExactCatalogue catalogue(no_font_end);
  EXPECT_FALSE(Build(catalogue.catalogue, 1).built);
}

// However a catalogue is cut or changed, building stays inside it and what is built reads back whole.
TEST(DialogTemplates, SurvivesEveryCutAndEveryChangedByte) {
  const std::vector<DialogDescription>& all = DialogDescriptions();
  const tlv::Bytes good = Catalogue({all.front(), all.back()});
  const uint32_t ids[] = {all.front().id, all.back().id};
  auto check = [&](const tlv::Bytes& bytes) {
    ExactCatalogue catalogue(bytes);
    for (uint32_t id : ids) {
      BuiltTemplate built = Build(catalogue.catalogue, id);
      if (!built.built) continue;
      ReadTemplate read;
      TemplateReader reader(built.bytes.data(), built.bytes.size());
      reader.Read(read);
      EXPECT_EQ(read.end, built.bytes.size()) << reader.error;
    }
  };
  for (size_t length = 0; length < good.size(); ++length) {
    check(tlv::Bytes(good.begin(), good.begin() + length));
  }
  for (size_t offset = 0; offset < good.size(); ++offset) {
    for (uint8_t change : {0x01, 0x80, 0xFF}) {
      tlv::Bytes bytes = good;
      bytes[offset] ^= change;
      check(bytes);
    }
  }
}

}  // namespace

#include "dialog_packer.h"

#include <cstdio>
#include <set>

#include "zlib_deflate.h"

namespace tlv {

namespace {

// Dialog units are 16-bit signed in a DLGTEMPLATE.
constexpr unsigned kMaxUnits = 0x7FFF;
constexpr std::size_t kMaxControls = 255;
constexpr std::size_t kMaxBody = 0xFFFF;

std::string DialogName(const DialogDescription& dialog) {
  return "dialog " + std::to_string(dialog.id);
}

std::string ControlName(const DialogDescription& dialog, std::size_t index) {
  return DialogName(dialog) + ", control " + std::to_string(index) + " (id " +
         std::to_string(dialog.controls[index].id) + ")";
}

// The expander widens a text byte by byte, which is right only for ASCII; control characters have no
// business in a template.
bool IsPrintableAscii(const char* text) {
  for (const char* c = text; *c; ++c) {
    if (*c < 0x20 || *c > 0x7E) return false;
  }
  return true;
}

bool CheckText(const char* text, const std::string& where, std::string& error) {
  if (text == nullptr) {
    error = where + ": no text (use \"\" for none)";
    return false;
  }
  if (!IsPrintableAscii(text)) {
    error = where + ": the text holds a character outside printable ASCII";
    return false;
  }
  return true;
}

bool IsStatic(ControlKind kind) {
  return kind == kStaticLeft || kind == kStaticRight || kind == kStaticCenter || kind == kStaticNoWrap;
}

bool IsList(ControlKind kind) {
  return kind == kListBox || kind == kComboDropDown || kind == kComboDropDownList;
}

bool CheckControl(const DialogDescription& dialog, std::size_t index, std::string& error) {
  const ControlDescription& control = dialog.controls[index];
  const std::string where = ControlName(dialog, index);
  if (control.kind >= kControlKindCount) {
    error = where + ": unknown control kind " + std::to_string(control.kind);
    return false;
  }
  if (control.flags & ~kKnownControlFlags) {
    error = where + ": unknown flags";
    return false;
  }
  if ((control.flags & kSorted) && !IsList(control.kind)) {
    error = where + ": only list boxes and combo boxes can be sorted";
    return false;
  }
  if ((control.flags & kNoPrefix) && !IsStatic(control.kind)) {
    error = where + ": only text statics take the no-prefix flag";
    return false;
  }
  if (control.x > kMaxUnits || control.y > kMaxUnits || control.width > kMaxUnits ||
      control.height > kMaxUnits) {
    error = where + ": a position or size beyond 32767 dialog units";
    return false;
  }
  return CheckText(control.text, where, error);
}

bool CheckDialog(const DialogDescription& dialog, std::string& error) {
  if (dialog.kind >= kDialogKindCount) {
    error = DialogName(dialog) + ": unknown dialog kind " + std::to_string(dialog.kind);
    return false;
  }
  if (dialog.width > kMaxUnits || dialog.height > kMaxUnits) {
    error = DialogName(dialog) + ": a size beyond 32767 dialog units";
    return false;
  }
  if (dialog.controls.size() > kMaxControls) {
    error = DialogName(dialog) + ": more than 255 controls";
    return false;
  }
  if (!CheckText(dialog.caption, DialogName(dialog) + " caption", error)) return false;
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    if (!CheckControl(dialog, i, error)) return false;
  }
  return true;
}

}  // namespace

bool PackDialogRecord(const DialogDescription& dialog, Bytes& out, std::string& error) {
  if (!CheckDialog(dialog, error)) return false;
  Bytes body;
  AppendU8(body, dialog.kind);
  AppendU8(body, static_cast<std::uint8_t>(dialog.controls.size()));
  AppendU16(body, dialog.width);
  AppendU16(body, dialog.height);
  AppendString(body, dialog.caption);
  for (const ControlDescription& control : dialog.controls) {
    AppendU8(body, control.kind);
    AppendU8(body, control.flags);
    AppendU16(body, control.x);
    AppendU16(body, control.y);
    AppendU16(body, control.width);
    AppendU16(body, control.height);
    AppendU16(body, control.id);
    AppendString(body, control.text);
  }
  if (body.size() > kMaxBody) {
    error = DialogName(dialog) + ": its record is larger than 65535 bytes";
    return false;
  }
  AppendU16(out, dialog.id);
  AppendU16(out, static_cast<std::uint16_t>(body.size()));
  AppendBytes(out, body);
  return true;
}

bool PackDialogCatalogue(const DialogFont& font, const std::vector<DialogDescription>& dialogs,
                         Bytes& out, std::string& error) {
  out.clear();
  if (!CheckText(font.face, "the font face", error)) return false;
  AppendU8(out, font.points);
  AppendString(out, font.face);
  std::set<std::uint16_t> ids;
  for (const DialogDescription& dialog : dialogs) {
    if (!ids.insert(dialog.id).second) {
      error = DialogName(dialog) + ": the id is used twice";
      return false;
    }
    if (!PackDialogRecord(dialog, out, error)) return false;
  }
  if (out.size() > kMaxCatalogueSize) {
    error = "the catalogue is larger than the expander accepts (" + std::to_string(kMaxCatalogueSize) +
            " bytes)";
    return false;
  }
  return true;
}

std::string DialogBlobSource(const Bytes& blob) {
  std::string source =
      "// Made by the dialog packer (builder/dialog_pack) from ui/dialog_descriptions.cpp; do not edit.\n"
      "#include \"ui/dialog_blob.h\"\n\n"
      "const uint8_t kDialogBlob[] = {";
  char number[16];
  for (std::size_t i = 0; i < blob.size(); ++i) {
    std::snprintf(number, sizeof number, "%s0x%02x,", i % 16 ? " " : "\n  ", blob[i]);
    source += number;
  }
  source += "\n};\n\nconst uint32_t kDialogBlobSize = sizeof kDialogBlob;\n";
  return source;
}

}  // namespace tlv

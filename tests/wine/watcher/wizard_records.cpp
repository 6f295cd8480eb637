/*
 * Formats the wizard driver's records in the watcher's line format: a leading tag, then
 * tab-separated fields. Texts pass through EscapeField, booleans become 0 or 1, and rectangles
 * become left,top,right,bottom.
 */
#include "wizard_records.h"

#include "watcher_records.h"

namespace {

std::string Flag(bool value) { return value ? "1" : "0"; }

// RECT {10, 20, 110, 70} reads "10,20,110,70". The coordinates are signed, so a negative one keeps
// its minus sign.
std::string FormatRect(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

}  // namespace

std::string FormatStateRecord(const std::wstring& label) { return "STATE\t" + EscapeField(label); }

std::string FormatWindowRecord(const std::wstring& role, const std::wstring& class_name, const std::wstring& caption,
                               bool visible, bool enabled, const RECT& rect) {
  return "WINDOW\t" + EscapeField(role) + "\t" + EscapeField(class_name) + "\t" + EscapeField(caption) + "\t" +
         Flag(visible) + "\t" + Flag(enabled) + "\t" + FormatRect(rect);
}

std::string FormatControlRecord(const ObservedControl& control) {
  std::string record = "CONTROL\t" + EscapeField(control.role) + "\t" + std::to_string(control.id) + "\t" +
                       EscapeField(control.class_name) + "\t" + EscapeField(control.text) + "\t" +
                       Flag(control.visible) + "\t" + Flag(control.enabled) + "\t" + std::to_string(control.checked) +
                       "\t" + std::to_string(control.selected) + "\t" + std::to_string(control.value) + "\t" +
                       FormatRect(control.rect);
  // The items come last, one escaped field each, so the number of fields varies with the list; a
  // control with no items ends at its rectangle.
  for (const std::wstring& item : control.items) record += "\t" + EscapeField(item);
  return record;
}

std::string FormatEndRecord() { return "END"; }

std::string FormatShotRecord(const std::wstring& name) { return "SHOT\t" + EscapeField(name); }

std::string FormatHandshakeRecord(const std::wstring& name) { return "HANDSHAKE\t" + EscapeField(name); }

// The number is written in decimal ahead of the escaped verb; FAILED uses the same order for its
// message.
std::string FormatStepRecord(int number, const std::wstring& verb) {
  return "STEP\t" + std::to_string(number) + "\t" + EscapeField(verb);
}

std::string FormatFailedRecord(int number, const std::wstring& message) {
  return "FAILED\t" + std::to_string(number) + "\t" + EscapeField(message);
}

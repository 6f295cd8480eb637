#include <string.h>

#include "base/chars.h"
#include "base/columns.h"
#include "base/memory.h"
#include "base/root_names.h"
#include "base/text.h"
#include "package/folder_macros.h"
#include "package/package_state.h"
#include "package/product_record.h"
#include "package/settings_loader.h"
#include "package/settings_records.h"
#include "package/variables.h"
#include "system/fonts.h"
#include "system/registry_value.h"

const int kCompactDialogSet = 20;

static void CopyFaceName(char* field, const char* face) {
  int length = TextLength(face);
  if (length > kFaceNameSize - 1) length = kFaceNameSize - 1;
  memcpy(field, face, (size_t)length);
  field[length] = 0;
}

// "face,0xRRGGBB": an empty face means Tahoma, a face the system lacks falls back to MS Sans Serif.
static void LoadFont(const char* text, char* face, uint32_t* colour) {
  SplitColumns(text, false);
  const char* name = GetColumn(0);
  CopyFaceName(face, *name ? name : "Tahoma");
  if (!IsFontInstalled(face)) CopyFaceName(face, "MS Sans Serif");
  *colour = SwapRedAndBlue((uint32_t)GetColumnNumber(1));
}

// "root,key,value name": a product installed before goes back where its own registry value says.
static void LookUpPreviousInstall(const char* lookup) {
  SplitColumns(lookup, false);
  uint32_t root = FindRootByName(GetColumn(0));
  if (!root) return;
  char* path = (char*)ReadRegistryValue(root, GetColumn(1), GetColumn(2), nullptr);
  if (path) SetVariable("%InstallPath%", path);
  FreeMemory(path);
}

static void LoadAfterInstallProgram(int number, const char* program) {
  char*& field = g_package.after_install_programs[number];
  FreeMemory(field);
  field = ReplaceFolderMacros(program);
  g_package.launch_after_install[number] = field && *field;
}

// Fields: short and full name, body font, page body and frame colours, title font, header colour,
// look flags, previous-install lookup, the two after-install programs, install and extra flags.
void LoadProductRecord(const RecordFields& fields) {
  const char* full_name = FieldText(fields, 1);
  ReplaceText(g_package.short_product_name, FieldText(fields, 0));
  ReplaceText(g_package.full_product_name, full_name);
  LoadFont(FieldText(fields, 2), g_package.body_font_face, &g_package.body_font_colour);
  g_package.page_body_colour = (uint32_t)fields.value[3];
  g_package.frame_colour = (uint32_t)fields.value[4];
  LoadFont(FieldText(fields, 5), g_package.title_font_face, &g_package.title_font_colour);
  g_package.header_colour = (uint32_t)fields.value[6];
  g_package.look_flags = (uint8_t)fields.value[7];
  LookUpPreviousInstall(FieldText(fields, 8));
  LoadAfterInstallProgram(0, FieldText(fields, 9));
  LoadAfterInstallProgram(1, FieldText(fields, 10));
  uint8_t install_flags = (uint8_t)fields.value[11];
  g_package.install_flags = install_flags;
  g_package.dialog_set = install_flags & kCompactDialogsFlag ? kCompactDialogSet : 0;
  uint8_t extra_flags = (uint8_t)fields.value[12];
  g_package.extra_flags = extra_flags;
  g_package.integrity_check = (extra_flags & kVerifyChecksumFlag) != 0;
  FreeMemory(g_package.setup_caption);
  g_package.setup_caption = ConcatenateTexts(full_name, " Setup");
}

/*
 * Defines the one shared package state and sets the values it holds when no settings record
 * changes them.
 */
#include "package/package_state.h"

#include <string.h>

PackageState g_package;

static const char kDefaultFace[] = "MS Sans Serif";

void SetPackageDefaults() {
  g_package.integrity_check = 1;
  g_package.current_language = 9;
  g_package.palette_extra_colour = 0x00C88C00;
  // sizeof counts the terminating zero, so the face name is copied complete and fits the 32-byte
  // field.
  memcpy(g_package.body_font_face, kDefaultFace, sizeof(kDefaultFace));
  memcpy(g_package.title_font_face, kDefaultFace, sizeof(kDefaultFace));
  g_package.page_body_colour = kSystemButtonFaceColour;
  g_package.look_flags = kBackgroundTitleBarFlag;
}

// The program's dialog templates as readable data. Only build-time and test code compiles this (it
// uses the standard library); the program carries the packed form that the dialog packer makes of it.
#pragma once

#include <stdint.h>

#include <vector>

#include "ui/dialog_format.h"

struct ControlDescription {
  ControlKind kind;
  uint16_t id;
  uint16_t x, y, width, height;  // dialog units
  const char* text;
  uint8_t flags = 0;  // kHidden, kDisabled, kSorted, kNoPrefix
};

struct DialogDescription {
  uint16_t id;
  DialogKind kind;
  uint16_t width, height;  // dialog units
  const char* caption;
  std::vector<ControlDescription> controls;
};

struct DialogFont {
  uint8_t points;
  const char* face;
};

// The font of every template.
DialogFont DialogTemplateFont();

// Every template of the program, in id order.
const std::vector<DialogDescription>& DialogDescriptions();

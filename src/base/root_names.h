// Short names of the predefined registry roots: "HKCR" .. "HKDD" for kRootClassesRoot .. kRootDynData.
#pragma once

#include <stdint.h>

// The predefined key for a short name (case-insensitive), or 0 for an unknown name.
uint32_t FindRootByName(const char* name);

// The short name of a predefined key or root number (top bit ignored); "" when out of range.
const char* RootName(uint32_t root);

// Font families of the system.
#pragma once

const int kFaceNameSize = 32;  // a face name with its terminator, as fonts take it

// True when a font family of that name exists for the ANSI character set.
bool IsFontInstalled(const char* face);

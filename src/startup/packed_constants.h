// The program's constants (texts, tables, dialog templates) travel deflated inside the program file
// and are unpacked into their own section before anything reads them: they deflate to half their size,
// and every reference to them still points where the linker put them.
#pragma once

// Unpacks the constants in place and makes their section read-only again. Constants that do not
// unpack to their recorded size and checksum mean a damaged program: it says so and ends. A program
// that was linked but not packed (its record is empty) is left as it is.
void UnpackConstants();

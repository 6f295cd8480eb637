// The handles that name the running process and thread. Their values are fixed by the system
// (GetCurrentProcess and GetCurrentThread return nothing else): spelling them out spares two imports.
#pragma once

#include <windows.h>

inline HANDLE OwnProcess() { return (HANDLE)(LONG_PTR)-1; }
inline HANDLE OwnThread() { return (HANDLE)(LONG_PTR)-2; }

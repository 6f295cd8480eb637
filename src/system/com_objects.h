// Objects of the system's component model, with ole32 loaded at run time: the stub imports nothing that
// only a few optional features need.
#pragma once

// The system's GUID structure; declared here so that callers need not see the windows header, whose
// macros rename some of this program's own functions.
struct _GUID;

// Loads ole32 and initialises COM for the calling thread; false when either fails (EndComObjects is
// still to be called). Every CreateComObject call of the thread comes between the two.
bool BeginComObjects();
void EndComObjects();

// An in-process object of the class with the interface asked for; null when there is none.
void* CreateComObject(const _GUID& class_id, const _GUID& interface_id);

// Reading an open file at an offset (the program's own file, through its handle), and closing handles.
#pragma once

#include <stdint.h>

// Bytes read (fewer at the end of the file), or -1 when the seek or the read fails.
int32_t ReadFileAt(void* file, uint64_t offset, void* buffer, uint32_t size);

// False when the size cannot be obtained.
bool GetFileSize64(void* file, uint64_t* size);

// Closes the handle unless it is null, and forgets it: safe to call again.
void CloseIfOpen(void*& handle);

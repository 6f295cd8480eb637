// Reading an open file at an offset (the program's own file, through its handle), and closing handles.
#pragma once

#include <stdint.h>

// Bytes read (fewer at the end of the file), or -1 when the seek or the read fails.
int32_t ReadFileAt(void* file, uint64_t offset, void* buffer, uint32_t size);

// False when the size cannot be obtained.
bool GetFileSize64(void* file, uint64_t* size);

// New string: the whole file with a zero byte after it; null when it cannot be opened or read whole, or
// holds more than `most` bytes.
char* ReadWholeFile(const char* path, uint32_t most);

// Closes the handle unless it is null, and forgets it: safe to call again.
void CloseIfOpen(void*& handle);

// The run's account for support ("/LOG=file"), plain text appended to the file the command line names:
// the command line, every install-log line, every message with the answer it got, and the exit code.
// StartRunLog opens the file (made when missing) and writes the command line; false when it cannot.
// The others do nothing without an open run log.
bool StartRunLog();
void AppendToRunLog(const char* text);  // line feeds become CR LF
void FinishRunLog(uint32_t exit_code);

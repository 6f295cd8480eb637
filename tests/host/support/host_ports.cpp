#include "host_ports.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "install/message_box.h"
#include "package/chars.h"
#include "package/file_io.h"
#include "package/memory.h"
#include "ui/progress_bar.h"

void* AllocateZeroed(size_t size) { return calloc(1, size ? size : 1); }
void FreeMemory(void* block) { free(block); }

char UpperChar(char c) { return (char)toupper((unsigned char)c); }
void UpperText(char* text) {
  for (; *text; ++text) *text = UpperChar(*text);
}
int TextLength(const char* text) { return text ? (int)strlen(text) : 0; }
bool TextEquals(const char* a, const char* b) { return strcmp(a, b) == 0; }
bool TextEqualsNoCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

int32_t ReadFileAt(void* file, uint64_t offset, void* buffer, uint32_t size) {
  MemoryFile* f = (MemoryFile*)file;
  ++f->reads;
  f->read_sizes.push_back(size);
  if (f->reads == f->fail_read_number) return -1;
  if (offset >= f->size) return 0;
  size_t n = f->size - offset < size ? f->size - offset : size;
  memcpy(buffer, f->data + offset, n);
  return (int32_t)n;
}

bool GetFileSize64(void* file, uint64_t* size) {
  const MemoryFile* f = (const MemoryFile*)file;
  if (f->fail_size) return false;
  *size = f->size;
  return true;
}

std::vector<RecordedBox>& RecordedBoxes() {
  static std::vector<RecordedBox> boxes;
  return boxes;
}

int ShowMessage(void* owner, const char* caption, const char* format, const char* first,
                const char* second, const char* third, uint32_t style) {
  char text[1024];
  if (first) {
    snprintf(text, sizeof(text), format, first, second ? second : "", third ? third : "");
  } else {
    snprintf(text, sizeof(text), "%s", format);
  }
  RecordedBoxes().push_back({caption ? caption : "", text, style});
  return 1;
}

static uint32_t g_progress_position;

std::vector<uint32_t>& RecordedProgress() {
  static std::vector<uint32_t> positions;
  return positions;
}

void SetProgressStart(uint32_t position) { g_progress_position = position; }

uint32_t GetProgressPosition(void* bar) { return g_progress_position; }

void SetProgressPosition(void* bar, uint32_t position) {
  g_progress_position = position;
  RecordedProgress().push_back(position);
}

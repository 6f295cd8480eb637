/*
 * Wraps a pointer array whose items are heap copies owned by the list. Each change copies the text
 * before touching the array and frees that copy if the array refuses it, so a failure leaves the
 * list as it was.
 */
#include "base/string_list.h"

#include "base/chars.h"
#include "base/memory.h"
#include "base/text.h"

bool StringList::Create(int growth) {
  if (!handle_) handle_ = CreatePointerArray(growth);
  return handle_ != nullptr;
}

int StringList::Append(const char* text) {
  char* copy = nullptr;
  if (text) {
    copy = DuplicateText(text, 0);
    if (!copy) return -1;
  }
  // 0x7FFFFFFF is past any end, so InsertPointer appends.
  int index = InsertPointer(handle_, 0x7FFFFFFF, copy);
  if (index < 0) FreeMemory(copy);
  return index;
}

bool StringList::Set(int index, const char* text) {
  char* copy = nullptr;
  if (text) {
    copy = DuplicateText(text, 0);
    if (!copy) return false;
  }
  char* old = (char*)GetPointer(handle_, index);
  if (!SetPointer(handle_, index, copy)) {
    FreeMemory(copy);
    return false;
  }
  // The old text is freed only after SetPointer succeeded, so a failed grow keeps it.
  FreeMemory(old);
  return true;
}

char* StringList::Get(int index) const { return (char*)GetPointer(handle_, index); }

void StringList::Delete(int index) { FreeMemory(DeletePointer(handle_, index)); }

void StringList::Clear() {
  if (!handle_) return;
  for (int i = 0; i < handle_->count; ++i) FreeMemory(handle_->items[i]);
  DeleteAllPointers(handle_);
}

void StringList::Destroy() {
  Clear();
  DestroyPointerArray(handle_);
  handle_ = nullptr;
}

int StringList::FindNoCase(const char* text) const {
  for (int i = 0; i < Count(); ++i) {
    if (TextEqualsNoCase(Get(i), text)) return i;
  }
  return -1;
}

// A growable list of heap copies of strings; the list owns its items. Null items are allowed.
#pragma once

#include "base/pointer_array.h"

class StringList {
 public:
  // constexpr: global lists are constant data, with no constructor to run at start-up.
  constexpr StringList() : handle_(nullptr) {}

  bool Create(int growth);
  int Append(const char* text);              // index, or -1 on failure
  bool Set(int index, const char* text);     // grows the list with null items
  char* Get(int index) const;                // null beyond the end
  int FindNoCase(const char* text) const;    // index of the first item equal to text, letter case ignored; -1 if none
  void Delete(int index);
  void Clear();
  void Destroy();
  int Count() const { return handle_ ? handle_->count : 0; }
  bool IsCreated() const { return handle_ != nullptr; }

 private:
  PointerArray* handle_;
};

#pragma once
// The label of a list item, written unit by unit into the reader's buffer:
// the level text's own characters, and level numbers in their label kinds
// (ListLabelFormat). What does not fit is left out. How a level text names
// its level numbers is the format's (the .doc reader's codes 0-8, the .docx
// reader's "%1" to "%9"); the writer is shared.
#include <cstdint>

#include "richtext/list/list_counter.h"

// Symbol-font characters are stored in the private-use row U+F000-U+F0FF;
// labels keep their low byte, the code the symbol face draws.
bool IsSymbolFontCharacter(uint16_t unit);
uint16_t SymbolFontCharacter(uint16_t unit);

class ListLabelWriter {
 public:
  ListLabelWriter(uint16_t* out, int32_t capacity) : out_(out), capacity_(capacity) {}
  void Put(uint16_t unit);
  // The number in label kind `kind`.
  void PutNumber(int32_t value, int32_t kind);
  // The number a level of counter shows now, in label kind `kind`.
  void PutLevelNumber(const ListCounter& counter, int32_t level, int32_t kind) {
    PutNumber(counter.Value(level), kind);
  }
  bool Full() const { return length_ >= capacity_; }
  int32_t Length() const { return length_; }

 private:
  uint16_t* out_;
  int32_t capacity_;
  int32_t length_ = 0;
};

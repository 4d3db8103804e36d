/*
 * Builds a label in a caller's buffer, where Put alone checks the capacity and numbers pass
 * through it unit by unit; no terminator is written.
 */
#include "richtext/list/list_label_writer.h"

#include "richtext/list/list_label.h"

namespace {

constexpr uint16_t kSymbolRowFirst = 0xF000;
constexpr uint16_t kSymbolRowLast = 0xF0FF;

}  // namespace

bool IsSymbolFontCharacter(uint16_t unit) { return unit >= kSymbolRowFirst && unit <= kSymbolRowLast; }

// 0xF0B7 becomes 0xB7; a unit outside the row is returned unchanged.
uint16_t SymbolFontCharacter(uint16_t unit) { return IsSymbolFontCharacter(unit) ? uint16_t(unit & 0xFF) : unit; }

void ListLabelWriter::Put(uint16_t unit) {
  if (length_ < capacity_) out_[length_++] = unit;
}

void ListLabelWriter::PutNumber(int32_t value, int32_t kind) {
  uint16_t number[kListLabelCapacity + 1];
  const int32_t n = ListLabelFormat(value, number, kind);
  for (int32_t i = 0; i < n; i++) Put(number[i]);
}

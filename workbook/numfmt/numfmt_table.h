#pragma once
// The number formats of a workbook by format id, kept sparse: a FORMAT
// record or a styles part may give any id up to 0xFFFF (and the charts add
// theirs after the highest), yet a workbook defines a few dozen. Slots live
// in pages of 256 made only where a format is stored, so one high id costs
// one page, not a slot for every id below it. The table owns its formats.
#include <cstdint>

#include "runtime/containers/typed_ptr_list.h"

class NumFormat;
struct NumFormatPage;

// Ids from this on are refused.
constexpr int32_t kNumFormatIdLimit = 1 << 20;

class NumFormatTable {
 public:
  void Init();
  // Deletes every format and page.
  void Free();
  // The format stored at id, or null.
  NumFormat* At(int32_t id) const;
  // Stores the format at id, deleting the one it replaces; false for an id
  // out of range or a page that could not be made (the format is deleted).
  bool Set(int32_t id, NumFormat* format);
  // One past the highest id stored: where a format without an id of its
  // own goes, and the end of the ids the placeholders cover.
  int32_t Limit() const { return limit_; }
  // Makes the ids reach at least to n - 1 without storing anything.
  void Extend(int32_t n) { limit_ = n > limit_ ? (n < kNumFormatIdLimit ? n : kNumFormatIdLimit) : limit_; }

 private:
  TypedPtrList<NumFormatPage> pages_;
  int32_t limit_ = 0;
};

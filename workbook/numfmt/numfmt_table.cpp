/*
 * Maps a format id to its format in two steps, the high bits choosing a page and the low eight a
 * slot, with pages allocated on first store.
 */
#include "workbook/numfmt/numfmt_table.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "workbook/numfmt/numfmt.h"

namespace {

constexpr int32_t kPageBits = 8;
constexpr int32_t kPageSlots = 1 << kPageBits;

}  // namespace

struct NumFormatPage {
  NumFormat* slots[kPageSlots];
};

void NumFormatTable::Init() {
  pages_.Init();
  limit_ = 0;
}

void NumFormatTable::Free() {
  for (int32_t p = 0; p < pages_.Count(); p++) {
    NumFormatPage* page = pages_.At(p);
    if (!page) continue;
    for (NumFormat* f : page->slots) NumFormatDelete(f);
    MemFree(page);
  }
  pages_.Free();
  limit_ = 0;
}

// Id 300 is page 1, slot 44; an id below the limit still gives null if its page or slot was never
// filled.
NumFormat* NumFormatTable::At(int32_t id) const {
  if (id < 0 || id >= limit_) return nullptr;
  NumFormatPage* page = pages_.At(id >> kPageBits);
  return page ? page->slots[id & (kPageSlots - 1)] : nullptr;
}

bool NumFormatTable::Set(int32_t id, NumFormat* format) {
  // Ownership passes in on failure too, so the caller must not use the format after false.
  if (id < 0 || id >= kNumFormatIdLimit || !pages_.Grow((id >> kPageBits) + 1)) {
    NumFormatDelete(format);
    return false;
  }
  NumFormatPage* page = pages_.At(id >> kPageBits);
  if (!page) {
    page = static_cast<NumFormatPage*>(MemAlloc(sizeof(NumFormatPage)));
    if (!page) {
      NumFormatDelete(format);
      return false;
    }
    // Null marks an empty slot; uncleared ones would reach NumFormatDelete as stray pointers.
    std::memset(page, 0, sizeof *page);
    pages_.Set(id >> kPageBits, page);
  }
  NumFormat*& slot = page->slots[id & (kPageSlots - 1)];
  NumFormatDelete(slot);
  slot = format;
  if (id >= limit_) limit_ = id + 1;
  return true;
}

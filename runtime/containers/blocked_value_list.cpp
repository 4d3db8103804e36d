/*
 * Keeps an ordered list of 32-bit values in a doubly linked chain of blocks, with a cursor stored
 * as a block pointer plus an index inside that block. Reads, writes and removals find their block
 * through Locate, while insertion walks the chain with its own boundary rule. Insert and remove
 * also repair the cursor, so that it stays on the same value while that value exists.
 * BlockedListInit must run before anything else, since it sets the capacities that later inserts
 * and removals rely on.
 */
#include "runtime/containers/blocked_value_list.h"

#include <cstring>

#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kMinCapacity = 4;
// A maximum above this takes the largest block.
constexpr int32_t kMaxCapacity = kBlockedListLargestBlock - 1;

// The block header and its value array are separate allocations, so the header is released again
// if the array can't be had. The minimum of 1 lets a caller store a value straight away.
BlockedListBlock* NewBlock(int32_t capacity) {
  if (capacity < 1) capacity = 1;
  auto* b = static_cast<BlockedListBlock*>(MemAlloc(sizeof(BlockedListBlock)));
  if (!b) return nullptr;
  b->values = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * size_t(capacity)));
  if (!b->values) {
    MemFree(b);
    return nullptr;
  }
  b->prev = b->next = nullptr;
  b->capacity = uint16_t(capacity);
  b->count = 0;
  return b;
}

void FreeBlock(BlockedListBlock* b) {
  MemFree(b->values);
  MemFree(b);
}

// The capacity must be at least b->count. The old array is released only after the copy, so a
// failure leaves the block intact; that is why callers that merely shrink can ignore the result.
bool Reshape(BlockedListBlock* b, int32_t capacity) {
  auto* values = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * size_t(capacity)));
  if (!values) return false;
  std::memcpy(values, b->values, sizeof(uint32_t) * b->count);
  MemFree(b->values);
  b->values = values;
  b->capacity = uint16_t(capacity);
  return true;
}

// nb takes over b's old neighbour before b->next is overwritten, and list->last moves when b was
// the tail.
void LinkAfter(BlockedList* list, BlockedListBlock* b, BlockedListBlock* nb) {
  nb->prev = b;
  nb->next = b->next;
  if (b->next) b->next->prev = nb;
  else list->last = nb;
  b->next = nb;
}

void LinkBefore(BlockedList* list, BlockedListBlock* b, BlockedListBlock* nb) {
  nb->next = b;
  nb->prev = b->prev;
  if (b->prev) b->prev->next = nb;
  else list->first = nb;
  b->prev = nb;
}

// The block holding index (strict: an index equal to a block's count is in
// the next block) and the index inside it; null past the end.
BlockedListBlock* Locate(const BlockedList* list, int32_t index, int32_t* inner) {
  if (index < 0 || index >= list->count) return nullptr;
  BlockedListBlock* b = list->first;
  // With blocks of 3 and 2 values, index 3 steps over the first block and becomes inner index 0 of
  // the second.
  while (b && index >= b->count) {
    index -= b->count;
    b = b->next;
  }
  *inner = index;
  return b;
}

int32_t RoundUpTo(int32_t v, int32_t step) { return step > 0 ? (v + step - 1) / step * step : v; }

}  // namespace

void BlockedListInit(BlockedList* list, int32_t maxCapacity, int32_t initialCapacity, int32_t growth) {
  // Old pointers are overwritten, not freed, so a list that holds blocks needs BlockedListClear
  // first.
  list->first = list->cursorBlock = list->last = nullptr;
  list->cursorIndex = 0;
  list->count = 0;
  // The limits are settled in order, maximum, then growth, then initial capacity, because each
  // later one is compared with those before it. A request of maximum 20, initial 0, growth 5 ends
  // as 20, 5 and 5.
  int32_t maxCap = maxCapacity > kMaxCapacity    ? kBlockedListLargestBlock
                   : maxCapacity < kMinCapacity ? kMinCapacity
                                                : maxCapacity;
  if (growth < maxCap) {
    if (growth < 2) growth = 2;
    if (maxCap % growth) maxCap = maxCap - growth + maxCap % growth;
  } else {
    growth = maxCap;
  }
  if (growth < initialCapacity) {
    if (initialCapacity < maxCap) {
      if (initialCapacity % growth) initialCapacity = initialCapacity - growth + initialCapacity % growth;
    } else {
      initialCapacity = maxCap;
    }
  } else {
    initialCapacity = growth;
  }
  list->maxCapacity = uint16_t(maxCap);
  list->initialCapacity = uint16_t(initialCapacity);
  list->growth = uint16_t(growth);
}

bool BlockedListInsert(BlockedList* list, uint32_t value, int32_t index) {
  if (index < 0 || index > list->count) index = list->count;
  if (!list->first) {
    BlockedListBlock* b = NewBlock(list->initialCapacity);
    if (!b) return false;
    list->first = list->last = list->cursorBlock = b;
    list->cursorIndex = 0;
  }
  BlockedListBlock* b = list->first;
  int32_t i = index;
  // Unlike Locate, an index equal to a block's count stops in that block: with blocks of 3 and 2
  // values, index 3 appends to the first block instead of moving the second one's contents.
  while (i > b->count && b->next) {
    i -= b->count;
    b = b->next;
  }
  // Noted before anything moves. On an empty list the retained cursor must stay at 0 to land on
  // the first value, so it doesn't count as being here.
  const bool cursorHere = list->cursorBlock == b && list->count > 0;
  if (b->count < list->maxCapacity) {
    if (b->count == b->capacity) {
      int32_t cap = b->capacity + list->growth;
      if (cap > list->maxCapacity) cap = list->maxCapacity;
      // Growing happens before any value moves, so running out of memory leaves the list as it
      // was.
      if (!Reshape(b, cap)) return false;
    }
    std::memmove(b->values + i + 1, b->values + i, sizeof(uint32_t) * size_t(b->count - i));
    b->values[i] = value;
    b->count++;
    // Values from i onward moved up one place, so the cursor follows its value.
    if (cursorHere && list->cursorIndex >= i) list->cursorIndex++;
    list->count++;
    return true;
  }
  // A full block: a one-value block at either end, else split in two.
  const int32_t n = b->count;
  // Splitting would leave half-empty blocks behind when values are only appended; a new block
  // keeps this one full. The cursor needs no change, because its index is relative to a block
  // whose contents don't move.
  if (i == 0 || i == n) {
    BlockedListBlock* nb = NewBlock(list->growth < list->maxCapacity ? list->growth : list->maxCapacity);
    if (!nb) return false;
    nb->values[0] = value;
    nb->count = 1;
    if (i == 0) LinkBefore(list, b, nb);
    else LinkAfter(list, b, nb);
    list->count++;
    return true;
  }
  const int32_t half = n / 2;
  int32_t cap = (n + 1) / 2;
  if (half >= list->growth) cap = RoundUpTo(cap, list->growth);
  // The new block must hold the larger half plus the new value. With n = 8 and growth 4, half is 4
  // and cap starts at 4, so it is raised to 5.
  if (cap < n - half + 1) cap = n - half + 1;
  if (cap > list->maxCapacity) cap = list->maxCapacity;
  BlockedListBlock* nb = NewBlock(cap);
  if (!nb) return false;
  // The upper half moves to a new block after b, with the value merged in. For n = 8 and i = 6, k
  // is 2 and the new block receives old values 4, 5, the new value, then 6 and 7.
  if (i >= half) {
    const int32_t k = i - half;
    std::memcpy(nb->values, b->values + half, sizeof(uint32_t) * size_t(k));
    nb->values[k] = value;
    std::memcpy(nb->values + k + 1, b->values + i, sizeof(uint32_t) * size_t(n - i));
    nb->count = uint16_t(n - half + 1);
    b->count = uint16_t(half);
    // b->count has to be lowered first, because Reshape copies that many values. If it fails, the
    // larger old array simply stays in use.
    if (b->capacity != cap && cap >= half) Reshape(b, cap);
    LinkAfter(list, b, nb);
    if (cursorHere && list->cursorIndex >= half) {
      list->cursorBlock = nb;
      list->cursorIndex = uint16_t(list->cursorIndex - half);
      // In the same example a cursor at 7 becomes 3, then 4 to step over the inserted value.
      if (list->cursorIndex >= k) list->cursorIndex++;
    }
  } else {
    // The lower half goes to a new block in front of b instead, and the rest of b slides down to
    // index 0.
    std::memcpy(nb->values, b->values, sizeof(uint32_t) * size_t(i));
    nb->values[i] = value;
    std::memcpy(nb->values + i + 1, b->values + i, sizeof(uint32_t) * size_t(half - i));
    nb->count = uint16_t(half + 1);
    // The ranges overlap when n is odd: for n = 9, five values move down by four places, which
    // memmove allows and memcpy doesn't.
    std::memmove(b->values, b->values + half, sizeof(uint32_t) * size_t(n - half));
    b->count = uint16_t(n - half);
    LinkBefore(list, b, nb);
    if (cursorHere) {
      if (list->cursorIndex < half) {
        list->cursorBlock = nb;
        if (list->cursorIndex >= i) list->cursorIndex++;
      } else {
        list->cursorIndex = uint16_t(list->cursorIndex - half);
      }
    }
  }
  list->count++;
  return true;
}

uint32_t BlockedListRemoveAt(BlockedList* list, int32_t index) {
  int32_t i = 0;
  BlockedListBlock* b = Locate(list, index, &i);
  if (!b) return 0;
  const uint32_t value = b->values[i];
  // The last value leaves its block in place with a count of 0, so the next insert can reuse it.
  // Every function that reads the cursor must therefore check for an empty list.
  if (list->count == 1) {
    b->count = 0;
    list->cursorBlock = b;
    list->cursorIndex = 0;
    list->count = 0;
    return value;
  }
  // An emptied block is unlinked, so a list with values has no empty blocks in its chain. The
  // cursor goes to the next value, or to the last one of the previous block; that block exists
  // because more than one value was present.
  if (b->count == 1) {
    if (b->prev) b->prev->next = b->next;
    else list->first = b->next;
    if (b->next) b->next->prev = b->prev;
    else list->last = b->prev;
    if (list->cursorBlock == b) {
      if (b->next) {
        list->cursorBlock = b->next;
        list->cursorIndex = 0;
      } else {
        list->cursorBlock = b->prev;
        list->cursorIndex = uint16_t(b->prev->count - 1);
      }
    }
    FreeBlock(b);
    list->count--;
    return value;
  }
  std::memmove(b->values + i, b->values + i + 1, sizeof(uint32_t) * size_t(b->count - i - 1));
  b->count--;
  // Gives back one growth step only when four free places would remain, so alternating inserts and
  // removals don't reallocate each time. With capacity 12 and growth 4, the block shrinks to 8
  // when the count falls to 4.
  if (b->capacity - list->growth == b->count + 4) Reshape(b, b->capacity - list->growth);
  // Removing an earlier value shifts the cursor down with its own value. Removing the value under
  // it leaves the cursor on the following one, or on the new last value of this block.
  if (list->cursorBlock == b && list->cursorIndex > 0 && (list->cursorIndex > i || list->cursorIndex >= b->count))
    list->cursorIndex--;
  list->count--;
  return value;
}

uint32_t BlockedListSetAt(BlockedList* list, uint32_t value, int32_t index) {
  int32_t i = 0;
  BlockedListBlock* b = Locate(list, index, &i);
  if (!b) return 0;
  const uint32_t old = b->values[i];
  b->values[i] = value;
  return old;
}

uint32_t BlockedListGetAt(const BlockedList* list, int32_t index) {
  int32_t i = 0;
  BlockedListBlock* b = Locate(list, index, &i);
  return b ? b->values[i] : 0;
}

uint32_t BlockedListFastGet(const BlockedList* list, int32_t index) { return BlockedListGetAt(list, index); }

uint32_t BlockedListSeek(BlockedList* list, int32_t index) {
  int32_t i = 0;
  BlockedListBlock* b = Locate(list, index, &i);
  if (!b) return 0;
  list->cursorBlock = b;
  list->cursorIndex = uint16_t(i);
  return b->values[i];
}

uint32_t BlockedListFirst(BlockedList* list) { return BlockedListSeek(list, 0); }

// A stored value of 0 can't be told from the end by the result, so a list that may hold zeros has
// to be walked by count.
uint32_t BlockedListNext(BlockedList* list) {
  BlockedListBlock* b = list->cursorBlock;
  if (!b || list->count == 0) return 0;
  if (list->cursorIndex + 1 < b->count) {
    list->cursorIndex++;
    return b->values[list->cursorIndex];
  }
  if (b->next && b->next->count) {
    list->cursorBlock = b->next;
    list->cursorIndex = 0;
    return b->next->values[0];
  }
  return 0;
}

uint32_t BlockedListCurrent(const BlockedList* list) {
  if (list->count == 0 || !list->cursorBlock || list->cursorIndex >= list->cursorBlock->count) return 0;
  return list->cursorBlock->values[list->cursorIndex];
}

int32_t BlockedListCursorIndex(const BlockedList* list) { return list->count == 0 ? -1 : list->cursorIndex; }

// The pointer is good only until the next insert, removal or clear, since those can replace or
// free the array.
uint32_t* BlockedListSingleBlockData(const BlockedList* list) {
  return list->first && list->first == list->last ? list->first->values : nullptr;
}

int32_t BlockedListBlockCount(const BlockedList* list) {
  int32_t n = 0;
  for (BlockedListBlock* b = list->first; b; b = b->next) n++;
  return n;
}

void BlockedListClear(BlockedList* list) {
  BlockedListBlock* b = list->first;
  while (b) {
    // The link is read before its block is freed.
    BlockedListBlock* next = b->next;
    FreeBlock(b);
    b = next;
  }
  // The capacity settings are kept, so the list can be filled again without another
  // BlockedListInit.
  list->first = list->last = list->cursorBlock = nullptr;
  list->cursorIndex = 0;
  list->count = 0;
}

void BlockedListFree(BlockedList* list) { BlockedListClear(list); }

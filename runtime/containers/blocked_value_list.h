#pragma once
// A small ordered collection of 32-bit values (numbers or pointers) kept in
// a chain of fixed-capacity blocks, so that an insert in the middle moves at
// most one block's contents. It does not own what its values point to.
#include <cstdint>

struct BlockedListBlock {
  BlockedListBlock* prev;
  BlockedListBlock* next;
  uint16_t capacity;
  uint16_t count;
  uint32_t* values;
};

struct BlockedList {
  BlockedListBlock* first;
  BlockedListBlock* cursorBlock;
  BlockedListBlock* last;
  uint16_t cursorIndex;     // inside the cursor block
  uint16_t maxCapacity;     // a full block splits
  uint16_t initialCapacity;
  uint16_t growth;
  int32_t count;
};

// A capacity above the largest a block keeps.
constexpr int32_t kBlockedListLargestBlock = 16368;

void BlockedListInit(BlockedList* list, int32_t maxCapacity, int32_t initialCapacity, int32_t growth);
// An index at or past the count appends. False when memory ran out.
bool BlockedListInsert(BlockedList* list, uint32_t value, int32_t index);
// The removed value; 0 past the end.
uint32_t BlockedListRemoveAt(BlockedList* list, int32_t index);
// The old value; 0 past the end (nothing set).
uint32_t BlockedListSetAt(BlockedList* list, uint32_t value, int32_t index);
uint32_t BlockedListGetAt(const BlockedList* list, int32_t index);
uint32_t BlockedListFastGet(const BlockedList* list, int32_t index);
// Moves the cursor to index; its value (0 past the end, cursor unchanged).
uint32_t BlockedListSeek(BlockedList* list, int32_t index);
uint32_t BlockedListFirst(BlockedList* list);
// The value after the cursor (0 at the end, cursor unchanged).
uint32_t BlockedListNext(BlockedList* list);
uint32_t BlockedListCurrent(const BlockedList* list);
// The cursor's index inside its block; -1 when the list is empty.
int32_t BlockedListCursorIndex(const BlockedList* list);
// The array of the only block, or null when there are several or none.
uint32_t* BlockedListSingleBlockData(const BlockedList* list);
int32_t BlockedListBlockCount(const BlockedList* list);
// Frees every block; the list is empty again.
void BlockedListClear(BlockedList* list);
void BlockedListFree(BlockedList* list);

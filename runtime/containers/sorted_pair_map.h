#pragma once
// A key-to-value map of 32-bit (key, value) pairs kept in ascending key order
// in a blocked value list: value 2k is the key and 2k + 1 the value of pair
// k. It does not own what its values point to.
#include <cstdint>

#include "runtime/containers/blocked_value_list.h"

struct SortedPairMap {
  BlockedList list;
  int32_t pairCount;
};

void SortedPairMapInit(SortedPairMap* map, int32_t initialPairs, int32_t growthPairs);
// The value index (2 x pair index) of key, or -1 with *insertAt the value
// index where it belongs.
int32_t SortedPairMapFind(const SortedPairMap* map, uint32_t key, int32_t* insertAt);
// False when the key is present (map unchanged) or memory ran out.
bool SortedPairMapInsert(SortedPairMap* map, uint32_t key, uint32_t value);
// Sets (or inserts) the key's value; the old value or 0.
uint32_t SortedPairMapSet(SortedPairMap* map, uint32_t key, uint32_t value);
uint32_t SortedPairMapGet(const SortedPairMap* map, uint32_t key);
// Moves the cursor to the key's pair; its value or 0.
uint32_t SortedPairMapSeek(SortedPairMap* map, uint32_t key);
// Iteration over pairs: the value of the first/next pair (0 at the end);
// the current pair's key is BlockedListCurrent(&map->list).
uint32_t SortedPairMapFirst(SortedPairMap* map);
uint32_t SortedPairMapNext(SortedPairMap* map);
uint32_t SortedPairMapCurrentValue(SortedPairMap* map);
void SortedPairMapClear(SortedPairMap* map);
void SortedPairMapFree(SortedPairMap* map);

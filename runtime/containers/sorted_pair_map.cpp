/*
 * Looks up, inserts and walks pairs stored flat in one blocked list, so pair indexes are doubled
 * to reach the list. Find does the binary search that Set, Get, Seek and larger inserts rely on.
 * Iteration keeps the list's cursor on a key and reads the value one place further.
 */
#include "runtime/containers/sorted_pair_map.h"

namespace {

// Up to this many pairs an insert scans; past it, it searches.
constexpr int32_t kLinearPairLimit = 24;

uint32_t KeyAt(const SortedPairMap* map, const uint32_t* single, int32_t pair) {
  // A non-null single is read as one flat array, without going through the list.
  return single ? single[2 * pair] : BlockedListFastGet(&map->list, 2 * pair);
}

}  // namespace

void SortedPairMapInit(SortedPairMap* map, int32_t initialPairs, int32_t growthPairs) {
  BlockedListInit(&map->list, kBlockedListLargestBlock, 2 * initialPairs, 2 * growthPairs);
  map->pairCount = 0;
}

int32_t SortedPairMapFind(const SortedPairMap* map, uint32_t key, int32_t* insertAt) {
  *insertAt = 0;
  // An empty map and a key below the first both leave insertAt at 0.
  if (map->pairCount == 0) return -1;
  const uint32_t* single = BlockedListSingleBlockData(&map->list);
  if (key < KeyAt(map, single, 0)) return -1;
  // On a miss, lo ends at the first larger key: for 25 among 10, 20, 30 it ends at 2, so insertAt
  // is 4.
  int32_t lo = 0;
  int32_t hi = map->pairCount - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const uint32_t k = KeyAt(map, single, mid);
    if (k == key) return 2 * mid;
    if (k < key) lo = mid + 1;
    else hi = mid - 1;
  }
  *insertAt = 2 * lo;
  return -1;
}

bool SortedPairMapInsert(SortedPairMap* map, uint32_t key, uint32_t value) {
  int32_t at = 0;
  if (map->pairCount > kLinearPairLimit) {
    if (SortedPairMapFind(map, key, &at) >= 0) return false;
  } else {
    const uint32_t* single = BlockedListSingleBlockData(&map->list);
    int32_t p = 0;
    for (; p < map->pairCount; p++) {
      const uint32_t k = KeyAt(map, single, p);
      if (k == key) return false;
      if (k > key) break;
    }
    // Without a larger key p equals pairCount, and the pair goes to the end.
    at = 2 * p;
  }
  if (!BlockedListInsert(&map->list, key, at)) return false;
  if (!BlockedListInsert(&map->list, value, at + 1)) {
    // A key without its value would shift every later pair by one, so it is taken out again.
    BlockedListRemoveAt(&map->list, at);
    return false;
  }
  map->pairCount++;
  return true;
}

uint32_t SortedPairMapSet(SortedPairMap* map, uint32_t key, uint32_t value) {
  int32_t at = 0;
  const int32_t found = SortedPairMapFind(map, key, &at);
  if (found >= 0) return BlockedListSetAt(&map->list, value, found + 1);
  SortedPairMapInsert(map, key, value);
  // 0 can mean a new key, or an insert that failed.
  return 0;
}

uint32_t SortedPairMapGet(const SortedPairMap* map, uint32_t key) {
  int32_t at = 0;
  const int32_t found = SortedPairMapFind(map, key, &at);
  return found >= 0 ? BlockedListGetAt(&map->list, found + 1) : 0;
}

uint32_t SortedPairMapSeek(SortedPairMap* map, uint32_t key) {
  int32_t at = 0;
  const int32_t found = SortedPairMapFind(map, key, &at);
  // A missing key leaves the cursor where it was.
  if (found < 0) return 0;
  BlockedListSeek(&map->list, found);
  return BlockedListGetAt(&map->list, found + 1);
}

uint32_t SortedPairMapCurrentValue(SortedPairMap* map) {
  BlockedList* l = &map->list;
  BlockedListBlock* b = l->cursorBlock;
  if (!b || l->count == 0) return 0;
  if (l->cursorIndex + 1 < b->count) return b->values[l->cursorIndex + 1];
  // A pair can straddle two blocks, its value being the first of the next one.
  return b->next && b->next->count ? b->next->values[0] : 0;
}

uint32_t SortedPairMapFirst(SortedPairMap* map) {
  if (map->pairCount == 0) return 0;
  BlockedListFirst(&map->list);
  return SortedPairMapCurrentValue(map);
}

uint32_t SortedPairMapNext(SortedPairMap* map) {
  if (map->pairCount == 0) return 0;
  // Two steps are needed, past the key and past its value. A stored value of 0 looks like the end
  // to the caller.
  BlockedListNext(&map->list);
  if (!BlockedListNext(&map->list) && SortedPairMapCurrentValue(map) == 0) return 0;
  return SortedPairMapCurrentValue(map);
}

void SortedPairMapClear(SortedPairMap* map) {
  BlockedListClear(&map->list);
  map->pairCount = 0;
}

void SortedPairMapFree(SortedPairMap* map) { SortedPairMapClear(map); }

// The prefetch step of the worker's idle work: the pages next to the current
// one are converted and cached one per call, the next page before the
// previous one, so that paging is quick.
#include "engine/event/engine_globals.h"
#include "engine/view/page_cache.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"

namespace {

enum : int { kPrefetchFailed = 0, kPrefetchDone = 1, kPrefetchMore = 2 };

// The page still lacks what the prefetch makes: its cached copy, or its
// image when page images are wanted.
bool Wanted(EngineObject* obj, uint32_t n) {
  const PageCacheEntry* e = &obj->pageCache[n - 1];
  return !PageCacheHoldsBlock(e) || (g_Engine.chooserSwitch && !e->thumbnail);
}

}  // namespace

int PrefetchNeighbourPages(EngineObject* obj) {
  if (!obj || !obj->document || !obj->pageCache) return kPrefetchFailed;
  uint32_t last = g_ViewSettings.pageCount;
  if (last > uint32_t(kPageTableEntries)) last = kPageTableEntries;
  uint32_t current = obj->currentPage;
  if (last <= 1 || current < 1 || current > last) return kPrefetchFailed;
  if (current < uint32_t(kPageTableEntries)) {
    uint32_t next = current + 1 <= last ? current + 1 : last;
    uint32_t previous = current > 1 ? current - 1 : 1;
    uint32_t target = 0;
    if (next != current && Wanted(obj, next))
      target = next;
    else if (previous != current && Wanted(obj, previous))
      target = previous;
    // A page that is still wanted after its conversion (no image could be
    // made) ends the prefetch rather than being tried on every tick.
    if (target && (!EnsurePageCached(obj, target) || Wanted(obj, target))) return kPrefetchFailed;
  }
  for (uint32_t n = current > 1 ? current - 1 : 1; n <= current + 1 && n <= last; ++n)
    if (n != current && Wanted(obj, n)) return kPrefetchMore;
  return kPrefetchDone;
}

// Sizing of the engine heap: the budget, the memory modes and the pool sizes.
#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/state/format_ids.h"
#include "runtime/port/port.h"

MemLayout g_MemLayout = {{0, 0, 0, 0, 0, 0, 0, 0}, kLargeArenaSize, 0, 0, 0};
int32_t g_PageCacheWindow = 3;

namespace {
constexpr int32_t kSysMemTotal = kSysMemSmallBlock + kSysMemLargeBlock;  // 33,792
constexpr int64_t kMainSlack = 10240;

int64_t Floor100(int64_t x) { return x >= 0 ? x - x % 100 : -((-x + 99) / 100 * 100); }

// The share of the budget set aside in the modes that depend on the total.
int32_t SetAsideForTotal(int64_t total) {
  if (total >= 10485760) return 786432;
  if (total >= 5242880) return 524288;
  if (total >= 3145728) return 327680;
  return 262144;
}

struct ModeRow {
  int32_t smallDivisor;  // pools 1-6 get A / this
  uint32_t pool0Divisor;
  int32_t fixedSetAside;  // 0: by total
};
constexpr ModeRow kModes[5] = {
    {30, 5, 0},        // 0: any other format
    {300, 50, 51200},  // 1: pictures
    {150, 25, 102400}, // 2: .ppt
    {70, 10, 0},       // 3: .xls on a large screen
    {15, 5, 0},        // 4: .xls on a small screen
};
}  // namespace

void MemPoolLayout(int32_t* total) {
  g_MemLayout = MemLayout{};
  g_MemLayout.arenaSize = kLargeArenaSize;
  if (!total) return;
  int64_t t = int64_t(*total) - kSysMemTotal;
  t -= SetAsideForTotal(t);
  *total = int32_t(t);
}

bool MemPoolRelayout(int32_t total) {
  int32_t mode = g_MemLayout.mode;
  if (mode < 0 || mode > 4) mode = 0;
  const ModeRow& row = kModes[mode];
  int64_t s = row.fixedSetAside ? row.fixedSetAside : SetAsideForTotal(total);
  int64_t r = Floor100(s);
  int64_t a = int64_t(total) + s;
  int64_t small = Floor100(a / row.smallDivisor);
  // Unsigned 32-bit division, as the handset does it: a too small budget wraps here and
  // is refused below.
  uint32_t rest0 = uint32_t(a - 6 * small - kLargeArenaSize);
  int64_t pool0 = Floor100(int64_t(rest0 / row.pool0Divisor));
  int64_t pool7 = Floor100(a - 6 * small - pool0 - kLargeArenaSize - r - kMainSlack);
  int64_t main = pool7 + pool0 + 6 * small + kMainSlack;
  if (main + kLargeArenaSize + r > a) {
    pool7 -= Floor100(main + kLargeArenaSize + r - a);
    main = pool7 + pool0 + 6 * small + kMainSlack;
  }
  main = Floor100(main);
  // Every pool needs room for a block; the whole must fit a 32-bit size.
  if (small < 100 || pool0 < 100 || pool7 < 100 || main > 0x7FFFFFFF ||
      32 + 8 * 20 + 6 * small + pool0 + pool7 + 64 > main)
    return false;
  for (int i = 1; i <= 6; ++i) g_MemLayout.poolSize[i] = int32_t(small);
  g_MemLayout.poolSize[0] = int32_t(pool0);
  g_MemLayout.poolSize[7] = int32_t(pool7);
  g_MemLayout.arenaSize = kLargeArenaSize;
  g_MemLayout.mainBlockSize = int32_t(main);
  g_MemLayout.reserveSize = int32_t(r);
  g_MemLayout.mode = mode;
  return true;
}

// Workbooks (.xls) keep mode 0. Modes 3 and 4 shrink pools 1-6 to 43 % and
// to 9 % of mode 0's for a larger pool 0 and pool 7, but this build's
// workbook reader keeps its cells in small blocks and stops reading rows once
// pools 1-6 are two-thirds full (MemSmallPoolsFull): in mode 3 a sheet that
// mode 0 shows whole stops after its first screen of rows. The two modes stay
// laid out for a reader whose cells come from pool 7.
int32_t MemSetModeForFormat(int32_t formatId) {
  int32_t mode = 0;
  if (IsPictureFormat(formatId))
    mode = 1;
  else if (formatId == kFormatPpt)
    mode = 2;
  g_MemLayout.mode = mode;
  return formatId;
}

int32_t CacheLimitForHeap() {
  int32_t size = EngineHeapSize();
  if (size <= 5242880) return 365;
  if (size <= 12582912) return 730;
  return 1024;
}

int32_t MemTotalSize() { return g_EngineHeap ? g_EngineHeap->total : 0; }

void MemSetTotalSize(int32_t total) {
  if (g_EngineHeap) g_EngineHeap->total = total;
}

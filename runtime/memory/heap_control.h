#pragma once
// Lifecycle, sizing and state of the engine heap, used by the engine's
// initialisation, open, close and end events (and by tests).
#include <cstdint>

struct MemPool;

// Small-request sources.
enum : uint8_t {
  kSmallSourceRoundRobin = 0,  // pools 1-6 in turn
  kSmallSourceReserve = 1,     // requests under 5,120 bytes from the reserve pool first
  kSmallSourcePool0 = 2,       // requests under 5,120 bytes from pool 0 first
};

// The one heap record. Native pointers here: only the pools' insides use
// 32-bit offsets.
struct EngineHeap {
  MemPool* largeArena;   // created at its first use
  char* mainBlock;       // null while the heap is not created
  void* outsideBuffer;   // lent by a port hook; none does here
  MemPool* reservePool;  // in a block of its own (reserveBlock), a few bytes in
  void* reserveBlock;
  uint32_t* poolTable;   // first 8 words of the main block: offsets of pools 0-7 from it
  uint8_t enabled;       // 0 while a document is torn down: frees ignored, allocs null
  uint8_t smallSource;   // kSmallSource*
  int32_t total;         // byte budget the pools are sized from
};

// The one sizing record.
struct MemLayout {
  int32_t poolSize[8];
  int32_t arenaSize;      // always 1,048,500
  int32_t mainBlockSize;
  int32_t reserveSize;
  int32_t mode;           // memory mode 0-4
};

extern EngineHeap* g_EngineHeap;
extern MemLayout g_MemLayout;
extern int32_t g_SmallPoolCursor;  // round-robin cursor over pools 1-6 (starts at 2)
extern int32_t g_PageCacheWindow;  // pages the page cache keeps around the current one
extern MemPool* g_SysMemSmallPool;
extern MemPool* g_SysMemLargePool;

constexpr int32_t kLargeArenaSize = 1048500;
constexpr int32_t kSysMemSmallBlock = 32768;
constexpr int32_t kSysMemLargeBlock = 1024;

// Reduces *total by the system pools and the mode-0 set-aside; resets the
// layout (mode 0).
void MemPoolLayout(int32_t* total);
// Sizes the pools for the current mode from a total; false when the total
// is too small to give every pool a size.
bool MemPoolRelayout(int32_t total);
// Chooses the memory mode for a document format; returns the format id.
int32_t MemSetModeForFormat(int32_t formatId);

void MemHeapControlCreate();
void MemHeapControlFree();
void SysMemSmallPoolCreate();
void SysMemLargePoolCreate();
void SysMemSmallPoolFree();
void SysMemLargePoolFree();
void MemHeapRelease();
void MemLargeArenaRelease();
void MemOutsideBufferFree(void* p);
void MemSetTotalSize(int32_t total);
// Where small requests under 5,120 bytes are served first (kSmallSource*):
// the engine's open serves them from the reserve pool while it builds its
// object. Nothing happens before the heap record exists.
void MemSetSmallSource(uint8_t source);

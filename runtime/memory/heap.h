#pragma once
// The engine heap: every engine object and buffer comes from here.
#include <cstddef>
#include <cstdint>

struct MemPool;

// A request under this many bytes is small: it is never refused (the fatal
// out-of-memory exit runs instead); larger requests may return null.
constexpr size_t kSmallRequestLimit = 10240;

void* MemAlloc(size_t n);
void MemFree(void* p);
void* MemRealloc(void* p, size_t n);
void* MemCalloc(size_t count, size_t size);
void* MemNew(size_t n);
void* MemResize(void* p, size_t n);
void MemDelete(void* p);
char* MemStrDup(const char* s);

// Arena of the glyph font engine.
void* LargeArenaAlloc(int32_t n);
void LargeArenaFree(void* p);

// System-memory pools: scheduler records, jobs and queued requests.
void* SysMemAlloc(int32_t n);
void SysMemFree(void* p);

int MemIsTight();
int MemSmallPoolsFull();
int32_t MemTotalSize();
// The span of the pool every request of kSmallRequestLimit bytes or more
// comes from: such requests held at once never total more. 0 before the
// heap exists.
int64_t MemLargeRequestRoom();
// Count limit for the spreadsheet reader's caches, from the port's heap size.
int32_t CacheLimitForHeap();
// Pool i (0-7), or the reserve pool for -1; null before the heap exists.
MemPool* MemPoolGet(int i);
MemPool* MemPoolFind(const void* p);

// Writes the memory report file (into the engine's temporary folder).
void MemReport();

#pragma once
// Pools of the engine heap: blocks laid end to end behind a 20-byte header.
//
// The heap's figures (8-byte block headers, 8-byte free-list links, 20-byte
// pool headers, the 32-byte pool table) were laid down for 32-bit pointers.
// To keep them exact on a 64-bit host every link inside a pool is a 32-bit
// byte offset from the pool's header instead of a pointer; 0 means "none"
// (offset 0 is the header itself, never a block).
//
// Payloads must be 8-byte aligned on this host, so a pool's block area is the
// 8-aligned span inside its nominal range: a pool whose nominal size is not a
// multiple of 8 gives up 4 bytes (its header still records the nominal size).
#include <cstdint>

struct MemPool {
  uint32_t size;      // nominal size of the block area, in bytes
  uint32_t first;     // first block
  uint32_t freeHead;  // head of the free list
  uint32_t lowest;    // lowest block (equal to first)
  uint32_t end;       // end of the block area
};
static_assert(sizeof(MemPool) == 20, "pool header is five 32-bit words");

struct MemBlock {
  uint32_t size;  // payload bytes, a multiple of 8; bit 0 set while in use
  uint32_t prev;  // block directly below, 0 for the pool's first block
};
static_assert(sizeof(MemBlock) == 8, "block header is two 32-bit words");

constexpr uint32_t kBlockUsed = 1;
constexpr uint32_t kMinSplit = 16;  // smallest remainder worth a block of its own

// Lays out a pool of the given nominal size with its header at `at`: one free
// block spanning the area.
MemPool* PoolInit(void* at, uint32_t size);

inline char* PoolBase(const MemPool* pool) {
  return reinterpret_cast<char*>(const_cast<MemPool*>(pool));
}
inline MemBlock* PoolBlock(const MemPool* pool, uint32_t off) {
  return reinterpret_cast<MemBlock*>(PoolBase(pool) + off);
}
inline void* PoolPayload(const MemPool* pool, uint32_t off) { return PoolBase(pool) + off + 8; }
inline uint32_t BlockSize(const MemBlock* b) { return b->size & ~kBlockUsed; }
inline bool BlockUsed(const MemBlock* b) { return (b->size & kBlockUsed) != 0; }

// True when p lies within the pool's range (lowest block to end, inclusive).
bool PoolContains(const MemPool* pool, const void* p);

// Doubly linked, size-ordered free list (links in the first two payload words).
void PoolListInsert(MemPool* pool, uint32_t off);
void PoolListUnlink(MemPool* pool, uint32_t off);
uint32_t PoolBestFit(const MemPool* pool, uint32_t need);  // 0 when none fits

// Hands out `need` bytes from free block `off`: the whole block when the rest
// would be under 16 bytes, else its top end.
void* PoolCarveTop(MemPool* pool, uint32_t off, uint32_t need);

// The offset of p's block when p is the payload of a used block whose header
// and back link check out, else 0.
uint32_t PoolCheckedBlock(const MemPool* pool, const void* p);

// Releases a checked block and merges it with free neighbours.
void PoolReleaseBlock(MemPool* pool, uint32_t off);

struct MemPoolStats {
  int32_t usedCount;
  int32_t usedBytes;  // used payloads plus their headers
  int32_t freeCount;
  int32_t freeBytes;  // free payloads
  int32_t largestFree;
};
// Walks every block of the pool.
MemPoolStats PoolWalk(const MemPool* pool);
// Free bytes and the largest free block, from the free list.
int32_t PoolFreeBytes(const MemPool* pool, int32_t* largest = nullptr);

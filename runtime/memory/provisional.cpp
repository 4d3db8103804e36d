// Stand-in heap and error scopes over the system allocator, so that code built
// on these interfaces links and runs until the pooled heap replaces this file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"

namespace {
// Room ahead of the payload for its rounded size; a full 16 bytes keep the payload on a 16-byte
// boundary wherever malloc returns one.
constexpr size_t kHeader = 16;
thread_local KelTryFrame* t_innermost = nullptr;

size_t& SizeOf(void* p) { return *reinterpret_cast<size_t*>(static_cast<char*>(p) - kHeader); }
}  // namespace

void* MemAlloc(size_t n) {
  // The upper bound also keeps the rounding and the added header from overflowing size_t.
  if (n == 0 || n > (size_t{1} << 31)) return nullptr;
  n = (n + 7) & ~size_t{7};
  char* b = static_cast<char*>(std::malloc(n + kHeader));
  if (!b) {
    // A failed small request ends the program, so null reaches the caller only for larger ones.
    if (n < kSmallRequestLimit) TnTerminate();
    return nullptr;
  }
  *reinterpret_cast<size_t*>(b) = n;
  return b + kHeader;
}
void MemFree(void* p) {
  if (p) std::free(static_cast<char*>(p) - kHeader);
}
void* MemRealloc(void* p, size_t n) {
  if (!p) return MemAlloc(n);
  if (n == 0) { MemFree(p); return nullptr; }
  // Even a shrinking request gets a new block. If that fails, p is untouched and still the
  // caller's.
  void* q = MemAlloc(n);
  if (!q) return nullptr;
  size_t old = SizeOf(p);
  std::memcpy(q, p, old < n ? old : n);
  MemFree(p);
  return q;
}
void* MemCalloc(size_t count, size_t size) {
  // Dividing tests the product before it can overflow: count 2^30 with size 4 exceeds 2^29 and is
  // refused.
  if (size && count > (size_t{1} << 31) / size) return nullptr;
  void* p = MemAlloc(count * size);
  if (p) std::memset(p, 0, (count * size + 7) & ~size_t{7});
  return p;
}
void* MemNew(size_t n) { return MemAlloc(n); }
void* MemResize(void* p, size_t n) { return MemRealloc(p, n); }
void MemDelete(void* p) { MemFree(p); }
char* MemStrDup(const char* s) {
  size_t n = std::strlen(s) + 1;
  char* d = static_cast<char*>(MemAlloc(n));
  if (d) std::memcpy(d, s, n);
  return d;
}
void* LargeArenaAlloc(int32_t n) { return n > 0 ? MemAlloc(size_t(n)) : nullptr; }
void LargeArenaFree(void* p) { MemFree(p); }
void* SysMemAlloc(int32_t n) { return n > 0 ? MemAlloc(size_t(n)) : nullptr; }
void SysMemFree(void* p) { MemFree(p); }
int MemIsTight() { return 0; }
int MemSmallPoolsFull() { return 0; }
int32_t MemTotalSize() { return 9927680; }

void KelTryOpen(KelTryFrame* f) {
  f->scheduler = nullptr;
  f->thrown = 0;
  f->code = 0;
  f->outer = t_innermost;
  t_innermost = f;
}
// The outer scope takes over this scope's error state, even a clear one, so it can tell that
// something inside it failed.
void KelTryEnd(KelTryFrame* f) {
  t_innermost = f->outer;
  if (t_innermost) {
    t_innermost->thrown = f->thrown;
    t_innermost->code = f->code;
  }
}
void ThrowError(Scheduler*, int32_t code) {
  KelTryFrame* f = t_innermost;
  if (!f) {
    std::fputs("throw outside of kel_try scope -- calling abort\n", stderr);
    std::exit(-1);
  }
  // These two codes pass over inner scopes and unwind to the thread's outermost one.
  if ((code == 1 || code == 3))
    while (f->outer) f = f->outer;
  t_innermost = f;
  // A scope that already holds an error keeps its first code.
  if (!f->thrown) { f->thrown = 1; f->code = code; }
  longjmp(f->jump, 1);
}
void KelRethrow(Scheduler* s, int32_t code) {
  KelTryFrame* f = t_innermost;
  // ThrowError does not return, so below this line an outer scope exists. It is made innermost
  // first, or the throw would land in the same scope again.
  if (!f || !f->outer) ThrowError(s, code);
  int32_t own = f->code;
  t_innermost = f->outer;
  ThrowError(s, code ? code : own);
}
void TnTerminate() { std::abort(); }

// The memory report: one line per pool, written when memory runs out.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/mem_pool.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"

namespace {
constexpr size_t kLineSize = 1024;

void WriteLine(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteLine(FILE* f, const char* format, ...) {
  char line[kLineSize];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  size_t len = size_t(n) < sizeof line ? size_t(n) : sizeof line - 1;
  PortFileWrite(line, 1, len, f);
}

// The report's file name: the document's base name up to its last '.' plus
// "_memdebug.txt", or "tarn_memdebug.txt".
void ReportName(char* out, size_t size) {
  const char* doc = GetDocumentPath();
  const char* base = std::strrchr(doc, '/');
  base = base ? base + 1 : doc;
  const char* dot = std::strrchr(base, '.');
  if (dot)
    std::snprintf(out, size, "%.*s_memdebug.txt", int(dot - base), base);
  else
    std::snprintf(out, size, "tarn_memdebug.txt");
}

MemPool* ReportPool(int i) {
  EngineHeap* h = g_EngineHeap;
  if (i <= 7) return h && h->poolTable ? MemPoolGet(i) : nullptr;
  if (i == 8) return h ? h->reservePool : nullptr;
  return i == 9 ? g_SysMemLargePool : g_SysMemSmallPool;
}
}  // namespace

void MemReport() {
  // The report goes to the engine's own folder, never next to the document:
  // a document's folder may be shared or hold a file of the same name.
  const char* folder = PortTempFolder();
  if (!folder) return;
  char name[kLineSize];
  ReportName(name, sizeof name);
  char path[2 * kLineSize];
  int n = std::snprintf(path, sizeof path, "%s/%s", folder, name);
  if (n <= 0 || size_t(n) >= sizeof path) return;
  FILE* f = PortFileOpenUtf8(path, "wb+");
  if (!f) return;

  static const char kBuildDate[] = __DATE__;  // "Mmm dd yyyy", day blank-padded
  WriteLine(f, "Tarnwick FolioViewer Memory Information\n");
  WriteLine(f, "File : %s\n", GetDocumentPath());
  WriteLine(f, "Date : %.3s %d %s\n", kBuildDate, std::atoi(kBuildDate + 4), kBuildDate + 7);
  WriteLine(f, "Time : %s\n\n", __TIME__);

  int64_t totalSize = 0, totalFreeCount = 0, totalFree = 0;
  for (int i = 0; i <= 10; ++i) {
    MemPool* pool = ReportPool(i);
    if (!pool || pool->first == 0) continue;
    MemPoolStats st = PoolWalk(pool);
    WriteLine(f,
              "[%d]Block\n\tTotal Size : %d, Used count(size) : %d(%d), Free count(size) : "
              "%d(%d -max[%d])\n",
              i == 8 ? -1 : i, int(pool->size), st.usedCount, st.usedBytes, st.freeCount,
              st.freeBytes, st.largestFree);
    totalSize += pool->size;
    totalFreeCount += st.freeCount;
    totalFree += st.freeBytes;
  }
  WriteLine(f, "\nMemory Total Size : %d, Total Free count(%d), Total Free size(%d)\n",
            int(totalSize), int(totalFreeCount), int(totalFree));
  PortFileClose(f);
}

#include "graphics/bitmap/resample.h"

#include "runtime/memory/heap.h"

ResampleWeight* ResampleWeightsBuild(int32_t n, int32_t m, bool shrink) {
  if (n <= 0 || m <= 0 || m > n) return nullptr;
  // The table's block: two words per entry and a small tail, as laid down.
  const int64_t bytes = 2 * (4 * int64_t(n) + 10);
  if (bytes > INT32_MAX) return nullptr;
  auto* table = static_cast<ResampleWeight*>(MemCalloc(1, size_t(bytes)));
  if (!table) return nullptr;
  // 64-bit products: m * 4096 passes 2^31 for axes above half a million pixels.
  const int64_t full = shrink ? (int64_t(m) * kResampleUnit) / n : kResampleUnit;
  const int64_t divisor = shrink ? n : m;
  int64_t acc = 0;
  for (int32_t i = 0; i < n; ++i) {
    int64_t s = acc + m;
    ResampleWeight& w = table[i];
    if (s > n) {
      w.w0 = int32_t(((n - acc) * kResampleUnit) / divisor);
      s -= n;
      w.w1 = int32_t((s * kResampleUnit) / divisor);
      if (w.w1 == 0) w.w1 = 1;
    } else {
      if (s == n) {
        w.w1 = -1;
        s = 0;
      }
      w.w0 = int32_t(full);
    }
    acc = s;
  }
  return table;
}

#include "graphics/bitmap/resample.h"

#include "runtime/memory/heap.h"

ResampleWeight* ResampleWeightsBuild(int32_t n, int32_t m, bool shrink) {
  return ResampleWeightsBuildSpan(n, m, shrink, 0, n);
}

ResampleWeight* ResampleWeightsBuildSpan(int64_t n, int64_t m, bool shrink, int64_t first,
                                         int32_t count) {
  if (n <= 0 || m <= 0 || m > n || n > INT32_MAX + int64_t(1)) return nullptr;
  if (count <= 0 || first < 0 || first + count > n) return nullptr;
  // The table's block: two words per entry and a small tail, as laid down.
  const int64_t bytes = 2 * (4 * int64_t(count) + 10);
  if (bytes > INT32_MAX) return nullptr;
  auto* table = static_cast<ResampleWeight*>(MemCalloc(1, size_t(bytes)));
  if (!table) return nullptr;
  // 64-bit products: m * 4096 passes 2^31 for axes above half a million pixels.
  const int64_t full = shrink ? (m * kResampleUnit) / n : kResampleUnit;
  const int64_t divisor = shrink ? n : m;
  // Entry i starts where i steps of m leave the accumulator: (i * m) mod n.
  int64_t acc = (first % n) * m % n;
  for (int32_t i = 0; i < count; ++i) {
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

void ResampleSourceSpan(int64_t source, int64_t destination, int64_t destinationFirst,
                        int64_t count, int64_t* first, int64_t* end) {
  // Destination pixel d covers [d * source, (d + 1) * source) in units where
  // a source pixel is `destination` long.
  *first = destinationFirst * source / destination;
  *end = ((destinationFirst + count) * source + destination - 1) / destination;
}

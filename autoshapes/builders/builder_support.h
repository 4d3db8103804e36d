#pragma once
// What several builders share.
#include <cstdint>

// A depth a1 taken along the shorter side, the other direction scaled so
// that both are equally long on the page.
struct Depth {
  double dx;
  double dy;
};

// Bounds without extent in both directions (0 / 0) take the depth unscaled,
// and so does a zero divisor of reversed bounds.
inline Depth AspectDepth(double a1, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
  if (w < h) return h == 0 ? Depth{a1, a1} : Depth{a1, a1 * (double(w) / double(h))};
  if (w == 0) return {a1, a1};
  return {a1 * (double(h) / double(w)), a1};
}

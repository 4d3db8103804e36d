#pragma once
// Readings of a frame the front end wrote (support/written_frame.h) for
// tests of the letters a script is drawn in: the ink on the page, the first
// glyph drawn, and the places that show that glyph's exact ink (the box a
// character without a face is drawn as).
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/utf8_text.h"
#include "support/written_frame.h"

// Any pixel of the page visibly off its white counts as ink (the box's
// strokes are grey where they fall between pixels).
inline constexpr uint8_t kInkBelow = 230;

inline bool Ink(const WrittenFrame& f, int32_t x, int32_t y) {
  if (x < f.pageX || y < f.pageY || x >= f.pageX + f.pageWidth || y >= f.pageY + f.pageHeight) return false;
  if (x >= int32_t(f.width) || y >= int32_t(f.height)) return false;
  const uint8_t* p = &f.rgb[(size_t(y) * f.width + size_t(x)) * 3];
  return std::min({p[0], p[1], p[2]}) < kInkBelow;
}

inline size_t InkPixels(const WrittenFrame& f) {
  size_t n = 0;
  for (int32_t y = 0; y < int32_t(f.height); ++y)
    for (int32_t x = 0; x < int32_t(f.width); ++x) n += Ink(f, x, y);
  return n;
}

// The ink of the box of the first glyph inside the page (the pixels joined
// to the first ink pixel met row by row, passing over joined ink too large
// for a glyph, such as a sheet's grid), as a mask.
inline constexpr int32_t kPageEdge = 4;       // the page's frame and shadow
inline constexpr int32_t kLargestGlyph = 64;  // pixels either way

struct FrameGlyph {
  int32_t width = 0, height = 0;
  std::vector<bool> ink;
};

inline FrameGlyph FirstGlyph(const WrittenFrame& f) {
  std::vector<bool> seen(size_t(f.width) * f.height);
  FrameGlyph g;
  for (int32_t y0 = f.pageY + kPageEdge; y0 < f.pageY + f.pageHeight - kPageEdge; ++y0)
    for (int32_t x0 = f.pageX + kPageEdge; x0 < f.pageX + f.pageWidth - kPageEdge; ++x0) {
      if (!Ink(f, x0, y0) || seen[size_t(y0) * f.width + size_t(x0)]) continue;
      std::vector<std::pair<int32_t, int32_t>> todo{{x0, y0}};
      int32_t left = x0, top = y0, right = x0, bottom = y0;
      while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (!Ink(f, x, y) || seen[size_t(y) * f.width + size_t(x)]) continue;
        seen[size_t(y) * f.width + size_t(x)] = true;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx) todo.push_back({x + dx, y + dy});
      }
      if (right - left >= kLargestGlyph || bottom - top >= kLargestGlyph) continue;
      g.width = right - left + 1;
      g.height = bottom - top + 1;
      g.ink.assign(size_t(g.width) * g.height, false);
      for (int32_t v = 0; v < g.height; ++v)
        for (int32_t u = 0; u < g.width; ++u) g.ink[size_t(v) * g.width + size_t(u)] = Ink(f, left + u, top + v);
      return g;
    }
  return g;
}

// Places where the frame shows the glyph's ink exactly, with no ink in the
// ring of pixels around its box.
inline int32_t PlacesShowing(const WrittenFrame& f, const FrameGlyph& g) {
  int32_t found = 0;
  for (int32_t y = f.pageY + kPageEdge; y + g.height <= f.pageY + f.pageHeight - kPageEdge; ++y)
    for (int32_t x = f.pageX + kPageEdge; x + g.width <= f.pageX + f.pageWidth - kPageEdge; ++x) {
      bool same = true;
      for (int32_t v = -1; v <= g.height && same; ++v)
        for (int32_t u = -1; u <= g.width && same; ++u) {
          const bool inside = u >= 0 && v >= 0 && u < g.width && v < g.height;
          same = Ink(f, x + u, y + v) == (inside && g.ink[size_t(v) * g.width + size_t(u)]);
        }
      found += same;
    }
  return found;
}

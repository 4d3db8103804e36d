/*
 * Computes the places of legend entries, either stacked in one column or spread over a grid. The
 * grid first takes its shape from LegendGridShapeFor, then divides the given width and height into
 * equal cells and fills them row by row. Both layouts replace the whole list of places.
 */
#include "charts/view/legend_layout.h"

#include <cstddef>

namespace {

constexpr int32_t kKeyPercent = 75;

int32_t CeilDiv(int32_t a, int32_t b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

int32_t LegendKeySize(int32_t h) { return h * kKeyPercent / 100 - 1; }

LegendGridShape LegendGridShapeFor(int32_t n, int32_t width, int32_t e) {
  LegendGridShape g;
  if (n <= 0) return g;
  int32_t perRow = e > 0 ? width / e : n;
  g.rows = perRow < 1 ? n : CeilDiv(n, perRow);
  // Columns are recomputed from the rows to even out the grid: 4 entries at 3 per row need 2 rows,
  // which become 2 by 2.
  g.columns = CeilDiv(n, g.rows);
  return g;
}

void LegendColumnLayout(int32_t n, int32_t h, int32_t l, int32_t e, ChartBox* size, std::vector<LegendEntryPlace>* places) {
  if (n < 0) n = 0;
  size->width = e;
  size->height = ChartClamp32(int64_t(l) * n);
  int32_t s = LegendKeySize(h);
  places->assign(std::size_t(n), LegendEntryPlace{});
  int32_t y = h;
  for (int32_t i = 0; i < n; i++) {
    LegendEntryPlace& p = (*places)[std::size_t(i)];
    p.key = ChartBox{h / 2, y - h * kKeyPercent / 100, s, s};
    // Half a font height on each side of the key: h 16 gives a key of 11 at x 8 and text at 27.
    p.textX = s + (h / 2) * 2;
    p.baseline = y;
    y += l;
  }
}

void LegendGridLayout(int32_t n, int32_t h, int32_t l, int32_t e, int32_t width, int32_t height,
                      std::vector<LegendEntryPlace>* places) {
  if (n < 0) n = 0;
  places->assign(std::size_t(n), LegendEntryPlace{});
  LegendGridShape g = LegendGridShapeFor(n, width, e);
  if (g.rows < 1 || g.columns < 1) return;
  int32_t c = width / g.columns;
  int32_t f = height / g.rows;
  // Rows never get closer than a line height, even if the grid then outgrows the given height.
  if (f < l) f = l;
  int32_t s = LegendKeySize(h);
  int32_t baseline = h + (f - l) / 2;
  int32_t j = 0;
  for (int32_t row = 0; row < g.rows && j < n; row++) {
    int32_t x = h / 2 + (c - e) / 2;
    for (int32_t col = 0; col < g.columns && j < n; col++, j++) {
      LegendEntryPlace& p = (*places)[std::size_t(j)];
      p.key = ChartBox{x, baseline - s - 1, s, s};
      p.textX = x + s + h / 2;
      p.baseline = baseline;
      x += c;
    }
    baseline += f;
  }
}

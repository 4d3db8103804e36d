/*
 * Converts part rectangles between stored units and view pixels, and shifts parts away from the
 * view's edges. Most parts scale directly by the view size, while the title is stored as offsets
 * from its automatic place, which can be negative and so use the signed helpers.
 */
#include "charts/view/part_layout.h"

namespace {

constexpr int64_t kHalfUnits = kChartPartUnits / 2;

// (a + half) / units with the rounding term taking the sign of a.
int32_t ScaleSigned(int64_t a) {
  return ChartClamp32((a + (a < 0 ? -kHalfUnits : kHalfUnits)) / kChartPartUnits);
}

int32_t ToView(int32_t v, int32_t size) { return ChartClamp32((int64_t(v) * size + kHalfUnits) / kChartPartUnits); }

// Divides by size, so callers first raise the view size to at least 1.
int32_t ToUnits(int32_t v, int32_t size) { return ChartClamp32((int64_t(v) * kChartPartUnits + size / 2) / size); }

int32_t ToUnitsSigned(int64_t numerator, int32_t size) {
  int64_t n = numerator * kChartPartUnits;
  return ChartClamp32((n + (n < 0 ? -(size / 2) : size / 2)) / size);
}

}  // namespace

ChartBox ChartPartToView(const ChartBox& r, int32_t w, int32_t h) {
  ChartBox b;
  b.x = ToView(r.x, w);
  b.y = ToView(r.y, h);
  b.width = ToView(r.width, w);
  b.height = ToView(r.height, h);
  return b;
}

void ChartTitleOffsetToView(ChartBox* title, const ChartBox& r, int32_t w, int32_t h) {
  // Adds to the box, so the title must already be at its automatic place, and a second call would
  // shift it again.
  title->x = ChartClamp32(title->x + int64_t(ScaleSigned(int64_t(r.x) * w)));
  title->y = ChartClamp32(title->y + int64_t(ScaleSigned(int64_t(r.y) * h)));
}

ChartBox ChartPartToModel(const ChartBox& box, int32_t w, int32_t h) {
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  ChartBox r;
  r.x = ToUnits(box.x, w);
  r.y = ToUnits(box.y, h);
  r.width = ToUnits(box.width, w);
  r.height = ToUnits(box.height, h);
  return r;
}

ChartBox ChartTitleToModel(const ChartBox& box, int32_t w, int32_t h, int32_t vMargin) {
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  ChartBox r;
  // In a view 600 wide, a title 200 wide is centred at x 200; at x 230 its offset is 30 pixels,
  // stored as 30 * 4000 / 600 = 200.
  r.x = ToUnitsSigned(int64_t(box.x) - (int64_t(w) - box.width) / 2, w);
  r.y = ToUnitsSigned(int64_t(box.y) - vMargin, h);
  r.width = ToUnits(box.width, w);
  r.height = ToUnits(box.height, h);
  return r;
}

void ChartFitPart(ChartBox* p, int32_t w, int32_t h, int32_t hGap, int32_t vGap) {
  if (int64_t(p->y) + p->height > int64_t(h) - vGap) p->y = ChartClamp32(int64_t(h) - vGap - p->height);
  // Checked after the bottom edge so that the top wins: height 120 in a view of 100 with gap 5
  // gives y -25, then 5.
  if (p->y < vGap) p->y = vGap;
  if (int64_t(p->x) + p->width > int64_t(w) - hGap) p->x = ChartClamp32(int64_t(w) - hGap - p->width);
  if (p->x < hGap) p->x = hGap;
}

/*
 * Works out where the columns of a page lie from margins, band heights, column widths and gaps,
 * and in which order they are read. BandCount and ColumnCount set the limits for the other
 * methods, so band and column loops stay inside the arrays whatever the count bytes hold.
 * Positions are summed afresh from the stored sizes on each call; just the reading order is
 * stored, so ComputeColumnOrder has to run again after a change to the column counts or direction.
 */
#include "richtext/page/page_setup.h"

#include <cstring>

#include "richtext/format/wrapping.h"
#include "richtext/page/page_size.h"
#include "richtext/page/page_units.h"
#include "richtext/tree/doc_frame.h"

namespace {

constexpr int32_t kTopMarginMm = 20;
constexpr int32_t kBottomMarginMm = 15;
constexpr int32_t kSideMarginMm = 30;

// Top of band (margin plus the heights and gaps of the bands above it).
int32_t BandTop(const PageSetup* s, int32_t band) {
  // Bands stack downwards: with a top margin of 1000, a first band 5000 high and a gap of 400,
  // band 1 starts at 6400.
  int32_t y = s->topMargin;
  for (int32_t b = 0; b < band; b++) y = WrapAdd(WrapAdd(y, s->bandHeight[b]), s->bandGap[b]);
  return y;
}

void ClearPoints(EnginePoint* from, EnginePoint* to) {
  if (from) PointSet(from, 0, 0);
  if (to) PointSet(to, 0, 0);
}

}  // namespace

// Counts of 2, 1, 0, 3 give two bands; the 3 behind the zero is ignored.
int32_t PageSetup::BandCount() const {
  int32_t n = 0;
  while (n < kPageBands && bandColumns[n]) n++;
  return n;
}

int32_t PageSetup::ColumnCount(int32_t band) const {
  if (band < 0 || band >= BandCount()) return 0;
  // The count is a byte from the document; a band has room for fourteen.
  return bandColumns[band] < kBandColumns ? bandColumns[band] : kBandColumns;
}

void PageSetup::ColumnRects(EngineRect out[kPageColumnSlots]) const {
  const int32_t bands = BandCount();
  int32_t y = topMargin;
  for (int32_t b = 0; b < bands; b++) {
    const int32_t n = ColumnCount(b);
    int32_t bottom = WrapAdd(y, bandHeight[b]);
    int32_t x = leftMargin;
    for (int32_t c = 0; c < n; c++) {
      // With a left margin of 100, widths of 200 and 300 and a gap of 50, the columns span 100 to
      // 300 and 350 to 650.
      RectSet(&out[b * kBandColumns + c], x, y, WrapAdd(x, columnWidth[b][c]), bottom);
      x = WrapAdd(x, columnWidth[b][c]);
      if (c < n - 1) x = WrapAdd(x, columnGap[b][c]);
    }
    // The gap is added after the rectangles are set, so it moves the next band down without making
    // this one's columns taller.
    if (bands > 1 && b < bands - 1) bottom = WrapAdd(bottom, bandGap[b]);
    y = bottom;
  }
}

// Numbers run on from band to band. Right to left, bands of two and three columns get 2, 1 and 5,
// 4, 3. A direction that is neither of the two named values also reads right to left.
void PageSetup::ComputeColumnOrder() {
  const bool leftToRight =
      columnDirection == kColumnsLeftToRight || (columnDirection == kColumnsByFlag && directionFlag);
  uint8_t k = 1;
  for (int32_t b = 0; b < BandCount(); b++) {
    const int32_t n = ColumnCount(b);
    for (int32_t i = 0; i < n; i++) columnOrder[b][leftToRight ? i : n - 1 - i] = k++;
  }
}

// Merges the bands into one that keeps the last band's columns and takes on the summed height.
// With fewer than two bands nothing changes, not even the order.
void PageSetup::CollapseBands() {
  const int32_t bands = BandCount();
  if (bands < 2) return;
  const int32_t last = bands - 1;
  int32_t height = 0;
  for (int32_t b = 0; b < bands; b++) {
    height = WrapAdd(height, bandHeight[b]);
    if (b < kPageBands - 1) height = WrapAdd(height, bandGap[b]);
  }
  const uint8_t columns = bandColumns[last];
  int32_t widths[kBandColumns];
  int32_t gaps[kBandColumns];
  // Saved before the arrays are zeroed, since the source rows are cleared along with the rest.
  std::memcpy(widths, columnWidth[last], sizeof widths);
  std::memcpy(gaps, columnGap[last], sizeof gaps);
  std::memset(bandColumns, 0, sizeof bandColumns);
  std::memset(bandHeight, 0, sizeof bandHeight);
  std::memset(bandGap, 0, sizeof bandGap);
  std::memset(columnWidth, 0, sizeof columnWidth);
  std::memset(columnGap, 0, sizeof columnGap);
  std::memset(columnOrder, 0, sizeof columnOrder);
  bandColumns[0] = columns;
  bandHeight[0] = height;
  std::memcpy(columnWidth[0], widths, sizeof widths);
  std::memcpy(columnGap[0], gaps, sizeof gaps);
  // Must follow the new bandColumns[0], from which the order is counted.
  ComputeColumnOrder();
}

int PageSetup::BandSeparator(int32_t band, int32_t pageWidth, EnginePoint* from, EnginePoint* to) const {
  ClearPoints(from, to);
  if (band < 0 || band >= BandCount() || !from || !to) return 0;
  // Half the gap puts the line midway between two bands: top 1000, height 5000 and gap 400 give
  // 6200.
  const int32_t y = WrapAdd(WrapAdd(BandTop(this, band), bandHeight[band]), bandGap[band] / 2);
  PointSet(from, leftMargin, y);
  PointSet(to, WrapSub(pageWidth, rightMargin), y);
  return 1;
}

int PageSetup::ColumnSeparator(int32_t band, int32_t column, EnginePoint* from, EnginePoint* to) const {
  ClearPoints(from, to);
  // ColumnCount is 0 for a band not in use, so this test rejects a bad band as well as a bad
  // column.
  if (column < 0 || column >= ColumnCount(band) || !from || !to) return 0;
  int32_t x = leftMargin;
  for (int32_t c = 0; c < column; c++) x = WrapAdd(WrapAdd(x, columnWidth[band][c]), columnGap[band][c]);
  x = WrapAdd(WrapAdd(x, columnWidth[band][column]), columnGap[band][column] / 2);
  const int32_t top = BandTop(this, band);
  PointSet(from, x, top);
  PointSet(to, x, WrapAdd(top, bandHeight[band]));
  return 1;
}

int PageSetup::CentreInColumn(const DocFrame* frame) const {
  // A frame that is not on a page is in no column.
  if (!frame || !frame->page || BandCount() == 0) return 0;
  const EngineRect& r = frame->rect;
  const int32_t cx = WrapAdd(r.left, WrapSub(r.right, r.left) / 2);
  const int32_t cy = WrapAdd(r.top, WrapSub(r.bottom, r.top) / 2);
  EngineRect rects[kPageColumnSlots];
  ColumnRects(rects);
  for (int32_t b = 0; b < BandCount(); b++)
    for (int32_t c = 0; c < ColumnCount(b); c++) {
      // ColumnRects leaves unused slots unset, so the loops must keep to the same counts it used.
      const EngineRect& col = rects[b * kBandColumns + c];
      if (col.left <= cx && cx <= col.right && col.top <= cy && cy <= col.bottom) return 1;
    }
  return 0;
}

void PageSetupInit(PageSetup* setup) {
  // Zeroing comes first: it ends the band list after band 0 and leaves gaps and direction at 0,
  // which reads left to right.
  std::memset(setup, 0, sizeof *setup);
  setup->topMargin = MmToTwips(kTopMarginMm);
  setup->bottomMargin = MmToTwips(kBottomMarginMm);
  setup->leftMargin = MmToTwips(kSideMarginMm);
  setup->rightMargin = MmToTwips(kSideMarginMm);
  setup->bandColumns[0] = 1;
  // Uses the margins set above, so band 0 fills the height between them.
  setup->bandHeight[0] = kA4HeightTwips - setup->topMargin - setup->bottomMargin;
  setup->columnWidth[0][0] = kA4WidthTwips - setup->leftMargin - setup->rightMargin;
  setup->columnOrder[0][0] = 1;
  setup->carriedBytes[0] = 1;
  setup->carriedBytes[1] = 1;
  setup->carriedWords2[0] = -1;
  setup->carriedWords2[1] = -1;
}

void PageSetupCopy(PageSetup* dst, const PageSetup* src) {
  // Copying a record onto itself is skipped because memcpy does not allow overlapping ranges. The
  // record holds no pointers, so a byte copy is a full one.
  if (dst != src) std::memcpy(dst, src, sizeof *dst);
}

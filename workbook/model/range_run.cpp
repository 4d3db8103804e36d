/*
 * Stores row or column properties as linked runs and converts between lengths, cell positions and
 * widths. The runs cover 0 to limit without gaps or overlaps; an edit splits the runs at its
 * borders, changes the middle part and merges neighbours that have become equal. Lookups start
 * from a shared cursor, so even a read through Find changes the list object, and deleting a run
 * has to move the cursor off it. Anchors are computed by walking the same runs and adding up their
 * visible sizes.
 */
#include "workbook/model/range_run.h"

#include "runtime/base/numbers.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"

void RangeRun::Init(int32_t lastIndex, int32_t sizeValue, uint8_t isAutomatic) {
  first = 0;
  last = lastIndex;
  size = sizeValue;
  automatic = isAutomatic;
  followsDefault = 1;
  // Format 0 is used only when a current document exists and is flagged as xlsx; without a
  // document it is 15.
  xf = g_CurrentXlsDocument && g_CurrentXlsDocument->xlsxFlag ? 0 : 15;
  collapsed = hidden = outline = 0;
  prev = next = nullptr;
}

void RangeRun::CopyFrom(const RangeRun& o) {
  // Init also clears the links, so a copy belongs to no list until the caller sets prev and next.
  Init(o.last, o.size, o.automatic);
  first = o.first;
  xf = o.xf;
  followsDefault = o.followsDefault;
  outline = o.outline;
  collapsed = o.collapsed;
  hidden = o.hidden;
}

// Zero hides the run but keeps its old size for when it is shown again. A negative size also keeps
// the old size, and makes the run visible.
void RangeRun::SetSize(int32_t sizeValue, uint8_t follows, uint8_t isAutomatic) {
  if (sizeValue > 0) size = sizeValue;
  hidden = sizeValue == 0;
  followsDefault = follows;
  automatic = isAutomatic;
}

int RangeRunDiffers(const RangeRun& a, const RangeRun& b) {
  return a.size != b.size || a.xf != b.xf || a.followsDefault != b.followsDefault || a.automatic != b.automatic ||
         a.outline != b.outline || a.collapsed != b.collapsed || a.hidden != b.hidden;
}

void RangeRunList::Init(int32_t limitIndex, int16_t defaultSizeValue, int16_t second, uint8_t automatic) {
  // Clear walks the existing runs, so the list must have been constructed before the first Init.
  Clear();
  limit = limitIndex < 0 ? 0 : limitIndex;
  defaultSize = defaultSizeValue;
  secondDefault = second;
  automaticDefault = automatic;
  auto* r = new RangeRun;
  r->Init(limit, defaultSizeValue, automatic);
  first = cursor = r;
  Renumber();
}

void RangeRunList::Clear() {
  for (RangeRun* r = first; r;) {
    RangeRun* n = r->next;
    delete r;
    r = n;
  }
  first = cursor = nullptr;
}

int32_t RangeRunList::RunCount() const {
  int32_t n = 0;
  for (RangeRun* r = first; r; r = r->next) ++n;
  return n;
}

// Clamps the index to 0 to limit and walks from the last run found, which makes neighbouring
// lookups cheap. Null comes back only for an empty list.
RangeRun* RangeRunList::Find(int32_t index) {
  if (!first) return nullptr;
  if (index < 0) index = 0;
  if (index > limit) index = limit;
  RangeRun* r = cursor ? cursor : first;
  while (r->prev && index < r->first) r = r->prev;
  while (r->next && index > r->last) r = r->next;
  cursor = r;
  return r;
}

int32_t RangeRunList::SizeAt(int32_t index) {
  RangeRun* r = Find(index);
  return !r || r->hidden ? 0 : r->size;
}

// An automatic default stores 255 whatever size says; otherwise a negative size leaves the stored
// default alone. The result tells the caller whether the runs need Renumber.
bool RangeRunList::UpdateDefault(int32_t size, uint8_t automatic) {
  int16_t oldSize = defaultSize;
  uint8_t oldAuto = automaticDefault;
  if (automatic)
    defaultSize = 255;
  else if (size >= 0)
    defaultSize = int16_t(size);
  automaticDefault = automatic;
  return oldSize != defaultSize || oldAuto != automaticDefault;
}

void RangeRunList::SetDefault(int32_t size, uint8_t automatic) {
  if (UpdateDefault(size, automatic)) Renumber();
}

// Rebuilds each first from the previous last, so last is the value that must be right beforehand.
// Runs that follow the default take its automatic flag, but take its size only when the default is
// not automatic.
void RangeRunList::Renumber() {
  cursor = first;
  int32_t index = 0;
  for (RangeRun* r = first; r; r = r->next) {
    r->first = index;
    index = r->last + 1;
    if (r->followsDefault) {
      r->automatic = automaticDefault;
      if (!automaticDefault) r->size = defaultSize;
    }
  }
}

void RangeRunList::SetRange(int32_t a, int32_t b, uint8_t follows, uint8_t automatic, int32_t size, int32_t xf,
                            uint8_t outline, uint8_t collapsed, uint8_t hidden) {
  if (!first) return;
  if (a < 0) a = 0;
  if (b > limit) b = limit;
  if (a > b) return;
  // Setting the whole axis counts as changing the default, whatever the caller passed.
  if (a == 0 && b == limit) follows = 1;
  if (follows && UpdateDefault(size, automatic)) Renumber();
  while (a <= b) {
    RangeRun* r = Find(a);
    int32_t e = b < r->last ? b : r->last;
    // A part that already has these properties is skipped, which avoids a split and merge; a
    // negative size matches any size.
    if (r->automatic == automatic && (size < 0 || r->size == size) && r->xf == xf && r->followsDefault == follows &&
        r->outline == outline && r->collapsed == collapsed && r->hidden == hidden) {
      a = e + 1;
      continue;
    }
    // Splits off what lies before a, and below what lies after e. Changing 3 to 5 in a run 0 to 9
    // leaves 0 to 2, 3 to 5 and 6 to 9.
    if (r->first < a) {
      auto* copy = new RangeRun;
      copy->CopyFrom(*r);
      copy->first = a;
      copy->last = r->last;
      copy->prev = r;
      copy->next = r->next;
      if (r->next) r->next->prev = copy;
      r->next = copy;
      r->last = a - 1;
      r = copy;
    }
    if (r->last > e) {
      auto* copy = new RangeRun;
      copy->CopyFrom(*r);
      copy->first = e + 1;
      copy->last = r->last;
      copy->prev = r;
      copy->next = r->next;
      if (r->next) r->next->prev = copy;
      r->next = copy;
      r->last = e;
    }
    r->SetSize(size, follows, automatic);
    r->xf = xf;
    r->outline = outline;
    r->collapsed = collapsed;
    // Written after SetSize, so the argument overrides the hidden state derived from size.
    r->hidden = hidden;
    // Remove lets the previous run absorb this one and may delete the following run too, so r must
    // move to the survivor before its next link is read.
    if (r->prev && !RangeRunDiffers(*r->prev, *r)) {
      RangeRun* p = r->prev;
      Remove(r);
      r = p;
    }
    if (r->next && !RangeRunDiffers(*r, *r->next)) Remove(r->next);
    a = e + 1;
  }
}

void RangeRunList::SetRangeSize(int32_t a, int32_t b, int32_t size, uint8_t follows, uint8_t automatic) {
  if (!first) return;
  if (a < 0) a = 0;
  if (b > limit) b = limit;
  if (a > b) return;
  if (a == 0 && b == limit) follows = 1;
  if (follows && UpdateDefault(size, automatic)) Renumber();
  while (a <= b) {
    RangeRun* r = Find(a);
    int32_t e = b < r->last ? b : r->last;
    // Works on a copy because SetRange may split or delete the run. With follows 0, hiding part of
    // a run of size 300 passes on size 300 with hidden set, so the size is not lost.
    RangeRun copy;
    copy.CopyFrom(*r);
    copy.SetSize(size, follows, automatic);
    SetRange(a, e, copy.followsDefault, copy.automatic, copy.size, copy.xf, copy.outline, copy.collapsed, copy.hidden);
    a = e + 1;
  }
}

// The previous run takes over the removed indexes; for the first run the next one does, starting
// at 0. Joining two equal neighbours removes the second in turn, and the links are set before that
// call because it relies on them.
void RangeRunList::Remove(RangeRun* p) {
  RangeRun* n = p->next;
  RangeRun* q = p->prev;
  if (cursor == p) cursor = q ? q : n;
  if (p == first) {
    first = n;
    if (n) {
      n->prev = nullptr;
      n->first = 0;
    }
    delete p;
    return;
  }
  q->next = n;
  if (n) n->prev = q;
  q->last = p->last;
  delete p;
  if (n && !RangeRunDiffers(*n, *q)) Remove(n);
}

void CellRangeSet(CellRange* r, int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn) {
  r->firstColumn = firstColumn;
  r->lastColumn = lastColumn;
  r->firstRow = firstRow;
  r->lastRow = lastRow;
}

void XlsBorder::Set(uint8_t leftS, uint8_t topS, uint8_t rightS, uint8_t bottomS, uint8_t diagonalS, uint8_t leftC,
                    uint8_t topC, uint8_t rightC, uint8_t bottomC, uint8_t diagonalC, uint8_t diagonalF) {
  leftStyle = leftS;
  topStyle = topS;
  rightStyle = rightS;
  bottomStyle = bottomS;
  diagonalStyle = diagonalS;
  leftColour = leftC;
  topColour = topC;
  rightColour = rightC;
  bottomColour = bottomC;
  diagonalColour = diagonalC;
  diagonalFlags = diagonalF;
}

void SheetMetricsInit(SheetMetrics* m, XlsSheet* sheet, int32_t flag) {
  m->sheet = sheet;
  m->dpiX = 96;
  m->dpiY = 96;
  // A nonzero flag gives width 0, for which SheetMetricsConvertWidth returns 0 both ways.
  m->charWidth = flag == 0 ? 9 : 0;
  m->flag = flag;
}

// Goes through pixels and rounds by adding one half. With width 9 and 96 dpi, 256 units are 9
// pixels, or 135 twips, and 135 twips give 256 again.
int32_t SheetMetricsConvertWidth(const SheetMetrics* m, int32_t value, int32_t toTwips) {
  double perUnit = double(m->charWidth) / 256.0;
  double perTwip = double(m->dpiX) / 1440.0;
  if (toTwips) return int32_t(double(value) * perUnit / perTwip + 0.5);
  if (perUnit == 0) return 0;
  return int32_t(double(value) * perTwip / perUnit + 0.5);
}

void XlsSheetLocateLength(XlsSheet*, RangeRunList* list, int32_t length, int32_t units, int32_t* index,
                          int32_t* fraction) {
  // Walks run by run, so that a list of hidden or empty runs up to its
  // limit ends: past the last visible size the answer is the limit.
  int64_t sum = 0;
  *index = list->limit;
  *fraction = 0;
  for (RangeRun* r = list->first; r; r = r->next) {
    if (r->hidden || r->size <= 0) continue;
    int64_t span = int64_t(r->last - r->first + 1) * r->size;
    // A length that falls exactly on a border belongs to the next visible run.
    if (length < sum + span) {
      int64_t k = (length - sum) / r->size;
      int64_t into = length - sum - k * r->size;
      *index = r->first + int32_t(k);
      *fraction = int32_t((units * into + r->size / 2) / r->size);
      // With size 300 and 256 units, length 700 gives the run's third index and fraction 85.
      // Rounding can reach units itself: 999 into a size of 1000 gives 256.
      return;
    }
    sum += span;
  }
}

// Row offsets are in 1/256 of the row and column offsets in 1/1024 of the column, so the two kinds
// are not interchangeable.
void XlsSheetAnchorFromRect(XlsSheet* sheet, SheetCellAnchor* anchor, int32_t left, int32_t top, int32_t right,
                            int32_t bottom) {
  int32_t idx, frac;
  XlsSheetLocateLength(sheet, &sheet->rowRuns, ScreenToDocUnits(top, 96, 100), 256, &idx, &frac);
  anchor->firstRow = idx;
  anchor->firstRowOffset = int16_t(frac);
  XlsSheetLocateLength(sheet, &sheet->rowRuns, ScreenToDocUnits(bottom, 96, 100), 256, &idx, &frac);
  anchor->lastRow = idx;
  anchor->lastRowOffset = int16_t(frac);
  XlsSheetLocateLength(sheet, &sheet->columnRuns, ScreenToDocUnits(left, 96, 100), 1024, &idx, &frac);
  anchor->firstColumn = idx;
  anchor->firstColumnOffset = int16_t(frac);
  XlsSheetLocateLength(sheet, &sheet->columnRuns, ScreenToDocUnits(right, 96, 100), 1024, &idx, &frac);
  anchor->lastColumn = idx;
  anchor->lastColumnOffset = int16_t(frac);
}

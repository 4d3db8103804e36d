// One visible row of a sheet page: every visible column's background and
// borders, merged ranges, and the cells' text in a text box that reaches
// into empty neighbours: left-aligned text to the right, right-aligned to
// the left, centred to both sides; fill and centre-across spans join the
// following empty cells of the same alignment.
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page_view.h"
#include "runtime/base/numbers.h"
#include "sheet/view/sheet_view_cells.h"

namespace {

constexpr int32_t kLastSpillColumn = 32766;

class RowPainter {
 public:
  RowPainter(SheetViewState* s, int32_t row, int32_t top, RowColInfo* info)
      : s_(s), row_(row), grid_(SheetViewGrid(s)), canvas_(s->view ? s->view->canvas : nullptr) {
    cells_ = grid_ && row >= 0 && uint32_t(row) < grid_->rows.Count() ? grid_->rows[uint32_t(row)] : nullptr;
    int32_t height = info ? int32_t(info->size) : grid_ ? grid_->defaultRowHeight : 0;
    if (s->viewMode & kSheetUniformSizes) height = grid_ ? grid_->defaultRowHeight : 0;
    top_ = SheetViewPx(s, top);
    bottom_ = SheetViewPx(s, top + height);
    ListMergedRanges();
  }

  void Draw(int32_t endColumn);

 private:
  // Where a cell's text goes: its box, the box it is aligned in, its
  // alignment flags, and the column the pass goes on with.
  struct Placement {
    EngineRect text, own;
    uint32_t flags;
    int32_t next;
  };

  int32_t WidenToTextReachingBack(int32_t* endColumn);
  int32_t StartAtTextFromTheLeft(int32_t* column, int64_t* x);
  int32_t DrawCellText(int32_t e, int32_t l, int32_t m, const CellFormatRecord* f, int64_t* x);
  void SpanAcross(int32_t e, int32_t l, int32_t m, uint8_t align, int64_t* x, Placement* p);
  void SpillBothWays(int32_t e, int32_t l, int32_t m, int32_t textWidth, int64_t* x, Placement* p);
  void SpillRightward(int32_t e, int32_t l, int32_t m, int32_t textWidth, int64_t* x, Placement* p);
  void SpillLeftward(int32_t e, int32_t l, int32_t m, int32_t textWidth, int64_t x, Placement* p);
  void RepaintSpanRightward(int32_t e, int32_t last, int32_t l, int32_t m, int32_t right, int64_t x);

  int32_t CellCount() const { return cells_ ? int32_t(cells_->cells.Count()) : 0; }
  CellRecord* CellAt(int32_t c) const { return c >= 0 && c < CellCount() ? cells_->cells[uint32_t(c)] : nullptr; }
  bool HasText(int32_t c) const {
    CellRecord* cell = CellAt(c);
    return cell && StrLength(&cell->text) > 0;
  }
  // The merged ranges holding this row, in list order: the row's look-ups
  // search them instead of every range of the sheet. When the heap refuses
  // the list every range is searched.
  void ListMergedRanges() {
    if (!grid_ || row_ < 0) return;
    listed_ = true;
    for (GridMergedRange* m : grid_->ranges)
      if (m && m->firstRow <= uint32_t(row_) && uint32_t(row_) <= m->lastRow && !rowRanges_.Append(m)) {
        listed_ = false;
        rowRanges_.Clear();
        return;
      }
  }
  GridMergedRange* MergedAt(int32_t c) const {
    if (!listed_) return SheetViewMergedAt(s_, row_, c);
    if (c < 0) return nullptr;
    for (GridMergedRange* m : rowRanges_)
      if (CellRangeContains(m, uint32_t(c), uint32_t(row_))) return m;
    return nullptr;
  }
  bool Merged(int32_t c) const { return MergedAt(c) != nullptr; }
  bool Spillable(int32_t c) const { return !HasText(c) && !Merged(c); }
  int32_t Width(int32_t c) const { return SheetViewColumnTwips(s_, c); }
  uint8_t AlignOf(int32_t c) const {
    const CellFormatRecord* f = SheetViewFormatAt(s_, row_, c);
    return f ? f->align1 : 0;
  }
  EngineRect Box(int32_t left, int32_t right) const {
    EngineRect r;
    RectSet(&r, left, top_, right, bottom_);
    return r;
  }

  void WhiteGround(int32_t left, int32_t right) {
    canvas_->FillRectRgb(left + 1 - s_->offsetX, top_ + 1 - s_->offsetY, right - s_->offsetX, bottom_ - s_->offsetY,
                         255, 255, 255);
  }

  // Repaints a column that a text spans over, without the side borders
  // that the text crosses.
  void Repaint(int32_t c, int32_t left, int32_t right, bool dropLeft, bool dropRight, int32_t which) {
    const CellFormatRecord* own = SheetViewFormatAt(s_, row_, c);
    if (!own) return;
    CellFormatRecord f;
    CellFormatCopy(&f, own);
    if (dropLeft) f.borderStyles[0] = 0;
    if (dropRight) f.borderStyles[2] = 0;
    EngineRect box = Box(left, right);
    SheetViewFillCellBackground(s_, box, &f);
    if (SheetViewIsHitCell(s_, row_, c)) return;
    CellNeighbours n;
    SheetViewNeighbourBorders(s_, &f, &n, row_, c, which);
    if (dropLeft) n.leftStyle = 0;
    SheetViewDrawCellBorders(s_, box, &f, &n, grid_->gridLines != 0);
  }

  void DrawText(int32_t c, EngineRect text, EngineRect own, uint32_t flags) {
    CellRecord* cell = CellAt(c);
    const CellFormatRecord* f = SheetViewFormatOf(s_, cell);
    const TextStyleRecord* style = f ? SheetViewStyleAt(s_, f->numberFormat) : nullptr;
    SheetViewSelectStyleFont(canvas_, style, SheetViewZoom(s_), SheetViewDpi(s_));
    uint32_t saved = canvas_->SetTextColor(style ? style->colour : 0);
    if (canvas_->GetFontSize() > 0 || cell->runPairs) {
      RectSet(&text, text.left - s_->offsetX, text.top - s_->offsetY, text.right - s_->offsetX,
              text.bottom - s_->offsetY);
      RectSet(&own, own.left - s_->offsetX, own.top - s_->offsetY, own.right - s_->offsetX, own.bottom - s_->offsetY);
      SheetViewDrawCellText(s_, text, own, flags, cell);
    }
    canvas_->SetTextColor(saved);
  }

  SheetViewState* s_;
  int32_t row_;
  GridRecord* grid_;
  Canvas* canvas_;
  GridRow* cells_ = nullptr;
  int32_t top_ = 0, bottom_ = 0;
  PmArray<GridMergedRange*> rowRanges_;
  bool listed_ = false;
};

void RowPainter::Draw(int32_t endColumn) {
  if (!grid_ || !canvas_) return;
  int32_t W = s_->width;
  int32_t widened = WidenToTextReachingBack(&endColumn);
  if (s_->firstColumn >= endColumn) return;
  int64_t x = 0;
  int32_t e = s_->firstColumn;
  int32_t source = StartAtTextFromTheLeft(&e, &x);
  while (e < endColumn) {
    if (e < s_->firstColumn && e != source) {
      // The text from the left has been drawn; the view's columns follow.
      e = s_->firstColumn;
      x = 0;
    }
    int32_t l = SheetViewPx(s_, int32_t(x));
    x += Width(e);
    int32_t m = SheetViewPx(s_, int32_t(x));
    if (l > W && e != widened) {
      if (e < widened) {
        e++;
        continue;
      }
      break;
    }
    if (GridMergedRange* range = MergedAt(e)) {
      if (e == s_->firstColumn || uint32_t(e) == range->firstColumn) SheetViewDrawMergedRange(s_, range);
      e++;
      continue;
    }
    if (SheetViewColumnHidden(s_, e)) {
      e++;
      continue;
    }
    const CellFormatRecord* f = SheetViewFormatAt(s_, row_, e);
    SheetViewDrawCellFrame(s_, f, Box(l, m), row_, e);
    if (!HasText(e)) {
      e++;
      continue;
    }
    e = DrawCellText(e, l, m, f, &x);
  }
}

// A text beyond the pass's end that is centred or right-aligned may reach
// back into the view: its column is drawn too. The column, or -1.
int32_t RowPainter::WidenToTextReachingBack(int32_t* endColumn) {
  if (!cells_ || *endColumn - 1 < 0 || *endColumn - 1 >= CellCount()) return -1;
  int32_t c = *endColumn - 1;
  while (c < CellCount() && !(HasText(c) && !SheetViewColumnHidden(s_, c))) c++;
  uint8_t a = AlignOf(c);
  if (a != kAlignCentre && a != kAlignRight && a != kAlignAcross) return -1;
  *endColumn = c + 1;
  return c;
}

// A text left of the view may run into it when the first visible cell is
// empty: the nearest cell with text to the left is drawn first. That
// column (the pass starts there, x twips left of the view), or -1.
int32_t RowPainter::StartAtTextFromTheLeft(int32_t* column, int64_t* x) {
  int32_t e = *column;
  if (e == 0 || !cells_ || HasText(e)) return -1;
  int32_t c = e - 1;
  int64_t back = 0;
  while (c > 0 && !HasText(c)) back -= Width(c--);
  back -= Width(c);
  CellRecord* cell = CellAt(c);
  uint32_t flags = cell ? SheetViewAlignFlags(SheetViewFormatOf(s_, cell), cell, false) : 0;
  // Only unwrapped left-aligned or centred text reaches to the right.
  if (!(HasText(c) && !Merged(c) && !(flags & kCellTextWrap) && (flags & (kCellTextLeft | kCellTextCentre))))
    return -1;
  *column = c;
  *x = back;
  return c;
}

// The text of column e (pixels l to m; *x twips at its right edge), in its
// own box or spilled over empty neighbours; the column the pass goes on
// with.
int32_t RowPainter::DrawCellText(int32_t e, int32_t l, int32_t m, const CellFormatRecord* f, int64_t* x) {
  CellRecord* cell = CellAt(e);
  uint8_t align = f ? f->align1 : 0;
  Placement p;
  p.flags = SheetViewAlignFlags(SheetViewFormatOf(s_, cell), cell, false);
  p.own = p.text = Box(l, m);
  p.next = e + 1;
  if (align == kAlignFill || align == kAlignAcross) {
    SpanAcross(e, l, m, align, x, &p);
  } else if (!(p.flags & kCellTextWrap)) {
    int32_t tw = SheetViewMeasureCellText(s_->document, cell, SheetViewZoom(s_), SheetViewDpi(s_), canvas_);
    if (align == kAlignCentre)
      SpillBothWays(e, l, m, tw, x, &p);
    else if ((p.flags & kCellTextLeft) && m - l + 1 < tw + 2)
      SpillRightward(e, l, m, tw, x, &p);
    else if ((p.flags & kCellTextRight) && m - l + 1 < tw + 2)
      SpillLeftward(e, l, m, tw, *x, &p);
  }
  DrawText(e, p.text, p.own, p.flags);
  return p.next;
}

// Fill and centre-across alignment: a span over the following empty cells
// of the same alignment, the text aligned in the whole span.
void RowPainter::SpanAcross(int32_t e, int32_t l, int32_t m, uint8_t align, int64_t* x, Placement* p) {
  int32_t last = e, right = m;
  int64_t xr = *x;
  for (int32_t c = e + 1; c <= kLastSpillColumn && !Merged(c) && !HasText(c) && AlignOf(c) == align; c++) {
    xr += Width(c);
    right = SheetViewPx(s_, int32_t(xr));
    last = c;
    if (right > s_->width) break;
  }
  p->text = Box(l, right);
  if (last > e) {
    RepaintSpanRightward(e, last, l, m, right, *x);
    *x = xr;
    p->next = last + 1;
  }
  p->flags = (p->flags & ~uint32_t(kCellTextLeft | kCellTextRight | kCellTextCentre)) |
             (align == kAlignFill ? kCellTextLeft : kCellTextCentre);
  p->own = p->text;
}

// Centred text wider than its cell reaches into empty cells on both sides
// until half its width fits on each.
void RowPainter::SpillBothWays(int32_t e, int32_t l, int32_t m, int32_t textWidth, int64_t* x, Placement* p) {
  int32_t half = (textWidth + 2) / 2, centre = l + (m - l) / 2;
  if (centre - l + 1 >= half) return;
  int32_t left = l, right = m, first = e, last = e;
  int64_t xl = *x - Width(e), xr = *x;
  for (int32_t c = e - 1; c >= 0 && centre - left + 1 < half && Spillable(c); c--) {
    xl -= Width(c);
    left = SheetViewPx(s_, int32_t(xl));
    first = c;
  }
  for (int32_t c = e + 1; c <= kLastSpillColumn && right - centre + 1 < half && Spillable(c); c++) {
    xr += Width(c);
    right = SheetViewPx(s_, int32_t(xr));
    last = c;
  }
  if (first < e || last > e) {
    WhiteGround(left, right);
    int64_t edge = xl;
    for (int32_t c = first; c <= last; c++) {
      int32_t a = SheetViewPx(s_, int32_t(edge));
      edge += Width(c);
      if (SheetViewColumnHidden(s_, c)) continue;
      bool leftmost = c == first, rightmost = c == last;
      Repaint(c, a, SheetViewPx(s_, int32_t(edge)), !leftmost, !rightmost,
              leftmost ? kNeighbourLeft | kNeighbourTop : kNeighbourTop);
    }
    *x = xr;
    p->next = last + 1;
  }
  p->text = Box(left, right);
}

// Left-aligned text wider than its cell runs on into the empty cells to
// its right.
void RowPainter::SpillRightward(int32_t e, int32_t l, int32_t m, int32_t textWidth, int64_t* x, Placement* p) {
  int32_t right = m, last = e;
  int64_t xr = *x;
  for (int32_t c = e + 1; c <= kLastSpillColumn && right - l + 1 < textWidth + 2 && Spillable(c); c++) {
    xr += Width(c);
    right = SheetViewPx(s_, int32_t(xr));
    last = c;
  }
  if (last > e) {
    RepaintSpanRightward(e, last, l, m, right, *x);
    *x = xr;
    p->next = last + 1;
  }
  p->text = Box(l, right);
}

// Right-aligned text wider than its cell runs back into the empty cells to
// its left (already drawn: the pass goes on after its own cell).
void RowPainter::SpillLeftward(int32_t e, int32_t l, int32_t m, int32_t textWidth, int64_t x, Placement* p) {
  int32_t left = l, first = e;
  int64_t xl = x - Width(e);
  for (int32_t c = e - 1; c >= 0 && m - left + 1 < textWidth + 2 && Spillable(c); c--) {
    xl -= Width(c);
    left = SheetViewPx(s_, int32_t(xl));
    first = c;
  }
  if (first < e) {
    WhiteGround(left, m);
    Repaint(e, l, m, true, false, kNeighbourTop);
    int64_t edge = x - Width(e);
    for (int32_t c = e - 1; c >= first; c--) {
      int32_t b = SheetViewPx(s_, int32_t(edge));
      edge -= Width(c);
      // Every column the text crosses loses the border towards it;
      // the leftmost keeps its outer left edge.
      if (!SheetViewColumnHidden(s_, c))
        Repaint(c, SheetViewPx(s_, int32_t(edge)), b, c > first, true, kNeighbourTop);
    }
  }
  p->text = Box(left, m);
}

// A span from column e to last (pixels l to right) on a white ground: the
// columns it crosses are repainted without the borders inside it.
void RowPainter::RepaintSpanRightward(int32_t e, int32_t last, int32_t l, int32_t m, int32_t right, int64_t x) {
  WhiteGround(l, right);
  Repaint(e, l, m, false, true, kNeighbourLeft | kNeighbourTop);
  int64_t edge = x;
  for (int32_t c = e + 1; c <= last; c++) {
    int32_t a = SheetViewPx(s_, int32_t(edge));
    edge += Width(c);
    if (!SheetViewColumnHidden(s_, c)) Repaint(c, a, SheetViewPx(s_, int32_t(edge)), true, c < last, kNeighbourTop);
  }
}

}  // namespace

void SheetViewDrawRow(SheetViewState* s, int32_t row, int32_t top, RowColInfo* info, int32_t endColumn) {
  if (!s || (info && info->hidden)) return;
  RowPainter painter(s, row, top, info);
  painter.Draw(endColumn);
}

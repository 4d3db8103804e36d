/*
 * Moves the bottom line of a table cell so that its rows fit the text after layout.
 * TableRowFitAfterLayout binds a cursor to the cell, locates it in its table, then measures the
 * room to grow or shrink and applies it. A line moves in two ways: shifting carries all rows below
 * and the table's bottom along, while moving changes only the border between the cells that meet
 * there. The cell lists must be initialised before use and destroyed afterwards, on early exits
 * too.
 */
#include "richtext/table/table_row_cursor.h"

#include <algorithm>

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/content_align.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/table/table_geometry.h"
#include "richtext/table/table_measure.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

constexpr uint32_t kFrameAlignBits = 0xC;

// A missing node counts as not laid out.
bool NeedsLayout(const DocNode* n) { return !n || (n->flags & kNodeNeedsLayout) || n->baseLine == kNotLaidOut; }

// What the cell's text needs of its frame's height.
int32_t NeededHeight(DocEngine* engine, const DocTableCell* cell, int keepMinimum) {
  const DocFrame* f = cell->frame;
  int64_t needed = int64_t(f->insets.top) + f->insets.bottom + DocFrameUsedHeight(engine, f);
  // The minimum height counts only while the frame is at least that tall. With text 20, insets 5
  // and 5 and a minimum of 50, a frame 60 high needs 50, but one 40 high needs 30.
  if (keepMinimum && cell->minHeight > 0 && f->Height(0, 0) >= cell->minHeight)
    needed = std::max<int64_t>(needed, cell->minHeight);
  return int32_t(std::clamp<int64_t>(needed, INT32_MIN, INT32_MAX));
}

int32_t SlackOf(DocEngine* engine, const DocTableCell* cell, int keepMinimum) {
  const int64_t s = int64_t(cell->frame->Height(0, 0)) - NeededHeight(engine, cell, keepMinimum);
  return int32_t(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

void SetBottom(DocFrame* f, int32_t bottom) { f->SetRect(f->rect.left, f->rect.top, f->rect.right, bottom, 0); }

void Realign(DocEngine* engine, DocFrame* f) {
  if (!DocFrameIsText(f->kind) || !f->FirstNode()) return;
  // Text that is not laid out yet needs a full layout; otherwise aligning the finished lines in
  // the new height is enough.
  if (NeedsLayout(f->FirstNode()))
    DocTableRelayoutCellText(engine, f);
  else
    DocFrameAlignContent(engine, f);
}

}  // namespace

void TableRowCursor::Init() {
  engine = nullptr;
  tableFrame = cellFrame = nullptr;
  table = nullptr;
  cell = nullptr;
  rowIndex = columnIndex = 0;
  endingCells.Init();
  startingCells.Init();
}

void TableRowCursor::Destroy() {
  endingCells.Destroy();
  startingCells.Destroy();
}

void TableRowCursor::Bind(DocTableCell* toCell) {
  cell = toCell;
  cellFrame = toCell ? toCell->frame : nullptr;
  // The cell's own engine is preferred, and the global one stands in when the frame has none or
  // the cell is null.
  engine = cellFrame ? cellFrame->Engine() : nullptr;
  if (!engine) engine = g_DocEngine;
  table = toCell && toCell->row ? toCell->row->table : nullptr;
  tableFrame = table ? table->frame : nullptr;
}

// This also proves that the cell is still listed in its table; 0 means that the cursor must not be
// used to change rows.
int TableRowCursor::Locate() {
  rowIndex = columnIndex = 0;
  if (!table || !cell) return 0;
  for (int32_t r = 0; r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; row && c < row->cells.Size(); c++)
      if (row->CellAt(c) == cell) {
        rowIndex = r;
        columnIndex = c;
        return 1;
      }
  }
  return 0;
}

int32_t TableRowCursor::GrowRoom() {
  if (!cellFrame || !tableFrame) return -1;
  const int32_t natural = DocTableCellMeasureFrame(engine, cellFrame->page, tableFrame, cellFrame, 0);
  const int32_t current = cellFrame->Height(0, 0);
  // -1 means there is nothing to grow or no measure, while 0 means that the table has reached its
  // height limit.
  if (natural < 0 || current >= natural) return -1;
  const int64_t pageHeight = DocTableCellHeightLimit(table);
  // With a natural height of 300, a current height of 200, a limit of 1000 and the table's bottom
  // at 950, the growth is min(100, 50) = 50.
  const int64_t growth = std::min<int64_t>(int64_t(natural) - current, pageHeight - tableFrame->rect.bottom);
  return int32_t(std::max<int64_t>(growth, 0));
}

int32_t TableRowCursor::ShrinkRoom(int keepMinimum, int32_t* lineSlack) {
  if (lineSlack) *lineSlack = 0;
  if (!engine || !table || !cell || !cell->row || !cellFrame) return 0;
  const int32_t top = cellFrame->rect.top;
  const int32_t bottom = cellFrame->rect.bottom;
  // A row that begins inside the cell (it spans rows downwards).
  bool inner = false;
  int32_t innerTop = 0;
  for (int32_t r = cell->row->index + 1; r < table->RowCount(); r++) {
    const DocTableCell* first = table->RowAt(r)->CellAt(0);
    if (!first || !first->frame) continue;
    const int32_t rowTop = first->frame->rect.top;
    // The next row normally begins exactly at the cell's bottom and is then not inside it.
    if (r == cell->row->index + 1 && rowTop == bottom) continue;
    if (rowTop >= bottom) break;
    inner = true;
    innerTop = rowTop;
  }
  int64_t slack = int64_t(bottom) - top - NeededHeight(engine, cell, keepMinimum);
  if (slack <= 0) return 0;
  // The line must stay below the last row that begins inside the cell. With the bottom at 300 and
  // slack 80 it would rise to 220, above an inner row at 250; the slack is then cut to 50 less
  // kMergedRowKeep.
  if (inner && bottom - slack < innerTop) {
    if (int64_t(bottom) - innerTop <= kMergedRowKeep) return 0;
    slack = int64_t(bottom) - innerTop - kMergedRowKeep;
  }
  int64_t line = slack;
  for (int32_t r = 0; r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; c < row->cells.Size(); c++) {
      const DocTableCell* other = row->CellAt(c);
      if (!other || other == cell || !other->frame) continue;
      // Only cells that begin above the line and reach it or cross it limit the slack.
      if (other->frame->rect.top >= bottom || other->frame->rect.bottom < bottom) continue;
      const int32_t own = SlackOf(engine, other, keepMinimum);
      slack = std::min<int64_t>(slack, own);
      // Cells that end on the line limit both values, those that cross it only the slack. From 40,
      // a neighbour ending here with 25 and a crossing cell with 10 give slack 10 and line slack
      // 25.
      if (other->frame->rect.bottom == bottom) line = std::min<int64_t>(line, own);
    }
  }
  if (lineSlack) *lineSlack = int32_t(std::max<int64_t>(line, 0));
  return slack > 0 ? int32_t(slack) : 0;
}

int32_t TableRowCursor::ShrinkBy(int32_t* rest) {
  int32_t lineSlack = 0;
  const int32_t room = ShrinkRoom(1, &lineSlack);
  if (rest) *rest = lineSlack;
  if (room <= 0) return 0;
  // The rest is what the line can still rise without the rows below following. With room 10 and
  // line slack 25, the result is -10 and the rest 15.
  if (rest) *rest = std::max(lineSlack - room, 0);
  return -room;
}

void TableRowCursor::AdjustLine(int32_t y, int32_t delta, int keepMinimum, int32_t extra, int32_t moveUp) {
  if (delta == 0 && keepMinimum == 0 && extra == 0 && moveUp == 0) return;
  if (!table || !cellFrame || !tableFrame) return;
  // The cells must be collected before the shift, while their edges still lie at y; the lists hold
  // cells, so they stay usable for MoveLine afterwards.
  CollectAtLine(y);
  if (delta != 0 || keepMinimum != 0) ShiftLine(delta, keepMinimum, extra);
  if (moveUp > 0) MoveLine(-moveUp);
}

void TableRowCursor::CollectAtLine(int32_t y) {
  endingCells.Clear();
  startingCells.Clear();
  for (int32_t r = 0; table && r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; c < row->cells.Size(); c++) {
      DocTableCell* other = row->CellAt(c);
      if (!other || !other->frame) continue;
      // Rows are taken to run from top to bottom, so the first cell that begins below y ends the
      // whole search.
      if (other->frame->rect.top > y) return;
      if (other->frame->rect.bottom == y)
        endingCells.Append(other);
      else if (other->frame->rect.top == y)
        startingCells.Append(other);
    }
  }
}

void TableRowCursor::ShiftLine(int32_t delta, int setMinimum, int32_t extra) {
  PointerList upper, lower;
  upper.Init();
  lower.Init();
  DocTablePartitionCellFrames(table, &upper, &lower, cellFrame->rect.bottom);
  // Cells above the line keep their tops and change height, while those below move as a whole. The
  // table's bottom follows by the same delta.
  for (int32_t i = 0; i < upper.Count(); i++) {
    DocFrame* f = upper.At<DocFrame>(i);
    SetBottom(f, WrapAdd(f->rect.bottom, delta));
    Realign(engine, f);
    // The bottom already contains delta, so the minimum becomes the height before the shift plus
    // extra.
    if (setMinimum && f->cell)
      f->cell->minHeight = WrapAdd(WrapAdd(WrapAdd(f->rect.bottom, extra), -f->rect.top), -delta);
  }
  for (int32_t i = 0; i < lower.Count(); i++) {
    DocFrame* f = lower.At<DocFrame>(i);
    f->SetRect(f->rect.left, WrapAdd(f->rect.top, delta), f->rect.right, WrapAdd(f->rect.bottom, delta), 0);
  }
  SetBottom(tableFrame, WrapAdd(tableFrame->rect.bottom, delta));
  upper.Destroy();
  lower.Destroy();
}

// The cells ending at the line and those starting there change by the same amount, so they still
// meet and the table keeps its height.
void TableRowCursor::MoveLine(int32_t delta) {
  for (int32_t i = 0; i < endingCells.Count(); i++) {
    DocFrame* f = endingCells.At<DocTableCell>(i)->frame;
    f->SetRectRelayout(f->rect.left, f->rect.top, f->rect.right, WrapAdd(f->rect.bottom, delta));
  }
  for (int32_t i = 0; i < startingCells.Count(); i++) {
    DocFrame* f = startingCells.At<DocTableCell>(i)->frame;
    f->SetRectRelayout(f->rect.left, WrapAdd(f->rect.top, delta), f->rect.right, f->rect.bottom);
  }
  // The text is arranged only after both groups have their new rectangles.
  for (int32_t i = 0; i < endingCells.Count(); i++) RelayoutCellFrame(endingCells.At<DocTableCell>(i)->frame, 0);
  for (int32_t i = 0; i < startingCells.Count(); i++)
    RelayoutCellFrame(startingCells.At<DocTableCell>(i)->frame, delta);
}

// Base lines are kept relative to the frame's top, so text follows a moved
// top by itself; dy needs no shift of the lines here.
void TableRowCursor::RelayoutCellFrame(DocFrame* frame, int32_t) {
  if (!frame || !frame->FirstNode()) return;
  // Finished text is left alone unless the frame has alignment bits, because a new height then
  // changes where the lines stand.
  if (frame->vertical || NeedsLayout(frame->FirstNode()) || NeedsLayout(frame->LastNode()))
    DocTableRelayoutCellText(engine, frame);
  else if (frame->flags & kFrameAlignBits)
    DocFrameAlignContent(engine, frame);
}

void TableRowFitAfterLayout(DocEngine* engine, DocFrame* cellFrame, int mode) {
  if (!cellFrame || !cellFrame->cell || mode < kRowFitBoth || mode > kRowFitBothAlso) return;
  TableRowCursor cursor;
  cursor.Init();
  cursor.Bind(cellFrame->cell);
  if (engine) cursor.engine = engine;
  if (!cursor.Locate() || !cursor.tableFrame || !cursor.tableFrame->page) {
    cursor.Destroy();
    return;
  }
  // The old bottom is saved here because it is the position at which AdjustLine looks for the
  // cells.
  const int32_t bottom = cellFrame->rect.bottom;
  bool grew = false;
  // A last node that is not laid out means that text is left over, so only then is growing tried.
  if (mode != kRowFitShrink && cellFrame->LastNode() && cellFrame->LastNode()->baseLine == kNotLaidOut) {
    const int32_t growth = cursor.GrowRoom();
    if (growth > 0) {
      cursor.AdjustLine(bottom, growth, 0, 0, 0);
      grew = true;
    }
  }
  // A row that has just grown is not shrunk in the same call.
  if (!grew && mode != kRowFitGrow) {
    int32_t rest = 0;
    const int32_t shrink = cursor.ShrinkBy(&rest);
    // The shrink draws the rows below up, and the rest then raises only the shared border. Either
    // one alone is reason enough to adjust.
    if (shrink < 0 || rest > 0) cursor.AdjustLine(bottom, shrink, 0, 0, rest);
  }
  if (!(cursor.tableFrame->flags & kFrameAnchoredMask)) DocTableUpdateOuterRect(engine, cursor.table, cellFrame->cell);
  cursor.Destroy();
}

// Tables: the outline, each cell's text and diagonals, then the cell
// borders, and on a later part of a split table its heading rows again.
#include "pagemodel/document/page.h"
#include "autoshapes/auto_shape.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/pagedraw/draw_ops.h"
#include "richtext/pagedraw/page_draw.h"
#include "richtext/table/table_geometry.h"
#include "richtext/table/table_measure.h"
#include "richtext/table/table_parts.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

// The values index a cell's borders array, so their order must match the order in which that array
// is filled.
enum : int { kSideLeft = 0, kSideTop = 1, kSideRight = 2, kSideBottom = 3 };

void BorderRule(PageDraw* pd, const DocBorderLine& b, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  AddLine(pd->drawer, pd->page, x1, y1, x2, y2, uint32_t(b.color), b.width, b.style, b.secondStyle);
}

// Skipped under a row limit: cells reaching below it.
bool BeyondLimit(const DocTableCell* cell, int32_t rowLimit) {
  // A limit of 0 or less lets every cell through, and a cell whose bottom lies exactly on the
  // limit is still drawn.
  return rowLimit > 0 && cell->frame->rect.bottom > rowLimit;
}

// Bit 0 runs from top left to bottom right and bit 1 from top right to bottom left; with both set
// the cell is crossed.
void DrawCellDiagonals(PageDraw* pd, const DocTableCell* cell) {
  const EngineRect& r = cell->frame->rect;
  if (cell->diagonalMask & 0x1) BorderRule(pd, cell->diagonals[0], r.left, r.top, r.right, r.bottom);
  if (cell->diagonalMask & 0x2) BorderRule(pd, cell->diagonals[1], r.right, r.top, r.left, r.bottom);
}

void DrawCellBorders(PageDraw* pd, const DocTable* table, const DocTableCell* cell, int firstRow) {
  const EngineRect& r = cell->frame->rect;
  const EngineRect& t = table->frame->rect;
  // Only cells on the table's left edge draw a left line; further in, the right line of the cell
  // before stands there.
  if (r.left == t.left) BorderRule(pd, cell->borders[kSideLeft], r.left, r.bottom, r.left, r.top);
  // A cell that a vertical merge continues into keeps the line of the cell
  // above it out.
  const bool mergedFromAbove = cell->mergeState == kMergeContinue || cell->mergeState == kMergeEnd;
  // A cell at the table's top edge gets its top line even when merged; a first-row cell lower than
  // that edge gets none.
  if (r.top == t.top || (!firstRow && !mergedFromAbove))
    BorderRule(pd, cell->borders[kSideTop], r.left, r.top, r.right, r.top);
  BorderRule(pd, cell->borders[kSideRight], r.right, r.top, r.right, r.bottom);
  BorderRule(pd, cell->borders[kSideBottom], r.right, r.bottom, r.left, r.bottom);
}

// Borrows the rows of the table's first part: they are shifted onto this page, drawn under a row
// limit and shifted back, so nothing may return between the two moves.
void DrawTableHeadingRows(PageDraw* pd, DocFrame* frame, DocTable* table) {
  DocEngine* engine = g_DocEngine;
  int32_t extra = 0;
  if (!DocFrameIsColumns(DocTableHostFrame(table, &extra))) return;
  DocTable* first = DocTableFirstPart(engine, table);
  if (!first || first == table || !first->frame || first->RowCount() == 0) return;
  const int32_t height = DocTableHeadingHeight(engine, first);
  if (height <= 0) return;
  DocFrame* firstFrame = first->frame;
  const int32_t dx = frame->rect.left - firstFrame->rect.left, dy = frame->rect.top - firstFrame->rect.top;
  // Taken before the move, so that the rows can be handed back to their own page.
  DocPage* home = firstFrame->page;
  DocTableMoveRows(engine, pd->docPage, first->RowAt(0), dx, dy);
  // With the first part's top at 1000, this frame's at 5000 and a heading height of 300, dy is
  // 4000 and the limit 5300: a cell ending at 5300 is drawn, one ending at 5301 is not. The
  // nonzero limit also keeps that call from drawing outlines or repeating headings itself.
  DrawTableFrame(pd, firstFrame, frame->rect.top + height);
  DocTableMoveRows(engine, home, first->RowAt(0), -dx, -dy);
}

}  // namespace

// A rowLimit of 0 draws the whole table; any other value is the page y below which cells are left
// out.
void DrawTableFrame(PageDraw* pd, DocFrame* frame, int32_t rowLimit) {
  DocTable* table = frame->Table();
  if (rowLimit == 0) {
    if (frame->flags & kFramePicture)
      DrawDrawingElement(pd, frame);
    else if (frame->outline && !DrawAutoShape(pd, frame))
      DrawDrawingElement(pd, frame);
  }
  if (!table) return;
  for (int32_t r = 0; r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; row && c < row->cells.Size(); c++) {
      DocTableCell* cell = row->CellAt(c);
      if (!cell || !cell->frame || BeyondLimit(cell, rowLimit)) continue;
      DrawFrame(pd, cell->frame);
      DrawCellDiagonals(pd, cell);
    }
  }
  // Borders wait for a second pass, so their records follow the contents of all cells, neighbours
  // included.
  for (int32_t r = 0; r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; row && c < row->cells.Size(); c++) {
      DocTableCell* cell = row->CellAt(c);
      if (!cell || !cell->frame || BeyondLimit(cell, rowLimit)) continue;
      DrawCellBorders(pd, table, cell, r == 0);
    }
  }
  if (rowLimit != 0 || table->RowCount() == 0) return;
  // A later part that left room above its first row for the heading rows.
  DocTableRow* firstRow = table->RowAt(0);
  DocTableCell* firstCell = firstRow ? firstRow->CellAt(0) : nullptr;
  if (!(frame->flags & kFrameAnchoredMask) || !firstCell || !firstCell->frame) return;
  // A frame top of 5000 over a first cell at 5300 shows room left for headings; equal tops mean
  // there is none.
  if (frame->rect.top >= firstCell->frame->rect.top) return;
  DrawTableHeadingRows(pd, frame, table);
}

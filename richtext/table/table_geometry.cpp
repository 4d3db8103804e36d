/*
 * Answers where the cells of a table stand and moves them. Cell frames carry absolute rectangles
 * of their own, so moving rows means shifting each cell frame and, on request, whatever is
 * anchored in its text, including the cells of nested tables. The line queries compare those
 * rectangles with a y position and collect the results in caller-supplied lists, to which they
 * append without clearing. The outer rectangle is derived from the table frame, the outline's
 * shadow and a fixed margin, and must be refreshed after the frame changes.
 */
#include "richtext/table/table_geometry.h"

#include <algorithm>

#include "autoshapes/auto_shape.h"
#include "autoshapes/draw_attr.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/table/pointer_list.h"
#include "richtext/table/table_tracker.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_table.h"

namespace {

// Negates in unsigned arithmetic, so the lowest int32_t value wraps to itself instead of
// overflowing.
int32_t WrapNeg(int32_t v) { return int32_t(0u - uint32_t(v)); }

template <class Visit>
void ForEachCell(const DocTable* table, Visit visit) {
  for (int32_t r = 0; table && r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; row && c < row->cells.Size(); c++)
      if (DocTableCell* cell = row->CellAt(c)) visit(cell);
  }
}

// All four edges are computed from the old rectangle before SetRect runs, so the reference into f
// is not read half changed.
void MoveFrame(DocFrame* f, int32_t dx, int32_t dy) {
  const EngineRect& r = f->rect;
  f->SetRect(WrapAdd(r.left, dx), WrapAdd(r.top, dy), WrapAdd(r.right, dx), WrapAdd(r.bottom, dy), 0);
}

// The frames anchored in frame's text, and the cells (with what they
// anchor) of the tables among them, a bounded depth deep. Only the text's
// own anchor cells are looked at: scanning the engine's whole anchored
// list for each cell made moving a long table quadratic.
void MoveAnchoredIn(DocEngine* engine, const DocFrame* frame, int32_t dx, int32_t dy, int32_t depth = 0) {
  DocNodeList* nodes = frame ? frame->NodeList() : nullptr;
  if (!engine || !engine->anchoredFrames || !nodes || depth >= kMaxTableNesting) return;
  for (DocNode* n = nodes->First(); n; n = nodes->Next(n))
    for (int32_t i = 0; i < n->CellCount(); i++) {
      const DocCell* c = n->CellAt(i);
      if (DocCellKind(c) != kCellAnchor) continue;
      DocFrame* f = DocCellAnchorFrame(c, engine);
      // A frame whose own text anchors it would otherwise be moved again and searched again.
      if (!f || f == frame) continue;
      MoveFrame(f, dx, dy);
      // Moving a nested table's frame does not shift its cells here, so they are moved one by one,
      // and the recursion takes care of what they anchor.
      DocTable* t = f->kind == kFrameTable ? f->Table() : nullptr;
      for (int32_t r = 0; t && r < t->RowCount(); r++)
        for (int32_t k = 0; k < t->RowAt(r)->cells.Size(); k++)
          if (DocTableCell* cell = t->RowAt(r)->CellAt(k))
            if (cell->frame && cell->frame != frame) {
              MoveFrame(cell->frame, dx, dy);
              MoveAnchoredIn(engine, cell->frame, dx, dy, depth + 1);
            }
    }
}

// The shares of the outline's shadow on the left, right and bottom edge.
void ShadowShares(const DocTable* table, int32_t* left, int32_t* right, int32_t* bottom) {
  *left = *right = *bottom = 0;
  const AutoShape* outline = table->frame ? table->frame->outline : nullptr;
  if (!outline || !outline->effect) return;
  const int32_t x = outline->effect->shadowOffsetX;
  // The outline type picks the side that the shadow widens. For types 3 and 5 the offset is
  // negated, so -60 gives a right share of 60; for 4 and 6 an offset of 60 gives a left share of
  // 60. Other types leave all shares at 0, the bottom one too.
  switch (outline->type) {
    case 4:
    case 6:
      *left = x;
      break;
    case 3:
    case 5:
      *right = WrapNeg(x);
      break;
    default:
      return;
  }
  *bottom = outline->effect->shadowOffsetY;
}

// The table must have a frame; the callers check this. With a left share of 60 the left edge ends
// 60 + 240 = 300 before the frame's.
void OuterRectOf(const DocTable* table, EngineRect* out) {
  int32_t left, right, bottom;
  ShadowShares(table, &left, &right, &bottom);
  const EngineRect& f = table->frame->rect;
  *out = {WrapAdd(WrapAdd(f.left, WrapNeg(left)), -kTableOuterMargin), WrapAdd(f.top, -kTableOuterMargin),
          WrapAdd(WrapAdd(f.right, right), kTableOuterMargin), WrapAdd(WrapAdd(f.bottom, bottom), kTableOuterMargin)};
}

// A frame without an originId may itself be the origin, so its id is compared whatever the merge
// state. A frame that has one counts just while its cell is still in a merge.
bool ContinuesOrigin(const DocTableCell* cell, int32_t originId) {
  const DocFrame* f = cell->frame;
  if (!f) return false;
  if (f->originId == 0) return f->id == originId;
  return cell->mergeState != kMergeNone && f->originId == originId;
}

// Searches in reading order and depth first: a cell is tested itself before the tables anchored in
// its text, and those before the next cell.
DocTableCell* FindByOrigin(const DocTableRow* row, int32_t originId, DocEngine* engine, int32_t depth) {
  const DocTable* table = row ? row->table : nullptr;
  if (!table || depth > kMaxTableNesting) return nullptr;
  for (int32_t r = row->index; r < table->RowCount(); r++) {
    const DocTableRow* at = table->RowAt(r);
    for (int32_t c = 0; c < at->cells.Size(); c++) {
      DocTableCell* cell = at->CellAt(c);
      if (!cell || !cell->frame) continue;
      if (ContinuesOrigin(cell, originId)) return cell;
      DocNodeList* list = cell->frame->NodeList();
      for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n))
        for (int32_t i = 0; i < n->CellCount(); i++) {
          if (DocCellKind(n->CellAt(i)) != kCellAnchor) continue;
          DocFrame* nested = DocCellAnchorFrame(n->CellAt(i), engine);
          // A missing frame counts as gone only when the engine has a list of anchored frames to
          // look in; without one the anchor cell is kept.
          if (!nested && engine && engine->anchoredFrames) {
            // The object is gone: its cell goes too.
            DocCellArrayRemove(n->cells, i--, 1);
            n->flags |= kNodeNeedsLayout;
            continue;
          }
          DocTable* inner = nested ? nested->Table() : nullptr;
          // Skipping the table being searched keeps an anchor to it from starting the same search
          // again.
          if (!inner || inner == table || inner->RowCount() == 0) continue;
          if (DocTableCell* found = FindByOrigin(inner->RowAt(0), originId, engine, depth + 1)) return found;
        }
    }
  }
  return nullptr;
}

}  // namespace

DocTableCell* DocTableFindCellByOrigin(const DocTableRow* row, int32_t originId, DocEngine* engine) {
  return FindByOrigin(row, originId, engine ? engine : g_DocEngine, 0);
}

int DocTableCellsAt(const DocTable* table, int32_t y, int mode, PointerList* out) {
  if (!table || !out || !table->frame || table->frame->rect.bottom < y) return 0;
  int found = 0;
  for (int32_t r = table->RowCount() - 1; r >= 0; r--) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; row && c < row->cells.Size(); c++) {
      DocTableCell* cell = row->CellAt(c);
      if (!cell || !cell->frame) continue;
      const EngineRect& rc = cell->frame->rect;
      // On a shared border the mode decides: with cells 100..200 and 200..300 and y = 200, upper
      // mode takes the first and lower mode the second. A cell of no height meets neither.
      const bool meets = mode == kCellsAtUpper ? (rc.top < y && y <= rc.bottom) : (rc.top <= y && y < rc.bottom);
      if (meets && out->Append(cell)) found = 1;
    }
  }
  return found;
}

int DocTablePartitionCellFrames(const DocTable* table, PointerList* upper, PointerList* lower, int32_t y) {
  if (!upper || !lower) return 0;
  ForEachCell(table, [&](DocTableCell* cell) {
    DocFrame* f = cell->frame;
    if (!f) return;
    // Tested first, because an empty frame on the line would otherwise fall through to lower. For
    // y = 200, a frame 100..150 is left out, 100..200 goes to upper and 200..300 to lower.
    if (f->rect.top == y && f->rect.bottom == y)
      upper->Append(f);
    else if (f->rect.top < y && f->rect.bottom < y)
      return;
    else if (f->rect.top < y)
      upper->Append(f);
    else
      lower->Append(f);
  });
  return 1;
}

void DocTableCellMoveRun(DocEngine* engine, DocPage* page, DocTableCell* firstCell, int32_t dx, int32_t dy,
                         int moveObjects) {
  DocTableRow* row = firstCell ? firstCell->row : nullptr;
  if (!row) return;
  bool from = false;
  for (int32_t c = 0; c < row->cells.Size(); c++) {
    DocTableCell* cell = row->CellAt(c);
    if (cell == firstCell) from = true;
    if (!from || !cell || !cell->frame) continue;
    DocFrame* f = cell->frame;
    MoveFrame(f, dx, dy);
    // The page is set just when it differs, and with kSetPageAll when the frame did not move at
    // all.
    if (f->page != page) f->SetPage(page, (dx == 0 && dy == 0) ? uint32_t(kSetPageAll) : 0u);
    if (moveObjects) MoveAnchoredIn(engine, f, dx, dy);
  }
}

void DocTableMoveRows(DocEngine* engine, DocPage* page, DocTableRow* firstRow, int32_t dx, int32_t dy) {
  DocTable* table = firstRow ? firstRow->table : nullptr;
  if (!table) return;
  // Starts from the row's stored index, so that index must match its place in the table.
  for (int32_t r = firstRow->index; r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    if (row && row->cells.Size() > 0) DocTableCellMoveRun(engine, page, row->CellAt(0), dx, dy, 1);
  }
}

void DocTableMoveFrameRows(DocEngine* engine, DocPage* page, DocFrame* tableFrame, int32_t dx, int32_t dy) {
  DocTable* table = tableFrame ? tableFrame->Table() : nullptr;
  if (!table) return;
  if (table->RowCount() > 0) DocTableMoveRows(engine, page, table->RowAt(0), dx, dy);
  tableFrame->SetPage(page, 0);
}

DocTableCell* DocTableRowCellUnder(const DocTableRow* row, const DocTableCell* cell) {
  if (!row || !cell || !cell->frame || !row->table || !row->table->frame) return nullptr;
  const DocFrame* ownTable = cell->row && cell->row->table ? cell->row->table->frame : nullptr;
  if (!ownTable) return nullptr;
  // Both sides are measured from their own table's left edge, so rows of tables at different
  // positions can be compared. A cell at 1500 in a table at 1000 gives x = 500, which lies in a
  // cell 3400..3600 of a table at 3000 (400..600).
  const int64_t x = int64_t(cell->frame->rect.left) - ownTable->rect.left;
  const int64_t origin = row->table->frame->rect.left;
  for (int32_t c = 0; c < row->cells.Size(); c++) {
    DocTableCell* under = row->CellAt(c);
    if (!under || !under->frame) continue;
    if (under->frame->rect.left - origin <= x && x < under->frame->rect.right - origin) return under;
  }
  return nullptr;
}

void DocTableSetOuterRect(DocTable* table) {
  if (table && table->frame) OuterRectOf(table, &table->outerRect);
}

// Forms the union with the current rectangle, so it never shrinks, whereas DocTableSetOuterRect
// replaces it.
void DocTableGrowOuterRect(DocTable* table) {
  if (!table || !table->frame) return;
  EngineRect r;
  OuterRectOf(table, &r);
  EngineRect& o = table->outerRect;
  o = {std::min(o.left, r.left), std::min(o.top, r.top), std::max(o.right, r.right), std::max(o.bottom, r.bottom)};
}

void DocTableUpdateOuterRect(DocEngine*, DocTable* table, const DocTableCell* cell) {
  if (!table || !table->frame || !cell || !cell->frame || !table->frame->page) return;
  DocTableGrowOuterRect(table);
  DocTableSetOuterRect(table);
}

/*
 * Carries out a table cut and hands the lower rows to the table's next part. DocTableSplitToNext
 * drives it: it cuts at a line or before the second row, takes back notes whose marks leave the
 * page, then has DocTableMoveRowsTo move the rows over. Both cuts share the same steps per cell:
 * NewPiece halves the frame, CutStates sets the merge states, MoveOverflowNodes passes on the text
 * that no longer fits. They must run in that order, because the height that decides the overflow
 * is the one NewPiece leaves. DocTablePruneRow and DocTableCellMergeFrom undo a cut when a piece
 * proves empty or two pieces meet again.
 */
#include "richtext/table/table_split.h"

#include <algorithm>

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/content_align.h"
#include "richtext/layout/line_layout.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/table/pointer_list.h"
#include "richtext/table/table_geometry.h"
#include "richtext/table/table_join.h"
#include "richtext/table/table_measure.h"
#include "richtext/table/table_parts.h"
#include "richtext/table/table_notes.h"
#include "richtext/table/table_tracker.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

// A nonzero result under this mask means the cell's content is not simply at the top, so it must
// be aligned anew whenever the cell's height or text changes.
constexpr uint32_t kFrameAlignBits = 0xC;

// A missing cell or frame reads as 0, the same as a real edge at 0, so code that must tell them
// apart tests the frame first.
int32_t Top(const DocTableCell* c) { return c && c->frame ? c->frame->rect.top : 0; }
int32_t Bottom(const DocTableCell* c) { return c && c->frame ? c->frame->rect.bottom : 0; }
int32_t Left(const DocTableCell* c) { return c && c->frame ? c->frame->rect.left : 0; }
int32_t RowTop(const DocTableRow* r) { return DocTableRowTop(r); }
// A node's baseLine is a distance only when this holds; otherwise it is a marker and must not
// enter a sum.
bool LaidOut(const DocNode* n) { return n->baseLine != kNotLaidOut; }

// The cell in row with the given origin (a piece), or null.
DocTableCell* PieceInRow(const DocTableRow* row, int32_t origin) {
  // Cells outside any merge are passed over even if their origin matches, so a result always has a
  // piece's state. A null row gives null.
  for (int32_t c = 0; row && c < row->cells.Size(); c++) {
    DocTableCell* cell = row->CellAt(c);
    if (cell && cell->mergeState != kMergeNone && DocTableCellOrigin(cell) == origin) return cell;
  }
  return nullptr;
}

// A cell whose text was never laid out (a grid's first paragraph keeps
// base line 0 until then) is laid out before a cut reads its lines: read
// as placed at its top, the text stayed in a piece too short to show it.
void LayOutPendingText(DocEngine* engine, DocFrame* f) {
  DocNodeList* list = f ? f->NodeList() : nullptr;
  for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n))
    if (!LaidOut(n) || (n->flags & kNodeNeedsLayout)) {
      // One call lays out the cell's whole text, so the first pending node is enough and the list
      // is not walked further.
      DocTableRelayoutCellText(engine, f);
      return;
    }
}

// Inserts cell into row by its left edge.
void PlaceByLeft(DocTableRow* row, DocTableCell* cell) {
  // Cells stay ordered by left edge; a cell with the same left edge as one already there goes
  // after it.
  int32_t at = 0;
  while (at < row->cells.Size() && Left(row->CellAt(at)) <= Left(cell)) at++;
  row->InsertCell(at, cell);
}

// A new piece of c over [y, c's bottom): a duplicate of c's frame with a
// text of its own, c ending at y.
DocTableCell* NewPiece(DocEngine* engine, DocTableCell* c, int32_t y) {
  DocTableCell* n = new DocTableCell;
  DocTableCellCopyBorders(n, c);
  n->cellFlags = c->cellFlags & kCellExactHeight;
  // The copy is taken before c is shortened, so it still holds the old bottom edge. With c from
  // 100 to 900 and y at 600, the copy becomes 600 to 900 and c 100 to 600.
  DocFrame* f = c->frame->Duplicate();
  f->cell = n;
  // The new piece starts with its text at the top; only the upper piece keeps its alignment.
  f->flags &= ~kFrameAlignBits;
  f->id = engine->NextFrameId();
  f->anchorNode = nullptr;
  f->rect.top = y;
  // A cell that ends above y would give a negative height; the piece is then empty at y instead.
  if (f->rect.bottom < y) f->rect.bottom = y;
  n->frame = f;
  c->frame->rect.bottom = y;
  return n;
}

// States of a cut: c's state before, whether a later piece exists already.
void CutStates(DocTableCell* c, DocTableCell* n, bool laterExists) {
  // Turns one state into two so that the chain still reads start, continue, end. A whole cell
  // becomes start and end; an end becomes continue and end; a continue gives two continues.
  DocFrame* f = c->frame;
  switch (c->mergeState) {
    case kMergeNone:
      c->mergeState = kMergeStart;
      f->originId = f->id;
      n->mergeState = kMergeEnd;
      break;
    case kMergeStart:
      // laterExists matters only here: a start whose later piece already stands in the next part
      // gets a middle piece, otherwise the new piece closes the chain.
      n->mergeState = laterExists ? kMergeContinue : kMergeEnd;
      break;
    case kMergeContinue:
      n->mergeState = kMergeContinue;
      break;
    default:
      n->mergeState = kMergeEnd;
      c->mergeState = kMergeContinue;
      break;
  }
  // The shared origin is what PieceInRow later matches on, so an origin still at 0 is filled from
  // the frame's own id before it is copied to the new piece.
  if (!f->originId) f->originId = f->id;
  n->frame->originId = f->originId;
  if (c->mergeId == 0) c->mergeId = f->originId;
  n->mergeId = c->mergeId;
}

// The nodes of c that no longer fit its height go to n's text; 1 when any moved.
int MoveOverflowNodes(DocTableCell* c, DocTableCell* n, bool firstOnlyStays) {
  DocNodeList* from = c->frame->NodeList();
  DocNodeList* to = n->frame->NodeList();
  if (!from || !to) return 0;
  // The cell has already been cut, so this is the height above the line. Base lines are compared
  // with it directly, which holds only while the text starts at the frame's top.
  const int64_t hgt = int64_t(c->frame->rect.bottom) - c->frame->rect.top;
  DocNode* first = from->First();
  DocNode* start = nullptr;
  // Used for a cell that was already a later piece: when even its first node does not fit, that
  // node stays and only the rest moves, so the piece is not emptied.
  if (firstOnlyStays && first && (!LaidOut(first) || int64_t(first->baseLine) + first->extraDepth > hgt)) {
    start = from->Next(first);
  } else {
    // A bottom inset that leaves no room even for the first line counts for
    // nothing: counted, it sent every line on with the lower piece, which
    // was then as tall as the cell before and was cut again on every page.
    int64_t inset = c->frame->insets.bottom;
    // For example, with a height of 300, a first line ending at 290 and an inset of 20, the sum of
    // 310 is too much; with the inset dropped, 290 fits and the line stays.
    if (first && LaidOut(first) && int64_t(first->baseLine) + first->extraDepth + inset > hgt) inset = 0;
    for (DocNode* node = first; node; node = from->Next(node))
      if (!LaidOut(node) || int64_t(node->baseLine) + node->extraDepth + inset > hgt) {
        // Everything from the first node that does not fit goes along, whether or not a later one
        // would fit, which keeps the text in order.
        start = node;
        break;
      }
  }
  int moved = 0;
  while (start) {
    // The successor is read before the unlinking, which takes the node out of the list being
    // walked.
    DocNode* next = from->Next(start);
    from->Unlink(start);
    // Its old position was measured in the upper piece, so the node is marked for a new layout.
    start->flags |= kNodeNeedsLayout;
    to->Append(start);
    moved = 1;
    start = next;
  }
  return moved;
}

}  // namespace

void DocTableRelayoutCells(DocEngine* engine, const PointerList* cells, int refit) {
  if (!engine || !cells) return;
  // All texts are laid out before the first refit, so no row is fitted while another listed cell
  // still has its old layout.
  for (int32_t i = 0; i < cells->Count(); i++)
    if (DocTableCell* c = cells->At<DocTableCell>(i)) DocTableRelayoutCellText(engine, c->frame);
  if (!refit) return;
  for (int32_t i = 0; i < cells->Count(); i++) {
    DocTableCell* c = cells->At<DocTableCell>(i);
    // First and middle pieces are left out, since their text goes on in another piece and their
    // height is not theirs alone to set.
    if (c && c->row && (c->mergeState == kMergeNone || c->mergeState == kMergeEnd)) DocTableCellRefit(engine, c);
  }
}

int DocTableCellMergeFrom(DocEngine* engine, DocTableCell* cell, DocTableCell* piece) {
  if (!cell || !piece || cell->mergeState == kMergeNone || piece->mergeState == kMergeNone || !cell->frame ||
      !piece->frame)
    return 0;
  // Start with end makes a whole cell again; start with continue stays a start, as more is to
  // come. A later piece takes over the state of the one it absorbs, so continue with end becomes
  // end.
  if (cell->mergeState == kMergeStart && piece->mergeState == kMergeEnd)
    cell->mergeState = kMergeNone;
  else if (cell->mergeState != kMergeStart)
    cell->mergeState = piece->mergeState;
  DocNodeList* from = piece->frame->NodeList();
  DocNodeList* to = cell->frame->NodeList();
  if (from && to) {
    while (DocNode* n = from->First()) {
      from->Unlink(n);
      // The nodes are appended behind the cell's own text, with positions that counted from the
      // other frame, so they need a new layout by the caller.
      n->flags |= kNodeNeedsLayout;
      to->Append(n);
    }
  }
  // The sum is made in 64 bits and capped, so very tall pieces cannot wrap to a negative bottom.
  // The absorbed piece is left for the caller to free.
  const int64_t grown = int64_t(cell->frame->rect.bottom) + piece->frame->Height(0, 0);
  cell->frame->rect.bottom = int32_t(std::min<int64_t>(grown, INT32_MAX));
  if (cell->frame->flags & kFrameAlignBits) DocFrameAlignContent(engine, cell->frame);
  return 1;
}

void DocTableDropPiece(DocEngine* engine, DocTableCell* piece, DocTable* into, int flag) {
  DocTableRow* row = piece ? piece->row : nullptr;
  if (!row) {
    delete piece;
    return;
  }
  row->RemoveCell(piece);
  delete piece;
  DocTable* other = row->table;
  // An emptied row of into itself is kept, because the caller may still hold it;
  // DocTableMoveRowsTo removes such a row at its end.
  if (row->cells.Size() > 0 || !other || other == into) return;
  other->RemoveRow(row);
  delete row;
  if (other->RowCount() > 0 || !other->frame) return;
  DocFrame* gone = other->frame;
  // The vanished table's height is read while its frame still exists, before the anchor is
  // removed.
  if (into && into->frame) into->frame->rect.bottom = WrapAdd(into->frame->rect.bottom, gone->Height(0, 0));
  DocNode* anchor = gone->anchorNode;
  if (!anchor || !anchor->owner) return;
  // A node that holds nothing but this anchor is removed whole, and the frame handed back is
  // deleted; a node with other content loses only the anchor.
  if (anchor->CellCount() == 1) {
    DocFrame* f = DocTableRemoveAnchorNode(engine, anchor, into, flag);
    DocFrameDelete(f);
  } else {
    DocTableRemoveAnchor(engine, anchor, -1, other);
  }
}

void DocTableCollectContinuingCells(DocEngine* engine, DocTableRow* row, PointerList* list) {
  struct Level {
    DocTableRow* row;
  };
  // Nested tables are followed a bounded depth: a table anchored in its own
  // cell ends there.
  DocTableRow* pending[kMaxTableNesting];
  int32_t depth = 0;
  if (row) pending[depth++] = row;
  int32_t visited = 0;
  // The rows wait on a stack, so the outer row's cells come first in the list and nested rows
  // follow, the last pushed first. The visit count ends the walk even if tables lead back to each
  // other.
  while (depth > 0 && visited < kMaxTableNesting * kMaxTableNesting) {
    DocTableRow* r = pending[--depth];
    visited++;
    for (int32_t c = 0; c < r->cells.Size(); c++) {
      DocTableCell* cell = r->CellAt(c);
      // Nested tables are looked for only inside continuing cells; a whole cell or a first piece
      // has nothing above to join.
      if (!cell || (cell->mergeState != kMergeContinue && cell->mergeState != kMergeEnd)) continue;
      list->Append(cell);
      DocNodeList* nodes = cell->frame ? cell->frame->NodeList() : nullptr;
      for (DocNode* n = nodes ? nodes->First() : nullptr; n; n = nodes->Next(n))
        for (int32_t i = 0; i < n->CellCount(); i++) {
          const DocCell* object = n->CellAt(i);
          if (DocCellKind(object) != kCellAnchor) continue;
          DocFrame* f = DocCellAnchorFrame(object, engine);
          DocTable* t = f && f->kind == kFrameTable ? f->Table() : nullptr;
          for (int32_t k = 0; t && k < t->RowCount() && depth < kMaxTableNesting; k++) pending[depth++] = t->RowAt(k);
        }
    }
  }
}

DocTableRow* DocTablePruneRow(DocTableRow* row, const PointerList* splitCells) {
  if (!row || !row->table) return row;
  const int32_t firstBottom = Bottom(row->CellAt(0));
  for (int32_t c = 0; c < row->cells.Size(); c++) {
    DocTableCell* cell = row->CellAt(c);
    if (!cell || !cell->frame) continue;
    // One cell with text, or one that ends at another height than the first, is enough to keep the
    // row as it is.
    if (cell->frame->FirstNode() || Bottom(cell) != firstBottom) return row;
  }
  for (int32_t i = 0; splitCells && i < splitCells->Count(); i++) {
    DocTableCell* c = splitCells->At<DocTableCell>(i);
    DocTableCell* piece = PieceInRow(row, DocTableCellOrigin(c));
    if (!piece) continue;
    // The state is noted before the piece is freed. Only when the last piece goes does the cell
    // above become the end of the chain, or whole again; after a middle piece is dropped, a later
    // one still follows.
    const bool last = piece->mergeState == kMergeEnd;
    row->RemoveCell(piece);
    delete piece;
    if (last) {
      if (c->mergeState == kMergeStart)
        c->mergeState = kMergeNone;
      else if (c->mergeState == kMergeContinue)
        c->mergeState = kMergeEnd;
    }
  }
  DocTable* table = row->table;
  // The following row is looked up while this one still has its place. The row passed in is freed,
  // so callers must go on with the returned one, null if it was the last.
  DocTableRow* after = table->After(row);
  table->RemoveRow(row);
  delete row;
  return after;
}

DocTableRow* DocTableSplitAt(DocEngine* engine, DocTable* table, DocTable* nextTable, const PointerList* cells,
                             int32_t y, int, int* dropped) {
  if (dropped) *dropped = 0;
  if (!engine || !table || !nextTable || !cells || cells->Count() == 0 || !table->frame) return nullptr;
  PointerList straddling;
  straddling.Init();
  for (int32_t i = 0; i < cells->Count(); i++) {
    DocTableCell* c = cells->At<DocTableCell>(i);
    // Cells that begin exactly at y are not crossed by the line and move down whole.
    if (c && c->frame && c->row && c->row->table == table && Top(c) != y) straddling.Append(c);
  }
  // The line runs along a row's top, so no piece is needed: the frame ends there and the lower
  // part begins with the first listed cell's row.
  if (straddling.Count() == 0) {
    straddling.Destroy();
    DocTableCell* first = cells->At<DocTableCell>(0);
    if (!first || !first->row || first->row->table != table) return nullptr;
    table->frame->rect.bottom = y;
    return first->row;
  }
  int32_t room = 0, nextRoom = 0;
  // Asked before anything is changed, so a refusal leaves the table as it was.
  if (!engine->tables.PartRoom(engine, table, &room, &nextRoom)) {
    straddling.Destroy();
    return nullptr;
  }
  table->frame->rect.bottom = y;
  int32_t lastUpper = -1;
  DocTableRow* splitRow = nullptr;
  int32_t firstLower = table->RowCount();
  table->DropEmptyRows();
  // Rows are in order of their tops. With tops 0, 400 and 900 and y at 600, lastUpper is 1 and
  // firstLower 2; the new row goes in at 2, which makes firstLower 3. A row that already begins at
  // y takes the pieces instead.
  for (int32_t r = 0; r < table->RowCount();) {
    DocTableRow* row = table->RowAt(r);
    const int32_t top = RowTop(row);
    if (top < y) {
      lastUpper = r;
    } else if (top == y && !splitRow) {
      splitRow = row;
    } else {
      firstLower = r;
      break;
    }
    r++;
  }
  if (!splitRow) {
    splitRow = new DocTableRow;
    table->InsertRow(lastUpper + 1, splitRow);
    firstLower = splitRow->index + 1;
  }
  int32_t extra = 0;
  for (int32_t i = 0; i < straddling.Count(); i++) {
    DocTableCell* c = straddling.At<DocTableCell>(i);
    const bool laterExists =
        c->mergeState == kMergeStart && DocTableFindCellByOrigin(nextTable->RowAt(0), c->frame->id, engine);
    // A minimum height larger than the page part could never be met. With a minimum of 2000, room
    // of 1500 and nextRoom of 1200, m is 1500 and the new piece gets 1200; the cell itself takes
    // 1500 only if it was already a later piece.
    int32_t m = c->minHeight;
    if (room > 0 && room < m) m = room;
    if (c->mergeState > kMergeStart) c->minHeight = m;
    LayOutPendingText(engine, c->frame);
    DocTableCell* n = NewPiece(engine, c, y);
    n->minHeight = std::min(m, nextRoom > 0 ? nextRoom : m);
    CutStates(c, n, laterExists);
    const bool aligned = c->frame->flags & kFrameAlignBits;
    // Centred or lowered text would give wrong line ends for the cut, so it goes to the top first
    // and is aligned again in the shortened frame afterwards.
    if (aligned) DocFrameAlignContentToTop(engine, c->frame, 1);
    // Read after CutStates, where a former end has become a continue, so this is true exactly for
    // cells that were later pieces before the cut.
    const bool piece = c->mergeState == kMergeContinue || c->mergeState == kMergeEnd;
    if (MoveOverflowNodes(c, n, piece))
      DocTableRelayoutCellText(engine, n->frame);
    else
      n->minHeight = 0;
    if (aligned) DocFrameAlignContent(engine, c->frame);
    PlaceByLeft(splitRow, n);
    const int32_t need = DocTableCellRequiredHeight(n, engine, 1, 0);
    const int32_t has = n->frame->Height(0, 0);
    // The largest shortage decides for the row: pieces that lack 200 and 50 give 200.
    if (need > has) extra = std::max(extra, need - has);
  }
  if (extra > 0) {
    // Every cell of the row grows by the same amount, which keeps their bottoms level, and the
    // rows below make way by that amount.
    for (int32_t c = 0; c < splitRow->cells.Size(); c++) {
      DocTableCell* cell = splitRow->CellAt(c);
      if (!cell || !cell->frame) continue;
      cell->frame->rect.bottom = WrapAdd(cell->frame->rect.bottom, extra);
      if (!(cell->cellFlags & kCellExactHeight)) DocTableRelayoutCellText(engine, cell->frame);
    }
    if (DocTableRow* lower = table->RowAt(firstLower))
      DocTableMoveRows(engine, table->frame->page, lower, 0, extra);
  }
  DocTableRow* result = DocTablePruneRow(splitRow, &straddling);
  straddling.Destroy();
  // Tells a null that means the split row vanished with nothing below it from a null for a cut
  // that could not be made.
  if (!result && dropped) *dropped = 1;
  return result;
}

void DocTableSplitCellsAbove(DocEngine* engine, DocTableRow* firstRow, DocTableRow* newRow, int32_t y) {
  DocTable* table = firstRow ? firstRow->table : nullptr;
  if (!engine || !table || !newRow || newRow->table != table) return;
  // newRow itself is not visited, since it receives the pieces.
  for (int32_t r = firstRow->index; r < newRow->index; r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t i = 0; row && i < row->cells.Size(); i++) {
      DocTableCell* c = row->CellAt(i);
      if (!c || !c->frame || Bottom(c) <= y) continue;
      DocTableCell* n = NewPiece(engine, c, y);
      // The piece keeps at least the height it had below the line, as it still has to span the
      // rows there.
      n->minHeight = n->frame->Height(0, 0);
      CutStates(c, n, false);
      const bool aligned = c->frame->flags & kFrameAlignBits;
      if (aligned) DocFrameAlignContentToTop(engine, c->frame, 1);
      if (MoveOverflowNodes(c, n, false)) DocTableRelayoutCellText(engine, n->frame);
      if (aligned) DocFrameAlignContent(engine, c->frame);
      PlaceByLeft(newRow, n);
    }
  }
}

DocTableRow* DocTableSplitBeforeRow(DocEngine* engine, DocTable* table, DocTableRow* row) {
  // The first row has nothing above it to cut off, so it is refused. The rows stay in this table
  // until the caller moves them.
  if (!table || !row || row->table != table || row->index == 0 || !table->frame) return nullptr;
  const int32_t top = RowTop(row);
  table->frame->rect.bottom = top;
  DocTableSplitCellsAbove(engine, table->RowAt(0), row, top);
  return row;
}

void DocTableAdjustSplitLine(DocTable* table, DocEngine* engine, int32_t* y, int32_t minY, int withInset,
                             int checkBottom) {
  if (!table || !y || !table->frame) return;
  if (checkBottom && *y >= table->frame->rect.bottom) return;
  // The search starts from the lowest cell bottom between minY and *y, or from minY when there is
  // none.
  int32_t b = minY;
  bool found = false;
  for (int32_t r = 0; r < table->RowCount(); r++) {
    const DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; c < row->cells.Size(); c++) {
      const int32_t bottom = Bottom(row->CellAt(c));
      if (bottom >= minY && bottom <= *y && (!found || bottom > b)) {
        b = bottom;
        found = true;
      }
    }
  }
  if (b == 0) return;
  int32_t kept = 0;
  for (int32_t r = 0; r < table->RowCount(); r++) {
    const DocTableRow* row = table->RowAt(r);
    for (int32_t i = 0; i < row->cells.Size(); i++) {
      DocTableCell* c = row->CellAt(i);
      // Only cells that span b matter: they begin at or above it and end below it.
      if (!c || !c->frame || !(Top(c) <= b && b < Bottom(c))) continue;
      DocFrame* f = c->frame;
      LayOutPendingText(engine, f);
      // The part above the line would be shorter than the cell's minimum, so the cut falls back to
      // the cell edge. A cell from 400 with minimum 300 needs 700; with *y at 600 and b at 400,
      // the line goes to 400.
      if (c->minHeight > 0 && int64_t(*y) < int64_t(Top(c)) + c->minHeight) {
        *y = b;
        return;
      }
      DocNodeList* list = f->NodeList();
      // If not even the first line fits, the cell's own top is its answer.
      int32_t candidate = f->rect.top;
      bool all = true;
      for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n)) {
        if (!LaidOut(n)) {
          all = false;
          break;
        }
        const int64_t end = int64_t(f->rect.top) + n->baseLine + n->extraDepth + DocEngineNodeGap(engine, n, 1) +
                            (withInset ? f->insets.bottom : 0);
        if (end > *y) {
          all = false;
          // A node with this flag that does not fit leaves the line where it was asked for,
          // instead of pulling it up to the text before.
          if ((n->flags & kNodeGroupByte) != 0) candidate = *y;
          break;
        }
        candidate = int32_t(std::min<int64_t>(end, INT32_MAX));
      }
      (void)all;
      // The lowest candidate wins, so the cell whose text reaches furthest down sets the line.
      kept = std::max(kept, candidate);
    }
    // Later rows begin lower still and cannot contain b.
    if (row->cells.Size() > 0 && Top(row->CellAt(row->cells.Size() - 1)) >= b) break;
  }
  if (kept != 0) *y = std::max(kept, minY);
}

int32_t DocTableMoveRowsTo(DocTable* nextTable, DocTableRow* firstRow, int inColumn) {
  DocTable* from = firstRow ? firstRow->table : nullptr;
  if (!nextTable || !from || from == nextTable || !nextTable->frame || !from->frame) return 0;
  DocEngine* engine = g_DocEngine;
  DocFrame* nextFrame = nextTable->frame;
  const int32_t t = RowTop(firstRow);
  const int32_t height = WrapSub(DocTableRowsBottom(from, firstRow->index), t);
  // The rows are shifted to begin at 0 and to line up with the next frame's left edge. With a top
  // of 600 and a bottom of 1000, the height is 400 and they move up by 600.
  DocTableMoveRows(engine, nextFrame->page, firstRow, WrapSub(nextFrame->rect.left, from->frame->rect.left),
                   WrapSub(0, t));
  const int32_t oldCount = nextTable->RowCount();
  DocTableRow* r0 = nextTable->RowAt(0);
  PointerList relayout;
  relayout.Init();
  if (r0) {
    const int32_t t0 = RowTop(r0);
    // The old rows make room below the arriving ones: with height 400 and a first top of 50 they
    // move down 350. The frame, say 50 to 950, is rebased to 0 to 900 and gets its 400 more
    // further down.
    DocTableMoveRows(engine, nextFrame->page, r0, 0, WrapSub(height, t0));
    nextFrame->rect.bottom = WrapSub(nextFrame->rect.bottom, nextFrame->rect.top);
    nextFrame->rect.top = 0;
  } else if (inColumn) {
    nextFrame->rect.bottom = WrapSub(nextFrame->rect.bottom, nextFrame->rect.top);
    nextFrame->rect.top = 0;
  }
  const int32_t moved = nextTable->TakeRows(from, firstRow->index, 0);
  if (r0 && inColumn) {
    PointerList continuing;
    continuing.Init();
    // Gathered before any merge, since merging changes states and frees cells.
    DocTableCollectContinuingCells(engine, r0, &continuing);
    for (int32_t i = 0; i < continuing.Count(); i++) {
      DocTableCell* later = continuing.At<DocTableCell>(i);
      DocTableCell* mine = nullptr;
      for (int32_t r = 0; r < moved && !mine; r++) {
        DocTableCell* m = PieceInRow(nextTable->RowAt(r), DocTableCellOrigin(later));
        // Only a start or continue among the arrived rows is still open for a continuation; a
        // whole cell or an end is not.
        if (m && m != later && (m->mergeState == kMergeStart || m->mergeState == kMergeContinue)) mine = m;
      }
      if (!mine || !DocTableCellMergeFrom(engine, mine, later)) continue;
      // The text has to be taken over first, as this frees the piece.
      DocTableDropPiece(engine, later, nextTable, 1);
      relayout.Append(mine);
    }
    continuing.Destroy();
    DocTableJoinNestedParts(engine, nextTable->RowAt(0));
    DocTableRow* first = nextTable->RowAt(0);
    for (int32_t c = 0; first && c < first->cells.Size(); c++) {
      DocTableCell* cell = first->CellAt(c);
      DocNode* last = cell && cell->frame ? cell->frame->LastNode() : nullptr;
      // Whole cells and last pieces whose text ends in a node not yet laid out join the list, once
      // each, so that the final pass reaches them too.
      if (!last || LaidOut(last) || (cell->mergeState != kMergeNone && cell->mergeState != kMergeEnd)) continue;
      bool listed = false;
      for (int32_t i = 0; i < relayout.Count() && !listed; i++) listed = relayout.At<DocTableCell>(i) == cell;
      if (!listed) relayout.Append(cell);
    }
  } else if (!r0 && inColumn) {
    DocTableRow* first = nextTable->RowAt(0);
    for (int32_t c = 0; first && c < first->cells.Size(); c++) relayout.Append(first->CellAt(c));
  }
  (void)oldCount;
  nextFrame->rect.bottom = WrapAdd(nextFrame->rect.bottom, height);
  // A first row of the old part whose every cell was merged away goes.
  for (int32_t r = moved; r < nextTable->RowCount(); r++) {
    DocTableRow* row = nextTable->RowAt(r);
    if (row == r0 && row->cells.Size() == 0) {
      nextTable->RemoveRow(row);
      delete row;
      break;
    }
  }
  // Comes last, when rows and frame have their new places. The returned height was measured before
  // the move, so any growth from this refit is not in it.
  DocTableRelayoutCells(engine, &relayout, inColumn);
  relayout.Destroy();
  return height;
}

int DocTableSplitToNext(LineLayout* line, DocEngine* engine, DocFrame* host, DocFrame* tableFrame, DocFrame* nextFrame,
                        int32_t y, int mode) {
  DocTable* table = tableFrame ? tableFrame->Table() : nullptr;
  DocTable* next = nextFrame ? nextFrame->Table() : nullptr;
  if (!engine || !host || !table || !next) return 0;
  const int inColumn = host->kind == kFrameColumn;
  DocTableRow* lower = nullptr;
  if (mode == kSplitFirstRow) {
    // With a single row there would be nothing to move on.
    if (table->RowCount() < 2) return 0;
    lower = DocTableSplitBeforeRow(engine, table, table->RowAt(1));
  } else {
    if (y >= tableFrame->rect.bottom) return 0;
    PointerList cells;
    cells.Init();
    DocTableCellsAt(table, y, kCellsAtLower, &cells);
    if (cells.Count() == 0) {
      cells.Destroy();
      return 0;
    }
    int dropped = 0;
    lower = DocTableSplitAt(engine, table, next, &cells, y, inColumn, &dropped);
    cells.Destroy();
    // The split row was empty and no row followed it, so the cut is done although nothing moves.
    if (!lower && dropped) return 1;
  }
  // A cut above every row would leave an empty part behind, which the next
  // page would cut again: the table rather moves on whole.
  if (!lower || lower->index == 0) return 0;
  if (inColumn && line) {
    NoteMarkList marks;
    NoteMarkListInit(&marks);
    // Marks are gathered while the rows still belong to this table. Notes from the first mark's
    // number on leave the page, and the line's limit is then worked out again.
    for (int32_t r = lower->index; r < table->RowCount(); r++) {
      DocTableRow* row = table->RowAt(r);
      for (int32_t c = 0; c < row->cells.Size(); c++)
        if (DocTableCell* cell = row->CellAt(c)) DocTableCellCollectNoteMarks(cell, engine, tableFrame, &marks);
    }
    if (marks.Count() > 0 && DocEngineRemoveNotesFrom(engine, host->page, host, marks.At(0)->number)) {
      line->tableSplitAllowed = 1;
      line->limit = line->BottomLimit();
    }
    NoteMarkListDestroy(&marks);
  }
  DocTableMoveRowsTo(next, lower, inColumn);
  if (next->headingRows > 0 && inColumn) {
    const int32_t h = DocTableHeadingHeight(engine, table);
    // The heading gets room only if a least first row still fits under it. With a host of 10000,
    // insets of 500 each and a first row of 300, usable is 8700, so a heading of 1200 moves the
    // rows down by 1200.
    const int64_t usable = int64_t(host->Height(0, 0)) - host->insets.top - host->insets.bottom -
                           DocTableMinFirstRowHeight(next, engine);
    if (h > 0 && h < usable) {
      DocTableMoveFrameRows(engine, host->page, nextFrame, 0, h);
      nextFrame->rect.bottom = WrapAdd(nextFrame->rect.bottom, h);
    }
  }
  return 1;
}

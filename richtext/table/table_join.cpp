/*
 * Brings rows of a later table part back onto an earlier one, and folds together parts of one
 * table that meet again in a cell or in a run of nodes. One function decides whether the next
 * part's first rows may come back and can itself take that part out of the text; another moves the
 * rows, merges the pieces of cut cells, joins nested tables and then lays the merged cells out
 * again. The nested and ranged joins share one scheme: a list of table frames already met, where a
 * later frame with the same table id hands its rows to the first. Cell geometry is shifted before
 * rows change owner, because the shift is worked out from both frames as they stand.
 */
#include "richtext/table/table_join.h"

#include <algorithm>

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/table/pointer_list.h"
#include "richtext/table/table_geometry.h"
#include "richtext/table/table_measure.h"
#include "richtext/table/table_parts.h"
#include "richtext/table/table_split.h"
#include "richtext/table/table_tracker.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

constexpr uint32_t kEngineNoCellSpacing = 0x8000000;

int32_t RowTop(const DocTableRow* r) { return DocTableRowTop(r); }
// Asks only for a base line; the test of the same name in the measuring code also wants valid cell
// x positions.
bool LaidOut(const DocNode* n) { return n->baseLine != kNotLaidOut; }
DocFrame* TableFrameOf(DocEngine* engine, const DocCell* c) { return DocCellTableFrame(engine, c); }

// The first frame of list whose table has id, or null.
DocFrame* MetWithId(const PointerList& list, int32_t id) {
  for (int32_t k = 0; k < list.Count(); k++)
    if (list.At<DocFrame>(k)->Table()->id == id) return list.At<DocFrame>(k);
  return nullptr;
}

// Run when a row of last pieces is about to disappear: for each such piece, the pieces of the same
// origin in table's last row become the new end of the cell. With a cell cut in two, the remaining
// kMergeStart becomes kMergeNone; cut in three, the remaining kMergeContinue becomes kMergeEnd.
void ClosePiecesOf(DocEngine* engine, DocTable* table, DocTableRow* only) {
  for (int32_t c = 0; c < only->cells.Size(); c++) {
    DocTableCell* cell = only->CellAt(c);
    if (!cell || cell->mergeState != kMergeEnd) continue;
    DocTableRow* last = table->LastRow();
    for (int32_t i = 0; last && i < last->cells.Size(); i++) {
      DocTableCell* piece = last->CellAt(i);
      if (!piece || DocTableCellOrigin(piece) != DocTableCellOrigin(cell)) continue;
      if (piece->mergeState == kMergeStart)
        piece->mergeState = kMergeNone;
      else if (piece->mergeState == kMergeContinue)
        piece->mergeState = kMergeEnd;
    }
  }
  (void)engine;
}

// Removes part's anchor: the node with it when it holds nothing else.
void RemovePartAnchor(DocEngine* engine, DocTable* part, DocTable* previous, int flag) {
  DocFrame* frame = part->frame;
  DocNode* anchor = frame ? frame->anchorNode : nullptr;
  if (!anchor || !anchor->owner) return;
  // The id and the following node are read first, since the part and its anchor node may be gone
  // after the removal.
  const int32_t id = part->id;
  if (anchor->CellCount() == 1) {
    DocNode* after = anchor->NextInFlow();
    DocFrame* gone = DocTableRemoveAnchorNode(engine, anchor, previous, flag);
    if (gone) {
      DocFrameDelete(gone);
      // The node that followed now comes next in the text, so a further part of the same table
      // anchored in it is brought to its front.
      if (after) DocNodeMoveTableCellToFront(engine, after, id);
    }
  } else {
    DocTableRemoveAnchor(engine, anchor, -1, part);
  }
}

// Appends f's rows below u (moved to continue at u's bottom).
void AppendPartRows(DocEngine* engine, DocFrame* u, DocFrame* f, int moveObjects) {
  DocTable* from = f->Table();
  DocTable* into = u->Table();
  // The shift that puts f's top left corner at u's bottom left: with u's bottom at 5000 and f's
  // top at 1000, dy is 4000. It must be taken before u's bottom grows below.
  const int32_t dx = WrapSub(u->rect.left, f->rect.left), dy = WrapSub(u->rect.bottom, f->rect.top);
  for (int32_t r = 0; r < from->RowCount(); r++)
    DocTableCellMoveRun(engine, u->page, from->RowAt(r)->CellAt(0), dx, dy, moveObjects);
  u->rect.bottom = WrapAdd(u->rect.bottom, f->Height(0, 0));
  into->TakeRows(from, 0, into->RowCount());
}

}  // namespace

void DocNodeMoveTableCellToFront(DocEngine* engine, DocNode* node, int32_t tableId) {
  // The walk ends at the first cell that anchors a table, whatever its id; that anchor moves only
  // when it has tableId and is not at index 0 already.
  for (int32_t i = 0; node && i < node->CellCount(); i++) {
    DocFrame* f = TableFrameOf(engine, node->CellAt(i));
    if (!f) continue;
    if (i != 0 && f->Table()->id == tableId) {
      // Copied out because removing the cell shifts the array under the pointer.
      DocCell moved = *node->CellAt(i);
      DocCellArrayRemove(node->cells, i, 1);
      DocCellArrayInsert(node->cells, 0, &moved);
      // The cells changed order, so their stored x positions no longer hold and the node must be
      // laid out again.
      node->flags = (node->flags & ~kNodeCellXValid) | kNodeNeedsLayout;
    }
    return;
  }
}

// Not a plain query: on the last path it changes merge states and removes nextTable's anchor, so a
// caller must not rely on nextTable after a kPullRemoved answer.
int DocTableCanPullBack(DocEngine* engine, DocTable* table, DocTable* nextTable, int32_t room) {
  if (!engine || !table || !nextTable || !table->frame || !nextTable->frame || nextTable->RowCount() == 0)
    return kPullNo;
  DocTableRow* first = nextTable->RowAt(0);
  if (table->headingRows > 0 && table->RowCount() > 0) {
    // Checks that the next part's first row sits as far below its frame top as the heading
    // requires. The distance comes from table's own first row, or from the heading height when
    // that row starts at the frame top. With a heading of 600 and a next row starting at 0, the
    // two differ and the rows come back to be placed anew; -1 means there is nothing to compare.
    const int32_t lead = WrapSub(RowTop(table->RowAt(0)), table->frame->rect.top);
    int32_t want = -1;
    if (lead > 0)
      want = lead;
    else if (int32_t h = DocTableHeadingHeight(engine, table))
      want = h;
    if (want >= 0 && WrapSub(RowTop(first), nextTable->frame->rect.top) != want) return kPullBack;
  }
  bool text = false;
  for (int32_t c = 0; c < first->cells.Size(); c++) {
    DocTableCell* cell = first->CellAt(c);
    DocNode* n = cell && cell->frame ? cell->frame->FirstNode() : nullptr;
    if (!n) continue;
    text = true;
    // One cell whose first line fits is enough. Both tests are strict: a text height of 240, a
    // depth of 40 and a gap of 20 make 300, which needs a room of at least 301.
    int64_t extent = int64_t(n->textHeight) + n->extraDepth;
    if (!(engine->flags & kEngineNoCellSpacing)) extent += DocEngineNodeGap(engine, n, 1);
    if (extent < room && cell->minHeight < room) return kPullBack;
    // A nested table at the head of a continued piece comes back regardless of room. The
    // comparison relies on the numeric order of the merge states.
    if (TableFrameOf(engine, n->FirstCell()) && table->RowCount() > 0 && cell->mergeState > kMergeStart)
      return kPullBack;
  }
  // Some cell had text but no reason to return was found; from here on, the row has no nodes in
  // its cells.
  if (text) return kPullNo;
  // A lone row goes only when it holds nothing but empty last pieces: a
  // row of whole, first or middle cells is content of its own and comes
  // back like any other.
  bool onlyLastPieces = nextTable->RowCount() == 1;
  for (int32_t c = 0; c < first->cells.Size() && onlyLastPieces; c++)
    if (DocTableCell* cell = first->CellAt(c)) onlyLastPieces = cell->mergeState == kMergeEnd;
  if (!onlyLastPieces) {
    for (int32_t c = 0; c < first->cells.Size(); c++)
      if (DocTableCell* cell = first->CellAt(c))
        if (room >= cell->minHeight) return kPullBack;
    return kPullRemoved;
  }
  // The states are settled first, because this reads the cells of a row that the next call may
  // destroy.
  ClosePiecesOf(engine, table, first);
  RemovePartAnchor(engine, nextTable, table, 1);
  return kPullRemoved;
}

int32_t DocTablePullBackRows(DocEngine* engine, DocTable* table, DocTableRow* firstRow) {
  DocTable* next = firstRow ? firstRow->table : nullptr;
  if (!engine || !table || !next || next == table || !table->frame || !next->frame) return 0;
  const int32_t t = RowTop(firstRow);
  const int32_t b = table->frame->rect.bottom;
  // Measured before any row moves, from firstRow's top to the bottom of the rows from there on.
  // Merging pieces later does not change it, so the frame grows by this amount and the caller gets
  // the same figure.
  const int32_t height = WrapSub(DocTableRowsBottom(next, firstRow->index), t);
  DocTableMoveRows(engine, table->frame->page, firstRow, WrapSub(table->frame->rect.left, next->frame->rect.left),
                   WrapSub(b, t));
  // The old row count is both the insertion index and the test for whether earlier rows exist that
  // could hold the first pieces.
  const int32_t at = table->RowCount();
  const int32_t moved = table->TakeRows(next, firstRow->index, at);
  PointerList merged;
  merged.Init();
  if (at > 0 && moved > 0) {
    PointerList continuing;
    continuing.Init();
    DocTableCollectContinuingCells(engine, firstRow, &continuing);
    for (int32_t i = 0; i < continuing.Count(); i++) {
      DocTableCell* later = continuing.At<DocTableCell>(i);
      DocTableCell* mine = DocTableFindCellByOrigin(table->RowAt(0), DocTableCellOrigin(later), engine);
      // Only a piece that is continued, and not later itself.
      while (mine && mine != later && mine->mergeState != kMergeStart && mine->mergeState != kMergeContinue)
        mine = nullptr;
      if (!mine || mine == later || !DocTableCellMergeFrom(engine, mine, later)) continue;
      // The piece is dropped only after its text was merged; when the merge fails it stays in its
      // row.
      DocTableDropPiece(engine, later, mine->row ? mine->row->table : table, 0);
      merged.Append(mine);
    }
    continuing.Destroy();
    // Merging can bring two parts of a nested table into one cell, so this has to follow the loop
    // above.
    DocTableJoinNestedParts(engine, table->RowAt(0));
    // Dropping pieces can leave the first row without cells. It is unlinked from the table before
    // it is deleted.
    if (firstRow->table == table && firstRow->cells.Size() == 0) {
      table->RemoveRow(firstRow);
      delete firstRow;
    }
  }
  table->frame->rect.bottom = WrapAdd(table->frame->rect.bottom, height);
  // The merged cells are laid out last, when the rows and the frame's bottom are final.
  DocTableRelayoutCells(engine, &merged, 1);
  merged.Destroy();
  return height;
}

void DocTableMergeSplitCells(DocTable* table, DocEngine* engine) {
  if (!table || !engine) return;
  for (int32_t r = 0; r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    bool stop = false;
    for (int32_t c = 0; c < row->cells.Size(); c++) {
      DocTableCell* cell = row->CellAt(c);
      if (!cell || (cell->mergeState != kMergeStart && cell->mergeState != kMergeContinue)) continue;
      const int32_t origin = DocTableCellOrigin(cell);
      DocTableCell* piece = nullptr;
      // Takes the nearest later row that has a piece of the same origin, so the text is joined in
      // reading order.
      for (int32_t k = r + 1; k < table->RowCount() && !piece; k++) {
        DocTableRow* later = table->RowAt(k);
        for (int32_t i = 0; i < later->cells.Size() && !piece; i++) {
          DocTableCell* p = later->CellAt(i);
          if (p && (p->mergeState == kMergeContinue || p->mergeState == kMergeEnd) && DocTableCellOrigin(p) == origin)
            piece = p;
        }
      }
      if (!piece || !DocTableCellMergeFrom(engine, cell, piece)) continue;
      DocTableRelayoutCellText(engine, cell->frame);
      DocTableRow* pieceRow = piece->row;
      pieceRow->RemoveCell(piece);
      delete piece;
      if (pieceRow->cells.Size() == 0) {
        // When the row directly below vanishes, the walk ends once the current row's remaining
        // cells are done. The index is read before the row is removed.
        if (pieceRow->index == r + 1) stop = true;
        table->RemoveRow(pieceRow);
        delete pieceRow;
      }
    }
    if (stop) break;
  }
  DocTableRow* first = table->RowAt(0);
  for (int32_t c = 0; first && c < first->cells.Size(); c++) {
    DocTableCell* cell = first->CellAt(c);
    DocNode* last = cell && cell->frame ? cell->frame->LastNode() : nullptr;
    // Only whole cells and last pieces are refitted; a piece that continues elsewhere is left as
    // it is.
    if (last && !LaidOut(last) && (cell->mergeState == kMergeNone || cell->mergeState == kMergeEnd))
      DocTableCellRefit(engine, cell);
  }
}

namespace {

// Works depth first: the tables inside a nested part are joined before that part is appended to
// its predecessor. The list of met frames belongs to one call and spans the cells of all rows
// walked, so parts in different cells can meet too.
void JoinNested(DocEngine* engine, DocTableRow* firstRow, int32_t depth) {
  DocTable* table = firstRow ? firstRow->table : nullptr;
  if (!engine || !table || depth >= kMaxTableNesting) return;
  PointerList met;  // DocFrame, the tables met in this walk
  met.Init();
  for (int32_t r = firstRow->index; r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; c < row->cells.Size(); c++) {
      DocTableCell* cell = row->CellAt(c);
      DocNodeList* nodes = cell && cell->frame ? cell->frame->NodeList() : nullptr;
      for (DocNode* n = nodes ? nodes->First() : nullptr; n;) {
        // Fetched early because n may be removed below.
        DocNode* nextNode = nodes->Next(n);
        for (int32_t i = 0; i < n->CellCount();) {
          DocFrame* f = TableFrameOf(engine, n->CellAt(i));
          // An anchor that leads back to the table being walked is passed over, otherwise the walk
          // would enter itself.
          if (!f || f->Table() == table) {
            i++;
            continue;
          }
          if (f->Table()->RowCount() > 0) JoinNested(engine, f->Table()->RowAt(0), depth + 1);
          DocFrame* u = MetWithId(met, f->Table()->id);
          if (!u) {
            met.Append(f);
            i++;
            continue;
          }
          AppendPartRows(engine, u, f, 0);
          // The part was all the node held, so the node goes with it and its cells must not be
          // touched again. In the other case i stays put, because the next cell slides into its
          // place.
          if (n->CellCount() == 1) {
            DocFrame* gone = DocTableRemoveAnchorNode(engine, n, u->Table(), 0);
            DocFrameDelete(gone);
            break;
          }
          DocTableRemoveAnchor(engine, n, i, f->Table());
        }
        n = nextNode;
      }
    }
  }
  met.Destroy();
}

}  // namespace

void DocTableJoinNestedParts(DocEngine* engine, DocTableRow* firstRow) { JoinNested(engine, firstRow, 0); }

int DocTableJoinPartsInRange(DocEngine* engine, DocNode* fromNode, DocNode* toNode) {
  if (!engine || !fromNode) return 0;
  DocFrame* holder = fromNode->Frame();
  if (!holder) return 0;
  // The lowest point a joined part may reach: the holder's bottom less its bottom inset.
  const int32_t limit = WrapSub(holder->rect.bottom, holder->insets.bottom);
  int result = 0;
  PointerList met;
  met.Init();
  DocNodeList* list = fromNode->owner;
  for (DocNode* n = fromNode; n;) {
    // toNode is included in the walk and may itself be removed; with a null toNode the walk runs
    // to the end of the list.
    DocNode* nextNode = n == toNode ? nullptr : list->Next(n);
    bool removedNode = false;
    for (int32_t i = 0; i < n->CellCount();) {
      DocFrame* f = TableFrameOf(engine, n->CellAt(i));
      if (!f) {
        i++;
        continue;
      }
      if (f->Table()->RowCount() > 0) DocTableJoinNestedParts(engine, f->Table()->RowAt(0));
      DocFrame* u = MetWithId(met, f->Table()->id);
      if (!u) {
        met.Append(f);
        i++;
        continue;
      }
      // The first part that does not fit ends the whole call, and joins made so far stay. With a
      // limit of 10000 and u ending at 9000, a part 1000 high is joined and one 1200 high is not.
      // The sum is 64-bit so it cannot wrap past the limit.
      if (int64_t(u->rect.bottom) + f->Height(0, 0) > limit) {
        met.Destroy();
        return result;
      }
      AppendPartRows(engine, u, f, 1);
      if (n->CellCount() > 1) {
        DocTableRemoveAnchor(engine, n, i, f->Table());
        // Set only when the node survives with other cells; removing a whole node leaves the
        // result unchanged.
        result = 1;
        continue;
      }
      DocFrame* gone = DocTableRemoveAnchorNode(engine, n, u->Table(), 0);
      DocFrameDelete(gone);
      removedNode = true;
      break;
    }
    (void)removedNode;
    n = nextNode;
  }
  met.Destroy();
  return result;
}

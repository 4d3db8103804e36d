/*
 * Walks and edits the chain of parts that a cut table leaves in the text. The chain is not stored:
 * parts are found by stepping over neighbouring anchor cells and comparing table ids, so a text
 * cell or a different table between two parts ends it. The walks write the position they find back
 * into the frames, and the engine's table tracker remembers the first part found last. Finding the
 * pieces of a cut cell and the frame that holds a table builds on these walks and anchors. When a
 * part is removed, the tracker is moved or cleared before the frame leaves the anchored list.
 */
#include "richtext/table/table_parts.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/anchored_frames.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/table/table_tracker.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

bool InLine(const DocFrame* f) { return f && (f->flags & kFrameAnchoredMask); }

DocFrame* AnchoredTableFrame(DocEngine* engine, const DocCell* cell) { return DocCellTableFrame(engine, cell); }

// The frame's anchor: its stored one when that cell still refers to it,
// else looked up again.
bool FindFrameAnchor(DocEngine* engine, DocFrame* frame, AnchorPosition* out) {
  DocNode* n = frame->anchorNode;
  if (n && n->owner) {
    const DocCell* c = n->CellAt(frame->anchorIndex);
    // The cell's code is compared with the low 16 bits of the frame id, the same form in which
    // DocTableAnchorContinuation stores it.
    if (c && DocCellKind(c) == kCellAnchor && c->code == uint16_t(frame->id)) {
      *out = {n, frame->anchorIndex};
      return true;
    }
  }
  AnchorPosition pos = {nullptr, -1};
  if (!DocEngineFindAnchor(engine, frame->id, &pos, kFindEverywhere) || !pos.node) return false;
  // The position found is kept in the frame, so the next call can take the short way above.
  frame->anchorNode = pos.node;
  frame->anchorIndex = uint16_t(pos.index);
  *out = pos;
  return true;
}

void TakeAnchor(DocFrame* f, DocNode* node, int32_t index) {
  f->anchorNode = node;
  f->anchorIndex = uint16_t(index);
}

bool HasText(const DocFrame* f) { return f && f->FirstNode(); }

// Returns the first cell that has one of the two merge states and the wanted origin, row by row
// from the top. A null table gives null.
DocTableCell* FindPiece(DocTable* table, int32_t origin, uint8_t a, uint8_t b, bool firstRowOnly) {
  for (int32_t r = 0; table && r < (firstRowOnly ? 1 : table->RowCount()); r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; row && c < row->cells.Size(); c++) {
      DocTableCell* cell = row->CellAt(c);
      if (cell && (cell->mergeState == a || cell->mergeState == b) && DocTableCellOrigin(cell) == origin) return cell;
    }
  }
  return nullptr;
}

// For a column this is the next column of its page, else the first column of the next page; for a
// cell it is the piece in which the cell is continued. Other kinds of frame have no successor
// here.
DocFrame* FollowingFrame(DocEngine* engine, const DocFrame* frame) {
  if (frame->kind == kFrameColumn) {
    if (frame->owner)
      if (DocFrame* n = frame->owner->Next(frame)) return n;
    DocPage* page = frame->page;
    DocPage* next = page && page->owner ? page->owner->PageAt(page->pageNumber + 1) : nullptr;
    return next ? next->flowFrames->First() : nullptr;
  }
  if (frame->kind == kFrameCell && frame->cell) {
    DocTableCell* piece = DocTableCellContinuedIn(engine, frame->cell);
    return piece ? piece->frame : nullptr;
  }
  return nullptr;
}

}  // namespace

DocFrame* DocCellTableFrame(DocEngine* engine, const DocCell* cell) {
  if (!cell || DocCellKind(cell) != kCellAnchor) return nullptr;
  DocFrame* f = DocCellAnchorFrame(cell, engine);
  return f && f->kind == kFrameTable && f->Table() ? f : nullptr;
}

int32_t DocTableCellOrigin(const DocTableCell* cell) {
  const DocFrame* f = cell ? cell->frame : nullptr;
  if (!f) return 0;
  // A first piece with id 12 and no originId, and a later piece with id 40 and originId 12, both
  // give 12. That shared number is how FindPiece matches them.
  return f->originId ? f->originId : f->id;
}

DocTable* DocTableNextAnchoredAfter(DocEngine* engine, DocNode* node, int32_t index) {
  int32_t i = index + 1;
  // Steps count changes of node as well as cells, so a long run of empty nodes is bounded too.
  for (int32_t steps = 0; node && steps < kMaxTableParts; steps++) {
    if (i >= node->CellCount()) {
      node = node->NextInFlow();
      i = 0;
      continue;
    }
    const DocCell* c = node->CellAt(i);
    if (DocCellKind(c) != kCellAnchor) return nullptr;
    // Anchor cells of other frames are stepped over; they do not end the run of tables.
    if (DocFrame* f = AnchoredTableFrame(engine, c)) {
      TakeAnchor(f, node, i);
      return f->Table();
    }
    i++;
  }
  return nullptr;
}

DocTable* DocTablePrevAnchoredBefore(DocEngine* engine, DocNode* node, int32_t index) {
  int32_t i = index - 1;
  for (int32_t steps = 0; node && steps < kMaxTableParts; steps++) {
    if (i < 0) {
      node = node->PrevInFlow();
      // An empty node leaves i at -1, so the next step goes back one node further.
      i = node ? node->CellCount() - 1 : -1;
      continue;
    }
    DocCell* c = node->CellAt(i);
    if (DocCellKind(c) != kCellAnchor) return nullptr;
    DocFrame* f = DocCellAnchorFrame(c, engine);
    if (!f) {
      // Removing the cell shifts those after it down by one, while the cells still to be visited,
      // below i, keep their places.
      DocCellArrayRemove(node->cells, i, 1);
      node->flags |= kNodeNeedsLayout;
      i--;
      continue;
    }
    if (f->kind == kFrameTable && f->Table()) {
      TakeAnchor(f, node, i);
      return f->Table();
    }
    i--;
  }
  return nullptr;
}

DocTable* DocTableNeighbour(DocEngine* engine, DocTable* table, int backward) {
  DocFrame* frame = table ? table->frame : nullptr;
  if (!engine || !InLine(frame)) return nullptr;
  AnchorPosition pos;
  if (!FindFrameAnchor(engine, frame, &pos)) return nullptr;
  DocTable* other = backward ? DocTablePrevAnchoredBefore(engine, pos.node, pos.index)
                             : DocTableNextAnchoredAfter(engine, pos.node, pos.index);
  // The search may have moved the anchor cells; this frame keeps its own.
  TakeAnchor(frame, pos.node, pos.index);
  // The nearest table counts only when it carries the same id. A different table standing directly
  // beside this one therefore gives null, which ends the walks over the parts.
  return other && other != table && other->id == table->id ? other : nullptr;
}

DocTable* DocTablePrevPart(DocEngine* engine, DocTable* table) { return DocTableNeighbour(engine, table, 1); }
DocTable* DocTableNextPart(DocEngine* engine, DocTable* table) { return DocTableNeighbour(engine, table, 0); }

DocTable* DocTableFirstPart(DocEngine* engine, DocTable* table) {
  if (!table || !InLine(table->frame)) return table;
  // The walk back over a long table's parts runs for every cut: the first
  // part found last is tried first, when its frame is still in the
  // anchored list and it has no part before it.
  TableTracker* tracker = engine ? &engine->tables : nullptr;
  if (tracker && tracker->firstPartTableId == table->id && engine->anchoredFrames) {
    DocFrame* f = engine->anchoredFrames->FindById(tracker->firstPartFrameId);
    // The remembered pointer is only compared with the frame that the list gives for the id, not
    // read through, so a frame deleted since then does no harm. The test for a previous part
    // rejects an entry that has gained a part in front of it.
    if (f && f == tracker->firstPartFrame && f->id == tracker->firstPartFrameId && f->Table() &&
        f->Table()->id == table->id && !DocTablePrevPart(engine, f->Table()))
      return f->Table();
  }
  DocTable* t = table;
  for (int32_t hops = 0; hops < kMaxTableParts; hops++) {
    DocTable* p = DocTablePrevPart(engine, t);
    // Coming back to the starting table means that the anchors lead in a circle; the part reached
    // so far is then the answer.
    if (!p || p == table) break;
    t = p;
  }
  if (tracker && t->frame) {
    tracker->firstPartTableId = t->id;
    tracker->firstPartFrameId = t->frame->id;
    tracker->firstPartFrame = t->frame;
  }
  return t;
}

// Unlike the walk to the first part, this one remembers nothing and runs over the later parts on
// each call. A null table gives null.
DocTable* DocTableLastPart(DocEngine* engine, DocTable* table) {
  DocTable* t = table;
  for (int32_t hops = 0; t && hops < kMaxTableParts; hops++) {
    DocTable* n = DocTableNextPart(engine, t);
    if (!n || n == table) break;
    t = n;
  }
  return t;
}

DocFrame* DocTableContinuationAfter(DocEngine* engine, DocFrame* tableFrame, DocNode* node) {
  if (!engine || !tableFrame || !tableFrame->Table() || !node) return nullptr;
  DocNode* next = node->NextInFlow();
  // Empty nodes between the parts are passed over, within the same limit as the other walks.
  for (int32_t steps = 0; next && next->CellCount() == 0 && steps < kMaxTableParts; steps++) next = next->NextInFlow();
  if (!next || !(next->flags & kNodeHoldsAnchor)) return nullptr;
  DocFrame* f = next->FirstTable(engine, 1);
  if (!f || f == tableFrame || !f->Table()) return nullptr;
  DocPage* page = next->Page();
  // The page is brought up to date before the ids are compared, so the table frame found moves to
  // this node's page even when null is returned.
  if (page && f->page != page) f->SetPage(page, kSetPageAll);
  return f->Table()->id == tableFrame->Table()->id && f->Table()->RowCount() > 0 ? f : nullptr;
}

DocTableCell* DocTableCellContinuedFrom(DocEngine* engine, const DocTableCell* cell) {
  // Only a middle or last piece has something before it; a whole cell or a first piece gives null
  // at once.
  if (!cell || (cell->mergeState != kMergeContinue && cell->mergeState != kMergeEnd) || !cell->row) return nullptr;
  const int32_t origin = DocTableCellOrigin(cell);
  DocTable* t = cell->row->table;
  for (int32_t hops = 0; t && hops < kMaxTableParts; hops++) {
    t = DocTablePrevPart(engine, t);
    if (!t || t == cell->row->table) return nullptr;
    // The earlier piece may stand in any row of its part, so all rows are searched. The nearest
    // part comes first, which yields the directly preceding piece of a cell cut several times.
    if (DocTableCell* piece = FindPiece(t, origin, kMergeStart, kMergeContinue, false)) return piece;
  }
  return nullptr;
}

DocTableCell* DocTableCellContinuedIn(DocEngine* engine, const DocTableCell* cell) {
  if (!cell || (cell->mergeState != kMergeStart && cell->mergeState != kMergeContinue) || !cell->row) return nullptr;
  const int32_t origin = DocTableCellOrigin(cell);
  DocTable* t = cell->row->table;
  for (int32_t hops = 0; t && hops < kMaxTableParts; hops++) {
    t = DocTableNextPart(engine, t);
    if (!t || t == cell->row->table) return nullptr;
    // In a later part only the first row is searched, as that is where a cell cut at the end of
    // the part before goes on.
    if (DocTableCell* piece = FindPiece(t, origin, kMergeContinue, kMergeEnd, true)) return piece;
  }
  return nullptr;
}

// Climbs from the table to the frame holding its anchor, and from a cell on to the table around
// it. Insets are added to what *extra already holds, so the caller sets its starting value. For a
// table in a cell with insets 5 and 5, whose outer table stands in a column with insets 10 and 20,
// *extra grows by 10 + 30 = 40.
DocFrame* DocTableHostFrame(DocTable* table, int32_t* extra) {
  DocTable* current = table;
  DocEngine* engine = g_DocEngine;
  for (int32_t depth = 0; current && depth < kMaxTableNesting; depth++) {
    DocFrame* frame = current->frame;
    if (!InLine(frame)) return nullptr;
    DocNode* n = frame->anchorNode;
    DocFrame* holder = n && n->owner ? n->owner->ownerFrame : nullptr;
    // Without a usable stored anchor, the position is searched for in the document and written
    // back to the frame.
    if (!holder) {
      AnchorPosition pos;
      if (!engine || !FindFrameAnchor(engine, frame, &pos)) return nullptr;
      holder = pos.node->Frame();
      if (!holder) return nullptr;
      if (extra) *extra += holder->insets.top + holder->insets.bottom;
      return holder;
    }
    if (holder->kind == kFrameColumn || holder->kind == kFrameNoteArea) {
      if (extra) *extra += holder->insets.top + holder->insets.bottom;
      return holder;
    }
    if (holder->kind != kFrameCell || !holder->cell || !holder->cell->row || !holder->cell->row->table) return nullptr;
    if (extra) *extra += holder->insets.top + holder->insets.bottom;
    DocTable* outer = holder->cell->row->table;
    // An outer table that is not anchored in text ends the climb, and the cell itself is the host.
    if (outer == current || !InLine(outer->frame)) return holder;
    current = outer;
  }
  return nullptr;
}

int DocTableHasContent(DocEngine* engine, DocTable* table) {
  if (!table || table->RowCount() == 0) return 0;
  if (table->RowCount() > 1) return 1;
  DocTableRow* row = table->RowAt(0);
  if (row->cells.Size() > 1) return 1;
  DocTableCell* only = row->CellAt(0);
  if (!only) return 0;
  if (HasText(only->frame)) return 1;
  // Only an empty last piece is nothing: a whole, first or middle cell is
  // a row of the table, which must not be dropped with its part.
  if (only->mergeState != kMergeEnd) return 1;
  {
    if (DocTableCell* from = DocTableCellContinuedFrom(engine, only)) {
      // The empty end piece is to go, so the piece before it becomes the last one: a start is a
      // whole cell again, and a middle piece turns into the end.
      if (from->mergeState == kMergeStart)
        from->mergeState = kMergeNone;
      else if (from->mergeState == kMergeContinue)
        from->mergeState = kMergeEnd;
    }
  }
  return 0;
}

DocNode* DocTableAnchorContinuation(DocEngine* engine, DocNode* node, DocFrame* tableFrame, int32_t index) {
  // The index must lie between 1 and the cell count, because the cell before it serves as the
  // pattern for the new anchor.
  if (!engine || !node || !tableFrame || index <= 0 || node->CellCount() < index || !engine->anchoredFrames)
    return nullptr;
  tableFrame->flags = (tableFrame->flags & ~kFrameAnchoredMask) | 0x100;
  // A frame that already has an owner is not entered in the anchored list again.
  if (!tableFrame->owner) engine->anchoredFrames->InsertSorted(tableFrame, kNoOrderKey);
  // This is a copy by value, taken before the node's cells change. Its kind and code are then
  // replaced, and the rest stays as in the cell before.
  DocCell anchor = *node->CellAt(index - 1);
  DocCellSetKind(&anchor, kCellAnchor, 0);
  anchor.code = uint16_t(tableFrame->id);
  DocFrame* frame = node->Frame();
  DocNode* next = node->NextInFlow();
  // The next node can take the anchor only when the paragraph runs on into it and it holds no
  // table yet. It must also be the first node of the following frame, which is tested below.
  bool intoNext = frame && next && !DocCellIsParagraphEnd(node->LastCell()) && !next->FirstTable(engine, 1);
  if (intoNext) {
    DocFrame* following = FollowingFrame(engine, frame);
    intoNext = following && following->FirstNode() == next;
  }
  if (intoNext) {
    if (index < node->CellCount()) node->SplitAt(index, next);
    int32_t at = 0;
    // The new anchor goes behind leading anchor cells whose frames are gone or not in line, and
    // before the first in-line anchor or text cell.
    while (at < next->CellCount()) {
      const DocCell* c = next->CellAt(at);
      if (DocCellKind(c) != kCellAnchor) break;
      DocFrame* f = DocCellAnchorFrame(c, engine);
      if (f && InLine(f)) break;
      at++;
    }
    DocCellArrayInsert(next->EnsureCells(), at, &anchor);
    next->flags |= kNodeHoldsAnchor | kNodeNeedsLayout;
    TakeAnchor(tableFrame, next, at);
    if (DocPage* page = next->Page()) tableFrame->SetPage(page, kSetPageAll);
    return next;
  }
  // The anchor goes in first and the split follows at the same index, so that the tail begins with
  // it. With index 3 it is cell 3 of the node and then cell 0 of the tail.
  DocCellArrayInsert(node->EnsureCells(), index, &anchor);
  DocNode* tail = node->SplitAt(index);
  // When no tail was split off, the anchor stays in the original node at index.
  if (!tail) {
    TakeAnchor(tableFrame, node, index);
    return node;
  }
  tail->flags |= kNodeHoldsAnchor;
  TakeAnchor(tableFrame, tail, 0);
  return tail;
}

void DocTableRemoveAnchor(DocEngine* engine, DocNode* node, int32_t index, DocTable* table) {
  if (!engine || !node || !engine->anchoredFrames) return;
  DocFrame* f = nullptr;
  if (index >= 0) {
    f = AnchoredTableFrame(engine, node->CellAt(index));
    if (!f || !InLine(f)) return;
  } else {
    for (int32_t i = 0; i < node->CellCount() && !f; i++) {
      DocFrame* g = AnchoredTableFrame(engine, node->CellAt(i));
      if (g && g->Table() == table) {
        f = g;
        index = i;
      }
    }
    if (!f) return;
  }
  TableTracker* tracker = &engine->tables;
  // The tracker must let go of the table before its frame is deleted below, or it would keep a
  // pointer to a part that is gone.
  if (tracker->currentTable == f->Table()) tracker->ClearCurrent();
  engine->anchoredFrames->Unlink(f);
  delete f;
  DocCellArrayRemove(node->cells, index, 1);
  node->flags |= kNodeNeedsLayout;
}

DocFrame* DocTableRemoveAnchorNode(DocEngine* engine, DocNode* node, DocTable* previousPart, int flag) {
  if (!engine || !node || node->CellCount() != 1 || !engine->anchoredFrames) return nullptr;
  DocFrame* f = AnchoredTableFrame(engine, node->FirstCell());
  if (!f) return nullptr;
  DocTable* part = f->Table();
  // This lookup has to come before the anchor cell is removed, since the walk back starts from
  // that cell.
  if (!previousPart) previousPart = DocTablePrevPart(engine, part);
  TableTracker* tracker = &engine->tables;
  if (tracker->currentTable == part) {
    DocTable* to = previousPart;
    // A given part of another table is used only when this table has no earlier part of its own.
    if (to && to->id != part->id)
      if (DocTable* own = DocTablePrevPart(engine, part)) to = own;
    tracker->currentTable = to;
    tracker->currentTableId = to ? to->id : -1;
  }
  engine->anchoredFrames->Unlink(f);
  // The node is about to be emptied and deleted, so the returned frame must not keep pointing at
  // it.
  f->anchorNode = nullptr;
  DocCellArrayRemove(node->cells, 0, 1);
  DocEngineDeleteEmptyNode(engine, node, flag);
  return f;
}

// A frame compared with itself also gives 1; callers that need two distinct parts must check for
// that.
int DocEngineSameTable(const DocFrame* a, const DocFrame* b) {
  return a && b && a->kind == kFrameTable && b->kind == kFrameTable && a->Table() && b->Table() &&
         a->Table()->id == b->Table()->id;
}

DocFrame* DocEngineTableContinues(DocEngine* engine, DocNode* node, DocNode* next) {
  if (!engine || !node || !next) return nullptr;
  DocFrame* a = AnchoredTableFrame(engine, node->LastCell());
  return DocEngineSameTable(a, AnchoredTableFrame(engine, next->FirstCell())) ? a : nullptr;
}

int DocEngineContinuedTable(DocEngine* engine, DocNode* previous, DocNode* node) {
  DocFrame* a = DocEngineTableContinues(engine, previous, node);
  // The comparison rules out one and the same frame being found on both sides.
  return a && a != AnchoredTableFrame(engine, node->FirstCell());
}

// The anchors are compared in pairs, within the node first and then across to the next node that
// has cells. For anchors of tables A, B and B, the result is the frame of the second B.
DocFrame* DocEngineSplitTableFrame(DocEngine* engine, DocNode* node) {
  if (!engine || !node) return nullptr;
  DynArray indexes;
  indexes.Init();
  const int32_t count = node->GroupAnchorIndexes(engine, &indexes, 0);
  auto frameAt = [&](int32_t k) {
    return AnchoredTableFrame(engine, node->CellAt(indexes.Item<uint16_t>(k)));
  };
  DocFrame* found = nullptr;
  for (int32_t k = 0; k + 1 < count && !found; k++)
    if (DocEngineSameTable(frameAt(k), frameAt(k + 1))) found = frameAt(k + 1);
  // Only the node's last anchor can be continued in the next node, and only when no pair was found
  // inside this one.
  if (!found && count > 0) {
    DocNode* next = node->NextInFlow();
    while (next && next->CellCount() == 0) next = next->NextInFlow();
    DocFrame* first = next ? next->FirstGroupAnchor(engine, 0) : nullptr;
    if (DocEngineSameTable(frameAt(count - 1), first)) found = first;
  }
  indexes.Destroy();
  return found;
}

DocFrame* DocEngineFirstMultiRowTable(DocEngine* engine, DocNode* node) {
  // A null engine or node ends the loop before its first step, and null is returned.
  for (int32_t i = 0; engine && node && i < node->CellCount(); i++)
    if (DocFrame* f = AnchoredTableFrame(engine, node->CellAt(i)))
      if (f->Table()->RowCount() > 1) return f;
  return nullptr;
}

int DocEngineHasMultiRowTable(DocEngine* engine, DocNode* node) {
  return DocEngineFirstMultiRowTable(engine, node) != nullptr;
}

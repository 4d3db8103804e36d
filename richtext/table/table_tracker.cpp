/*
 * Fits table rows to the text of their cells and finds the parts of a table that was cut across
 * pages. RunPass gathers the table frames that have not been through it, lays their cells' text
 * out again, refits the cells through the shared pendingCells queue, and then climbs through the
 * text boxes and cells that hold the table. The engine is reached through view, so RunPass does
 * nothing until a view with an engine and a cursor is set. Init has to come first, as Reset clears
 * containers that Init prepares.
 */
#include "richtext/table/table_tracker.h"

#include <algorithm>

#include "pagemodel/core/heap_object.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/table/merge_chains.h"
#include "richtext/table/table_geometry.h"
#include "richtext/table/table_measure.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

bool InLine(const DocFrame* f) { return f && (f->flags & kFrameAnchoredMask); }

// Climbs from a frame to the anchor's node, to that node's list and to the text frame that owns
// the list; a missing link on the way gives null.
DocFrame* HostOf(const DocFrame* f) {
  return f && f->anchorNode && f->anchorNode->owner ? f->anchorNode->owner->ownerFrame : nullptr;
}

// The table of a frame anchored by an object cell, or null.
DocTable* TableOfCell(DocEngine* engine, const DocNode* node, int32_t index) {
  if (!node || index < 0 || index >= node->CellCount()) return nullptr;
  const DocCell* cell = node->CellAt(index);
  if (DocCellKind(cell) != kCellAnchor) return nullptr;
  DocFrame* f = DocCellAnchorFrame(cell, engine);
  return f ? f->Table() : nullptr;
}

}  // namespace

TableTracker::~TableTracker() {
  // The owned objects are deleted while the array still lists them.
  DeleteOwned();
  pendingCells.Destroy();
  PlainPtrArrayDestroy(&ownedObjects);
}

void TableTracker::Init() {
  pendingCells.Init();
  ownedObjects.Init();
  area = {0, 0, 0, 0};
  // Reset clears both containers, so it follows their Init calls. It leaves area alone, which is
  // why area is set here.
  Reset();
}

void TableTracker::Reset() {
  view = nullptr;
  currentTable = nullptr;
  currentTableId = -1;
  trackMode = 0;
  nextTableId = 0;
  lastTableId = 0;
  carried[0] = carried[1] = 0;
  trackFlag = 0;
  firstPartTableId = -1;
  firstPartFrameId = 0;
  firstPartFrame = nullptr;
  pendingCells.Clear();
  DeleteOwned();
}

// The first call after Reset returns 0 and leaves nextTableId at 1; lastTableId keeps the id just
// given out.
int32_t TableTracker::NewTableId() {
  lastTableId = nextTableId++;
  return lastTableId;
}

// On failure returns 0 and keeps the previous current table. The id must match the one in the
// frame's table, so a stale pair of id and frame is refused.
int TableTracker::SetCurrent(int32_t id, DocFrame* frame) {
  if (!frame || frame->kind != kFrameTable || !frame->page || !view || !view->engine || id < 0) return 0;
  DocTable* table = frame->Table();
  if (!table || table->id != id) return 0;
  currentTable = table;
  currentTableId = id;
  return 1;
}

int TableTracker::SetCurrentFromCellFrame(DocFrame* frame) {
  if (!frame || frame->kind != kFrameCell || !frame->cell || !frame->cell->row) return 0;
  DocTable* table = frame->cell->row->table;
  return table ? SetCurrent(table->id, table->frame) : 0;
}

void TableTracker::ClearCurrent() {
  // Has to run before currentTable is set to null, since the test depends on it.
  if (currentTable && trackMode == 1) trackFlag = 0;
  currentTableId = -1;
  currentTable = nullptr;
}

void TableTracker::DeleteOwned() {
  for (int32_t i = 0; i < ownedObjects.Size(); i++) delete static_cast<EngineHeapObject*>(ownedObjects.Get(i));
  // Without the clear, a second call, such as the destructor's after Reset, would delete the same
  // objects again.
  ownedObjects.Clear();
}

// Looks at the single cell next to the table's anchor, crossing into the neighbouring node at
// either end. With anchorIndex 0 and previous set, that is the last cell of the previous node; an
// empty node gives index -1, which TableOfCell turns into null.
DocTable* TableTracker::AdjacentPart(DocTable* table, int previous) {
  DocFrame* frame = table ? table->frame : nullptr;
  if (!InLine(frame) || !frame->anchorNode) return nullptr;
  DocEngine* engine = view && view->engine ? view->engine : g_DocEngine;
  DocNode* node = frame->anchorNode;
  int32_t index = frame->anchorIndex;
  if (previous) {
    index--;
    if (index < 0) {
      node = node->PrevInFlow();
      index = node ? node->CellCount() - 1 : -1;
    }
  } else {
    index++;
    if (index >= node->CellCount()) {
      node = node->NextInFlow();
      index = 0;
    }
  }
  DocTable* other = TableOfCell(engine, node, index);
  return other && other != table && other->id == table->id ? other : nullptr;
}

DocTableCell* TableTracker::FindCellAbove(DocTableRow* row, DocTableCell* cell) {
  DocTable* table = row ? row->table : nullptr;
  if (!table || !cell) return nullptr;
  // The search begins with row itself, so a cell of the same row can be the answer.
  for (int32_t r = row->index; r >= 0; r--)
    if (DocTableCell* above = DocTableRowCellUnder(table->RowAt(r), cell)) return above;
  // Earlier parts, each at most once: a loop of parts ends at the bound.
  for (int32_t hops = 0; hops < kMaxTableNesting; hops++) {
    table = AdjacentPart(table, 1);
    if (!table) return nullptr;
    for (int32_t r = table->RowCount() - 1; r >= 0; r--)
      if (DocTableCell* above = DocTableRowCellUnder(table->RowAt(r), cell)) return above;
  }
  return nullptr;
}

namespace {

int32_t UsableHeight(const DocPage* page, const DocFrame* frame, int withNoteArea) {
  EngineRect area;
  if (!page->TextArea(frame, &area, withNoteArea)) return 0;
  return int32_t(std::clamp<int64_t>(int64_t(area.bottom) - area.top, INT32_MIN, INT32_MAX));
}

}  // namespace

// Either output pointer may be null. When 0 is returned, neither output has been written.
int TableTracker::PartRoom(DocEngine* engine, DocTable* table, int32_t* room, int32_t* nextRoom) {
  DocFrame* frame = table ? table->frame : nullptr;
  DocFrame* host = HostOf(frame);
  DocPage* page = host ? host->page : nullptr;
  if (!page) return 0;
  const int32_t heading = table->headingRows > 0 ? DocTableHeadingHeight(engine, table) : 0;
  const int32_t here = WrapAdd(UsableHeight(page, host, 1), -heading);
  if (room) *room = here;
  int32_t after = here;
  // A host that is not a column has no following frame here, so nextRoom equals room.
  if (host->kind == kFrameColumn) {
    DocFrame* next = page->flowFrames->Next(host);
    DocPage* nextPage = page;
    if (!next) {
      nextPage = page->owner ? page->owner->PageAt(page->pageNumber + 1) : nullptr;
      next = nextPage ? nextPage->flowFrames->First() : nullptr;
    }
    // With neither a next column nor a next page to measure, this page's first column stands in,
    // measured with withNoteArea 0.
    if (next)
      after = WrapAdd(UsableHeight(nextPage, next, 1), -heading);
    else if (DocFrame* first = page->flowFrames->First())
      after = WrapAdd(UsableHeight(page, first, 0), -heading);
  }
  if (nextRoom) *nextRoom = after;
  return 1;
}

void TableTracker::RunPass() {
  DocEngine* engine = view ? view->engine : nullptr;
  if (!engine || !view->cursor || !engine->anchoredFrames) return;
  PointerList taken;
  taken.Init();
  DocFrameList* list = engine->anchoredFrames;
  // The flag is set while gathering, and the tables are worked on in a second loop, so this walk
  // does not depend on what a refit does to the list.
  for (DocFrame* f = list->First(); f; f = list->Next(f))
    if (f->kind == kFrameTable && !(f->flags & kFrameTableTaken)) {
      f->flags |= kFrameTableTaken;
      taken.Append(f);
    }
  for (int32_t i = 0; i < taken.Count(); i++) {
    DocFrame* f = taken.At<DocFrame>(i);
    DocTable* table = f->Table();
    if (!table) continue;
    // Rows are dropped and merge chains mended before cells are queued, so the queue is built from
    // the rows that remain.
    table->DropEmptyRows();
    DocTableMendMergeChains(table);
    for (int32_t r = 0; r < table->RowCount(); r++) {
      DocTableRow* row = table->RowAt(r);
      for (int32_t c = 0; c < row->cells.Size(); c++) {
        DocTableCell* cell = row->CellAt(c);
        if (!cell) continue;
        pendingCells.Append(cell);
        DocTableRelayoutCellText(engine, cell->frame);
      }
    }
    // Runs once per table and empties the queue, so the climb below starts with an empty one.
    RefitPending();
    if (InLine(f)) RefitUpwards(engine, f);
  }
  taken.Destroy();
}

void TableTracker::RefitPending() {
  DocEngine* engine = view ? view->engine : nullptr;
  if (pendingCells.Count() == 0 || !engine || !view->cursor) {
    pendingCells.Clear();
    return;
  }
  for (int32_t i = 0; i < pendingCells.Count(); i++) {
    DocTableCell* cell = pendingCells.At<DocTableCell>(i);
    // A cell that lost its frame or table is passed over (the rest still fit).
    if (!cell || !cell->frame || !cell->row || !cell->row->table) continue;
    if (DocTableCanRefit(cell->row->table, cell))
      DocTableCellRefit(engine, cell);
    else
      DocTableRelayoutCellText(engine, cell->frame);
  }
  pendingCells.Clear();
}

// Inner tables are refitted before outer ones, because a changed inner height alters the text of
// the cell around it. For a table in a text box anchored in a cell, the box is laid out again
// first, then the cell is refitted, then the climb goes on from that cell's table. A host of
// another kind ends it.
void TableTracker::RefitUpwards(DocEngine* engine, DocFrame* frame) {
  for (int32_t depth = 0; InLine(frame) && depth < kMaxTableNesting; depth++) {
    DocFrame* host = HostOf(frame);
    if (!host) return;
    if (host->kind == kFrameTextBox) {
      DocTableRelayoutCellText(engine, host);
      frame = host;
    } else if (host->kind == kFrameCell && host->cell && host->cell->row && host->cell->row->table) {
      pendingCells.Append(host->cell);
      RefitPending();
      frame = host->cell->row->table->frame;
    } else {
      return;
    }
  }
}

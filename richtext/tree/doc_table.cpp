/*
 * Keeps the ownership and numbering of a table's rows and cells while they are added, unlinked and
 * moved between tables. A linked row or cell points back to its holder, and unlinking clears that
 * pointer. The insert methods refuse an item whose pointer is still set, so unlinking has to come
 * before linking elsewhere. Row indexes are kept equal to array positions, which the search along
 * a vertical merge relies on.
 */
#include "richtext/tree/doc_table.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"

void DocTableCellCopyBorders(DocTableCell* dst, const DocTableCell* src) {
  if (!dst || !src) return;
  for (int i = 0; i < 4; i++) dst->borders[i] = src->borders[i];
  dst->diagonals[0] = src->diagonals[0];
  dst->diagonals[1] = src->diagonals[1];
  dst->diagonalMask = src->diagonalMask;
}

// The row is not told, so a cell deleted by hand must have left its row first, or the row's array
// would keep a dead pointer.
DocTableCell::~DocTableCell() {
  delete extra;
  delete frame;
}

namespace {

// The cell of the same merge chain in the nearest later (earlier) row whose
// state is one of the two given.
DocTableCell* MergedNeighbour(const DocTableCell* cell, int32_t step, uint8_t stateA, uint8_t stateB) {
  const DocTableRow* row = cell->row;
  if (!row || !row->table) return nullptr;
  DocTable* table = row->table;
  // Rows without a matching cell are passed over: from a start cell in row 2, with nothing of that
  // id in row 3, a continuing cell in row 4 is returned.
  for (int32_t r = row->index + step; r >= 0 && r < table->RowCount(); r += step) {
    DocTableRow* other = table->RowAt(r);
    for (int32_t i = 0; other && i < other->cells.Size(); i++) {
      DocTableCell* c = other->CellAt(i);
      if (c && c->mergeId == cell->mergeId && (c->mergeState == stateA || c->mergeState == stateB)) return c;
    }
  }
  return nullptr;
}

}  // namespace

DocTableCell* DocTableCell::NextMerged() const {
  if (mergeState != kMergeStart && mergeState != kMergeContinue) return nullptr;
  return MergedNeighbour(this, 1, kMergeContinue, kMergeEnd);
}

DocTableCell* DocTableCell::PrevMerged() const {
  if (mergeState != kMergeContinue && mergeState != kMergeEnd) return nullptr;
  return MergedNeighbour(this, -1, kMergeStart, kMergeContinue);
}

// The cast is needed because deleting through a void pointer would not run the cell's destructor,
// which frees its frame and extra.
void DocTableCellArray::DeleteItem(void* item) { delete static_cast<DocTableCell*>(item); }

DocTableRow::DocTableRow() { cells.Init(); }

DocTableRow::~DocTableRow() { cells.Clear(); }

DocTableCell* DocTableRow::CellAt(int32_t i) const {
  if (i < 0 || i >= cells.Size()) return nullptr;
  return static_cast<DocTableCell*>(cells.Get(i));
}

DocTableCell* DocTableRow::AppendCell() {
  DocTableCell* c = new DocTableCell;
  c->row = this;
  c->frame = DocFrameNew(kFrameCell);
  c->frame->cell = c;
  cells.Append(c);
  return c;
}

int DocTableRow::InsertCell(int32_t at, DocTableCell* cell) {
  if (!cell || cell->row || at < 0 || at > cells.Size()) return 0;
  if (!cells.InsertAt(at, cell)) return 0;
  // Set only after the insert worked, so on failure the cell still belongs to no row and stays
  // with the caller.
  cell->row = this;
  return 1;
}

// The test for a null cell keeps it from matching an empty slot; it gives -1.
int32_t DocTableRow::IndexOf(const DocTableCell* cell) const {
  for (int32_t i = 0; cell && i < cells.Size(); i++)
    if (cells.Get(i) == cell) return i;
  return -1;
}

int DocTableRow::RemoveCell(DocTableCell* cell) {
  const int32_t at = IndexOf(cell);
  if (at < 0) return 0;
  // Closes the gap by hand so that the cell survives: removing B from A, B, C leaves A, C and a
  // nulled last slot, with size 2.
  for (int32_t i = at; i + 1 < cells.Size(); i++) cells.items[i] = cells.items[i + 1];
  cells.items[--cells.size] = nullptr;
  cells.nonNull--;
  cell->row = nullptr;
  return 1;
}

void DocTableRowArray::DeleteItem(void* item) { delete static_cast<DocTableRow*>(item); }

DocTable::DocTable() {
  rows.Init();
  if (g_DocEngine) id = g_DocEngine->NextTableId();
}

DocTable::~DocTable() { rows.Clear(); }

DocTableRow* DocTable::RowAt(int32_t i) const {
  if (i < 0 || i >= rows.Size()) return nullptr;
  return static_cast<DocTableRow*>(rows.Get(i));
}

DocTableRow* DocTable::AppendRow() {
  DocTableRow* r = new DocTableRow;
  r->table = this;
  r->index = rows.Size();
  rows.Append(r);
  return r;
}

int DocTable::RemoveRow(DocTableRow* row) {
  if (!row || row->table != this) return 0;
  int32_t at = -1;
  for (int32_t i = 0; i < rows.Size(); i++)
    if (rows.Get(i) == row) at = i;
  if (at < 0) return 0;
  for (int32_t i = at; i + 1 < rows.Size(); i++) {
    rows.items[i] = rows.items[i + 1];
    // Every row behind the gap moves up by one, so its index must follow; After and the merge
    // search both start from it.
    static_cast<DocTableRow*>(rows.items[i])->index = i;
  }
  rows.items[--rows.size] = nullptr;
  rows.nonNull--;
  row->table = nullptr;
  row->index = 0;
  return 1;
}

int DocTable::InsertRow(int32_t at, DocTableRow* row) {
  if (!row || row->table || at < 0 || at > rows.Size()) return 0;
  if (!rows.InsertAt(at, row)) return 0;
  row->table = this;
  // Starts at the new row itself, whose own index is not set anywhere else here.
  for (int32_t i = at; i < rows.Size(); i++) static_cast<DocTableRow*>(rows.items[i])->index = i;
  return 1;
}

int32_t DocTable::TakeRows(DocTable* from, int32_t first, int32_t at) {
  if (!from || from == this || first < 0) return 0;
  int32_t moved = 0;
  // first never advances, because each removal shifts the next row into its place. With five rows,
  // first 3 and at 1, the old rows 3 and 4 land at 1 and 2, and the result is 2.
  while (first < from->RowCount()) {
    DocTableRow* row = from->RowAt(first);
    from->RemoveRow(row);
    if (!InsertRow(at + moved, row)) {
      delete row;  // no slot for it: dropped rather than leaked
      continue;
    }
    moved++;
  }
  return moved;
}

int32_t DocTable::DropEmptyRows() {
  int32_t dropped = 0;
  for (int32_t r = 0; r < RowCount();) {
    DocTableRow* row = RowAt(r);
    if (row->cells.Size() > 0) {
      r++;
      continue;
    }
    // Unlinked before the delete, as the row's destructor does not take it out of the table. r
    // stays put because the next row has moved into this position.
    RemoveRow(row);
    delete row;
    dropped++;
  }
  return dropped;
}

int32_t DocTableRowTop(const DocTableRow* row) {
  const DocTableCell* c = row ? row->CellAt(0) : nullptr;
  return c && c->frame ? c->frame->rect.top : 0;
}

int32_t DocTableRowsBottom(const DocTable* table, int32_t from) {
  // Starting from the row's top gives a lower bound: top 100 with cell bottoms 180 and 240 yields
  // 240, and without any cell frames the result is 0.
  int32_t bottom = DocTableRowTop(table ? table->RowAt(from) : nullptr);
  for (int32_t r = from; table && r < table->RowCount(); r++) {
    const DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; c < row->cells.Size(); c++)
      if (const DocTableCell* cell = row->CellAt(c))
        if (cell->frame && cell->frame->rect.bottom > bottom) bottom = cell->frame->rect.bottom;
  }
  return bottom;
}

#include "richtext/tree/doc_table.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"

DocTableCell::~DocTableCell() { delete frame; }

namespace {

// The cell of the same merge chain in the nearest later (earlier) row whose
// state is one of the two given.
DocTableCell* MergedNeighbour(const DocTableCell* cell, int32_t step, uint8_t stateA, uint8_t stateB) {
  const DocTableRow* row = cell->row;
  if (!row || !row->table) return nullptr;
  DocTable* table = row->table;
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
    static_cast<DocTableRow*>(rows.items[i])->index = i;
  }
  rows.items[--rows.size] = nullptr;
  rows.nonNull--;
  row->table = nullptr;
  row->index = 0;
  return 1;
}

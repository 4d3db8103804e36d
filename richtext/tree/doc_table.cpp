#include "richtext/tree/doc_table.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"

DocTableCell::~DocTableCell() { delete frame; }

DocTableCell* DocTableCell::NextMerged() const {
  if (!row || !row->table || (mergeState != kMergeStart && mergeState != kMergeContinue)) return nullptr;
  DocTable* table = row->table;
  for (int32_t r = row->index + 1; r < table->RowCount(); r++) {
    DocTableRow* later = table->RowAt(r);
    for (int32_t i = 0; later && i < later->cells.Size(); i++) {
      DocTableCell* c = later->CellAt(i);
      if (c && c->mergeId == mergeId && (c->mergeState == kMergeContinue || c->mergeState == kMergeEnd)) return c;
    }
  }
  return nullptr;
}

DocTableCell* DocTableCell::PrevMerged() const {
  if (!row || !row->table || (mergeState != kMergeContinue && mergeState != kMergeEnd)) return nullptr;
  DocTable* table = row->table;
  for (int32_t r = row->index - 1; r >= 0; r--) {
    DocTableRow* earlier = table->RowAt(r);
    for (int32_t i = 0; earlier && i < earlier->cells.Size(); i++) {
      DocTableCell* c = earlier->CellAt(i);
      if (c && c->mergeId == mergeId && (c->mergeState == kMergeStart || c->mergeState == kMergeContinue)) return c;
    }
  }
  return nullptr;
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

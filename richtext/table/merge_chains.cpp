#include "richtext/table/merge_chains.h"

#include "richtext/tree/doc_table.h"

int32_t DocTableMendMergeChains(DocTable* table) {
  int32_t mended = 0;
  for (int32_t r = 0; table && r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; c < row->cells.Size(); c++) {
      DocTableCell* cell = row->CellAt(c);
      if (!cell || cell->mergeState == kMergeNone) continue;
      const uint8_t before = cell->mergeState;
      if (cell->mergeState > kMergeEnd) cell->mergeState = kMergeNone;
      // Rows above are mended already, so a missing head is final. A link
      // counts only when both walks agree on it: two cells of a chain in one
      // row, or two heads over one end, would make the flow fork.
      if (cell->mergeState == kMergeContinue || cell->mergeState == kMergeEnd) {
        DocTableCell* prev = cell->PrevMerged();
        if (!prev || prev->NextMerged() != cell)
          cell->mergeState = cell->mergeState == kMergeContinue ? kMergeStart : kMergeNone;
      }
      if (cell->mergeState == kMergeStart || cell->mergeState == kMergeContinue) {
        DocTableCell* next = cell->NextMerged();
        if (!next || next->PrevMerged() != cell)
          cell->mergeState = cell->mergeState == kMergeStart ? kMergeNone : kMergeEnd;
      }
      if (cell->mergeState != before) mended++;
    }
  }
  return mended;
}

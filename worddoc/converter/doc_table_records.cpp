/*
 * Gives the table records their lifetime: a row starts with zeroed properties and empty lists, and
 * a table deletes its rows together with the row still being collected.
 */
#include "worddoc/converter/doc_table_records.h"

#include <cstring>

namespace {
constexpr size_t kTenWords = 10;
}  // namespace

void DocObjectList::DeleteItem(void* item) { delete static_cast<DocObjectBase*>(item); }

void DocTableCellListClear(DocObjectList* list) {
  if (list) list->Clear();
}

DocTableRowRecord::DocTableRowRecord() {
  std::memset(&tap, 0, sizeof tap);
  std::memset(&pap, 0, sizeof pap);
  cells.Init();
  extra.Init();
}

DocTableRowRecord::~DocTableRowRecord() {
  // Cleared here, while the virtual DeleteItem still resolves to DocObjectList.
  cells.Clear();
  extra.Clear();
}

DocTableRecord::DocTableRecord() { rows.Init(); }

DocTableRecord::~DocTableRecord() {
  rows.Clear();
  // A row that has been moved into rows must no longer be openRow, or it is deleted twice.
  delete openRow;
}

void DocCopyTenWords(int32_t* dst, const int32_t* src) { std::memcpy(dst, src, sizeof(int32_t) * kTenWords); }

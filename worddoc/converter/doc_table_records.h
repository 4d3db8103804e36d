#pragma once
// The records in which the converter collects a table's rows before it
// builds the table: per row a copy of its table and row-end paragraph
// properties and its cells; per table its rows.
#include <cstdint>

#include "worddoc/props/prop_records.h"
#include "pagemodel/core/heap_object.h"
#include "runtime/containers/owning_ptr_array.h"

// The base of the converter's records: deleted through its virtual
// destructor.
struct DocObjectBase : EngineHeapObject {
  virtual ~DocObjectBase() = default;
};

// A list of DocObjectBase records, deleted when removed.
class DocObjectList : public OwningPtrArray {
 public:
  void DeleteItem(void* item) override;
};

// Deletes every element of the list and empties it.
void DocTableCellListClear(DocObjectList* list);

struct DocTableRowRecord : DocObjectBase {
  DocTableRowRecord();
  ~DocTableRowRecord() override;
  int32_t value = 0;
  int32_t words[2] = {0, 0};
  TapProps tap;
  PapProps pap;
  DocObjectList cells;
  DocObjectList extra;
};

struct DocTableRecord : DocObjectBase {
  DocTableRecord();
  ~DocTableRecord() override;  // deletes the rows
  uint8_t flags[2] = {0, 0};
  int32_t words[5] = {0, 0, 0, 0, 0};
  DocObjectList rows;  // DocTableRowRecord
  // The row being collected, owned here so that what was collected stays
  // reachable from the record however the collection ends.
  DocTableRowRecord* openRow = nullptr;
};

void DocCopyTenWords(int32_t* dst, const int32_t* src);

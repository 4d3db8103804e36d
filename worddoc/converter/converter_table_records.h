#pragma once
// How the table builder uses the collection records: a table record's
// depth byte, a row record's words, and the text of one cell.
#include <cstdint>

#include "worddoc/converter/doc_table_records.h"
#include "richtext/tree/doc_node.h"

// DocTableRecord::flags[kTableRecordDepth]: 0 for an outermost table, else
// the table depth of its paragraphs.
constexpr int32_t kTableRecordDepth = 0;
// DocTableRowRecord::value is 1 when the row holds a shape out of the text
// flow; words[kRowHeight] is the row's estimated height (twips);
constexpr int32_t kRowHeight = 0;
// words[kRowGrowth]: what a merge from above asks the row to grow by.
constexpr int32_t kRowGrowth = 1;

// The text collected for one cell: its nodes move into the cell's frame.
struct DocCellText : DocObjectBase {
  DocNodeList nodes;
};

// Null when memory ran out.
DocTableRecord* DocTableRecordNew(int32_t depth);
DocCellText* DocCellTextNew();

#pragma once
// Pulling rows of a later part back into the part before it when room
// appears, and joining parts of one table that meet again (in one cell, or
// one after the other in a run of nodes).
#include <cstdint>

class DocEngine;
class DocNode;
struct DocTable;
struct DocTableRow;

// CanPullBack answers
enum : int {
  kPullRemoved = 0,  // no: the next part held one empty row and was removed
  kPullBack = 1,     // the next part's first rows may come back
  kPullNo = 2,
};

int DocTableCanPullBack(DocEngine* engine, DocTable* table, DocTable* nextTable, int32_t room);
// Appends the rows from firstRow (of the next part) to table, merging the
// pieces of cut cells; the height added.
int32_t DocTablePullBackRows(DocEngine* engine, DocTable* table, DocTableRow* firstRow);
// Merges the pieces of one cut cell that lie in the same table.
void DocTableMergeSplitCells(DocTable* table, DocEngine* engine);
// Joins consecutive parts of the tables nested in the cells of the rows
// from firstRow.
void DocTableJoinNestedParts(DocEngine* engine, DocTableRow* firstRow);
// Joins consecutive parts of tables anchored from fromNode to toNode while
// they fit in the frame holding fromNode; 1 when a part whose anchor shared
// its node with other cells was joined.
int DocTableJoinPartsInRange(DocEngine* engine, DocNode* fromNode, DocNode* toNode);
// Moves the anchor of node's first table of tableId to index 0.
void DocNodeMoveTableCellToFront(DocEngine* engine, DocNode* node, int32_t tableId);

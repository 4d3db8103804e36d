#pragma once
// Cutting a table at a horizontal line into two parts: the cells the line
// crosses are split into pieces whose frames share an origin id (merge
// states 1 first, 2 middle, 3 last), and the rows below the line move to
// the front of the next part, where pieces of one cell that meet again
// are merged.
#include <cstdint>

class DocEngine;
class DocFrame;
class LineLayout;
class PointerList;
struct DocTable;
struct DocTableCell;
struct DocTableRow;

// SplitToNext modes
enum : int {
  kSplitAtLine = 1,    // cut at y
  kSplitFirstRow = 2,  // keep only the first row
};

// Cuts tableFrame's table at y (or after its first row) and moves the lower
// rows into nextFrame's table; host holds the table's anchor. 1 when rows
// moved or the cut was absorbed, 0 when nothing could be done.
int DocTableSplitToNext(LineLayout* line, DocEngine* engine, DocFrame* host, DocFrame* tableFrame, DocFrame* nextFrame,
                        int32_t y, int mode);
// Cuts table at y, the listed cells that the line crosses split into a row
// at y; the first row of the lower part, or null (*dropped 1 when the split
// row was left empty and dropped).
DocTableRow* DocTableSplitAt(DocEngine* engine, DocTable* table, DocTable* nextTable, const PointerList* cells,
                             int32_t y, int inColumn, int* dropped);
// Cuts the rows before row, the cells above that reach below its top
// carried into row as pieces; row.
DocTableRow* DocTableSplitBeforeRow(DocEngine* engine, DocTable* table, DocTableRow* row);
void DocTableSplitCellsAbove(DocEngine* engine, DocTableRow* firstRow, DocTableRow* newRow, int32_t y);
// row, or (when all its cells stayed empty and level) null after freeing
// it and closing the pieces it would have continued.
DocTableRow* DocTablePruneRow(DocTableRow* row, const PointerList* splitCells);
// Moves *y up to the end of the last text line that fits above it in each
// crossed cell, never above minY.
void DocTableAdjustSplitLine(DocTable* table, DocEngine* engine, int32_t* y, int32_t minY, int withInset,
                             int checkBottom);
// The rows from firstRow to the front of nextTable, pieces that meet
// merged; the height the rows took.
int32_t DocTableMoveRowsTo(DocTable* nextTable, DocTableRow* firstRow, int inColumn);
// The cells of row in state 2 or 3 and, inside each, those of every row
// of the tables anchored in its text.
void DocTableCollectContinuingCells(DocEngine* engine, DocTableRow* row, PointerList* list);
// Appends piece's text and height to cell; 0 when either is not a piece.
int DocTableCellMergeFrom(DocEngine* engine, DocTableCell* cell, DocTableCell* piece);
// Each listed cell's text laid out again; with refit whole and last pieces
// are refitted.
void DocTableRelayoutCells(DocEngine* engine, const PointerList* cells, int refit);
// Removes and frees a cell; an emptied row of another table goes too, and
// when that leaves the other table without rows its height is added to
// into's frame and its anchor removed.
void DocTableDropPiece(DocEngine* engine, DocTableCell* piece, DocTable* into, int flag);

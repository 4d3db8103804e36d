#pragma once
// Where a table's cells stand: the cells a horizontal line meets, the cell
// frames above and below a line, moving rows, the cell of a row under
// another cell, and the outer rectangle that the table covers.
#include <cstdint>

class DocEngine;
class DocFrame;
class PointerList;
struct DocPage;
struct DocTable;
struct DocTableCell;
struct DocTableRow;

// Twips that the outer rectangle adds round the table frame.
constexpr int32_t kTableOuterMargin = 240;

// CellsAt modes: which cell a line on a row boundary meets.
enum : int {
  kCellsAtLower = 0,  // top <= y < bottom
  kCellsAtUpper = 1,  // top < y <= bottom
};

// The cells a line at y meets, last row first, each row left to right,
// appended to out; 0 when none (or the table ends above y).
int DocTableCellsAt(const DocTable* table, int32_t y, int mode, PointerList* out);
// Cell frames reaching the line from above (and empty ones on it) into
// upper, frames starting at or below it into lower; frames wholly above
// are left out. 0 when a list is missing.
int DocTablePartitionCellFrames(const DocTable* table, PointerList* upper, PointerList* lower, int32_t y);

// Moves the frames of firstCell and the cells after it in its row; with
// moveObjects the frames anchored in their text move with them.
void DocTableCellMoveRun(DocEngine* engine, DocPage* page, DocTableCell* firstCell, int32_t dx, int32_t dy,
                         int moveObjects);
// The cells of firstRow and every row after it, with their anchored frames.
void DocTableMoveRows(DocEngine* engine, DocPage* page, DocTableRow* firstRow, int32_t dx, int32_t dy);
// Every row of the frame's table, then the frame goes to page; the frame's
// own rectangle is the caller's.
void DocTableMoveFrameRows(DocEngine* engine, DocPage* page, DocFrame* tableFrame, int32_t dx, int32_t dy);

// The cell of row whose extent, relative to its table frame, holds the left
// edge of cell relative to cell's table frame (left edge in, right out).
DocTableCell* DocTableRowCellUnder(const DocTableRow* row, const DocTableCell* cell);

// From row on, the first cell that continues a split cell of originId
// (its frame's originId, or its id when it has none); tables nested in the
// cells visited are searched too, at most kMaxTableNesting deep; object
// cells whose frame is gone from the engine are deleted on the way.
DocTableCell* DocTableFindCellByOrigin(const DocTableRow* row, int32_t originId, DocEngine* engine);

void DocTableSetOuterRect(DocTable* table);
// As SetOuterRect, each edge only where it widens the current rectangle.
void DocTableGrowOuterRect(DocTable* table);
// After a row of a table that is not anchored in text was resized.
void DocTableUpdateOuterRect(DocEngine* engine, DocTable* table, const DocTableCell* cell);

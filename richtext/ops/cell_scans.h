#pragma once
// Small scans over cells: the neighbouring cell of a position across nodes,
// group marks, and what a new line skips.
#include <cstdint>

class DocCellArray;
struct DocCell;
struct DocPosition;

// The cell before (after) a valid position, across nodes in reading order;
// with move the position goes there. Null when there is none.
DocCell* DocPositionPrevCell(DocPosition* position, int move);
DocCell* DocPositionNextCell(DocPosition* position, int move);
// The highest index at most n holding a group opening mark, 0 when none.
int32_t DocCellArrayLastOpeningMark(const DocCellArray* cells, int32_t n);
// The index after the first group closing mark from from on, the count when none.
int32_t DocCellArrayAfterClosingMark(const DocCellArray* cells, int32_t from);
// How many cells from from a new line passes over (a line end is counted
// and ends the run).
int32_t DocCellArrayLineStartSkip(const DocCellArray* cells, int32_t from, int skipLabels);

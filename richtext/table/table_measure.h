#pragma once
// How high a table's cells want to be: the natural height of a cell frame,
// the least heights of a first row, the height of the heading rows, and
// the refit that makes a cell's row as high as its text needs.
#include <cstdint>

class DocEngine;
class DocFrame;
struct DocPage;
struct DocTable;
struct DocTableCell;

// While a cell frame is measured its bottom lies this far below its top;
// a frame that high is being measured already.
constexpr int32_t kMeasureDepth = 168380000;

// The natural height of a cell frame: its text laid out from the first node
// plus the insets (raised to the cell's minHeight with withMinHeight); 0
// without text, -1 when a measurement of the frame is under way.
int32_t DocTableCellMeasureFrame(DocEngine* engine, DocPage* page, DocFrame* tableFrame, DocFrame* cellFrame,
                                 int withMinHeight);
// The height the cell needs for one paragraph (its first, or its last
// with fromFirst 0): by its font size or by its laid-out line, with the
// paragraph's spacing and the insets; at least the cell's minHeight (for an
// in-line table no more of it than the frame holding the table offers).
int32_t DocTableCellRequiredHeight(const DocTableCell* cell, DocEngine* engine, int fromFirst, int byFontSize);
// The smallest non-zero RequiredHeight among the first row's cells.
int32_t DocTableMinFirstRowHeight(const DocTable* table, DocEngine* engine);
// 1 unless the cell is null, the table keeps its rows or the cell its height.
int DocTableCanRefit(const DocTable* table, const DocTableCell* cell);
// The smallest non-zero minHeight of the first row's cells; 0 when none.
int32_t DocTableFirstRowMinHeight(const DocTable* table);
// The height of the heading rows; 0 without them or with fewer rows.
int32_t DocTableHeadingHeight(DocEngine* engine, const DocTable* table);
// The frame's text laid out again where it stands.
void DocTableRelayoutCellText(DocEngine* engine, DocFrame* frame);
// The most a cell may grow to on the table's page: a cell frame is never
// made taller than the page.
int32_t DocTableCellHeightLimit(const DocTable* table);
// Makes the cell's row as high as the cell's text needs (never above the
// page height, never below what the other cells of the row need).
void DocTableCellRefit(DocEngine* engine, DocTableCell* cell);

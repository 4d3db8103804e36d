#pragma once
// Tables made by the engine: cell frames with one empty paragraph, rows of
// them, an even grid over a rectangle, and a table frame holding a grid.
#include <cstdint>

#include "runtime/base/geometry.h"

class DocEngine;
class DocFrame;
struct DocPage;
struct DocTable;
struct DocTableRow;

// A grid has at most this many columns; more would make cells narrower
// than a twip on any page or run the cell count out of bounds.
constexpr int32_t kMaxGridColumns = 63;
// and at most this many rows.
constexpr int32_t kMaxGridRows = 32767;

// A new cell frame (kind 16) on page over the rectangle (normalised).
DocFrame* DocTableNewCellFrame(DocEngine* engine, DocPage* page, int32_t left, int32_t top, int32_t right,
                               int32_t bottom);
// Gives every cell of row a frame columnWidth wide and rowHeight high from
// (left, top) on; with setMinHeight the cells keep rowHeight as their least
// height. 0 when a frame could not be made.
int DocTableRowCreateCellFrames(DocEngine* engine, DocPage* page, DocTableRow* row, int32_t top, int32_t left,
                                int32_t rowHeight, int32_t columnWidth, int setMinHeight);
// A new table of rows x columns equal cells over rect, which becomes the
// grid's exact extent. 0 rows or columns give an empty table and leave rect
// as it is. Null when a row could not be built.
DocTable* DocTableCreateGrid(DocEngine* engine, DocPage* page, EngineRect* rect, int32_t rows, int32_t columns);
// A new table frame (kind 15) with a grid; template gives the writing
// direction, flags bits 0-1 and the paddings. Null on failure.
DocFrame* DocTableNewTableFrame(DocEngine* engine, DocPage* page, const DocFrame* templ, int32_t tableId,
                                const EngineRect* rect, int32_t rows, int32_t columns, int32_t headingRows);

#pragma once
// The sheet view: geometry, scrolling and the drawing pass over a page that
// holds a grid record. The view works on a SheetViewState that the engine
// fills from its view object before a call and takes back after it (the
// view object lives above this library).
#include <cstdint>

#include "pagemodel/records/grid_record.h"
#include "runtime/base/geometry.h"
#include "runtime/containers/dyn_array_range.h"

struct PageView;
class DynArray;
class Canvas;
class PageModelDocument;
class PageModelPage;
class PageRecord;
class TextBlockRecord;

// Draws one laid-out text line onto the canvas with the page renderer's
// text drawing (right-to-left runs and search marks included); x is its
// left edge and y its bottom, in twips of the view. The engine hands its
// own; without one the view draws the runs itself, left to right.
using SheetTextLineDraw = void (*)(PageView* view, Canvas* canvas, TextBlockRecord* line,
                                   PageModelDocument* document, int32_t x, int32_t y);

// Where the current search hit (the first character marked 2) of a text
// block lies as the page renderer lays the block out at its own place: the
// left of that character and the top of its line, in pixels at the view's
// zoom; 0 when the block holds no such character. The engine hands its own;
// without one the view walks the runs' characters itself.
using SheetTextHitFind = int (*)(PageView* view, TextBlockRecord* block, PageModelDocument* document, int32_t* x,
                                 int32_t* top);
// Draws one page record with the page renderer's function of its tag,
// moved left and up by (left, top) twips.
using SheetRecordDraw = void (*)(PageView* view, PageRecord* record, int32_t left, int32_t top);
struct SheetViewState;
// Draws the page's other records (drawings, pictures, text boxes) over the
// cells at the view's scroll position.
using SheetPageObjectsDraw = void (*)(const SheetViewState* s);

// What the sheet view reads and writes of the view that shows a page.
struct SheetViewState {
  PageView* view = nullptr;  // DPI, zoom and canvas
  PageModelDocument* document = nullptr;
  PageModelPage* page = nullptr;
  int32_t width = 0, height = 0;  // the view's size in pixels
  int32_t firstRow = 0, firstColumn = 0;
  int32_t previousRow = 0, previousColumn = 0;
  int32_t endRow = 0, endColumn = 0;
  int32_t rowLimit = 0, columnLimit = 0;
  int32_t offsetX = 0, offsetY = 0;  // inside the first column and row
  int32_t firstRowHeight = 0, firstColumnWidth = 0;
  int32_t rowCount = 0, columnCount = 0;
  int32_t extentWidth = 0, extentHeight = 0;  // twips
  uint16_t viewMode = 0;                      // bit 2 uniform sizes, bit 4 grid only
  uint8_t scrollMode = 0;                     // 0 step, 1 page, 2 to the end
  uint8_t firstColumnPinned = 0;              // the first column stays 0
  int32_t scrollStep = 40;
  int32_t frame[4] = {-1, -1, -1, -1};        // the search-hit frame, pixels
  int32_t textLineOffset = 0;                 // added to text-line positions in hit tests
  int32_t textScrollX = 0, textScrollY = 0;   // a flowing-text page's scroll, pixels
  int16_t openSourceMode = 0;                 // 2: the text-only open, whose rows end with the text
  uint8_t overview = 0;                       // drawing the page's overview: no text blocks
  SheetTextLineDraw drawLine = nullptr;
  SheetTextHitFind findTextHit = nullptr;
  SheetRecordDraw drawRecord = nullptr;
  SheetPageObjectsDraw drawPageObjects = nullptr;
};

constexpr uint16_t kSheetUniformSizes = 0x04;
constexpr uint16_t kSheetGridOnly = 0x10;

// Sizes in pixels at the view's zoom (hidden ones 0; uniform mode takes
// the grid's defaults).
int32_t SheetViewRowHeightPx(SheetViewState* s, int32_t row);
int32_t SheetViewColumnWidthPx(SheetViewState* s, int32_t column);
void SheetViewGetScrollOffset(SheetViewState* s, int32_t* y, int32_t* x);
void SheetViewScrollToOffset(SheetViewState* s, int32_t x, int32_t y, int32_t anchorX, int32_t anchorY);
void SheetViewComputeScrollLimits(SheetViewState* s);
void SheetViewComputePageSize(SheetViewState* s);
// The text-only open (source mode 2): the row limit from the height of the
// page's records beside the grid, when they pass the view's height.
void SheetViewTextRowLimit(SheetViewState* s);
// The first visible row and column stepped off hidden ones, in the
// direction of travel (after the text-only row limit).
void SheetViewSkipHiddenFirst(SheetViewState* s);
// The drawing pass of a sheet page: merged ranges, hidden rows stepped
// over, grid lines, cells, then (unless the view mode says grid only) the
// page's other records. 0 without a grid.
int32_t SheetViewLayout(SheetViewState* s);
// The pass of a flowing-text page, every row and column at the grid's
// default size: the page's records in the window of the first visible row
// and column.
int32_t SheetViewLayoutUniform(SheetViewState* s);
void SheetViewPan(SheetViewState* s, int32_t dx, int32_t dy);
// 1 when it moved (commands 11 up, 12 down, 308 left, 309 right).
int32_t SheetViewScrollStep(SheetViewState* s, int32_t command);
// Makes a search hit visible (and scrolls inside a cell larger than the view).
void SheetViewCenterOnCell(SheetViewState* s, uint32_t row, uint32_t column);
// After a search hit on a flowing-text page (the hit's record index and
// run index): the text scroll at the hit, and the first visible row and
// column of the uniform grid with the hit about the middle of the view.
// Nothing changes when no text block from that record on holds the hit.
void SheetViewScrollToSearchHit(SheetViewState* s, int32_t record, int32_t run);
// The column's width and the first visible row's height in pixels.
void SheetViewCellSizePx(SheetViewState* s, int32_t column, int32_t* width, int32_t* height);
// Bit 0: the column is wider than the view; bit 1: the first row is taller.
int32_t SheetViewOversizeFlags(SheetViewState* s, int32_t column);
void SheetViewAdjustOversizeOffset(SheetViewState* s, int32_t row, int32_t column, int32_t command, int32_t mode,
                                   int32_t axis);
// 1 when a text record's line band (tag '^' a text line, else a text
// block with runs) meets the band given in pixels, across the view's width.
int32_t SheetViewRecordHit(SheetViewState* s, PageRecord* record, int32_t tag, int32_t left, int32_t top,
                           int32_t right, int32_t bottom);
// Steps of the drawing pass.
void SheetViewPlaceMergedRanges(SheetViewState* s);
void SheetViewDrawGridLines(SheetViewState* s);
void SheetViewDrawCells(SheetViewState* s);
void SheetViewDrawPageObjects(SheetViewState* s);
// The records of a page of uniform rows and columns that meet the window
// of the box (pixels: left, top, right, bottom; none: the whole view) from
// the first visible row and column.
void SheetViewDrawUniformRecords(SheetViewState* s, PageModelPage* page, const EngineRect* box);
// The row's or column's record, or null for the default size.
RowColInfo* SheetViewGetRowInfo(SheetViewState* s, uint32_t index);
RowColInfo* SheetViewGetColumnInfo(SheetViewState* s, uint32_t index);
// Width in pixels of the cell's widest line at the zoom and dpi, measured
// with the canvas's fonts.
int32_t SheetViewMeasureCellText(PageModelDocument* document, const CellRecord* cell, int32_t zoom, int32_t dpi,
                                 Canvas* canvas);
// One visible row: backgrounds, borders, merged ranges and text, which
// runs into empty neighbours when it is not wrapped. top is the row's top
// in twips below the first visible row.
void SheetViewDrawRow(SheetViewState* s, int32_t row, int32_t top, RowColInfo* info, int32_t endColumn);

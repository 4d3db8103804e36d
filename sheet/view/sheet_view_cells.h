#pragma once
// The sheet view's cell painters: a cell's text (alignment, wrapping, rich
// runs, search marks, clipping), its background and borders, merged ranges,
// and the row drawing that lets text run into empty neighbour cells. Boxes
// are view pixels; the painters take the sub-cell offsets off themselves
// unless a function says its boxes are already shifted.
#include <cstdint>

#include "pagemodel/document/doc_records.h"
#include "pagemodel/records/grid_record.h"
#include "runtime/base/geometry.h"
#include "sheet/view/sheet_view.h"

class Canvas;
class TextBlockRecord;
struct TextStyleRecord;
struct PenRecord;

// Alignment flags of a cell's text.
enum : uint32_t {
  kCellTextLeft = 1,
  kCellTextRight = 2,
  kCellTextCentre = 4,
  kCellTextTop = 8,
  kCellTextBottom = 16,
  kCellTextMiddle = 32,
  kCellTextWrap = 0x400,
};

// Horizontal alignments of a cell format.
enum : uint8_t {
  kAlignGeneral = 0,
  kAlignLeft = 1,
  kAlignCentre = 2,
  kAlignRight = 3,
  kAlignFill = 4,
  kAlignJustify = 5,
  kAlignAcross = 6,
};

// ---- geometry shared by the painters ----
// The default row height and column width, twips, of a page without a grid.
constexpr int32_t kSheetNoGridSize = 255;
GridRecord* SheetViewGrid(SheetViewState* s);
int32_t SheetViewZoom(const SheetViewState* s);
int32_t SheetViewDpi(const SheetViewState* s);
int32_t SheetViewPx(const SheetViewState* s, int32_t twips);
// Twips of a column or row at the view's mode (hidden ones 0).
int32_t SheetViewColumnTwips(SheetViewState* s, int32_t column);
int32_t SheetViewRowTwips(SheetViewState* s, int32_t row);
// Recorded sizes (hidden ones at their recorded size, defaults where no
// record): the scroll limits, the extent, the centring walk and the merged
// ranges' boxes use these.
int32_t SheetViewRecordedRowTwips(GridRecord* g, int32_t row);
int32_t SheetViewRecordedColumnTwips(GridRecord* g, int32_t column);
bool SheetViewColumnHidden(SheetViewState* s, int32_t column);
const CellFormatRecord* SheetViewFormatAt(SheetViewState* s, int32_t row, int32_t column);
const CellFormatRecord* SheetViewFormatOf(SheetViewState* s, const CellRecord* cell);
const TextStyleRecord* SheetViewStyleAt(SheetViewState* s, int32_t index);
CellRecord* SheetViewCellAt(SheetViewState* s, int32_t row, int32_t column);
bool SheetViewIsHitCell(SheetViewState* s, int32_t row, int32_t column);
GridMergedRange* SheetViewMergedAt(SheetViewState* s, int32_t row, int32_t column);

// ---- cell text ----
// The flags from a cell format; fillWraps: fill alignment may wrap (the
// row drawing never wraps it).
uint32_t SheetViewAlignFlags(const CellFormatRecord* format, const CellRecord* cell, bool fillWraps);
// Selects the style's font at the zoom and dpi (size, bold, underline,
// strike-out, italic); a missing style keeps the font.
void SheetViewSelectStyleFont(Canvas* canvas, const TextStyleRecord* style, int32_t zoom, int32_t dpi);
// The lines of a cell's text: text blocks whose width is the line's running
// width (4 + the characters) and whose height is its tallest line height.
// With hitLine (scroll to a hit) no marks are recorded and the sub-cell
// offsets move to show the hit; *hitLine becomes its line.
void SheetViewBreakCellText(SheetViewState* s, const CellRecord* cell, int32_t widthLimit, int32_t visibleWidth,
                            int32_t visibleHeight, uint32_t flags, PmArray<TextBlockRecord*>* lines,
                            int32_t* hitLine);
void SheetViewFreeLines(PmArray<TextBlockRecord*>* lines);
// Draws the text clipped to the text box; centred text is centred on the
// own box. Both boxes are already shifted by the sub-cell offsets.
void SheetViewDrawCellText(SheetViewState* s, EngineRect text, EngineRect own, uint32_t flags, CellRecord* cell);
void SheetViewScrollCellToHit(SheetViewState* s, int32_t row, int32_t column);
void SheetViewScrollToHitInCell(SheetViewState* s, EngineRect box, uint32_t flags, CellRecord* cell);

// ---- backgrounds and borders ----
struct CellNeighbours {
  uint8_t leftStyle = 0;  // the left neighbour's right border
  uint32_t leftColour = 0;
  uint16_t leftPattern = 0;
  uint8_t topStyle = 0;  // the upper neighbour's bottom border
  uint32_t topColour = 0;
  uint16_t topPattern = 0;
};
enum : int32_t { kNeighbourLeft = 1, kNeighbourTop = 2 };

void BorderStyleToPen(PenRecord* pen, int32_t style, uint32_t colour);
bool BorderStyleIsHeavy(int32_t style);
// The 8 pattern bytes of fill patterns 2-18, else null.
const uint8_t* SheetFillPattern(int32_t pattern);
void SheetViewFillCellBackground(SheetViewState* s, EngineRect box, const CellFormatRecord* format);
void SheetViewDrawHorizontalBorder(SheetViewState* s, bool top, int32_t y, int32_t x1, int32_t x2, int32_t style,
                                   uint32_t colour, const CellFormatRecord* format, const CellNeighbours* n);
void SheetViewDrawVerticalBorder(SheetViewState* s, bool left, int32_t x, int32_t y1, int32_t y2, int32_t style,
                                 uint32_t colour, const CellFormatRecord* format, const CellNeighbours* n);
void SheetViewDrawDiagonalBorder(SheetViewState* s, EngineRect box, const CellFormatRecord* format);
void SheetViewDrawCellBorders(SheetViewState* s, EngineRect box, const CellFormatRecord* format,
                              const CellNeighbours* n, bool gridLines);
void SheetViewNeighbourBorders(SheetViewState* s, const CellFormatRecord* format, CellNeighbours* out, int32_t row,
                               int32_t column, int32_t which);
void SheetViewDrawCellFrame(SheetViewState* s, const CellFormatRecord* format, EngineRect box, int32_t row,
                            int32_t column);
void SheetViewDrawMergedRange(SheetViewState* s, GridMergedRange* range);

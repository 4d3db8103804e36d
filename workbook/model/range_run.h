#pragma once
// The sheet axis properties (row heights, column widths and their formats)
// as a doubly linked list of runs of equal properties over 0..limit, the
// merged-cell range, the border record of a cell format and the sheet
// metrics that turn column widths between characters and twips.
#include <cstdint>

#include "pagemodel/core/heap_object.h"

struct RangeRun : EngineHeapObject {
  int32_t first = 0;
  int32_t last = 0;
  int32_t size = 0;
  int32_t xf = 0;
  uint8_t followsDefault = 1;
  uint8_t automatic = 0;
  uint8_t collapsed = 0;
  uint8_t hidden = 0;
  uint8_t outline = 0;
  RangeRun* prev = nullptr;
  RangeRun* next = nullptr;

  void Init(int32_t lastIndex, int32_t sizeValue, uint8_t isAutomatic);
  void CopyFrom(const RangeRun& other);
  void SetSize(int32_t sizeValue, uint8_t follows, uint8_t isAutomatic);
  void Unlink() { prev = next = nullptr; }
};

// 1 when the properties (not the indexes) of two runs differ.
int RangeRunDiffers(const RangeRun& a, const RangeRun& b);

class RangeRunList {
 public:
  void Construct() {
    limit = 0;
    first = cursor = nullptr;
    defaultSize = 0;
    automaticDefault = 0;
    secondDefault = 0;
  }
  void Init(int32_t limitIndex, int16_t defaultSizeValue, int16_t second, uint8_t automatic);
  RangeRun* Find(int32_t index);
  int32_t SizeAt(int32_t index);
  void SetDefault(int32_t size, uint8_t automatic);
  void SetRange(int32_t a, int32_t b, uint8_t follows, uint8_t automatic, int32_t size, int32_t xf, uint8_t outline,
                uint8_t collapsed, uint8_t hidden);
  void SetRangeSize(int32_t a, int32_t b, int32_t size, uint8_t follows, uint8_t automatic);
  void Remove(RangeRun* p);
  void Renumber();
  void Clear();
  int32_t RunCount() const;

  int32_t limit = 0;
  RangeRun* first = nullptr;
  RangeRun* cursor = nullptr;
  int16_t defaultSize = 0;
  uint8_t automaticDefault = 0;
  int16_t secondDefault = 0;

 private:
  // Applies a new default; true when it changed.
  bool UpdateDefault(int32_t size, uint8_t automatic);
};

// A merged area.
struct CellRange : EngineHeapObject {
  int32_t firstColumn = 0;
  int32_t lastColumn = 0;
  int32_t firstRow = 0;
  int32_t lastRow = 0;
};
void CellRangeSet(CellRange* r, int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn);

// Colours are palette indexes: an .xlsx palette grows past 255 entries.
struct XlsBorder : EngineHeapObject {
  int32_t bottomColour = 0;
  uint8_t bottomStyle = 0;
  int32_t leftColour = 0;
  uint8_t leftStyle = 0;
  int32_t rightColour = 0;
  uint8_t rightStyle = 0;
  int32_t topColour = 0;
  uint8_t topStyle = 0;
  uint8_t diagonalFlags = 0;
  int32_t diagonalColour = 0;
  uint8_t diagonalStyle = 0;

  void Init() { *this = XlsBorder(); }
  void Set(uint8_t leftS, uint8_t topS, uint8_t rightS, uint8_t bottomS, uint8_t diagonalS, uint8_t leftC,
           uint8_t topC, uint8_t rightC, uint8_t bottomC, uint8_t diagonalC, uint8_t diagonalF);
  XlsBorder& operator=(const XlsBorder&) = default;
};

class XlsSheet;

struct SheetMetrics {
  XlsSheet* sheet;
  int32_t dpiX;
  int32_t dpiY;
  int32_t charWidth;
  int32_t flag;
};
void SheetMetricsInit(SheetMetrics* m, XlsSheet* sheet, int32_t flag);
// 1/256 of a character to twips (toTwips set) or back.
int32_t SheetMetricsConvertWidth(const SheetMetrics* m, int32_t value, int32_t toTwips);

// Where a length in twips falls along a run list: index and fraction in units.
void XlsSheetLocateLength(XlsSheet* sheet, RangeRunList* list, int32_t length, int32_t units, int32_t* index,
                          int32_t* fraction);

struct SheetCellAnchor {
  int32_t firstColumn, lastColumn, firstRow, lastRow;
  int16_t firstRowOffset, firstColumnOffset, lastRowOffset, lastColumnOffset;
};
void XlsSheetAnchorFromRect(XlsSheet* sheet, SheetCellAnchor* anchor, int32_t left, int32_t top, int32_t right,
                            int32_t bottom);

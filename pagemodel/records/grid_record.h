#pragma once
// Grid records (':'): a spreadsheet sheet's default sizes, row and column
// records, rows of cells and merged ranges, in nested sub-records
// (';' information, '<' row/column, '=' row, '>' cell, '?' range).
#include "pagemodel/core/pm_array.h"
#include "pagemodel/core/pm_text.h"
#include "pagemodel/records/page_record.h"

class PageModelDocument;

enum : uint8_t {
  kTagGridInfo = ';',
  kTagGridRowCol = '<',
  kTagGridRow = '=',
  kTagGridCell = '>',
  kTagGridRange = '?',
};

enum : uint8_t { kRowColColumn = 0, kRowColRow = 1 };

struct RowColInfo {
  uint8_t kind;         // 0 column, 1 row
  uint32_t first;
  uint32_t last;
  uint16_t legacySize;  // used only when a record carries no 32-bit size
  uint16_t format;      // cell format for cells without their own
  uint8_t hidden;
  uint32_t size;        // twips
};

struct CellRunPair {
  uint16_t first;
  uint16_t second;
};

struct HitSpan {
  int32_t first;
  int32_t last;
};

class CellRecord : public EngineHeapObject {
 public:
  CellRecord();
  ~CellRecord();
  CellRecord(const CellRecord&) = delete;
  CellRecord& operator=(const CellRecord&) = delete;

  uint32_t Read(EngineStream* s, uint32_t length);
  uint32_t Write(EngineStream* s);
  uint32_t Size() const;  // 4 + payload
  uint32_t Units() const;

  uint16_t format = 0;  // bits 0-11 format index, 12-15 kept flags
  uint16_t length = 0;  // recomputed from the text when written
  EngineString text;
  uint8_t value = 0;
  PmArray<CellRunPair>* runPairs = nullptr;  // owned, or none
  PmArray<HitSpan> hitSpans;                 // search hits, never stored
  int32_t currentFirst = -1;                 // current hit, never stored
  int32_t currentLast = -1;
  PmArray<uint32_t> working;                 // never stored
};

class GridRow : public EngineHeapObject {
 public:
  ~GridRow();
  PmArray<CellRecord*> cells;  // by column; a slot may be empty
};

struct GridMergedRange : EngineHeapObject {
  uint32_t firstRow = 0;
  uint32_t firstColumn = 0;
  uint32_t lastRow = 0;
  uint32_t lastColumn = 0;
  int32_t box[4] = {0, 0, 0, 0};  // pixels, written by the sheet view
};

class GridRecord : public PageRecord {
 public:
  ~GridRecord() override;
  uint8_t Tag() const override { return kTagGrid; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override;
  virtual void AddGridInfoSize(uint32_t* total) const { *total += 23; }
  virtual void AddRowColSize(uint32_t* total) const;
  virtual void AddRowsSize(uint32_t* total) const;
  virtual void AddRangesSize(uint32_t* total) const;

  uint8_t zeroDefault = 0;  // 0: default cell format 15; 1: 0
  uint16_t defaultColumnWidth = 255;
  uint16_t defaultRowHeight = 255;
  uint8_t gridLines = 0;
  uint16_t pane[4] = {0, 0, 0, 0};
  uint32_t rowCount = 0;
  uint16_t working = 0;
  uint8_t fixedPage = 0;    // page extent is A4
  // Shown whole at its fit, also when paged to (a chart sheet). Set by the
  // sheet builder for the page in memory; not part of the written record,
  // whose layout stays as stored files have it.
  uint8_t wholePage = 0;
  uint32_t rowSlot = 0;     // next row slot while reading
  PmArray<RowColInfo> rowCols;
  PmArray<GridRow*> rows;   // one slot per row; a slot may be empty
  PmArray<GridMergedRange*> ranges;
};

GridRecord* GridRecordInit();
void GridRecordFree(GridRecord* grid);
void RowColInfoInit(RowColInfo* info);
uint32_t GridRowColCount(const GridRecord* grid);
uint32_t GridRowCount(const GridRecord* grid);
uint32_t GridRangeCount(const GridRecord* grid);
GridMergedRange* GridRangeAt(GridRecord* grid, uint32_t index);
bool GridRowColResize(GridRecord* grid, uint32_t n);
// Frees the rows from slot n on and makes the row list exactly n slots.
bool GridTruncateRows(GridRecord* grid, uint32_t n);
RowColInfo* GridFindRowCol(GridRecord* grid, uint32_t index, uint8_t kind);
uint16_t GridRowColFormat(GridRecord* grid, uint32_t row, uint32_t column);
uint16_t GridCellFormat(GridRecord* grid, uint32_t row, uint32_t column);
CellRecord* GridCellAt(GridRecord* grid, uint32_t row, uint32_t column);
void GridClearHits(GridRecord* grid);
int32_t CellRangeContains(const GridMergedRange* range, uint32_t column, uint32_t row);
int32_t SpanContains(const CellRecord* cell, int32_t index);
int32_t RangeListContains(const CellRecord* cell, int32_t index);

// The page's grid: the one at its grid index for flowing-text documents
// (source kinds 1 and 14), else its first ':' record; null when none.
GridRecord* PageGetGrid(PageModelPage* page, const PageModelDocument* doc = nullptr);
RowColInfo* PageFindRowCol(PageModelPage* page, uint32_t index, uint8_t kind,
                           const PageModelDocument* doc = nullptr);
uint16_t PageCellFormatIndex(PageModelPage* page, uint32_t row, uint32_t column,
                             const PageModelDocument* doc = nullptr);

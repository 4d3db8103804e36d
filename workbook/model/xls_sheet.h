#pragma once
// XlsSheet: one loaded sheet: rows of Cell pointers by column, drawing
// objects, merged areas, grid and pane settings, and the row and column run
// lists that hold heights and widths in twips.
#include <cstdint>

#include "workbook/model/cell.h"
#include "workbook/model/range_run.h"
#include "runtime/containers/typed_ptr_list.h"

class XlsDocument;

using XlsRowList = TypedPtrList<Cell>;

// Largest sheet of an .xlsx workbook: rows and columns beyond are not kept.
constexpr int32_t kXlsxMaxRows = 1048576;
constexpr int32_t kXlsxMaxColumns = 16384;

class XlsSheet : public EngineHeapObject {
 public:
  XlsSheet() = default;
  XlsSheet(const XlsSheet&) = delete;
  XlsSheet& operator=(const XlsSheet&) = delete;
  virtual ~XlsSheet();
  // The cell list of row n, made empty when missing; null when the row
  // table could not grow.
  virtual XlsRowList* Row(int32_t n);

  uint8_t xlsxFlag = 0;
  uint8_t rowHeightsFitted = 0;
  // A chart sheet: no cells, its one drawing a chart that its page shows
  // alone.
  uint8_t chartSheet = 0;
  EngineString name;
  TypedPtrList<XlsRowList> rows;
  TypedPtrList<xlsObj> drawings;
  TypedPtrList<void> unused;
  TypedPtrList<CellRange> merged;
  int32_t gridLines = 1;
  int32_t topRow = 0;
  int32_t leftColumn = 0;
  int32_t paneLeftColumn = 0;
  int32_t paneTopRow = 0;
  int32_t frozenColumns = 0;
  int32_t frozenRows = 0;
  RangeRunList rowRuns;
  RangeRunList columnRuns;
  int16_t zoom = 100;
  XlsDocument* document = nullptr;
  TypedPtrList<xlsObj>* groups = nullptr;  // the top-level groups, not owned
  TypedPtrList<xlsObj> keptObjects;        // owned objects that are in no drawing list (groups)
  int32_t word = 0;

  // Rows that hold a cell list (the row table's length).
  int32_t RowCount() const { return rows.Count(); }
  // Cells held (for tests and tools).
  int32_t CellCount() const;
};

void XlsSheetInit(XlsSheet* sheet, XlsDocument* document, uint8_t xlsxFlag);
void XlsSheetSetDefaultRuns(XlsSheet* sheet);
// Every row rowTwips high and every column columnTwips wide, none of them
// automatic.
void XlsSheetSetUniformRuns(XlsSheet* sheet, int16_t rowTwips, int16_t columnTwips);
void XlsSheetAddDrawing(XlsSheet* sheet, xlsObj* object);
void XlsSheetAddMerged(XlsSheet* sheet, CellRange* range);
// The cell at the column, made when missing; null when the list could not grow.
Cell* XlsRowCell(XlsRowList* row, int32_t column);
void XlsSheetDelete(XlsSheet* sheet);

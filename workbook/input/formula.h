#pragma once
// The formula context of a workbook: the limits of the file version, the
// external-sheet table (EXTERNSHEET, SUPBOOK) and the decoding of the one
// 3-D reference that a chart series formula holds. Formulas are never
// evaluated; cells show their cached results.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/containers/typed_ptr_list.h"
#include "workbook/model/xls_object.h"

class XlsDocument;
class XlsFormulaFactory;
class XlsReader;

// A decoded 3-D cell or area reference: absolute rows and columns for the
// absolute parts, wrapped offsets from the base cell for relative ones.
struct FormulaRef3d : EngineHeapObject {
  XlsExternSheetEntry* book = nullptr;
  uint8_t area = 0;
  int32_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
  uint8_t firstRowRelative = 0, firstColumnRelative = 0, lastRowRelative = 0, lastColumnRelative = 0;
};

struct FormulaExternSheet {
  int32_t book;  // 1: this workbook
  int16_t firstSheet;
  int16_t lastSheet;
};

class Formula : public EngineHeapObject {
 public:
  Formula() = default;
  Formula(const Formula&) = delete;
  Formula& operator=(const Formula&) = delete;
  ~Formula();

  TypedPtrList<void> bookFlags;  // one value per SUPBOOK: (void*)1 when it is this workbook
  const uint8_t* tokens = nullptr;
  int32_t endOffset = 0;
  TypedPtrList<FormulaExternSheet> externSheets;
  XlsFormulaFactory* factory = nullptr;
  XlsDocument* document = nullptr;
  uint8_t usesExternIndexes = 0;
  int16_t version = 2;
  int32_t readOffset = 0;
  int32_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
  uint8_t relative[4] = {0, 0, 0, 0};
  int32_t baseRow = 0, baseColumn = 0;
  int32_t flags = 0;
  int32_t rowMask = 0, columnMask = 0;
  int32_t rowSignMask = 0, columnSignMask = 0;
  int32_t lastBiff5Index = -1;
  XlsExternSheetEntry* lastBiff5Entry = nullptr;
};

void FormulaInit(Formula* f, XlsFormulaFactory* factory, XlsDocument* document, int16_t version);
XlsExternSheetEntry* FormulaAddExternSheet(Formula* f, int32_t count, int32_t j, int32_t bookIndex,
                                           int16_t firstSheet, int16_t lastSheet);
void FormulaAppendFlag(Formula* f, int32_t flag);
int32_t FormulaBookFlagCount(const Formula* f);
// Sets the BIFF5 external reference kept for index (kinds 2, 4: this
// workbook and the sheet; 58: no book; others: this workbook).
void FormulaSetExternRef(Formula* f, int32_t index, int32_t sheet, int16_t kind);
// One 3-D reference at the offset of the token bytes, or null when the
// first token is no 3-D reference (or the bytes run short).
FormulaRef3d* FormulaReadRef3d(Formula* f, const uint8_t* tokens, int32_t offset, int32_t length, int32_t baseRow,
                               int32_t baseColumn, int32_t flags);
// The reader's formula context, made on first use.
Formula* XlsReaderFormula(XlsReader* reader);
// A series reference of the current record of a chart substream; null when
// the formula does not fit the record.
FormulaRef3d* XlsAddSeriesReference(XlsReader* reader, void* chart, int32_t baseRow, int32_t baseColumn,
                                    int32_t offset, int32_t length, int32_t available, int32_t flags);

#pragma once
// The data of one chart series: for each role (name, values, categories or
// X values, bubble sizes) a reference into the workbook and the result of
// evaluating it against the sheet cells, or, for a series read from a
// SpreadsheetML part, the cached literal texts.
#include <cstdint>

#include "runtime/text/engine_string.h"
#include "workbook/model/cell.h"
#include "runtime/containers/typed_ptr_list.h"

class ChartShape;
class XlsDocument;
class XlsSheet;
struct FormulaRef3d;

// Roles of a series' references.
enum : int32_t {
  kRoleName = 0,
  kRoleValues = 1,
  kRoleCategories = 2,
  kRoleBubbleSizes = 3,
  kRoleCount = 4,
};

// Result kinds beyond the cell kinds (0 empty, 1 number, 2 text, 3 the
// Boolean kind, 4 error).
enum : int16_t {
  kRefSingleCell = 5,
  kRefArea = 6,
  kRefMultiSheet = 8,
  kRefArray = 9,
};

// The error value of a reference that points nowhere.
constexpr double kRefErrorValue = 4.0;

// The result of evaluating a reference: a cell of its own for a literal
// value, or the place it points to.
class ChartDataRef : public Cell {
 public:
  ChartDataRef();
  ~ChartDataRef() override;

  // Item i of the result: a cell of the sheet, the result itself, a literal
  // entry's cell, or none.
  virtual Cell* Item(int32_t i);
  virtual int32_t Count() const;

  void SetError();
  void SetSingle(XlsSheet* target, int32_t row, int32_t column);
  void SetArea(XlsSheet* target, int32_t row1, int32_t column1, int32_t row2, int32_t column2);
  void SetMultiSheet(int32_t sheet1, int32_t sheet2, int32_t row1, int32_t column1, int32_t row2, int32_t column2);
  // An empty result (kind 0, value 0).
  void Clear();
  // Literal-list mode: the entries are the data.
  void AppendLiteral(const EngineString& text);
  int32_t LiteralCount() const { return literals.Count(); }
  void ClearLiterals();
  // Takes a "$A$1:$B$2" style text apart into bounds; enters literal-list mode.
  void ParseRefText(const EngineString& text);

  int32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
  int32_t firstSheet = 0, lastSheet = 0;
  XlsSheet* sheet = nullptr;  // not owned
  uint8_t literalList = 0;
  TypedPtrList<EngineString> literals;  // owned
  uint8_t reserved[2] = {1, 1};
  TypedPtrList<Cell> madeCells;  // owned: one cell per literal item, made on request
  // Kind 9: rows by columns of cells, owned.
  int32_t arrayRows = 0, arrayColumns = 0;
  TypedPtrList<Cell> arrayCells;
};

// The cell at the row and column of the sheet, or none.
Cell* SheetCellAt(XlsSheet* sheet, int32_t row, int32_t column);

// The sheets a reference points into.
struct ChartSheetRange {
  XlsDocument* document = nullptr;
  int16_t firstSheet = -1;
  int16_t lastSheet = -1;
};

// One reference token of a series formula.
class ChartRefToken : public EngineHeapObject {
 public:
  virtual ~ChartRefToken() = default;
  virtual void Evaluate(XlsDocument* document, ChartDataRef* result) const = 0;

  ChartSheetRange sheets;
};

class ChartRef3d : public ChartRefToken {
 public:
  void Evaluate(XlsDocument* document, ChartDataRef* result) const override;

  uint8_t columnFlag = 0, rowFlag = 0;
  uint16_t column = 0;
  int32_t row = 0;
};

class ChartArea3d : public ChartRefToken {
 public:
  void Evaluate(XlsDocument* document, ChartDataRef* result) const override;

  uint8_t firstColumnFlag = 0, lastColumnFlag = 0, firstRowFlag = 0, lastRowFlag = 0;
  uint16_t firstColumn = 0, lastColumn = 0;
  int32_t firstRow = 0, lastRow = 0;
};

// The token of a decoded formula reference (the reference is released);
// none without one.
ChartRefToken* ChartRefFromFormula(FormulaRef3d* ref);
// Evaluates the token a holder holds; nothing without one.
void ChartRefInvoke(const ChartRefToken* token, XlsDocument* document, ChartDataRef* result);

// Loading a worksheet on first use is the spreadsheet reader's, above the
// chart layer: the reader installs its loader here at start-up.
using ChartSheetLoader = int32_t (*)(XlsDocument* document, int32_t sheet);
void ChartInstallSheetLoader(ChartSheetLoader loader);
// Loads worksheet n of the document when it is not loaded (1 when it is).
int32_t XlsDocLoadSheetForChart(XlsDocument* document, int32_t n);

class ChartSeriesData : public xlsObj {
 public:
  explicit ChartSeriesData(ChartShape* owner);
  ~ChartSeriesData() override;

  // Every reference into its result; roles without one are emptied (the
  // name then gets the default name).
  void Evaluate();
  // "Series" and the 1-based position in the shape's series list.
  void DefaultName(EngineString* out) const;
  // 3 for the categories when any of them is a text cell, else the result's kind.
  int32_t CategoryKind(int32_t role);
  // Takes over the token for the role (the old one is deleted).
  void SetReference(int32_t role, ChartRefToken* token);
  bool HasReference(int32_t role) const { return role >= 0 && role < kRoleCount && references[role]; }
  ChartDataRef* Result(int32_t role) const { return role >= 0 && role < kRoleCount ? results[role] : nullptr; }

  ChartShape* shape = nullptr;
  ChartDataRef* results[kRoleCount] = {nullptr, nullptr, nullptr, nullptr};
  ChartRefToken* references[kRoleCount] = {nullptr, nullptr, nullptr, nullptr};
  uint8_t literal = 0;
  // Whether the categories hold a text cell: -1 until asked after an evaluation.
  int8_t textCategories = -1;
};

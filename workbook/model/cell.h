#pragma once
// Cell: one value of a sheet row (number, string with rich-text runs,
// Boolean, error or empty) with its cell format word. The .xlsx reader and
// the chart model use the same class.
#include <cstdint>

#include "workbook/model/xls_object.h"
#include "workbook/input/xls_reader.h"

class WideTextBuilder;

enum : int16_t {
  kCellEmpty = 0,
  kCellNumber = 1,
  kCellString = 2,
  kCellBoolean = 3,
  kCellError = 4,
};

class Cell : public xlsObj {
 public:
  Cell() { StrEmpty(&text); }
  ~Cell() override;
  int IsKindOf(EngineString name) override;
  virtual int32_t GetXf() const { return formatWord & 0x0FFF; }
  virtual void SetString(const EngineString* s);
  // The cell's own display text.
  virtual void CellText(WideTextBuilder* out);
  virtual int IsEmpty() const { return type == kCellEmpty; }
  virtual double GetNumber() const { return value; }

  void SetXf(uint16_t xf) { formatWord = uint16_t((formatWord & 0xF000) | (xf & 0x0FFF)); }
  void SetBoolean(int32_t flag);
  void SetError(int32_t code);
  // The cached 8-byte result of a FORMULA record (a string result comes
  // from the STRING record that follows).
  void SetFormulaResult(const uint8_t* result);
  void TakeRuns(XlsRunBuffer* taken);

  double value = 0;
  EngineString text;
  int16_t type = kCellEmpty;
  uint16_t formatWord = 0;
  WideTextBuilder* string = nullptr;
  XlsRunBuffer* runs = nullptr;
};

// Empties or makes the cell's string value (room for n characters); type 2.
void XlsCellMakeString(Cell* cell, int32_t n);

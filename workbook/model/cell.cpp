/*
 * Stores one cell value, with type telling which field counts: value for numbers, Booleans and
 * errors, string for text. Setting a Boolean or an error leaves an earlier string allocated, to be
 * reused or freed later.
 */
#include "workbook/model/cell.h"

#include <cstring>

#include "workbook/numfmt/numfmt_format.h"
#include "workbook/model/wide_text_builder.h"

Cell::~Cell() {
  if (string) {
    string->Destroy();
    MemFree(string);
  }
  delete runs;
  StrRelease(&text);
}

int Cell::IsKindOf(EngineString name) { return XlsKindNameIs(&name, "Cell"); }

void XlsCellMakeString(Cell* cell, int32_t n) {
  if (!cell->string) {
    // Built by placement new in a heap block, hence Destroy and MemFree in the destructor.
    cell->string = static_cast<WideTextBuilder*>(MemAlloc(sizeof(WideTextBuilder)));
    new (cell->string) WideTextBuilder();
    cell->string->InitWithCapacity(n);
  } else {
    cell->string->Clear();
    cell->string->Reserve(n);
  }
  cell->type = kCellString;
}

void Cell::SetString(const EngineString* s) {
  XlsCellMakeString(this, 0);
  string->AssignStringRef(s);
}

void Cell::CellText(WideTextBuilder* out) {
  out->Clear();
  XlsCellWriteText(this, out, 1);
}

void Cell::SetBoolean(int32_t flag) {
  type = kCellBoolean;
  value = flag ? 1.0 : 0.0;
}

void Cell::SetError(int32_t code) {
  type = kCellError;
  switch (code) {
    case 0x00: value = 1; break;
    case 0x07: value = 2; break;
    case 0x0F: value = 3; break;
    case 0x17: value = 4; break;
    case 0x1D: value = 5; break;
    case 0x24: value = 6; break;
    // Codes not listed share value 7.
    default: value = 7; break;
  }
}

void Cell::SetFormulaResult(const uint8_t* r) {
  // Two 0xFF bytes at the end mark a result that is no number: byte 0 gives its kind, byte 2 its
  // value. Otherwise the eight bytes are a little-endian double.
  if (r[6] == 0xFF && r[7] == 0xFF) {
    switch (r[0]) {
      case 1: SetBoolean(r[2]); break;
      case 2: SetError(int8_t(r[2])); break;
      default: break;  // 0: the string follows in a STRING record
    }
    return;
  }
  uint64_t bits = 0;
  for (int i = 7; i >= 0; i--) bits = bits << 8 | r[i];
  std::memcpy(&value, &bits, 8);
  type = kCellNumber;
}

// Takes ownership of the buffer; null just clears the runs.
void Cell::TakeRuns(XlsRunBuffer* taken) {
  delete runs;
  runs = taken;
}

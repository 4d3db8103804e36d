/*
 * Expands one operator list three times, into the entries and two flag arrays, so that one index
 * means the same operator in all three. PdfOperatorFind gets that index from a name by binary
 * search, which needs the list in strcmp order. PdfOperatorCheckArg tests a single operand against
 * a kind.
 */
#include "pdf/render/pdf_operator_table.h"

#include <cstring>

// Strips the parentheses that keep the commas of kinds from splitting the macro argument: (A, B)
// becomes A, B inside the braces.
#define PDF_UNPAREN(...) __VA_ARGS__

const PdfOperatorEntry kPdfOperatorTable[kPdfOperatorCount] = {
#define PDF_OP_ROW(id, text, count, kinds, counted, runs) {text, count, {PDF_UNPAREN kinds}, int32_t(PdfOp::id)},
    PDF_OPERATOR_LIST(PDF_OP_ROW)
#undef PDF_OP_ROW
};

const int8_t kPdfOperatorCounted[kPdfOperatorCount] = {
#define PDF_OP_COUNTED(id, text, count, kinds, counted, runs) counted,
    PDF_OPERATOR_LIST(PDF_OP_COUNTED)
#undef PDF_OP_COUNTED
};

const int8_t kPdfOperatorRunsWhenSkipped[kPdfOperatorCount] = {
#define PDF_OP_RUNS(id, text, count, kinds, counted, runs) runs,
    PDF_OPERATOR_LIST(PDF_OP_RUNS)
#undef PDF_OP_RUNS
};

int PdfOperatorFind(const char* name, int32_t* index) {
  int32_t lower = -1, upper = kPdfOperatorCount;
  int cmp = 1;
  while (upper - lower > 1) {
    int32_t middle = (lower + upper) / 2;
    cmp = std::strcmp(kPdfOperatorTable[middle].name, name);
    // A match moves both bounds to middle, which ends the loop with cmp at 0. Otherwise the bounds
    // close in until they are neighbours, cmp stays nonzero and index is not written.
    if (cmp >= 0) upper = middle;
    if (cmp <= 0) lower = middle;
  }
  if (cmp == 0) *index = lower;
  return cmp;
}

int PdfOperatorCheckArg(const PdfObject* o, PdfOperandKind kind) {
  switch (kind) {
    case PdfOperandKind::Boolean: return PdfObjectIs(o, PdfObjectKind::Boolean);
    case PdfOperandKind::Integer: return PdfObjectIs(o, PdfObjectKind::Integer);
    case PdfOperandKind::Number: return PdfObjectIsNumber(o);
    case PdfOperandKind::String: return PdfObjectIs(o, PdfObjectKind::String);
    case PdfOperandKind::Name: return PdfObjectIs(o, PdfObjectKind::Name);
    case PdfOperandKind::Array: return PdfObjectIs(o, PdfObjectKind::Array);
    case PdfOperandKind::Properties:
      return PdfObjectIs(o, PdfObjectKind::Dictionary) || PdfObjectIs(o, PdfObjectKind::Name);
    case PdfOperandKind::ColorComponent: return PdfObjectIsNumber(o) || PdfObjectIs(o, PdfObjectKind::Name);
    default: return 0;
  }
}

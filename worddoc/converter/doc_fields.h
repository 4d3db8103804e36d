#pragma once
// The kind of a field from its code text.
#include <cstdint>

// Field kinds the converter acts on.
enum DocFieldKindCode : int32_t {
  kFieldEq = 18,
  kFieldHyperlink = 23,
  kFieldIncludePicture = 25,
  kFieldMacroButton = 33,
  kFieldNumPages = 41,
  kFieldPage = 43,
  kFieldPageRef = 44,
  kFieldToc = 67,
};

struct DocFieldCode {
  int32_t kind;            // negative until known
  const uint16_t* code;    // the code text, one leading unit before the keyword
  int32_t length;
  int32_t targetStart;     // of the target in the code (HYPERLINK, PAGEREF), -1 for none
};

// The field's kind (kept in field->kind), from the code text.
int32_t DocFieldKind(DocFieldCode* field);

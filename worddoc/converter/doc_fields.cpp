/*
 * Recognises a field by comparing its code text with known keywords at fixed offsets, and notes
 * where a link's target begins.
 */
#include "worddoc/converter/doc_fields.h"

namespace {

// A prefix test: whatever follows the word is not looked at.
bool Matches(const DocFieldCode* f, int32_t from, const char* word) {
  int32_t i = 0;
  for (; word[i]; i++)
    if (from + i >= f->length || f->code[from + i] != uint16_t(word[i])) return false;
  return true;
}

// The target: the code from its first '_' to the end.
void Target(DocFieldCode* f) {
  f->targetStart = -1;
  for (int32_t i = 0; i < f->length; i++) {
    if (f->code[i] == '_') {
      f->targetStart = i;
      return;
    }
  }
}

}  // namespace

int32_t DocFieldKind(DocFieldCode* f) {
  if (f->kind >= 0 || !f->code || f->length <= 0) return f->kind;
  int32_t kind = f->kind;
  // Later matches override earlier ones.
  if (Matches(f, 1, "TOC")) kind = kFieldToc;
  if (Matches(f, 1, "HYPERLINK")) {
    kind = kFieldHyperlink;
    Target(f);
  }
  if (Matches(f, 1, "PAGEREF")) {
    kind = kFieldPageRef;
    Target(f);
  }
  if (Matches(f, 1, "INCLUDEPICTURE")) kind = kFieldIncludePicture;
  // " PAGEREF _Toc1" also begins with PAGE, so the kind found just before is kept. An unrecognised
  // code stays negative and is tested again on the next call.
  if (Matches(f, 1, "PAGE") && kind != kFieldPageRef) kind = kFieldPage;
  if (Matches(f, 1, "EQ")) kind = kFieldEq;
  if (Matches(f, 2, "MACROBUTTON")) kind = kFieldMacroButton;
  if (Matches(f, 0, "PAGE")) kind = kFieldPage;
  if (Matches(f, 1, "NUMPAGES")) kind = kFieldNumPages;
  f->kind = kind;
  return kind;
}

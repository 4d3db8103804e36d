/*
 * Holds the document and the page being written, and finds or adds the document records that are
 * referred to by position. Opening makes the document once and keeps it for later calls, but
 * replaces the page each time. The style and string functions need an open document; without one
 * they return null and set the index to -1.
 */
#include "richtext/pagemodel_out/page_output.h"

#include "pagemodel/core/pm_text.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"

int PageOutputOpen(PageOutput* out) {
  if (!out->document) {
    EngineString empty;
    StrEmpty(&empty);
    out->document = DocumentObjectInit(&empty);
    StrRelease(&empty);
    if (!out->document) return 0;
  }
  // A page still held was not taken by anyone: it goes.
  delete out->page;
  out->page = PageObjectInit();
  if (out->page) return 1;
  // A failed open drops the document as well, even one kept from an earlier call with its records,
  // so both fields end up null.
  delete out->document;
  out->document = nullptr;
  return 0;
}

void PageOutputFree(PageOutput* out) {
  delete out->document;
  out->document = nullptr;
  delete out->page;
  out->page = nullptr;
}

void PageOutputPageFree(PageOutputPage* holder) {
  delete holder->page;
  holder->page = nullptr;
}

// The page pointer is overwritten, not destroyed. A holder that still owns its page needs
// PageOutputPageFree first.
void PageOutputPageClear(PageOutputPage* holder) { *holder = PageOutputPage(); }

TextStyleRecord* PageOutputTextStyle(PageOutput* out, int32_t* index, uint16_t size, uint8_t bold, uint8_t italic,
                                     uint8_t underline, uint8_t strike, uint8_t flagByte, const uint16_t* name,
                                     uint32_t colour, uint32_t backColour, uint16_t scale) {
  if (!out->document) {
    if (index) *index = -1;
    return nullptr;
  }
  return DocFindOrAddTextStyle(out->document, index, size, bold, italic, underline, strike, flagByte, name, colour,
                               backColour, scale);
}

LineStyleRecord* PageOutputLineStyle(PageOutput* out, int32_t* index, uint16_t width, uint8_t capKind,
                                     uint8_t dashStyle, uint32_t lineColour, uint32_t fillColour, uint16_t edgeMask) {
  if (!out->document) {
    if (index) *index = -1;
    return nullptr;
  }
  return DocFindOrAddLineStyle(out->document, index, width, capKind, dashStyle, lineColour, fillColour, edgeMask);
}

StringRecord* PageOutputString(PageOutput* out, int32_t* index, const uint16_t* text, uint32_t length,
                               uint16_t value1, uint8_t kind, uint16_t value2) {
  // Set first, so that each failing return below leaves -1 behind.
  if (index) *index = -1;
  PageModelDocument* doc = out->document;
  // Null text is accepted with length 0 and stands for an empty string.
  if (!doc || (!text && length)) return nullptr;
  for (uint32_t i = 0, n = doc->strings.Count(); i < n; i++) {
    StringRecord* s = doc->strings[i];
    // The text alone decides. A match comes back with the length, kind and value it was first
    // stored with, and the ones passed in are ignored.
    if (s && StringRecordHasText(s, text, length)) {
      if (index) *index = int32_t(i);
      return s;
    }
  }
  StringRecord* s = new StringRecord;
  if (!s) return nullptr;
  PmStrAssignUnits(&s->text, text, length);
  s->length = value1;
  s->kind = kind;
  s->value = value2;
  // The count before the append is the position the new record gets.
  uint32_t at = doc->strings.Count();
  if (!doc->strings.Append(s)) {
    delete s;
    return nullptr;
  }
  if (index) *index = int32_t(at);
  return s;
}

/*
 * Manages the lifetime of a formatted text with its width marks, and fills, copies and compares
 * cell format records. A rich string goes through Init, then Reset between values, then Destroy.
 * The mark blocks survive Reset, so a reused string allocates only when it needs more slots than
 * before.
 */
#include "workbook/model/cell_format.h"

#include <cstring>

void XlsRichString::Init() {
  WideTextBuilder::Init();
  hasColour = generalNumber = 0;
  fillCharacter = 0;
  colourCode = fillPosition = generalEnd = generalDigits = generalStart = 0;
  value = 0;
  markCount = 0;
  // The pointer is overwritten without a free, so a string that holds marks needs Destroy before
  // another Init.
  marks = nullptr;
}

void XlsRichString::Reset() {
  length = 0;
  hasColour = generalNumber = 0;
  colourCode = 0;
  fillCharacter = 0;
  markCount = 0;
}

void XlsRichString::AddWidthMark(uint16_t character, int32_t position) {
  int32_t slots = MarkSlots();
  // With all slots used the list grows to 2n + 1, giving 1, 3, 7 slots. Existing blocks move over
  // by pointer, so only the old list is freed, not its elements.
  if (markCount == slots) {
    auto* grown = static_cast<TypedPtrList<XlsWidthMark>*>(MemAlloc(sizeof(TypedPtrList<XlsWidthMark>)));
    grown->Init();
    grown->Grow(2 * markCount + 1);
    for (int32_t i = 0; i < markCount; i++) grown->Set(i, marks->At(i));
    for (int32_t i = markCount; i < 2 * markCount + 1; i++) {
      auto* m = static_cast<XlsWidthMark*>(MemAlloc(sizeof(XlsWidthMark)));
      std::memset(m, 0, sizeof *m);
      grown->Set(i, m);
    }
    if (marks) {
      marks->Free();
      MemFree(marks);
    }
    marks = grown;
  }
  XlsWidthMark* m = marks->At(markCount);
  m->position = position;
  m->character = character;
  ++markCount;
}

void XlsRichString::Destroy() {
  if (marks) {
    for (int32_t i = 0; i < marks->Count(); i++) MemFree(marks->At(i));
    marks->Free();
    MemFree(marks);
    marks = nullptr;
  }
  WideTextBuilder::Destroy();
}

void XlsCellFormat::Set(int16_t font, int16_t format, uint8_t isHidden, int16_t hAlign, uint8_t wraps, int16_t vAlign,
                        int32_t rot, uint8_t shrink) {
  fontIndex = font;
  formatIndex = format;
  hidden = isHidden;
  horizontalAlign = hAlign;
  wrap = wraps;
  verticalAlign = vAlign;
  rotation = rot;
  shrinkToFit = shrink;
  // fillIndex keeps its value here, while a border has to be assigned after Set.
  borderIndex = 0;
}

XlsCellFormat* XlsCellFormat::Clone() const {
  auto* c = new XlsCellFormat;
  *c = *this;
  return c;
}

int XlsCellFormat::Equals(const XlsCellFormat& o) const {
  return fontIndex == o.fontIndex && formatIndex == o.formatIndex && horizontalAlign == o.horizontalAlign &&
         verticalAlign == o.verticalAlign && hidden == o.hidden && wrap == o.wrap && rotation == o.rotation &&
         shrinkToFit == o.shrinkToFit && fillIndex == o.fillIndex && borderIndex == o.borderIndex;
}

#pragma once
// The text of a shape: found in its client textbox or, for placeholders,
// in the document's slide list; its characters, paragraph and character
// runs and ruler resolved against the master text styles into paragraphs
// of the shape's text frame, with one text style per distinct font, size,
// style and colour; and its fields (dates, slide numbers, footers) put in.
#include <cstdint>

#include "slides/ppt/slide_build.h"

void PptReadShapeText(PptSlideHolder* holder, PptStream* s, const PptShapeRecord* rec, QbShape* shape);

// The master style of a text type: 0 and 6 title, 1, 7 and 8 body.
int32_t PptStyleType(int32_t textType);
// A line spacing or space value: below 4096 a percentage; else master units.
int32_t PptSpacingValue(int16_t v, uint8_t* inPoints);
// A text colour: scheme colours (low 24 bits 0, high byte n; 8 is scheme 0).
QbRgb PptTextColor(const PptSlideEntry* entry, uint32_t value);

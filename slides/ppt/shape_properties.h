#pragma once
// A shape's Office Art properties into the slide model: fill, line,
// arrowheads, shadow, text box, WordArt and picture; and the slide
// background from the background shape. Scheme colours resolve through the
// slide entry's colour scheme.
#include <cstdint>

#include "slides/ppt/slide_build.h"

void PptApplyShapeProperties(PptSlideHolder* holder, PptStream* s, QbShape* shape, const PptShapeRecord* rec);
void PptApplyFill(PptReaderContext* ctx, PptSlideEntry* entry, QbShape* shape, int32_t shapeType);
void PptApplyLine(PptReaderContext* ctx, PptSlideEntry* entry, QbShape* shape, int32_t shapeType);
void PptApplyShadow(PptReaderContext* ctx, PptSlideEntry* entry, QbShape* shape);
void PptApplyTextBox(PptReaderContext* ctx, QbShape* shape, int32_t verticalMode);
// The background shape container at the stream position into the slide.
bool PptReadBackground(PptSlideHolder* holder, PptStream* s, const PptRecordHeader& container);
// A property colour with scheme colours (0x08000000 + n) resolved.
uint32_t PptResolveColor(const PptSlideEntry* entry, uint32_t value);
QbRgb PptSchemeColor(const PptSlideEntry* entry, int32_t index);
// The colour mode (1 normal, 2 greyscale, 3 black and white, 4 washout),
// brightness and contrast of a picture's properties.
void PptPictureAdjustments(const OfficeArtPropertySet* props, int32_t* mode, int32_t* brightness, int32_t* contrast);
// The pattern row (1..59) whose eight bytes the bitmap's top rows show, or 4095.
int32_t PptClassifyPattern(const uint8_t* dib, int32_t size);

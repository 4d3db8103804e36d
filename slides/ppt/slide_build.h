#pragma once
// One master or slide of the presentation into the context's target
// QbSlide: ids, colour scheme, the master's header and footer placeholders,
// the background, and every shape and group of its drawing.
#include <cstdint>

#include "slides/ppt/reader_context.h"

// What a shape is built for: the context, the slide entry and the slide.
struct PptSlideHolder {
  PptReaderContext* ctx;
  PptSlideEntry* entry;
  QbSlide* slide;
  int32_t slideNumber;  // 1-based number of the slide in the presentation
};

// The shape container's record as the builder reads it.
struct PptShapeRecord {
  const PptRecordHeader* container;
  int32_t depth;
  uint32_t shapeId;
  uint32_t shapeFlags;
  uint16_t shapeType;  // 4095 without FSP
  bool clientAnchor;
  bool childAnchor;
  bool properties;
};

// FSP flags.
enum : uint32_t {
  kFspGroup = 0x1,
  kFspChild = 0x2,
  kFspPatriarch = 0x4,
  kFspDeleted = 0x8,
  kFspFlipH = 0x40,
  kFspFlipV = 0x80,
  kFspBackground = 0x400,
};

// The slide of the context's current list and index into ctx->target.
bool PptBuildSlide(PptReaderContext* ctx);
// One shape or group container at the stream position.
QbShape* PptBuildShape(PptSlideHolder* holder, PptStream* s, int32_t depth, QbGroup* parent);
// Anchors: 8-byte client anchors in 1/575 inch steps, 16-byte ones in 1/576.
void PptReadClientAnchor(PptStream* s, const PptRecordHeader& h, QbShape* shape, int32_t rotation);
void PptReadChildAnchor(PptStream* s, const PptRecordHeader& h, QbShape* shape);
// Master units (576 per inch) to twips, halves away from zero.
int32_t PptMasterToTwips(double v);
// Slide-size units (575 per inch) to twips, in single precision.
int32_t PptSlideUnitsToTwips(int32_t v);

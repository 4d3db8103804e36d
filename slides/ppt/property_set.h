#pragma once
// The Office Art properties of one shape: values and flags by property id,
// and a sorted map from id to the stream offset of its complex data.
#include <cstdint>

#include "slides/ppt/blocked_list.h"
#include "slides/ppt/ppt_stream.h"

constexpr int32_t kPropertyCount = 1024;

enum : uint8_t {
  kOptSet = 1,
  kOptComplex = 2,
  kOptBlip = 4,
  kOptDefault = 8,
};

// The map value of a property without complex data (a boolean group ORs in
// the booleans its own table set).
constexpr uint32_t kNoComplex = 0xFFFF0000u;

// Property ids the reader names.
enum : int32_t {
  kOptRotation = 4,
  kOptProtectionBools = 127,
  kOptTextLeft = 129,
  kOptTextTop = 130,
  kOptTextRight = 131,
  kOptTextBottom = 132,
  kOptWrapText = 133,
  kOptAnchorText = 135,
  kOptTextFlow = 136,
  kOptFontRotation = 137,
  kOptTextBools = 191,
  kOptGtextUnicode = 192,
  kOptGtextAlign = 194,
  kOptGtextSize = 195,
  kOptGtextFont = 197,
  kOptCropTop = 256,
  kOptCropBottom = 257,
  kOptCropLeft = 258,
  kOptCropRight = 259,
  kOptPib = 260,
  kOptPibName = 261,
  kOptPibFlags = 262,
  kOptPictureTransparent = 263,
  kOptPictureContrast = 264,
  kOptPictureBrightness = 265,
  kOptBlipBools = 319,
  kOptVertices = 325,
  kOptSegments = 326,
  kOptAdjustFirst = 327,
  kOptAdjustLast = 336,
  kOptGeometryBools = 383,
  kOptFillType = 384,
  kOptFillColor = 385,
  kOptFillOpacity = 386,
  kOptFillBackColor = 387,
  kOptFillBackOpacity = 388,
  kOptFillBlip = 390,
  kOptFillWidth = 393,
  kOptFillHeight = 394,
  kOptFillAngle = 395,
  kOptFillFocus = 396,
  kOptFillBools = 447,
  kOptLineColor = 448,
  kOptLineOpacity = 449,
  kOptLineBackColor = 450,
  kOptLineFillBlip = 453,
  kOptLineWidth = 459,
  kOptLineStyle = 461,
  kOptLineDashing = 462,
  kOptLineStartArrow = 464,
  kOptLineEndArrow = 465,
  kOptLineStartWidth = 466,
  kOptLineStartLength = 467,
  kOptLineEndWidth = 468,
  kOptLineEndLength = 469,
  kOptLineBools = 511,
  kOptShadowType = 512,
  kOptShadowColor = 513,
  kOptShadowOpacity = 516,
  kOptShadowOffsetX = 517,
  kOptShadowOffsetY = 518,
  kOptShadowBools = 575,
  kOptMasterShape = 769,
  kOptShapeBools = 831,
  kOptGroupBools = 959,
};

// Boolean bits of the groups the reader tests.
enum : uint32_t {
  kFillFilled = 0x10,
  kLineLine = 0x08,
  kShadowShadow = 0x02,
};

struct OfficeArtPropertySet {
  SortedPairMap complex;
  uint32_t values[kPropertyCount];
  uint8_t flags[kPropertyCount];
};

void PptPropertySetInit(OfficeArtPropertySet* set, bool clearFlags);
void PptPropertySetFree(OfficeArtPropertySet* set);
// Flags cleared, map emptied, the boolean defaults loaded.
void PptPropertySetReset(OfficeArtPropertySet* set);
// Reset, then the FOPT whose header is at the stream position; the stream
// is left at the record's end (within the stream).
void PptReadPropertySet(PptStream* s, OfficeArtPropertySet* set);
inline bool PptPropertyIsSet(const OfficeArtPropertySet* set, int32_t id) {
  return id >= 0 && id < kPropertyCount && (set->flags[id] & kOptSet);
}
uint32_t PptPropertyGet(const OfficeArtPropertySet* set, int32_t id, uint32_t fallback);
// The complex data offset, or 0 when the property has none.
uint32_t PptPropertyComplexOffset(const OfficeArtPropertySet* set, int32_t id);
// The byte length of a complex property (its value), 0 when none.
uint32_t PptPropertyComplexLength(const OfficeArtPropertySet* set, int32_t id);
bool PptPropertySeekComplex(const OfficeArtPropertySet* set, int32_t id, PptStream* s);
// True when the shape's own table set the boolean (bit of the low 16) of a
// group with its use flag, to 1.
bool PptPropertyOwnBoolean(const OfficeArtPropertySet* set, int32_t groupId, uint32_t bit);
void PptMergeMasterProperties(OfficeArtPropertySet* set, OfficeArtPropertySet* master);

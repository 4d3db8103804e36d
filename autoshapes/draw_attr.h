#pragma once
// Fill attributes of a drawing element and the optional shadow record.
#include <cstdint>

#include "pagemodel/core/heap_object.h"

// Fill states; a gradient keeps its style in fillStyle, a picture fill
// shows its frame's picture.
enum : int32_t {
  kFillNone = 0,
  kFillColor = 1,
  kFillPattern = 2,
  kFillGradient = 3,
  kFillPicture = 4,
};

constexpr int32_t kNoFill = -1;
// A colour with this bit (and not -1) is a system-colour index in its low byte.
constexpr uint32_t kSystemColorFlag = 0x10000000;

struct DrawAttr : EngineHeapObject {
  virtual ~DrawAttr() = default;

  // Maps system colours; a fresh or colourless fill becomes a colour fill.
  void SetColor(int32_t color);
  void SetBackColor(int32_t color);
  // A pattern makes a pattern fill; -1 turns a pattern fill back into a colour fill.
  void SetPattern(int32_t pattern);

  int32_t fillState = kFillNone;
  int32_t fillPattern = -1;
  int32_t fillColor = 0xFFFFFF;
  int32_t fillBackColor = 0xFFFFFF;
  int32_t fillStyle = -1;
  int32_t fillAlpha = 255;
};

constexpr int32_t kShadowColor = 0xC0C0C0;
constexpr int32_t kShadowNone = -1;
constexpr int32_t kNormalShadowOffset = 120;  // twips

struct ShadowAttr : DrawAttr {
  int32_t shadowOffsetX = 0;
  int32_t shadowOffsetY = 0;
  int32_t shadowKind = kShadowNone;  // 0 offset, 1 double, 2 rich, 3 shape, 4 drawing, 5 emboss
  int32_t shadowSecondOffsetX = 0;
  int32_t shadowSecondOffsetY = 0;
  int32_t shadowScaleXToX = 0;
  int32_t shadowScaleYToX = 0;
  int32_t shadowScaleXToY = 0;
  int32_t shadowScaleYToY = 0;
  int32_t shadowPerspectiveX = 0;
  int32_t shadowPerspectiveY = 0;
  int32_t shadowOriginX = 0;
  int32_t shadowOriginY = 0;
};

void DrawAttrInit(DrawAttr* attr);
void DrawAttrReset(DrawAttr* attr);
// Everything but fillAlpha.
void DrawAttrCopy(DrawAttr* dst, const DrawAttr* src);
// The colour of a system-colour word (low byte 0..15), else the word itself.
int32_t SystemColorMap(int32_t color);

void ShadowAttrInit(ShadowAttr* shadow);
// What DrawAttrCopy covers and the two offsets.
void ShadowAttrCopy(ShadowAttr* dst, const ShadowAttr* src);
// Replaces the offset by 120 twips in the direction the kind and values give.
void ShadowOffsetNormalize(ShadowAttr* shadow);

// Index 0..47 of an 8 x 8 pattern, top row first, or -1.
int32_t PatternIndexFromBits(const uint8_t rows[8]);
// The same for rows stored bottom row first.
int32_t PatternIndexFromBitsReversed(const uint8_t rows[8]);

#pragma once
// Office Art property decoders: a property id and a 32-bit value set fields
// of a shape's fill, line, shadow, arrowheads, adjust values and text frame.
// Colour values are Office Art colour references: byte 0 red, 1 green, 2 blue,
// byte 3 flags. Ids a decoder does not list are ignored.
#include <cstdint>

#include "runtime/formats/office_art_names.h"
#include "slides/model/slide_model.h"

// Fill properties, FillType to FillToBottom.
void OfficeArtFillProp(QbShape* shape, int32_t id, uint32_t value);
// Line properties, LineColor to LineEndCapStyle.
void OfficeArtLineProp(QbLineStyle* line, int32_t id, uint32_t value);
// Shadow properties, ShadowType to ShadowOriginY; callers run OfficeArtShadowKind once after.
void OfficeArtShadowProp(QbShape* shape, int32_t id, uint32_t value);
void OfficeArtShadowKind(QbShape* shape);
// Arrowheads: LineStartArrowhead or LineEndArrowhead; kind, width (0..2) and length (0..2, -1 medium).
void OfficeArtArrowProp(QbShape* shape, int32_t id, int32_t kind, int32_t width, int32_t length);
// Adjust values AdjustValue1 to AdjustValue10.
void OfficeArtAdjustProp(QbShape* shape, int32_t id, int32_t value);
// Text properties, TextLeft to TextFlow, on the shape's text frame (made when missing).
void OfficeArtTextProp(QbShape* shape, int32_t id, int32_t value);
// Finishes a gradient fill once every fill property is in.
void OfficeArtBuildGradient(QbShape* shape, int32_t angle);

// ---- colour helpers ----
struct QbHsv {
  int32_t h;  // 0..359, -1 without hue
  int32_t s;  // 0..255
  int32_t v;  // 0..255
};
QbHsv ColorToHsv(QbRgb c);
QbRgb HsvToRgb(int32_t h, int32_t s, int32_t v);
QbRgb ColorLighten(QbRgb c, int32_t n);
QbRgb ColorDarken(QbRgb c, int32_t n);

// ---- the picture store of the binary reader ----
// A picture looked up by its index: type, length and the bytes (taken over
// by whoever uses them; the record itself is freed after the lookup).
struct QbLoadedPicture {
  int32_t pictureType;
  int32_t length;
  uint8_t* data;
  int32_t patternIndex;  // a pattern bitmap already turned into a pattern index, else 4095
};
// Looks up picture index (1-based) in the current reader context's picture
// store; asForPattern asks for the pattern bitmap of a pattern fill.
QbLoadedPicture* PptLoadPictureDefault(int32_t index, bool asForPattern);
void PptFreeLoadedPicture(QbLoadedPicture* picture);

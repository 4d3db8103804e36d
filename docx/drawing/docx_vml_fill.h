#pragma once
// The fill of a VML shape (v:fill, with the o:fill extension) applied to an
// autoshape: picture, pattern (an 8 x 8 GIF matched against the fill
// patterns), linear and radial gradients.
#include <cstdint>

#include "ooxml/core/oox_text.h"

class AutoShape;
struct OoxmlPackage;

// v:fill's attributes as the VML element handlers read them.
struct DocxVmlFill {
  char type[32];    // "frame", "tile", "pattern", "gradient", "gradientRadial", ...
  char color2[32];  // the second colour's text, empty when absent
  OoxText relId;    // r:id of the picture
  uint8_t hasFocus; // any of angle, focus, focussize, focusposition, method given
  int32_t angle;
  int32_t focus;     // percent
  int32_t focusX;    // focusposition, in whole units (0 or 1)
  int32_t focusY;
};

// o:fill's type ("gradientCenter", ...), empty when absent.
struct DocxVmlOFill {
  char type[32];
};

// Gradient styles of an autoshape's fill.
constexpr int32_t kDocxGradientDefault = 3;

// Applies fill to shape: 1, or 0 when a pattern names no picture or its
// picture cannot be read.
int DocxApplyVmlFill(AutoShape* shape, const DocxVmlFill* fill, const DocxVmlOFill* ofill, OoxmlPackage* package);

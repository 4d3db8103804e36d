#pragma once
// The arrowheads of the Office Art shape being read as the line's LineEnds.
#include "pagemodel/core/line_ends.h"

struct XlsDrawingObject;

// None when neither end has an arrowhead; a size class is 3 x width +
// length when both lie in 0..2, else 0.
LineEnds* LineEndsFromOfficeArt(const XlsDrawingObject* state);

#pragma once
// A DrawingML shape's custom geometry (a:custGeom) as the freeform frame of
// its outline, through the DrawingML geometry reader's path building.
#include <cstdint>

#include "runtime/base/geometry.h"

class DmlShapeNode;
class DocFrame;
class DocxBodyHandler;

// Points of one outline at most; curves are flattened into lines.
constexpr int32_t kDocxMostOutlinePoints = 65536;
// Lines a cubic curve is drawn with.
constexpr int32_t kDocxCurveLines = 12;

// The ends of the lines that draw the cubic curve from c[0] through the
// handles c[1] and c[2] to c[3] (its start not included), handed to add.
template <class Add>
void DocxCubicToLines(const double c[4][2], Add add) {
  for (int32_t k = 1; k <= kDocxCurveLines; k++) {
    const double t = double(k) / kDocxCurveLines, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    add(a * c[0][0] + b * c[1][0] + d * c[2][0] + e * c[3][0], a * c[0][1] + b * c[1][1] + d * c[2][1] + e * c[3][1]);
  }
}

// A freeform frame drawing the shape's custom geometry over box (twips,
// the shape's extent) with its fill, line and flips; its rectangle is the
// box part the outline covers. Null when the shape has no custom geometry
// or its paths hold fewer than two points.
DocFrame* DocxCustomGeometryFrame(DocxBodyHandler* body, DmlShapeNode* node, const EngineRect& box, int inlineFlag);

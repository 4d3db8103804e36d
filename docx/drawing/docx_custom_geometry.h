#pragma once
// A DrawingML shape's custom geometry (a:custGeom) as the freeform frame of
// its outline, through the DrawingML geometry reader's path building.
#include "runtime/base/geometry.h"

class DmlShapeNode;
class DocFrame;
class DocxBodyHandler;

// Points of one outline at most; curves are flattened into lines.
constexpr int32_t kDocxMostOutlinePoints = 65536;

// A freeform frame drawing the shape's custom geometry over box (twips,
// the shape's extent) with its fill, line and flips; its rectangle is the
// box part the outline covers. Null when the shape has no custom geometry
// or its paths hold fewer than two points.
DocFrame* DocxCustomGeometryFrame(DocxBodyHandler* body, DmlShapeNode* node, const EngineRect& box, int inlineFlag);

#pragma once
// A shaded area drawn as a rectangle autoshape with the shading's fill.
#include "worddoc/props/prop_records.h"
#include "runtime/base/geometry.h"

class AutoShape;

// A new rectangle without outline over rect, filled as the shading shows
// (rgb: the shading's colours are RGB values, else palette indexes); null
// when there is nothing to draw.
AutoShape* DocShadingShape(const ShdProps* shd, bool rgb, const EngineRect& rect);

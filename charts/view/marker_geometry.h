#pragma once
// The box and outline of a line or scatter marker at a point.
#include <vector>

#include "charts/model/chart_plot_area.h"
#include "charts/view/chart_box.h"
#include "runtime/base/geometry.h"

// Marker kinds are the model's; this one is drawn too.
constexpr int32_t kMarkerInvertedTriangle = 10;

// The marker size of automatic markers, in twips.
constexpr int32_t kMarkerAutomaticTwips = 100;

// The box at (x, y) for a marker of the kind and size in twips; diamonds,
// triangles and inverted triangles also get their outline.
ChartBox MarkerBox(int32_t kind, int32_t sizeTwips, int32_t x, int32_t y, std::vector<EnginePoint>* outline);

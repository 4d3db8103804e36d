#pragma once
// Where a data label of w by h pixels goes against the shape of its point,
// by placement code, and where its leader line starts.
#include "charts/view/chart_box.h"

// Placement codes.
enum : int32_t {
  kLabelDefault = 0,
  kLabelOutsideEnd = 1,
  kLabelInsideEnd = 2,
  kLabelCentre = 3,
  kLabelInsideBase = 4,
  kLabelAbove = 5,
  kLabelBelow = 6,
  kLabelLeft = 7,
  kLabelRight = 8,
};

struct LabelPlace {
  ChartBox box;
  int32_t anchorX = 0, anchorY = 0;  // the first position, before the code moved it
  int32_t leaderX = 0, leaderY = 0;
};

// A point of radius r (0 for line points, half the diameter for bubbles).
LabelPlace PlacePointLabel(int32_t x, int32_t y, int32_t r, int32_t code, int32_t w, int32_t h, int32_t gx, int32_t gy);
// A bar box; columns when categories run along x.
LabelPlace PlaceBarLabel(const ChartBox& bar, bool negative, bool columns, int32_t code, int32_t w, int32_t h,
                         int32_t gx, int32_t gy);
// A wedge between anchors A (inner) and B (the middle of the arc).
LabelPlace PlaceWedgeLabel(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t code, int32_t w, int32_t h);

#pragma once
// The geometry of pies, doughnut rings and bubbles: squares, the grid of
// several pies, wedge and ring-segment outlines. Angles are degrees
// clockwise on the screen from 3 o'clock (-90 is 12 o'clock).
#include <vector>

#include "charts/view/chart_box.h"
#include "runtime/base/geometry.h"

// The largest centred square of the box.
void MakeSquare(ChartBox* box);

// Rows and columns of a grid of n pies in a width and height (already less
// the margins): the candidate with the largest cell, the first on ties;
// 0 and 0 when none gives a cell.
struct PieGrid {
  int32_t rows = 0, columns = 0;
};
PieGrid PieGridFor(int32_t n, int32_t width, int32_t height, int32_t marginX, int32_t marginY);

// The arc step in degrees of a pie of the given width.
int32_t PieArcStep(int32_t width);

// A wedge from angle over sweep degrees in the (square) box, exploded by a
// percentage along its middle angle; with the centre point first when asked.
// The sweep is held within 0..360 and non-finite angles give no points.
void WedgePolygon(const ChartBox& box, double angle, double sweep, int32_t explosion, bool withCentre,
                  std::vector<EnginePoint>* out);

// A ring segment: the outer arc as a wedge without its centre, then the
// inner arc (radius width / 2 - ringWidth) back to the start angle.
void RingSegmentPolygon(const ChartBox& box, double angle, double sweep, int32_t explosion, int32_t ringWidth,
                        std::vector<EnginePoint>* out);

// The ring width of each of n doughnut rings in a square box of the given
// width, for the first series' explosion and the hole percentage.
int32_t DoughnutRingWidth(int32_t width, int32_t explosion, int32_t holePercent, int32_t n);

// The diameter of a bubble: the size's share of the largest size, scaled by
// the ratio percent and a quarter of the shorter axis length L. A share
// above 1 (a size beyond the largest) counts as 1; non-finite sizes give 0.
int32_t BubbleDiameter(double size, double largest, int32_t ratioPercent, int32_t shorterAxis);

/*
 * Lays out and paints pie, doughnut and bubble series. Syncing reads the sums from the model, the
 * chart renderer's Layout picks a grid, and each series renderer then turns its entries into
 * polygons that Draw only paints. Pies take one grid cell per series, doughnuts nest their rings
 * in one square, and bubbles are placed by the axes. LayoutSlices is shared by pies and doughnuts,
 * which differ in the SlicePolygon and LabelAnchor it calls.
 */
#include "charts/view/pie_renderers.h"

#include <algorithm>
#include <cmath>

#include "charts/drawings/chart_draw_context.h"
#include "charts/model/chart_model.h"
#include "charts/model/chart_plot_area.h"
#include "charts/view/axis_group.h"
#include "charts/view/chart_view.h"
#include "charts/view/pie_geometry.h"

namespace {

constexpr double kFullTurn = 360;
constexpr double kTwelveOClock = -90;

// Turns NaN and infinities into 0, so that sums and sizes from the model can be compared and
// divided by after a plain test against 0.
double Finite(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

void PieChartRenderer::SyncSeries(ChartDrawContext* dc) {
  ChartRenderer::SyncSeries(dc);
  largestSum = plotArea ? Finite(plotArea->MaxSeriesSum()) : 0;
}

std::unique_ptr<SeriesRenderer> PieChartRenderer::CreateSeriesRenderer(int32_t) {
  return std::make_unique<PieSeriesInfo>(view, this);
}

std::unique_ptr<SeriesRenderer> DoughnutChartRenderer::CreateSeriesRenderer(int32_t) {
  return std::make_unique<DoughnutSeriesInfo>(view, this);
}

void PieChartRenderer::Layout(ChartDrawContext* dc) {
  SyncSeries(dc);
  int32_t mx = view->insets.hMargin, my = view->insets.vMargin;
  // The margins are taken off both sides here, as PieGridFor expects. Without room for a cell it
  // returns 0 rows and columns, and the series are synced but not laid out.
  PieGrid g = PieGridFor(SeriesRendererCount(), box.width - 2 * mx, box.height - 2 * my, mx, my);
  rows = g.rows;
  columns = g.columns;
  if (rows >= 1 && columns >= 1 && largestSum > 0) LayoutSeries(dc);
}

void PieChartRenderer::Draw(ChartDrawContext* dc) {
  // The layout must come first, as it sets the grid and polygons tested and painted below. Slices,
  // leader lines and labels then follow in that order, so labels end up on top.
  LayoutIfDirty(dc);
  if (!HasRoom()) return;
  if (plotArea) DrawOwnFrame(dc, plotArea->frame);
  if (rows >= 1 && columns >= 1 && largestSum > 0) {
    DrawSeries(dc);
    DrawLeaderLines(dc);
    DrawDataLabels(dc);
  }
}

bool DoughnutChartRenderer::FitsHole() const {
  return 2 * view->insets.hMargin < box.width && 2 * view->insets.vMargin < box.height && largestSum > 0;
}

int PieSeriesInfo::IsKindOf(EngineString name) {
  if (StrEqualsCString(&name, "PieSeriesInfo")) {
    // On a match the name is released here; otherwise it is handed on to the base unreleased, so
    // it must not be touched after that call. Doughnut and bubble series inherit this answer.
    StrRelease(&name);
    return 1;
  }
  return xlsObj::IsKindOf(name);
}

void PieSeriesInfo::Sync(ChartSeries* s) {
  // The base call comes first because it sets the number of entries that the polygons are sized
  // by.
  SeriesRenderer::Sync(s);
  sum = s ? Finite(s->AbsSum()) : 0;
  polygons.assign(entries.size(), std::vector<EnginePoint>());
}

// Each pie takes its own cell of the grid, so that every series shows
// inside the plot area.
void PieSeriesInfo::Layout(ChartDrawContext* dc) {
  auto* pie = static_cast<PieChartRenderer*>(renderer);
  if (!series || !pie || pie->rows < 1 || pie->columns < 1) return;
  int32_t mx = view->insets.hMargin, my = view->insets.vMargin;
  int32_t n = pie->SeriesRendererCount();
  // The series' order picks its cell; a negative order counts as the first.
  int32_t k = std::max(series->plotArea ? series->plotArea->OrderOf(series) : 0, 0);
  int32_t w = pie->box.width - 2 * mx, h = pie->box.height - 2 * my;
  // Same formula as in PieGridFor, so the cells match the grid it chose.
  int32_t cw = (w + mx) / pie->columns - mx, ch = (h + my) / pie->rows - my;
  int32_t row = k / pie->columns, col = k % pie->columns;
  pieBox = ChartBox{pie->box.x + mx + col * (cw + mx), pie->box.y + my + row * (ch + my), cw, ch};
  int32_t inLastRow = n - (pie->rows - 1) * pie->columns;
  // Centres an incomplete last row: 5 pies in 3 columns leave 2 in the last row, which move right
  // by half a cell.
  if (row == pie->rows - 1 && inLastRow < pie->columns) pieBox.x += (pie->columns - inLastRow) * (cw + mx) / 2;
  MakeSquare(&pieBox);
  if (series->plotArea && series->plotArea->pieInset && pie->largestSum > 0) {
    double size = pieBox.width;
    // Scales the diameter by the series' share of the largest sum: a pie 200 wide with half that
    // sum shrinks by 50 on each side to 100.
    int32_t shrink = ChartTrunc((size - sum / pie->largestSum * size) * 0.5);
    pieBox.x += shrink, pieBox.y += shrink;
    pieBox.width -= 2 * shrink, pieBox.height -= 2 * shrink;
  }
  LayoutSlices(dc);
}

void PieSeriesInfo::LayoutSlices(ChartDrawContext*) {
  // Old outlines are dropped before the early return, so a series whose sum is 0 has nothing for
  // Draw to paint.
  polygons.assign(entries.size(), std::vector<EnginePoint>());
  if (!series || !(sum > 0)) return;
  double angle = (series->plotArea ? series->plotArea->firstSliceAngle : 0) + kTwelveOClock;
  for (size_t i = 0; i < entries.size(); i++) {
    // Negative values take up room by their magnitude: 1, -1 and 2 with a sum of 4 sweep 90, 90
    // and 180 degrees.
    double sweep = std::fabs(entries[i]->point->Value()) / sum * kFullTurn;
    if (!std::isfinite(sweep)) sweep = 0;
    SlicePolygon(int32_t(i), angle, sweep);
    angle += sweep;
    // LabelAnchor reads the polygon's first point without a check, so an empty one must be kept
    // from it.
    if (entries[i]->label && !polygons[i].empty()) {
      int32_t ax, ay, bx, by;
      LabelAnchor(int32_t(i), &ax, &ay, &bx, &by);
      entries[i]->label->PlaceWedge(view, entries[i]->point, ax, ay, bx, by);
    }
  }
}

void PieSeriesInfo::SlicePolygon(int32_t i, double angle, double sweep) {
  WedgePolygon(pieBox, angle, sweep, series ? series->explosion : 0, true, &polygons[size_t(i)]);
}

// Point 0 is the centre, and the one halfway through the list lies near the middle of the arc. The
// polygon must not be empty.
void PieSeriesInfo::LabelAnchor(int32_t i, int32_t* ax, int32_t* ay, int32_t* bx, int32_t* by) const {
  const std::vector<EnginePoint>& p = polygons[size_t(i)];
  size_t n = p.size();
  *ax = p[0].x, *ay = p[0].y;
  *bx = p[n / 2].x, *by = p[n / 2].y;
}

void PieSeriesInfo::Draw(ChartDrawContext* dc) {
  if (!dc) return;
  for (size_t i = 0; i < entries.size() && i < polygons.size(); i++) {
    if (polygons[i].empty()) continue;
    const ChartPoint& p = *entries[i]->point;
    const XlsPen& line = p.Format().line;
    dc->pen.Set(line.style, line.colour, line.width, 0);
    view->PointBrush(dc, p);
    dc->Polygon(polygons[i].data(), int32_t(polygons[i].size()));
  }
}

void DoughnutSeriesInfo::Layout(ChartDrawContext* dc) {
  auto* pie = static_cast<PieChartRenderer*>(renderer);
  if (!series || !pie) return;
  int32_t mx = view->insets.hMargin, my = view->insets.vMargin;
  pieBox = ChartBox{pie->box.x + mx, pie->box.y + my, pie->box.width - 2 * mx, pie->box.height - 2 * my};
  MakeSquare(&pieBox);
  int32_t n = pie->SeriesRendererCount();
  int32_t k = std::max(series->plotArea ? series->plotArea->OrderOf(series) : 0, 0);
  int32_t hole = series->plotArea ? series->plotArea->holeSize : 50;
  // Needed before LayoutSlices, because SlicePolygon reads it for each segment.
  ringWidth = DoughnutRingWidth(pieBox.width, series->explosion, hole, n);
  // The last series in order is outermost. With 3 rings of width 20 the first shrinks by 40 on
  // each side, the second by 20 and the third not at all.
  int32_t shrink = ChartClamp32(int64_t(ringWidth) * (n - k - 1));
  if (shrink < 0) shrink = 0;
  pieBox.x += shrink, pieBox.y += shrink;
  pieBox.width -= 2 * shrink, pieBox.height -= 2 * shrink;
  LayoutSlices(dc);
}

void DoughnutSeriesInfo::SlicePolygon(int32_t i, double angle, double sweep) {
  RingSegmentPolygon(pieBox, angle, sweep, series ? series->explosion : 0, ringWidth, &polygons[size_t(i)]);
}

// The outline runs along the outer arc and back along the inner one, so three quarters through it
// lies near the middle of the inner arc and one quarter near that of the outer. With 8 points
// these are points 6 and 2.
void DoughnutSeriesInfo::LabelAnchor(int32_t i, int32_t* ax, int32_t* ay, int32_t* bx, int32_t* by) const {
  const std::vector<EnginePoint>& p = polygons[size_t(i)];
  size_t n = p.size();
  *ax = p[n * 75 / 100].x, *ay = p[n * 75 / 100].y;
  *bx = p[n * 25 / 100].x, *by = p[n * 25 / 100].y;
}

void BubbleSeriesInfo::Layout(ChartDrawContext*) {
  polygons.assign(entries.size(), std::vector<EnginePoint>());
  auto* axes = dynamic_cast<AxisChartRenderer*>(renderer);
  if (!series || !axes) return;
  AxisView* cat = axes->CategoryAxisOf(*series);
  AxisView* val = axes->ValueAxisOf(*series);
  if (!cat || !val) return;
  int32_t shorter = std::min(std::abs(cat->Length()), std::abs(val->Length()));
  // The largest size is sought over all series of the plot, which makes bubbles comparable between
  // series. The first size is taken as it is, so the result is negative when all sizes are, and
  // BubbleDiameter then gives 0.
  double largest = 0;
  bool first = true;
  ChartPlotArea* plot = series->plotArea;
  for (int32_t s = 0; plot && s < plot->SeriesCount(); s++) {
    ChartSeries* other = plot->Series(s);
    for (int32_t j = 0; other && j < other->PointCount(); j++) {
      ChartPoint* p = other->Point(j);
      if (!p) continue;
      double size = Finite(p->BubbleSize());
      if (first || size > largest) largest = size;
      first = false;
    }
  }
  int32_t ratio = plot ? plot->bubbleSizeRatio : 100;
  pieBox = ChartBox{};
  for (size_t i = 0; i < entries.size(); i++) {
    ChartPoint* p = entries[i]->point;
    int32_t x = cat->ValuePos(p->XValue()), y = val->ValuePos(p->Value());
    int32_t m = BubbleDiameter(p->BubbleSize(), largest, ratio, shorter);
    ChartBox b{x - m / 2, y - m / 2, m, m};
    // A full turn without the centre point makes a circle around the point's position.
    WedgePolygon(b, kTwelveOClock, kFullTurn, 0, false, &polygons[i]);
    if (entries[i]->label) entries[i]->label->PlacePoint(view, p, x, y, m / 2);
  }
}

// Besides the labels, the visitor gets the bounding box of each bubble outline, found from its
// smallest and largest coordinates.
void BubbleSeriesInfo::VisitLabels(const LabelVisitor& visit) const {
  SeriesRenderer::VisitLabels(visit);
  for (const auto& poly : polygons) {
    if (poly.empty()) continue;
    int32_t l = poly[0].x, t = poly[0].y, r = l, b = t;
    for (const EnginePoint& p : poly) l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
    visit(ChartBox{l, t, ChartClamp32(int64_t(r) - l), ChartClamp32(int64_t(b) - t)});
  }
}

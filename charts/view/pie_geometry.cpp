/*
 * Computes pie, ring and bubble outlines in whole pixels from boxes, angles and percentages,
 * without any state. A grid is chosen for several pies, each cell is made square, and WedgePolygon
 * walks the arc in steps that depend on the box width. RingSegmentPolygon builds on that outline
 * and adds the inner arc in the opposite direction, so that the points form one closed loop.
 */
#include "charts/view/pie_geometry.h"

#include "runtime/base/engine_math.h"

namespace {

constexpr int32_t kLargestStep = 12;
constexpr int32_t kSmallestStep = 3;
constexpr double kFullTurn = 360;
// Angles beyond this are not a pie's: they would only slow the sine's reduction.
constexpr double kAngleLimit = 1e6;

// Half a pixel is added before truncation to round positive coordinates: 10.6 becomes 11.
void AppendArcPoint(std::vector<EnginePoint>* out, double r, double a, double cx, double cy) {
  EnginePoint p;
  p.x = ChartTrunc(r * CosDegrees(a) + cx + 0.5);
  p.y = ChartTrunc(r * SinDegrees(a) + cy + 0.5);
  out->push_back(p);
}

bool SaneAngles(double angle, double* sweep) {
  // The negated range test also rejects a NaN angle, and comparing the sweep with itself rejects a
  // NaN sweep. An infinite sweep passes and is clamped below.
  if (!(angle > -kAngleLimit && angle < kAngleLimit) || !(*sweep == *sweep)) return false;
  if (*sweep < 0) *sweep = 0;
  if (*sweep > kFullTurn) *sweep = kFullTurn;
  return true;
}

}  // namespace

void MakeSquare(ChartBox* b) {
  // A box of 100 by 60 moves 20 to the right and becomes 60 wide.
  if (b->height < b->width) {
    b->x += (b->width - b->height) / 2;
    b->width = b->height;
  } else {
    b->y += (b->height - b->width) / 2;
    b->height = b->width;
  }
}

PieGrid PieGridFor(int32_t n, int32_t width, int32_t height, int32_t mx, int32_t my) {
  PieGrid best;
  int32_t bestCell = 0;
  for (int32_t r = 1; r <= n; r++) {
    // Columns are n / r rounded up: 3 pies in 2 rows need 2 columns. Adding one margin before
    // dividing accounts for gaps between cells only: width 320, margin 10 and 3 columns give cells
    // of 100.
    int32_t c = (n + r - 1) / r;
    int32_t a = (width + mx) / c - mx, b = (height + my) / r - my;
    int32_t cell = a < b ? a : b;
    if (cell > bestCell) {
      bestCell = cell;
      best.rows = r;
      best.columns = c;
    }
  }
  return best;
}

int32_t PieArcStep(int32_t width) {
  // Wider pies get finer steps: width 100 gives 7 degrees, and from width 180 on the step stays at
  // 3.
  int32_t tw = width / 20;
  if (tw < 0) return kLargestStep;
  int32_t step = kLargestStep - tw;
  return step < kSmallestStep ? kSmallestStep : step;
}

void WedgePolygon(const ChartBox& box, double angle, double sweep, int32_t explosion, bool withCentre,
                  std::vector<EnginePoint>* out) {
  out->clear();
  if (!SaneAngles(angle, &sweep)) return;
  ChartBox b = box;
  if (explosion != 0) {
    // The circle shrinks by as much as it will be pushed outwards, which keeps it about inside the
    // original box. Width 200 with explosion 10 gives a shift of 10 and a width of 180.
    int64_t e = int64_t(explosion) * b.width + b.width / 2;
    int32_t shrink = ChartClamp32(e / 200);
    b.x += shrink, b.y += shrink;
    b.width -= 2 * shrink, b.height -= 2 * shrink;
    double m = angle + sweep / 2;
    b.x += ChartTrunc(shrink * CosDegrees(m) + 0.5);
    b.y += ChartTrunc(shrink * SinDegrees(m) + 0.5);
  }
  int32_t r = b.width / 2;
  double cx = double(b.x) + r, cy = double(b.y) + r;
  if (withCentre) out->push_back(EnginePoint{ChartTrunc(cx), ChartTrunc(cy)});
  int32_t step = PieArcStep(b.width);
  for (int32_t j = 0;; j++) {
    double at = double(j) * step;
    // The last point is held to the exact end of the sweep: sweep 20 with step 7 gives 0, 7, 14
    // and 20 degrees. A sweep of 0 gives one arc point.
    AppendArcPoint(out, r, angle + (at < sweep ? at : sweep), cx, cy);
    if (at >= sweep) break;
  }
}

void RingSegmentPolygon(const ChartBox& box, double angle, double sweep, int32_t explosion, int32_t ringWidth,
                        std::vector<EnginePoint>* out) {
  WedgePolygon(box, angle, sweep, explosion, false, out);
  if (out->empty()) return;
  // WedgePolygon clamped only its own copy of the sweep, so the inner arc has to repeat it to
  // match the outer one. A NaN has already led to the empty return above.
  if (sweep < 0) sweep = 0;
  if (sweep > kFullTurn) sweep = kFullTurn;
  double ri = box.width / 2 - ringWidth;
  if (ri < 0) ri = 0;
  double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  int32_t step = PieArcStep(box.width);
  for (int32_t j = 0;; j++) {
    double a = angle + sweep - double(j) * step;
    // Stops short of the start angle, which is then added exactly once after the loop: sweep 20
    // with step 7 gives 20, 13, 6, then 0.
    if (!(a > angle)) break;
    AppendArcPoint(out, ri, a, cx, cy);
  }
  AppendArcPoint(out, ri, angle, cx, cy);
}

int32_t DoughnutRingWidth(int32_t width, int32_t explosion, int32_t hole, int32_t n) {
  if (n < 1) return 0;
  // The explosion and then the hole are taken off the diameter, and the rest is split over both
  // sides of n rings. Width 200, no explosion, hole 50 and 2 rings: d is 199, the hole takes 100,
  // and 99 / 4 gives 24.
  int64_t d = width - (int64_t(explosion) * width + width / 2) / 100;
  int64_t ring = (d - (int64_t(hole) * d + d / 2) / 100) / (2 * int64_t(n));
  return ChartClamp32(ring);
}

int32_t BubbleDiameter(double size, double largest, int32_t ratio, int32_t shorterAxis) {
  if (!(largest > 0) || !(size > -kAngleLimit * 1e300 && size < kAngleLimit * 1e300)) return 0;
  double share = size / largest;
  if (!(share > 0)) return 0;
  if (share > 1) share = 1;
  // The diameter, not the area, follows the size: at ratio 100 and a shorter axis of 400 the
  // largest bubble is 100 wide and one of half the size 50.
  int32_t m = ChartTrunc(share * ratio * 0.01 * shorterAxis * 0.25);
  return m < 0 ? 0 : m;
}

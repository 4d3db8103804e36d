/*
 * Fills and extends the point lists that outlines are assembled from, and turns adjust values and
 * angles into numbers for them. The two ellipse functions test the box before computing any point
 * and leave an empty list on failure, so a caller may ignore the result and look at the count.
 * FirstArcPoint and AppendSampled read a list that already exists instead of computing an arc
 * anew.
 */
#include "shapes/presets/preset_support.h"

#include "graphics/bitmap/ellipse.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "runtime/state/engine_state.h"

bool SetPoints(DynArray* list, const double* xy, int32_t n) {
  if (!PointListResize(list, n)) return false;
  for (int32_t i = 0; i < n; ++i) PutPoint(list, i, xy[2 * i], xy[2 * i + 1]);
  return true;
}

namespace {

bool BoxFits(int32_t w, int32_t h) {
  return w <= kMostPresetEllipse && w >= -kMostPresetEllipse && h <= kMostPresetEllipse &&
         h >= -kMostPresetEllipse;
}

}  // namespace

bool PresetArc(DynArray* list, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep) {
  if (!BoxFits(w, h)) {
    list->Resize(0);
    g_EngineStatus = kShapeFailedStatus;
    return false;
  }
  EllipseArcPoints(list, x, y, w, h, start, sweep);
  return true;
}

bool PresetEllipse(DynArray* list, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!BoxFits(w, h)) {
    list->Resize(0);
    g_EngineStatus = kShapeFailedStatus;
    return false;
  }
  EllipsePolygon(list, x, y, w, h);
  return true;
}

double AspectX(const PageShape* s) { return s->height < s->width ? double(s->height) / double(s->width) : 1.0; }
double AspectY(const PageShape* s) { return s->width < s->height ? double(s->width) / double(s->height) : 1.0; }

// n counts from 1. Storing the default leaves adjustSet alone, so a later call with another
// fallback replaces it.
double XmlAdjust(PageShape* s, int32_t n, int32_t fallback) {
  if (!s->adjustSet[n - 1]) s->adjust[n - 1] = fallback;
  return s->adjust[n - 1] * 1e-5;
}

// Sine and cosine of an angle in degrees, exact where they are 0, 1/2 or 1.
void DegreesSinCos(double degrees, double* s, double* c) {
  double a = degrees - 360.0 * double(int64_t(degrees / 360.0));
  if (a < 0) a += 360.0;
  const double nearest = double(int64_t(a / 30.0 + 0.5)) * 30.0;
  if (a - nearest < 1e-9 && nearest - a < 1e-9) {
    // The entry 2, which no sine or cosine can reach, marks a value to compute: at 30 degrees the
    // sine is 0.5 from the table and the cosine comes from MathCos.
    static constexpr double kSin[12] = {0, 0.5, 2, 1, 2, 0.5, 0, -0.5, 2, -1, 2, -0.5};
    static constexpr double kCos[12] = {1, 2, 0.5, 0, -0.5, 2, -1, 2, -0.5, 0, 0.5, 2};
    const int32_t i = int32_t(nearest / 30.0) % 12;
    const double r = DegToRad(a);
    *s = kSin[i] != 2 ? kSin[i] : MathSin(r);
    *c = kCos[i] != 2 ? kCos[i] : MathCos(r);
    return;
  }
  const double r = DegToRad(a);
  *s = MathSin(r);
  *c = MathCos(r);
}


bool FirstArcPoint(const DynArray* polygon, int32_t start, int32_t sweep, EnginePoint* out) {
  int64_t s = NormalizeAngle16(start);
  const int64_t g = NormalizeAngle16(sweep);
  if (s < 0) s += 5760;
  const int64_t c = PointCount(polygon);
  // With 360 points a sweep of 10 gives 10 * 360 / 5760 = 0 points and so false; a start of 1440
  // picks index 90.
  if (g <= 0 || g * c / 5760 == 0) return false;
  int64_t index = s * c / 5760;
  if (index >= c) index = 0;
  *out = *PointAt(polygon, int32_t(index));
  return true;
}

void AppendPoint(DynArray* list, double x, double y) {
  const int32_t n = PointCount(list);
  if (PointListResize(list, n + 1)) PutPoint(list, n, x, y);
}

// Reversed sampling starts at the last index, so it can take other points: of 8 with step 3 it
// takes 7, 4, 1 instead of 0, 3, 6.
void AppendSampled(DynArray* list, const DynArray* source, int32_t step, bool reversed) {
  if (step < 1) step = 1;
  const int32_t m = PointCount(source), add = SampledCount(m, step), n = PointCount(list);
  if (add == 0 || !PointListResize(list, n + add)) return;
  for (int32_t k = 0; k < add; ++k) *PointAt(list, n + k) = *PointAt(source, reversed ? m - 1 - k * step : k * step);
}

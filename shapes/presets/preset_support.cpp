#include "shapes/presets/preset_support.h"

#include "graphics/bitmap/ellipse.h"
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

double XmlAdjust(PageShape* s, int32_t n, int32_t fallback) {
  if (!s->adjustSet[n - 1]) s->adjust[n - 1] = fallback;
  return s->adjust[n - 1] * 1e-5;
}

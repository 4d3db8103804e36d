#pragma once
// Small helpers the preset builders share.
#include <cstdint>

#include "shapes/core/page_shape.h"

// Ellipses of the builders wider or higher than this (geometry units; the
// spaces are at most 1440) come only from absurd adjust values: they would
// need millions of points, so the part is left out.
constexpr int32_t kMostPresetEllipse = 1 << 15;

inline void PutPoint(DynArray* list, int32_t i, double x, double y) { PointFromDoubles(PointAt(list, i), x, y); }

// Sizes the list and stores the points given as (x, y) pairs of doubles.
bool SetPoints(DynArray* list, const double* xy, int32_t n);

// EllipseArcPoints with a guard on the box: false (the list emptied and the
// status word set) when the box is beyond kMostPresetEllipse.
bool PresetArc(DynArray* list, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep);
bool PresetEllipse(DynArray* list, int32_t x, int32_t y, int32_t w, int32_t h);

// A shape's aspect factors: kx = h / w when h < w, else 1; ky = w / h when
// w < h, else 1.
double AspectX(const PageShape* s);
double AspectY(const PageShape* s);

// An XML adjust value's fraction (1/100000), the default stored first when
// the value is unset.
double XmlAdjust(PageShape* s, int32_t n, int32_t fallback);

// Sine and cosine of an angle in degrees, exact where they are 0, 1/2 or 1
// (so points on the axes and at 30-degree steps land where they should).
void DegreesSinCos(double degrees, double* s, double* c);

// The first point that EllipseArcPoints would give for the start and a
// positive sweep, taken from the box's polygon computed once; false when
// that arc has no point.
bool FirstArcPoint(const DynArray* polygon, int32_t start, int32_t sweep, EnginePoint* out);

// A point list of a builder's own, released when it goes out of scope.
struct WorkList {
  WorkList() { list.Init(); }
  ~WorkList() { list.Destroy(); }
  WorkList(const WorkList&) = delete;
  WorkList& operator=(const WorkList&) = delete;
  int32_t Count() const { return PointCount(&list); }
  EnginePoint First() const { return Count() ? *PointAt(&list, 0) : EnginePoint{}; }
  EnginePoint Last() const { return Count() ? *PointAt(&list, Count() - 1) : EnginePoint{}; }
  EnginePoint At(int32_t i) const { return *PointAt(&list, i); }

  PointList list;
};

// Appends one point (a double pair truncated toward zero).
void AppendPoint(DynArray* list, double x, double y);
inline void AppendPoint(DynArray* list, const EnginePoint& p) { AppendPoint(list, p.x, p.y); }
// Appends the source's points of index 0, step, 2 step, ... (all for step
// 1); reversed walks them from the last point down.
void AppendSampled(DynArray* list, const DynArray* source, int32_t step, bool reversed = false);
// ceil(n / step): how many points AppendSampled takes of n.
inline int32_t SampledCount(int32_t n, int32_t step) { return n > 0 ? (n + step - 1) / step : 0; }

/*
 * Cuts a line through integer points into the "on" pieces of a dash pattern and passes each to a
 * callback. All checks come before the first piece, so a false result means nothing was emitted.
 * The position in the pattern carries over from segment to segment, so dashes continue around
 * corners.
 */
#include "pdf/render/pdf_dash_split.h"

#include <cmath>

namespace {

struct Segment {
  double ax, ay, dx, dy, length;
  PathPoint At(double along) const {
    const double t = along / length;
    return {int32_t(std::lround(ax + dx * t)), int32_t(std::lround(ay + dy * t))};
  }
};

Segment SegmentOf(PathPoint a, PathPoint b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  return {double(a.x), double(a.y), dx, dy, std::hypot(dx, dy)};
}

}  // namespace

bool PdfDashSplit(const PathPoint* points, int32_t count, const double* dash, int32_t entries, double phase,
                  bool dots, PdfDashEmit emit, void* context) {
  if (!points || count < 2 || !dash || entries <= 0 || !emit) return false;
  double period = 0;
  for (int32_t i = 0; i < entries; ++i) {
    if (!(dash[i] >= 0) || !std::isfinite(dash[i])) return false;
    period += dash[i];
  }
  // An odd pattern runs twice to a whole period: [3] is 3 on, 3 off.
  const int32_t cycle = entries % 2 ? entries * 2 : entries;
  if (entries % 2) period *= 2;
  if (!(period > 0) || !std::isfinite(period)) return false;
  double length = 0;
  for (int32_t i = 0; i + 1 < count; ++i) length += SegmentOf(points[i], points[i + 1]).length;
  // An upper estimate that refuses huge outputs: length 100 with [3 2] and two points gives (20 +
  // 1) * 1 + 2 = 23.
  const double pieces = (length / period + 1) * (cycle / 2) + count;
  if (!(pieces <= double(kPdfMaxDashPieces))) return false;

  // A negative phase wraps around: -1 with [3 2] becomes 4, which starts one unit into the gap.
  double into = std::isfinite(phase) ? std::fmod(phase, period) : 0;
  if (into < 0) into += period;
  int32_t index = 0;
  for (int32_t steps = 0; steps < cycle && into > 0 && into >= dash[index % entries]; ++steps) {
    into -= dash[index % entries];
    index = (index + 1) % cycle;
  }
  double remaining = dash[index % entries] - into;
  if (remaining < 0) remaining = 0;
  auto dot = [&](const Segment& s, double along) {
    const PathPoint from = s.At(along);
    PathPoint to = s.At(along + 1 <= s.length ? along + 1 : s.length);
    if (to.x == from.x && to.y == from.y) to.x += 1;
    emit(context, from, to);
  };
  bool started = false;
  for (int32_t i = 0; i + 1 < count; ++i) {
    const Segment s = SegmentOf(points[i], points[i + 1]);
    // At divides by the length, so repeated points are skipped.
    if (!(s.length > 0)) continue;
    // A dash of no length where the line starts.
    if (!started && remaining == 0 && index % 2 == 0 && dots) dot(s, 0);
    started = true;
    double along = 0;
    for (;;) {
      const double step = remaining < s.length - along ? remaining : s.length - along;
      if (index % 2 == 0 && step > 0) {
        const PathPoint from = s.At(along), to = s.At(along + step);
        if (from.x != to.x || from.y != to.y) emit(context, from, to);
      }
      along += step;
      remaining -= step;
      if (remaining > 0) break;  // the segment ends inside this entry
      index = (index + 1) % cycle;
      remaining = dash[index % entries];
      if (remaining == 0 && index % 2 == 0 && dots) dot(s, along);
      // An entry that ends exactly at the corner leaves the next one to the following segment;
      // entries of no length are used up here first.
      if (along >= s.length && remaining > 0) break;
    }
  }
  return true;
}

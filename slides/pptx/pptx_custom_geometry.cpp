// A custom geometry as the free polygon's vertices and segment kinds.
//
// The polygon knows two segment kinds, 1 a straight segment to the next
// vertex and anything else a cubic Bezier over the next three, and no
// figures: its vertices form one chain. The geometry's paths are therefore
// written as one chain in which a close is a straight segment back to the
// figure's start and a move is a straight segment to the next figure.
// The polygon also stretches its vertices' extent over its box, so the box
// becomes the vertices' bounds (their own placement within the shape kept
// by moving the box, turned and flipped about the shape's centre).
#include <cmath>
#include <cstring>
#include <limits>

#include "slides/pptx/pptx_convert.h"

namespace {

constexpr int32_t kSegArcTo = 1, kSegCubic = 2, kSegLine = 3, kSegMove = 4, kSegQuad = 5, kSegClose = 6;
constexpr int32_t kStraight = 1, kCurve = 0;
constexpr int32_t kMaxPaths = 3;
constexpr int32_t kPointsPerCurve = 3;

int32_t Clamp32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < -std::numeric_limits<int32_t>::max()) return -std::numeric_limits<int32_t>::max();
  return int32_t(v);
}

int32_t RoundClamped(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483647.0) return -std::numeric_limits<int32_t>::max();
  return int32_t(std::lround(v));
}

// The polygon's segment kinds for the points the path conversion appends,
// walking the same paths and records it walks; the number of points they
// account for goes to *total.
std::vector<int32_t> PolygonKinds(const DmlCustomGeometry* geometry, int64_t* total) {
  std::vector<int32_t> kinds;
  int64_t points = 0;
  for (int32_t i = 0; i < geometry->paths.Count() && i < kMaxPaths; i++) {
    const DmlGeomPath* path = geometry->paths[i];
    int32_t first = 0;
    if (i > 0 && !path->stroke) {
      if (path->segments.Count() < 2) break;
      first = path->segments.Count() - 2;
    }
    for (int32_t k = first; k < path->segments.Count(); k++) {
      const DmlPathSegment* s = path->segments[k];
      const int64_t n = int64_t(s->points.size() / 2);
      switch (s->kind) {
        case kSegMove:
          // Every move point after the first point of the chain is reached
          // by a straight segment.
          kinds.insert(kinds.end(), size_t(points > 0 ? n : (n > 0 ? n - 1 : 0)), kStraight);
          points += n;
          break;
        case kSegLine:
        case kSegQuad:
          kinds.insert(kinds.end(), size_t(n), kStraight);
          points += n;
          break;
        case kSegCubic:
          kinds.insert(kinds.end(), size_t(n / kPointsPerCurve), kCurve);
          // Points short of a whole curve are joined by straight segments.
          kinds.insert(kinds.end(), size_t(n % kPointsPerCurve), kStraight);
          points += n;
          break;
        case kSegClose:
          if (points > 0) {
            kinds.push_back(kStraight);
            points += 1;
          }
          break;
        case kSegArcTo:
        default: break;
      }
    }
  }
  *total = points;
  return kinds;
}

}  // namespace

void PptxApplyCustomGeometry(QbShape* shape, DmlCustomGeometry* geometry) {
  if (!shape || !geometry || shape->width < 0 || shape->height < 0) return;
  int64_t expected = 0;
  std::vector<int32_t> kinds = PolygonKinds(geometry, &expected);
  std::vector<int32_t> points, pathKinds;
  int32_t count = 0;
  DmlBuildShapePath(geometry, shape->width, shape->height, &points, &pathKinds, &count);
  int64_t pairs = int64_t(points.size() / 2);
  if (pairs == 0) return;
  if (pairs != expected) {
    // Not the walk expected: the conversion's own kinds, a close drawn straight.
    kinds = pathKinds;
    for (int32_t& k : kinds)
      if (k != kCurve) k = kStraight;
  }
  if (count > 0 && count < pairs) pairs = count;
  int64_t minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
  for (int64_t i = 1; i < pairs; i++) {
    const int64_t px = points[size_t(2 * i)], py = points[size_t(2 * i + 1)];
    minX = px < minX ? px : minX, maxX = px > maxX ? px : maxX;
    minY = py < minY ? py : minY, maxY = py > maxY ? py : maxY;
  }
  for (int64_t i = 0; i < pairs; i++) {
    points[size_t(2 * i)] = Clamp32(points[size_t(2 * i)] - minX);
    points[size_t(2 * i + 1)] = Clamp32(points[size_t(2 * i + 1)] - minY);
  }
  const int32_t kindCount = int32_t(kinds.size());
  if (!shape->vertices.Resize(int32_t(pairs * 8)) || !shape->segments.Resize(kindCount * 4)) {
    shape->vertices.Resize(0);
    shape->segments.Resize(0);
    return;
  }
  std::memcpy(shape->vertices.At(0), points.data(), size_t(pairs) * 8);
  if (kindCount) std::memcpy(shape->segments.At(0), kinds.data(), size_t(kindCount) * 4);
  shape->vertexCount = int32_t(pairs);

  // The box shrinks or grows to the vertices' bounds; its centre moves as
  // the shape's rotation (then its flips) about the old centre move it.
  const double oldCx = double(shape->x) + double(shape->width) / 2;
  const double oldCy = double(shape->y) + double(shape->height) / 2;
  const int32_t width = Clamp32(maxX - minX), height = Clamp32(maxY - minY);
  double dx = double(shape->x) + double(minX) + double(width) / 2 - oldCx;
  double dy = double(shape->y) + double(minY) + double(height) / 2 - oldCy;
  if (shape->rotation) {
    const double r = double(shape->rotation) * 3.14159265358979323846 / 180.0;
    const double rx = dx * std::cos(r) - dy * std::sin(r), ry = dx * std::sin(r) + dy * std::cos(r);
    dx = rx, dy = ry;
  }
  if (shape->flipH) dx = -dx;
  if (shape->flipV) dy = -dy;
  shape->x = RoundClamped(oldCx + dx - double(width) / 2);
  shape->y = RoundClamped(oldCy + dy - double(height) / 2);
  shape->width = width;
  shape->height = height;
  shape->Recenter();
}

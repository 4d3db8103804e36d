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
// A straight segment between figures would show in the outline, so a
// shape of several figures with a line is drawn as its fill without the
// line, followed by one outline-only polygon per figure.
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

}  // namespace

PptxPolygonPlan PptxPlanCustomGeometry(const DmlCustomGeometry* geometry) {
  // The polygon's segment kinds for the points the path conversion
  // appends, walking the same paths and records it walks.
  PptxPolygonPlan plan;
  if (!geometry) return plan;
  int64_t points = 0;
  plan.figures.push_back(PptxFigure{0, 0, 1});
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
        case kSegMove: {
          // Every move point after the first point of the chain is reached
          // by a straight segment; the figure starts at the last of them.
          const int64_t jumps = points > 0 ? n : (n > 0 ? n - 1 : 0);
          plan.kinds.insert(plan.kinds.end(), size_t(jumps), kStraight);
          points += n;
          if (n > 0) {
            const PptxFigure f{points - 1, int64_t(plan.kinds.size()), n};
            if (points == n) plan.figures.back() = f;  // the chain's first figure
            else plan.figures.push_back(f);
          }
          break;
        }
        case kSegLine:
        case kSegQuad:
          plan.kinds.insert(plan.kinds.end(), size_t(n), kStraight);
          points += n;
          break;
        case kSegCubic:
          plan.kinds.insert(plan.kinds.end(), size_t(n / kPointsPerCurve), kCurve);
          // Points short of a whole curve are joined by straight segments.
          plan.kinds.insert(plan.kinds.end(), size_t(n % kPointsPerCurve), kStraight);
          points += n;
          break;
        case kSegClose:
          if (points > 0) {
            plan.kinds.push_back(kStraight);
            points += 1;
          }
          break;
        case kSegArcTo:
        default: break;
      }
    }
  }
  plan.points = points;
  return plan;
}

namespace {

// Moves a box of the given size, placed at (x + dx0, y + dy0) inside the
// shape's unturned box, to where the shape's rotation and then its flips
// about its centre take it; the new top-left corner.
void PlaceInside(const QbShape* shape, int64_t dx0, int64_t dy0, int32_t width, int32_t height, int32_t* x,
                 int32_t* y) {
  const double oldCx = double(shape->x) + double(shape->width) / 2;
  const double oldCy = double(shape->y) + double(shape->height) / 2;
  double dx = double(shape->x) + double(dx0) + double(width) / 2 - oldCx;
  double dy = double(shape->y) + double(dy0) + double(height) / 2 - oldCy;
  if (shape->rotation) {
    const double r = double(shape->rotation) * 3.14159265358979323846 / 180.0;
    const double rx = dx * std::cos(r) - dy * std::sin(r), ry = dx * std::sin(r) + dy * std::cos(r);
    dx = rx, dy = ry;
  }
  if (shape->flipH) dx = -dx;
  if (shape->flipV) dy = -dy;
  *x = RoundClamped(oldCx + dx - double(width) / 2);
  *y = RoundClamped(oldCy + dy - double(height) / 2);
}

// Stores vertices (shifted to start at 0, 0) and kinds into the shape and
// fits its box to them; false when the buffers could not grow.
bool StorePolygon(QbShape* shape, std::vector<int32_t>* points, int64_t pairs, const int32_t* kinds,
                  int32_t kindCount) {
  int64_t minX = (*points)[0], maxX = (*points)[0], minY = (*points)[1], maxY = (*points)[1];
  for (int64_t i = 1; i < pairs; i++) {
    const int64_t px = (*points)[size_t(2 * i)], py = (*points)[size_t(2 * i + 1)];
    minX = px < minX ? px : minX, maxX = px > maxX ? px : maxX;
    minY = py < minY ? py : minY, maxY = py > maxY ? py : maxY;
  }
  for (int64_t i = 0; i < pairs; i++) {
    (*points)[size_t(2 * i)] = Clamp32((*points)[size_t(2 * i)] - minX);
    (*points)[size_t(2 * i + 1)] = Clamp32((*points)[size_t(2 * i + 1)] - minY);
  }
  if (!shape->vertices.Resize(int32_t(pairs * 8)) || !shape->segments.Resize(kindCount * 4)) {
    shape->vertices.Resize(0);
    shape->segments.Resize(0);
    shape->vertexCount = 0;
    return false;
  }
  std::memcpy(shape->vertices.At(0), points->data(), size_t(pairs) * 8);
  if (kindCount) std::memcpy(shape->segments.At(0), kinds, size_t(kindCount) * 4);
  shape->vertexCount = int32_t(pairs);
  const int32_t width = Clamp32(maxX - minX), height = Clamp32(maxY - minY);
  int32_t x = 0, y = 0;
  PlaceInside(shape, minX, minY, width, height, &x, &y);
  shape->x = x;
  shape->y = y;
  shape->width = width;
  shape->height = height;
  shape->Recenter();
  return true;
}

}  // namespace

void PptxApplyCustomGeometry(QbShape* shape, DmlCustomGeometry* geometry) {
  if (!shape || !geometry || shape->width < 0 || shape->height < 0) return;
  PptxPolygonPlan plan = PptxPlanCustomGeometry(geometry);
  std::vector<int32_t> points, pathKinds;
  int32_t count = 0;
  DmlBuildShapePath(geometry, shape->width, shape->height, &points, &pathKinds, &count);
  int64_t pairs = int64_t(points.size() / 2);
  if (pairs == 0) return;
  std::vector<int32_t>& kinds = plan.kinds;
  if (pairs != plan.points) {
    // Not the walk expected: the conversion's own kinds, a close drawn straight.
    kinds = pathKinds;
    for (int32_t& k : kinds)
      if (k != kCurve) k = kStraight;
  }
  if (count > 0 && count < pairs) pairs = count;
  StorePolygon(shape, &points, pairs, kinds.data(), int32_t(kinds.size()));
}

void PptxSplitFigureOutlines(PptxSlide* slide, QbShape* shape, const PptxPolygonPlan& plan) {
  if (!slide || !shape || plan.figures.size() < 2) return;
  const int32_t kindCount = shape->segments.Size() / 4;
  if (shape->vertexCount != plan.points || kindCount != int32_t(plan.kinds.size())) return;
  if (shape->line.dashKind == 0 || !(shape->line.widthPoints > 0)) return;  // no outline to split
  const int32_t* kinds = reinterpret_cast<const int32_t*>(shape->segments.At(0));
  std::vector<int32_t> all(size_t(shape->vertexCount) * 2);
  std::memcpy(all.data(), shape->vertices.At(0), all.size() * 4);
  for (size_t f = 0; f < plan.figures.size(); f++) {
    const int64_t v0 = plan.figures[f].firstVertex, k0 = plan.figures[f].firstKind;
    // The figure ends where the next one's jump begins.
    const bool last = f + 1 == plan.figures.size();
    const int64_t v1 = last ? plan.points : plan.figures[f + 1].firstVertex - plan.figures[f + 1].movePoints + 1;
    const int64_t k1 = last ? kindCount : plan.figures[f + 1].firstKind - plan.figures[f + 1].movePoints;
    if (v1 - v0 < 2 || k1 <= k0 || v0 < 0 || v1 > plan.points || k0 < 0 || k1 > kindCount) continue;
    slide->NewShape(&slide->shapes, kQbShapeFreeform2);
    QbShape* o = slide->currentShape;
    if (!o) return;
    o->fromDrawingML = 1;
    o->visible = shape->visible;
    o->x = shape->x, o->y = shape->y, o->width = shape->width, o->height = shape->height;
    o->rotation = shape->rotation, o->flipH = shape->flipH, o->flipV = shape->flipV;
    o->line = shape->line;
    o->line.linePattern = shape->line.linePattern ? new QbLinePattern(*shape->line.linePattern) : nullptr;
    std::vector<int32_t> points(all.begin() + v0 * 2, all.begin() + v1 * 2);
    StorePolygon(o, &points, v1 - v0, kinds + k0, int32_t(k1 - k0));
  }
  // The fill keeps the figures' chain but draws no line of its own.
  shape->line.dashKind = 0;
}

/*
 * Fits a scaled glyph outline to the pixel grid, one axis after the other. AutoHintApplyGlyph
 * carves an AutoHintHints record from caller memory and fills its points. For each axis it then
 * collects straight runs as segments, pairs them into stems, merges them into sorted edges, moves
 * the edges, and carries those moves to the points lying on edges, then between edges, then to the
 * rest. Steps communicate through the hints record and its touch flags, so their order is fixed.
 * AutoHintCollectWidths reuses the first steps to measure stem widths in font units.
 */
#include "fonts/outline/auto_hint_glyph.h"

#include FT_TRIGONOMETRY_H

#include <cstring>
#include <initializer_list>

#include "fonts/outline/auto_hint.h"

namespace {

// A segment starts at this high score and lower is better, so the first real partner at an
// ordinary distance replaces it.
constexpr int32_t kScoreStart = 32000;
// A vector counts as axis-parallel when its long component exceeds twelve times the short one.
constexpr int32_t kDirectionRatio = 12;
constexpr int32_t kQuarterPixel = 16;
// In 1/64 pixel, as are the widths below: an edge further than half a pixel from a blue position
// is not tied to it.
constexpr int32_t kMaxBlueDistance = 32;
constexpr int32_t kCjkMaxStem = 192;  // three pixels
constexpr int32_t kStandardWidthSnap = 40;
constexpr int32_t kMinStandardWidth = 48;
// Angles here divide the full circle into 512 units, so 256 is a half turn, 128 a right angle and
// 64 is 45 degrees.
constexpr int32_t kPi = 256;

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
// Nearest whole pixel in 26.6, halves going up: 95 gives 64, 96 gives 128. Masking also floors
// negative values, so -32 gives 0.
int32_t Round64(int32_t v) { return (v + 32) & ~63; }

// Axis 0 places x coordinates and therefore works with vertical runs; axis 1 places y coordinates
// and works with horizontal ones.
int32_t ScaleOf(const AutoHintHints* h, int dim) { return dim ? h->yScale : h->xScale; }
int32_t DeltaOf(const AutoHintHints* h, int dim) { return dim ? h->yDelta : h->xDelta; }
uint16_t TouchOf(int dim) { return dim ? kPointTouchY : kPointTouchX; }

// U is the coordinate being fitted on the axis, V the one along the run. FontU and FontV read font
// units, Scaled the untouched scaled value, Current the value being moved.
int32_t FontU(const AutoHintPoint& p, int dim) { return dim ? p.fy : p.fx; }
int32_t FontV(const AutoHintPoint& p, int dim) { return dim ? p.fx : p.fy; }
int32_t& Current(AutoHintPoint& p, int dim) { return dim ? p.y : p.x; }
int32_t Scaled(const AutoHintPoint& p, int dim) { return dim ? p.oy : p.ox; }

// Brings an angle difference back into -256..256, so that a turn from 250 to -250 counts as 12
// units and not as -500.
int32_t NormaliseAngle(int32_t a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

// Orientation of the outline: true when it runs anticlockwise around its
// leftmost on-curve point (the fonts' outer contours run clockwise).
bool Reversed(const AutoHintHints* h) {
  int32_t best = kNone, bestX = 0, first = 0, bestFirst = 0, bestLast = 0;
  for (int32_t k = 0; k < h->contourCount; ++k) {
    int32_t last = h->contourEnds[k];
    int32_t on = 0, left = kNone;
    for (int32_t i = first; i <= last; ++i) {
      const AutoHintPoint& p = h->points[i];
      if (p.flags & (kPointConic | kPointCubic)) continue;
      ++on;
      if (left == kNone || p.fx < h->points[left].fx) left = i;
    }
    // A contour needs three on-curve points to take part, so marks placed as one or two stray
    // points cannot decide the orientation of the glyph.
    if (last - first + 1 >= 3 && on > 2 && (best == kNone || h->points[left].fx < bestX)) {
      best = left;
      bestX = h->points[left].fx;
      bestFirst = first;
      bestLast = last;
    }
    first = last + 1;
  }
  if (best == kNone) return false;
  auto isOn = [&](int32_t i) { return !(h->points[i].flags & (kPointConic | kPointCubic)); };
  int32_t n = bestLast - bestFirst + 1;
  int32_t p = best, q = best;
  // Neighbours that coincide with the leftmost point give no direction, so both walks go on to an
  // on-curve point at another position; n steps bound them.
  for (int32_t k = 0; k < n; ++k) {
    p = p == bestFirst ? bestLast : p - 1;
    if (isOn(p) && (h->points[p].fx != h->points[best].fx || h->points[p].fy != h->points[best].fy)) break;
  }
  for (int32_t k = 0; k < n; ++k) {
    q = q == bestLast ? bestFirst : q + 1;
    if (isOn(q) && (h->points[q].fx != h->points[best].fx || h->points[q].fy != h->points[best].fy)) break;
  }
  const AutoHintPoint& x = h->points[best];
  FT_Angle ap = FT_Atan2(h->points[p].fx - x.fx, h->points[p].fy - x.fy);
  FT_Angle an = FT_Atan2(h->points[q].fx - x.fx, h->points[q].fy - x.fy);
  // Both neighbours lie to the right of the leftmost point. On a clockwise contour the previous
  // one is below, say at -90 degrees, and the next above at 90, so this yields false.
  return an < ap;
}

// Compares the turns between successive vectors and flags the stretch between two turns of
// opposite sign. AutoHintAlignStrongPoints places such points itself even when they are marked
// weak.
void MarkInflections(AutoHintHints* h) {
  int32_t first = 0;
  for (int32_t k = 0; k < h->contourCount; ++k) {
    int32_t last = h->contourEnds[k];
    int32_t n = last - first + 1;
    first = last + 1;
    if (n < 3) continue;
    int32_t start = last - n + 1;
    // Walk the vectors between successive distinct points.
    int32_t segStart = start, previousAngle = 0, previousSign = 0;
    bool haveAngle = false;
    int32_t i = start;
    for (int32_t steps = 0; steps < n; ++steps) {
      int32_t j = h->points[i].next;
      const AutoHintPoint &a = h->points[i], &b = h->points[j];
      int32_t dx = b.fx - a.fx, dy = b.fy - a.fy;
      // Zero-length vectors have no angle; skipping them keeps the last real angle for the next
      // comparison.
      if (dx || dy) {
        int32_t angle = AutoHintAtan(dx, dy);
        if (haveAngle) {
          int32_t turn = NormaliseAngle(angle - previousAngle);
          if (turn) {
            int32_t sign = turn > 0 ? 1 : -1;
            if (previousSign && sign != previousSign) {
              // The stretch runs from the point of the last turn to the current one, both
              // included. The guard bounds the walk to one trip round the contour.
              for (int32_t p = segStart, guard = 0; guard <= n; p = h->points[p].next, ++guard) {
                h->points[p].flags |= kPointInflection;
                if (p == i) break;
              }
            }
            previousSign = sign;
            segStart = i;
          }
        }
        previousAngle = angle;
        haveAngle = true;
      }
      i = j;
    }
  }
}

// Moves the points from the segment's first to its last, following the contour. They are either
// set to one position or shifted by a common amount, and marked touched so the later passes treat
// them as fixed.
void SegmentPoints(AutoHintHints* h, const AutoHintSegment& s, int32_t dim, int32_t pos, bool shift,
                   int32_t displacement) {
  uint16_t touch = TouchOf(dim);
  for (int32_t p = s.first, guard = 0; guard <= h->pointCount; p = h->points[p].next, ++guard) {
    AutoHintPoint& pt = h->points[p];
    Current(pt, dim) = shift ? Current(pt, dim) + displacement : pos;
    pt.flags |= touch;
    if (p == s.last) break;
  }
}

// Latin points land exactly on the edge and so become collinear. CJK points shift with their edge
// instead, which keeps the small offsets between segments that were merged into it.
void AlignEdgePoints(AutoHintHints* h, int dim, bool cjk) {
  AutoHintAxisHints& ax = h->axis[dim];
  for (int32_t e = 0; e < ax.edgeCount; ++e) {
    const AutoHintEdge& edge = ax.edges[e];
    for (int32_t s = edge.first; s != kNone; s = ax.segments[s].edgeNext)
      SegmentPoints(h, ax.segments[s], dim, edge.pos, cjk, edge.pos - edge.opos);
  }
}

// Visits the edges in increasing position and fits each stem when its first side comes up. Both
// sides are then marked done so the partner is not fitted again.
void CjkHintEdges(AutoHintHints* h, int dim) {
  AutoHintAxisHints& ax = h->axis[dim];
  const AutoHintAxis* axis = &h->metrics->axis[dim];
  bool haveAnchor = false;
  int32_t anchor = 0;
  for (int32_t i = 0; i < ax.edgeCount; ++i) {
    AutoHintEdge& e = ax.edges[i];
    if (e.flags & kEdgeDone) continue;
    if (e.link == kNone) continue;
    AutoHintEdge& l = ax.edges[e.link];
    // The partner came earlier in the order and was handled with a different edge, so this edge is
    // hung on the partner's position at the adjusted stem width.
    if (e.link < i) {
      e.pos = l.pos + AutoHintCjkStemWidth(axis, e.opos - l.opos);
      e.flags |= kEdgeDone;
      continue;
    }
    // On axis 0 the shift of the first fitted stem is added to the later ones, so they start from
    // the same displacement and their spacing changes less.
    int32_t shift = AutoHintStemShift(h, &e, &l, dim == 0 ? anchor : 0, dim);
    if (dim == 0 && !haveAnchor) {
      anchor = shift;
      haveAnchor = true;
    }
    e.flags |= kEdgeDone;
    l.flags |= kEdgeDone;
  }
  // Edges without a partner, serifs among them, stay at their scaled position.
  for (int32_t i = 0; i < ax.edgeCount; ++i)
    if (!(ax.edges[i].flags & kEdgeDone)) ax.edges[i].pos = ax.edges[i].opos;
}

// The CJK edge for segment k: the nearest of its direction within t, taken
// only when every linked segment already on it has its link within t of k's
// link (else k starts an edge of its own).
int32_t CjkEdgeFor(const AutoHintHints* h, int dim, int32_t k, int32_t t) {
  const AutoHintAxisHints& ax = h->axis[dim];
  const AutoHintSegment& s = ax.segments[k];
  int32_t best = kNone, bestDistance = t;
  for (int32_t e = 0; e < ax.edgeCount; ++e) {
    int32_t d = Abs(s.pos - ax.edges[e].fpos);
    if (ax.edges[e].dir == s.dir && d < bestDistance) {
      best = e;
      bestDistance = d;
    }
  }
  if (best == kNone || s.link == kNone) return best;
  int32_t linkPos = ax.segments[s.link].pos;
  // Segments get their edge in index order, so those before k are the ones that can already be on
  // this edge.
  for (int32_t j = 0; j < k; ++j) {
    const AutoHintSegment& other = ax.segments[j];
    if (other.edge == best && other.link != kNone && Abs(ax.segments[other.link].pos - linkPos) >= t) return kNone;
  }
  return best;
}

// Stems that enclose a wider stem of a similar score: the thinner one is
// dropped when it is much shorter, else the enclosed pair becomes serifs of
// the outer stem.
void CjkStemGroups(AutoHintAxisHints& ax, int32_t maxWidth) {
  AutoHintSegment* seg = ax.segments;
  // True for the lower side of a mutually linked pair, so a stem is met once and not again from
  // its other side.
  auto stem = [&](int32_t i) {
    return seg[i].link != kNone && seg[seg[i].link].link == i && seg[i].pos < seg[seg[i].link].pos;
  };
  for (int32_t a = 0; a < ax.segmentCount; ++a) {
    if (!stem(a) || seg[a].score >= maxWidth) continue;
    int32_t t = seg[a].link;
    for (int32_t q = 0; q < ax.segmentCount; ++q) {
      if (q == a || !stem(q)) continue;
      int32_t r = seg[q].link;
      // The pair q, r must enclose the pair a, t; sides at equal positions count as enclosed.
      if (seg[q].pos > seg[a].pos || seg[r].pos < seg[t].pos) continue;
      // Scores are distances here. With an inner score of 40, an outer one from 41 to 159 counts
      // as similar.
      if (!(seg[a].score < seg[q].score && seg[q].score < 4 * seg[a].score)) continue;
      // Length is the overlap of the pair. The inner pair loses its links unless it overlaps at
      // least three times as far as the outer one; the search for this stem then ends, as the pair
      // is gone.
      if (seg[a].length < 3 * seg[q].length) {
        seg[a].link = seg[t].link = kNone;
        break;
      }
      // Otherwise the outer pair is dissolved: segments linked to its lower side q, r included,
      // become serifs of t, and those linked to r, q included, become serifs of a.
      for (int32_t x = 0; x < ax.segmentCount; ++x) {
        if (seg[x].link == q) {
          seg[x].link = kNone;
          seg[x].serif = t;
        } else if (seg[x].link == r) {
          seg[x].link = kNone;
          seg[x].serif = a;
        }
      }
    }
  }
}

// Runs the whole fitting of one axis. Edges must have their final positions before any point
// moves, and the strong points must be placed before the weak ones, which interpolate between
// touched points. A nonzero result ends the work before points are moved on this axis.
int HintAxis(AutoHintHints* h, int dim, bool cjk) {
  int error = AutoHintComputeSegments(h, dim);
  if (error) return error;
  if (h->axis[dim].segmentCount > kAutoHintMaxSegments) return 2;
  if (cjk) AutoHintCjkLinkSegments(h, dim);
  else AutoHintLinkSegments(h, dim);
  error = AutoHintComputeEdges(h, dim);
  if (error) return error;
  // Blue zones are heights, so they apply to the y axis alone, and they must be attached before
  // the Latin edge fitting.
  if (dim == 1 && !cjk) AutoHintBlueEdges(h);
  if (cjk) CjkHintEdges(h, dim);
  else AutoHintLatinHintEdges(h, dim);
  AlignEdgePoints(h, dim, cjk);
  AutoHintAlignStrongPoints(h, dim);
  AutoHintAlignWeakPoints(h, dim);
  return 0;
}

}  // namespace

// Shortest overlap at which two segments may pair: 3 units for 1000 units per em. The minimum of 1
// also keeps AutoHintLinkSegments from dividing by a zero overlap.
int32_t AutoHintLinkThreshold(int32_t unitsPerEm) {
  int32_t l = unitsPerEm * 8 / 2048;
  return l < 1 ? 1 : l;
}

// Numerator of the penalty for short overlaps. For 1000 units per em it is 1464, which adds 2 to
// the score at an overlap of 500 but 73 at an overlap of 20.
int32_t AutoHintLinkScoreTerm(int32_t unitsPerEm) { return unitsPerEm * 3000 / 2048; }

// Classifies a vector as one of four directions or none. A rise of 13 over a run of 1 is up, a
// rise of 12 is not, and a zero vector has no direction. Widening to 64 bits keeps the negation
// and the product from overflowing.
int8_t AutoHintDirection(int32_t dx, int32_t dy) {
  int64_t ax = dx < 0 ? -int64_t(dx) : dx, ay = dy < 0 ? -int64_t(dy) : dy;
  if (kDirectionRatio * ax < ay) return dy > 0 ? kDirUp : kDirDown;
  if (kDirectionRatio * ay < ax) return dx > 0 ? kDirRight : kDirLeft;
  return kDirNone;
}

// Angle of a vector in units of 512 per full circle. The vector is first rotated into the first
// quadrant with the rotation collected in a, then the table supplies the rest. A zero vector gives
// 0.
int32_t AutoHintAtan(int32_t dx, int32_t dy) {
  if (dy == 0) return dx < 0 ? 256 : 0;
  if (dx == 0) return dy < 0 ? -128 : 128;
  int64_t x = dx, y = dy;
  int32_t a = 0;
  // A half turn brings the left half-plane to the right.
  if (x < 0) {
    x = -x;
    y = -y;
    a = 256;
  }
  // A quarter turn brings the fourth quadrant to the first. For (-1, 1) the half turn gives (1,
  // -1) with a = 256, and this step gives (1, 1) with a = 128; the diagonal adds 64, making 192.
  if (y < 0) {
    int64_t t = x;
    x = -y;
    y = t;
    a -= 128;
  }
  // The diagonal is handled apart because its ratio of 1 would index one past 255. Otherwise the
  // smaller component is divided by the larger, and above the diagonal the result is mirrored
  // about 128.
  if (x == y) a += 64;
  else if (y < x) a += kAutoHintArctan[((y << 16) / x) >> 8];
  else a += 128 - kAutoHintArctan[((x << 16) / y) >> 8];
  // For (-1, -1) the sum is 320, which becomes -192.
  if (a > 256) a -= 512;
  return a;
}

namespace {

// Rounds a byte count up to a multiple of 8, so an array placed after another keeps the alignment
// of the block's start.
int64_t Aligned(int64_t n) { return (n + 7) & ~int64_t(7); }

}  // namespace

// Work memory for one glyph: the points, then segments and edges for both axes, each array sized
// for the point count. The sum must agree with the way SetUpHints divides the block.
int64_t AutoHintGlyphMemory(int32_t points) {
  int64_t n = points < 1 ? 1 : points;
  return Aligned(n * int64_t(sizeof(AutoHintPoint))) +
         2 * (Aligned(n * int64_t(sizeof(AutoHintSegment))) + Aligned(n * int64_t(sizeof(AutoHintEdge))));
}

// Fills the points from the font-unit outline, then derives what later steps read: contour
// neighbours, the direction into and out of each point, the weak and inflection flags, and the
// major direction of both axes.
void AutoHintReload(AutoHintHints* h, const int32_t* fx, const int32_t* fy, const char* tags) {
  int32_t first = 0;
  for (int32_t k = 0; k < h->contourCount; ++k) {
    int32_t last = h->contourEnds[k];
    for (int32_t i = first; i <= last; ++i) {
      AutoHintPoint& p = h->points[i];
      std::memset(&p, 0, sizeof p);
      p.fx = fx[i];
      p.fy = fy[i];
      // The original and current positions start equal; hinting moves x and y, while ox and oy
      // stay as the reference.
      p.ox = p.x = int32_t(FT_MulFix(fx[i], h->xScale)) + h->xDelta;
      p.oy = p.y = int32_t(FT_MulFix(fy[i], h->yScale)) + h->yDelta;
      if (!(tags[i] & 1)) p.flags = (tags[i] & 2) ? kPointCubic : kPointConic;
      p.prev = i == first ? last : i - 1;
      p.next = i == last ? first : i + 1;
    }
    first = last + 1;
  }
  // The major direction is the one in which the lower or left side of a stem runs. On a clockwise
  // outer contour the left side runs up and the bottom runs left.
  bool reversed = Reversed(h);
  h->axis[0].majorDir = reversed ? kDirDown : kDirUp;
  h->axis[1].majorDir = reversed ? kDirRight : kDirLeft;
  // A separate pass, because the vectors need the coordinates of both neighbours, which may come
  // later in the contour.
  for (int32_t i = 0; i < h->pointCount; ++i) {
    AutoHintPoint& p = h->points[i];
    const AutoHintPoint &a = h->points[p.prev], &b = h->points[p.next];
    int32_t inX = p.fx - a.fx, inY = p.fy - a.fy, outX = b.fx - p.fx, outY = b.fy - p.fy;
    p.inDir = AutoHintDirection(inX, inY);
    p.outDir = AutoHintDirection(outX, outY);
    bool weak = (p.flags & (kPointConic | kPointCubic)) != 0;
    // An on-curve point in the middle of an axis-parallel run, or where the outline doubles
    // straight back, carries no position of its own and is left to interpolation.
    if (!weak && p.inDir != kDirNone && (p.inDir == -p.outDir || p.inDir == p.outDir)) weak = true;
    if (!weak && p.inDir == kDirNone && p.outDir == kDirNone) {
      // On slanted lines a turn of at most one unit, about 0.7 degrees, counts as straight on.
      int32_t d = NormaliseAngle(AutoHintAtan(outX, outY) - AutoHintAtan(inX, inY));
      if (d >= -1 && d <= 1) weak = true;
    }
    if (weak) p.flags |= kPointWeak;
  }
  MarkInflections(h);
}

// Turns each run of points that leave in the same axis-parallel direction into a segment. The run
// includes the point where its last vector ends. Each run consumes at least one of the contour's
// points, so there are no more segments than points.
int AutoHintComputeSegments(AutoHintHints* h, int dim) {
  AutoHintAxisHints& ax = h->axis[dim];
  ax.segmentCount = 0;
  // Opposite directions are negatives of each other, so one absolute value covers both ways along
  // the axis.
  int8_t major = ax.majorDir < 0 ? int8_t(-ax.majorDir) : ax.majorDir;
  int32_t first = 0;
  for (int32_t k = 0; k < h->contourCount; ++k) {
    int32_t last = h->contourEnds[k];
    int32_t n = last - first + 1;
    int32_t contourFirst = first;
    first = last + 1;
    if (n < 2) continue;
    auto onAxis = [&](int32_t i) {
      int8_t d = h->points[i].outDir;
      return d == major || d == -major;
    };
    // Start where a run begins, so that no run is split at the contour's start.
    int32_t start = contourFirst;
    for (int32_t i = contourFirst; i <= last; ++i) {
      const AutoHintPoint& p = h->points[i];
      if (p.outDir != h->points[p.prev].outDir) {
        start = i;
        break;
      }
    }
    int32_t i = start;
    for (int32_t steps = 0; steps < n;) {
      if (!onAxis(i)) {
        i = h->points[i].next;
        ++steps;
        continue;
      }
      int8_t dir = h->points[i].outDir;
      int32_t runFirst = i, minU = 32000, maxU = -32000;
      int32_t j = i;
      while (steps < n && h->points[j].outDir == dir) {
        int32_t u = FontU(h->points[j], dim);
        minU = u < minU ? u : minU;
        maxU = u > maxU ? u : maxU;
        j = h->points[j].next;
        ++steps;
      }
      // The end point leaves in another direction but still closes the run, so its position counts
      // too.
      int32_t u = FontU(h->points[j], dim);
      minU = u < minU ? u : minU;
      maxU = u > maxU ? u : maxU;
      if (ax.segmentCount >= h->pointCount) return 2;
      AutoHintSegment& s = ax.segments[ax.segmentCount++];
      s = AutoHintSegment{};
      s.dir = dir;
      // A run is rarely perfectly straight, so the middle of its extent stands for it: from 100 to
      // 104 gives 102.
      s.pos = (minU + maxU) >> 1;
      int32_t v0 = FontV(h->points[runFirst], dim), v1 = FontV(h->points[j], dim);
      s.minCoord = v0 < v1 ? v0 : v1;
      s.maxCoord = v0 < v1 ? v1 : v0;
      // A control point at either end means that a curve joins the run there.
      s.round = ((h->points[runFirst].flags | h->points[j].flags) & (kPointConic | kPointCubic)) != 0;
      s.first = runFirst;
      s.last = j;
      s.edge = s.edgeNext = s.link = s.serif = kNone;
      s.score = kScoreStart;
      i = j;
    }
  }
  return 0;
}

// Finds the best partner for each side of a stem: a segment in the major direction and an opposite
// one at the same or a larger position, with enough overlap. The score is the distance plus a
// penalty for short overlap, and both sides keep their own best.
void AutoHintLinkSegments(AutoHintHints* h, int dim) {
  AutoHintAxisHints& ax = h->axis[dim];
  int32_t upem = h->metrics->unitsPerEm;
  int32_t threshold = AutoHintLinkThreshold(upem), term = AutoHintLinkScoreTerm(upem);
  for (int32_t a = 0; a < ax.segmentCount; ++a) {
    AutoHintSegment& s1 = ax.segments[a];
    if (s1.dir != ax.majorDir || s1.first == s1.last) continue;
    for (int32_t b = 0; b < ax.segmentCount; ++b) {
      AutoHintSegment& s2 = ax.segments[b];
      if (s2.dir != -ax.majorDir || s2.pos < s1.pos) continue;
      int32_t lo = s1.minCoord > s2.minCoord ? s1.minCoord : s2.minCoord;
      int32_t hi = s1.maxCoord < s2.maxCoord ? s1.maxCoord : s2.maxCoord;
      int32_t overlap = hi - lo;
      if (overlap < threshold) continue;
      int32_t score = (s2.pos - s1.pos) + term / overlap;
      if (score < s1.score) {
        s1.score = score;
        s1.link = b;
      }
      if (score < s2.score) {
        s2.score = score;
        s2.link = a;
      }
    }
  }
  // A link that is not returned marks a serif: if a chose t but t chose u, then a becomes a serif
  // of u. When t already lost its link earlier in this pass, a ends with neither link nor serif.
  for (int32_t a = 0; a < ax.segmentCount; ++a) {
    AutoHintSegment& s = ax.segments[a];
    if (s.link == kNone) continue;
    AutoHintSegment& t = ax.segments[s.link];
    ++t.numLinked;
    if (t.link != a) {
      s.serif = t.link;
      s.link = kNone;
    }
  }
}

// Like the Latin pairing, but the score is the plain distance in font units, and overlap decides
// between candidates at similar distances.
void AutoHintCjkLinkSegments(AutoHintHints* h, int dim) {
  AutoHintAxisHints& ax = h->axis[dim];
  int32_t threshold = h->metrics->unitsPerEm * 8 / 2048;
  int32_t scale = ScaleOf(h, dim);
  // Three pixels expressed in font units, comparable with the scores. At 16 pixels for 1000 units
  // per em it is 187.
  int32_t maxWidth = scale ? int32_t(FT_DivFix(kCjkMaxStem, scale)) : 0;
  for (int32_t a = 0; a < ax.segmentCount; ++a) {
    AutoHintSegment& s1 = ax.segments[a];
    if (s1.dir != ax.majorDir || s1.first == s1.last) continue;
    for (int32_t b = 0; b < ax.segmentCount; ++b) {
      AutoHintSegment& s2 = ax.segments[b];
      if (s2.dir != -ax.majorDir || s2.pos < s1.pos) continue;
      int32_t lo = s1.minCoord > s2.minCoord ? s1.minCoord : s2.minCoord;
      int32_t hi = s1.maxCoord < s2.maxCoord ? s1.maxCoord : s2.maxCoord;
      int32_t overlap = hi - lo;
      if (overlap < threshold) continue;
      int32_t d = s2.pos - s1.pos;
      for (AutoHintSegment* s : {&s1, &s2}) {
        // A candidate wins outright when it is more than an eighth nearer, and within an eighth
        // either way when it overlaps further. Against a score of 80, a distance below 70 wins,
        // and 70 to 89 wins only with the longer overlap.
        if (8 * d < 9 * s->score && (8 * d < 7 * s->score || s->length < overlap)) {
          s->score = d;
          s->length = overlap;
          s->link = s == &s1 ? b : a;
        }
      }
    }
  }
  // Must run before the pass below, which turns the one-sided links left by dissolved stems into
  // serifs or drops them.
  CjkStemGroups(ax, maxWidth);
  for (int32_t a = 0; a < ax.segmentCount; ++a) {
    AutoHintSegment& s = ax.segments[a];
    if (s.link == kNone) continue;
    AutoHintSegment& t = ax.segments[s.link];
    ++t.numLinked;
    // The one-sided segment becomes a serif when its partner's stem is thinner than three pixels
    // or its own distance is under four times that stem's. Otherwise it is unrelated and the count
    // is taken back.
    if (t.link != a) {
      if (t.score < maxWidth || s.score < 4 * t.score) s.serif = t.link;
      else --t.numLinked;
      s.link = kNone;
    }
  }
}

// Merges segments at nearly the same position into edges sorted by font position, then gives each
// edge its direction, roundness and partner from its segments. An edge keeps the position of the
// segment that started it; later ones do not move it.
int AutoHintComputeEdges(AutoHintHints* h, int dim) {
  AutoHintAxisHints& ax = h->axis[dim];
  const AutoHintAxis& axis = h->metrics->axis[dim];
  int32_t scale = ScaleOf(h, dim), delta = DeltaOf(h, dim);
  ax.edgeCount = 0;
  // Without a positive scale there are no edges, and the division below would have no meaning.
  if (scale <= 0) return 0;
  // The merging distance is capped at a quarter pixel and turned back into font units, so larger
  // sizes keep finer detail apart. At 16 pixels for 1000 units per em the cap equals 16 units.
  int32_t t = int32_t(FT_MulFix(axis.edgeDistanceThreshold, scale));
  if (t > kQuarterPixel) t = kQuarterPixel;
  t = int32_t(FT_DivFix(t, scale));
  for (int32_t k = 0; k < ax.segmentCount; ++k) {
    AutoHintSegment& s = ax.segments[k];
    int32_t found = h->script == kScriptCjk ? CjkEdgeFor(h, dim, k, t) : kNone;
    for (int32_t e = 0; e < ax.edgeCount && h->script != kScriptCjk; ++e) {
      if (Abs(s.pos - ax.edges[e].fpos) < t) {
        found = e;
        break;
      }
    }
    if (found == kNone) {
      if (ax.edgeCount >= h->pointCount) return 2;
      int32_t at = ax.edgeCount;
      while (at > 0 && ax.edges[at - 1].fpos > s.pos) --at;
      std::memmove(ax.edges + at + 1, ax.edges + at, size_t(ax.edgeCount - at) * sizeof(AutoHintEdge));
      // Inserting in the middle moves the edges above up by one, so the indices held by earlier
      // segments must follow.
      for (int32_t j = 0; j < k; ++j)
        if (ax.segments[j].edge >= at) ++ax.segments[j].edge;
      ++ax.edgeCount;
      AutoHintEdge& edge = ax.edges[at];
      edge = AutoHintEdge{};
      edge.fpos = s.pos;
      edge.opos = edge.pos = int32_t(FT_MulFix(s.pos, scale)) + delta;
      edge.dir = s.dir;
      edge.link = edge.serif = edge.first = edge.last = kNone;
      found = at;
    }
    s.edge = found;
  }
  // Chain the segments per edge, in segment order.
  for (int32_t e = 0; e < ax.edgeCount; ++e) ax.edges[e].first = ax.edges[e].last = kNone;
  for (int32_t k = 0; k < ax.segmentCount; ++k) {
    AutoHintSegment& s = ax.segments[k];
    AutoHintEdge& edge = ax.edges[s.edge];
    s.edgeNext = kNone;
    if (edge.last == kNone) edge.first = k;
    else ax.segments[edge.last].edgeNext = k;
    edge.last = k;
  }
  int8_t up = dim == 0 ? kDirUp : kDirRight;
  for (int32_t e = 0; e < ax.edgeCount; ++e) {
    AutoHintEdge& edge = ax.edges[e];
    int32_t round = 0, straight = 0, upLength = 0, downLength = 0;
    for (int32_t k = edge.first; k != kNone; k = ax.segments[k].edgeNext) {
      const AutoHintSegment& s = ax.segments[k];
      (s.round ? round : straight)++;
      int32_t length = s.maxCoord - s.minCoord;
      if (s.dir == up) upLength += length;
      else if (s.dir == -up) downLength += length;
      int32_t partner = s.link != kNone ? s.link : s.serif;
      if (partner == kNone) continue;
      int32_t other = ax.segments[partner].edge;
      if (other == kNone || other == e) continue;
      // Partners are known per segment; the edge takes the nearest other edge among them,
      // separately for links and serifs.
      int32_t& slot = s.link != kNone ? edge.link : edge.serif;
      if (slot == kNone || Abs(ax.edges[other].fpos - edge.fpos) < Abs(ax.edges[slot].fpos - edge.fpos))
        slot = other;
    }
    if (round > 0 && round >= straight) edge.flags |= kEdgeRound;
    // The longer total run decides the direction, and a tie leaves 0. CJK edges keep the direction
    // they were started with, since segments join them by direction.
    if (h->script != kScriptCjk) edge.dir = upLength > downLength ? up : (upLength < downLength ? int8_t(-up) : 0);
    if (edge.serif != kNone) edge.flags |= kEdgeSerif;
    // A stem link outranks a serif, so an edge never carries both.
    if (edge.link != kNone && edge.serif != kNone) {
      edge.serif = kNone;
      edge.flags &= uint8_t(~kEdgeSerif);
    }
  }
  return 0;
}

// Ties an edge to the nearest active blue zone position. The stored pointer refers into the
// metrics, which must therefore outlive the hints.
void AutoHintBlueEdges(AutoHintHints* h) {
  AutoHintAxisHints& ax = h->axis[1];
  const AutoHintAxis& axis = h->metrics->axis[1];
  int32_t scale = h->yScale;
  for (int32_t e = 0; e < ax.edgeCount; ++e) {
    AutoHintEdge& edge = ax.edges[e];
    // The search starts at a fortieth of the em, at most half a pixel: 25 units at 16 pixels for
    // 1000 units per em give 26/64, and from 20 pixels on the limit is 32.
    int32_t best = int32_t(FT_MulFix(h->metrics->unitsPerEm / 40, scale));
    if (best > kMaxBlueDistance) best = kMaxBlueDistance;
    const AutoHintWidth* candidate = nullptr;
    for (int32_t z = 0; z < axis.blueCount; ++z) {
      const AutoHintBlue& blue = axis.blues[z];
      if (!(blue.flags & kBlueActive)) continue;
      // Top zones take edges running against the major direction, which are the upper sides of
      // strokes; other zones take the lower sides. An edge with direction 0 matches neither.
      bool top = (blue.flags & kBlueTop) != 0;
      bool against = edge.dir == -ax.majorDir;
      bool along = edge.dir == ax.majorDir;
      if (!(top ? against : along)) continue;
      int32_t d = Abs(int32_t(FT_MulFix(edge.fpos - blue.ref.org, scale)));
      if (d < best) {
        best = d;
        candidate = &blue.ref;
      }
      // A round edge at or beyond the flat position may also be tied to the overshoot position, if
      // that is nearer still.
      if ((edge.flags & kEdgeRound) && d != 0) {
        bool over = top ? edge.fpos >= blue.ref.org : edge.fpos < blue.ref.org;
        if (over) {
          int32_t ds = Abs(int32_t(FT_MulFix(edge.fpos - blue.shoot.org, scale)));
          if (ds < best) {
            best = ds;
            candidate = &blue.shoot;
          }
        }
      }
    }
    edge.blue = candidate;
  }
}

// Adjusts a stem width in 1/64 pixel and keeps its sign, so a stem measured from either side gets
// the same size. Without an axis record the standard width is not considered.
int32_t AutoHintCjkStemWidth(const AutoHintAxis* axis, int32_t distance) {
  int32_t w = Abs(distance);
  if (axis && axis->widthCount && Abs(w - axis->widths[0].cur) < kStandardWidthSnap) {
    w = axis->widths[0].cur < kMinStandardWidth ? kMinStandardWidth : axis->widths[0].cur;
  } else if (w < 54) {
    // Thin stems grow halfway towards 54: a width of 30 becomes 42.
    w += (54 - w) / 2;
  } else if (w < kCjkMaxStem) {
    // Below three pixels the fraction is pulled to 10 or 54, which gives similar stems the same
    // width: 80 becomes 74 and 110 becomes 118. Fractions outside the two ranges stay, as do wider
    // stems.
    int32_t f = w & 63;
    w &= ~63;
    if (f >= 10 && f <= 21) f = 10;
    else if (f >= 42 && f <= 53) f = 54;
    w += f;
  }
  return distance < 0 ? -w : w;
}

// Places both edges of a stem: it keeps the stem's centre plus the anchor, applies the adjusted
// width, and adds the smallest shift that settles the stem on the grid. The returned shift leaves
// out the anchor.
int32_t AutoHintStemShift(AutoHintHints* h, AutoHintEdge* e1, AutoHintEdge* e2, int32_t anchor, int dim) {
  const AutoHintAxis* axis = h ? &h->metrics->axis[dim] : nullptr;
  int32_t n = AutoHintCjkStemWidth(axis, e2->opos - e1->opos);
  int32_t length = Abs(n);
  int32_t p1 = (e1->opos + e2->opos) / 2 + anchor - length / 2;
  int32_t p2 = p1 + length;
  int32_t d1 = p1 & 63, d2 = p2 & 63, u1 = 64 - d1;
  int32_t shift = 0;
  // If either side is already on a pixel boundary the stem stays where it is.
  if (d1 != 0 && d2 != 0) {
    if (length <= 64) {
      // A stem of up to one pixel is moved only when it crosses a boundary, to whichever side is
      // nearer. From 30 to 84 it would need 34 up or 20 down, so it moves to 10..64.
      if (d2 < length) shift = u1 <= d2 ? u1 : -d2;
    } else {
      int32_t o = length & 63;
      // A wide stem whose small excess already spills over just one boundary is left alone.
      if (!(o < 32 && (u1 <= o || d2 <= o))) {
        if (o >= 32) o = 0;
        // c1 is the best move judged by the lower side and c2 by the upper; the smaller is taken.
        // A width of 118 from 20 to 138 gives -20 and -10, so the stem ends at 10..128.
        int32_t c1 = d1 <= u1 - o ? -d1 : u1 - o;
        int32_t c2 = d2 - o <= 64 - d2 ? o - d2 : 64 - d2;
        shift = Abs(c2) < Abs(c1) ? c2 : c1;
      }
    }
  }
  int32_t lower = p1 + shift, upper = p1 + shift + length;
  // The lower position goes to the edge that was lower before, whichever order the caller passed
  // them in.
  if (e1->opos <= e2->opos) {
    e1->pos = lower;
    e2->pos = upper;
  } else {
    e2->pos = lower;
    e1->pos = upper;
  }
  return shift;
}

// Places untouched points that define the shape by their relation to the edges: outside the
// outermost edges they move with that edge, between two edges they are interpolated. They are then
// marked touched, as anchors for the weak points.
void AutoHintAlignStrongPoints(AutoHintHints* h, int dim) {
  AutoHintAxisHints& ax = h->axis[dim];
  if (ax.edgeCount == 0) return;
  uint16_t touch = TouchOf(dim);
  AutoHintEdge* edges = ax.edges;
  AutoHintEdge& firstEdge = edges[0];
  AutoHintEdge& lastEdge = edges[ax.edgeCount - 1];
  for (int32_t i = 0; i < h->pointCount; ++i) {
    AutoHintPoint& p = h->points[i];
    if (p.flags & touch) continue;
    if ((p.flags & kPointWeak) && !(p.flags & kPointInflection)) continue;
    int32_t u = FontU(p, dim);
    int32_t& out = Current(p, dim);
    if (u <= firstEdge.fpos) {
      out = Scaled(p, dim) + firstEdge.pos - firstEdge.opos;
    } else if (u >= lastEdge.fpos) {
      out = Scaled(p, dim) + lastEdge.pos - lastEdge.opos;
    } else {
      // Here u lies strictly between the first and last edge, so there are at least two. The
      // search keeps edges[lo] below u and edges[hi] above it and ends with neighbours, which
      // relies on the sorted order.
      int32_t lo = 0, hi = ax.edgeCount - 1;
      bool exact = false;
      while (hi - lo > 1) {
        int32_t mid = (lo + hi) / 2;
        if (edges[mid].fpos == u) {
          out = edges[mid].pos;
          exact = true;
          break;
        }
        if (edges[mid].fpos < u) lo = mid;
        else hi = mid;
      }
      if (!exact) {
        AutoHintEdge& a = edges[lo];
        AutoHintEdge& b = edges[hi];
        int32_t span = b.fpos - a.fpos;
        if (span <= 0) {
          out = a.pos;
        } else {
          // The scale belongs to the gap between this edge and the next and is kept for further
          // points, so edge positions must not change once this pass has begun.
          if (!a.scale) a.scale = int32_t(FT_DivFix(b.pos - a.pos, span));
          out = a.pos + int32_t(FT_MulFix(u - a.fpos, a.scale));
        }
      }
    }
    p.flags |= touch;
  }
}

// Places the remaining points from the touched ones on the same contour, between each touched
// point and the next. A contour with no touched point keeps its scaled position.
void AutoHintAlignWeakPoints(AutoHintHints* h, int dim) {
  uint16_t touch = TouchOf(dim);
  int32_t first = 0;
  for (int32_t k = 0; k < h->contourCount; ++k) {
    int32_t last = h->contourEnds[k];
    int32_t contourFirst = first;
    first = last + 1;
    int32_t firstTouched = kNone;
    for (int32_t i = contourFirst; i <= last; ++i)
      if (h->points[i].flags & touch) {
        firstTouched = i;
        break;
      }
    if (firstTouched == kNone) continue;
    for (int32_t i = contourFirst; i <= last; ++i) {
      AutoHintPoint& p = h->points[i];
      // u holds the hinted and v the scaled coordinate, so the interpolation below works the same
      // on both axes.
      p.u = Current(p, dim);
      p.v = Scaled(p, dim);
    }
    int32_t t1 = firstTouched;
    for (int32_t guard = 0; guard <= last - contourFirst + 1; ++guard) {
      // With a single touched point the walk comes back to it, and the whole contour moves by that
      // point's displacement.
      int32_t t2 = h->points[t1].next;
      while (t2 != t1 && !(h->points[t2].flags & touch)) t2 = h->points[t2].next;
      // Points strictly between t1 and t2 (all others when t2 == t1).
      const AutoHintPoint* r1 = &h->points[t1];
      const AutoHintPoint* r2 = &h->points[t2];
      if (r1->v > r2->v) {
        const AutoHintPoint* t = r1;
        r1 = r2;
        r2 = t;
      }
      for (int32_t p = h->points[t1].next; p != t2; p = h->points[p].next) {
        AutoHintPoint& q = h->points[p];
        int32_t v = q.v;
        int32_t& out = Current(q, dim);
        // Points beyond the two references shift with the nearer one, and points between are
        // interpolated, where v strictly inside the range keeps the divisor positive. With scaled
        // 0 and 100 hinted to 0 and 128, 50 becomes 64 and 120 becomes 148.
        if (v <= r1->v) out = v + r1->u - r1->v;
        else if (v >= r2->v) out = v + r2->u - r2->v;
        else out = r1->u + int32_t(FT_MulDiv(v - r1->v, r2->u - r1->u, r2->v - r1->v));
      }
      if (t2 == t1 || t2 == firstTouched) break;
      t1 = t2;
    }
  }
}

namespace {

// Validates the contour ends and carves the hints record's arrays from memory.
bool SetUpHints(AutoHintHints* h, const AutoHintMetrics* metrics, int32_t script, int32_t points,
                const short* contourEnds, int32_t contours, void* memory) {
  // Contour ends must rise strictly and stay below the point count, because they are used directly
  // as point indices later.
  if (points <= 0 || contours <= 0 || !metrics || !memory) return false;
  int32_t previous = -1;
  for (int32_t k = 0; k < contours; ++k) {
    if (contourEnds[k] <= previous || contourEnds[k] >= points) return false;
    previous = contourEnds[k];
  }
  *h = AutoHintHints{};
  h->metrics = metrics;
  h->script = script;
  h->xScale = metrics->axis[0].scale;
  h->xDelta = metrics->axis[0].delta;
  h->yScale = metrics->axis[1].scale;
  h->yDelta = metrics->axis[1].delta;
  // The arrays hold as many segments and edges per axis as there are points.
  h->pointCount = points;
  h->contourCount = contours;
  h->contourEnds = contourEnds;
  // Same order and sizes as AutoHintGlyphMemory adds up; a change in one must be made in both. The
  // record only points into this block and at the caller's contour ends, so both must stay in
  // place while it is used.
  auto* bytes = static_cast<uint8_t*>(memory);
  h->points = reinterpret_cast<AutoHintPoint*>(bytes);
  bytes += Aligned(int64_t(points) * int64_t(sizeof(AutoHintPoint)));
  for (int d = 0; d < 2; ++d) {
    h->axis[d].segments = reinterpret_cast<AutoHintSegment*>(bytes);
    bytes += Aligned(int64_t(points) * int64_t(sizeof(AutoHintSegment)));
    h->axis[d].edges = reinterpret_cast<AutoHintEdge*>(bytes);
    bytes += Aligned(int64_t(points) * int64_t(sizeof(AutoHintEdge)));
  }
  return true;
}

}  // namespace

int AutoHintApplyGlyph(const AutoHintMetrics* metrics, int32_t script, const int32_t* fx, const int32_t* fy,
                       const char* tags, int32_t points, const short* contourEnds, int32_t contours,
                       void* memory, FT_Vector* out, AutoHintEdgeSpan* span) {
  // Cleared first, so that an early return leaves a count of 0, which AutoHintFitPhantoms takes as
  // no edges to follow.
  if (span) span->count = 0;
  AutoHintHints h;
  // An outline that cannot be set up returns 0 with the output untouched, and an error from an
  // axis leaves it untouched as well.
  if (!SetUpHints(&h, metrics, script, points, contourEnds, contours, memory)) return 0;
  AutoHintReload(&h, fx, fy, tags);
  bool cjk = script == kScriptCjk;
  int error = 0;
  for (int dim = 0; dim < 2 && !error; ++dim) error = HintAxis(&h, dim, cjk);
  if (error) return error;
  for (int32_t i = 0; i < points; ++i) out[i] = {h.points[i].x, h.points[i].y};
  const AutoHintAxisHints& x = h.axis[0];
  // The outermost x edges before and after fitting let the caller move the phantom points along
  // with the outline.
  if (span && x.edgeCount > 0) {
    *span = {x.edgeCount, x.edges[0].opos, x.edges[0].pos, x.edges[x.edgeCount - 1].opos,
             x.edges[x.edgeCount - 1].pos};
  }
  return 0;
}

// Keeps the side bearings: the distance from each phantom point to the outermost edge is measured
// before fitting and applied to the fitted edge. With fewer than two edges the points are just
// rounded to whole pixels.
void AutoHintFitPhantoms(const AutoHintEdgeSpan* span, int32_t* left, int32_t* right) {
  constexpr int32_t kNarrowBearing = 24, kBearingWidening = 5;
  if (span && span->count >= 2) {
    int32_t oldLeft = span->firstOriginal - *left;
    int32_t oldRight = *right - span->lastOriginal;
    int32_t newLeft = span->firstHinted - oldLeft;
    int32_t newRight = span->lastHinted + oldRight;
    // Narrow bearings get 5/64 more room before rounding. With the left point at 0 and the first
    // edge going from 20 to 54, 34 would round to 64, but 29 rounds to 0.
    if (oldLeft < kNarrowBearing) newLeft -= kBearingWidening;
    if (oldRight < kNarrowBearing) newRight += kBearingWidening;
    *left = newLeft;
    *right = newRight;
  }
  *left = Round64(*left);
  *right = Round64(*right);
}

// Measures the stem widths of a sample outline in font units, using the Latin pairing whatever the
// script. The counts are cleared first, so an outline that cannot be used leaves no widths.
void AutoHintCollectWidths(AutoHintMetrics* metrics, const int32_t* fx, const int32_t* fy, const char* tags,
                           int32_t points, const short* contourEnds, int32_t contours, void* memory) {
  for (AutoHintAxis& a : metrics->axis) a.widthCount = 0;
  // The copy gets a scale of 1.0 and no offset, so points keep font units while the caller's scale
  // stays as it is.
  AutoHintMetrics unit = *metrics;
  for (AutoHintAxis& a : unit.axis) {
    a.scale = 1 << 16;
    a.delta = 0;
  }
  AutoHintHints h;
  if (!SetUpHints(&h, &unit, kScriptLatin, points, contourEnds, contours, memory)) return;
  AutoHintReload(&h, fx, fy, tags);
  for (int dim = 0; dim < 2; ++dim) {
    if (AutoHintComputeSegments(&h, dim) || h.axis[dim].segmentCount > kAutoHintMaxSegments) continue;
    AutoHintLinkSegments(&h, dim);
    AutoHintAxis& axis = metrics->axis[dim];
    const AutoHintAxisHints& ax = h.axis[dim];
    // The limit applies before sorting, so the widths kept are the first ones in segment order and
    // not the smallest.
    for (int32_t i = 0; i < ax.segmentCount && axis.widthCount < kAutoHintMaxWidths; ++i) {
      const AutoHintSegment& s = ax.segments[i];
      // A stem counts when both sides chose each other, and once, from the side with the lower
      // index.
      if (s.link == kNone || ax.segments[s.link].link != i || s.link < i) continue;
      axis.widths[axis.widthCount++].org = Abs(ax.segments[s.link].pos - s.pos);
    }
    // Increasing order (at most 16 entries).
    for (int32_t i = 1; i < axis.widthCount; ++i)
      for (int32_t j = i; j > 0 && axis.widths[j - 1].org > axis.widths[j].org; --j) {
        AutoHintWidth t = axis.widths[j];
        axis.widths[j] = axis.widths[j - 1];
        axis.widths[j - 1] = t;
      }
  }
}

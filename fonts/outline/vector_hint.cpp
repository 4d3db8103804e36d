// The vector hint program: inline-operand instructions that move points
// along a projection vector.
#include <cstdlib>

#include "fonts/engine/engine_context.h"
#include "fonts/engine/fixed_math.h"
#include "fonts/outline/hint_shared.h"

namespace {

// Interprets a byte program that measures distances between points, adjusts them by rounding and
// cut-ins, and moves points to match. Most distances are measured along dv on unhinted coordinates
// and applied along pv to the current ones; some instructions use the line through their two
// points instead. Vectors, rounding modes and limits live in a state local to one run, so a
// setting affects only later instructions. Moved coordinates and touch tags are written straight
// into the glyph context, where the next instruction sees them.
constexpr int32_t kUnit = 0x4000;  // 1.0 in 2.14
enum class MoveKind { X, Y, General };

struct HintVector {
  int32_t vx = kUnit, vy = 0;
  MoveKind kind = MoveKind::X;
};

struct Point {
  int32_t x, y;
};

// The control value and single width are kept in font units and scaled on use, because the result
// depends on the vector in force. The cut-ins and the minimum distance are compared unscaled.
struct VectorState {
  const HintGlyph* g;
  HintVector pv, dv;
  RoundState round = RoundState::Grid;
  RoundState stemRound = RoundState::None;
  int32_t minimumDistance = 0;
  int32_t cvtCutIn = 0;
  int32_t singleWidthCutIn = 0;
  int32_t singleWidth = 0;
  int32_t controlValue = 0;
  int32_t centring = 0;
  Point lines[2][2];
  int lineCount = 0;
};

GlyphEngineContext* Ctx(VectorState& s) { return s.g->c; }
// Differences of coordinates wrap like the coordinates themselves.
int32_t Diff(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

Point Cur(VectorState& s, int32_t i) { return {Ctx(s)->levelX[i], Ctx(s)->levelY[i]}; }
Point Unh(VectorState& s, int32_t i) { return {Ctx(s)->levelUnhintedX[i], Ctx(s)->levelUnhintedY[i]}; }

int32_t Project(const HintVector& v, int32_t dx, int32_t dy) {
  switch (v.kind) {
    case MoveKind::X: return dx;
    case MoveKind::Y: return dy;
    default:
      // Each product is rounded to a whole unit before the sum. Along a 45 degree vector (11585,
      // 11585), a difference of (64, 64) gives 45 + 45 = 90.
      return int32_t(((int64_t(dx) * v.vx + 8192) >> 14) + ((int64_t(dy) * v.vy + 8192) >> 14));
  }
}

// Shifts a point by d along the vector and tags each axis the vector has a component on, even when
// d is 0.
void Move(VectorState& s, const HintVector& v, int32_t i, int32_t d) {
  GlyphEngineContext* c = Ctx(s);
  switch (v.kind) {
    case MoveKind::X: c->levelX[i] = WrapAdd(c->levelX[i], d); c->levelTags[i] |= 0x10; break;
    case MoveKind::Y: c->levelY[i] = WrapAdd(c->levelY[i], d); c->levelTags[i] |= 0x20; break;
    default:
      if (v.vx) {
        c->levelX[i] = WrapAdd(c->levelX[i], (int64_t(d) * v.vx + 8192) >> 14);
        c->levelTags[i] |= 0x10;
      }
      if (v.vy) {
        c->levelY[i] = WrapAdd(c->levelY[i], (int64_t(d) * v.vy + 8192) >> 14);
        c->levelTags[i] |= 0x20;
      }
  }
}

// Coincident points have no direction and yield the default x axis, even when a perpendicular was
// requested.
HintVector FromLine(int32_t dx, int32_t dy, bool perpendicular) {
  HintVector v;
  if (dx == 0 && dy == 0) return v;
  int64_t x = dx, y = dy;
  // Normalise the larger component to about 2^29 so that the root is exact enough.
  while (std::llabs(x) > (int64_t(1) << 29) || std::llabs(y) > (int64_t(1) << 29)) {
    x /= 2;
    y /= 2;
  }
  // Scaling up short lines keeps precision in the integer root; with both components at most 2^29,
  // the squares sum to no more than 2^60 and fit 64 bits. The loop ends because at least one
  // component is non-zero.
  while (std::llabs(x) < (int64_t(1) << 28) && std::llabs(y) < (int64_t(1) << 28)) {
    x *= 2;
    y *= 2;
  }
  int64_t len = IntSqrt64(uint64_t(x * x + y * y));
  if (len == 0) return v;
  auto unit = [&](int64_t a) {
    int64_t n = a * kUnit;
    return int32_t(n >= 0 ? (n + len / 2) / len : -((-n + len / 2) / len));
  };
  // A line (3, 4) has length 5 and gives (9830, 13107), which is 0.6 and 0.8 in 2.14. The
  // perpendicular turns it a quarter to (-13107, 9830).
  int32_t vx = unit(x), vy = unit(y);
  if (perpendicular) {
    int32_t t = vx;
    vx = -vy;
    vy = t;
  }
  // The sign is dropped for axis vectors, so a line pointing left still gives positive x. A
  // component that rounds to zero also ends up here.
  if (vy == 0) return HintVector{kUnit, 0, MoveKind::X};
  if (vx == 0) return HintVector{0, kUnit, MoveKind::Y};
  return HintVector{vx, vy, MoveKind::General};
}

int32_t ScaleAlong(VectorState& s, const HintVector& v, int32_t units) {
  GlyphEngineContext* c = Ctx(s);
  int32_t sx = HintScaleUnits(c, c->xAxis, units), sy = HintScaleUnits(c, c->yAxis, units);
  switch (v.kind) {
    case MoveKind::X: return sx;
    case MoveKind::Y: return sy;
    // With equal components the x scale is taken as it is; projecting 64 on both axes would return
    // 90.
    default: return v.vx == v.vy ? sx : Project(v, sx, sy);
  }
}

// Replaces a distance close to the single width by that width, keeping the sign of d. With width
// 64 after scaling and cut-in 16, -70 becomes -64. The comparison is strict, and a zero width or
// cut-in disables it.
int32_t SingleWidth(VectorState& s, const HintVector& v, int32_t d) {
  if (!s.singleWidthCutIn || !s.singleWidth) return d;
  int32_t w = ScaleAlong(s, v, s.singleWidth);
  if (d >= 0 ? std::llabs(int64_t(d) - w) < s.singleWidthCutIn : std::llabs(int64_t(d) + w) < s.singleWidthCutIn)
    return d >= 0 ? w : int32_t(-int64_t(w));
  return d;
}

int32_t MinimumDistance(VectorState& s, RoundState state, int32_t d) {
  if (state == RoundState::Off || !s.minimumDistance) return d;
  int32_t m = s.minimumDistance;
  if (d > 0 && d < m) return m;
  // Zero counts as negative here, so coincident projections get minus the minimum distance.
  if (d <= 0 && -int64_t(d) < m) return int32_t(-int64_t(m));
  return d;
}

// Substitutes the scaled control value for position a when they differ by at most the cut-in,
// limit included. Rounding set to Off or a zero cut-in leaves a unchanged.
int32_t ControlValue(VectorState& s, const HintVector& v, int32_t a) {
  if (s.round == RoundState::Off || !s.cvtCutIn) return a;
  int32_t cv = ScaleAlong(s, v, s.controlValue);
  return std::llabs(int64_t(a) - cv) <= s.cvtCutIn ? cv : a;
}

int32_t RoundToPixelCentre(const AxisGrid& a, int32_t value) {
  int64_t m = value;
  // Works on the magnitude, so it is symmetric about zero: with stepMask 63 and halfStep 32, 70
  // gives 96 and -70 gives -96.
  return int32_t(m >= 0 ? (m & ~int64_t(a.stepMask)) + a.halfStep : -(((-m) & ~int64_t(a.stepMask)) + a.halfStep));
}

void Centre(VectorState& s, const HintVector& v, int32_t p, int32_t q) {
  if (!s.centring) return;
  GlyphEngineContext* c = Ctx(s);
  for (int axis = 0; axis < 2; ++axis) {
    const AxisGrid& grid = axis ? c->yAxis : c->xAxis;
    MoveKind own = axis ? MoveKind::Y : MoveKind::X;
    // An axis vector centres only along itself and only if that axis is oversampled. A general
    // vector is governed by the centring bits instead: bit 0 for x, bit 1 for y.
    bool apply = (grid.shift != 0 && v.kind == own) || (v.kind == MoveKind::General && (s.centring & (1 << axis)));
    if (!apply) continue;
    int32_t* coord = axis ? c->levelY : c->levelX;
    int32_t m = int32_t((int64_t(coord[q]) + coord[p]) >> 1);
    // Both points get the same shift, so their distance survives. With 64-unit steps, 10 and 74
    // have midpoint 42, which moves to 32, leaving the points at 0 and 64.
    int64_t d = int64_t(RoundToPixelCentre(grid, m)) - m;
    coord[p] = WrapAdd(coord[p], d);
    coord[q] = WrapAdd(coord[q], d);
  }
}

// Places p where the two stored lines cross, ignoring the projection vector. The crossing is taken
// as the second line's end point plus m / l of the way towards its start.
void Intersect(VectorState& s, int32_t p) {
  GlyphEngineContext* c = Ctx(s);
  int64_t x0 = s.lines[0][0].x, y0 = s.lines[0][0].y, x1 = s.lines[0][1].x, y1 = s.lines[0][1].y;
  int64_t x2 = s.lines[1][0].x, y2 = s.lines[1][0].y, x3 = s.lines[1][1].x, y3 = s.lines[1][1].y;
  int64_t ex = x2 - x3, ey = y2 - y3;
  bool aVertical = x0 == x1, aHorizontal = y0 == y1;
  bool bVertical = x2 == x3, bHorizontal = y2 == y3;
  auto md = [](int64_t a, int64_t b, int64_t cc) { return int64_t(FixMulDiv(int32_t(a), int32_t(b), int32_t(cc))); };
  int64_t rx, ry;
  if (aVertical && bHorizontal) {
    rx = x1;
    ry = y3;
  } else if (aHorizontal && bVertical) {
    rx = x3;
    ry = y1;
  } else {
    int64_t l, m;
    if (aVertical) {
      l = x3 - x2;
      m = x3 - x1;
    } else if (aHorizontal) {
      l = y3 - y2;
      // The general branches divide by the larger difference of the first line, which keeps the
      // slope at most 1 in magnitude and the divisor non-zero.
      m = y3 - y1;
    } else if (std::llabs(x0 - x1) < std::llabs(y0 - y1)) {
      m = md(y3 - y1, x0 - x1, y0 - y1) + x1 - x3;
      l = ex - md(ey, x0 - x1, y0 - y1);
    } else {
      m = (y3 - y1) - md(x3 - x1, y0 - y1, x0 - x1);
      l = (y3 - y2) + md(ex, y0 - y1, x0 - x1);
    }
    // Parallel lines have no crossing, so p goes to the mean of the four end points.
    if (l == 0) {
      rx = ((ex >> 1) + ((x0 - x1) >> 1) + x3 + x1) >> 1;
      ry = ((ey >> 1) + ((y0 - y1) >> 1) + y3 + y1) >> 1;
    } else {
      rx = x3 + md(ex, m, l);
      ry = y3 + md(ey, m, l);
    }
  }
  c->levelX[p] = int32_t(rx);
  c->levelY[p] = int32_t(ry);
  c->levelTags[p] |= 0x30;
}

RoundState StemState(int32_t n) {
  switch (n) {
    case 0: return RoundState::Grid;
    case 1: return RoundState::DownToGrid;
    case 2: return RoundState::UpToGrid;
    case 3: return RoundState::HalfGrid;
    case 4: return RoundState::DoubleGrid;
    case 5: case 6: return RoundState::Off;
    // None makes the stem instructions fall back to the general rounding state.
    default: return RoundState::None;
  }
}

// The stem instructions 0x90 (along PV and DV) and 0x92 (along the points' line).
void Stem(VectorState& s, int32_t p, int32_t q, bool ownLine) {
  Point up = Unh(s, p), uq = Unh(s, q);
  // The distance runs from q to p, so its sign tells on which side of q the point p lies.
  HintVector measure = ownLine ? FromLine(Diff(up.x, uq.x), Diff(up.y, uq.y), false) : s.dv;
  int32_t d = Project(measure, Diff(up.x, uq.x), Diff(up.y, uq.y));
  d = SingleWidth(s, measure, d);
  RoundState state = s.stemRound == RoundState::None ? s.round : s.stemRound;
  if (state != RoundState::Off) d = HintRound(state, MinimumDistance(s, state, d));
  Point cp = Cur(s, p), cq = Cur(s, q);
  HintVector along = ownLine ? FromLine(Diff(cp.x, cq.x), Diff(cp.y, cq.y), false) : s.pv;
  int32_t a = Project(along, cq.x, cq.y);
  int32_t t = HintRound(s.round, ControlValue(s, along, a));
  // q is settled first, by control value and rounding, and p is then set at distance d from it.
  // The coordinates must be read again in between, since p would otherwise be measured from the
  // old q.
  Move(s, along, q, int32_t(int64_t(t) - a));
  cp = Cur(s, p);
  cq = Cur(s, q);
  Move(s, along, p, int32_t(int64_t(d) - Project(along, Diff(cp.x, cq.x), Diff(cp.y, cq.y))));
  Centre(s, along, p, q);
}

// 0x8F and 0x97: distance from q kept (rounded) along PV.
void RelativeMove(VectorState& s, int32_t p, int32_t q, bool current) {
  Point a = current ? Cur(s, p) : Unh(s, p), b = current ? Cur(s, q) : Unh(s, q);
  int32_t d = SingleWidth(s, s.dv, Project(s.dv, Diff(a.x, b.x), Diff(a.y, b.y)));
  // The minimum is applied before rounding, so the rounding sees the enlarged distance. Off skips
  // both steps.
  if (s.round != RoundState::Off) d = HintRound(s.round, MinimumDistance(s, s.round, d));
  Point cp = Cur(s, p), cq = Cur(s, q);
  Move(s, s.pv, p, int32_t(int64_t(d) - Project(s.pv, Diff(cp.x, cq.x), Diff(cp.y, cq.y))));
}

}  // namespace

void RunVectorHintProgram(const HintGlyph& g, HintCursor& k) {
  VectorState s;
  s.g = &g;
  while (!k.AtEnd() && !k.failed) {
    uint8_t op = k.Byte();
    // A point cut off by the end of the data is no point: its instruction is skipped.
    auto point = [&]() {
      int32_t v = ReadPackedNumber(k);
      return k.failed ? -1 : v;
    };
    switch (op) {
      case 0x00: s.pv = s.dv = HintVector{0, kUnit, MoveKind::Y}; break;
      case 0x01: s.pv = s.dv = HintVector{}; break;
      case 0x18: s.round = RoundState::Grid; break;
      case 0x19: s.round = RoundState::HalfGrid; break;
      // A number cut off here needs no check: the cursor has failed, so the loop ends before the
      // setting is used.
      case 0x1A: s.minimumDistance = ReadPackedNumber(k); break;
      case 0x1D: s.cvtCutIn = ReadPackedNumber(k); break;
      case 0x1E: s.singleWidthCutIn = ReadPackedNumber(k); break;
      case 0x1F: s.singleWidth = ReadPackedNumber(k); break;
      case 0x28: case 0x7A: s.round = RoundState::Off; break;
      case 0x2D: return;
      case 0x3D: s.round = RoundState::DoubleGrid; break;
      case 0x7C: s.round = RoundState::UpToGrid; break;
      case 0x7D: s.round = RoundState::DownToGrid; break;
      case 0x7B: case 0x7F: {
        // Both operands are read before either is checked, so a bad index still leaves the cursor
        // at the next instruction.
        int32_t p = point(), q = point();
        if (!g.Valid(p) || !g.Valid(q)) break;
        Point cp = Cur(s, p), cq = Cur(s, q), up = Unh(s, p), uq = Unh(s, q);
        // pv follows the points as they stand now, dv as they stood before hinting; both point
        // from p to q unless they fall on an axis.
        s.pv = FromLine(Diff(cq.x, cp.x), Diff(cq.y, cp.y), op == 0x7F);
        s.dv = FromLine(Diff(uq.x, up.x), Diff(uq.y, up.y), op == 0x7F);
        break;
      }
      case 0x83: {
        int32_t p = point(), q = point();
        if (!g.Valid(p) || !g.Valid(q)) break;
        Point cp = Cur(s, p), cq = Cur(s, q);
        // Cancels the projected distance, bringing p level with q along pv; q stays.
        Move(s, s.pv, p, int32_t(-int64_t(Project(s.pv, Diff(cp.x, cq.x), Diff(cp.y, cq.y)))));
        break;
      }
      case 0x84: {
        int32_t p = point();
        if (!g.Valid(p)) break;
        Point cp = Cur(s, p);
        int32_t a = Project(s.pv, cp.x, cp.y);
        Move(s, s.pv, p, int32_t(int64_t(HintRound(s.round, a)) - a));
        break;
      }
      case 0x8F: case 0x97: {
        int32_t p = point(), q = point();
        if (g.Valid(p) && g.Valid(q)) RelativeMove(s, p, q, op == 0x97);
        break;
      }
      case 0x90: case 0x92: {
        int32_t p = point(), q = point();
        if (g.Valid(p) && g.Valid(q)) Stem(s, p, q, op == 0x92);
        break;
      }
      case 0x91: {
        int32_t p = point(), q = point();
        if (!g.Valid(p) || !g.Valid(q)) break;
        Point up = Unh(s, p), uq = Unh(s, q);
        HintVector t = FromLine(Diff(up.x, uq.x), Diff(up.y, uq.y), false);
        int32_t d = SingleWidth(s, t, Project(t, Diff(up.x, uq.x), Diff(up.y, uq.y)));
        if (s.round != RoundState::Off) d = HintRound(s.round, MinimumDistance(s, s.round, d));
        Point cp = Cur(s, p), cq = Cur(s, q);
        // The direction is taken anew from the current positions, because earlier moves may have
        // turned the line since the unhinted distance was measured.
        t = FromLine(Diff(cp.x, cq.x), Diff(cp.y, cq.y), false);
        Move(s, t, p, int32_t(int64_t(d) - Project(t, Diff(cp.x, cq.x), Diff(cp.y, cq.y))));
        break;
      }
      case 0x93: {
        int32_t p = point(), q = point();
        if (!g.Valid(p) || !g.Valid(q) || s.lineCount >= 2) break;  // two slots only
        // Stores coordinates rather than indices, so later moves of p or q do not alter the line.
        s.lines[s.lineCount][0] = Cur(s, p);
        s.lines[s.lineCount][1] = Cur(s, q);
        s.lineCount++;
        break;
      }
      case 0x94: {
        int32_t p = point();
        if (g.Valid(p) && s.lineCount == 2) Intersect(s, p);
        // The slots are released even if p is invalid or only one line was stored, so the next
        // pair starts fresh.
        s.lineCount = 0;
        break;
      }
      case 0x95: s.controlValue = ReadPackedNumber(k); break;
      case 0x96: {
        int32_t p = point();
        if (!g.Valid(p)) break;
        Point cp = Cur(s, p);
        int32_t a = Project(s.pv, cp.x, cp.y);
        int32_t t = HintRound(s.round, ControlValue(s, s.pv, a));
        Move(s, s.pv, p, int32_t(int64_t(t) - a));
        break;
      }
      case 0x98: s.stemRound = StemState(ReadPackedNumber(k)); break;
      case 0x99: s.centring = ReadPackedNumber(k); break;
      default: break;  // unknown opcodes are skipped without operands
    }
  }
}

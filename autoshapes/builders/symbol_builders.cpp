// Builders of types 176-188 but the line callouts: the alternate process and
// off-page connector, the three-way arrow, sun, moon, bracket and brace
// pairs, four-pointed star and double wave. Text rectangles only (the sun
// also keeps the points of its top ray).
#include "autoshapes/auto_shape.h"
#include "autoshapes/builders/builder_support.h"
#include "autoshapes/builders/builders.h"
#include "autoshapes/ellipse_ring.h"
#include "runtime/base/numbers.h"
#include "runtime/port/port.h"

namespace {

constexpr double kInverse21600 = 1.0 / 21600;

// adj1 as a fraction of the shape, not of the box.
double Fraction(const AutoShape* s, double fallback) {
  return s->adjustSet[0] ? double(s->adjust[0]) * kInverse21600 : fallback;
}

template <int L, int T, int R, int B>
void Fixed(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(L, T, R, B);
}

void LeftRightUpArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  constexpr double kStem = 10.0 / 7;
  const double a1 = s->Adjust(1, 300), a2 = s->Adjust(2, 400), a3 = s->Adjust(3, 200);
  const double left = (a3 * 0.7) * 0.5;
  s->SetTextRect(left, a2 * kStem, 1000 - left, (a1 * kStem + 1000) - a2 * kStem);
}

// The rays' span about each direction, in degrees (eight rays).
constexpr double kRaySpan = 22.5;

void Sun(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 250);
  const double body = 1000 - 2 * a1;
  SetTextRectOfEllipse(s, a1, a1, body, body);
  // The top ray: its tip on the box's edge, its base on the circle half way
  // between the body and the edge.
  if (auto* sun = dynamic_cast<SunShape*>(s)) sun->SetArcPoints(500, 0, 500 - a1 * 0.5, 90, kRaySpan);
}

void Moon(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  EnginePoint p1, p2;
  EllipsePoints(0, 0, 2000, 1000, 165, &p1, 195, &p2);
  s->SetTextRect(p1.x, p1.y, 1000 * Fraction(s, 0.5), p2.y);
}

void BracketPair(AutoShape* s, int32_t l, int32_t t, int32_t r, int32_t b) {
  DebugTrace(" Shape b01 = %x || I01 = %x \n", unsigned(s->adjustSet[0]), unsigned(s->adjust[0]));
  const Depth f = AspectDepth(Fraction(s, 1.0 / 6), l, t, r, b);
  s->SetTextRect(500 * f.dx, 500 * f.dy, 1000 - 500 * f.dx, 1000 - 500 * f.dy);
}

// A brace reaches 2000 * v in from its side: the text lies between the
// tips, and the two edges meet in the middle rather than cross.
void BracePair(AutoShape* s, int32_t l, int32_t t, int32_t r, int32_t b) {
  DebugTrace("  BracePair Shape b01 = %x || I01 = %x \n", unsigned(s->adjustSet[0]), unsigned(s->adjust[0]));
  constexpr double kBraceUnit = 254.0 / 265;
  const Depth f = AspectDepth(Fraction(s, 1.0 / 12), l, t, r, b);
  double reach = 2000 * (f.dx * kBraceUnit);
  if (reach > 500) reach = 500;
  s->SetTextRect(reach, 500 * f.dy, 1000 - reach, 1000 - 500 * f.dy);
}

void Star4(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  constexpr double kInverse10800 = 1.0 / 10800, kSpan = 45500.0 / 127, kBase = 18000.0 / 127;
  const double a = s->adjustSet[0] ? double(s->adjust[0]) * kInverse10800 * kSpan + kBase : 80;
  s->SetTextRect(500 - a, 500 - a, 500 + a, 500 + a);
}

// Two wave bands; the text lies between the middles of the two crests.
// Integer steps as the bands are laid out (64 bits: a stored value of any
// size keeps them exact).
void DoubleWave(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  constexpr double kInverse216 = 1.0 / 216;
  const double w = double(StoredAdjust(s, 1, 1382)) * kInverse216;
  StoredAdjust(s, 2, 10800);  // moves the waves sideways only
  const int64_t h = TruncDoubleToInt32(w * 20), z = TruncDoubleToInt32((100 - w * 2) * 10);
  const int64_t m1 = (0 + h) / 2;
  const int64_t top = m1 + (2 * h - m1 - 0) / 2;
  const int64_t m4 = (z + (z + h)) / 2;
  const int64_t bottom = m4 - ((z + h) + m4 - 2 * z) / 2;
  s->SetTextRect(0, double(top), 1000, double(bottom));
}

}  // namespace

PathBuilder SymbolBuilderOf(int32_t type) {
  switch (type) {
    case 176: return Fixed<50, 50, 950, 950>;
    case 177: return Fixed<0, 0, 1000, 500>;
    case 182: return LeftRightUpArrow;
    case 183: return Sun;
    case 184: return Moon;
    case 185: return BracketPair;
    case 186: return BracePair;
    case 187: return Star4;
    case 188: return DoubleWave;
    default: return nullptr;
  }
}

// Builders of the basic shapes (types 1-15) and the flowchart symbols
// (109-135): text rectangles only, none of them has a path box.
#include "autoshapes/auto_shape.h"
#include "autoshapes/builders/builders.h"
#include "autoshapes/builders/builder_support.h"
#include "autoshapes/ellipse_ring.h"

namespace {

void RoundRect(AutoShape* s, int32_t l, int32_t t, int32_t r, int32_t b) {
  // The real bounds matter here, as in Octagon and Plus; the other builders in these ranges ignore
  // them. The default 500/3 equals 3600 in 21600 units, and the text moves in by half of each
  // depth.
  const Depth d = AspectDepth(s->Adjust(1, 500.0 / 3), l, t, r, b);
  s->SetTextRect(d.dx * 0.5, d.dy * 0.5, 1000 - d.dx * 0.5, 1000 - d.dy * 0.5);
}

// Also the connector and the round flowchart symbols: the corners at 135
// and 315 degrees of the circle in the box.
void Ellipse(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  EnginePoint p1, p2;
  // 500 times the cosine of 45 degrees is about 354, so the edges of this inscribed square lie
  // near 146 and 854.
  EllipsePoints(0, 0, 1000, 1000, 135, &p1, 315, &p2);
  s->SetTextRect(p1.x, p1.y, p2.x, p2.y);
}

void Triangle(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  // The default 500 puts the text between 250 and 750 in the lower half of the box.
  const double a1 = s->Adjust(1, 500);
  s->SetTextRect(a1 * 0.5, 500, 1000 - a1 * 0.5, 1000);
}

// The top right corner (500, 500) lies on the diagonal of the box.
void RightTriangle(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { s->SetTextRect(0, 500, 500, 1000); }

// Parallelogram and trapezoid.
void Inset(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  // One value insets all four sides; the default leaves 250 to 750 both ways.
  const double a1 = s->Adjust(1, 250);
  s->SetTextRect(a1, a1, 1000 - a1, 1000 - a1);
}

void Hexagon(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  // The adjust value moves only the sides, by half of itself: the default gives 125 to 875. Top
  // and bottom are fixed.
  const double a1 = s->Adjust(1, 250);
  s->SetTextRect(a1 * 0.5, 250, 1000 - a1 * 0.5, 750);
}

void Octagon(AutoShape* s, int32_t l, int32_t t, int32_t r, int32_t b) {
  // Adjust returns its fallback unscaled, so the default of 6326 in 21600 units is converted here,
  // to about 292.9.
  const Depth d = AspectDepth(s->Adjust(1, 6326 * (1000.0 / 21600)), l, t, r, b);
  s->SetTextRect(d.dx * 0.5, d.dy * 0.5, 1000 - d.dx * 0.5, 1000 - d.dy * 0.5);
}

void Plus(AutoShape* s, int32_t l, int32_t t, int32_t r, int32_t b) {
  const Depth d = AspectDepth(s->Adjust(1, 250), l, t, r, b);
  // Takes the whole depth on each side, not half as in RoundRect and Octagon: depths of 250 leave
  // 250 to 750.
  s->SetTextRect(d.dx, d.dy, 1000 - d.dx, 1000 - d.dy);
}

void Star5(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { s->SetTextRect(320, 400, 680, 780); }

void RightArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 750), a2 = s->Adjust(2, 250);
  // The right edge lies halfway between a1 and the box's edge: 750 gives 875.
  s->SetTextRect(0, a2, 1000 - (1000 - a1) / 2, 1000 - a2);
}

// Rectangle, process and home plate: the text keeps the whole box.
void NoText(AutoShape*, int32_t, int32_t, int32_t, int32_t) {}

// The numbers are template arguments so that each instance is a plain function that fits
// PathBuilder. They must be whole, so rectangles with fractions have functions of their own.
template <int L, int T, int R, int B>
void Fixed(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(L, T, R, B);
}

void Diamond(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { s->SetTextRect(250, 250, 750, 750); }

void InputOutput(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  // SetTextRect drops the fractions: 196.85 becomes 196 and 803.15 becomes 803.
  s->SetTextRect(25000.0 / 127, 0, 102000.0 / 127, 1000);
}

void PredefinedProcess(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(15000.0 / 127, 0, 112000.0 / 127, 1000);
}

void InternalStorage(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(25000.0 / 127, 25000.0 / 127, 1000, 1000);
}

// The thirds truncate to 166 and 833.
void Terminator(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { s->SetTextRect(70, 500.0 / 3, 930, 2500.0 / 3); }

void Preparation(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(30000.0 / 127, 0, 97000.0 / 127, 1000);
}

void ManualInput(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { s->SetTextRect(0, 25000.0 / 127, 1000, 1000); }

void ManualOperation(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(25000.0 / 127, 0, 102000.0 / 127, 1000);
}

void Delay(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  EnginePoint p45, p315;
  // Only the right side is round for the text: the left edge stays at 0, while the two points give
  // a right edge near 854 and a top and bottom near 146 and 854.
  EllipsePoints(0, 0, 1000, 1000, 45, &p45, 315, &p315);
  s->SetTextRect(0, p45.y, p315.x, p315.y);
}

}  // namespace

PathBuilder BasicBuilderOf(int32_t type) {
  switch (type) {
    // A builder that does nothing differs from null: the factory answers a null builder with the
    // generic shape, whose type is -1.
    case 1: case 109: return NoText;
    case 2: return RoundRect;
    case 3: case 120: return Ellipse;
    case 4: case 110: return Diamond;
    case 5: return Triangle;
    case 6: return RightTriangle;
    case 7: case 8: return Inset;
    case 9: return Hexagon;
    case 10: return Octagon;
    case 11: return Plus;
    case 12: return Star5;
    case 13: return RightArrow;
    case 15: return NoText;
    case 111: return InputOutput;
    case 112: return PredefinedProcess;
    case 113: return InternalStorage;
    case 114: return Fixed<0, 0, 1000, 800>;
    case 115: return Fixed<0, 170, 860, 800>;
    case 116: return Terminator;
    case 117: return Preparation;
    case 118: return ManualInput;
    case 119: return ManualOperation;
    case 121: return ManualInput;
    case 122: return Fixed<0, 200, 1000, 800>;
    case 123: case 124: case 131: return Ellipse;
    case 125: case 126: return Diamond;
    // This and the next rectangle mirror each other about the middle height.
    case 127: return Fixed<250, 500, 750, 1000>;
    case 128: return Fixed<250, 0, 750, 500>;
    case 130: return Fixed<160, 0, 840, 1000>;
    case 132: return Fixed<0, 250, 1000, 875>;
    case 133: return Fixed<125, 0, 750, 1000>;
    case 134: return Fixed<280, 0, 860, 1000>;
    case 135: return Delay;
    // Types 14 and 129 also end here, although they lie within the two ranges.
    default: return nullptr;
  }
}

// Builders of types 85-98 and 101: brackets and braces, bent, striped and
// notched arrows, the 24-point star, block arc, smiley, scrolls and the
// U-turn arrow. Text rectangles only; the star stores its default.
#include "autoshapes/auto_shape.h"
#include "autoshapes/builders/builder_support.h"
#include "autoshapes/builders/builders.h"
#include "autoshapes/ellipse_ring.h"
#include "autoshapes/shape_guide.h"

namespace {

// Brackets and braces: the text beside the stroke, inset at top and
// bottom by half the corner's depth. adj2 of the braces (the middle tip)
// shapes the outline only.
template <int Left, int Right>
void Bracket(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 250.0 / 3);
  s->SetTextRect(Left, a1 * 0.5, Right, 1000 - a1 * 0.5);
}

void LeftUpArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 3000.0 / 7), a2 = s->Adjust(2, 6000.0 / 7), a3 = s->Adjust(3, 2000.0 / 7);
  s->SetTextRect(a3 * 0.5, (a1 + 1000) - a2, a2, a2);
}

void BentUpArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  constexpr double kRise = 79.0 / 68;
  const double a1 = s->Adjust(1, 3000.0 / 7), a2 = s->Adjust(2, 6000.0 / 7);
  s->SetTextRect(0, 1000 - ((a2 * 2 - 1000) - a1) * kRise, a2, 1000);
}

void BentArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, ShapeGuideScale(15126));
  s->SetTextRect(575.324074074074, 140.71759259259258, (1000 - a1) * 0.5 + a1, 422.1527777777777);
}

void Star24(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { SetStarTextRect(s, StoredAdjust(s, 1, 2588)); }

void StripedRightArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 760), a2 = s->Adjust(2, 240);
  s->SetTextRect(155, a2, (1000 - a1) * 0.5 + a1, 1000 - a2);
}

void NotchedRightArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 95000.0 / 127), a2 = s->Adjust(2, 30000.0 / 127);
  s->SetTextRect((1000 - a1) * 0.5, a2, (1000 - a1) * 0.5 + a1, 1000 - a2);
}

// adj1 is a 16.16 angle whose whole degrees, without the sign, open the
// arc; the bottom follows the arc's end on the circle of the box.
void BlockArc(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const uint32_t b = s->adjustSet[0] ? uint32_t(s->adjust[0]) >> 16 : 180;
  float e, c;
  if (b > 89) {
    e = float(b) - 270.0f;
    c = 360.0f - float(b);
  } else {
    e = 90.0f - float(b);
    c = float(b) + 180.0f;
  }
  EnginePoint end;
  EllipsePoints(0, 0, 1000, 1000, 2.0f * e + c, &end);
  s->SetTextRect(146, 146, 854, end.y);
}

void Inscribed(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { SetTextRectOfEllipse(s, 0, 0, 1000, 1000); }

// A roll of zero size (set to 0) keeps the text rectangle the shape had.
void VerticalScroll(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 120);
  if (s->adjustSet[0] && a1 == 0.0) return;
  s->SetTextRect(a1, a1, 1000 - a1, 1000 - a1 * 0.5);
}

void HorizontalScroll(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 120);
  if (s->adjustSet[0] && a1 == 0.0) return;
  s->SetTextRect(a1, a1, 1000 - a1 * 0.5, 1000 - a1);
}

void UturnArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { s->SetTextRect(0, 390, 280, 1000); }

}  // namespace

PathBuilder BracketBuilderOf(int32_t type) {
  switch (type) {
    case 85: return Bracket<300, 1000>;
    case 86: return Bracket<0, 700>;
    case 87: return Bracket<650, 1000>;
    case 88: return Bracket<0, 350>;
    case 89: return LeftUpArrow;
    case 90: return BentUpArrow;
    case 91: return BentArrow;
    case 92: return Star24;
    case 93: return StripedRightArrow;
    case 94: return NotchedRightArrow;
    case 95: return BlockArc;
    case 96: return Inscribed;
    case 97: return VerticalScroll;
    case 98: return HorizontalScroll;
    case 101: return UturnArrow;
    default: return nullptr;
  }
}

// Builders of types 53-60 and 64-76: ribbons, chevron, pentagon, the
// no-smoking sign, the 8-, 16- and 32-point stars, wave, folded corner,
// block arrows, seals, lightning bolt, heart and quad arrow. Text
// rectangles only; the stars and the wave store their defaults.
#include "autoshapes/auto_shape.h"
#include "autoshapes/builders/builder_support.h"
#include "autoshapes/builders/builders.h"
#include "runtime/base/numbers.h"

namespace {

void Ribbon(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 240), a2 = s->Adjust(2, 120);
  s->SetTextRect(a1, a2, 1000 - a1, 1000 - a2 * 0.5 * 0.5);
}

void Ribbon2(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  constexpr double kTwoThirds = 0.6666666666666666, kThird = 0.3333333333333333;
  const double a1 = s->Adjust(1, 240), a2 = s->Adjust(2, 880);
  s->SetTextRect(a1, (1000 - a2) * kTwoThirds * 0.5, 1000 - a1, a2 - (1000 - a2) * kThird);
}

// The chevron's point depth shapes its outline only: the text keeps the box.
void Chevron(AutoShape*, int32_t, int32_t, int32_t, int32_t) {}

void Pentagon(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(162.39999999999998, 181.65, 837.6, 1000);
}

// The ring's width (adj1) leaves the inscribed square alone.
void NoSmoking(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { SetTextRectOfEllipse(s, 0, 0, 1000, 1000); }

void Star8(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  if (s->adjustSet[0])
    SetStarTextRect(s, s->adjust[0]);
  else
    SetTextRectOfEllipse(s, 140, 140, 720, 720);
}

void Star16(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { SetStarTextRect(s, StoredAdjust(s, 1, 2588)); }

// The text lies between the middles of the wave's crests; the constants 750
// and 1500 are those of the wave at rest. adj2 moves it sideways only.
void Wave(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  constexpr double kInverse216 = 1.0 / 216;
  const double lift = (double(StoredAdjust(s, 1, 2743)) * kInverse216) * 2000;
  StoredAdjust(s, 2, 10800);
  const int64_t h = TruncDoubleToInt32(lift * 0.01), g = TruncDoubleToInt32(lift * -0.01);
  const int64_t top = h / 2 + (2 * h - h / 2) / 2;
  const int64_t bottom = ((750 - g) + 750) / 2 - ((1500 - h / 2) - (750 - g)) / 2;
  s->SetTextRect(0, double(top), 1000, double(bottom));
}

void FoldedCorner(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  constexpr double kSixth = 0.16666666666666666;
  const double a1 = s->Adjust(1, 875);
  s->SetTextRect(0, 0, 1000, (1000 - a1) * kSixth + a1);
}

void LeftArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 250), a2 = s->Adjust(2, 250);
  s->SetTextRect(a1 * 0.5, a2, 1000, 1000 - a2);
}

void DownArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 750), a2 = s->Adjust(2, 250);
  s->SetTextRect(a2, 0, 1000 - a2, a1);
}

void UpArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 250), a2 = s->Adjust(2, 250);
  s->SetTextRect(a2, a1 * 0.5, 1000 - a2, 1000);
}

// The shaft's width (adj2) does not move the text: it keeps the middle half.
void LeftRightArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 200);
  s->SetTextRect(a1 * 0.5, 250, 1000 - a1 * 0.5, 750);
}

void UpDownArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 250), a2 = s->Adjust(2, 200);
  s->SetTextRect(a1, a2 * 0.5, 1000 - a1, 1000 - a2 * 0.5);
}

void IrregularSeal1(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(215, 18500.0 / 53, 780, 31750.0 / 53);
}

void IrregularSeal2(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(250, 26000.0 / 71, 680, 158000.0 / 213);
}

void LightningBolt(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(45000.0 / 127, 50000.0 / 127, 80000.0 / 127, 75000.0 / 127);
}

void Heart(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  s->SetTextRect(247.5, 11500.0 / 107, 752.5, 71750.0 / 107);
}

// adj1 (the heads' reach) shapes the outline only.
void QuadArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a2 = s->Adjust(2, 400), a3 = s->Adjust(3, 200);
  s->SetTextRect(a3 * 0.5, a2, 1000 - a3 * 0.5, 1000 - a2);
}

}  // namespace

PathBuilder BlockBuilderOf(int32_t type) {
  switch (type) {
    case 53: return Ribbon;
    case 54: return Ribbon2;
    case 55: return Chevron;
    case 56: return Pentagon;
    case 57: return NoSmoking;
    case 58: return Star8;
    case 59: case 60: return Star16;
    case 64: return Wave;
    case 65: return FoldedCorner;
    case 66: return LeftArrow;
    case 67: return DownArrow;
    case 68: return UpArrow;
    case 69: return LeftRightArrow;
    case 70: return UpDownArrow;
    case 71: return IrregularSeal1;
    case 72: return IrregularSeal2;
    case 73: return LightningBolt;
    case 74: return Heart;
    case 76: return QuadArrow;
    default: return nullptr;
  }
}

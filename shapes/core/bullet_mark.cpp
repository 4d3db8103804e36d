/*
 * Paints a list bullet as a small figure, a character or a picture inside the shape's box.
 * SetProperty takes style, colour and character from one record, BuildOutline lays down the four
 * corners, and Draw converts these to screen points and makes a ScreenBox of two opposite ones.
 * The character and picture styles then return early; the others draw with a brush and pen of the
 * bullet's colour, some through the helpers that place points as shares of the box. Draw needs the
 * outline built beforehand, since without four points it paints nothing.
 */
#include "shapes/core/bullet_mark.h"

#include <algorithm>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/pen_record.h"
#include "graphics/text/font_engine_holder.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/records/property_record.h"
#include "runtime/text/engine_string.h"
#include "shapes/core/shape_paint.h"

namespace {

// A figure narrower or lower than this on the screen is drawn this size.
constexpr int32_t kLeastBulletSide = 2;
// The side of each of the four small diamonds, as a share of the box.
constexpr double kSmallDiamond = 0.416;
// What the small diamond leaves of the box, 1 - 0.416; the two must change together. Half of it is
// the gap before a centred diamond.
constexpr double kSmallDiamondInner = 0.584;
constexpr double kArrowNotch = 0.375;

// Position and size in screen units. Sums are formed in 64 bits and clamped, so a box far off the
// screen cannot wrap round to the other side.
struct ScreenBox {
  int32_t left, top, w, h;
  // The point (left + trunc(dx), top + trunc(dy)).
  EnginePoint P(double dx, double dy) const {
    return {ShapeClamp(int64_t(left) + ShapeCoord(dx)), ShapeClamp(int64_t(top) + ShapeCoord(dy))};
  }
  int32_t Right() const { return ShapeClamp(int64_t(left) + w); }
  int32_t Bottom() const { return ShapeClamp(int64_t(top) + h); }
  // The circles and squares take the width for both sides.
  int32_t SquareBottom() const { return ShapeClamp(int64_t(top) + w); }
};

// Places one diamond at the middle of each side of the box. With w = h = 100, e, f and g give
// 20.8, 29.2 and 70.8, so the left one spans x 0 to 41 and y 29 to 70 after truncation, and the
// right one starts at x 58.
void FourDiamonds(Canvas* c, const ScreenBox& b) {
  const double w = b.w, h = b.h, w2 = b.w / 2, h2 = b.h / 2;
  const double d = kSmallDiamond, e = kSmallDiamond * 0.5, f = kSmallDiamondInner * 0.5;
  const double g = kSmallDiamond + f;  // the far side of a diamond centred at e
  const EnginePoint left[4] = {b.P(0, h2), b.P(e * w, g * h), b.P(d * w, h2), b.P(e * w, f * h)};
  const EnginePoint bottom[4] = {b.P(w2 - e * w, h - e * h), b.P(w2, h), b.P(w2 + e * w, h - e * h),
                                 b.P(w2, h - d * h)};
  const EnginePoint right[4] = {b.P(kSmallDiamondInner * w, h2), b.P(w - e * w, g * h), b.P(w, h2),
                                b.P(w - e * w, f * h)};
  const EnginePoint top[4] = {b.P(f * w, e * h), b.P(w2, d * h), b.P(g * w, e * h), b.P(w2, 0)};
  c->PolygonFill(left, 4);
  c->PolygonFill(bottom, 4);
  c->PolygonFill(right, 4);
  c->PolygonFill(top, 4);
}

// Pointing right: the lower half filled, the upper half outlined.
void Arrowhead(Canvas* c, const ScreenBox& b) {
  // The half height is an integer division, which puts the shared middle edge of both halves on
  // the same row.
  const double w = b.w, h2 = b.h / 2;
  const EnginePoint lower[3] = {b.P(kArrowNotch * w, h2), b.P(w, h2), b.P(0, b.h)};
  const EnginePoint upper[3] = {b.P(kArrowNotch * w, h2), b.P(0, 0), b.P(w, h2)};
  c->PolygonFill(lower, 3);
  c->Polyline(upper, 3);
}

// Two filled strokes, the short one down to the left and the long one up
// to the right.
void CheckMark(Canvas* c, const ScreenBox& b) {
  // Both strokes contain the points (0.272 w, h) and (0.318 w, 0.666 h), so they meet along that
  // edge without a gap; move these points in both lists together.
  const double w = b.w, h = b.h;
  const EnginePoint shortStroke[6] = {b.P(0, 0.523 * h),         b.P(0.045 * w, 0.523 * h), b.P(0.272 * w, h),
                                      b.P(0.318 * w, 0.666 * h), b.P(0.181 * w, 0.428 * h), b.P(0.136 * w, 0.428 * h)};
  const EnginePoint longStroke[6] = {b.P(0.272 * w, h),         b.P(0.409 * w, 0.904 * h), b.P(w, 0.047 * h),
                                     b.P(0.977 * w, 0),         b.P(0.836 * w, 0.119 * h), b.P(0.318 * w, 0.666 * h)};
  c->PolygonFill(shortStroke, 6);
  c->PolygonFill(longStroke, 6);
}

void Character(Canvas* c, const ScreenBox& b, uint16_t unit) {
  if (unit == 0) return;
  EngineString s;
  StrFromChar(&s, unit);
  EngineRect r;
  RectSet(&r, b.left, b.top, b.Right(), b.Bottom());
  // The mark in the UI font's plain weight at the height of its box, whatever
  // text the canvas drew before it (the size was left from that text).
  const int32_t size = c->fontSize;
  // Saved before SelectFont replaces them. The restoring call below passes underline and strike
  // before italic, unlike the order here.
  const uint8_t bold = c->bold, italic = c->italic, underline = c->underline, strike = c->strikeOut;
  const uint16_t angle = c->textAngle;
  FontEngineSelectFace(g_FontEngineHolder, nullptr);
  c->SelectFont(std::max<int32_t>(1, b.h), 0, 0, 0, 0, 0);
  c->DrawTextRun(&r, 1, &s, int16_t(RectHeight(&r)), 0, nullptr, nullptr, nullptr);
  c->SelectFont(size, bold, underline, strike, italic, angle);
  StrRelease(&s);
}

}  // namespace

PageBulletMark::PageBulletMark() { type = kShapeBulletMark; }

// Draw relies on this order: it takes point 0 as the top left corner and point 2 as the bottom
// right one.
void PageBulletMark::BuildOutline() {
  if (!PointListResize(&vertices, 4)) return;
  const int32_t right = ShapeClamp(int64_t(left) + width), bottom = ShapeClamp(int64_t(top) + height);
  PointSet(PointAt(&vertices, 0), left, top);
  PointSet(PointAt(&vertices, 1), right, top);
  PointSet(PointAt(&vertices, 2), right, bottom);
  PointSet(PointAt(&vertices, 3), left, bottom);
}

void PageBulletMark::SetProperty(const PropertyRecord* prop) {
  // One record sets the three bullet fields together. Other records, and null, go to the base
  // class, which ignores null.
  if (prop && prop->type == kPropBullet) {
    const auto* b = static_cast<const PropertyBullet*>(prop);
    bulletStyle = b->style;
    bulletColor = int32_t(b->colour);
    bulletChar = b->character;
    return;
  }
  PageShape::SetProperty(prop);
}

void PageBulletMark::Draw(PageView* view, PageModelPage* page, const EngineRect* bounds, int32_t x, int32_t y,
                          int32_t shadow) {
  if (bulletStyle == kBulletNone || !view || !view->canvas || !bounds) return;
  // Twice the line width in screen units, at least 2. It serves just the test below, where it lets
  // bounds that scale to zero through: 0 + 2 is above 0.
  int32_t pad = ShapeScaled(view, int64_t(lineWidth) * 2);
  if (pad < 2) pad = 2;
  if (int64_t(ShapeScaled(view, ShapeRectWidth(bounds))) + pad <= 0 ||
      int64_t(ShapeScaled(view, ShapeRectHeight(bounds))) + pad <= 0)
    return;
  ScreenList screen;
  ToScreenPoints(view, &vertices, &screen.list, x, y);
  if (screen.Count() < 4) return;
  const EnginePoint* p = screen.Points();
  // The size comes from opposite corners. It may be zero or negative, and the two lines after it
  // raise it to the least side.
  ScreenBox b{p[0].x, p[0].y, ShapeClamp(int64_t(p[2].x) - p[0].x), ShapeClamp(int64_t(p[2].y) - p[0].y)};
  if (b.w < kLeastBulletSide) b.w = kLeastBulletSide;
  if (b.h < kLeastBulletSide) b.h = kLeastBulletSide;
  // The shadow pass draws the same figure in the shadow colour. The mask clears the top byte,
  // leaving red in the lowest byte, as the shifts for the text colour below expect.
  const uint32_t colour = uint32_t(shadow ? shadowColor : bulletColor) & 0xFFFFFF;

  Canvas* c = view->canvas;
  if (bulletStyle == kBulletCharacter) {
    c->SetTextColorRgb(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16));
    Character(c, b, bulletChar);
    return;
  }
  if (bulletStyle == kBulletPicture) {
    EngineRect r;
    RectSet(&r, b.left, b.top, b.Right(), b.Bottom());
    DrawPicture(view, page, c, &r, false, true);
    return;
  }
  // Brush and pen are locals that the canvas is given by pointer. The former ones must be selected
  // again before this function ends, so a case below has to break, not return.
  ColorValue brush(colour);
  PenRecord pen;
  pen.Set(kPenSolid, 1, colour);
  ColorValue* previousBrush = c->SelectBrush(&brush);
  PenRecord* previousPen = c->SelectPen(&pen);
  // Halves are integer divisions: left 10 and width 5 give cx 12.
  const int32_t cx = ShapeClamp(int64_t(b.left) + b.w / 2), cy = ShapeClamp(int64_t(b.top) + b.h / 2);
  const int32_t bottom = b.Bottom();
  switch (bulletStyle) {
    case kBulletCircle: c->EllipseOutline(b.left, b.top, b.Right(), b.SquareBottom()); break;
    case kBulletDiamond: {
      const EnginePoint d[4] = {{cx, b.top}, {b.left, cy}, {cx, bottom}, {b.Right(), cy}};
      c->PolygonFill(d, 4);
      break;
    }
    case kBulletFourDiamonds: FourDiamonds(c, b); break;
    case kBulletSquare: c->FillRect(b.left, b.top, b.Right(), b.SquareBottom()); break;
    case kBulletSquareOutline: c->FrameRect(b.left, b.top, b.Right(), b.SquareBottom()); break;
    case kBulletArrowhead: Arrowhead(c, b); break;
    case kBulletCheck: CheckMark(c, b); break;
    // A flat box one unit high along the middle row, drawn as a line and not filled.
    case kBulletDash: {
      const EnginePoint d[4] = {{b.left, cy}, {b.Right(), cy}, {b.Right(), cy + 1}, {b.left, cy + 1}};
      c->Polyline(d, 4);
      break;
    }
    default: c->FillEllipse(b.left, b.top, b.Right(), b.SquareBottom()); break;
  }
  c->SelectPen(previousPen);
  c->SelectBrush(previousBrush);
}

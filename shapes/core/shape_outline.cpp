// The lines of page shapes: main outline by type, extra outlines, sub-path
// edges and the five arrowheads, in the line colour or, in the shadow pass,
// the shadow colour.
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/page_view.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/core/shape_paint.h"

namespace {

// A subset of the types in IsLineCallout. PaintOutline gives these no main outline, so what shows
// of their line comes from the extra outlines, sub-paths and arrowheads.
bool IsBorderlessCallout(int32_t t) { return (t >= 41 && t <= 46) || t == 178 || t == 179; }
bool IsLineCallout(int32_t t) { return (t >= 41 && t <= 52) || (t >= 178 && t <= 181); }

int32_t ToDoc(const PageView* view, int32_t pixels) { return ScreenToDocUnits(pixels, view->dpiX, view->zoom); }

// Selects a pen and puts the previous one back when it goes.
struct PenScope {
  // The pen must outlive the scope, since the canvas holds it until the destructor selects the
  // previous one. Declare the pen first, so that it is destroyed last.
  PenScope(Canvas* c, PenRecord* pen) : canvas(c), previous(c->SelectPen(pen)) {}
  ~PenScope() { canvas->SelectPen(previous); }
  Canvas* canvas;
  PenRecord* previous;
};

}  // namespace

void PageShape::PaintOutline(PageView* view, Canvas* canvas, const EngineRect* bounds, int32_t x, int32_t y,
                             bool shadow) {
  // Line style 0 or dash 0 turns off the arrowheads and sub-path edges too, not just the main
  // outline.
  if (lineStyle == 0 || lineDash == 0 || IsWordArtType(type)) return;
  PenRecord pen;
  pen.Set(lineStyle, ShapeScaled(view, lineWidth), uint32_t(shadow ? shadowColor : lineColor));
  pen.SetDash(uint8_t(lineDash));
  PenScope scope(canvas, &pen);
  ScreenList screen;
  ToScreenPoints(view, &vertices, &screen.list, x, y);
  if (!IsBorderlessCallout(type)) StrokeMainOutline(view, canvas, &screen.list);
  // In the shadow pass a filled line callout casts no shadow from its extra outlines; an unfilled
  // one does.
  if (StrokesExtraOutlines() && !(shadow && IsLineCallout(type) && fillKind != kShapeFillNone))
    DrawExtraOutlines(view, canvas, x, y);
  if (PaintsSubpaths()) DrawSubpaths(view, canvas, bounds, x, y, shadow, false);
  if (startArrowStyle != 0) DrawArrowhead(view, canvas, bounds, x, y, true, shadow);
  if (endArrowStyle != 0) DrawArrowhead(view, canvas, bounds, x, y, false, shadow);
}

void PageShape::StrokeMainOutline(PageView*, Canvas* canvas, const DynArray* screen) {
  int32_t n = PointCount(screen);
  if (n < 1) return;
  const EnginePoint* p = PointAt(screen, 0);
  int32_t t = type;
  if (t == kShapeArc) {
    // The arc's last vertex is left out of the stroke.
    canvas->Polyline(p, n - 1);
  } else if (t == kShapeLine || (t >= 32 && t <= 36) || (t >= 85 && t <= 88) || t == 178 || t == 179 ||
             t == kShapeFreeform) {
    canvas->Polyline(p, n);
  } else if (t >= 37 && t <= 40) {
    canvas->PolyBezierOutline(p, n);
  } else if (t == 185 || t == 186) {
    // The pairs show only their two curves, the extra outlines. Stroking
    // the rounded outline and painting its straight sides over in near
    // white would leave pale lines on any coloured ground.
  } else if (t == kShapeFrame && n == 10) {
    // The frame's two rectangles, without the seam that joins them.
    canvas->PolygonOutline(p, 4);
    // Points 0-3 and 5-8 are stroked as two closed figures; points 4 and 9 are skipped. A frame
    // with any other number of points takes the general branch below.
    canvas->PolygonOutline(p + 5, 4);
  } else {
    canvas->PolygonOutline(p, n);
  }
}

void PageShape::DrawExtraOutlines(PageView* view, Canvas* canvas, int32_t x, int32_t y) {
  ScreenList screen;
  for (PointList& l : extraOutlines) {
    if (PointCount(&l) < 1) continue;
    ToScreenPoints(view, &l, &screen.list, x, y);
    // Counted again after the conversion, because Points() is null for an empty list.
    if (screen.Count() > 0) canvas->Polyline(screen.Points(), screen.Count());
  }
}

// Walks inward from the tip until a point differs from it in document units, so repeated end
// points don't lose the direction. The result runs from that point towards the tip, that is,
// outward. With three points and atStart false, the tip is point 2, compared with point 1 and then
// point 0.
EnginePoint PageShape::ArrowDirection(const PageView* view, const DynArray* screen, bool atStart) const {
  EnginePoint d;
  int32_t n = PointCount(screen);
  if (n < 2) return d;
  const EnginePoint* tip = PointAt(screen, atStart ? 0 : n - 1);
  for (int32_t k = 1; k < n; ++k) {
    const EnginePoint* p = PointAt(screen, atStart ? k : n - 1 - k);
    int32_t dx = ToDoc(view, ShapeClamp(int64_t(tip->x) - p->x));
    int32_t dy = ToDoc(view, ShapeClamp(int64_t(tip->y) - p->y));
    if (dx != 0 || dy != 0) {
      d.x = dx;
      d.y = dy;
      return d;
    }
  }
  return d;
}

void PageShape::ArrowheadSize(const PageView* view, int32_t style, int32_t sizeClass, int32_t lineWidthPx,
                              int32_t* length, int32_t* halfWidth) {
  static constexpr int32_t kHalfWidths[3] = {36, 60, 84};
  static constexpr int32_t kLengths[3] = {84, 132, 192};
  int64_t l = 0, hw = 0;
  if (style >= 1 && style <= 5 && sizeClass >= 1 && sizeClass <= 9) {
    // The class packs two choices, width first: class 6 gives wc = 5 / 3 = 1 and lc = 5 % 3 = 2,
    // so styles 1-3 get half width 60 and length 192.
    int32_t wc = (sizeClass - 1) / 3, lc = (sizeClass - 1) % 3;
    if (style <= 3) {
      hw = kHalfWidths[wc];
      l = kLengths[lc];
    } else if (style == 4) {
      hw = kHalfWidths[wc];
      // Style 4 reaches this far both before and behind the tip, so its length is a half measure
      // and comes from the half-width table.
      l = kHalfWidths[lc];
    } else {
      // The oval's box: across by the width class, up and down by the length class.
      l = kHalfWidths[wc];
      hw = kHalfWidths[lc];
    }
  }
  if (style >= 1 && style <= 5 && lineWidthPx > 1) {
    int64_t grow = int64_t(lineWidthPx - 1) * ToDoc(view, 1);
    l += grow;
    hw += grow;
  }
  *length = ShapeClamp(l);
  *halfWidth = ShapeClamp(hw);
}

// Works in document units and returns the number of points written to out, which must have room
// for four; 0 means nothing to draw. The direction's length doesn't matter, as it is divided out:
// for d = (300, 400) the norm is 500, so length 100 gives an along of about (60, 80).
int32_t PageShape::ArrowheadPolygon(int32_t style, const EnginePoint* d, const EnginePoint* t, int32_t length,
                                    int32_t halfWidth, EnginePoint* out) {
  const double dx = d->x, dy = d->y;
  const float norm = float(MathSqrt(double(float(int64_t(d->x) * d->x + int64_t(d->y) * d->y))));
  // Written as a negation so that a norm that is not a number is refused as well as zero, before
  // the divisions below.
  if (!(norm > 0)) return 0;
  const double fw = double(float(halfWidth / double(norm)));
  const double fl = double(float(length / double(norm)));
  auto at = [](double x, double y) {
    EnginePoint p;
    PointFromDoubles(&p, x, y);
    return p;
  };
  auto sub = [](EnginePoint a, EnginePoint b) {
    return EnginePoint{ShapeClamp(int64_t(a.x) - b.x), ShapeClamp(int64_t(a.y) - b.y)};
  };
  // (a - t) * num / den + t in whole numbers.
  auto toward = [](EnginePoint from, EnginePoint a, int64_t num, int64_t den) {
    return EnginePoint{ShapeClamp(from.x + (int64_t(a.x) - from.x) * num / den),
                       ShapeClamp(from.y + (int64_t(a.y) - from.y) * num / den)};
  };
  const EnginePoint T = *t;
  const EnginePoint along = at(dx * fl, dy * fl);
  const EnginePoint side1 = at(T.x + -dy * fw, T.y + dx * fw);
  const EnginePoint side2 = at(T.x + dy * fw, T.y + -dx * fw);
  switch (style) {
    case 1:
    case 2:
    case 3: {
      // The base corners: the two side points level with the tip, moved back by the full length.
      EnginePoint b1 = sub(side1, along), b2 = sub(side2, along);
      if (style == 2) {
        out[0] = b1;
        out[1] = T;
        out[2] = b2;
        return 3;
      }
      out[0] = toward(T, b1, 3, 4);
      out[1] = T;
      // Also three quarters of the way from the tip, but measured from the corner, so truncation
      // can differ by a unit: with T.x = 0 and a corner at 10, this gives 10 - 2 = 8 where toward
      // gives 7.
      out[2] = EnginePoint{ShapeClamp(b2.x + (int64_t(T.x) - b2.x) / 4), ShapeClamp(b2.y + (int64_t(T.y) - b2.y) / 4)};
      if (style == 1) return 3;
      const float twoThirds = 2.0f / 3.0f;
      EnginePoint m2 = at(along.x * double(twoThirds), along.y * double(twoThirds));
      EnginePoint notch = sub(T, m2);
      // Two thirds of the length, then three quarters of that, puts the notch half the length
      // behind the tip, while the base corners are at three quarters. For length 192 that is 96
      // against 144.
      out[3] = toward(T, notch, 3, 4);
      return 4;
    }
    case 4:
      out[0] = side1;
      out[1] = EnginePoint{ShapeClamp(int64_t(T.x) + along.x), ShapeClamp(int64_t(T.y) + along.y)};
      out[2] = side2;
      out[3] = sub(T, along);
      return 4;
    case 5:
      // The oval's box is centred on the tip and ignores the line's direction. FillArrowhead
      // relies on this corner order.
      out[0] = EnginePoint{ShapeClamp(int64_t(T.x) - length), ShapeClamp(int64_t(T.y) - halfWidth)};
      out[1] = EnginePoint{ShapeClamp(int64_t(T.x) + length), ShapeClamp(int64_t(T.y) - halfWidth)};
      out[2] = EnginePoint{ShapeClamp(int64_t(T.x) + length), ShapeClamp(int64_t(T.y) + halfWidth)};
      out[3] = EnginePoint{ShapeClamp(int64_t(T.x) - length), ShapeClamp(int64_t(T.y) + halfWidth)};
      return 4;
    default:
      return 0;
  }
}

void PageShape::DrawArrowhead(PageView* view, Canvas* canvas, const EngineRect*, int32_t x, int32_t y, bool atStart,
                              bool shadow) {
  const int32_t style = atStart ? startArrowStyle : endArrowStyle;
  const int32_t sizeClass = atStart ? startArrowSize : endArrowSize;
  const DynArray* line = &vertices;
  // Arcs and line callouts carry their arrowheads on the first extra outline when it has points,
  // otherwise on the vertices.
  if ((type == kShapeArc || IsLineCallout(type)) && PointCount(&extraOutlines[0]) > 0) line = &extraOutlines[0];
  ScreenList screen;
  ToScreenPoints(view, line, &screen.list, x, y);
  int32_t n = screen.Count();
  if (n < 1) return;
  EnginePoint direction = ArrowDirection(view, &screen.list, atStart);
  if (direction.x == 0 && direction.y == 0) return;
  int32_t length = 0, halfWidth = 0;
  ArrowheadSize(view, style, sizeClass, ShapeScaled(view, lineWidth), &length, &halfWidth);
  if (length == 0 || halfWidth == 0) return;
  const EnginePoint* tipScreen = PointAt(&screen.list, atStart ? 0 : n - 1);
  // Taken from the screen point, so (x, y) is already included and must not be added again when
  // the head is scaled back.
  EnginePoint tip{ToDoc(view, tipScreen->x), ToDoc(view, tipScreen->y)};
  EnginePoint head[4];
  int32_t k = ArrowheadPolygon(style, &direction, &tip, length, halfWidth, head);
  if (k == 0) return;
  EnginePoint onScreen[4];
  for (int32_t i = 0; i < k; ++i)
    onScreen[i] = EnginePoint{ShapeScaled(view, head[i].x), ShapeScaled(view, head[i].y)};
  ColorValue brush(uint32_t(shadow ? shadowColor : lineColor));
  ColorValue* previous = canvas->SelectBrush(&brush);
  FillArrowhead(view, canvas, style, onScreen, k, shadow);
  canvas->SelectBrush(previous);
}

void PageShape::FillArrowhead(PageView* view, Canvas* canvas, int32_t style, const EnginePoint* head, int32_t n,
                              bool shadow) {
  // The open head is stroked, not filled, with a solid pen even when the line is dashed. Its
  // PenScope nests inside PaintOutline's and hands that pen back.
  if (style == 2 && n >= 3) {
    PenRecord pen;
    pen.Set(kPenSolid, ShapeScaled(view, lineWidth), uint32_t(shadow ? shadowColor : lineColor));
    PenScope scope(canvas, &pen);
    canvas->Polyline(head, 3);
  } else if (style == 5 && n >= 4) {
    // Points 0, 1 and 3 supply the left, top, right and bottom of the box.
    canvas->FillEllipse(head[0].x, head[0].y, head[1].x, head[3].y);
  } else if ((style == 1 || style == 3 || style == 4) && n >= 3) {
    canvas->PolygonFill(head, n);
  }
}

// A sheet shape paints its path items through the workbook model's fill and
// line painters (XlsBrush::FillItems, XlsPaintDrawingItem), which see the
// shape as a SheetPathObject: its items, the path painter below and the
// arrowhead painter. The painters want packed colours: the shape's fill
// and line hold palette indexes, so copies with the palette's colours are
// painted.
#include "charts/drawings/sheet_shape_paint.h"

#include <algorithm>
#include <cmath>

#include "autoshapes/ellipse_ring.h"
#include "charts/drawings/sheet_shape.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/color_value.h"
#include "graphics/canvas/pen_record.h"
#include "pagemodel/core/pm_array.h"
#include "runtime/base/numbers.h"
#include "workbook/model/xls_document.h"

namespace {

constexpr double kBox = 1000.0;
// Head sizes by width or length class (0 narrow or short .. 2 wide or
// long), in line widths; a head is at least two pixels' line wide.
constexpr int32_t kHeadScale[3] = {2, 3, 5};
constexpr int32_t kHeadMinLine = 2;
constexpr int32_t kSizeClasses = 9;
enum : int32_t { kHeadArrow = 1, kHeadStealth = 2, kHeadDiamond = 3, kHeadOval = 4, kHeadOpen = 5 };

// A point of the 1000 box in the rectangle.
EnginePoint Place(double x, double y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  EnginePoint p;
  PointFromDoubles(&p, left + x * (double(right) - left) / kBox, top + y * (double(bottom) - top) / kBox);
  return p;
}

// The figures of one outline, drawn as their segments end them.
class OutlinePainter {
 public:
  OutlinePainter(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom)
      : canvas_(canvas), left_(left), top_(top), right_(right), bottom_(bottom) {}
  ~OutlinePainter() { Flush(); }
  OutlinePainter(const OutlinePainter&) = delete;
  OutlinePainter& operator=(const OutlinePainter&) = delete;

  void Start(bool closed) {
    Flush();
    closed_ = closed;
  }
  void Add(double x, double y) { points_.Append(Place(x, y, left_, top_, right_, bottom_)); }
  void Ellipse(double x, double y, double w, double h) {
    Flush();
    EnginePoint a = Place(x, y, left_, top_, right_, bottom_), b = Place(x + w, y + h, left_, top_, right_, bottom_);
    canvas_->FillEllipse(a.x, a.y, b.x, b.y);
    canvas_->EllipseOutline(a.x, a.y, b.x, b.y);
  }
  // An arc of the ellipse in the box from the start angle to the end angle,
  // counter-clockwise or clockwise, joined to the figure.
  void Arc(double x, double y, double w, double h, int32_t start, int32_t end, bool clockwise) {
    int32_t sweep = int32_t((int64_t(end) - start) % 360);
    if (!clockwise && sweep <= 0) sweep += 360;
    if (clockwise && sweep >= 0) sweep -= 360;
    RingPoints run = EllipseArcRun(x, y, w, h, start, sweep);
    for (int32_t i = 0; i < run.count; i++) Add(run.points[i].x, run.points[i].y);
  }

 private:
  void Flush() {
    const int32_t n = int32_t(points_.Count());
    if (n >= 2) {
      if (closed_) {
        canvas_->PolygonFill(points_.Data(), n);
        canvas_->PolygonOutline(points_.Data(), n);
      } else {
        canvas_->Polyline(points_.Data(), n);
      }
    }
    points_.Clear();
  }

  Canvas* canvas_;
  int32_t left_, top_, right_, bottom_;
  PmArray<EnginePoint> points_;
  bool closed_ = true;
};

// The unit direction from `from` to `to`; false when they meet.
bool Direction(EnginePoint from, EnginePoint to, double* dx, double* dy) {
  double x = double(to.x) - from.x, y = double(to.y) - from.y, n = std::sqrt(x * x + y * y);
  if (!(n > 0)) return false;
  *dx = x / n;
  *dy = y / n;
  return true;
}

// One head with its tip at the segment's point, pointing away from the
// neighbouring segment; false when there is none to aim by.
bool DrawHead(Canvas* canvas, const AutoShapePath* outline, int32_t segment, bool atStart, int32_t kind,
              int32_t sizeClass, int32_t widthPx, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (segment < 0 || segment >= outline->count || outline->count < 2) return false;
  int32_t neighbour = atStart ? segment + 1 : segment - 1;
  if (neighbour < 0 || neighbour >= outline->count) neighbour = atStart ? segment - 1 : segment + 1;
  const PathSegment& s = outline->segments[segment];
  const PathSegment& n = outline->segments[neighbour];
  EnginePoint tip = Place(s.x, s.y, left, top, right, bottom), back = Place(n.x, n.y, left, top, right, bottom);
  double dx = 0, dy = 0;
  if (!Direction(back, tip, &dx, &dy)) return false;
  if (sizeClass < 0 || sizeClass >= kSizeClasses) sizeClass = 4;
  const double line = std::max(widthPx, kHeadMinLine);
  const double halfWidth = kHeadScale[sizeClass / 3] * line / 2, length = kHeadScale[sizeClass % 3] * line;
  auto at = [&](double along, double across) {
    EnginePoint p;
    PointFromDoubles(&p, tip.x - dx * along - dy * across, tip.y - dy * along + dx * across);
    return p;
  };
  switch (kind) {
    case kHeadStealth: {
      const EnginePoint points[4] = {tip, at(length, halfWidth), at(length * 2 / 3, 0), at(length, -halfWidth)};
      canvas->Polygon(points, 4);
      return true;
    }
    case kHeadDiamond: {
      const EnginePoint points[4] = {at(-length / 2, 0), at(0, halfWidth), at(length / 2, 0), at(0, -halfWidth)};
      canvas->Polygon(points, 4);
      return true;
    }
    case kHeadOval: {
      const int32_t rx = TruncDoubleToInt32(length / 2), ry = TruncDoubleToInt32(halfWidth);
      canvas->Ellipse(tip.x - rx, tip.y - ry, tip.x + rx, tip.y + ry);
      return true;
    }
    case kHeadOpen: {
      const EnginePoint points[3] = {at(length, halfWidth), tip, at(length, -halfWidth)};
      canvas->Polyline(points, 3);
      return true;
    }
    case kHeadArrow:
    default: {
      const EnginePoint points[3] = {tip, at(length, halfWidth), at(length, -halfWidth)};
      canvas->Polygon(points, 3);
      return true;
    }
  }
}

}  // namespace

void SheetShapeDrawPath(Canvas* canvas, const AutoShapePath* outline, int32_t left, int32_t top, int32_t right,
                        int32_t bottom) {
  if (!canvas || !outline || !outline->segments) return;
  OutlinePainter figure(canvas, left, top, right, bottom);
  const PathSegment* s = outline->segments;
  for (int32_t i = 0; i < outline->count; i++) {
    switch (s[i].command & 0xFF) {
      case kSegClosedStart:
        figure.Start(true);
        figure.Add(s[i].x, s[i].y);
        break;
      case kSegOpenStart:
        figure.Start(false);
        figure.Add(s[i].x, s[i].y);
        break;
      case kSegEllipse:
        // The corner, then the size; a group cut short by the path's end is
        // passed over.
        if (i + 1 < outline->count) figure.Ellipse(s[i].x, s[i].y, s[i + 1].x, s[i + 1].y);
        i += 1;
        break;
      case kSegArcCcw:
      case kSegArcCw:
        // The box's corner, its size, then the start and end angles.
        if (i + 2 < outline->count)
          figure.Arc(s[i].x, s[i].y, s[i + 1].x, s[i + 1].y, TruncDoubleToInt32(s[i + 2].x),
                     TruncDoubleToInt32(s[i + 2].y), (s[i].command & 0xFF) == kSegArcCw);
        i += 2;
        break;
      default:
        figure.Add(s[i].x, s[i].y);
        break;
    }
  }
}

int32_t SheetLineEndsDraw(const LineEnds* ends, Canvas* canvas, int32_t widthPx, int32_t left, int32_t top,
                          int32_t right, int32_t bottom, const SheetShape* shape, uint32_t colour) {
  const LineEndAnchors* anchors = shape ? shape->GetLineEndAnchors() : nullptr;
  if (!ends || !canvas || !anchors) return 0;
  PenRecord pen;
  pen.Set(kPenSolid, 1, colour);
  ColorValue brush;
  brush.SetPacked(colour);
  PenRecord* savedPen = canvas->SelectPen(&pen);
  ColorValue* savedBrush = canvas->SelectBrush(&brush);
  int32_t drawn = 0;
  auto head = [&](int32_t item, int32_t segment, bool atStart, int32_t kind, int32_t size) {
    if (kind == 0 || item < 0 || item >= shape->PathItemCount()) return;
    auto* path = static_cast<const SheetShapePath*>(shape->PathItemAt(item));
    if (path && DrawHead(canvas, &path->outline, segment, atStart, kind, size, widthPx, left, top, right, bottom))
      drawn++;
  };
  head(anchors->startItem, anchors->startSegment, true, ends->startKind, ends->startSize);
  head(anchors->endItem, anchors->endSegment, false, ends->endKind, ends->endSize);
  canvas->SelectBrush(savedBrush);
  canvas->SelectPen(savedPen);
  return drawn;
}

SheetShapePath* SheetShape::AddPathItem(int32_t n, uint8_t strokeKind, uint8_t fillMode) {
  auto* item = new SheetShapePath(n, strokeKind, fillMode);
  if (!item) return nullptr;
  if ((n > 0 && !item->outline.segments) || !pathItems_.Append(item)) {
    delete item;
    return nullptr;
  }
  return item;
}

const SheetPathItem* SheetShape::PathItemAt(int32_t i) const { return pathItems_.At(i); }

void SheetShape::DrawPath(Canvas* canvas, const SheetPathItem* item, int32_t left, int32_t top, int32_t right,
                          int32_t bottom) {
  if (item) SheetShapeDrawPath(canvas, &static_cast<const SheetShapePath*>(item)->outline, left, top, right, bottom);
}

int32_t SheetShape::DrawLineEnds(const LineEnds* ends, Canvas* canvas, int32_t widthPx, int32_t left, int32_t top,
                                 int32_t right, int32_t bottom, uint32_t colour) {
  return SheetLineEndsDraw(ends, canvas, widthPx, left, top, right, bottom, this, colour);
}

int32_t SheetShape::Draw(Canvas* canvas, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!canvas || PathItemCount() == 0) return 1;
  const int32_t right = WrappingAdd(left, width), bottom = WrappingAdd(top, height);
  auto packed = [&](int32_t index) { return int32_t(document ? document->palette.GetColourSwapped(index) : 0); };
  XlsBrush brush;
  brush.Copy(fill);
  brush.foreColour = packed(fill.foreColour);
  brush.backColour = packed(fill.backColour);
  XlsPen pen;
  pen.Copy(line);
  pen.colour = packed(line.colour);
  // The fill fills by the rectangle (kind and fill mode); the items' own
  // drawing in that step paints nothing of itself.
  {
    PenRecord none;
    none.Set(kPenNone, 1, 0);
    ColorValue empty;
    empty.kind = kColorNone;
    PenRecord* savedPen = canvas->SelectPen(&none);
    ColorValue* savedBrush = canvas->SelectBrush(&empty);
    brush.FillItems(canvas, left, top, right, bottom, this);
    canvas->SelectBrush(savedBrush);
    canvas->SelectPen(savedPen);
  }
  XlsPaintDrawingItem(&pen, canvas, left, top, right, bottom, this);
  return 1;
}

/*
 * Holds what the page shapes share: it stores property records in fields, turns adjust values into
 * fractions and places outlines on the page. An outline arrives in the shape's own space of
 * extentW by extentH; MapOutline scales it to the box, Rotate turns it about the centre and Flip
 * mirrors it, the order OutlineTail keeps. These steps share left, top, width and height, which
 * MapOutline may swap and Rotate replaces, so extra outlines and sub-paths have to be added
 * between those two. The point list helpers at the top refuse oversized lists and clamp
 * coordinates instead of wrapping.
 */
#include "shapes/core/page_shape.h"

#include <new>

#include "graphics/bitmap/bezier.h"
#include "graphics/bitmap/point_array.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/records/property_record.h"
#include "shapes/core/shape_gradient_stops.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"

namespace {

// Larger point lists are refused: 32 MB of points is far beyond any
// outline a page holds, and sizes stay inside the buffers' int32 byte count.
constexpr int32_t kMostPoints = 1 << 22;

// An unchecked cast: the caller must have tested the record's type first.
template <class T>
const T* As(const PropertyRecord* p) {
  return static_cast<const T*>(p);
}

int32_t ValueOf(const PropertyRecord* p) { return As<PropertyValue>(p)->value; }

}  // namespace

// Callers form sums and differences in int64 and pass them through here, so an extreme coordinate
// sticks at the int32 limit.
int32_t ShapeClamp(int64_t v) { return SaturateInt32(v); }

int32_t ShapeCoord(double v) { return TruncDoubleToInt32(v); }

// Uses the horizontal resolution whatever the direction; callers pass heights through it as well.
int32_t ShapeScaled(const PageView* view, int64_t twips) {
  return TwipsToScreen(ShapeClamp(twips), view->dpiX, view->zoom);
}

// ---- point lists ----

bool PointListResize(DynArray* list, int32_t n) {
  // Tested before the multiplication, which at the limit gives 2^22 * 8 bytes and still fits
  // int32.
  if (n < 0 || n > kMostPoints) return false;
  return list->Resize(n * int32_t(sizeof(EnginePoint))) != 0;
}

bool PointListCopy(DynArray* list, const DynArray* source) {
  int32_t n = PointCount(source);
  if (!PointListResize(list, n)) return false;
  for (int32_t i = 0; i < n; ++i) *PointAt(list, i) = *PointAt(source, i);
  return true;
}

// An index equal to the count appends. The point must lie outside this list, because the entries
// are shifted before it is read.
void PointListInsert(DynArray* list, int32_t index, const EnginePoint* p) {
  int32_t n = PointCount(list);
  if (index < 0 || index > n || !PointListResize(list, n + 1)) return;
  // Runs from the end down so that no point is overwritten before it has been moved.
  for (int32_t i = n; i > index; --i) *PointAt(list, i) = *PointAt(list, i - 1);
  *PointAt(list, index) = *p;
}

// The object is built inside a heap block, so it must go back through PointListFree and not
// through delete.
PointList* PointListNew() {
  void* mem = MemAlloc(sizeof(PointList));
  if (!mem) return nullptr;
  auto* list = new (mem) PointList;
  list->Init();
  return list;
}

void PointListFree(PointList* list) {
  if (list) list->Dispose(1);
}

// Flattens one S-shaped Bezier curve across the rectangle. For (0, 0, 100, 40) the control points
// are (0, 20), (25, -40), (75, 80) and (100, 20). The caller owns the list; it is null without
// memory, and empty when the control points could not be allocated.
PointList* BuildWaveCurve(const EngineRect* r) {
  PointList* out = PointListNew();
  if (!out) return nullptr;
  int32_t w = RectWidth(r), h = RectHeight(r);
  PointList control;
  control.Init();
  if (PointListResize(&control, 4)) {
    int32_t midY = ShapeClamp((int64_t(r->top) + r->bottom) / 2);
    PointSet(PointAt(&control, 0), r->left, midY);
    PointSet(PointAt(&control, 1), ShapeClamp(int64_t(r->left) + w / 4), ShapeClamp(int64_t(r->top) - h));
    PointSet(PointAt(&control, 2), ShapeClamp(int64_t(r->right) - w / 4), ShapeClamp(int64_t(r->bottom) + h));
    PointSet(PointAt(&control, 3), r->right, midY);
    PointList flat;
    BezierToPolyline(&control, &flat);
    PointListCopy(out, &flat);
    flat.Destroy();
  }
  control.Destroy();
  return out;
}

// The array owns its point lists, which came from PointListNew.
void SubpathArray::DeleteItem(void* item) { PointListFree(static_cast<PointList*>(item)); }

void SubpathArray::Dispose(int32_t flags) {
  Clear();
  PtrArray::Dispose(flags);
}

// ---- the object ----

PageShape::PageShape() {
  text.Init();
  vertices.Init();
  subpaths.Init();
  for (PointList& l : extraOutlines) l.Init();
  subpathKinds.Init();
}

// The sub-path lists are cleared before the array that holds their pointers is destroyed. The
// gradient plan belongs to the shape too.
PageShape::~PageShape() {
  delete gradientPlan;
  subpaths.Clear();
  subpathKinds.Destroy();
  for (PointList& l : extraOutlines) l.Destroy();
  subpaths.Destroy();
  vertices.Destroy();
  text.Destroy();
}

// Copies the picture fields of a style block. Without withFlag, the target's pictureFlag keeps its
// earlier value; SetProperty passes false for the frame picture.
void PageShape::TakePicture(ShapePicture* into, const PropertyRecord* prop, bool withFlag) {
  const auto* b = As<PropertyStyleBlock>(prop);
  into->pictureWord = int32_t(b->colour);
  into->imageIndex = b->index;
  into->imageType = b->kind;
  into->pictureWord2 = int32_t(b->size);
  into->transparentColor = b->transparentColour;
  for (int i = 0; i < 4; ++i) {
    into->pictureParams[i] = b->crop[i];
    into->effects[i] = int16_t(b->effects[i]);
    into->pictureBytes[i] = int8_t(b->pictureModes[i]);
  }
  into->pictureWord3 = b->pictureParameter;
  if (withFlag) into->pictureFlag = int8_t(b->pictureFlag);
}

void PageShape::SetProperty(const PropertyRecord* prop) {
  if (!prop) return;
  switch (prop->type) {
    case kPropRotation: rotation = int16_t(ValueOf(prop)); break;
    case kPropFlips: {
      // Bit 0 is the vertical flip and bit 1 the horizontal one: 2 sets flipH and clears flipV.
      uint32_t bits = uint16_t(ValueOf(prop));
      flipV = int8_t(bits & 1);
      flipH = int8_t((bits >> 1) & 1);
      break;
    }
    case kPropFillKind: fillKind = int16_t(ValueOf(prop)); break;
    case kPropFillColour: fillColor = ValueOf(prop); break;
    case kPropBackColour: backColor = ValueOf(prop); break;
    case kPropStyleBlock:
      // A non-zero target addresses the fill picture, zero the frame picture. A shape whose
      // FramePicture gives null drops the latter.
      if (As<PropertyStyleBlock>(prop)->target != 0)
        TakePicture(&fillPicture, prop, true);
      else if (ShapePicture* frame = FramePicture())
        TakePicture(frame, prop, false);
      break;
    case kPropGradient:
      gradientStyle = int8_t(As<PropertyGradient>(prop)->kind);
      gradientVariant = int8_t(As<PropertyGradient>(prop)->variant);
      break;
    case kPropGradientStops:
      // The shape owns one plan, so a repeated record has to release the former one.
      delete gradientPlan;
      gradientPlan = ShapeGradientPlanFrom(As<PropertyGradientStops>(prop));
      break;
    case kPropShadow: {
      const auto* s = As<PropertyShadow>(prop);
      shadowKind = int8_t(s->kind);
      shadowType = int8_t(s->shadowType);
      shadowColor = s->values[0];
      shadowColor2 = s->values[1];
      shadowOffsetX = s->values[2];
      shadowOffsetY = s->values[3];
      // The first four values are the colours and offsets above, so the parameters are values 4 to
      // 13.
      for (int i = 0; i < 10; ++i) shadowParams[i] = s->values[4 + i];
      shadowWord = int16_t(s->weight);
      shadowOpacity = s->opacity;
      break;
    }
    case kPropAdjust: {
      const auto* a = As<PropertyAdjust>(prop);
      // Indices count from 0 here but from 1 in AdjustValue. An index past the ten slots is
      // dropped, and adjustSet tells a given 0 from a value that was not given.
      if (a->index < 10) {
        adjustSet[a->index] = 1;
        adjust[a->index] = a->value;
      }
      break;
    }
    case kPropPattern: fillPattern = int16_t(ValueOf(prop)); break;
    case kPropByte10: fillOpacity = uint8_t(ValueOf(prop)); break;
    case kPropByte11: lineStyle = int8_t(ValueOf(prop)); break;
    case kPropByte12: lineDash = int8_t(ValueOf(prop)); break;
    case kPropValue13: lineColor = ValueOf(prop); break;
    case kPropValue14: lineBackColor = ValueOf(prop); break;
    case kPropLineWidth: lineWidth = uint16_t(ValueOf(prop)); break;
    case kPropArrowStart:
      startArrowStyle = int8_t(As<PropertyArrow>(prop)->kind);
      startArrowSize = int8_t(As<PropertyArrow>(prop)->size);
      break;
    case kPropArrowEnd:
      endArrowStyle = int8_t(As<PropertyArrow>(prop)->kind);
      endArrowSize = int8_t(As<PropertyArrow>(prop)->size);
      break;
    case kPropText: {
      const auto* t = As<PropertyText>(prop);
      textColor = int32_t(t->colour);
      textAlign = t->align;
      fontSize = int16_t(t->fontSize);
      for (int i = 0; i < 4; ++i) textStyle[i] = int8_t(t->style[i]);
      textByte = int8_t(t->attribute);
      for (int i = 0; i < 32; ++i) fontName[i] = t->fontName[i];
      int32_t n = int32_t(t->text.Count());
      // The size is in bytes, two per unit, with no terminator added.
      if (text.Resize(n * 2))
        for (int32_t i = 0; i < n; ++i) text.Item<uint16_t>(i) = t->text[uint32_t(i)];
      break;
    }
    case kPropValue21: lineSchemeColor = int16_t(ValueOf(prop)); break;
    default: break;
  }
}

int32_t PageShape::HasShadow() {
  if (shadowKind == 0) return 0;
  // A picture frame whose fill picture has a transparent colour, that is one other than -1,
  // reports no shadow.
  if (type == kShapePictureFrame && fillPicture.transparentColor != -1) return 0;
  return 1;
}

namespace {

void Widen(EngineRect* r, const EngineRect* by) {
  if (by->left < r->left) r->left = by->left;
  if (by->top < r->top) r->top = by->top;
  if (by->right > r->right) r->right = by->right;
  if (by->bottom > r->bottom) r->bottom = by->bottom;
}

}  // namespace

// Starts from the box and widens it by the vertices and sub-paths. The points matter because Flip
// moves them without updating left and top, and an outline may reach beyond its box.
void PageShape::Bounds(EngineRect* out) {
  RectSet(out, left, top, ShapeClamp(int64_t(left) + width), ShapeClamp(int64_t(top) + height));
  EngineRect r;
  if (PointCount(&vertices) > 0) Widen(out, PointArrayBounds(&vertices, &r));
  for (int32_t i = 0; i < subpaths.Size(); ++i) {
    const auto* s = static_cast<const DynArray*>(subpaths.Get(i));
    if (s) Widen(out, PointArrayBounds(s, &r));
  }
}

bool PageShape::StrokesExtraOutlines() const {
  int32_t t = type;
  return t == 19 || (t >= 41 && t <= 54) || (t >= 85 && t <= 88) || (t >= 96 && t <= 98) ||
         (t >= 106 && t <= 108) || t == 112 || t == 113 || t == 115 || t == 123 || t == 124 || t == 126 ||
         t == 127 || t == 132 || t == 133 || (t >= 178 && t <= 181) || t == 185 || t == 186;
}

bool PageShape::PaintsSubpaths() const {
  int32_t t = type;
  return t == 16 || t == 22 || t == 23 || t == 53 || t == 54 || t == 57 || t == 65 || t == 84 || t == 93 ||
         (t >= 96 && t <= 98) || (t >= 102 && t <= 108) || t == 183 || t == kShapeMathDivide;
}

// One kind other than hole or part is enough; without sub-paths the answer is false.
bool PageShape::HasShadedFaces() const {
  int32_t n = subpathKinds.Count<int32_t>();
  for (int32_t i = 0; i < n; ++i) {
    int32_t k = subpathKinds.Item<int32_t>(i);
    if (k != kSubpathHole && k != kSubpathPart) return true;
  }
  return false;
}

// ---- adjust values ----

namespace {

// The three scales of stored adjust values: 5400 of the first, 25000 of the second and 3175 of the
// third each make 0.25.
constexpr double kBinaryUnit = 1.0 / 21600;
constexpr double kXmlUnit = 1e-5;
constexpr double kPlainUnit = 1.0 / 12700;

// Millimetres to twips, 1440 for 25.4 mm: 3 gives 170.
int32_t Mm(int32_t k) { return MulDivRoundF(k, 14400, 254); }

}  // namespace

// Counts n from 1 and gives 0.0 when it is out of range or not set, so a caller cannot tell an
// unset value from a zero one. As a plain length, 25400 with scale 2 gives 1.0.
double PageShape::AdjustValue(int32_t n, bool fraction, double scale) const {
  if (n < 1 || n > 10 || !adjustSet[n - 1]) return 0.0;
  if (fraction) return adjust[n - 1] * kBinaryUnit;
  return adjust[n - 1] * kPlainUnit / scale;
}

double PageShape::AdjustOrQuarter() {
  if (!fromXml) return adjustSet[0] ? adjust[0] * kBinaryUnit : 0.25;
  if (!adjustSet[0]) adjust[0] = 25000;
  // Makes the value relative to the shorter side when height is below width, and caps the result
  // at one half. Width 200 and height 100 give r = 0.5 and a limit of 100000, so the default 25000
  // yields 0.125. Height 0 makes the limit infinite and the result 0.
  double r = height < width ? double(height) / double(width) : 1.0;
  double limit = 50000.0 / r;
  if (double(adjust[0]) > limit) adjust[0] = ShapeCoord(limit);
  double result = adjust[0] * kXmlUnit * r;
  // A side effect on the shape: a second call would toggle flipV back, so call this once per
  // outline and before Flip.
  if (type == 8) flipV = flipV ? 0 : 1;
  return result;
}

double PageShape::AdjustOrSixth() {
  // Stored values are in 21600ths here, so 3600 equals the default; the XML default 16667 is the
  // same sixth in 100000ths.
  if (!fromXml) return adjustSet[0] ? adjust[0] * kBinaryUnit : 1.0 / 6;
  if (!adjustSet[0]) adjust[0] = 16667;
  return adjust[0] * kXmlUnit;
}

double PageShape::AdjustOrHalf() {
  if (!fromXml) return adjustSet[0] ? adjust[0] * kBinaryUnit : 0.5;
  if (!adjustSet[0]) adjust[0] = 50000;
  return adjust[0] * kXmlUnit;
}

void PageShape::CalloutLeader(double* o1, double* o2, double* o3, double* o4, double* o5, double* o6, double* o7,
                              double* o8) {
  // The group sets how many numbers are used: 4, 6 or 8, in (y, x) pairs for XML values. Other
  // types return with the outputs untouched.
  int32_t group;
  switch (type) {
    case 41: case 44: case 47: case 50: group = 1; break;
    case 42: case 45: case 48: case 51: group = 2; break;
    case 43: case 46: case 49: case 52: group = 3; break;
    default: return;
  }
  double* out[8] = {o1, o2, o3, o4, o5, o6, o7, o8};
  const int32_t count = 2 + 2 * group;
  if (!fromXml) {
    const double defaults[3][8] = {
        {double(Mm(75) / -10), double(Mm(3) + 1440), double(-Mm(2)), double(Mm(3)), 0, 0, 0, 0},
        {double(-Mm(12)), 1610, double(-Mm(4)), 170, double(-Mm(2)), 170, 0, 0},
        {double(Mm(2) + 1440), 1610, double(Mm(4) + 1440), 1440.0, 1667, 170, 1553, 170},
    };
    for (int32_t k = 0; k < count; ++k) {
      if (!out[k]) continue;
      *out[k] = adjustSet[k] ? adjust[k] * kBinaryUnit : defaults[group - 1][k];
    }
    return;
  }
  const int32_t defaults[3][8] = {
      {18750, -8333, 112500, -38333, 0, 0, 0, 0},
      {18750, -8333, 18750, -16667, 112500, -46667, 0, 0},
      {18750, -8333, 18750, -16667, 100000, -16667, 112963, -8333},
  };
  // The defaults are stored before any output is written, because the last loop reads the partner
  // of each index, which may come later. Marking them as set lets AdjustValue return them too.
  for (int32_t k = 0; k < count; ++k) {
    if (!adjustSet[k]) adjust[k] = defaults[group - 1][k];
  }
  for (int32_t k = 0; k < count; ++k) adjustSet[k] = 1;
  // With no values given, group 1 yields -0.08333, 0.1875, -0.38333 and 1.125 from 18750, -8333,
  // 112500 and -38333.
  for (int32_t k = 0; k < count; ++k) {
    // Each (y, x) pair comes out x first.
    int32_t from = (k & 1) ? k - 1 : k + 1;
    if (out[k]) *out[k] = adjust[from] * kXmlUnit;
  }
}

// ---- placing, turning and mirroring ----

void PageShape::RotatePoint(const EnginePoint* centre, EnginePoint* p, int32_t degrees) {
  // The angle and offsets pass through float before the double arithmetic. With y growing
  // downwards, positive degrees turn clockwise. The turned offset is truncated towards zero before
  // the centre is added, so repeated turns can drift by a unit.
  double a = double(float(degrees) * 0.0174532924f);
  double dx = double(float(int64_t(p->x) - centre->x));
  double dy = double(float(int64_t(p->y) - centre->y));
  double s = MathSin(a), c = MathCos(a);
  int32_t x = ShapeCoord(dx * c - dy * s), y = ShapeCoord(dx * s + dy * c);
  p->x = ShapeClamp(int64_t(x) + centre->x);
  p->y = ShapeClamp(int64_t(y) + centre->y);
}

void PageShape::RotatePoints(const EnginePoint* centre, DynArray* list, int32_t degrees) {
  int32_t n = PointCount(list);
  for (int32_t i = 0; i < n; ++i) RotatePoint(centre, PointAt(list, i), degrees);
}

namespace {

// The position is added before truncation. With extent 21600, width 2700 and left 200, x = 10800
// becomes 10800 * 0.125 + 200 = 1550. If the destination cannot be resized, nothing is mapped.
void MapInto(DynArray* dest, const DynArray* source, double sx, double sy, int32_t left, int32_t top) {
  int32_t n = PointCount(source);
  if (!PointListResize(dest, n)) return;
  for (int32_t i = 0; i < n; ++i) {
    const EnginePoint* p = PointAt(source, i);
    PointSet(PointAt(dest, i), ShapeCoord(p->x * sx + left), ShapeCoord(p->y * sy + top));
  }
}

}  // namespace

void PageShape::MapOutline(const DynArray* outline) {
  if (!fromXml) {
    // Brings a negative angle into the ranges tested next: -90 becomes 270 and counts as a quarter
    // turn.
    if (rotation < 0) rotation = int16_t(rotation + 360);
    if ((rotation >= 45 && rotation <= 134) || (rotation >= 225 && rotation <= 314)) {
      EnginePoint centre{centerX, centerY}, corner{left, top};
      // Near a quarter turn the box is stored as it looks after turning, so it is laid back first:
      // 100 by 40 becomes 40 by 100 about the same centre, give or take truncation. Running this
      // twice on one shape would swap the sides back.
      RotatePoint(&centre, &corner, -90);
      left = corner.x;
      top = ShapeClamp(int64_t(corner.y) - width);
      SwapInts(&width, &height);
    }
  }
  // Has to follow the swap above, since the scale uses the final width and height.
  MapInto(&vertices, outline, double(width) / extentW, double(height) / extentH, left, top);
  // These three types take the box from their mapped points, the others from the nominal
  // rectangle. Rotate and Flip leave this box as it is, so it describes the shape before turning.
  if (type == 61 || type == 62 || type == 63)
    PointArrayBounds(&vertices, &box);
  else
    RectSet(&box, left, top, ShapeClamp(int64_t(left) + width), ShapeClamp(int64_t(top) + height));
}

void PageShape::MapExtraOutlines(const DynArray* a, const DynArray* b, const DynArray* c, const DynArray* d) {
  const DynArray* lists[4] = {a, b, c, d};
  double sx = double(width) / extentW, sy = double(height) / extentH;
  // Stops at the first null list, so the lists must be passed without gaps. Rotate likewise stops
  // at the first empty one.
  for (int i = 0; i < 4 && lists[i]; ++i) MapInto(&extraOutlines[i], lists[i], sx, sy, left, top);
}

// The new list belongs to this function until Append succeeds, and to subpaths from then on.
void PageShape::AddSubpath(const DynArray* list, int32_t kind) {
  PointList* mapped = PointListNew();
  if (!mapped) return;
  MapInto(mapped, list, double(width) / extentW, double(height) / extentH, left, top);
  if (!subpaths.Append(mapped)) {
    PointListFree(mapped);
    return;
  }
  if (!DynArrayAppendInt(&subpathKinds, &kind)) {
    // Keep the n-th sub-path with the n-th kind.
    subpaths.RemoveAt(subpaths.Size() - 1);
  }
}

// Turns the points in place and leaves rotation set, so a second call would turn them again.
void PageShape::Rotate() {
  if (rotation == 0) return;
  EnginePoint centre{centerX, centerY};
  RotatePoints(&centre, &vertices, rotation);
  for (PointList& l : extraOutlines) {
    if (PointCount(&l) < 1) break;
    RotatePoints(&centre, &l, rotation);
  }
  for (int32_t i = 0; i < subpaths.Size(); ++i)
    if (auto* s = static_cast<DynArray*>(subpaths.Get(i))) RotatePoints(&centre, s, rotation);
  // From here on the box is the bounds of the turned vertices. A list mapped later would be scaled
  // to this larger box and miss the turn.
  EngineRect r;
  PointArrayBounds(&vertices, &r);
  left = r.left;
  top = r.top;
  width = ShapeClamp(int64_t(r.right) - r.left);
  height = ShapeClamp(int64_t(r.bottom) - r.top);
  // The type changes with the points, so later tests of type no longer see an upright rectangle,
  // text box or ellipse.
  if (type == kShapeRectangle || type == kShapeTextBox)
    type = kShapeRotatedRectangle;
  else if (type == kShapeEllipse)
    type = kShapeFreeform;
}

namespace {

// Reflects about a line through the centre: with centre 100, 130 becomes 70. Doubling in 64 bits
// avoids overflow.
void MirrorList(DynArray* list, bool horizontal, int32_t centre) {
  int32_t n = PointCount(list);
  for (int32_t i = 0; i < n; ++i) {
    EnginePoint* p = PointAt(list, i);
    if (horizontal)
      p->x = ShapeClamp(2 * int64_t(centre) - p->x);
    else
      p->y = ShapeClamp(2 * int64_t(centre) - p->y);
  }
}

}  // namespace

void PageShape::Flip(int32_t horizontal) {
  bool h = horizontal != 0;
  // Does nothing unless the flag for the asked direction is set, so OutlineTail can call it for
  // both directions.
  if (h ? !flipH : !flipV) return;
  int32_t c = h ? centerX : centerY;
  MirrorList(&vertices, h, c);
  for (PointList& l : extraOutlines) MirrorList(&l, h, c);
  for (int32_t i = 0; i < subpaths.Size(); ++i)
    if (auto* s = static_cast<DynArray*>(subpaths.Get(i))) MirrorList(s, h, c);
}

// The mirroring comes after the turn and so acts along the page's axes, not the shape's own;
// swapping the steps would change shapes that have both.
void PageShape::OutlineTail(const DynArray* outline) {
  MapOutline(outline);
  Rotate();
  Flip(1);
  Flip(0);
}

void PageShape::BoxOutline() {
  PointList outline;
  outline.Init();
  if (PointListResize(&outline, 4)) {
    // Point 0 is not set here: the code counts on Resize leaving it at (0, 0), the top left
    // corner.
    PointSet(PointAt(&outline, 1), extentW, 0);
    PointSet(PointAt(&outline, 2), extentW, extentH);
    PointSet(PointAt(&outline, 3), 0, extentH);
  }
  // Runs even when the resize was refused, so the box is still set, with an empty outline.
  OutlineTail(&outline);
  outline.Destroy();
}

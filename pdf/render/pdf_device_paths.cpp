// Flattening of the current path into page-model polygons (twips of the
// 96-dpi page model: device pixels times 15), and the records strokes,
// fills, clips and pattern fills write.
#include <cstring>

#include "pagemodel/document/document.h"
#include "pagemodel/records/property_record.h"
#include "pagemodel/records/shape_record.h"
#include "pdf/render/pdf_dash_split.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_page_model_device.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"

namespace {

// The 96-dpi page model puts 15 twips in a device pixel, as 1440 twips to the inch divided by 96
// gives 15.
constexpr float kTwipsPerPixel = 15.0f;
// Both ends of the curve are among the ten points, so a curve becomes at most nine straight
// pieces.
constexpr int32_t kCurveSteps = 10;  // points per flattened Bezier
constexpr int32_t kYieldStepCap = 50;
// Marks "no colour". ColourInteger leaves the top byte clear for components between 0 and 1, so no
// real colour, white included (0xFFFFFF), can equal it.
constexpr uint32_t kNoColour = 0xFFFFFFFFu;
constexpr uint16_t kLineStyleEdges = 4095;
constexpr uint8_t kLineSubtype = 20;
constexpr int32_t kFreeformShape = 206;
constexpr int32_t kPatternFillKind = 2;
constexpr int32_t kPatternBackColour = 0xFFFFFF;
constexpr int32_t kPatternIndex = 3;
// Page-model fields hold 16-bit counts: longer polygons are cut there.
constexpr int32_t kMaxRecordPoints = 0xFFFF;
// Line styles keep their width in 16 bits of twips.
constexpr int32_t kMaxLineStyleWidth = 0xFFFF;
// Strokes are written as solid pieces (dashes laid out here).
constexpr uint8_t kSolidDash = 1;
// With a cap other than this one, WriteLines asks PdfDashSplit to keep dashes of zero length as
// dots.
constexpr int32_t kButtCap = 0;
// Longer dash arrays are cut here.
constexpr int32_t kMaxDashEntries = 16;

// Twips to a 32-bit coordinate; far coordinates saturate.
int32_t ToTwips(double deviceValue) {
  // The fraction of a twip is cut off, not rounded: 10.5 pixels give 157.5 and so 157, and -0.1
  // pixels give -1.5 and so -1.
  float t = float(deviceValue) * kTwipsPerPixel;
  // The test is written as "not greater" so that NaN lands here too and becomes 0. Converting NaN
  // or an out-of-range float to an integer is undefined in C++, so both limits must be checked
  // before the cast.
  if (!(t > -2.0e9f)) return t != t ? 0 : int32_t(-2000000000);
  if (t > 2.0e9f) return 2000000000;
  return int32_t(t);
}

// The same scale and limits as ToTwips, but the fraction is kept because FlattenCurve rounds only
// after evaluating the curve. No NaN or infinity gets into its sums, where one bad control point
// would spoil every point of the curve.
float ToTwipsF(double deviceValue) {
  float t = float(deviceValue) * kTwipsPerPixel;
  if (t != t) return 0;
  if (t > 2.0e9f) return 2.0e9f;
  if (t < -2.0e9f) return -2.0e9f;
  return t;
}

// Makes room for more points, by 32 up to a capacity of 64 and by half beyond it: 64 becomes 96,
// then 144. Once the list has failed it stays failed, and its old block is left in place for
// ReleasePolygons to free.
bool Grow(PdfPageModelDevice* dev, PdfPolygonList* list) {
  if (list->failed) return false;
  int32_t cap = list->pointCapacity + (list->pointCapacity > 64 ? list->pointCapacity / 2 : 32);
  PathPoint* grown;
  // The first buffer is a member of the device and no heap block, so it must be copied out;
  // passing it to MemRealloc would corrupt the heap.
  if (list->points == dev->pointBuffer) {
    grown = static_cast<PathPoint*>(MemAlloc(size_t(cap) * sizeof(PathPoint)));
    if (grown) std::memcpy(grown, list->points, size_t(list->pointCount) * sizeof(PathPoint));
  } else {
    grown = static_cast<PathPoint*>(MemRealloc(list->points, size_t(cap) * sizeof(PathPoint)));
  }
  if (!grown) {
    // The path is too big for the heap: it is dropped, the page goes on.
    list->failed = 1;
    return false;
  }
  list->points = grown;
  list->pointCapacity = cap;
  return true;
}

// A point that finds no room is dropped without a return value. Callers look at list->failed
// before they use the list, since the points kept so far are only part of the path.
void AppendPoint(PdfPageModelDevice* dev, PdfPolygonList* list, int32_t x, int32_t y) {
  if (list->pointCount >= list->pointCapacity && !Grow(dev, list)) return;
  list->points[list->pointCount++] = {x, y};
}

// Closes a polygon by recording that the last n points appended belong to it. The counts must add
// up to the polygons' places in the point list, because Stroke finds each polygon by summing the
// counts before it.
void AppendCount(PdfPageModelDevice* dev, PdfPolygonList* list, int32_t n) {
  if (list->failed) return;
  if (list->polygonCount >= list->countCapacity) {
    int32_t cap = list->countCapacity * 2;
    int32_t* grown;
    if (list->counts == dev->countBuffer) {
      grown = static_cast<int32_t*>(MemAlloc(size_t(cap) * sizeof(int32_t)));
      if (grown) std::memcpy(grown, list->counts, size_t(list->polygonCount) * sizeof(int32_t));
    } else {
      grown = static_cast<int32_t*>(MemRealloc(list->counts, size_t(cap) * sizeof(int32_t)));
    }
    if (!grown) {
      list->failed = 1;
      return;
    }
    list->counts = grown;
    list->countCapacity = cap;
  }
  list->counts[list->polygonCount++] = n;
}

// Gives way to the scheduler once in yieldStep calls, doubling the step each time up to 50: from a
// step of 10 the waits are 10, 20, 40, 50, 50 calls. Short paths thus yield early, while long ones
// spend little time on it.
void Yield(PdfPageModelDevice* dev) {
  if (++dev->yieldCount < dev->yieldStep) return;
  dev->yieldCount = 0;
  dev->yieldStep = dev->yieldStep * 2 > kYieldStepCap ? kYieldStepCap : dev->yieldStep * 2;
  SchedulerYield(&g_Scheduler);
}

}  // namespace

// Inside the class the member hides the free function, hence the "::" here and in the other
// methods. Image rows and path segments count towards the same yieldCount.
void PdfPageModelDevice::Yield() { ::Yield(this); }

namespace {

// Packs red into the low byte, then green, then blue, each cut to a whole number: components 1,
// 0.5 and 0 give 255, 127 and 0, which is 0x007FFF.
uint32_t ColourInteger(const PdfColorSpace* space, const PdfColor* color) {
  PdfRgb rgb;
  space->GetRgb(color, &rgb);
  return uint32_t(int32_t(rgb.r * 255)) | uint32_t(int32_t(rgb.g * 255)) << 8 | uint32_t(int32_t(rgb.b * 255)) << 16;
}

struct Box {
  int32_t left, top, right, bottom;
};

// The first point sets all four sides, so a path wholly at negative or at large coordinates is not
// stretched to include 0. With no points the box is all zeros.
Box BoundsOf(const PathPoint* p, int32_t n) {
  Box b = {0, 0, 0, 0};
  for (int32_t i = 0; i < n; ++i) {
    if (i == 0 || p[i].x < b.left) b.left = p[i].x;
    if (i == 0 || p[i].x > b.right) b.right = p[i].x;
    if (i == 0 || p[i].y < b.top) b.top = p[i].y;
    if (i == 0 || p[i].y > b.bottom) b.bottom = p[i].y;
  }
  return b;
}

// Fills an '@' record's counts and points; false when the lists cannot
// be sized (nothing is then written).
bool SetPolygons(GraphicsRecord* rec, const PdfPolygonList* list) {
  // Both lists are sized before anything is copied. If the second Resize fails the first has
  // already taken effect, which is why WriteFill clears both on false.
  if (!rec->pointCounts.Resize(uint32_t(list->polygonCount)) || !rec->points.Resize(uint32_t(list->pointCount)))
    return false;
  // The cast loses nothing as long as the caller has checked each count against kMaxRecordPoints,
  // as WriteFill does through Recordable and WriteClip through its own loop.
  for (int32_t i = 0; i < list->polygonCount; ++i) rec->pointCounts[uint32_t(i)] = uint16_t(list->counts[i]);
  // A path of lone "m" points has no segment: its lists stay empty, and an
  // empty list has no block to copy into.
  if (list->pointCount > 0)
    std::memcpy(rec->points.Data(), list->points, size_t(list->pointCount) * sizeof(PathPoint));
  return true;
}

// Polygons whose counts exceed the 16-bit field cannot be recorded.
bool Recordable(const PdfPolygonList* list) {
  // An empty path is refused here as well, so WriteFill adds no record for it.
  if (list->failed || list->polygonCount < 1 || list->polygonCount > kMaxRecordPoints) return false;
  for (int32_t i = 0; i < list->polygonCount; ++i)
    if (list->counts[i] > kMaxRecordPoints) return false;
  return true;
}

}  // namespace

// Must follow every BuildPolygons, whether or not it failed. Only blocks that replaced the
// device's own buffers are freed, and the pointers then go back to those buffers, so a second call
// frees nothing.
void PdfPageModelDevice::ReleasePolygons(PdfPolygonList* list) {
  if (list->points != pointBuffer) MemFree(list->points);
  if (list->counts != countBuffer) MemFree(list->counts);
  list->points = pointBuffer;
  list->counts = countBuffer;
}

// Takes four control points as x, y pairs in twips and turns them into polynomial coefficients,
// evaluated at t = 0, 1/9 and so on to 1. Control x values 0, 3, 6, 9 give cx = 9 and ax = bx = 0,
// so x runs through 0, 1, 2 up to 9.
void PdfPageModelDevice::FlattenCurve(PdfPolygonList* list, const float p[8]) {
  float cx = 3 * (p[2] - p[0]), bx = 3 * (p[4] - p[2]) - cx, ax = p[6] - p[0] - cx - bx;
  float cy = 3 * (p[3] - p[1]), by = 3 * (p[5] - p[3]) - cy, ay = p[7] - p[1] - cy - by;
  constexpr float kStep = 1.0f / float(kCurveSteps - 1);
  bool any = false;
  int32_t lastX = 0, lastY = 0;
  for (int32_t i = 0; i < kCurveSteps; ++i) {
    float t = float(i) * kStep;
    float t2 = t * t, t3 = t2 * t;
    float x = ((ax * t3 + bx * t2) + cx * t) + p[0];
    float y = ((ay * t3 + by * t2) + cy * t) + p[1];
    auto ix = int32_t(double(x) + 0.5), iy = int32_t(double(y) + 0.5);
    // Neighbouring steps that round to the same twip are written once, so a tiny curve may leave a
    // single point. The first point is always written, even where it repeats the point
    // FlattenSubpath appended just before.
    if (any && ix == lastX && iy == lastY) continue;
    AppendPoint(this, list, ix, iy);
    any = true;
    lastX = ix;
    lastY = iy;
  }
}

void PdfPageModelDevice::FlattenSubpath(PdfGraphicsState* state, const PdfSubpath* sub, PdfPolygonList* list) {
  // A subpath without coordinates adds no points, which BuildPolygons sees as n < 1 and skips.
  if (!sub->x || !sub->y || sub->count < 1) return;
  double dx, dy;
  PdfGraphicsStateTransform(state, sub->x[0], sub->y[0], &dx, &dy);
  AppendPoint(this, list, ToTwips(dx), ToTwips(dy));
  int32_t b = 1;
  while (b < sub->count && !list->failed) {
    ::Yield(this);
    // A flag of 1 at b marks the first control point of a curve: point b - 1 is its start, b and b
    // + 1 its controls and b + 2 its end. If the subpath stops before b + 2, the points left over
    // are joined by straight lines, and nothing past the arrays is read.
    if (sub->flags[b] == 1 && b + 2 < sub->count) {
      float p[8];
      for (int32_t k = 0; k < 4; ++k) {
        PdfGraphicsStateTransform(state, sub->x[b - 1 + k], sub->y[b - 1 + k], &dx, &dy);
        p[2 * k] = ToTwipsF(dx);
        p[2 * k + 1] = ToTwipsF(dy);
      }
      FlattenCurve(list, p);
      b += 3;
    } else {
      PdfGraphicsStateTransform(state, sub->x[b], sub->y[b], &dx, &dy);
      AppendPoint(this, list, ToTwips(dx), ToTwips(dy));
      b += 1;
    }
  }
}

// Flattens the state's path into the list. With fillMode 0 each subpath is a polygon of its own,
// left open if it was open; with fillMode 1 all subpaths are closed and joined into one. The list
// starts in the device's own buffers, so only one list may be in use at a time.
void PdfPageModelDevice::BuildPolygons(PdfGraphicsState* state, int32_t fillMode, PdfPolygonList* list) {
  list->points = pointBuffer;
  list->pointCount = 0;
  list->pointCapacity = kPdfDeviceInlinePoints;
  list->counts = countBuffer;
  list->polygonCount = 0;
  list->countCapacity = kPdfDeviceInlinePolygons;
  list->failed = 0;
  const PdfPath* path = state->path;
  // The list is already set up as empty at this point, so callers may test and release it as
  // usual.
  if (!path) return;
  int32_t joined = 0;
  for (int32_t i = 0; i < path->count && !list->failed; ++i) {
    const PdfSubpath* sub = path->subpaths[i];
    if (!sub || sub->count < 1) continue;
    if (fillMode && joined > 0) {
      // The bridge back to the polygon's first point: out and back along
      // one line, which changes the filled area under neither rule.
      const PathPoint origin = list->points[0];
      AppendPoint(this, list, origin.x, origin.y);
      ++joined;
    }
    int32_t start = list->pointCount;
    FlattenSubpath(state, sub, list);
    int32_t n = list->pointCount - start;
    if (n < 1) continue;
    if (fillMode) {
      const PathPoint first = list->points[start], last = list->points[list->pointCount - 1];
      // Each subpath must end where it began before the next bridge leaves it, or its closing edge
      // would be lost. Two triangles give A B C A, the bridge point A, then D E F D: 4 + 1 + 4 = 9
      // points in one polygon.
      if (first.x != last.x || first.y != last.y) {
        AppendPoint(this, list, first.x, first.y);
        ++n;
      }
      joined += n;
      ::Yield(this);
    } else {
      AppendCount(this, list, n);
    }
  }
  if (fillMode && joined > 0) AppendCount(this, list, joined);
}

namespace {

// Travels through PdfDashSplit as its untyped context, so dashes and plain segments are written by
// the same function.
struct LineTarget {
  PageModelPage* page;
  int32_t style;
  bool failed;
};

void AddLine(void* context, PathPoint from, PathPoint to) {
  auto* t = static_cast<LineTarget*>(context);
  // PdfDashSplit cannot be stopped from its callback, so after a failed record the remaining
  // pieces are passed over here.
  if (t->failed) return;
  auto* rec = static_cast<BoxRecord*>(PageAddRecord(t->page, kTagBox));
  if (!rec) {
    t->failed = true;
    return;
  }
  rec->lineStyleIndex = uint16_t(t->style);
  rec->kind = kLineSubtype;
  rec->x = from.x;
  rec->y = from.y;
  // These fields hold the end point of the line, not its size, cut to 16 bits: an x of 70000 is
  // stored as 4464. The extent fields keep the end point in full.
  rec->width = uint16_t(to.x);
  rec->height = uint16_t(to.y);
  rec->extentX = to.x;
  rec->extentY = to.y;
}

}  // namespace

// Writes one polyline as separate line records that share a line style: n points give n - 1
// records when solid, or one record for each dash piece.
void PdfPageModelDevice::WriteLines(PdfGraphicsState* state, const PathPoint* points, int32_t count) {
  EndPage();
  if (!points || count < 2 || !currentPage || !target) return;
  uint32_t colour = kNoColour;
  int32_t width = 0;
  uint8_t dashKind = 0;
  // At zero opacity the records are still written, but with no colour, no width and no dashes.
  if (state->strokeOpacity != 0) {
    colour = ColourInteger(state->strokeColorSpace, &state->strokeColor);
    // The width keeps its fraction of a pixel: whole pixels here made a
    // 0.8-point curve as thin as a hairline at every zoom. The view draws
    // no pen thinner than one pixel, so thin lines never vanish.
    const double w = PdfGraphicsStateTransformWidth(state, state->lineWidth);
    const double twips = w > 0 ? w * kTwipsPerPixel + 0.5 : 0;  // NaN: 0
    // A width of 0.8 pixels gives 12 twips and 10000 pixels would give 150000, held at 65535. The
    // comparison comes before the cast, so the integer conversion stays in range.
    width = twips < kMaxLineStyleWidth ? int32_t(twips) : kMaxLineStyleWidth;
    dashKind = kSolidDash;
  }
  int32_t style = 0;
  DocFindOrAddLineStyle(target, &style, uint16_t(width), 0, dashKind, colour, kNoColour, kLineStyleEdges);
  LineTarget lines = {currentPage, style, false};
  if (colour != kNoColour && state->dashLength > 0 && state->dash) {
    // The pattern is laid along the whole subpath here, in page units:
    // the view's pens dash each record afresh, which turned the many short
    // records of a flattened curve into a solid line.
    double dash[kMaxDashEntries];
    const int32_t entries = state->dashLength < kMaxDashEntries ? state->dashLength : kMaxDashEntries;
    for (int32_t i = 0; i < entries; ++i) dash[i] = PdfGraphicsStateTransformWidth(state, state->dash[i]) * kTwipsPerPixel;
    const double phase = PdfGraphicsStateTransformWidth(state, state->dashPhase) * kTwipsPerPixel;
    // False means that nothing was emitted, so the solid line below can follow without painting
    // over dashes already written.
    if (PdfDashSplit(points, count, dash, entries, phase, state->lineCap != kButtCap, AddLine, &lines)) return;
  }
  for (int32_t i = 0; i + 1 < count && !lines.failed; ++i) AddLine(&lines, points[i], points[i + 1]);
}

void PdfPageModelDevice::Stroke(PdfGraphicsState* state) {
  PdfPolygonList list;
  BuildPolygons(state, 0, &list);
  if (!list.failed) {
    int32_t at = 0;
    for (int32_t i = 0; i < list.polygonCount; ++i) {
      // A polygon of one point writes nothing, but its count must still be added to the offset or
      // all later polygons would start at the wrong point.
      WriteLines(state, list.points + at, list.counts[i]);
      at += list.counts[i];
    }
  }
  ReleasePolygons(&list);
}

// Writes the whole path as one record. As the joined subpaths form a single polygon, the limit of
// 65535 points applies to the entire path, bridges and closing points included.
void PdfPageModelDevice::WriteFill(PdfGraphicsState* state, int32_t evenOdd) {
  PdfPolygonList list;
  BuildPolygons(state, 1, &list);
  if (Recordable(&list) && currentPage && target) {
    Box box = BoundsOf(list.points, list.pointCount);
    uint32_t colour = state->fillOpacity != 0 ? ColourInteger(state->fillColorSpace, &state->fillColor) : kNoColour;
    EndPage();
    int32_t style = 0;
    // A fill borrows the line style table for its colour: width and dash are 0, the stroke colour
    // is absent and the fill colour goes in the slot that WriteLines leaves empty.
    DocFindOrAddLineStyle(target, &style, 0, 0, 0, kNoColour, colour, kLineStyleEdges);
    auto* rec = static_cast<GraphicsRecord*>(PageAddRecord(currentPage, kTagGraphics));
    if (rec) {
      rec->kind = kPathFill;
      rec->x = box.left;
      rec->y = box.top;
      rec->width = uint16_t(box.right - box.left);
      rec->height = uint16_t(box.bottom - box.top);
      rec->lineStyleIndex = uint16_t(style);
      rec->evenOdd = uint8_t(evenOdd);
      double alpha = state->fillOpacity * 255;
      // An opacity of 0.5 gives 127.5 and is stored as 127. Values outside 0 to 1 are held at the
      // ends, and NaN fails both comparisons and becomes 0.
      rec->fillAlpha = uint8_t(alpha >= 255 ? 255 : (alpha > 0 ? int32_t(alpha) : 0));
      if (!SetPolygons(rec, &list)) {
        // The record is already on the page and stays there, so its lists are emptied together:
        // counts without their points would send a reader past the end of the point list.
        rec->pointCounts.Clear();
        rec->points.Clear();
      }
    }
  }
  ReleasePolygons(&list);
}

void PdfPageModelDevice::WriteClip(PdfGraphicsState* state, int32_t evenOdd) {
  PdfPolygonList list;
  // Subpaths are kept apart here, neither closed nor bridged. A path with no polygons is let
  // through, unlike in WriteFill, and gives a clip record with empty lists and a zero box.
  BuildPolygons(state, 0, &list);
  if (!list.failed && list.polygonCount <= kMaxRecordPoints && currentPage) {
    bool fits = true;
    for (int32_t i = 0; i < list.polygonCount; ++i) fits = fits && list.counts[i] <= kMaxRecordPoints;
    EndPage();
    Box box = BoundsOf(list.points, list.pointCount);
    auto* rec = static_cast<GraphicsRecord*>(PageAddRecord(currentPage, kTagGraphics));
    if (rec) {
      rec->kind = kPathClip;
      rec->x = box.left;
      rec->y = box.top;
      // Width and height take the right and bottom edges here, where WriteFill stores differences:
      // for a box from 150 to 450 a clip holds 450 and a fill 300.
      rec->width = uint16_t(box.right);
      rec->height = uint16_t(box.bottom);
      rec->lineStyleIndex = 0;
      rec->evenOdd = uint8_t(evenOdd);
      // A clip that cannot be recorded whole is written empty: drawing is
      // then clipped away rather than left unclipped.
      if (fits) SetPolygons(rec, &list);
    }
  }
  ReleasePolygons(&list);
}

// Writes the fill as a freeform shape with pattern properties, where WriteFill writes a graphics
// record. The colour is taken whatever the opacity is.
void PdfPageModelDevice::PatternFill(PdfGraphicsState* state) {
  uint32_t colour = ColourInteger(state->fillColorSpace, &state->fillColor);
  PdfPolygonList list;
  BuildPolygons(state, 1, &list);
  int32_t at = 0;
  for (int32_t i = 0; !list.failed && i < list.polygonCount && currentPage; ++i) {
    const PathPoint* pts = list.points + at;
    int32_t n = list.counts[i];
    at += n;
    Box box = BoundsOf(pts, n);
    ShapeRecord* shape = ShapeRecordInit();
    if (!shape) continue;
    // Until Append succeeds the shape belongs to this function and must be deleted here;
    // afterwards it is in the page's records and must not be.
    if (!currentPage->records.Append(shape)) {
      delete shape;
      continue;
    }
    shape->shapeType = kFreeformShape;
    shape->x = box.left;
    shape->y = box.top;
    ShapeRecordSetSize(shape, box.right - box.left, box.bottom - box.top);
    if (auto* p = static_cast<PropertyValue*>(ShapeAddProperty(shape, kPropFillKind))) p->value = kPatternFillKind;
    if (auto* p = static_cast<PropertyValue*>(ShapeAddProperty(shape, kPropFillColour))) p->value = int32_t(colour);
    if (auto* p = static_cast<PropertyValue*>(ShapeAddProperty(shape, kPropBackColour))) p->value = kPatternBackColour;
    if (auto* p = static_cast<PropertyValue*>(ShapeAddProperty(shape, kPropPattern))) p->value = kPatternIndex;
    if (auto* p = static_cast<PropertyPoints*>(ShapeAddProperty(shape, kPropPoints))) {
      int32_t kept = n < kMaxRecordPoints ? n : kMaxRecordPoints;
      // Points are stored relative to the shape's top left corner: with the box starting at x =
      // 300, a point at 450 becomes 150. Those beyond the 16-bit limit are left out, though the
      // box still covers them.
      if (p->points.Resize(uint32_t(kept)))
        for (int32_t k = 0; k < kept; ++k) p->points[uint32_t(k)] = {pts[k].x - box.left, pts[k].y - box.top};
      p->value = 0;
    }
  }
  ReleasePolygons(&list);
}

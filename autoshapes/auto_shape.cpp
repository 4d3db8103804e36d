/*
 * Turns a shape code into an object that holds a text rectangle, a path box and sub-paths, all
 * measured in a box of 1000 by 1000. The factory resolves an alias code, constructs the class,
 * runs the type's builder, measures the path box and flips last, because a flip mirrors about the
 * centre of that box. Adjust values are not known to the factory, so a copy is made unflipped,
 * given its values, built again and then flipped. Sub-paths belong to the shape that added them
 * and go with it or with the next rebuild.
 */
#include "autoshapes/auto_shape.h"

#include <cstring>

#include "autoshapes/builders/builders.h"
#include "autoshapes/ellipse_ring.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kBox = 1000;

void Widen(EngineRect* box, double x, double y) {
  const int32_t ix = TruncDoubleToInt32(x), iy = TruncDoubleToInt32(y);
  if (ix < box->left) box->left = ix;
  if (iy < box->top) box->top = iy;
  if (ix > box->right) box->right = ix;
  if (iy > box->bottom) box->bottom = iy;
}

// The alias table: code 10216 + i stands for kAliasTypes[i].
constexpr int16_t kAliasTypes[kLastAliasCode - kFirstAliasCode + 1] = {
    1,   7,   8,   4,   2,   10,  5,   6,   3,   9,    // 10216
    11,  56,  22,  16,  84,  65,  96,  23,  57,  95,   // 10226
    74,  73,  183, 184, 19,  185, 186, 21,  85,  86,   // 10236
    87,  88,  13,  66,  68,  67,  69,  70,  76,  182,  // 10246
    91,  101, 89,  90,  102, 103, 104, 105, 93,  94,   // 10256
    15,  55,  78,  77,  79,  80,  81,  82,  83,  99,   // 10266
    109, 176, 110, 111, 112, 113, 114, 115, 116, 117,  // 10276
    118, 119, 120, 177, 121, 122, 123, 124, 125, 126,  // 10286
    127, 128, 130, 135, 131, 132, 133, 134, 71,  72,   // 10296
    187, 12,  58,  59,  92,  60,  54,  53,  108, 107,  // 10306
    97,  98,  64,  188, 61,  62,  63,  106, 180, 47,   // 10316
    48,  49,  179, 44,  45,  46,  178, 41,  42,  43,   // 10326
    181, 50,  51,  52,                                 // 10336
};

// The k of the four-word record 1, 1, 0, k; -1 for a type without one.
int32_t RecordWord(int32_t type) {
  switch (type) {
    case 19: return 0;
    case 41: case 44: case 47: case 50: case 178: case 179: case 180: case 181: return 1;
    case 42: case 45: case 48: case 51: return 2;
    case 43: case 46: case 49: case 52: case 85: case 86: return 3;
    case 87: case 88: return 9;
    default: return -1;
  }
}

// The class of a preset type: its builder and, for some types, the record.
class PresetAutoShape : public AutoShape {
 public:
  PresetAutoShape(int32_t t, PathBuilder b) : builder(b) {
    type = t;
    const int32_t k = RecordWord(t);
    // A k of 0 is a real record (type 19), so only -1 means that there is none.
    if (k >= 0) {
      record[0] = 1, record[1] = 1, record[2] = 0, record[3] = k;
      hasRecord = true;
    }
  }
  void BuildPath(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    builder(this, left, top, right, bottom);
  }
  const int32_t* ExtraRecord() const override { return hasRecord ? record : nullptr; }

 private:
  // Kept after the first build so that RebuildIfAdjusted can run the same builder again once
  // adjust values are set.
  PathBuilder builder;
  int32_t record[4] = {};
  bool hasRecord = false;
};

}  // namespace

AutoShapePath::AutoShapePath(int32_t n, uint8_t b1, uint8_t b2) : byte1(b1), byte2(b2) {
  if (n > 0) {
    segments = static_cast<PathSegment*>(MemAlloc(size_t(n) * sizeof(PathSegment)));
    if (segments) {
      // A segment that the builder never writes stays the point (0, 0) with command 0, a line-to.
      std::memset(segments, 0, size_t(n) * sizeof(PathSegment));
      // The count is set only once memory is there. After a failed allocation or an n of zero or
      // less it stays 0, and Set then ignores every index.
      count = n;
    }
  }
}

AutoShapePath::~AutoShapePath() { MemFree(segments); }

void AutoShapePath::Set(int32_t i, double x, double y, int32_t command) {
  if (i < 0 || i >= count) return;
  segments[i] = {x, y, command};
}

void AutoShapePath::InsertSegment(int32_t index, const PathSegment& segment) {
  if (index < 0 || index > count) return;
  // The result is checked before it replaces segments, so a null leaves both the pointer and the
  // count as they were.
  auto* grown = static_cast<PathSegment*>(MemRealloc(segments, size_t(count + 1) * sizeof(PathSegment)));
  if (!grown) return;
  segments = grown;
  // The ranges overlap, hence memmove. With count 4 and index 1, segments 1 to 3 move to 2 to 4;
  // with index equal to count nothing moves and the new segment is appended.
  std::memmove(segments + index + 1, segments + index, size_t(count - index) * sizeof(PathSegment));
  segments[index] = segment;
  ++count;
}

ShapeElement::ShapeElement() {
  RectInit(&rect1);
  RectInit(&rect2);
}

int32_t* ShapeElement::EmptyRecord(int32_t* record) const {
  record[0] = record[1] = record[2] = 0;
  return record;
}

AutoShape::AutoShape() {
  paths.Init();
  paths.owns = 1;
  RectSet(&textRect, 0, 0, kBox, kBox);
  RectSet(&pathBox, 0, 0, kBox, kBox);
}

AutoShape::~AutoShape() {
  // The list is still a whole PathList here, so a virtual call of DeleteItem reaches its override.
  // From the destructor of PtrArray it would not.
  ClearPaths();
  paths.Destroy();
}

void AutoShape::BuildPath(int32_t, int32_t, int32_t, int32_t) {}

void AutoShape::SetTextRect(double left, double top, double right, double bottom) {
  RectSet(&textRect, TruncDoubleToInt32(left), TruncDoubleToInt32(top), TruncDoubleToInt32(right),
          TruncDoubleToInt32(bottom));
}

AutoShapePath* AutoShape::AddPath(int32_t n, uint8_t byte1, uint8_t byte2) {
  auto* path = new AutoShapePath(n, byte1, byte2);
  if (!path) return nullptr;
  const int32_t at = paths.Size();
  // The path belongs to the list only when both calls succeed; until then it is deleted here and
  // the caller gets null.
  if (!paths.Resize(at + 1) || !paths.Set(at, path)) {
    delete path;
    return nullptr;
  }
  return path;
}

void AutoShape::ClearPaths() { paths.Clear(); }

double AutoShape::Adjust(int32_t k, double fallback) const {
  // The set flag decides, not the value, so an adjust value set to 0 counts. The fallback comes
  // back unscaled and must already be in units of the 1000 box.
  if (k < 1 || k > kAutoShapeAdjusts || !adjustSet[k - 1]) return fallback;
  constexpr double kInverse21600 = 1.0 / 21600.0;
  // A stored 5400 is a quarter of 21600 and gives 250.
  return double(adjust[k - 1]) * kInverse21600 * 1000.0;
}

bool AutoShape::AnyAdjustSet() const {
  for (uint8_t f : adjustSet)
    if (f) return true;
  return false;
}

EngineRect AutoShape::OutlineBox() const {
  EngineRect box;
  RectSet(&box, 0, 0, kBox, kBox);
  for (int32_t p = 0; p < PathCount(); ++p) {
    const AutoShapePath* path = Path(p);
    for (int32_t i = 0; i < path->count; ++i) {
      const PathSegment& s = path->segments[i];
      // Only the low byte names the command. Mirror keeps the higher bits when it changes an arc's
      // direction.
      const int32_t command = s.command & 0xFF;
      Widen(&box, s.x, s.y);
      // A group cut short by the end of the path takes in what it has.
      if (command == kSegEllipse) {
        // The second segment is a size, so the far corner is the sum: corner (200, 900) with size
        // (300, 400) reaches (500, 1300) and moves the bottom to 1300.
        if (i + 1 < path->count) Widen(&box, s.x + path->segments[i + 1].x, s.y + path->segments[i + 1].y);
        i += 1;
      } else if (command == kSegArcCcw || command == kSegArcCw) {
        if (i + 1 < path->count) Widen(&box, path->segments[i + 1].x, path->segments[i + 1].y);
        // Steps over the angles too, which are degrees and not a point: an end of -90 read as y
        // would pull the top up to -90.
        i += 2;
      }
    }
  }
  return box;
}

void AutoShape::UpdatePathBox() {
  if (AutoShapeIsPathBoxType(type))
    pathBox = OutlineBox();
  else
    RectSet(&pathBox, 0, 0, kBox, kBox);
}

void AutoShape::Mirror(bool horizontal, bool vertical) {
  // The sum of two opposite edges is twice the centre, so sum - x mirrors x without halving. It is
  // taken in 64 bits because two large edges can overflow 32.
  const int64_t sumX = int64_t(pathBox.left) + pathBox.right, sumY = int64_t(pathBox.top) + pathBox.bottom;
  const double cx2 = double(sumX), cy2 = double(sumY);
  if (vertical) {
    const int32_t top = textRect.top;
    textRect.top = TruncDoubleToInt32(cy2 - textRect.bottom);
    textRect.bottom = TruncDoubleToInt32(cy2 - top);
  }
  if (horizontal) {
    // The edges trade places, so the old left is saved before it is overwritten. About a box of 0
    // to 1000, a text from 100 to 700 becomes 300 to 900.
    const int32_t left = textRect.left;
    textRect.left = TruncDoubleToInt32(cx2 - textRect.right);
    textRect.right = TruncDoubleToInt32(cx2 - left);
  }
  // The outline about the same centre: boxes of ellipses and arcs stay
  // whole, and an arc mirrored once runs the other way.
  for (int32_t p = 0; p < PathCount(); ++p) {
    AutoShapePath* path = Path(p);
    for (int32_t i = 0; i < path->count; ++i) {
      PathSegment& s = path->segments[i];
      const int32_t command = s.command & 0xFF;
      const bool group = command == kSegEllipse || command == kSegArcCcw || command == kSegArcCw;
      // A group's corner must land where the mirrored far edge falls, so the size is subtracted as
      // well: x 200 with width 300 goes to 500, and the span 200 to 500 becomes 500 to 800.
      const double w = group && i + 1 < path->count ? path->segments[i + 1].x : 0;
      const double h = group && i + 1 < path->count ? path->segments[i + 1].y : 0;
      if (horizontal) s.x = cx2 - s.x - w;
      if (vertical) s.y = cy2 - s.y - h;
      if (command == kSegEllipse) {
        i += 1;
      } else if (group) {
        if (i + 2 < path->count) {
          PathSegment& a = path->segments[i + 2];
          // A horizontal flip turns 30 degrees into 150, a vertical one into -30, and both
          // together into -150.
          if (horizontal) a.x = 180 - a.x, a.y = 180 - a.y;
          if (vertical) a.x = -a.x, a.y = -a.y;
          // Start and end keep their roles, so one flip has to reverse the direction of the sweep
          // or the complementary arc would result. Two flips amount to a half turn and leave it
          // alone.
          if (horizontal != vertical) s.command = (s.command & ~0xFF) | (command == kSegArcCcw ? kSegArcCw : kSegArcCcw);
        }
        i += 2;
      }
    }
  }
  // Clone reads these flags to repeat the flips on a copy that was built unflipped.
  if (vertical) flippedV = 1;
  if (horizontal) flippedH = 1;
}

void AutoShape::FlipV() { Mirror(false, true); }

void AutoShape::FlipH() { Mirror(true, false); }

EngineRect AutoShape::MapTextRect(int32_t a, int32_t b, int32_t c, int32_t d) const {
  // The path box holds 0..1000 in both directions, so neither divisor is 0.
  const double sx = double(int64_t(c) - a) / double(int64_t(pathBox.right) - pathBox.left);
  const double sy = double(int64_t(d) - b) / double(int64_t(pathBox.bottom) - pathBox.top);
  EngineRect r;
  r.left = WrappingAdd(a, TruncDoubleToInt32(double(int64_t(textRect.left) - pathBox.left) * sx));
  r.top = WrappingAdd(b, TruncDoubleToInt32(double(int64_t(textRect.top) - pathBox.top) * sy));
  // Measured back from c: with a = 0, c = 2000, a path box of 0 to 1000 and a text right of 750,
  // the scale is 2 and the result is 2000 - 1500 = 500.
  r.right = WrappingSub(c, TruncDoubleToInt32(double(int64_t(textRect.right) - pathBox.left) * sx));
  r.bottom = WrappingSub(d, TruncDoubleToInt32(double(int64_t(textRect.bottom) - pathBox.top) * sy));
  return r;
}

AutoShape* AutoShape::RebuildIfAdjusted(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!AnyAdjustSet()) return this;
  // AddPath appends, so the old sub-paths must go first or a builder that adds paths would leave
  // two sets.
  ClearPaths();
  BuildPath(left, top, right, bottom);
  return this;
}

AutoShape* AutoShape::Clone(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  // No flips are asked for yet, since the rebuild below would replace mirrored geometry with
  // unflipped geometry. The caller owns the copy.
  AutoShape* copy = AutoShapeFactory(type, left, top, right, bottom, 0, 0);
  if (!copy) return nullptr;
  DrawElementCopyProperties(copy, const_cast<AutoShape*>(this));
  std::memcpy(copy->adjust, adjust, sizeof adjust);
  std::memcpy(copy->adjustSet, adjustSet, sizeof adjustSet);
  copy->lineKind = lineKind;
  copy->lineDash = lineDash;
  copy->lineCompound = lineCompound;
  copy->rotation = rotation;
  copy->RebuildIfAdjusted(left, top, right, bottom);
  if (flippedV) copy->FlipV();
  if (flippedH) copy->FlipH();
  return copy;
}

SunShape::~SunShape() { MemFree(points); }

void SunShape::BuildPath(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (PathBuilder builder = AutoShapeBuilderOf(type)) builder(this, left, top, right, bottom);
}

void SunShape::SetArcPoints(double x0, double y0, double r, double c, double span) {
  // The three points are allocated once and reused by later builds; the destructor frees them.
  if (!points) {
    points = static_cast<EnginePoint*>(MemAlloc(3 * sizeof(EnginePoint)));
    if (!points) return;
  }
  pointCount = 3;
  points[0].x = TruncDoubleToInt32(x0);
  points[0].y = TruncDoubleToInt32(y0);
  // The ellipse is given by corner and size: r = 300 gives corner 200 and size 600, centred on
  // 500. A centre of 90 with a span of 30 gives 75 and 105 degrees.
  EllipsePoints(500 - r, 500 - r, 2 * r, 2 * r, float(c - span / 2), &points[1], float(c + span / 2), &points[2]);
}

int32_t AutoShapeTypeOfCode(int32_t code) {
  // Code 10238 has index 22 and gives 183, the sun.
  if (code >= kFirstAliasCode && code <= kLastAliasCode) return kAliasTypes[code - kFirstAliasCode];
  return code;
}

bool AutoShapeHasClass(int32_t type) { return AutoShapeBuilderOf(type) != nullptr; }

bool AutoShapeIsPathBoxType(int32_t type) {
  return (type >= 41 && type <= 52) || (type >= 61 && type <= 63) || type == 99 || type == 106 ||
         (type >= 178 && type <= 181);
}

AutoShape* AutoShapeFactory(int32_t code, int32_t left, int32_t top, int32_t right, int32_t bottom, int flipV,
                            int flipH) {
  if (code > kLastAliasCode) return nullptr;
  const int32_t type = AutoShapeTypeOfCode(code);
  AutoShape* shape;
  // Tested ahead of the builder lookup, so that this type gets the class that holds the arc
  // points.
  if (type == 183) {
    shape = new SunShape;
    if (!shape) return nullptr;
    shape->BuildPath(left, top, right, bottom);
    shape->UpdatePathBox();
  } else if (PathBuilder builder = AutoShapeBuilderOf(type)) {
    shape = new PresetAutoShape(type, builder);
    if (!shape) return nullptr;
    shape->BuildPath(left, top, right, bottom);
    shape->UpdatePathBox();
  } else {
    // Nothing is built, so both rectangles keep the full box from the base constructor. Flips
    // leave them unchanged but still set the flags.
    shape = new GenericAutoShape;
    if (!shape) return nullptr;
  }
  if (flipV) shape->FlipV();
  if (flipH) shape->FlipH();
  return shape;
}

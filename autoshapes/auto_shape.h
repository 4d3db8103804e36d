#pragma once
// Autoshapes: the geometry of the drawn frames of the document tree. One
// class per preset shape type (made by AutoShapeFactory) holds the type,
// ten adjust values in 21600 units with their set flags, a text rectangle
// and a path box in a 1000 by 1000 box over the shape's bounds, the flip
// state and the sub-paths its builder made. Autoshapes draw nothing: the
// page shapes draw the page record made from type and adjust values.
#include <cstdint>

#include "autoshapes/draw_element.h"
#include "runtime/base/geometry.h"
#include "runtime/containers/ptr_array.h"

constexpr int32_t kAutoShapeAdjusts = 10;
constexpr int32_t kAutoShapeRectangle = 1;
constexpr int32_t kAutoShapeGeneric = -1;
// Alias codes stand for shape types; codes above the last give no shape.
constexpr int32_t kFirstAliasCode = 10216;
constexpr int32_t kLastAliasCode = 10339;

// Segment commands of an outline.
enum : int32_t {
  kSegLineTo = 0,        // next point; also the data segments of 8, 9 and 10
  kSegOpenStart = 1,     // first point of an open line
  kSegOpenLineTo = 2,    // next point of an open line
  kSegClosedStart = 6,   // first point of a closed figure
  kSegEllipse = 8,       // corner, then (width, height)
  kSegArcCcw = 9,        // corner, (width, height), (start, end) degrees
  kSegArcCw = 10,
};

struct PathSegment {
  double x;
  double y;
  int32_t command;
};

// One sub-path: a fixed number of segments filled in place by a builder.
class AutoShapePath : public EngineHeapObject {
 public:
  AutoShapePath(int32_t n, uint8_t byte1, uint8_t byte2);
  ~AutoShapePath();
  AutoShapePath(const AutoShapePath&) = delete;
  AutoShapePath& operator=(const AutoShapePath&) = delete;

  int32_t Count() const { return count; }
  // Writes segment i; an index outside the path is ignored.
  void Set(int32_t i, double x, double y, int32_t command);
  // Nothing when index > Count(); index == Count() appends.
  void InsertSegment(int32_t index, const PathSegment& segment);

  PathSegment* segments = nullptr;
  int32_t count = 0;
  uint8_t byte1 = 0;
  uint8_t byte2 = 0;
};

// The drawing element that autoshapes extend: its own operations do
// nothing (flips, point moves) or give nothing (points, copies).
class ShapeElement : public DrawElement {
 public:
  ShapeElement();
  void FlipVertical(int32_t height) override { (void)height; }
  void FlipHorizontal(int32_t width) override { (void)width; }
  DrawElement* Clone() const override { return nullptr; }
  // Fills the caller's three words with zeros.
  int32_t* EmptyRecord(int32_t* record) const;

  EngineRect rect1;
  EngineRect rect2;
};

class AutoShape : public ShapeElement {
 public:
  AutoShape();
  ~AutoShape() override;
  AutoShape(const AutoShape&) = delete;
  AutoShape& operator=(const AutoShape&) = delete;

  // A shape of this type for new bounds carrying the drawing properties,
  // adjust values and flips; null when the factory gives none. The element's
  // own copy without bounds stays reachable beside it.
  using ShapeElement::Clone;
  virtual AutoShape* Clone(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
  virtual void FlipV();
  virtual void FlipH();
  // The type's path builder (nothing for a shape without a type class).
  virtual void BuildPath(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The four-word record of the callout-like classes; null for the others.
  virtual const int32_t* ExtraRecord() const { return nullptr; }

  // Truncated toward zero (saturating).
  void SetTextRect(double left, double top, double right, double bottom);
  AutoShapePath* AddPath(int32_t n, uint8_t byte1, uint8_t byte2);
  void ClearPaths();
  int32_t PathCount() const { return paths.Size(); }
  AutoShapePath* Path(int32_t i) const { return static_cast<AutoShapePath*>(paths.Get(i)); }
  // The box 0, 0, 1000, 1000 widened to every point of the outline.
  EngineRect OutlineBox() const;
  // The outline box for the path-box types, else 0, 0, 1000, 1000.
  void UpdatePathBox();
  // The text area inside (left, top, right, bottom) with those bounds
  // standing for the path box. With the frame moved to the origin the
  // result reads as the text insets from the four edges.
  EngineRect MapTextRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
  // Builds again for the bounds when an adjust value is set; the path box
  // stays as constructed.
  AutoShape* RebuildIfAdjusted(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Adjust value k (1-based) in the 1000 box, or fallback when unset.
  double Adjust(int32_t k, double fallback) const;
  bool AnyAdjustSet() const;

  int32_t type = kAutoShapeGeneric;
  int32_t adjust[kAutoShapeAdjusts] = {};
  uint8_t adjustSet[kAutoShapeAdjusts] = {};
  uint8_t flippedV = 0;
  uint8_t flippedH = 0;
  EngineRect textRect;
  EngineRect pathBox;
  // What the line record of the element does not hold; the page drawer
  // hands them on.
  int32_t lineKind = 0;      // 0 none, 1 solid, higher the reader's kinds
  int32_t lineDash = 0;
  int32_t lineCompound = 0;  // 1 single, 2-5 double and triple lines
  int32_t rotation = 0;      // degrees

 protected:
  void Mirror(bool horizontal, bool vertical);

 private:
  class PathList : public PtrArray {
   public:
    void DeleteItem(void* item) override { delete static_cast<AutoShapePath*>(item); }
  };
  PathList paths;
};

// Type -1: no builder, no paths, the whole box for text.
class GenericAutoShape final : public AutoShape {
 public:
  GenericAutoShape() { type = kAutoShapeGeneric; }
};

// Type 183 (the sun) also keeps three points of its rays' arc.
class SunShape final : public AutoShape {
 public:
  SunShape() { type = 183; }
  ~SunShape() override;
  void BuildPath(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // Point 0 is (x0, y0); points 1 and 2 lie on the circle of the radius
  // about the box's centre at centre - span / 2 and centre + span / 2
  // degrees.
  void SetArcPoints(double x0, double y0, double radius, double centre, double span);

  EnginePoint* points = nullptr;
  int32_t pointCount = 0;
};

// The shape of a type (or alias code 10216-10339) for the bounds, flipped
// vertically and then horizontally when asked; unknown types give the
// generic shape. Null for codes above 10339 (nothing allocated).
AutoShape* AutoShapeFactory(int32_t code, int32_t left, int32_t top, int32_t right, int32_t bottom, int flipV,
                            int flipH);
// The type an alias code stands for; other codes unchanged.
int32_t AutoShapeTypeOfCode(int32_t code);
// Whether the type has a class of its own (124 types).
bool AutoShapeHasClass(int32_t type);
// Whether the path box of the type comes from its outline.
bool AutoShapeIsPathBoxType(int32_t type);

#pragma once
// The drawing element: the base of every drawn object of the document tree
// (frame contents and the autoshapes that outline frames). Every element
// carries a line (with optional arrowheads), fill attributes and an
// optional shadow.
#include <cstdint>

#include "autoshapes/draw_attr.h"
#include "pagemodel/core/heap_object.h"
#include "pagemodel/core/line_ends.h"
#include "runtime/base/geometry.h"

constexpr int32_t kDefaultLineWidth = 5;
constexpr int32_t kNoLine = -1;  // line colour of an element that draws no line

// The line of an element. The tree's node code calls the same record the
// drawing element's base properties (DrawElementProps).
struct ElementLine {
  int32_t width;      // twips; 5 by default
  uint8_t flag1;      // 1
  uint8_t flag2;      // 1
  int32_t color;      // 0; kNoLine draws none
  int32_t words[6];   // carried
  LineEnds* lineEnds; // owned, null until an arrowhead is set
  int32_t tail1;      // 0
  int32_t tail2;      // -1

  int32_t StartArrow() const { return lineEnds ? lineEnds->startKind : 0; }
  int32_t EndArrow() const { return lineEnds ? lineEnds->endKind : 0; }
};
using DrawElementProps = ElementLine;

void ElementLineInit(ElementLine* line);
void ElementLineDestroy(ElementLine* line);
// Width 5, flags 1, colour 0, arrowheads gone, tail words 0 and -1; the
// carried words stay.
void ElementLineClear(ElementLine* line);
// Width, flags and colour; arrowheads copied (clamped), or a source record
// without arrowheads dropped from the source.
void ElementLineAssign(ElementLine* dst, ElementLine* src);
LineEnds* LineEndsCreate(ElementLine* line);
void LineEndsSetStart(ElementLine* line, int32_t kind);
void LineEndsSetEnd(ElementLine* line, int32_t kind);

class DrawElementBase : public EngineHeapObject {
 public:
  DrawElementBase();
  virtual ~DrawElementBase();

  void Clear();
  // The shadow record, made on first use.
  ShadowAttr* Fill();

  ElementLine line;
  DrawAttr attr;
  ShadowAttr* effect = nullptr;
  uint8_t bytes[2] = {0, 0};
  int32_t words[2] = {0, 0};
};

// Seven operations: the destructor, the two flips, moving a point, the
// point list, one reserved and the copy.
class DrawElement : public DrawElementBase {
 public:
  virtual void FlipVertical(int32_t height) { (void)height; }
  virtual void FlipHorizontal(int32_t width) { (void)width; }
  // Moves point `which` to (x, y) (page units) of an element whose frame
  // holds frameRect. Returns 1 when the frame must take the rectangle
  // written to newRect (the element's points were moved to its origin).
  virtual int MovePoint(const EngineRect& frameRect, int32_t x, int32_t y, int32_t which, EngineRect* newRect) {
    (void)frameRect, (void)x, (void)y, (void)which, (void)newRect;
    return 0;
  }
  // A new array (MemFree it) and its count, or null with countOut untouched.
  virtual EnginePoint* GetPoints(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 int32_t* countOut) {
    (void)left, (void)top, (void)right, (void)bottom, (void)countOut;
    return nullptr;
  }
  virtual int32_t Reserved() { return 0; }
  virtual DrawElement* Clone() const { return nullptr; }

  // Grows rect by the line width and the arrowhead size (nothing without a line).
  void InflateBounds(EngineRect* rect) const;
  void CopyProperties(DrawElement* src);
};

// Deep copy of line, attributes and shadow.
void DrawElementCopyProperties(DrawElement* dst, DrawElement* src);

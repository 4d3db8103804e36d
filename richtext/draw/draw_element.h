#pragma once
// Drawing elements of the document tree: the content of frames of kinds 4
// and 6 to 10, and the outline shapes of frames. Every element carries a
// line (with optional arrowheads), fill attributes and an optional shadow.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "pagemodel/core/line_ends.h"
#include "richtext/draw/draw_attr.h"
#include "runtime/base/geometry.h"

class DocFrame;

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

class DrawElement : public DrawElementBase {
 public:
  virtual void FlipVertical(int32_t height) { (void)height; }
  virtual void FlipHorizontal(int32_t width) { (void)width; }
  virtual void MovePoint(DocFrame* frame, int32_t x, int32_t y, int32_t which) {
    (void)frame, (void)x, (void)y, (void)which;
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

class DrawLine : public DrawElement {
 public:
  void SetPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void FlipVertical(int32_t height) override;
  void FlipHorizontal(int32_t width) override;
  DrawElement* Clone() const override;

  EnginePoint start;
  EnginePoint end;
};

class DrawRect : public DrawElement {
 public:
  DrawElement* Clone() const override;
  int32_t rectValue = 0;
};

class DrawEllipse : public DrawElement {
 public:
  DrawElement* Clone() const override;
};

class DrawQuarterArc : public DrawElement {
 public:
  void FlipVertical(int32_t height) override;
  void FlipHorizontal(int32_t width) override;
  DrawElement* Clone() const override;
  int32_t quadrant = 0;  // 0..3
};

class DrawArc : public DrawElement {
 public:
  void FlipVertical(int32_t height) override;
  void FlipHorizontal(int32_t width) override;
  void MovePoint(DocFrame* frame, int32_t x, int32_t y, int32_t which) override;
  EnginePoint* GetPoints(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* countOut) override;
  DrawElement* Clone() const override;
  double startAngle = 0;  // degrees counter-clockwise, y up
  double endAngle = 0;
};

// The borders of a table cell: left, top, right, bottom.
struct DocBorderLine {
  int32_t color;
  uint8_t style;
  uint8_t secondStyle;
  int32_t width;
};

struct BorderSet : EngineHeapObject {
  virtual ~BorderSet() = default;
  DocBorderLine lines[4];
};

void BorderSetInit(BorderSet* set);
void BorderSetDestroy(BorderSet* set);
void BorderSetCopy(BorderSet* dst, const BorderSet* src);

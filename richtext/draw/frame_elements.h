#pragma once
// The drawing elements that frames of kinds 4 and 6 to 10 hold (lines,
// rectangles, ellipses, arcs) and the borders of table cells.
#include <cstdint>

#include "autoshapes/draw_element.h"
#include "pagemodel/core/heap_object.h"
#include "runtime/base/geometry.h"

class DocFrame;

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
  int MovePoint(const EngineRect& frameRect, int32_t x, int32_t y, int32_t which, EngineRect* newRect) override;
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

// Moves a point of the frame's element and takes the rectangle the element
// asks for.
void DocFrameMovePoint(DocFrame* frame, int32_t x, int32_t y, int32_t which);

#pragma once
// SheetShape: the drawing objects of a worksheet as the drawing layer makes
// them. The base reads what every shape carries (anchor, fill, line, shadow,
// and from Office Art data the adjust values, arrowheads, rotation, points,
// segments and flips; from a BIFF5 OBJ record its text), keeps its text
// rectangle in a 1000 by 1000 box over its bounds and clones itself by type.
// Sheet shapes draw no outline: the page shapes draw them from their page
// records; only picture frames and charts draw themselves. What a shape
// paints of its own are its path items, through the fill and line painters
// of the workbook model (no reader makes path items, so that paints nothing
// in a sheet as read).
#include <cstdint>

#include "runtime/containers/typed_ptr_list.h"
#include "workbook/model/sheet_drawing.h"

class ChartDrawContext;
struct SheetShapePath;

// Where the arrowheads of a callout, line or bracket sit on its path items.
struct LineEndAnchors {
  int32_t startItem = 0, endItem = 0, startSegment = 0, endSegment = 0;
};

class SheetShape : public SheetDrawingObject, public SheetPathObject {
 public:
  SheetShape();
  ~SheetShape() override;

  int32_t Read(XlsReader* reader) override;
  int32_t ReadCoordinates(XlsReader* reader, int32_t) override;
  // Fills and strokes the path items in the rectangle with the shape's fill
  // and line, their colours taken from the workbook's palette; returns 1.
  int32_t Draw(Canvas* canvas, int32_t left, int32_t top, int32_t width, int32_t height) override;
  void SetTextAlign(uint8_t options) override;
  // The text rectangle in the box for the bounds in page pixels; the base
  // keeps the whole box.
  void SetRect(int32_t, int32_t, int32_t, int32_t) override {}
  virtual const LineEndAnchors* GetLineEndAnchors() const { return nullptr; }
  // A new shape of the same type with the anchor, fill, line, document and
  // adjust values; none for a type the factory does not know.
  virtual SheetShape* Clone() const;

  void SetTextRect(double left, double top, double right, double bottom);

  // A new path item of n segments, all zero, in the shape's 1000 by 1000
  // box; null when the heap refuses it.
  SheetShapePath* AddPathItem(int32_t n, uint8_t strokeKind, uint8_t fillMode);
  int32_t PathItemCount() const override { return pathItems_.Count(); }
  const SheetPathItem* PathItemAt(int32_t i) const override;
  void DrawPath(Canvas* canvas, const SheetPathItem* item, int32_t left, int32_t top, int32_t right,
                int32_t bottom) override;
  int32_t DrawLineEnds(const LineEnds* ends, Canvas* canvas, int32_t widthPx, int32_t left, int32_t top,
                       int32_t right, int32_t bottom, uint32_t colour) override;

  int32_t geometryBox[4] = {0, 0, 1000, 1000};

 protected:
  // The text part of a BIFF5 OBJ record.
  void ReadBiffText(XlsReader* reader);

 private:
  TypedPtrList<SheetShapePath> pathItems_;  // owned
};

// The points at two whole-degree angles on the ellipse in the box,
// truncated (angle 90 is the top). Returns 1.
int32_t SheetEllipsePoints(double left, double top, double width, double height, int32_t angle1, int32_t* out1,
                           int32_t angle2 = 0, int32_t* out2 = nullptr);

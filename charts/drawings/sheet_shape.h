#pragma once
// SheetShape: the drawing objects of a worksheet as the drawing layer makes
// them. The base reads what every shape carries (anchor, fill, line, shadow,
// and from Office Art data the adjust values, arrowheads, rotation, points,
// segments and flips; from a BIFF5 OBJ record its text), keeps its text
// rectangle in a 1000 by 1000 box over its bounds and clones itself by type.
// Sheet shapes draw no outline: the page shapes draw them from their page
// records; only picture frames and charts draw themselves.
#include <cstdint>

#include "workbook/model/sheet_drawing.h"

class ChartDrawContext;

// Where the arrowheads of a callout, line or bracket sit on its path items.
struct LineEndAnchors {
  int32_t startItem = 0, endItem = 0, startSegment = 0, endSegment = 0;
};

class SheetShape : public SheetDrawingObject {
 public:
  SheetShape();

  int32_t Read(XlsReader* reader) override;
  int32_t ReadCoordinates(XlsReader* reader, int32_t) override;
  int32_t Draw(Canvas*, int32_t, int32_t, int32_t, int32_t) override { return 1; }
  void SetTextAlign(uint8_t options) override;
  // The text rectangle in the box for the bounds in page pixels; the base
  // keeps the whole box.
  void SetRect(int32_t, int32_t, int32_t, int32_t) override {}
  virtual const LineEndAnchors* GetLineEndAnchors() const { return nullptr; }
  // A new shape of the same type with the anchor, fill, line, document and
  // adjust values; none for a type the factory does not know.
  virtual SheetShape* Clone() const;

  void SetTextRect(double left, double top, double right, double bottom);

  int32_t geometryBox[4] = {0, 0, 1000, 1000};

 protected:
  // The text part of a BIFF5 OBJ record.
  void ReadBiffText(XlsReader* reader);
};

// The points at two whole-degree angles on the ellipse in the box,
// truncated (angle 90 is the top). Returns 1.
int32_t SheetEllipsePoints(double left, double top, double width, double height, int32_t angle1, int32_t* out1,
                           int32_t angle2 = 0, int32_t* out2 = nullptr);

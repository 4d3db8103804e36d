// A sheet shape's own painting: its path items filled and stroked through
// the workbook model's fill and line painters with the palette's colours,
// by stroke kind and fill mode, the arrowheads at its line-end anchors, and
// the chart shape's drawing, which paints them first. Drawn into a 16-bit
// bitmap and read back pixel by pixel.
#include <gtest/gtest.h>

#include "charts/drawings/sheet_shape_classes.h"
#include "charts/drawings/sheet_shape_factory.h"
#include "charts/drawings/sheet_shape_paint.h"
#include "charts/model/chart_shape.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/color_value.h"
#include "graphics/canvas/pen_record.h"
#include "runtime/memory/heap.h"
#include "workbook/model/xls_document.h"

namespace {

constexpr int32_t kSide = 100;
// Palette indexes of the default set.
constexpr int32_t kRed = 10, kBlue = 12, kWhite = 9;

struct Board {
  Board() {
    XlsDocumentInit(&doc, 0);
    XlsDocFillDefaults(&doc);
    BitmapHolderInit(&holder);
    holder.dib = DibCreate(kSide, kSide, 16);
    DibFill(holder.dib, 0xFFFFFF, 255);
    canvas.SelectDib(&holder);
  }
  ~Board() {
    canvas.Dispose(0);
    MemFree(holder.dib);
    XlsDocumentDestroy(&doc);
  }
  uint16_t At(int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(DibBits(holder.dib) + y * DibRowStride(holder.dib))[x];
  }
  int32_t Count(uint16_t pixel) {
    int32_t n = 0;
    for (int32_t y = 0; y < kSide; y++)
      for (int32_t x = 0; x < kSide; x++) n += At(x, y) == pixel;
    return n;
  }
  XlsDocument doc;
  BitmapHolder holder;
  Canvas canvas;
};

// The closed square (100, 100) - (900, 900) of the 1000 box.
void Square(SheetShape* shape, uint8_t strokeKind, uint8_t fillMode) {
  SheetShapePath* p = shape->AddPathItem(5, strokeKind, fillMode);
  ASSERT_NE(p, nullptr);
  const double corners[5][2] = {{100, 100}, {900, 100}, {900, 900}, {100, 900}, {100, 100}};
  for (int32_t i = 0; i < 5; i++) p->outline.Set(i, corners[i][0], corners[i][1], i == 0 ? kSegClosedStart : kSegLineTo);
}

const uint16_t kRedPixel = PixelFromBytes(255, 0, 0), kBluePixel = PixelFromBytes(0, 0, 255);
const uint16_t kWhitePixel = PixelFromBytes(255, 255, 255);

TEST(SheetShapePaintTest, PathItemsTakeTheFillAndLineInThePalettesColours) {
  Board b;
  SheetShape* shape = SheetShapeFactory(1);
  ASSERT_NE(shape, nullptr);
  shape->document = &b.doc;
  shape->fill.Set(kXlsBrushSolid, kRed, kWhite, 0);
  shape->line.Set(1, kBlue, 15, 0);
  PenRecord pen;
  ColorValue brush;
  b.canvas.SelectPen(&pen);
  b.canvas.SelectBrush(&brush);
  // Without path items nothing is painted.
  EXPECT_EQ(shape->Draw(&b.canvas, 0, 0, kSide, kSide), 1);
  EXPECT_EQ(b.Count(kWhitePixel), kSide * kSide);
  Square(shape, 0, kXlsFillOwn);
  EXPECT_EQ(shape->Draw(&b.canvas, 0, 0, kSide, kSide), 1);
  // The fill covers the rectangle; the outline is the square's, in blue.
  EXPECT_EQ(b.At(50, 50), kRedPixel);
  EXPECT_EQ(b.At(5, 50), kRedPixel);
  EXPECT_EQ(b.At(10, 50), kBluePixel);
  EXPECT_EQ(b.At(50, 90), kBluePixel);
  EXPECT_EQ(b.At(50, 95), kRedPixel);
  // The canvas's own tools are back.
  EXPECT_EQ(b.canvas.pen, &pen);
  EXPECT_EQ(b.canvas.brush, &brush);
  b.canvas.SelectPen(nullptr);
  b.canvas.SelectBrush(nullptr);
  delete shape;
}

TEST(SheetShapePaintTest, StrokeKindsAndFillModesOfTheItems) {
  Board b;
  SheetShape* shape = SheetShapeFactory(1);
  ASSERT_NE(shape, nullptr);
  shape->document = &b.doc;
  shape->fill.Set(kXlsBrushSolid, kRed, kWhite, 0);
  shape->line.Set(1, kBlue, 15, 0);
  // Light grey outline, no fill; then the lightest shade of the fill with
  // no outline.
  Square(shape, kXlsStrokeLightGrey, kXlsFillNothing);
  ASSERT_EQ(b.Count(kWhitePixel), kSide * kSide);
  shape->Draw(&b.canvas, 0, 0, kSide, kSide);
  const uint16_t grey = PixelFromBytes(192, 192, 192);
  EXPECT_EQ(b.At(10, 50), grey);
  EXPECT_EQ(b.At(50, 50), kWhitePixel);
  EXPECT_EQ(b.Count(kBluePixel), 0);

  SheetShape* shaded = SheetShapeFactory(1);
  ASSERT_NE(shaded, nullptr);
  shaded->document = &b.doc;
  shaded->fill.Set(kXlsBrushSolid, kRed, kWhite, 0);
  shaded->line.Set(1, kBlue, 15, 0);
  Square(shaded, kXlsStrokeNone, kXlsFillLightest);
  shaded->Draw(&b.canvas, 0, 0, kSide, kSide);
  const uint32_t light = XlsColourScaleBrightness(0x0000FF, 130);
  EXPECT_EQ(b.At(50, 50), PixelFromPacked(light));
  EXPECT_EQ(b.At(10, 50), PixelFromPacked(light));  // no outline over it
  EXPECT_EQ(b.Count(kBluePixel), 0);
  delete shape;
  delete shaded;
}

TEST(SheetShapePaintTest, AGradientFillChangesColourDownTheRectangle) {
  Board b;
  SheetShape* shape = SheetShapeFactory(1);
  ASSERT_NE(shape, nullptr);
  shape->document = &b.doc;
  shape->fill.Set(62, kRed, kBlue, 0);  // vertical: red at the top to blue at the bottom
  shape->line.Set(kXlsPenNone, kBlue, 15, 0);
  Square(shape, 0, kXlsFillOwn);
  shape->Draw(&b.canvas, 0, 0, kSide, kSide);
  EXPECT_EQ(b.At(50, 0), kRedPixel);
  EXPECT_EQ(b.At(50, kSide - 1), PixelFromBytes(2, 0, 252));
  EXPECT_EQ(b.At(0, 50), b.At(kSide - 1, 50));  // bands as wide as the rectangle
  delete shape;
}

TEST(SheetShapePaintTest, ArrowheadsSitAtTheLineEndAnchors) {
  Board b;
  SheetShape* line = SheetShapeFactory(32);
  ASSERT_NE(line, nullptr);
  line->document = &b.doc;
  line->line.Set(1, kBlue, 45, 0);  // 3 pixels
  line->line.lineEnds = new LineEnds;
  line->line.lineEnds->startKind = 1;
  line->line.lineEnds->startSize = 8;  // wide and long
  // Without path items the anchors name nothing: no head.
  EXPECT_EQ(line->line.DrawLineEnds(&b.canvas, 0, 0, kSide, kSide, line), 0);
  SheetShapePath* p = line->AddPathItem(2, 0, kXlsFillNothing);
  ASSERT_NE(p, nullptr);
  p->outline.Set(0, 200, 500, kSegOpenStart);
  p->outline.Set(1, 900, 500, kSegOpenLineTo);
  // The line class anchors both heads at item 0, segment 0: the start's
  // head is drawn there (the end has none).
  EXPECT_EQ(line->line.DrawLineEnds(&b.canvas, 0, 0, kSide, kSide, line), 1);
  DibFill(b.holder.dib, 0xFFFFFF, 255);
  line->Draw(&b.canvas, 0, 0, kSide, kSide);
  // The head at x = 20 points left: 15 pixels long, 7 across each side of
  // the line at its base.
  EXPECT_EQ(b.At(22, 50), kBluePixel);
  EXPECT_EQ(b.At(32, 46), kBluePixel);
  EXPECT_EQ(b.At(32, 54), kBluePixel);
  EXPECT_EQ(b.At(60, 46), kWhitePixel);  // the line itself is thinner
  EXPECT_EQ(b.At(60, 50), kBluePixel);
  EXPECT_EQ(b.At(15, 50), kWhitePixel);  // nothing beyond the tip
  delete line;
}

TEST(SheetShapePaintTest, TheChartShapesDrawingPaintsItsPathItemsFirst) {
  Board b;
  ChartShape chart(nullptr);
  chart.document = &b.doc;
  chart.fill.Set(kXlsBrushSolid, kRed, kWhite, 0);
  chart.line.Set(1, kBlue, 15, 0);
  Square(&chart, 0, kXlsFillOwn);
  // No chart model: nothing of a chart is drawn, the items are.
  EXPECT_EQ(chart.Draw(&b.canvas, 0, 0, kSide, kSide), 0);
  EXPECT_EQ(b.At(50, 50), kRedPixel);
  EXPECT_EQ(b.At(10, 50), kBluePixel);
}

TEST(SheetShapePaintTest, OutlinesOfEllipsesArcsAndCutGroups) {
  Board b;
  SheetShape* shape = SheetShapeFactory(1);
  ASSERT_NE(shape, nullptr);
  ColorValue brush;
  brush.SetPacked(0x0000FF);
  PenRecord pen;
  pen.Set(kPenSolid, 1, 0xFF0000);
  b.canvas.SelectBrush(&brush);
  b.canvas.SelectPen(&pen);
  // An ellipse in the box (200, 200) - (800, 800), filled red, framed blue.
  SheetShapePath* ellipse = shape->AddPathItem(2, 0, 0);
  ASSERT_NE(ellipse, nullptr);
  ellipse->outline.Set(0, 200, 200, kSegEllipse);
  ellipse->outline.Set(1, 600, 600, 0);
  SheetShapeDrawPath(&b.canvas, &ellipse->outline, 0, 0, kSide, kSide);
  EXPECT_EQ(b.At(50, 50), kRedPixel);
  EXPECT_EQ(b.At(25, 25), kWhitePixel);
  EXPECT_GT(b.Count(kBluePixel), 100);
  // A group cut short by the path's end, and an arc whose angle segment is
  // missing, draw nothing and read nothing past the path.
  DibFill(b.holder.dib, 0xFFFFFF, 255);
  AutoShapePath cut(1, 0, 0), arc(2, 0, 0);
  cut.Set(0, 100, 100, kSegEllipse);
  arc.Set(0, 100, 100, kSegArcCcw);
  arc.Set(1, 800, 800, 0);
  SheetShapeDrawPath(&b.canvas, &cut, 0, 0, kSide, kSide);
  SheetShapeDrawPath(&b.canvas, &arc, 0, 0, kSide, kSide);
  EXPECT_EQ(b.Count(kWhitePixel), kSide * kSide);
  // A quarter arc counter-clockwise from 3 o'clock to 12 o'clock of the
  // whole box, open: the stroke runs through the top right only.
  AutoShapePath quarter(3, 0, 0);
  quarter.Set(0, 0, 0, kSegArcCcw);
  quarter.Set(1, 1000, 1000, 0);
  quarter.Set(2, 0, 90, 0);
  SheetShapeDrawPath(&b.canvas, &quarter, 0, 0, kSide, kSide);
  int32_t topRight = 0, elsewhere = 0;
  for (int32_t y = 0; y < kSide; y++)
    for (int32_t x = 0; x < kSide; x++)
      if (b.At(x, y) != kWhitePixel) (x >= 48 && y <= 52 ? topRight : elsewhere)++;
  EXPECT_GT(topRight, 50);
  EXPECT_EQ(elsewhere, 0);
  b.canvas.SelectBrush(nullptr);
  b.canvas.SelectPen(nullptr);
  delete shape;
}

}  // namespace

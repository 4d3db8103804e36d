// Pens and brushes of spreadsheet drawings: the set-if-changed operations,
// the colour arithmetic, and the painters seen through a canvas that
// records its fills and a drawing object that records its path calls.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/color_value.h"
#include "graphics/canvas/pen_record.h"
#include "workbook/model/xls_pen.h"

namespace {

// Red goes in the lowest byte, so Rgb(1, 2, 3) is 0x030201.
uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// Rectangle and polygon fills with the brush colour of each.
class RecordingCanvas : public Canvas {
 public:
  // Colour and kind are copied at the time of the call, because the painter puts the earlier brush
  // back before the test can look.
  struct Fill {
    int32_t left, top, right, bottom;
    uint32_t colour;
    int16_t kind;
  };
  // With no brush selected the kind is -1, which tells that case from a black brush, whose colour
  // is also 0.
  void FillRect(int32_t l, int32_t t, int32_t r, int32_t b) override {
    fills.push_back({l, t, r, b, brush ? brush->Packed() : 0, brush ? brush->kind : int16_t(-1)});
  }
  // Succeeds only for four-point polygons, but records the colour whatever the count.
  int PolygonFill(const EnginePoint*, int32_t count) override {
    polygons.push_back(brush ? brush->Packed() : 0);
    return count == 4;
  }
  std::vector<Fill> fills;
  std::vector<uint32_t> polygons;
};

// A drawing object with given items that records the pen of each path drawn.
class PathObject : public SheetPathObject {
 public:
  explicit PathObject(std::vector<SheetPathItem> its) : items(std::move(its)) {}
  int32_t PathItemCount() const override { return int32_t(items.size()); }
  const SheetPathItem* PathItemAt(int32_t i) const override { return &items[size_t(i)]; }
  // A missing pen is recorded as 0xFFFFFFFF, which no Rgb value can equal since those use only the
  // low 24 bits. The width -1 wraps to the same number in the unsigned vector.
  void DrawPath(Canvas* canvas, const SheetPathItem*, int32_t, int32_t, int32_t, int32_t) override {
    pens.push_back(canvas->pen ? canvas->pen->Packed() : 0xFFFFFFFF);
    widths.push_back(canvas->pen ? canvas->pen->width : -1);
  }
  // The fixed result 7 lets a test see that the pen hands this return value on to its caller.
  int32_t DrawLineEnds(const LineEnds*, Canvas*, int32_t widthPx, int32_t, int32_t, int32_t, int32_t,
                       uint32_t colour) override {
    ends.push_back(colour);
    endWidth = widthPx;
    return 7;
  }
  std::vector<SheetPathItem> items;
  std::vector<uint32_t> pens, widths, ends;
  int32_t endWidth = 0;
};

TEST(XlsPenTest, SetReportsChangesOnly) {
  XlsPen pen;
  pen.SetStyle(2);
  EXPECT_EQ(pen.automatic, 0);
  // Returning 0 here also shows that a new pen starts with colour 0 and width 15, and that
  // SetStyle left both alone.
  EXPECT_EQ(pen.Set(2, 0, 15, 0), 0);
  EXPECT_EQ(pen.automatic, 0);
  EXPECT_EQ(pen.Set(2, 0, 15, 1), 1);  // the automatic flag alone
  EXPECT_EQ(pen.automatic, 1);
  EXPECT_EQ(pen.Set(3, 5, 30, 1), 1);
  EXPECT_EQ(pen.style, 3);
  EXPECT_EQ(pen.colour, 5);
  EXPECT_EQ(pen.width, 30);
}

TEST(XlsPenTest, SetDefaultClearsOnlyTheFlagOrBecomesTheAutomaticPen) {
  XlsPen pen;
  pen.Set(4, 9, 60, 1);
  // Clearing the flag must leave style, colour and width as they were; only SetDefault(1) resets
  // them.
  pen.SetDefault(0);
  EXPECT_EQ(pen.automatic, 0);
  EXPECT_EQ(pen.style, 4);
  EXPECT_EQ(pen.colour, 9);
  EXPECT_EQ(pen.width, 60);
  pen.SetDefault(1);
  EXPECT_EQ(pen.style, 1);
  EXPECT_EQ(pen.colour, 0);
  EXPECT_EQ(pen.width, 15);
}

TEST(XlsPenTest, CopyOwnsItsOwnLineEnds) {
  XlsPen a, b;
  a.lineEnds = new LineEnds;
  a.lineEnds->endKind = 3;
  a.SetWidth(45);
  b.Copy(a);
  ASSERT_NE(b.lineEnds, nullptr);
  // Each pen needs a LineEnds object of its own, so that dropping or changing one pen's ends
  // cannot touch the other's.
  EXPECT_NE(b.lineEnds, a.lineEnds);
  EXPECT_EQ(b.lineEnds->endKind, 3);
  EXPECT_EQ(b.width, 45);
  XlsPen none;
  // Copying from a pen without line ends has to drop the ones the target already holds, not keep
  // them.
  b.Copy(none);
  EXPECT_EQ(b.lineEnds, nullptr);
}

TEST(XlsPenTest, LineStylesNormalize) {
  struct Case {
    int32_t in, out;
  } cases[] = {{0, 0}, {4, 4}, {5, 0}, {6, 0}, {-1, 0}, {255, 255}, {256, 0}};
  for (const Case& c : cases) EXPECT_EQ(XlsLineStyleNormalize(c.in), c.out) << c.in;
}

TEST(XlsBrushTest, SetAndSwap) {
  XlsBrush brush;
  // A new brush already holds these values, so setting them again reports no change.
  EXPECT_EQ(brush.Set(1, 1, 0, 1), 0);
  EXPECT_EQ(brush.Set(5, 2, 3, 1), 1);
  brush.SwapPatternColours();
  EXPECT_EQ(brush.foreColour, 3);
  EXPECT_EQ(brush.backColour, 2);
  brush.Set(1, 2, 3, 0);
  brush.SwapPatternColours();
  EXPECT_EQ(brush.foreColour, 2);  // a solid brush keeps its colours
  brush.SetDefault(1);
  EXPECT_EQ(brush.kind, 1);
  EXPECT_EQ(brush.foreColour, 1);
  EXPECT_EQ(brush.backColour, 0);
}

TEST(XlsColourTest, BrightnessAndDarkening) {
  const uint32_t grey = Rgb(128, 128, 128);
  // 128 * 130 / 100 is 166.4, cut to 166. Darkening divides instead: 128 * 100 / 166 is 77.1, cut
  // to 77.
  EXPECT_EQ(XlsColourScaleBrightness(grey, 130), Rgb(166, 166, 166));
  EXPECT_EQ(XlsColourDarken(grey, 166), Rgb(77, 77, 77));
  // Red is already at full value, so the excess brightness goes into the other two channels and
  // ends in white instead of being clipped to the same red.
  EXPECT_EQ(XlsColourScaleBrightness(Rgb(255, 0, 0), 200), Rgb(255, 255, 255));
  EXPECT_EQ(XlsColourScaleBrightness(Rgb(200, 100, 50), 0), 0u);
  EXPECT_EQ(XlsColourScaleBrightness(Rgb(200, 100, 50), -5), 0u);
  // Darkening divides by the percentage, so 0 needs an answer of its own, which is black.
  EXPECT_EQ(XlsColourDarken(Rgb(200, 100, 50), 0), 0u);
  // Below 100 percent each turns into the other.
  EXPECT_EQ(XlsColourScaleBrightness(grey, 50), XlsColourDarken(grey, 200));
  EXPECT_EQ(XlsColourDarken(grey, 50), XlsColourScaleBrightness(grey, 200));
}

TEST(XlsColourTest, HsvRoundTripsThePrimaries) {
  for (uint32_t c : {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 0), Rgb(0, 255, 255),
                     Rgb(255, 0, 255), Rgb(90, 90, 90)}) {
    int32_t h, s, v;
    XlsRgbToHsv(c, &h, &s, &v);
    // Grey has no hue and comes back as -1 with saturation 0, so the way back must accept that hue
    // too.
    EXPECT_EQ(XlsHsvToRgb(h, s, v), c) << std::hex << c;
  }
  int32_t h, s, v;
  XlsRgbToHsv(Rgb(0, 0, 255), &h, &s, &v);
  EXPECT_EQ(h, 240);
  XlsRgbToHsv(Rgb(90, 90, 90), &h, &s, &v);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(s, 0);
}

TEST(XlsBrushTest, ShadedFillModes) {
  RecordingCanvas canvas;
  XlsBrush brush;
  brush.Set(1, int32_t(Rgb(128, 128, 128)), 0, 0);
  // The last argument is the fill mode. Mode 4 gives the same result as scaling brightness to 130
  // percent, mode 6 the same as darkening by 166, and mode 9 paints nothing, hence two fills from
  // three calls.
  brush.FillRect(&canvas, 0, 0, 10, 10, nullptr, 4);
  brush.FillRect(&canvas, 0, 0, 10, 10, nullptr, 6);
  brush.FillRect(&canvas, 0, 0, 10, 10, nullptr, 9);
  ASSERT_EQ(canvas.fills.size(), 2u);
  EXPECT_EQ(canvas.fills[0].colour, Rgb(166, 166, 166));
  EXPECT_EQ(canvas.fills[1].colour, Rgb(77, 77, 77));
  // A pattern brush shades its back colour; kind 0 paints nothing.
  brush.Set(5, int32_t(Rgb(255, 0, 0)), int32_t(Rgb(128, 128, 128)), 0);
  brush.FillRect(&canvas, 0, 0, 10, 10, nullptr, 4);
  EXPECT_EQ(canvas.fills.back().colour, Rgb(166, 166, 166));
  brush.Set(0, 0, 0, 0);
  size_t before = canvas.fills.size();
  brush.FillRect(&canvas, 0, 0, 10, 10, nullptr, 0);
  EXPECT_EQ(canvas.fills.size(), before);
}

TEST(XlsBrushTest, SolidAndPatternFillsRestoreTheBrush) {
  RecordingCanvas canvas;
  ColorValue mine(Rgb(1, 2, 3));
  canvas.SelectBrush(&mine);
  XlsBrush brush;
  brush.Set(1, int32_t(Rgb(0, 0, 255)), 0, 0);
  brush.FillRect(&canvas, 1, 2, 3, 4, nullptr, 0);
  brush.Set(7, int32_t(Rgb(0, 255, 0)), int32_t(Rgb(9, 9, 9)), 0);
  brush.FillRect(&canvas, 1, 2, 3, 4, nullptr, 1);
  ASSERT_EQ(canvas.fills.size(), 2u);
  EXPECT_EQ(canvas.fills[0].colour, Rgb(0, 0, 255));
  EXPECT_EQ(canvas.fills[1].kind, kColorPattern);
  EXPECT_EQ(canvas.fills[1].colour, Rgb(9, 9, 9));
  // Compared by address: the caller's own brush object must be selected again after both fills,
  // not an equal one.
  EXPECT_EQ(canvas.brush, &mine);
}

TEST(XlsBrushTest, AVerticalGradientDrawsOneBandPerStep) {
  RecordingCanvas canvas;
  XlsBrush brush;
  brush.Set(62, 0, int32_t(Rgb(0, 0, 50)), 0);  // fore at the top, back at the bottom
  brush.FillRect(&canvas, 0, 0, 30, 100, nullptr, 0);
  // Blue differs by 50 between the two colours, which gives 50 bands of 100 / 50 = 2 pixels. Band
  // i has blue i, so the last is 49 and the back colour itself is not painted.
  ASSERT_EQ(canvas.fills.size(), 50u);
  for (size_t i = 0; i < canvas.fills.size(); i++) {
    EXPECT_EQ(canvas.fills[i].top, int32_t(2 * i));
    EXPECT_EQ(canvas.fills[i].bottom, int32_t(2 * i + 2));
    EXPECT_EQ(canvas.fills[i].left, 0);
    EXPECT_EQ(canvas.fills[i].right, 30);
  }
  EXPECT_EQ(canvas.fills[0].colour, 0u);
  EXPECT_EQ(canvas.fills[49].colour, Rgb(0, 0, 49));
}

TEST(XlsBrushTest, GradientsBetweenEqualColoursPaintNothing) {
  // The number of bands follows the colour difference, so equal colours give zero steps, and the
  // fill must cope with that count for every gradient kind.
  for (int32_t kind = 62; kind <= 75; kind++) {
    RecordingCanvas canvas;
    XlsBrush brush;
    brush.Set(kind, int32_t(Rgb(7, 7, 7)), int32_t(Rgb(7, 7, 7)), 0);
    brush.FillRect(&canvas, 0, 0, 40, 40, nullptr, 0);
    EXPECT_TRUE(canvas.fills.empty()) << kind;
    EXPECT_TRUE(canvas.polygons.empty()) << kind;
  }
}

TEST(XlsBrushTest, DiagonalGradientsFillBothHalves) {
  RecordingCanvas canvas;
  XlsBrush brush;
  brush.Set(68, int32_t(Rgb(0, 0, 0)), int32_t(Rgb(20, 0, 0)), 0);  // there and back, from A
  brush.FillRect(&canvas, 0, 0, 40, 40, nullptr, 0);
  // The difference of 20 gives 20 polygons for each half. The first half starts at the back
  // colour, 20; the second starts again at 0 and ends at 19.
  ASSERT_EQ(canvas.polygons.size(), 40u);
  EXPECT_EQ(canvas.polygons[0], Rgb(20, 0, 0));
  EXPECT_EQ(canvas.polygons[20], Rgb(0, 0, 0));  // restarts at F
  EXPECT_EQ(canvas.polygons[39], Rgb(19, 0, 0));
}

TEST(XlsPenTest, StrokeItemsByStrokeKind) {
  Canvas canvas;
  PenRecord mine;
  canvas.SelectPen(&mine);
  // The first field of an item is its stroke kind, the second its fill mode. Four items give three
  // strokes: one kind is skipped and one is drawn in a fixed light grey in place of the pen's
  // colour.
  PathObject object({{0, 0}, {11, 0}, {12, 0}, {3, 0}});
  XlsPen pen;
  pen.Set(1, int32_t(Rgb(255, 0, 0)), 45, 0);
  pen.StrokeItems(&canvas, 0, 0, 10, 10, &object);
  ASSERT_EQ(object.pens.size(), 3u);
  EXPECT_EQ(object.pens[0], Rgb(255, 0, 0));
  // Pen widths are in units of 15 to the pixel, so 45 becomes 3.
  EXPECT_EQ(object.widths[0], 3u);
  EXPECT_EQ(object.pens[1], Rgb(192, 192, 192));
  EXPECT_EQ(object.pens[2], Rgb(255, 0, 0));
  EXPECT_EQ(canvas.pen, &mine);
  // No line.
  PathObject other({{0, 0}});
  // Style 255 means no line, so not even the path is drawn.
  pen.SetStyle(255);
  pen.StrokeItems(&canvas, 0, 0, 10, 10, &other);
  EXPECT_TRUE(other.pens.empty());
}

TEST(XlsPenTest, LineEndsDrawFirstAndEmptyOnesAreDropped) {
  Canvas canvas;
  PathObject object({{0, 0}});
  XlsPen pen;
  pen.Set(1, int32_t(Rgb(0, 0, 255)), 30, 0);
  EXPECT_EQ(pen.DrawLineEnds(&canvas, 0, 0, 5, 5, &object), 0);
  // A new LineEnds has no kind set at either end. StrokeItems deletes such an object and nulls the
  // pointer, so a pointer to it must not be kept across the call.
  pen.lineEnds = new LineEnds;
  pen.StrokeItems(&canvas, 0, 0, 10, 10, &object);
  EXPECT_EQ(pen.lineEnds, nullptr);
  EXPECT_TRUE(object.ends.empty());
  pen.lineEnds = new LineEnds;
  pen.lineEnds->startKind = 1;
  pen.StrokeItems(&canvas, 0, 0, 10, 10, &object);
  ASSERT_EQ(object.ends.size(), 1u);
  EXPECT_EQ(object.ends[0], Rgb(0, 0, 255));
  EXPECT_EQ(object.endWidth, 2);
  EXPECT_EQ(pen.DrawLineEnds(&canvas, 0, 0, 5, 5, &object), 7);
}

TEST(XlsBrushTest, FillItemsByFillMode) {
  RecordingCanvas canvas;
  XlsBrush brush;
  brush.Set(1, int32_t(Rgb(128, 128, 128)), 0, 0);
  PathObject each({{0, 0}, {0, 2}, {0, 4}});
  brush.FillItems(&canvas, 0, 0, 10, 10, &each);
  // DrawPath runs for fills as well as strokes, so the pen list serves here as a count of the
  // paths drawn.
  EXPECT_EQ(each.pens.size(), 2u);  // fill mode 2 is left out
  ASSERT_EQ(canvas.fills.size(), 2u);
  EXPECT_EQ(canvas.fills[0].colour, Rgb(128, 128, 128));
  EXPECT_EQ(canvas.fills[1].colour, Rgb(166, 166, 166));
  RecordingCanvas once;
  // With mode 7 on the first item the paths are collected and filled once in the plain colour. The
  // mode 4 item is therefore not lightened, and the mode 2 item is still left out.
  PathObject whole({{0, 7}, {0, 4}, {0, 2}});
  brush.FillItems(&once, 0, 0, 10, 10, &whole);
  EXPECT_EQ(whole.pens.size(), 2u);
  ASSERT_EQ(once.fills.size(), 1u);
  EXPECT_EQ(once.fills[0].colour, Rgb(128, 128, 128));
}

}  // namespace

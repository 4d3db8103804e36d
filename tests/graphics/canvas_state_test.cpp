// Canvas state: pens and dash patterns, brushes, the clip rectangle, the
// pixel rules and the rectangle fills.
#include <climits>
#include <cstring>

#include "canvas_test_support.h"

// Checks the records a canvas draws with, then the canvas itself, by comparing fields, return
// values and 16-bit pixels with literal values. The first tests use bare PenRecord and ColorValue
// objects; the later ones take the CanvasTest fixture, which selects a white 16 by 12 bitmap
// before each test. Within a test, alpha, raster operation, clip rectangle and painted pixels stay
// until something changes them, so the order of statements matters. Painted() counts the non-white
// pixels of the whole bitmap and therefore adds up over successive draws unless DibFill whitens it
// again.
TEST(PenRecordTest, DashUnitFollowsKind) {
  PenRecord pen(1, 1, 0, 0, 0);
  pen.SetDash(2);
  EXPECT_EQ(pen.dashUnit, 3);
  pen.PenRecordRgb(1, 8, 0, 0, 0);
  pen.SetDash(5);
  EXPECT_EQ(pen.dashUnit, 8);
  pen.SetDash(9);
  EXPECT_EQ(pen.dashKind, 9);
  EXPECT_EQ(pen.dashUnit, 8);
  pen.PenRecordRgb(1, 0, 0, 0, 0);  // widths below 1 become 1
  EXPECT_EQ(pen.width, 1);
  // Both setters return the packed colour they replace: first the black given to PenRecordRgb,
  // then the 0x0000FF set here.
  EXPECT_EQ(pen.SetColorPacked(0x0000FF), 0u);
  EXPECT_EQ(pen.SetColor(1, 2, 3), 0x0000FFu);
}

TEST(PenRecordTest, DashPatterns) {
  // Lengths grow with the pen width: style 9 at width 3 gives 18, 6, 3, 6, 3, 6, which is 6, 2, 1,
  // 2, 1, 2 times 3. Styles 1, -1 and 255 give no entries. A product too large for 32 bits stops
  // at INT32_MAX instead of wrapping.
  struct Case {
    int32_t style, width;
    std::vector<int32_t> lengths;
  } cases[] = {
      {2, 1, {1, 1}},          {3, 1, {1, 1}},          {4, 2, {6, 6}},
      {5, 2, {6, 4, 2, 4}},    {6, 1, {6, 3}},          {7, 1, {6, 2, 1, 2}},
      {8, 1, {6, 2, 1, 2, 1, 2}}, {9, 3, {18, 6, 3, 6, 3, 6}},
      {1, 4, {}},              {-1, 4, {}},             {255, 1, {}},
      // Widths from documents cannot overflow the lengths.
      {8, INT32_MAX, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},
  };
  for (const Case& c : cases) {
    int32_t out[kMaxDashEntries];
    // Only the first n entries are compared, as the rest of the buffer is never initialised here;
    // n = 0 yields an empty vector.
    int n = DashPatternBuild(out, c.width, c.style);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), c.lengths) << "style " << c.style;
  }
}

TEST(ColorValueTest, KindsAndPatterns) {
  ColorValue white;
  EXPECT_EQ(white.Packed(), 0xFFFFFFu);
  EXPECT_EQ(white.kind, kColorSolid);
  // Packed colours hold red in the low byte and blue in the third, so 0x00332211 has red 0x11 and
  // blue 0x33.
  ColorValue c(0x00332211);
  EXPECT_EQ(c.red, 0x11);
  EXPECT_EQ(c.blue, 0x33);
  EXPECT_EQ(c.SetPattern(0x000102, 7, 42), 1);
  EXPECT_EQ(c.kind, kColorPattern);
  EXPECT_EQ(c.shade[2], 7);
  // Setting a packed colour also turns a pattern back into a solid colour.
  c.SetPacked(0x0A0B0C);
  EXPECT_EQ(c.kind, kColorSolid);
  EXPECT_EQ(c.red, 0x0C);
}

using CanvasStateTest = CanvasTest;

TEST_F(CanvasStateTest, FreshState) {
  EXPECT_EQ(canvas_.alpha, 255);
  EXPECT_EQ(canvas_.rasterOp, 13);
  EXPECT_EQ(canvas_.textScale, 1000);
  EXPECT_EQ(canvas_.GetPenColor(), 0);
  EXPECT_EQ(canvas_.brush->Packed(), 0xFFFFFFu);
  EXPECT_EQ(canvas_.SetRasterOp(7), 13);
  EXPECT_EQ(canvas_.width, 16);
  EXPECT_EQ(canvas_.height, 12);
}

TEST_F(CanvasStateTest, NullSelectionsAreRefused) {
  PenRecord* pen = canvas_.pen;
  EXPECT_EQ(canvas_.SelectPen(nullptr), nullptr);
  EXPECT_EQ(canvas_.pen, pen);
  EXPECT_EQ(canvas_.SelectBrush(nullptr), nullptr);
  EXPECT_NE(canvas_.brush, nullptr);
  BitmapHolder empty{nullptr};
  EXPECT_EQ(canvas_.SelectDib(&empty), 0);
  EXPECT_EQ(canvas_.SelectDib(nullptr), 0);
  EXPECT_EQ(canvas_.target, holder_.dib);
}

TEST_F(CanvasStateTest, SelectPenBuildsDashPatternOnce) {
  UsePen(5, 2);
  ASSERT_EQ(canvas_.dashCount, 4);
  EXPECT_EQ(canvas_.dashPattern[0], 6);
  // The countdown starts at the full first entry, 6, which is 3 times the width 2.
  EXPECT_EQ(canvas_.dashRemaining, 6);
  pen_.style = 1;  // changing the selected pen does not rebuild the pattern
  EXPECT_EQ(canvas_.dashCount, 4);
  // SelectPen returns the pen it replaces, and selecting one without dashes drops the old pattern.
  EXPECT_EQ(canvas_.SelectPen(canvas_.defaultPen), &pen_);
  EXPECT_EQ(canvas_.dashCount, 0);
  EXPECT_EQ(canvas_.dashPattern, nullptr);
}

TEST_F(CanvasStateTest, ClipRectangleNarrowsClampsAndClears) {
  canvas_.SetClipRect(10, 10, 50, 50);
  canvas_.SetClipRect(30, 0, 100, 40);
  EngineRect r;
  canvas_.GetClipRect(&r);
  // Narrowed to (30, 10, 50, 40), then right clamped to the width 16 and the
  // bottom below the height kept.
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 10);
  // Left stays 30 while right drops to 16, so the stored rectangle is crossed and can hold no
  // pixel.
  EXPECT_EQ(r.right, 16);
  EXPECT_EQ(r.bottom, 12);
  // An empty rectangle removes the clip rather than blocking all drawing, so the next call starts
  // afresh instead of narrowing.
  canvas_.SetClipRect(0, 0, 0, 9);
  EXPECT_FALSE(canvas_.HasClipRect());

  canvas_.SetClipRect(0, 0, 16 + 5, 12 + 5);  // the whole target: no clip
  EXPECT_FALSE(canvas_.HasClipRect());
  canvas_.SetClipRect(-4, 2, 8, 100);
  canvas_.GetClipRect(&r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 12);
  // The left and top edges are inside and the right edge is outside: with columns 0 to 8 and top
  // 2, x = 7 passes, x = 8 and y = 1 fail.
  EXPECT_EQ(canvas_.IsInsideClipRect(7, 2), 1);
  EXPECT_EQ(canvas_.IsInsideClipRect(8, 2), 0);
  EXPECT_EQ(canvas_.IsInsideClipRect(7, 1), 0);
  canvas_.SetClipRectFrom(nullptr);
  // Without a clip rectangle even points off the bitmap count as inside, so this test cannot
  // replace a bounds check.
  EXPECT_EQ(canvas_.IsInsideClipRect(1000, -1000), 1);
}

TEST_F(CanvasStateTest, SetPixelPacksChannels) {
  canvas_.SetPixel(0, 0, 0x0000FF);
  canvas_.SetPixel(1, 0, 0xFF0000);
  canvas_.SetPixel(2, 0, 0x00FF00);
  EXPECT_EQ(At(0, 0), 0x001F);
  EXPECT_EQ(At(1, 0), 0xF800);
  EXPECT_EQ(At(2, 0), 0x07E0);
  // Outside the target or the clip rectangle: nothing.
  canvas_.SetPixel(-1, 0, 0);
  canvas_.SetPixel(16, 0, 0);
  canvas_.SetPixel(0, INT32_MAX, 0);
  canvas_.SetClipRect(4, 4, 8, 8);
  canvas_.SetPixel(3, 4, 0);
  canvas_.SetPixel(4, 4, 0);
  EXPECT_EQ(Painted(), 4);
  EXPECT_EQ(At(4, 4), kBlack);
}

TEST_F(CanvasStateTest, PixelRulesBlendAndXor) {
  // White into black at alpha 128: every channel becomes 127.
  Put(0, 0, kBlack);
  canvas_.alpha = 128;
  canvas_.SetPixel(0, 0, 0xFFFFFF);
  EXPECT_EQ(At(0, 0), (127 >> 3) | ((127 & 0xFC) << 3) | ((127 >> 3) << 11));
  // Blending ignores the raster operation.
  canvas_.SetRasterOp(kRasterXor);
  canvas_.SetPixel(1, 0, 0x000000);
  // 126 packs to the same pixel as 127 above: 126 >> 3 is 15 and 126 & 0xFC is 124.
  EXPECT_EQ(At(1, 0), 0x7BEF);  // (255 * 127) >> 8 = 126 per channel
  canvas_.alpha = 255;
  canvas_.SetPixel(2, 0, 0x0000FF);
  EXPECT_EQ(At(2, 0), kWhite ^ kRed);
  // A second XOR with the same colour restores the original pixel.
  canvas_.SetPixel(2, 0, 0x0000FF);
  EXPECT_EQ(At(2, 0), kWhite);
  uint16_t p = kBlack;
  canvas_.alpha = 0;
  canvas_.BlendSourcePixel(&p, kWhite);
  EXPECT_EQ(p, kBlack);
}

TEST_F(CanvasStateTest, FillRectCoversTheWholeBitmapOpaque) {
  UseBrush(0, 0, 0);
  canvas_.alpha = 128;
  canvas_.FillRect(0, 0, 16, 12);  // whole bitmap: opaque fast path
  EXPECT_EQ(At(5, 5), kBlack);
  DibFill(dib(), 0xFFFFFF, 255);
  // Starting at column 1 is enough to leave the fast path, so alpha 128 applies and column 0 stays
  // white.
  canvas_.FillRect(1, 0, 16, 12);  // not the whole bitmap: blends
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(1, 0), 0x7BEF);
  ColorValue none;
  none.kind = kColorNone;
  canvas_.SelectBrush(&none);
  canvas_.alpha = 255;
  canvas_.FillRect(0, 0, 16, 12);
  EXPECT_EQ(At(0, 0), kWhite);
}

TEST_F(CanvasStateTest, FillRectEdges) {
  canvas_.FillRectRgb(5, 1, 5, 3, 0, 0, 0);    // zero width: column 5
  canvas_.FillRectRgb(9, 4, 7, 2, 0, 0, 0);    // reversed: swapped
  canvas_.FillRectRgb(12, 5, 12, 5, 0, 0, 0);  // zero size: one pixel
  // Right and bottom are exclusive and the left is clipped at 0, leaving columns 0 and 1 of rows 8
  // and 9.
  canvas_.FillRectPacked(-3, 8, 2, 10, 0x0000FF);
  EXPECT_TRUE(PixelsMatch(dib(), {"................",
                                  ".....#..........",
                                  ".....#.##.......",
                                  ".......##.......",
                                  "................",
                                  "............#...",
                                  "................",
                                  "................",
                                  "rr..............",
                                  "rr..............",
                                  "................",
                                  "................"},
                          kLegend));
}

TEST_F(CanvasStateTest, FillRectClipsHugeAndInvertedRectangles) {
  struct Case {
    int32_t l, t, r, b;
    int32_t painted;
  } cases[] = {
      {INT32_MIN, INT32_MIN, INT32_MAX, 5, 16 * 5},            // huge: clipped
      {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 16 * 12},   // inverted: swapped
      {INT32_MIN, 0, -1, 12, 0},                               // entirely left
      {16, 0, INT32_MAX, 11, 0},                               // touches the right edge only
      {20, 20, 30, 30, 0},
  };
  for (const Case& c : cases) {
    // Whitens the bitmap so that Painted() counts this case alone.
    DibFill(dib(), 0xFFFFFF, 255);
    canvas_.FillRectRgb(c.l, c.t, c.r, c.b, 0, 0, 0);
    EXPECT_EQ(Painted(), c.painted) << c.l << "," << c.t << "," << c.r << "," << c.b;
  }
}

TEST_F(CanvasStateTest, FillRectHonoursClipRectangleAndXor) {
  canvas_.SetClipRect(2, 2, 6, 5);
  canvas_.SetRasterOp(kRasterXor);
  canvas_.FillRectRgb(0, 0, 4, 12, 0, 0, 0xFF);  // XOR pure blue into white
  // The clip covers columns 2 to 5 and rows 2 to 4, the fill columns 0 to 3; they share 2 columns
  // and 3 rows.
  EXPECT_EQ(Painted(), 2 * 3);
  EXPECT_EQ(At(2, 2), kWhite ^ kBlue);
  // The whole-bitmap fast path ignores the clip rectangle.
  canvas_.FillRectRgb(0, 0, 16, 12, 0, 0, 0);
  // Black shows that XOR was skipped too, since XOR with 0 would have left the pixels unchanged.
  EXPECT_EQ(At(15, 11), kBlack);
}

TEST_F(CanvasStateTest, FillDibRectIsInclusiveAndIgnoresClipAndAlpha) {
  canvas_.SetClipRect(0, 0, 2, 2);
  canvas_.alpha = 10;
  // A null first argument draws into the selected bitmap, and equal corners paint one pixel
  // because both ends are included.
  canvas_.FillDibRect(nullptr, 10, 10, 10, 10, 0, 0, 0);
  EXPECT_EQ(Painted(), 1);
  EXPECT_EQ(At(10, 10), kBlack);
  canvas_.FillDibRect(nullptr, 14, 2, 100, 3, 0, 0, 0);  // clamped to the last column
  EXPECT_EQ(At(15, 2), kBlack);
  EXPECT_EQ(At(14, 3), kBlack);
  EXPECT_EQ(Painted(), 1 + 4);
  // A rectangle wholly outside is dropped, not clamped onto pixel (0, 0).
  canvas_.FillDibRect(nullptr, -5, -5, -1, -1, 0, 0, 0);
  EXPECT_EQ(Painted(), 5);
}

TEST_F(CanvasStateTest, NoTargetDrawsNothing) {
  Canvas bare;
  bare.FillRectRgb(0, 0, 10, 10, 0, 0, 0);
  bare.SetPixel(0, 0, 0);
  bare.Line(0, 0, 10, 10);
  bare.ClearRgb(0, 0, 0);
  EXPECT_EQ(bare.PolygonFill(nullptr, 3), 0);
  EXPECT_EQ(Painted(), 0);
}

TEST_F(CanvasStateTest, TargetsOfOtherDepthsAreNotDrawnInto) {
  BitmapHolder mono{DibCreate(16, 4, 1)};
  ASSERT_NE(mono.dib, nullptr);
  // Cleared to 0 because the draws below use white or the default pen, and the loop looks for any
  // byte that changed.
  std::memset(DibBits(mono.dib), 0, size_t(DibRowStride(mono.dib)) * 4);
  Canvas c;
  // Selecting a one-bit bitmap succeeds; it is the drawing calls that leave it untouched.
  ASSERT_EQ(c.SelectDib(&mono), 1);
  c.FillRectRgb(0, 0, 8, 2, 255, 255, 255);
  c.Line(0, 0, 15, 3);
  c.SetPixel(1, 1, 0xFFFFFF);
  for (int32_t i = 0; i < DibRowStride(mono.dib) * 4; ++i) EXPECT_EQ(DibBits(mono.dib)[i], 0);
  // The canvas is disposed before its bitmap is freed, the same order as in the fixture's
  // TearDown.
  c.Dispose(0);
  BitmapFree(&mono);
}

// Drawing elements: flips, arcs, freeforms, fills, patterns, shadows, arrowheads.
#include <gtest/gtest.h>

#include <vector>

#include "autoshapes/auto_shape.h"
#include "richtext/draw/frame_elements.h"
#include "richtext/draw/freeform.h"
#include "runtime/memory/heap.h"
#include "support/doc_tree_builder.h"

namespace {

// Checks how drawing elements change under flips and point moves, how fills, patterns, shadows and
// arrowheads are normalised, and what clones carry over. Elements are edited in place; GetPoints
// and MapPoints then hand out new arrays that the caller releases with MemFree, while clones are
// released with delete. The freeform tests also work through a DocFrame, because moving a point
// there changes both the outline and the frame rectangle. A DocTreeBuilder is set up first in the
// tests that create frames.
TEST(DrawElement, LineFlips) {
  DrawLine line;
  line.SetPoints(0, 0, 100, 50);
  // The argument is the height of the box, and each y becomes 50 - y, so 0 and 50 trade places.
  line.FlipVertical(50);
  EXPECT_EQ(line.start.y, 50);
  EXPECT_EQ(line.end.y, 0);
  line.SetPoints(0, 0, 100, 50);
  line.FlipHorizontal(100);
  EXPECT_EQ(line.start.x, 100);
  EXPECT_EQ(line.start.y, 0);
  EXPECT_EQ(line.end.x, 0);
  EXPECT_EQ(line.end.y, 50);
  int32_t count = 77;
  // A line has no point list: the result is null and count keeps its old value, so count means
  // nothing unless the pointer is set.
  EXPECT_EQ(line.GetPoints(0, 0, 1, 1, &count), nullptr);
  EXPECT_EQ(count, 77);
}

TEST(DrawElement, QuarterArcFlips) {
  DrawQuarterArc arc;
  // Indexed by the old quadrant. Either flip swaps quadrants in pairs, so doing it twice restores
  // the first one.
  const int32_t vertical[] = {3, 2, 1, 0}, horizontal[] = {1, 0, 3, 2};
  for (int32_t q = 0; q < 4; q++) {
    arc.quadrant = q;
    arc.FlipVertical(0);
    EXPECT_EQ(arc.quadrant, vertical[q]);
    arc.quadrant = q;
    arc.FlipHorizontal(0);
    EXPECT_EQ(arc.quadrant, horizontal[q]);
  }
}

TEST(DrawElement, ArcAngles) {
  DocTreeBuilder b;
  DrawArc arc;
  arc.startAngle = 30;
  arc.endAngle = 120;
  // Each angle becomes 360 minus itself and the two ends swap, 360 - 120 = 240 and 360 - 30 = 330.
  // Without the swap the arc would cover the complementary part.
  arc.FlipVertical(0);
  EXPECT_EQ(arc.startAngle, 240);
  EXPECT_EQ(arc.endAngle, 330);
  arc.startAngle = 30;
  arc.endAngle = 120;
  // Here the mirror is 180 minus the angle, again with the ends swapped: 180 - 120 = 60 and 180 -
  // 30 = 150.
  arc.FlipHorizontal(0);
  EXPECT_EQ(arc.startAngle, 60);
  EXPECT_EQ(arc.endAngle, 150);

  DocFrame frame;
  RectSet(&frame.rect, 0, 0, 1000, 1000);
  // Point 0 sets the start angle and point 2 the end angle, measured around the centre (500, 500).
  // Y grows downwards, so a smaller y counts as up.
  arc.MovePoint(frame.rect, 500, 100, 0, nullptr);  // straight above the centre
  EXPECT_EQ(arc.startAngle, 90);
  arc.MovePoint(frame.rect, 900, 500, 2, nullptr);  // straight right
  // Straight right is angle 0, but as an end angle it is stored as 359.
  EXPECT_EQ(arc.endAngle, 359);
  arc.MovePoint(frame.rect, 0, 0, 1, nullptr);  // other points: nothing
  EXPECT_EQ(arc.endAngle, 359);

  arc.startAngle = 0;
  arc.endAngle = 90;
  int32_t n = 0;
  EnginePoint* p = arc.GetPoints(0, 0, 1000, 1000, &n);
  ASSERT_EQ(n, 3);
  // The order matches the point numbers of MovePoint: start of the arc at the right, a middle
  // point at the centre's x, and the end at the top.
  EXPECT_EQ(p[0].x, 1000);
  EXPECT_EQ(p[0].y, 500);
  EXPECT_EQ(p[1].x, 500);
  EXPECT_EQ(p[2].x, 500);
  EXPECT_EQ(p[2].y, 0);
  MemFree(p);
}

TEST(DrawElement, FillStatesAndSystemColours) {
  DrawAttr a;
  a.SetPattern(5);
  EXPECT_EQ(a.fillState, kFillPattern);
  // Removing the pattern falls back to a plain colour here, but an attribute that had no fill
  // stays without one, as the next object shows.
  a.SetPattern(-1);
  EXPECT_EQ(a.fillState, kFillColor);
  DrawAttr fresh;
  fresh.SetPattern(-1);
  EXPECT_EQ(fresh.fillState, kFillNone);
  // A value of 0x10000000 plus a small index names a system colour and is resolved when it is set.
  // Ordinary colours pass through unchanged.
  fresh.SetColor(0x10000007);
  EXPECT_EQ(fresh.fillColor, 0xC0C0C0);
  EXPECT_EQ(fresh.fillState, kFillColor);
  fresh.SetBackColor(0x1000000C);
  EXPECT_EQ(fresh.fillBackColor, 0x0000FF);
  // -1 has the system colour bit set too, yet it must be kept as it is and not looked up.
  fresh.SetColor(-1);
  EXPECT_EQ(fresh.fillColor, -1);
  EXPECT_EQ(SystemColorMap(0x12345), 0x12345);
  DrawAttr copy;
  copy.fillAlpha = 9;
  DrawAttrCopy(&copy, &fresh);
  EXPECT_EQ(copy.fillBackColor, 0x0000FF);
  // The copy takes over the colours but leaves the alpha of the destination alone.
  EXPECT_EQ(copy.fillAlpha, 9);
}

TEST(DrawElement, Patterns) {
  const uint8_t p3[8] = {0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77};
  EXPECT_EQ(PatternIndexFromBits(p3), 3);  // not 8
  const uint8_t p47[8] = {0xe7, 0xdb, 0xbd, 0x7e, 0xe7, 0xdb, 0xbd, 0x7e};
  EXPECT_EQ(PatternIndexFromBits(p47), 47);
  const uint8_t p48[8] = {0x7f, 0xfe, 0x7f, 0xff, 0xef, 0xf7, 0xef, 0xff};
  // No match gives -1 rather than 0, since 0 is a valid pattern index, as the last check shows.
  EXPECT_EQ(PatternIndexFromBits(p48), -1);
  const uint8_t zero[8] = {};
  EXPECT_EQ(PatternIndexFromBits(zero), -1);
  const uint8_t p9reversed[8] = {0x00, 0x00, 0xff, 0xff, 0x00, 0x00, 0xff, 0xff};
  EXPECT_EQ(PatternIndexFromBitsReversed(p9reversed), 9);
  const uint8_t p0reversed[8] = {0x7f, 0xff, 0xff, 0xff, 0xf7, 0xff, 0xff, 0xff};
  EXPECT_EQ(PatternIndexFromBitsReversed(p0reversed), 0);
}

TEST(DrawElement, ShadowNormalisation) {
  struct Case {
    // The offsets a, bb and c are the scale and perspective values. For kind 0 only the signs of x
    // and y survive, at a fixed distance of 120: (-30, 40) becomes (-120, 120), and a zero in
    // either one gives (120, 120).
    int32_t kind, x, y, a, bb, c, wantX, wantY;
  } cases[] = {
      {0, -30, 40, 0, 0, 0, -120, 120}, {0, 0, -30, 0, 0, 0, 120, 120},  {0, -5, -5, 0, 0, 0, -120, -120},
      {0, 5, -5, 0, 0, 0, 120, -120},   {0, -5, 0, 0, 0, 0, 120, 120},   {1, 9, 9, 0, 0, 0, -120, -120},
      {2, 4, 4, -1, -1, 0, -120, -120}, {2, 4, 4, 1, -1, 0, 4, 4},       {2, 0, 9, 1, 1, 0, -120, 120},
      {2, 0, 9, -1, 1, 0, 120, -120},   {2, 0, 9, 0, 1, -1, 0, 0},       {2, 0, 9, 0, -1, 0, 120, 120},
      {2, 0, 9, 0, 0, 0, 0, 9},         {3, 7, 7, 0, 0, 0, 7, 7},        {5, 3, 3, 0, 0, 0, 120, 120},
      {5, -3, -3, 0, 0, 0, -120, -120}, {5, 3, -3, 0, 0, 0, 3, -3},      {9, 3, 3, 0, 0, 0, 3, 3},
  };
  for (const Case& c : cases) {
    ShadowAttr s;
    ShadowAttrInit(&s);
    s.shadowKind = c.kind;
    s.shadowOffsetX = c.x;
    s.shadowOffsetY = c.y;
    // Kind 2 is steered by the signs of these values instead of the offsets: 1 and 1 turn (0, 9)
    // into (-120, 120), while 0, 0 and 0 leave it unchanged.
    s.shadowScaleYToX = c.a;
    s.shadowScaleYToY = c.bb;
    s.shadowPerspectiveY = c.c;
    ShadowOffsetNormalize(&s);
    EXPECT_EQ(s.shadowOffsetX, c.wantX) << c.kind << " " << c.x << "," << c.y;
    EXPECT_EQ(s.shadowOffsetY, c.wantY) << c.kind << " " << c.x << "," << c.y;
  }
  ShadowAttr s;
  ShadowAttrInit(&s);
  EXPECT_EQ(s.fillColor, 0xC0C0C0);
  EXPECT_EQ(s.shadowKind, -1);
}

TEST(DrawElement, LineEndsAndCopies) {
  DocTreeBuilder b;
  LineEnds ends;
  ends.startSize = 4;
  ends.endSize = 8;
  // End size 8 stands for 567 in the table below, so 283 shows that the start size 4 counts here.
  EXPECT_EQ(ends.ArrowSize(), 283);
  const int32_t sizes[] = {170, 283, 567, 283, 283, 567, 567, 567, 567};
  for (int32_t c = 0; c < 9; c++) {
    ends.startSize = c;
    EXPECT_EQ(ends.ArrowSize(), sizes[c]) << c;
  }
  ends.startKind = 2;
  ends.startSize = 12;
  // Sizes are held to 0 to 8, so 12 becomes 8 and -3 becomes 0. No kind was set for the end, and
  // its size of 8 comes back as 0.
  LineEnds* clamped = ends.CloneClamped();
  EXPECT_EQ(clamped->startSize, 8);
  EXPECT_EQ(clamped->endSize, 0);
  delete clamped;
  ends.startSize = -3;
  clamped = ends.CloneClamped();
  EXPECT_EQ(clamped->startSize, 0);
  delete clamped;

  DrawRect src;
  src.line.width = 40;
  src.rectValue = 3;
  LineEndsSetEnd(&src.line, 4);
  EXPECT_EQ(src.line.EndArrow(), 4);
  // Fill has to come first, because the next line writes through src.effect, which is null in a
  // cleared element.
  src.Fill()->shadowOffsetX = 33;
  src.effect->shadowKind = 2;
  src.attr.SetColor(0x123456);
  DrawElement* copy = src.Clone();
  EXPECT_EQ(static_cast<DrawRect*>(copy)->rectValue, 3);
  EXPECT_EQ(copy->line.width, 40);
  ASSERT_NE(copy->line.lineEnds, nullptr);
  // The copy needs its own LineEnds, since src goes on using its one after the copy is deleted.
  EXPECT_NE(copy->line.lineEnds, src.line.lineEnds);
  EXPECT_EQ(copy->effect->shadowOffsetX, 33);
  EXPECT_EQ(copy->effect->shadowKind, -1);  // the kind is not among what is copied
  EXPECT_EQ(copy->attr.fillColor, 0x123456);
  delete copy;
  LineEndsSetEnd(&src.line, 0);
  EXPECT_EQ(src.line.lineEnds, nullptr);  // dropped once both ends are gone
  src.Clear();
  EXPECT_EQ(src.line.width, kDefaultLineWidth);
  EXPECT_EQ(src.effect, nullptr);
}

// A freeform frame at (1000, 1000) whose outline is a right triangle of 100.
DocFrame* TriangleFrame() {
  DocFrame* frame = DocFrameNew(kFrameFreeform);
  RectSet(&frame->rect, 1000, 1000, 1100, 1100);
  // The points are relative to the top left corner of the frame, so (100, 100) lies at (1100,
  // 1100) in the document.
  const EnginePoint pts[] = {{0, 0}, {100, 0}, {100, 100}};
  static_cast<FreeformElement*>(frame->Element())->SetPoints(pts, 3);
  return frame;
}

TEST(Freeform, MovePointRebasesTheOutline) {
  DocTreeBuilder b;
  DocFrame* frame = TriangleFrame();
  FreeformElement* ff = static_cast<FreeformElement*>(frame->Element());
  // The point lands 50 left of the old edge. The frame's left moves to 950, and the points shift
  // by 50 so that the smallest x is 0 again: 0, 150, 150.
  DocFrameMovePoint(frame, 950, 1000, 0);  // left of all others
  EXPECT_EQ(ff->points[0].x, 0);
  EXPECT_EQ(ff->points[1].x, 150);
  EXPECT_EQ(ff->points[2].x, 150);
  EXPECT_EQ(frame->rect.left, 950);
  EXPECT_EQ(frame->rect.right, 1100);
  DocFrameMovePoint(frame, 0, 0, 3);  // out of range: nothing
  EXPECT_EQ(frame->rect.left, 950);

  ff->closed = 1;
  // A closed outline gets one extra entry that repeats the first point, so three points yield
  // four. The 150 by 100 box is scaled to 300 by 200.
  EnginePoint* mapped = ff->MapPoints(0, 0, 300, 200);
  EXPECT_EQ(mapped[1].x, 300);
  EXPECT_EQ(mapped[2].y, 200);
  EXPECT_EQ(mapped[3].x, mapped[0].x);
  EXPECT_EQ(mapped[3].y, mapped[0].y);
  MemFree(mapped);

  // A box without height: every point on the top edge, no division by zero.
  const EnginePoint flat[] = {{0, 0}, {50, 0}};
  ff->SetPoints(flat, 2);
  mapped = ff->MapPoints(10, 20, 110, 220);
  EXPECT_EQ(mapped[1].x, 110);
  EXPECT_EQ(mapped[1].y, 20);
  MemFree(mapped);

  ff->FlipHorizontal(50);
  EXPECT_EQ(ff->points[0].x, 50);
  DrawElement* clone = ff->Clone();
  int32_t n = 0;
  // The empty box has no effect: the stored points come back unscaled, in an array separate from
  // the clone.
  EnginePoint* got = clone->GetPoints(0, 0, 0, 0, &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(got[0].x, 50);
  MemFree(got);
  delete clone;
  delete frame;
}

// Outlines whose box has no width, or neither width nor height: the flat
// extent maps onto the box's left (top) edge, the other is scaled, and
// nothing divides by zero.
TEST(Freeform, OutlinesWithoutWidthMapOntoTheLeftEdge) {
  struct Case {
    const char* name;
    std::vector<EnginePoint> points;
    uint8_t closed;
    std::vector<EnginePoint> mapped;  // into (10, 20, 110, 220)
  } cases[] = {
      {"vertical run", {{0, 0}, {0, 50}, {0, 100}}, 0, {{10, 20}, {10, 120}, {10, 220}}},
      {"closed", {{0, 100}, {0, 0}}, 1, {{10, 220}, {10, 20}, {10, 220}}},
      {"one point", {{0, 0}}, 0, {{10, 20}}},
      {"one point closed", {{0, 0}}, 1, {{10, 20}, {10, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeformElement ff;
    ff.SetPoints(c.points.data(), int32_t(c.points.size()));
    ff.closed = c.closed;
    EnginePoint* got = ff.MapPoints(10, 20, 110, 220);
    ASSERT_NE(got, nullptr);
    // MapPoints reports no length, so the expected list sets it: the point count, plus one when
    // closed.
    for (size_t i = 0; i < c.mapped.size(); i++) {
      EXPECT_EQ(got[i].x, c.mapped[i].x) << i;
      EXPECT_EQ(got[i].y, c.mapped[i].y) << i;
    }
    MemFree(got);
  }

  // A point moved onto the line of the others leaves a box without width:
  // the frame narrows to nothing and the outline still maps into it.
  DocTreeBuilder b;
  DocFrame* frame = TriangleFrame();
  FreeformElement* ff = static_cast<FreeformElement*>(frame->Element());
  // Relative to the frame the point is now (100, 50), so all three share x = 100 and are rebased
  // to 0. Their y values 50, 0 and 100 still span the full height.
  DocFrameMovePoint(frame, 1100, 1050, 0);
  EXPECT_EQ(frame->rect.left, 1100);
  EXPECT_EQ(frame->rect.right, 1100);
  EXPECT_EQ(frame->rect.top, 1000);
  EXPECT_EQ(frame->rect.bottom, 1100);
  for (int32_t i = 0; i < ff->pointCount; i++) EXPECT_EQ(ff->points[i].x, 0) << i;
  EnginePoint* got = ff->MapPoints(frame->rect.left, frame->rect.top, frame->rect.right, frame->rect.bottom);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got[0].x, 1100);
  // The height is still scaled: 1000 + 50 * 100 / 100 = 1050.
  EXPECT_EQ(got[0].y, 1050);
  EXPECT_EQ(got[2].y, 1100);
  MemFree(got);
  delete frame;
}

TEST(AutoShape, FrameOutlineClone) {
  // The last two arguments are the vertical and then the horizontal flip.
  AutoShape* s = AutoShapeFactory(1, 0, 0, 100, 100, 1, 0);
  EXPECT_EQ(s->type, kAutoShapeRectangle);
  EXPECT_EQ(s->flippedV, 1);
  EXPECT_EQ(s->flippedH, 0);
  const EngineRect insets = s->MapTextRect(0, 0, 100, 100);
  // The result holds insets, not coordinates: a rectangle leaves the whole box to the text, so
  // bottom is 0 and not 100.
  EXPECT_EQ(insets.left, 0);
  EXPECT_EQ(insets.bottom, 0);
  s->adjust[0] = 5400;
  s->adjustSet[0] = 1;
  s->lineKind = 3;
  s->line.width = 40;
  // The clone gets a new box but keeps the adjustments, flips and line settings, and is deleted on
  // its own.
  AutoShape* c = s->Clone(10, 10, 50, 50);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->adjust[0], 5400);
  EXPECT_EQ(c->flippedV, 1);
  EXPECT_EQ(c->lineKind, 3);
  EXPECT_EQ(c->line.width, 40);
  delete c;
  delete s;
}

}  // namespace

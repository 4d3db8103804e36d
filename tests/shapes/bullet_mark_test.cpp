// List bullet marks drawn onto a small screen: each style's figure in its
// box, compared with the canvas drawing the same figure directly.
#include <vector>

#include "graphics/canvas/pen_record.h"
#include "shape_test_support.h"
#include "shapes/core/bullet_mark.h"
#include "shapes/core/shape_paint.h"

namespace {

// Draws bullet records through a canvas that logs the calls it overrides and then passes them on,
// so a test can check both the exact points and the pixels they leave. Bullet builds a record,
// Draw renders it through view_.canvas, and the tests read recorder_.calls in drawing order before
// looking at the screen. The log is not cleared between draws, so within one test the indexes run
// on over all bullets drawn so far.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00;

// The calls a bullet makes, with their points.
struct Call {
  char kind;  // 'P' polygon fill, 'L' polyline, 'E' ellipse fill, 'O' ellipse outline, 'R' rect fill, 'F' frame
  std::vector<EnginePoint> points;
  // Packed colour of the brush or pen selected at the moment of the call; 0 stands for none
  // selected as well as for black.
  uint32_t colour;
};
// Each override logs before it forwards to Canvas, without which no pixel would change. Polygon
// and polyline points are copied, so the log outlives the caller's array; box calls are logged as
// two corners, (l, t) and (r, b).
class RecordingCanvas final : public Canvas {
 public:
  int PolygonFill(const EnginePoint* p, int32_t n) override {
    calls.push_back({'P', {p, p + n}, brush ? brush->Packed() : 0});
    return Canvas::PolygonFill(p, n);
  }
  int Polyline(const EnginePoint* p, int32_t n) override {
    calls.push_back({'L', {p, p + n}, pen ? pen->Packed() : 0});
    return Canvas::Polyline(p, n);
  }
  void FillEllipse(int32_t l, int32_t t, int32_t r, int32_t b) override {
    calls.push_back({'E', {{l, t}, {r, b}}, brush ? brush->Packed() : 0});
    Canvas::FillEllipse(l, t, r, b);
  }
  void EllipseOutline(int32_t l, int32_t t, int32_t r, int32_t b) override {
    calls.push_back({'O', {{l, t}, {r, b}}, pen ? pen->Packed() : 0});
    Canvas::EllipseOutline(l, t, r, b);
  }
  void FillRect(int32_t l, int32_t t, int32_t r, int32_t b) override {
    calls.push_back({'R', {{l, t}, {r, b}}, brush ? brush->Packed() : 0});
    Canvas::FillRect(l, t, r, b);
  }
  void FrameRect(int32_t l, int32_t t, int32_t r, int32_t b) override {
    calls.push_back({'F', {{l, t}, {r, b}}, pen ? pen->Packed() : 0});
    Canvas::FrameRect(l, t, r, b);
  }
  std::vector<Call> calls;
};

class BulletMarks : public ShapeScreen {
 protected:
  void SetUp() override {
    ShapeScreen::SetUp();
    Open(120, 80);
    // Selecting needs the bitmap behind screen_, so it follows Open. A failed assert leaves SetUp
    // before view_.canvas is switched to the recorder.
    ASSERT_EQ(recorder_.SelectDib(&screen_), 1);
    view_.canvas = &recorder_;
  }
  void TearDown() override {
    // The recorder lets go of the screen bitmap before the base class tears its own state down.
    recorder_.Dispose(0);
    ShapeScreen::TearDown();
  }
  // A bullet of the style in a box given in pixels.
  ShapeRecord* Bullet(uint8_t style, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour = kRed,
                      uint16_t character = 0) {
    ShapeRecord* r = Record(kShapeBulletMark, x, y, w, h);
    // The bullet data is a property of its own; a record without it is the second case of the
    // first test.
    auto* b = static_cast<PropertyBullet*>(ShapeAddProperty(r, kPropBullet));
    b->style = style;
    b->colour = colour;
    b->character = character;
    return r;
  }

  RecordingCanvas recorder_;
};

TEST_F(BulletMarks, StyleZeroAndNoBulletRecordDrawNothing) {
  Draw(Bullet(0, 5, 5, 10, 10));
  Draw(Record(kShapeBulletMark, 20, 5, 10, 10));
  // The empty log rules out the overridden calls, even in white; Changed looks at the pixels and
  // so covers calls that are not logged.
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(Changed(), 0);
}

TEST_F(BulletMarks, TheFactoryMakesABulletWithItsBox) {
  ShapeRecord* r = Bullet(5, 3, 4, 10, 6);
  auto* s = dynamic_cast<PageBulletMark*>(Built(r));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, kShapeBulletMark);
  EXPECT_EQ(s->bulletStyle, 5);
  EXPECT_EQ(s->bulletColor, int32_t(kRed));
  // Corners in twips at ten to the pixel: x runs from 3 * 10 = 30 to (3 + 10) * 10 = 130, y from
  // 40 to 100.
  EXPECT_EQ(Points(&s->vertices), (std::vector<EnginePoint>{{30, 40}, {130, 40}, {130, 100}, {30, 100}}));
}

TEST_F(BulletMarks, DiscsAreFilledCirclesOfTheWidth) {
  // Style 1, 10 and any value beyond the table (13, 200) draw the disc.
  int32_t x = 2;
  for (uint8_t style : {1, 10, 13, 200}) {
    Draw(Bullet(style, x, 5, 10, 10));
    x += 14;
  }
  ASSERT_EQ(recorder_.calls.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const Call& c = recorder_.calls[i];
    EXPECT_EQ(c.kind, 'E');
    // Boxes start 14 pixels apart and are 10 wide, so the third one (i = 2) begins at 2 + 28 = 30.
    const int32_t l = 2 + 14 * int32_t(i);
    EXPECT_EQ(c.points, (std::vector<EnginePoint>{{l, 5}, {l + 10, 15}}));
    EXPECT_EQ(c.colour, kRed);
  }
  EXPECT_EQ(At(6, 10), Px(kRed));
  EXPECT_EQ(At(6, 17), 0xFFFF);
}

// A box of 12 x 8 tells the two rules apart: circles and squares become 12 x 12 and reach below
// the box, while the diamond keeps the height, with its side points at y = 8 / 2 = 4.
TEST_F(BulletMarks, CirclesAndSquaresTakeTheWidthDiamondsTheBox) {
  Draw(Bullet(1, 0, 0, 12, 8));
  Draw(Bullet(3, 20, 0, 12, 8));
  Draw(Bullet(5, 40, 0, 12, 8));
  Draw(Bullet(6, 60, 0, 12, 8));
  Draw(Bullet(2, 80, 0, 12, 8));
  ASSERT_EQ(recorder_.calls.size(), 5u);
  EXPECT_EQ(recorder_.calls[0].points, (std::vector<EnginePoint>{{0, 0}, {12, 12}}));
  EXPECT_EQ(recorder_.calls[1].points, (std::vector<EnginePoint>{{26, 0}, {20, 4}, {26, 8}, {32, 4}}));
  EXPECT_EQ(recorder_.calls[2].kind, 'R');
  EXPECT_EQ(recorder_.calls[2].points, (std::vector<EnginePoint>{{40, 0}, {52, 12}}));
  EXPECT_EQ(recorder_.calls[3].kind, 'F');
  EXPECT_EQ(recorder_.calls[4].kind, 'O');
  EXPECT_EQ(recorder_.calls[4].colour, kRed);
}

TEST_F(BulletMarks, ANarrowBoxDrawsTwoPixelsWide) {
  Draw(Bullet(5, 10, 10, 0, 0));
  ASSERT_EQ(recorder_.calls.size(), 1u);
  // A width of 0 is raised to 2, and as squares take their height from the width, the result is 2
  // x 2.
  EXPECT_EQ(recorder_.calls[0].points, (std::vector<EnginePoint>{{10, 10}, {12, 12}}));
}

TEST_F(BulletMarks, DashIsTwoRowsAcrossTheBox) {
  Draw(Bullet(9, 10, 20, 10, 7));
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].kind, 'L');
  // The middle row is 20 + 7 / 2 = 23 in whole numbers; the line runs right along it, steps down
  // and returns along row 24.
  EXPECT_EQ(recorder_.calls[0].points, (std::vector<EnginePoint>{{10, 23}, {20, 23}, {20, 24}, {10, 24}}));
  EXPECT_EQ(At(15, 23), Px(kRed));
  EXPECT_EQ(At(15, 24), Px(kRed));
  EXPECT_EQ(At(15, 22), 0xFFFF);
  EXPECT_EQ(At(15, 25), 0xFFFF);
}

TEST_F(BulletMarks, FourDiamondsInAWideBox) {
  Draw(Bullet(4, 10, 10, 100, 60));
  ASSERT_EQ(recorder_.calls.size(), 4u);
  for (const Call& c : recorder_.calls) EXPECT_EQ(c.kind, 'P');
  // Left diamond from left to left + 41; the bottom one's sides at top + 47,
  // its lowest point at top + 60.
  EXPECT_EQ(recorder_.calls[0].points, (std::vector<EnginePoint>{{10, 40}, {30, 52}, {51, 40}, {30, 27}}));
  // The diamonds come in the order left, bottom, right, top, and each starts at its left corner
  // and goes on through its lowest point.
  EXPECT_EQ(recorder_.calls[1].points, (std::vector<EnginePoint>{{39, 57}, {60, 70}, {80, 57}, {60, 45}}));
  EXPECT_EQ(recorder_.calls[2].points, (std::vector<EnginePoint>{{68, 40}, {89, 52}, {110, 40}, {89, 27}}));
  EXPECT_EQ(recorder_.calls[3].points, (std::vector<EnginePoint>{{39, 22}, {60, 34}, {80, 22}, {60, 10}}));
}

TEST_F(BulletMarks, ArrowheadAndCheckMark) {
  Draw(Bullet(7, 0, 0, 40, 20));
  Draw(Bullet(8, 50, 0, 100, 100));
  ASSERT_EQ(recorder_.calls.size(), 4u);
  EXPECT_EQ(recorder_.calls[0].kind, 'P');
  EXPECT_EQ(recorder_.calls[0].points, (std::vector<EnginePoint>{{15, 10}, {40, 10}, {0, 20}}));
  EXPECT_EQ(recorder_.calls[1].kind, 'L');
  EXPECT_EQ(recorder_.calls[1].points, (std::vector<EnginePoint>{{15, 10}, {0, 0}, {40, 10}}));
  EXPECT_EQ(recorder_.calls[2].points,
            (std::vector<EnginePoint>{{50, 52}, {54, 52}, {77, 100}, {81, 66}, {68, 42}, {63, 42}}));
  // The two polygons of the check mark share the edge from (77, 100) to (81, 66), so no gap opens
  // between its strokes.
  EXPECT_EQ(recorder_.calls[3].points,
            (std::vector<EnginePoint>{{77, 100}, {90, 90}, {150, 4}, {147, 0}, {133, 11}, {81, 66}}));
}

TEST_F(BulletMarks, TheShadowPassDrawsInTheShadowColour) {
  ShapeRecord* r = Bullet(3, 10, 10, 10, 10);
  auto* sh = static_cast<PropertyShadow*>(ShapeAddProperty(r, kPropShadow));
  sh->kind = 1;
  sh->values[0] = int32_t(kGreen);
  sh->values[2] = 20 * kTwipsPerPixel;
  // Kept as pointers, since the test asks for the very same objects after drawing, not for equal
  // colours.
  ColorValue* brush = recorder_.brush;
  PenRecord* pen = recorder_.pen;
  Draw(r);
  ASSERT_EQ(recorder_.calls.size(), 2u);
  EXPECT_EQ(recorder_.calls[0].colour, kGreen);
  // The diamond's top is at 10 + 10 / 2 = 15, and the shadow moves it 20 pixels right to 35. The
  // shadow comes first so that the bullet covers it where they overlap.
  EXPECT_EQ(recorder_.calls[0].points[0], (EnginePoint{35, 10}));
  EXPECT_EQ(recorder_.calls[1].colour, kRed);
  EXPECT_EQ(At(35, 15), Px(kGreen));
  EXPECT_EQ(At(15, 15), Px(kRed));
  // The brush and pen of the canvas are its own again.
  EXPECT_EQ(recorder_.brush, brush);
  EXPECT_EQ(recorder_.pen, pen);
}

TEST_F(BulletMarks, ACharacterBulletWithoutItsCharacterDrawsNothing) {
  Draw(Bullet(12, 5, 5, 20, 20, kRed, 0));
  EXPECT_EQ(Changed(), 0);
  // A picture bullet without a picture neither.
  Draw(Bullet(11, 30, 5, 20, 20));
  EXPECT_EQ(Changed(), 0);
}

}  // namespace

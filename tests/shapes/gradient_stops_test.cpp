// Gradients of any number of stops (property 23): colours in order along
// the angle, round the focus and out from it, every pixel painted once, and
// stops and focuses from bad records held to the gradient.
#include <memory>
#include <cstdlib>

#include "graphics/bitmap/pixel.h"
#include "shape_test_support.h"
#include "shapes/core/shape_gradient_stops.h"

namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

struct Stop {
  int32_t position;
  uint32_t colour;
};

PropertyGradientStops* AddStops(ShapeRecord* r, uint8_t geometry, int32_t angle, std::initializer_list<Stop> stops,
                                std::initializer_list<int32_t> focus = {0, 0, 0, 0}) {
  AddValue(r, kPropFillKind, 5);
  auto* g = static_cast<PropertyGradientStops*>(ShapeAddProperty(r, kPropGradientStops));
  g->geometry = geometry;
  g->angle = angle;
  int i = 0;
  for (int32_t f : focus) g->focus[i++] = f;
  for (const Stop& s : stops) g->stops.Append(GradientStopEntry{s.position, s.colour});
  return g;
}

// Channels of a screen pixel widened to 8 bits.
struct Rgb8 {
  int r, g, b;
};
Rgb8 Split(uint16_t p) { return {int(PixelRed8(p)), int(PixelGreen8(p)), int(PixelBlue8(p))}; }

// Within a few units per channel of the colour (the screen keeps 5-6-5).
::testing::AssertionResult Near(uint16_t pixel, uint32_t colour, int slack = 12) {
  const Rgb8 p = Split(pixel);
  const int want[3] = {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
  if (std::abs(p.r - want[0]) <= slack && std::abs(p.g - want[1]) <= slack && std::abs(p.b - want[2]) <= slack)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << p.r << "," << p.g << "," << p.b << " against " << want[0] << ","
                                       << want[1] << "," << want[2];
}

class GradientStops : public ShapeScreen {};

TEST_F(GradientStops, LinearStopsRunAlongTheAngleInOrder) {
  struct Case {
    int32_t angle;  // 60000ths of a degree
    int32_t x0, y0, xMid, yMid, x1, y1;
  };
  // Across (0), down (90) and back across (180); the stops come unsorted.
  const Case cases[] = {{0, 0, 20, 50, 20, 99, 20}, {5400000, 30, 0, 30, 20, 30, 39}, {10800000, 99, 20, 50, 20, 0, 20}};
  for (const Case& c : cases) {
    Open(100, 40);
    ShapeRecord* r = Record(1, 0, 0, 100, 40);
    AddStops(r, kGradientLinear, c.angle, {{100000, kBlue}, {0, kRed}, {50000, kGreen}});
    ASSERT_NE(Draw(r), nullptr);
    EXPECT_TRUE(Near(At(c.x0, c.y0), kRed)) << c.angle;
    EXPECT_TRUE(Near(At(c.xMid, c.yMid), kGreen, 20)) << c.angle;
    EXPECT_TRUE(Near(At(c.x1, c.y1), kBlue)) << c.angle;
  }
}

TEST_F(GradientStops, StopsPastTheEndsHoldTheirColoursBeyondThem) {
  Open(100, 10);
  ShapeRecord* r = Record(1, 0, 0, 100, 10);
  // Both stops in the middle: a hard edge there, flat colours either side.
  AddStops(r, kGradientLinear, 0, {{50000, kRed}, {50000, kBlue}});
  ASSERT_NE(Draw(r), nullptr);
  EXPECT_EQ(At(5, 5), Px(kRed));
  EXPECT_EQ(At(45, 5), Px(kRed));
  EXPECT_EQ(At(55, 5), Px(kBlue));
  EXPECT_EQ(At(95, 5), Px(kBlue));
}

TEST_F(GradientStops, PathsStartAtTheFocusAndEndAtTheBox) {
  struct Case {
    uint8_t geometry;
    std::initializer_list<int32_t> focus;
    int32_t focusX, focusY, farX, farY;
  };
  const Case cases[] = {
      {kGradientCircle, {50000, 50000, 50000, 50000}, 50, 30, 0, 0},
      {kGradientRect, {50000, 50000, 50000, 50000}, 50, 30, 99, 59},
      {kGradientShape, {50000, 50000, 50000, 50000}, 50, 30, 0, 59},
      // A focus at the bottom-right corner: rings grow up and left from it.
      {kGradientRect, {100000, 100000, 0, 0}, 98, 58, 1, 1},
      {kGradientCircle, {100000, 100000, 0, 0}, 98, 58, 1, 1},
  };
  for (const Case& c : cases) {
    Open(100, 60);
    ShapeRecord* r = Record(1, 0, 0, 100, 60);
    AddStops(r, c.geometry, 0, {{0, kWhite}, {100000, kBlue}}, c.focus);
    ASSERT_NE(Draw(r), nullptr);
    EXPECT_TRUE(Near(At(c.focusX, c.focusY), kWhite, 24)) << int(c.geometry);
    EXPECT_TRUE(Near(At(c.farX, c.farY), kBlue, 24)) << int(c.geometry);
  }
}

// Under a fill opacity a pixel painted twice would blend twice, one left out
// would stay white: every pixel of the box shows the one blend of its band,
// at every angle and geometry, straight on the screen (rectangles) and
// through a work bitmap (ellipses).
TEST_F(GradientStops, EveryPixelOfTheBoxIsPaintedOnce) {
  struct Case {
    int16_t type;
    uint8_t geometry;
    int32_t angle;
  };
  const Case cases[] = {{1, kGradientLinear, 0},       {1, kGradientLinear, 1800000}, {1, kGradientLinear, 2700000},
                        {1, kGradientLinear, 7700000}, {1, kGradientCircle, 0},       {1, kGradientRect, 0},
                        {3, kGradientLinear, 2000000}, {3, kGradientCircle, 0}};
  for (const Case& c : cases) {
    Open(90, 70);
    ShapeRecord* r = Record(c.type, 0, 0, 90, 70);
    // Red stays 0 while blue runs: half opacity over white leaves red at
    // half everywhere; twice blended it would fall to a quarter.
    AddStops(r, c.geometry, c.angle, {{0, 0x000000}, {40000, 0x500000}, {100000, 0xA00000}},
             {50000, 50000, 50000, 50000});
    AddValue(r, kPropByte10, 128);
    ASSERT_NE(Draw(r), nullptr);
    int wrong = 0;
    for (int32_t y = 0; y < 70; y++)
      for (int32_t x = 0; x < 90; x++) {
        if (c.type == 3) {
          // Inside the ellipse, well clear of its edge.
          const double dx = (x + 0.5 - 45) / 45, dy = (y + 0.5 - 35) / 35;
          if (dx * dx + dy * dy > 0.8) continue;
        }
        const int red = Split(At(x, y)).r;
        if (red < 118 || red > 136) wrong++;
      }
    EXPECT_EQ(wrong, 0) << c.type << " " << int(c.geometry) << " " << c.angle;
  }
}

TEST(GradientStopPlans, BadRecordsAreHeldToTheGradient) {
  PropertyGradientStops none;
  EXPECT_EQ(ShapeGradientPlanFrom(&none), nullptr);
  EXPECT_EQ(ShapeGradientPlanFrom(nullptr), nullptr);

  PropertyGradientStops wild;
  wild.focus[0] = -5, wild.focus[1] = 900000, wild.focus[2] = 70000, wild.focus[3] = INT32_MIN;
  for (int i = 0; i < 1000; i++)
    wild.stops.Append(GradientStopEntry{(i * 7919) % 300000 - 100000, 0xFF000000u | uint32_t(i)});
  ShapeGradientPlan* plan = ShapeGradientPlanFrom(&wild);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->count, kShapeMostGradientStops);
  for (int32_t i = 0; i < plan->count; i++) {
    EXPECT_GE(plan->stops[i].position, 0);
    EXPECT_LE(plan->stops[i].position, 100000);
    EXPECT_EQ(plan->stops[i].colour >> 24, 0u);
    if (i) {
      EXPECT_LE(plan->stops[i - 1].position, plan->stops[i].position);
    }
  }
  // Crossed insets meet: the focus stays a rectangle inside the box.
  for (int i = 0; i < 4; i++) {
    EXPECT_GE(plan->focus[i], 0);
    EXPECT_LE(plan->focus[i], 100000);
  }
  EXPECT_LE(plan->focus[0] + plan->focus[2], 100000);
  EXPECT_LE(plan->focus[1] + plan->focus[3], 100000);
  delete plan;
}

// Counts the band fills a gradient makes.
class BandCounter final : public Canvas {
 public:
  void FillRect(int32_t l, int32_t t, int32_t r, int32_t b) override {
    fills++;
    Canvas::FillRect(l, t, r, b);
  }
  int64_t fills = 0;
};

// A thousand stops over a box far larger than the screen, on every
// geometry: only what the screen shows is cut into pieces, and it is
// painted.
TEST(GradientStopPlans, AThousandStopsOnAHugeBoxMakeBoundedBands) {
  BitmapHolder bitmap{nullptr};
  ASSERT_EQ(BitmapCreate(&bitmap, 64, 48), 1);
  for (uint8_t geometry : {kGradientLinear, kGradientCircle, kGradientRect}) {
    PropertyGradientStops record;
    record.geometry = geometry;
    record.angle = 1234567;
    for (int i = 0; i < 4; i++) record.focus[i] = 10000 * (i + 1);
    for (int i = 0; i < 1000; i++) record.stops.Append(GradientStopEntry{i * 100, uint32_t(i * 2654435761u) & 0xFFFFFF});
    auto s = std::unique_ptr<PageShape>(ShapeNewOfType(1));
    s->SetProperty(&record);
    ASSERT_NE(s->gradientPlan, nullptr);
    DibFill(bitmap.dib, 0xFFFFFF, 255);
    BandCounter canvas;
    canvas.SelectDib(&bitmap);
    s->PaintStopGradient(&canvas, -30000, -20000, 90000, 70000);
    // Bands are cut per row of the screen at most: 48 rows of at most
    // 2048 bands (each two pieces in a ring's row).
    EXPECT_GE(canvas.fills, 1) << int(geometry);
    EXPECT_LE(canvas.fills, 48 * 2 * 2048) << int(geometry);
    int32_t white = 0;
    for (int32_t y = 0; y < 48; y++)
      for (int32_t x = 0; x < 64; x++)
        white += reinterpret_cast<const uint16_t*>(DibBits(bitmap.dib) + y * DibRowStride(bitmap.dib))[x] == 0xFFFF;
    EXPECT_LT(white, 64 * 48) << int(geometry);
    canvas.Dispose(0);
  }
  BitmapFree(&bitmap);
}

TEST_F(GradientStops, WithoutStopsTheTwoColoursAndTheStyleDraw) {
  Open(40, 40);
  ShapeRecord* r = Record(1, 0, 0, 40, 40);
  AddValue(r, kPropFillColour, int32_t(kRed));
  AddValue(r, kPropBackColour, int32_t(kBlue));
  auto* style = static_cast<PropertyGradient*>(ShapeAddProperty(r, kPropGradient));
  style->kind = 1;
  style->variant = 1;
  AddStops(r, kGradientLinear, 0, {});  // an empty stops record
  ASSERT_NE(Draw(r), nullptr);
  // Style 1 runs top to bottom, from the fill colour to the back colour.
  EXPECT_TRUE(Near(At(20, 0), kRed));
  EXPECT_TRUE(Near(At(20, 39), kBlue, 20));
}

}  // namespace

// Text rectangles of the sheet shapes in the 1000 box.
#include <gtest/gtest.h>

#include <cmath>

#include "charts/drawings/sheet_shape.h"
#include "charts/drawings/sheet_shape_factory.h"
#include "charts/drawings/sheet_text_rect.h"

namespace {

struct Adjust {
  int index;
  int32_t value;
};

// One row of the rule table: a shape type, the adjust values to set, the pixel bounds, and the
// expected left, top, right and bottom in thousandths of the box.
struct Case {
  int32_t type;
  std::vector<Adjust> adjust;
  int32_t left, top, right, bottom;  // bounds in pixels
  double want[4];
};

void Compute(const Case& c, double out[4]) {
  SheetShape* s = SheetShapeFactory(c.type);
  ASSERT_NE(s, nullptr);
  // Value and flag go in together and before SetRect, which works out textFractions from them.
  // With the flag left at 0 the shape's default applies, whatever the value.
  for (const Adjust& a : c.adjust) {
    s->adjust[a.index] = a.value;
    s->adjustSet[a.index] = 1;
  }
  s->SetRect(c.left, c.top, c.right, c.bottom);
  for (int i = 0; i < 4; i++) out[i] = s->textFractions[i];
  delete s;
}

// Angles in adjust values are 16.16 fixed point degrees; 270 degrees is 17694720, well inside 32
// bits.
constexpr int32_t kDegree = 1 << 16;

TEST(SheetTextRectTest, Rules) {
  // Type 3 insets by 500 - 500 * cos 45 = 146.4, cut to 146, and ignores adjust values. Type 2 on
  // a 400 by 100 box insets the short side by 500 / 6 = 83.3 and the long side by a quarter of
  // that, 20.8, which is 8.3 pixels on both. Type 184 with 5400 puts its right edge at 5400 /
  // 21600 * 1000 = 250.
  const Case cases[] = {
      {1, {}, 0, 0, 99, 99, {0, 0, 1000, 1000}},
      {15, {}, 0, 0, 99, 99, {0, 0, 1000, 1000}},
      {3, {}, 0, 0, 99, 99, {146, 146, 853, 853}},
      {3, {{0, 9000}, {1, 100}}, 0, 0, 99, 99, {146, 146, 853, 853}},
      {123, {}, 0, 0, 99, 99, {146, 146, 853, 853}},
      {97, {}, 0, 0, 99, 99, {120, 120, 880, 940}},
      {98, {}, 0, 0, 99, 99, {120, 120, 940, 880}},
      {2, {}, 0, 0, 399, 100, {0.25 * (500.0 / 3) * 0.5, 500.0 / 6, 1000 - 0.25 * (500.0 / 3) * 0.5, 1000 - 500.0 / 6}},
      {2, {}, 0, 0, 99, 400, {500.0 / 6, 0.25 * (500.0 / 3) * 0.5, 1000 - 500.0 / 6, 1000 - 0.25 * (500.0 / 3) * 0.5}},
      {11, {}, 0, 0, 399, 99, {62.5, 250, 937.5, 750}},
      {95, {}, 0, 0, 99, 99, {146, 146, 853, 500}},
      {95, {{0, 270 * kDegree}}, 0, 0, 99, 99, {146, 146, 853, 0}},
      {95, {{0, -135 * kDegree}}, 0, 0, 99, 99, {146, 146, 853, 146}},
      {184, {}, 0, 0, 99, 99, {34, 370, 500, 629}},
      {184, {{0, 5400}}, 0, 0, 99, 99, {34, 370, 250, 629}},
      {185, {{0, 7200}}, 0, 0, 99, 99, {7200 / 21600.0 * 500, 7200 / 21600.0 * 500, 1000 - 7200 / 21600.0 * 500,
                                        1000 - 7200 / 21600.0 * 500}},
      {187, {{0, 0}}, 0, 0, 99, 99, {500 - 18000.0 / 127, 500 - 18000.0 / 127, 500 + 18000.0 / 127, 500 + 18000.0 / 127}},
      {187, {}, 0, 0, 99, 99, {420, 420, 580, 580}},
      {64, {}, 0, 0, 99, 99, {0, 316, 1000, 691}},
      {188, {}, 0, 0, 99, 99, {0, 159, 1000, 840}},
      {58, {}, 0, 0, 99, 99, {245, 245, 754, 754}},
      {59, {}, 0, 0, 99, 99, {231, 231, 768, 768}},
      {183, {}, 0, 0, 99, 99, {323, 323, 676, 676}},
      {106, {}, 0, 0, 99, 99, {162, 151, 784, 801}},
      {102, {}, 0, 0, 99, 99, {72, 220, 835, 680}},
      {103, {}, 0, 0, 99, 99, {170, 205, 930, 679}},
      {104, {}, 0, 0, 99, 99, {221, 170, 679, 930}},
      {105, {}, 0, 0, 99, 99, {221, 70, 679, 830}},
      {107, {}, 0, 0, 99, 99, {240, 250, 760, 969}},
      {108, {}, 0, 0, 99, 99, {240, 23, 760, 750}},
      {4, {}, 0, 0, 99, 99, {250, 250, 750, 750}},
      {126, {}, 0, 0, 99, 99, {250, 250, 750, 750}},
      {135, {}, 0, 0, 99, 99, {0, 146, 853, 853}},
  };
  for (const Case& c : cases) {
    double got[4];
    Compute(c, got);
    // The tolerance absorbs floating-point noise but not a lost truncation: 146.4 in place of 146
    // fails.
    for (int i = 0; i < 4; i++) EXPECT_NEAR(got[i], c.want[i], 1e-9) << "type " << c.type << " edge " << i;
  }
}

TEST(SheetTextRectTest, ScrollWithZeroAdjustKeepsItsRectangle) {
  SheetShape* s = SheetShapeFactory(97);
  // 1 to 4 are marker values that no rule would produce. Type 97 without the flag gives 120, 120,
  // 880, 940, so finding the markers again shows that SetRect left the rectangle alone.
  s->SetTextRect(1, 2, 3, 4);
  s->adjustSet[0] = 1;
  s->SetRect(0, 0, 99, 99);
  EXPECT_EQ(s->textFractions[0], 1);
  EXPECT_EQ(s->textFractions[3], 4);
  delete s;
}

TEST(SheetTextRectTest, OctagonDefaultMatchesItsAdjustValueToTheLastBit) {
  double unset[4], set[4];
  Compute(Case{10, {}, 0, 0, 99, 99, {}}, unset);
  // 6326 is the octagon's default written out, so the unset and the set path must agree.
  Compute(Case{10, {{0, 6326}}, 0, 0, 99, 99, {}}, set);
  for (int i = 0; i < 4; i++) EXPECT_NEAR(unset[i], set[i], 1e-9);
}

TEST(SheetTextRectTest, HugeAdjustValuesAndEmptyBoundsStayDefined) {
  for (int32_t type : {2, 10, 64, 95, 102, 103, 104, 105, 107, 108, 183, 185, 186, 188}) {
    // INT32_MIN has no positive counterpart, so negating it in 32 bits overflows. The bounds of 0
    // add the risk of dividing by an empty side, which would show up as an infinity or NaN.
    for (int32_t v : {INT32_MIN, INT32_MAX, -21600, 0}) {
      double out[4];
      Compute(Case{type, {{0, v}, {1, v}, {2, v}}, 0, 0, 0, 0, {}}, out);
      for (double d : out) EXPECT_TRUE(std::isfinite(d)) << type << " " << v;
    }
  }
}

TEST(SheetEllipsePointsTest, PointsOnTheBox) {
  // Angles run counter-clockwise from 3 o'clock while y grows downwards. At 45 degrees x is 500 +
  // 353.55 and y is 500 - 353.55, cut to 853 and 146. The 499 at 180 and 270 comes from cutting
  // too: a sine or cosine a hair off zero leaves just under 500.
  const std::tuple<int32_t, int32_t, int32_t> cases[] = {{0, 1000, 500}, {45, 853, 146}, {90, 500, 0},
                                                        {135, 146, 146}, {180, 0, 499},  {270, 499, 1000},
                                                        {315, 853, 853}};
  for (auto [angle, x, y] : cases) {
    int32_t p[2];
    SheetEllipsePoints(0, 0, 1000, 1000, angle, p);
    EXPECT_EQ(p[0], x) << angle;
    EXPECT_EQ(p[1], y) << angle;
  }
}

}  // namespace

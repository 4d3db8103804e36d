// Arrowheads of the Office Art shape being read as the line's LineEnds.
#include <gtest/gtest.h>

#include "charts/drawings/line_ends_office_art.h"
#include "workbook/model/xls_drawing_object.h"

namespace {

struct Case {
  int32_t startKind, endKind, startWidth, startLength, endWidth, endLength;
  bool none;
  int32_t startSize, endSize;
};

class LineEndsTest : public ::testing::TestWithParam<Case> {};

TEST_P(LineEndsTest, KindsAndSizeClasses) {
  const Case& c = GetParam();
  XlsDrawingObject st;
  st.arrows.startKind = c.startKind;
  st.arrows.endKind = c.endKind;
  st.arrowWidth[0] = c.startWidth, st.arrowLength[0] = c.startLength;
  st.arrowWidth[1] = c.endWidth, st.arrowLength[1] = c.endLength;
  LineEnds* ends = LineEndsFromOfficeArt(&st);
  if (c.none) {
    EXPECT_EQ(ends, nullptr);
    return;
  }
  ASSERT_NE(ends, nullptr);
  EXPECT_EQ(ends->startKind, c.startKind);
  EXPECT_EQ(ends->endKind, c.endKind);
  EXPECT_EQ(ends->startSize, c.startSize);
  EXPECT_EQ(ends->endSize, c.endSize);
  delete ends;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineEndsTest,
    ::testing::Values(
        // An end arrow without size properties: medium width and length on both ends.
        Case{0, 1, 1, 1, 1, 1, false, 4, 4},
        // Neither end: no record whatever the sizes say.
        Case{0, 0, 2, 2, 0, 0, true, 0, 0},
        // Wide and short gives 6; a width of 3 is out of range and leaves 0.
        Case{2, 0, 2, 0, 3, 1, false, 6, 0},
        // Kinds are taken unchecked.
        Case{7, 5, 0, 2, 2, 2, false, 2, 8}));

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render_test_support.h"

namespace {

int Fills(const DisplayedPage& d) {
  std::string tags = d.Tags();
  return int(std::count(tags.begin(), tags.end(), 'F'));
}

std::string Axial(const std::string& c0, const std::string& c1, const std::string& coords,
                  const std::string& extra = "") {
  return "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [" + coords + "] " + extra +
         " /Function << /FunctionType 2 /Domain [0 1] /C0 [" + c0 + "] /C1 [" + c1 + "] /N 1 >> >>";
}

TEST(PdfShadings, AxialBandsHalveUntilColoursAreClose) {
  DisplayedPage ramp(OnePagePdf("/S sh", "<< /Shading << /S 10 0 R >> >>", "", {Axial("0", "1", "0 0 612 0")}));
  ASSERT_TRUE(ramp.ok);
  EXPECT_EQ(Fills(ramp), 256);
  DisplayedPage flat(OnePagePdf("/S sh", "<< /Shading << /S 10 0 R >> >>", "", {Axial("0.5", "0.5", "0 0 612 0")}));
  EXPECT_EQ(Fills(flat), 1);
  DisplayedPage vertical(OnePagePdf("/S sh", "<< /Shading << /S 10 0 R >> >>", "", {Axial("0", "1", "0 0 0 792")}));
  EXPECT_EQ(Fills(vertical), 256);
  // Coincident axis points paint nothing instead of dividing by zero.
  DisplayedPage point(OnePagePdf("/S sh", "<< /Shading << /S 10 0 R >> >>", "", {Axial("0", "1", "5 5 5 5")}));
  EXPECT_TRUE(point.ok);
  EXPECT_EQ(Fills(point), 0);
  // Under a BBox the pieces are clipped, and the clip is gone afterwards.
  DisplayedPage boxed(OnePagePdf("/S sh", "<< /Shading << /S 10 0 R >> >>", "",
                                 {Axial("0", "1", "0 0 612 0", "/BBox [0 0 100 100]")}));
  EXPECT_EQ(boxed.Tags().substr(0, 2), "SC");
  EXPECT_EQ(boxed.Tags().back(), 'R');
}

TEST(PdfShadings, RadialRingsWithCornersFromTheScale) {
  std::string radial =
      "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [300 400 0 300 400 100] /Function << /FunctionType 2 "
      "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>";
  DisplayedPage d(OnePagePdf("/S sh", "<< /Shading << /S 10 0 R >> >>", "", {radial}));
  ASSERT_TRUE(d.ok);
  EXPECT_GT(Fills(d), 1);
  EXPECT_LE(Fills(d), 256);
  GraphicsRecord* ring = nullptr;
  // The last ring (the first starts at radius 0, a single point).
  for (uint32_t i = 0; i < d.Count(); i++)
    if (d.At(i)->Tag() == kTagGraphics && static_cast<GraphicsRecord*>(d.At(i))->kind == kPathFill)
      ring = static_cast<GraphicsRecord*>(d.At(i));
  ASSERT_NE(ring, nullptr);
  // The device joins the two circles of a ring into one polygon: 70 corners
  // each for radius 100 at scale 1, with their closing points.
  ASSERT_EQ(ring->pointCounts.Count(), 1u);
  EXPECT_GE(ring->pointCounts[0], 140u);
  EXPECT_LE(ring->pointCounts[0], 144u);
  // Equal radii with both extends: no slope, no division by zero.
  std::string equal =
      "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [0 0 10 50 50 10] /Extend [true true] /Function << "
      "/FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>";
  DisplayedPage e(OnePagePdf("/S sh", "<< /Shading << /S 10 0 R >> >>", "", {equal}));
  EXPECT_TRUE(e.ok);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// A free-form mesh of 8-bit coordinates over 0..255 and 8-bit RGB: one
// red triangle, then one blue that shares its last two corners (flag 1).
std::string FreeFormMesh(const std::string& componentBits = "8") {
  const std::string data(
      "\x00\x00\x00\xFF\x00\x00"
      "\x00\x64\x00\xFF\x00\x00"
      "\x00\x00\x64\xFF\x00\x00"
      "\x01\x64\x64\x00\x00\xFF",
      24);
  return "<< /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent " + componentBits +
         " /BitsPerFlag 8 /Decode [0 255 0 255 0 1 0 1 0 1] /Length 24 >>\nstream\n" + data + "\nendstream";
}

std::vector<GraphicsRecord*> FillRecords(const DisplayedPage& d) {
  std::vector<GraphicsRecord*> out;
  for (uint32_t i = 0; i < d.Count(); i++)
    if (d.At(i)->Tag() == kTagGraphics && static_cast<GraphicsRecord*>(d.At(i))->kind == kPathFill)
      out.push_back(static_cast<GraphicsRecord*>(d.At(i)));
  return out;
}

TEST(PdfShadings, MeshesPaintFlatTrianglesThroughShAndPatterns) {
  struct Case {
    const char* what;
    std::string content;
    std::string resources;
    std::string shading;
    int32_t offset;  // pattern matrix's x move, in points
  } cases[] = {
      {"sh", "/S sh", "<< /Shading << /S 10 0 R >> >>", FreeFormMesh(), 0},
      // The pattern's path clips, its matrix places the mesh in the page's
      // space whatever the matrix when the path is filled.
      {"pattern", "2 0 0 2 0 0 cm /Pattern cs /P scn 0 0 300 300 re f", "<< /Pattern << /P 11 0 R >> >>",
       FreeFormMesh(), 50},
      // In a form, the space its content started in, not the one its own
      // first "cm" made.
      {"pattern in a form", "/F Do", "<< /XObject << /F 12 0 R >> >>", FreeFormMesh(), 50},
  };
  const std::string formContent = "1 0 0 1 -50 0 cm /Pattern cs /P scn 0 0 300 300 re f";
  const std::string form = "<< /Subtype /Form /BBox [0 0 600 600] /Resources << /Pattern << /P 11 0 R >> >> /Length " +
                           std::to_string(formContent.size()) + " >>\nstream\n" + formContent + "\nendstream";
  for (const Case& c : cases) {
    DisplayedPage d(OnePagePdf(c.content, c.resources, "",
                               {c.shading, "<< /PatternType 2 /Shading 10 0 R /Matrix [1 0 0 1 50 0] >>", form}));
    ASSERT_TRUE(d.ok) << c.what;
    std::vector<GraphicsRecord*> fills = FillRecords(d);
    ASSERT_EQ(fills.size(), 2u) << c.what << " " << d.Tags();
    EXPECT_EQ(DocLineStyleAt(d.document, fills[0]->lineStyleIndex)->fillColour, 0x0000FFu) << c.what;  // red
    // Two red corners and a blue one.
    EXPECT_EQ(DocLineStyleAt(d.document, fills[1]->lineStyleIndex)->fillColour, 0x5500AAu) << c.what;
    // The first triangle: (0,0), (100,0), (0,100) points, moved by the matrix.
    EXPECT_EQ(fills[0]->x, c.offset * 15) << c.what;
    EXPECT_EQ(fills[0]->width, 100 * 15) << c.what;
    EXPECT_EQ(fills[0]->y, (792 - 100) * 15) << c.what;
  }
}

TEST(PdfShadings, BadMeshesEndWithinTheirData) {
  struct Case {
    const char* what;
    std::string shading;
    size_t fills;
  } cases[] = {
      {"depth 3", FreeFormMesh("3"), 0},
      {"no decode", "<< /ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                    "/BitsPerFlag 8 /Length 4 >>\nstream\n\x00\x00\x00\x00\nendstream", 0},
      {"lattice row of one", "<< /ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                             "/VerticesPerRow 1 /Decode [0 1 0 1 0 1] /Length 3 >>\nstream\n\x00\x00\x00\nendstream", 0},
      {"cut short", "<< /ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                    "/BitsPerFlag 8 /Decode [0 1 0 1 0 1] /Length 9 >>\nstream\n\x00\x01\x01\x00\x00\x01\x01\x00\x00\nendstream", 0},
      {"lattice 2 x 2", "<< /ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                        "/VerticesPerRow 2 /Decode [0 255 0 255 0 1] /Length 12 >>\nstream\n"
                        "\x00\x00\x00\x64\x00\xFF\x00\x64\x00\x64\x64\xFF\nendstream", 2},
  };
  for (const Case& c : cases) {
    DisplayedPage d(OnePagePdf("/S sh", "<< /Shading << /S 10 0 R >> >>", "", {c.shading}));
    ASSERT_TRUE(d.ok) << c.what;
    EXPECT_EQ(FillRecords(d).size(), c.fills) << c.what;
  }
}

}  // namespace

// Custom shapes as other suites write them: shape type 4095 (or 0) with the
// geometry in the vertex and segment properties, built into free-forms and
// drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/formats/office_art_geometry.h"
#include "runtime/formats/office_art_names.h"
#include "slides/ppt/deck_fixture.h"
#include "support/rendered_fixture.h"

namespace {

using namespace ppt_builder;

constexpr uint16_t kUntyped = 0xFFF;
constexpr uint16_t kMove = 0x4000, kClose = 0x6001, kEnd = 0x8000;

Bytes ArrayHeader(size_t count, uint16_t elementBytes) {
  Bytes b;
  Put16(&b, uint32_t(count));
  Put16(&b, uint32_t(count));
  Put16(&b, elementBytes);
  return b;
}

// Vertices of two 16-bit coordinates (element size 0xFFF0).
Bytes Vertices(std::initializer_list<std::pair<int32_t, int32_t>> points) {
  Bytes b = ArrayHeader(points.size(), kOfficeArtTruncatedElements);
  for (auto [x, y] : points) {
    Put16(&b, uint32_t(x));
    Put16(&b, uint32_t(y));
  }
  return b;
}

// Vertices of two 32-bit coordinates.
Bytes WideVertices(std::initializer_list<std::pair<int32_t, int32_t>> points) {
  Bytes b = ArrayHeader(points.size(), 8);
  for (auto [x, y] : points) b = Cat({b, U32s({uint32_t(x), uint32_t(y)})});
  return b;
}

Bytes Segments(std::initializer_list<uint16_t> entries) {
  Bytes b = ArrayHeader(entries.size(), 2);
  for (uint16_t e : entries) Put16(&b, e);
  return b;
}

// An 8-byte client anchor (575 to the inch).
PptShape Untyped(uint32_t id, int32_t left, int32_t top, int32_t size) {
  return PptShape::Rect(id, int16_t(top), int16_t(left), int16_t(left + size), int16_t(top + size), kUntyped);
}

PptShape& Filled(PptShape& s, uint32_t colour) {
  return s.Prop(OfficeArt::kFillColor, colour).Prop(OfficeArt::kFillBooleans, 0x00100010);
}

PptShape& Lined(PptShape& s, uint32_t colour, uint32_t width) {
  return s.Prop(OfficeArt::kLineColor, colour)
      .Prop(OfficeArt::kLineWidth, width)
      .Prop(OfficeArt::kLineBooleans, 0x00080008);
}

// Six custom shapes in two rows: a triangle; a pie slice of a line, a
// quarter arc and a close; an ellipse of four quarter ellipses; a square
// that fills the middle half of its geometry box; an open scribble of 32-bit
// vertices in a geometry box of its own, without segment information; a
// ring of two figures (an arc and a square inside it).
std::vector<Bytes> CustomShapes() {
  const int32_t size = 1150, gap = 575, left = 575, top = 460;  // two inches, one, one, 0.8
  auto at = [&](int32_t column) { return left + column * (size + gap); };
  PptShape triangle = Untyped(1025, at(0), top, size);
  Lined(Filled(triangle, 0x0000FF), 0, 12700)
      .Complex(OfficeArt::kVertices, Vertices({{10800, 0}, {21600, 21600}, {0, 21600}}))
      .Complex(OfficeArt::kSegmentInfo, Segments({kMove, 0x0002, kClose, kEnd}));
  PptShape pie = Untyped(1026, at(1), top, size);
  Lined(Filled(pie, 0x00A000), 0, 12700)
      .Complex(OfficeArt::kVertices,
               Vertices({{10800, 10800}, {21600, 10800}, {0, 0}, {21600, 21600}, {21600, 10800}, {10800, 21600}}))
      .Complex(OfficeArt::kSegmentInfo, Segments({kMove, 0x0001, 0xA504, kClose, kEnd}));
  PptShape ellipse = Untyped(1027, at(2), top, size);
  Lined(Filled(ellipse, 0x00FFFF), 0x800000, 25400)
      .Complex(OfficeArt::kVertices, Vertices({{0, 10800}, {10800, 0}, {21600, 10800}, {10800, 21600}, {0, 10800}}))
      .Complex(OfficeArt::kSegmentInfo, Segments({kMove, 0xA804, kClose, kEnd}));
  const int32_t second = top + size + gap;
  PptShape middle = Untyped(1028, at(0), second, size);
  Lined(Filled(middle, 0x808080), 0, 12700)
      .Complex(OfficeArt::kVertices, Vertices({{5400, 5400}, {16200, 5400}, {16200, 16200}, {5400, 16200}}))
      .Complex(OfficeArt::kSegmentInfo, Segments({kMove, 0x0003, kClose, kEnd}));
  PptShape scribble = Untyped(1029, at(1), second, size);
  Lined(scribble, 0xC00000, 38100)
      .Prop(OfficeArt::kFillBooleans, 0x00100000)
      .Prop(OfficeArt::kGeoRight, 1000)
      .Prop(OfficeArt::kGeoBottom, 500)
      .Prop(OfficeArt::kShapePath, kOfficeArtPathLines)
      .Complex(OfficeArt::kVertices, WideVertices({{0, 500}, {250, 0}, {500, 400}, {750, 100}, {1000, 500}}));
  PptShape ring = Untyped(1030, at(2), second, size);
  Lined(Filled(ring, 0xFF8000), 0, 12700)
      .Complex(OfficeArt::kVertices, Vertices({{0, 0},
                                               {21600, 21600},
                                               {21600, 10800},
                                               {21600, 10800},
                                               {5400, 5400},
                                               {16200, 5400},
                                               {16200, 16200},
                                               {5400, 16200}}))
      .Complex(OfficeArt::kSegmentInfo, Segments({0xA304, kClose, kEnd, kMove, 0x0003, kClose, kEnd}));
  return {triangle.Build(), pie.Build(), ellipse.Build(), middle.Build(), scribble.Build(), ring.Build()};
}

class CustomShapeTest : public DeckFixture {
 protected:
  QbSlide* Build(std::vector<Bytes> shapes) {
    PptDeck d;
    d.AddMaster();
    d.AddSlide(std::move(shapes));
    if (!Open(d.Build())) return nullptr;
    PageResult r{};
    if (!FirstPage(1, &r)) return nullptr;
    return Slide();
  }
  static std::vector<int32_t> Points(const QbShape* s) {
    const int32_t* p = reinterpret_cast<const int32_t*>(s->vertices.Data());
    return std::vector<int32_t>(p, p + s->vertices.Size() / 4);
  }
  static std::vector<int32_t> Kinds(const QbShape* s) {
    const int32_t* k = reinterpret_cast<const int32_t*>(s->segments.Data());
    return std::vector<int32_t>(k, k + s->segments.Size() / 4);
  }
};

TEST_F(CustomShapeTest, AShapeOfNoTypeWithVerticesIsAFreeform) {
  QbSlide* slide = Build(CustomShapes());
  ASSERT_NE(slide, nullptr);
  ASSERT_EQ(slide->ShapeCount(), 8);  // the ring's two outlines follow it
  const QbShape* triangle = slide->ShapeAt(0);
  EXPECT_EQ(triangle->shapeType, 206);
  EXPECT_EQ(triangle->shapeId, 1025);
  EXPECT_EQ(triangle->width, 2880);
  // Twips in the box, the close back to the top, then the box's corners
  // (not drawn: three straight segments and a close).
  EXPECT_EQ(Points(triangle), (std::vector<int32_t>{1440, 0, 2880, 2880, 0, 2880, 1440, 0, 0, 0, 2880, 2880}));
  EXPECT_EQ(Kinds(triangle), (std::vector<int32_t>{1, 1, 1}));
  // The square keeps its place in the middle of its geometry box.
  const std::vector<int32_t> middle = Points(slide->ShapeAt(3));
  ASSERT_GE(middle.size(), 4u);
  EXPECT_EQ(middle[0], 720);
  EXPECT_EQ(middle[1], 720);
  EXPECT_EQ(std::vector<int32_t>(middle.end() - 4, middle.end()), (std::vector<int32_t>{0, 0, 2880, 2880}));
  // 32-bit vertices in a geometry box of 1000 x 500, left open.
  const QbShape* scribble = slide->ShapeAt(4);
  EXPECT_EQ(Kinds(scribble), (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(Points(scribble)[2], 720);
  EXPECT_EQ(Points(scribble)[3], 0);
  // Arcs become cubics (kind 0).
  EXPECT_EQ(Kinds(slide->ShapeAt(1)), (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(Kinds(slide->ShapeAt(2)), (std::vector<int32_t>{0, 0, 0, 0}));  // ends where it began
}

TEST_F(CustomShapeTest, TheFiguresOfAFreeformAreOutlinedApart) {
  QbSlide* slide = Build(CustomShapes());
  ASSERT_NE(slide, nullptr);
  ASSERT_EQ(slide->ShapeCount(), 8);
  // The ring: its fill keeps both figures, joined by a straight move, and
  // draws no line; each figure's outline follows with the ring's box.
  const QbShape* ring = slide->ShapeAt(5);
  EXPECT_EQ(Kinds(ring), (std::vector<int32_t>{0, 0, 0, 0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(ring->line.dashKind, 0);
  ASSERT_NE(ring->fill, nullptr);
  const QbShape* arc = slide->ShapeAt(6);
  const QbShape* square = slide->ShapeAt(7);
  for (const QbShape* o : {arc, square}) {
    EXPECT_EQ(o->shapeType, 206);
    EXPECT_EQ(o->fill, nullptr);
    EXPECT_NE(o->line.dashKind, 0);
    EXPECT_EQ(o->x, ring->x);
    EXPECT_EQ(o->width, ring->width);
    const std::vector<int32_t> p = Points(o);
    EXPECT_EQ(std::vector<int32_t>(p.end() - 4, p.end()), (std::vector<int32_t>{0, 0, 2880, 2880}));
  }
  EXPECT_EQ(Kinds(arc), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(Kinds(square), (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(Points(square)[0], 720);  // the square's first corner, not the jump's start
}

TEST_F(CustomShapeTest, OnlyShapesWithVerticesAndNoGroupFlagBecomeFreeforms) {
  // Type 4095 without vertices; a group's own record of type 4095 with vertices.
  PptShape bare = Untyped(1025, 0, 0, 576);
  PptShape own = Untyped(1026, 0, 0, 576);
  own.flags |= 1;
  own.Complex(OfficeArt::kVertices, Vertices({{0, 0}, {21600, 21600}}));
  PptShape child = PptShape::Rect(1027, 0, 0, 100, 100);
  QbSlide* slide = Build({bare.Build(), Group(own, {child.Build()})});
  ASSERT_NE(slide, nullptr);
  ASSERT_EQ(slide->ShapeCount(), 1);
  EXPECT_EQ(slide->ShapeAt(0)->shapeType, 1);
}

TEST_F(CustomShapeTest, VerticesShorterThanTheirSegmentsKeepWhatTheyReach) {
  // Ten curves promised over four vertices: the one curve there is kept.
  PptShape s = Untyped(1025, 0, 0, 576);
  s.Complex(OfficeArt::kVertices, Vertices({{0, 0}, {100, 0}, {200, 100}, {300, 300}}))
      .Complex(OfficeArt::kSegmentInfo, Segments({kMove, 0x200A, kEnd}));
  QbSlide* slide = Build({s.Build()});
  ASSERT_NE(slide, nullptr);
  ASSERT_EQ(slide->ShapeCount(), 1);
  EXPECT_EQ(Kinds(slide->ShapeAt(0)), (std::vector<int32_t>{0}));
  EXPECT_EQ(slide->ShapeAt(0)->vertices.Size(), 6 * 8);  // four and the frame
}

// The six shapes drawn; the slide was blank before they were read.
TEST(CustomShapePages, TheCustomShapesAreDrawn) {
  PptDeck d;
  d.AddMaster();
  d.AddSlide(CustomShapes());
  const Bytes file = d.Build();
  const std::string path = ::testing::TempDir() + "/custom_shapes.ppt";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  const std::string fixtures = std::string(PL_TEST_DATA_DIR) + "/slides_ppt/";
  ExpectRenderedPage(path, 1, fixtures + "custom_shapes-1.png", 2000);
  ExpectRenderedPage(path, 1, fixtures + "custom_shapes-1-small.png", 500, "240x320");
}

}  // namespace

// Free-form geometry of Office Art shapes: the vertex and segment arrays and
// the chain the free polygon draws from them.
#include "runtime/formats/office_art_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low byte first and drops everything above 16 bits, so a negative coordinate cast to
// unsigned keeps its two's complement form.
void Put16(Bytes* b, uint32_t v) {
  b->push_back(uint8_t(v));
  b->push_back(uint8_t(v >> 8));
}

// Builds the six-byte array header: the element count twice, then the element size, each in 16
// bits. The elements follow directly after it.
Bytes Header(uint32_t count, uint32_t elementBytes) {
  Bytes b;
  Put16(&b, count);
  Put16(&b, count);
  Put16(&b, elementBytes);
  return b;
}

// 16-bit vertices behind a header of element size 0xFFF0.
Bytes Vertices16(std::initializer_list<std::pair<int32_t, int32_t>> points) {
  Bytes b = Header(uint32_t(points.size()), kOfficeArtTruncatedElements);
  for (auto [x, y] : points) {
    Put16(&b, uint32_t(x));
    Put16(&b, uint32_t(y));
  }
  return b;
}

// An entry holds its kind in the top three bits. For lines and curves the low bits count the
// repeats, so 0x0002 is two lines and 0x2001 is one curve.
Bytes Segments(std::initializer_list<uint16_t> entries) {
  Bytes b = Header(uint32_t(entries.size()), 2);
  for (uint16_t e : entries) Put16(&b, e);
  return b;
}

// Reads both arrays, builds the chain from them and frees it at the end of the scope, so a test
// can stop at a failed assertion without leaking.
struct Chain {
  OfficeArtChain chain;
  bool built = false;
  Chain(const Bytes& vertices, const Bytes* segments, int32_t shapePath = kOfficeArtPathLinesClosed) {
    OfficeArtArray v, s;
    OfficeArtReadArray(vertices.data(), uint32_t(vertices.size()), &v);
    // Segments that are absent or have an unreadable header reach the builder as null, which makes
    // it join the vertices by shapePath instead.
    const bool haveSegments = segments && OfficeArtReadArray(segments->data(), uint32_t(segments->size()), &s);
    built = OfficeArtBuildChain(v, haveSegments ? &s : nullptr, shapePath, &chain);
  }
  ~Chain() { OfficeArtChainFree(&chain); }
  // Points are stored as x and y in turn, so point i starts at index 2 * i.
  std::pair<int32_t, int32_t> Point(int32_t i) const { return {chain.points[2 * i], chain.points[2 * i + 1]}; }
  std::vector<int32_t> Kinds() const { return std::vector<int32_t>(chain.kinds, chain.kinds + chain.kindCount); }
};

constexpr int32_t S = kOfficeArtStraight, C = kOfficeArtCubic;
constexpr uint16_t kMove = 0x4000, kClose = 0x6001, kEnd = 0x8000;

TEST(OfficeArtArray, TheHeaderGivesCountAndElementSize) {
  struct Case {
    Bytes bytes;
    bool ok;
    uint32_t count, elementBytes;
  };
  Bytes eight = Header(2, 8);
  eight.resize(eight.size() + 16);
  Bytes claimsMore = Header(1000, 2);
  claimsMore.resize(claimsMore.size() + 7);  // three whole elements and one byte
  // An element size of 0 is refused, and so are five bytes, which cannot hold the header. Both
  // must leave the count and element size at 0, so that later reads find nothing.
  const Case cases[] = {
      {Segments({kMove, 1, kEnd}), true, 3, 2},
      {Vertices16({{1, 2}, {3, 4}}), true, 2, 4},  // 0xFFF0: 4-byte elements
      {eight, true, 2, 8},
      {claimsMore, true, 3, 2},
      {Header(3, 0), false, 0, 0},
      {Bytes{3, 0, 3, 0, 2}, false, 0, 0},
  };
  for (const Case& c : cases) {
    OfficeArtArray a;
    EXPECT_EQ(OfficeArtReadArray(c.bytes.data(), uint32_t(c.bytes.size()), &a), c.ok);
    EXPECT_EQ(a.count, c.count);
    EXPECT_EQ(a.elementBytes, c.elementBytes);
  }
}

TEST(OfficeArtArray, VerticesAreReadByTheirElementSize) {
  Bytes eight = Header(1, 8);
  // 70000 does not fit in 16 bits and -5 needs its sign, so reading only half of each coordinate
  // would fail.
  for (uint32_t v : {70000u, uint32_t(-5)})
    for (int i = 0; i < 4; i++) eight.push_back(uint8_t(v >> (8 * i)));
  OfficeArtArray a;
  int32_t x = 0, y = 0;
  ASSERT_TRUE(OfficeArtReadArray(eight.data(), uint32_t(eight.size()), &a));
  ASSERT_TRUE(OfficeArtVertexAt(a, 0, &x, &y));
  EXPECT_EQ(x, 70000);
  EXPECT_EQ(y, -5);
  EXPECT_FALSE(OfficeArtVertexAt(a, 1, &x, &y));

  const Bytes four = Vertices16({{21600, -1}});
  ASSERT_TRUE(OfficeArtReadArray(four.data(), uint32_t(four.size()), &a));
  ASSERT_TRUE(OfficeArtVertexAt(a, 0, &x, &y));
  EXPECT_EQ(x, 21600);
  // Stored as 0xFFFF, so 16-bit coordinates have to be sign-extended.
  EXPECT_EQ(y, -1);

  // The array reader accepts an element size of 6, but no vertex layout has it, so the refusal
  // comes from the vertex read.
  Bytes six = Header(1, 6);
  six.resize(six.size() + 6);
  ASSERT_TRUE(OfficeArtReadArray(six.data(), uint32_t(six.size()), &a));
  EXPECT_FALSE(OfficeArtVertexAt(a, 0, &x, &y));
}

TEST(OfficeArtArray, SegmentsOfTwoAndFourBytes) {
  Bytes four = Header(2, 4);
  for (uint16_t s : {kMove, uint16_t(0x0001)}) {
    Put16(&four, s);
    Put16(&four, 0xFFFF);  // the high half is not the entry
  }
  OfficeArtArray a;
  ASSERT_TRUE(OfficeArtReadArray(four.data(), uint32_t(four.size()), &a));
  uint16_t s = 0;
  ASSERT_TRUE(OfficeArtSegmentAt(a, 1, &s));
  EXPECT_EQ(s, 0x0001);
  const Bytes two = Segments({kMove, 0x2001});
  ASSERT_TRUE(OfficeArtReadArray(two.data(), uint32_t(two.size()), &a));
  ASSERT_TRUE(OfficeArtSegmentAt(a, 1, &s));
  EXPECT_EQ(s, 0x2001);
  EXPECT_FALSE(OfficeArtSegmentAt(a, 2, &s));
}

TEST(OfficeArtChain, SegmentsWalkTheVertices) {
  struct Case {
    const char* what;
    Bytes segments;
    std::vector<int32_t> kinds;
    int32_t points, figures;
  };
  // Vertices 0..6 on a line; every point is taken once.
  const Bytes v = Vertices16({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}});
  // A figure takes one starting point, one more for each line and three for each curve: a curve
  // and a line make 1 + 3 + 1 = 5. Closing uses no vertex but adds the start again as a point. A
  // second move adds a point and a straight kind, so kinds stay continuous across figures.
  const Case cases[] = {
      {"move, two lines in one entry", Segments({kMove, 0x0002, kEnd}), {S, S}, 3, 1},
      {"move, a curve, a line", Segments({kMove, 0x2001, 0x0001, kEnd}), {C, S}, 5, 1},
      {"a line count of 0 draws nothing", Segments({kMove, 0x0000, 0x0001}), {S}, 2, 1},
      {"without a move the first vertex starts", Segments({0x0001, 0x0001}), {S, S}, 3, 1},
      {"close goes back to the figure's start", Segments({kMove, 0x0002, kClose, kEnd}), {S, S, S}, 4, 1},
      {"a second move is a straight jump", Segments({kMove, 0x0001, kEnd, kMove, 0x0001, kEnd}), {S, S, S}, 4, 2},
      {"an escape of no vertices is passed over", Segments({kMove, 0xAA00, 0xAB00, 0x0001}), {S}, 2, 1},
      {"segment kinds that draw nothing are passed over", Segments({kMove, 0xE005, 0x0001}), {S}, 2, 1},
  };
  for (const Case& c : cases) {
    Chain chain(v, &c.segments);
    EXPECT_TRUE(chain.built) << c.what;
    EXPECT_EQ(chain.Kinds(), c.kinds) << c.what;
    EXPECT_EQ(chain.chain.pointCount, c.points) << c.what;
    EXPECT_EQ(chain.chain.figureCount, c.figures) << c.what;
  }
}

TEST(OfficeArtChain, CloseAndMoveLandOnTheirPoints) {
  const Bytes v = Vertices16({{0, 0}, {100, 0}, {100, 100}, {500, 500}, {600, 500}});
  const Bytes s = Segments({kMove, 0x0002, kClose, kEnd, kMove, 0x0001, kEnd});
  Chain c(v, &s);
  // Three points for the two lines, one for the close, and two for the second figure.
  ASSERT_EQ(c.chain.pointCount, 6);
  EXPECT_EQ(c.Point(3), std::make_pair(0, 0));      // back to the first figure's start
  EXPECT_EQ(c.Point(4), std::make_pair(500, 500));  // the second figure
  // figureStarts holds a pair for each figure, its first point and its first kind, so the second
  // figure's pair is at indexes 2 and 3. Kinds 0 to 2 are the two lines and the close.
  ASSERT_EQ(c.chain.figureCount, 2);
  EXPECT_EQ(c.chain.figureStarts[2], 4);  // its first point
  EXPECT_EQ(c.chain.figureStarts[3], 4);  // its first kind, after the jump (kind 3)
}

TEST(OfficeArtChain, AVertexListShorterThanItsSegmentsStopsTheWalk) {
  // Three curves promised, one and a half present.
  const Bytes v = Vertices16({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  // Three curves need nine vertices after the start and only five are left, so one curve is built.
  // The line entry must not pick up the two vertices left over, because the walk has ended.
  const Bytes s = Segments({kMove, 0x2003, 0x0001});
  Chain c(v, &s);
  EXPECT_TRUE(c.built);
  EXPECT_EQ(c.Kinds(), std::vector<int32_t>{C});
  EXPECT_EQ(c.chain.pointCount, 4);
  // The array's own count past its bytes: only the points there are read.
  Bytes cut = Vertices16({{0, 0}, {9, 9}});
  // Overwrites the low byte of the header's count, so the array claims 200 vertices and holds two.
  cut[0] = 200;
  Chain d(cut, &s);
  EXPECT_FALSE(d.built);  // a curve needs three more points
  // The starting point is stored before the curve fails, so a false result does not mean an empty
  // chain.
  EXPECT_EQ(d.chain.pointCount, 1);
}

TEST(OfficeArtChain, WithoutSegmentsTheShapePathJoinsTheVertices) {
  const Bytes v = Vertices16({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  struct Case {
    int32_t path;
    std::vector<int32_t> kinds;
  };
  // Four vertices make three lines, or one curve from a start and three more points. The closed
  // paths add a straight line back to the first vertex.
  const Case cases[] = {
      {kOfficeArtPathLines, {S, S, S}},
      {kOfficeArtPathLinesClosed, {S, S, S, S}},
      {kOfficeArtPathCurves, {C}},
      {kOfficeArtPathCurvesClosed, {C, S}},
  };
  for (const Case& c : cases) {
    Chain chain(v, nullptr, c.path);
    EXPECT_EQ(chain.Kinds(), c.kinds) << c.path;
  }
  // One vertex joins nothing.
  Chain one(Vertices16({{5, 5}}), nullptr);
  EXPECT_FALSE(one.built);
}

TEST(OfficeArtChain, ArcsAndQuarterEllipsesBecomeCubics) {
  // The ellipse of the box (0, 0)-(200, 200) from its right to its top,
  // counter-clockwise on the page (a quarter), and clockwise (three quarters).
  const Bytes v = Vertices16({{0, 0}, {200, 200}, {200, 100}, {100, 0}});
  // An arc takes four vertices: two corners of the ellipse's box, then its start and its end. Each
  // quarter turn becomes one cubic, so the same end points give one piece in one direction and
  // three in the other.
  for (auto [code, pieces, endX, endY] : {std::tuple{0xA304, 1, 100, 0}, std::tuple{0xA504, 3, 100, 0}}) {
    const Bytes s = Segments({uint16_t(code)});
    Chain c(v, &s);
    ASSERT_TRUE(c.built);
    EXPECT_EQ(c.chain.kindCount, pieces) << std::hex << code;
    // There is no move entry, so the arc supplies the first point of the chain itself.
    EXPECT_EQ(c.Point(0), std::make_pair(200, 100));
    EXPECT_EQ(c.Point(c.chain.pointCount - 1), std::make_pair(endX, endY));
  }
  // A quarter ellipse leaving level: its first control point on the start's line.
  const Bytes q = Vertices16({{0, 0}, {100, 100}});
  const Bytes qs = Segments({kMove, 0xA701});
  Chain c(q, &qs);
  ASSERT_EQ(c.Kinds(), std::vector<int32_t>{C});
  EXPECT_EQ(c.Point(1).second, 0);
  // The second control point lies straight above the end, so the curve arrives vertically after
  // leaving horizontally.
  EXPECT_EQ(c.Point(2).first, 100);
  EXPECT_EQ(c.Point(3), std::make_pair(100, 100));
}

TEST(OfficeArtChain, TheChainStopsAtThePointLimit) {
  // Whole ellipses, 63 to an escape entry, each 13 points: 6300 of them would
  // make 81900 points.
  constexpr int32_t kEntries = 100, kArcsPerEntry = 63;
  Bytes v = Header(kEntries * kArcsPerEntry * 4, kOfficeArtTruncatedElements);
  // Start and end are the same point, (200, 100), which asks for the whole ellipse: a start and
  // four cubics, 13 points.
  for (int32_t i = 0; i < kEntries * kArcsPerEntry; i++)
    for (uint32_t c : {0u, 0u, 200u, 200u, 200u, 100u, 200u, 100u}) Put16(&v, c);
  Bytes s = Header(kEntries, 2);
  for (int32_t i = 0; i < kEntries; i++) Put16(&s, 0xA300 | (kArcsPerEntry * 4));
  Chain c(v, &s);
  EXPECT_TRUE(c.built);
  EXPECT_LE(c.chain.pointCount, kOfficeArtMaxChainPoints - 2);  // room for the frame
  // The lower bound shows that the chain is filled until another 13 points no longer fit, not
  // dropped as a whole.
  EXPECT_GT(c.chain.pointCount, kOfficeArtMaxChainPoints - 16);
  // The frame needs two points, which is the room held back above.
  EXPECT_TRUE(OfficeArtChainAddFrame(&c.chain, 200, 200));
  EXPECT_LE(c.chain.pointCount, kOfficeArtMaxChainPoints);
}

TEST(OfficeArtChain, TheGeometryBoxMapsOntoTheShapesBox) {
  const Bytes v = Vertices16({{1000, 1000}, {21600, 11800}});
  const Bytes s = Segments({kMove, 0x0001});
  Chain c(v, &s);
  // The third value is a width, not a right edge: (21600 - 1000) * 1440 / 20600 is exactly 1440.
  // With a height of 0 there is nothing to divide by, so y is not even shifted by the top of 1000.
  const int32_t geometry[4] = {1000, 1000, 20600, 0};  // no height: y is left as it is
  OfficeArtChainMap(&c.chain, geometry, 1440, 720);
  EXPECT_EQ(c.Point(0), std::make_pair(0, 1000));
  EXPECT_EQ(c.Point(1), std::make_pair(1440, 11800));
}

TEST(OfficeArtChain, TheFrameGivesTheVerticesTheBoxsExtent) {
  struct Case {
    const char* what;
    std::pair<int32_t, int32_t> a, b;
    std::pair<int32_t, int32_t> low, high;
  };
  // On each axis the frame spans at least the box's 100 units and takes in all the vertices.
  // Vertices from -20 to 50 shift it to -20 and 80, and those from 40 to 130 shift it to 30 and
  // 130. An extent already wider than the box, such as y from 40 to 150, is kept.
  const Case cases[] = {
      {"inside", {20, 30}, {50, 60}, {0, 0}, {100, 100}},
      {"reaching left", {-20, 0}, {50, 100}, {-20, 0}, {80, 100}},
      {"reaching right and down", {40, 40}, {130, 150}, {30, 40}, {130, 150}},
      {"wider than the box", {-50, 0}, {200, 10}, {-50, 0}, {200, 100}},
  };
  for (const Case& k : cases) {
    const Bytes v = Vertices16({k.a, k.b});
    const Bytes s = Segments({kMove, 0x0001});
    Chain c(v, &s);
    ASSERT_TRUE(OfficeArtChainAddFrame(&c.chain, 100, 100)) << k.what;
    // The two vertices, then the frame's low and high corners as the last two points.
    ASSERT_EQ(c.chain.pointCount, 4) << k.what;
    EXPECT_EQ(c.Point(2), k.low) << k.what;
    EXPECT_EQ(c.Point(3), k.high) << k.what;
    EXPECT_EQ(c.chain.kindCount, 1) << k.what;  // the frame is never drawn
  }
}

}  // namespace

// The engine's own outline format: decoding, composites and hint programs.
#include "fonts/font_test_support.h"
#include "fonts/outline/hint_shared.h"
#include "fonts/own_font_builder.h"

namespace {

constexpr uint32_t kRecord = 24;

// An outline block (quadratic, 1000 units per em) of fixed 24-byte records;
// the advance is 500 units for every glyph.
BlockSpec OutlineBlock(const std::vector<Bytes>& glyphs) {
  BlockSpec b;
  b.first = 'A';
  b.last = uint16_t('A' + glyphs.size() - 1);
  b.kind = 0x80;
  b.glyphParam = kRecord << 16;
  b.advanceParam = 500;
  b.placement[0] = 0x03;
  b.placement[1] = 0xE8;
  for (const Bytes& g : glyphs) {
    Bytes r = g;
    r.resize(kRecord, 0);
    Append(b.data, r);
  }
  return b;
}

class OutlineTest : public GlyphEngineTest {
 protected:
  // Opens a font of the glyphs and loads the first at the size; with
  // deviceGrid the axes are not oversampled.
  GlyphEngineContext* Load(const std::vector<Bytes>& glyphs, int32_t size, bool deviceGrid, uint16_t code = 'A') {
    // A fresh store each time: glyphs of the same font id would come from the cache.
    GlyphEngineDestroy(engine_);
    GlyphEngineReleaseGlobals();
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
    font_ = BuildOwnFont(OwnHeader{}, {OutlineBlock(glyphs)});
    EXPECT_EQ(GlyphEngineOpenFont(engine_, font_.data(), uint32_t(font_.size())), 1);
    if (deviceGrid) engine_->gridLevelX = engine_->gridLevelY = 4;
    GlyphEngineSetSize(engine_, size, size);
    glyph_ = GlyphEngineGetGlyph(engine_, code);
    return engine_->context;
  }
  Bytes font_;
  GlyphRecord* glyph_ = nullptr;
};

const Bytes kTriangle = {0x03, 0xF6, 0xA0, 0x0A, 0x00, 0x64, 0x78, 0x00};

TEST_F(OutlineTest, SimpleGlyphDecodesAndScales) {
  GlyphEngineContext* c = Load({kTriangle}, 20, false);
  ASSERT_NE(glyph_, nullptr);
  EXPECT_EQ(glyph_->kind, kGlyphCoverage);
  EXPECT_EQ(glyph_->advance, 10);
  ASSERT_EQ(c->totalPoints, 3);
  ASSERT_EQ(c->totalContours, 1);
  EXPECT_EQ(c->contourEnds[0], 2);
  // Twice the device grid: 40 units per pixel column, truncated.
  EXPECT_EQ(c->unhintedX[0], 25);
  EXPECT_EQ(c->unhintedX[1], 281);
  EXPECT_EQ(c->unhintedX[2], 281);
  EXPECT_EQ(c->unhintedY[2], 307);
  EXPECT_EQ(c->tags[0] & 3, 1);
}

TEST_F(OutlineTest, VectorProgramRoundsAPointAndInterpolatesTheRest) {
  Bytes g = kTriangle;
  g.back() = 0xFF;
  g.insert(g.end(), {0x01, 0x84, 0x00, 0x2D});
  GlyphEngineContext* c = Load({g}, 12, true);
  ASSERT_NE(glyph_, nullptr);
  EXPECT_EQ(c->unhintedX[0], 7);
  EXPECT_EQ(c->x[0], 0);
  EXPECT_EQ(c->x[1], 84 - 7);
  EXPECT_EQ(c->x[2], 84 - 7);
  EXPECT_EQ(c->y[2], c->unhintedY[2]);
}

TEST_F(OutlineTest, ContoursCloseAtStartBits) {
  // Five points, only point 2 starts a contour: one contour ending at 4.
  GlyphEngineContext* c = Load({{0x05, 0x22, 0x32, 0x20, 0x00}}, 20, false);
  ASSERT_EQ(c->totalContours, 1);
  EXPECT_EQ(c->contourEnds[0], 4);
  // Three points, 0 and 2 start contours: ends 1 and 2.
  c = Load({{0x03, 0x32, 0x30, 0x00}}, 20, false);
  ASSERT_EQ(c->totalContours, 2);
  EXPECT_EQ(c->contourEnds[0], 1);
  EXPECT_EQ(c->contourEnds[1], 2);
}

TEST_F(OutlineTest, PackedNumbers) {
  struct Case { Bytes bytes; int32_t value; size_t length; } cases[] = {
      {{0x7B, 0x00}, 123, 2}, {{0x85, 0x00}, -123, 2}, {{0x7F, 0xFF}, 1402, 2},
      {{0x81, 0xFF}, -1402, 2}, {{0x80, 0x7F, 0xFF}, 32767, 3}, {{0x7A}, 122, 1}, {{0x86}, -122, 1}};
  for (const Case& k : cases) {
    HintCursor cur{k.bytes.data(), k.bytes.data() + k.bytes.size()};
    EXPECT_EQ(ReadPackedNumber(cur), k.value);
    EXPECT_EQ(size_t(cur.p - k.bytes.data()), k.length);
    EXPECT_FALSE(cur.failed);
  }
  Bytes cut = {0x80, 0x7F};
  HintCursor cur{cut.data(), cut.data() + cut.size()};
  ReadPackedNumber(cur);
  EXPECT_TRUE(cur.failed);
}

TEST_F(OutlineTest, StemOfZeroWidthBecomesOneDevicePixel) {
  // Points (0, 0) and (0, 10); a y stem of width 10 units that rounds to 0.
  Bytes g = {0x02, 0x3A, 0x0A, 0x02, 0x00, 0x0A, 0x00};
  GlyphEngineContext* c = Load({g}, 20, false);
  ASSERT_EQ(c->totalPoints, 2);
  EXPECT_EQ(c->unhintedY[1], 25);
  EXPECT_EQ(c->y[0], 0);
  EXPECT_EQ(c->y[1], 128);  // one device pixel on the doubled grid
  // Outside 12..24 pixels the stem program is not run.
  c = Load({g}, 30, false);
  EXPECT_EQ(c->y[1], c->unhintedY[1]);
}

TEST_F(OutlineTest, CompositeWithAnOffset) {
  // Glyph 0: composite of glyph 5 at offsets 2, -3 (record 09 05 02 FD);
  // glyph 5: one point at (10, 20).
  std::vector<Bytes> glyphs(6, Bytes{0x00});
  glyphs[0] = {0xFF, 0x09, 0x05, 0x02, 0xFD, 0x00};
  glyphs[5] = {0x01, 0xF0, 0x0A, 0x14, 0x00};
  GlyphEngineContext* c = Load(glyphs, 20, false);
  ASSERT_EQ(c->totalPoints, 1);
  EXPECT_EQ(c->x[0], 25 + 5);
  EXPECT_EQ(c->y[0], 51 - 7);
  EXPECT_EQ(c->unhintedX[0], 25);
}

TEST_F(OutlineTest, IntersectionOfParallelLinesIsTheAverage) {
  // p0..p3 two horizontal lines, p4 its own contour, moved by 93/93/94.
  Bytes g = {0x05, 0x37, 0xE6, 0xF0, 0x64, 0x9C, 0x32, 0x64, 0xA6, 0xD8,
             0xFF, 0x93, 0x00, 0x01, 0x93, 0x02, 0x03, 0x94, 0x04, 0x2D};
  GlyphEngineContext* c = Load({g}, 12, true);
  ASSERT_EQ(c->totalPoints, 5);
  EXPECT_EQ(c->x[4], 38);
  EXPECT_EQ(c->y[4], 19);
  EXPECT_EQ(c->tags[4] & 0x30, 0x30);
}

TEST_F(OutlineTest, PointIndicesOutsideTheGlyphAreIgnored) {
  Bytes g = kTriangle;
  g.back() = 0xFF;
  g.insert(g.end(), {0x84, 0x7F, 0xFF, 0x90, 0x05, 0x06, 0x93, 0x00, 0x09, 0x2D});
  GlyphEngineContext* c = Load({g}, 12, true);
  ASSERT_NE(glyph_, nullptr);
  EXPECT_EQ(c->x[1], c->unhintedX[1]);
}

TEST_F(OutlineTest, CountsBeyondTheWorkAreaFailTheGlyph) {
  // 200 points in a font whose maxima say 64: refused, not overrun.
  Bytes g = {0x7B, 200 - 123 + 0};
  g[1] = uint8_t(200 - 123);
  g.resize(g.size() + 100, 0x22);
  g.push_back(0);
  BlockSpec b = OutlineBlock({});
  b.last = 'A';
  b.glyphParam = uint32_t(g.size()) << 16;
  b.data = g;
  font_ = BuildOwnFont(OwnHeader{}, {b});
  ASSERT_EQ(GlyphEngineOpenFont(engine_, font_.data(), uint32_t(font_.size())), 1);
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 'A'), nullptr);
}

}  // namespace

namespace {

TEST_F(OutlineTest, GlyphBoxesFarBeyondTheEmAreRefused) {
  // A triangle reaching 30,000 units (30 em) at 20 pixels: refused, not drawn.
  Bytes huge = {0x03, 0xF6, 0xA0, 0x0A, 0x00, 0x80, 0x75, 0x30, 0x78, 0x00};
  Load({huge}, 20, false);
  EXPECT_EQ(glyph_, nullptr);
  Load({kTriangle}, 20, false);
  EXPECT_NE(glyph_, nullptr);
}

}  // namespace

namespace {

// Coordinates at the ends of the range and hint operands to match: the
// decoder and both programs wrap instead of overflowing, and the glyph is
// refused or drawn, never out of bounds.
TEST_F(OutlineTest, HostileCoordinatesAndOperands) {
  const int points = 40;
  Bytes g = {uint8_t(points)};
  for (int i = 0; i < points / 2; ++i) g.push_back(i == 0 ? 0xFE : 0xEE);
  for (int i = 0; i < points; ++i) {
    g.insert(g.end(), {0x80, 0x7F, 0xFF});                  // x += 32767
    g.insert(g.end(), {0x80, uint8_t(i & 1 ? 0x80 : 0x7F), uint8_t(i & 1 ? 0x00 : 0xFF)});
  }
  Bytes vector = g;
  vector.push_back(0xFF);
  vector.insert(vector.end(), {0x1A, 0x80, 0x7F, 0xFF, 0x1E, 0x80, 0x7F, 0xFF, 0x1F, 0x80, 0x80, 0x00,
                               0x7B, 0x00, 0x05, 0x90, 0x01, 0x02, 0x92, 0x03, 0x04, 0x8F, 0x05, 0x06,
                               0x99, 0x03, 0x95, 0x80, 0x7F, 0xFF, 0x1D, 0x80, 0x7F, 0xFF, 0x96, 0x07,
                               0x93, 0x00, 0x09, 0x93, 0x01, 0x08, 0x94, 0x0A, 0x84, 0x0B, 0x2D});
  Bytes stem = g;
  stem.insert(stem.end(), {0x81, 0x80, 0x80, 0x00, 0x82, 0x80, 0x7F, 0xFF, 0x83, 0x80, 0x7F, 0xFF,
                           0x84, 0x80, 0x7F, 0xFF, 0x85, 0x80, 0x80, 0x00, 0x86, 0x80, 0x7F, 0xFF,
                           0x01, 0x80, 0x7F, 0xFF, 0x80, 0x80, 0x00, 0x91, 0x03, 0x05, 0x80, 0x7F, 0xFF,
                           0x02, 0x80, 0x80, 0x00, 0x80, 0x7F, 0xFF, 0x04, 0x80, 0x7F, 0xFF, 0x00});
  for (const Bytes& glyph : {vector, stem}) {
    for (int32_t size : {12, 20, 92}) {
      BlockSpec b = OutlineBlock({});
      b.last = 'A';
      b.glyphParam = uint32_t(glyph.size()) << 16;
      b.data = glyph;
      GlyphEngineDestroy(engine_);
      GlyphEngineReleaseGlobals();
      GlyphEngineInitGlobals();
      engine_ = GlyphEngineCreate(nullptr);
      OwnHeader h;
      h.maxPoints = 64;
      font_ = BuildOwnFont(h, {b});
      ASSERT_EQ(GlyphEngineOpenFont(engine_, font_.data(), uint32_t(font_.size())), 1);
      GlyphEngineSetSize(engine_, size, size);
      GlyphRecord* r = GlyphEngineGetGlyph(engine_, 'A');
      if (r) {
        EXPECT_LE(int64_t(r->pitch) * r->height, int64_t(r->length));
      }
    }
  }
}

}  // namespace

namespace {

// A hint program cut at every byte acts as the instructions that are whole
// before the cut: nothing is read past the glyph's data (the next glyph's
// record follows it), and a cut operand is not taken as 0.
class CutHintProgramTest : public OutlineTest {
 protected:
  struct Result {
    std::vector<int32_t> x, y;
    bool operator==(const Result&) const = default;
    friend void PrintTo(const Result& r, std::ostream* os) {
      for (size_t i = 0; i < r.x.size(); ++i) *os << "(" << r.x[i] << "," << r.y[i] << ") ";
    }
  };
  // Glyph 'A' is points + program; 'B', of the same record size, holds
  // instructions that would move points if they were run.
  Result Run(const Bytes& points, const Bytes& program, uint8_t lure, int32_t size) {
    Bytes a = points;
    Append(a, program);
    Bytes b(a.size(), lure);
    for (size_t i = 1; i < b.size(); i += 2) b[i] = 0x01;
    BlockSpec block = OutlineBlock({});
    block.last = 'B';
    block.glyphParam = uint32_t(a.size()) << 16;
    block.data = a;
    Append(block.data, b);
    GlyphEngineDestroy(engine_);
    GlyphEngineReleaseGlobals();
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
    font_ = BuildOwnFont(OwnHeader{}, {block});
    EXPECT_EQ(GlyphEngineOpenFont(engine_, font_.data(), uint32_t(font_.size())), 1);
    engine_->gridLevelX = engine_->gridLevelY = 4;
    GlyphEngineSetSize(engine_, size, size);
    GlyphEngineGetGlyph(engine_, 'A');
    GlyphEngineContext* c = engine_->context;
    Result r;
    r.x.assign(c->x, c->x + c->totalPoints);
    r.y.assign(c->y, c->y + c->totalPoints);
    return r;
  }
  void CheckEveryCut(const Bytes& points, const std::vector<Bytes>& instructions, uint8_t lure, int32_t size) {
    Bytes whole, cut;
    for (const Bytes& ins : instructions) {
      Result before = Run(points, whole, lure, size);
      for (size_t n = 1; n < ins.size(); ++n) {
        cut = whole;
        cut.insert(cut.end(), ins.begin(), ins.begin() + long(n));
        EXPECT_EQ(Run(points, cut, lure, size), before) << "cut " << n << " bytes into instruction "
                                                        << int(ins[0]) << " after " << whole.size() << " bytes";
      }
      Append(whole, ins);
    }
    // The whole program does move points, so the comparisons can fail.
    EXPECT_NE(Run(points, whole, lure, size), Run(points, {}, lure, size));
  }
};

TEST_F(CutHintProgramTest, VectorProgram) {
  Bytes triangle(kTriangle.begin(), kTriangle.end() - 1);
  triangle.push_back(0xFF);  // the vector program follows
  CheckEveryCut(triangle,
                {{0x1A, 0x80, 0x00, 0x40}, {0x84, 0x01}, {0x00}, {0x84, 0x02}, {0x93, 0x00, 0x01},
                 {0x90, 0x01, 0x02}, {0x7B, 0x00, 0x02}, {0x8F, 0x02, 0x00}},
                0x84, 12);
}

TEST_F(CutHintProgramTest, StemProgram) {
  // Points (0, 0) and (0, 10), hinted at 20 pixels.
  CheckEveryCut({0x02, 0x3A, 0x0A},
                {{0x83, 0x80, 0x00, 0x20}, {0x02, 0x00, 0x0A}, {0x01, 0x00, 0x0A}, {0x04, 0x0A},
                 {0x06, 0x00}},
                0x02, 20);
}

}  // namespace

namespace {

// Own-format composites that refer to themselves: through the deepest level
// the header allows, and with many components per level, which multiplies
// into more loads than could ever finish.
TEST_F(OutlineTest, SelfReferringCompositesEnd) {
  for (uint8_t levels : {uint8_t(4), uint8_t(40), uint8_t(255)}) {
    for (size_t components : {size_t(1), size_t(11), size_t(400)}) {
      Bytes self = {0xFF};
      for (size_t i = 0; i < components; ++i) self.insert(self.end(), {0x01, 0x00});  // glyph 0: itself
      self.push_back(0x00);
      self.resize(std::max(self.size(), kTriangle.size()), 0);
      BlockSpec b = OutlineBlock({});
      b.last = 'B';
      b.glyphParam = uint32_t(self.size()) << 16;
      b.data = self;
      Bytes triangle = kTriangle;
      triangle.resize(self.size(), 0);
      Append(b.data, triangle);
      GlyphEngineDestroy(engine_);
      GlyphEngineReleaseGlobals();
      GlyphEngineInitGlobals();
      engine_ = GlyphEngineCreate(nullptr);
      OwnHeader h;
      h.levels = levels;
      font_ = BuildOwnFont(h, {b});
      ASSERT_EQ(GlyphEngineOpenFont(engine_, font_.data(), uint32_t(font_.size())), 1);
      GlyphEngineSetSize(engine_, 20, 20);
      GlyphRecord* r = GlyphEngineGetGlyph(engine_, 'A');
      if (r) {
        EXPECT_NE(r->kind, kGlyphCoverage) << "a glyph made of nothing but itself has no points";
      }
      // The font still serves its other glyph.
      r = GlyphEngineGetGlyph(engine_, 'B');
      ASSERT_NE(r, nullptr) << int(levels) << " levels, " << components << " components";
      EXPECT_EQ(MaxCoverage(r), kFullCoverage);
    }
  }
}

}  // namespace

#include "fonts/outline/scan_convert.h"

#include <gtest/gtest.h>

#include <vector>

#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/glyph_test_hooks.h"
#include "font_test_support.h"

namespace {

struct Pt {
  FT_Pos x, y;
  bool on = true;
};

// One outline run through the converter in the glyph scaler's order.
struct Scan {
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> ends;
  std::vector<uint64_t> block;  // the work block
  std::vector<uint8_t> image;
  ScanConverter s{};
  GlyphRecord r{};
  int result = 0;
  bool stored = false;

  void Contour(std::initializer_list<Pt> pts) {
    for (const Pt& p : pts) {
      points.push_back({p.x, p.y});
      tags.push_back(p.on ? 1 : 0);
    }
    ends.push_back(short(points.size() - 1));
  }

  void Setup(int32_t exponent, bool mono = false, bool dropout = false, bool bold = false) {
    s = ScanConverter{};
    s.contours = int32_t(ends.size());
    s.contourEnds = ends.data();
    s.points = int32_t(points.size());
    s.point = points.data();
    s.tags = tags.data();
    s.exponent = exponent;
    int32_t factor = exponent < 0 ? 0 : 1 << exponent;
    s.x = {factor, exponent < 0 ? 0 : exponent, 0};
    s.y = {factor, exponent < 0 ? 0 : exponent, 0};
    s.mono = mono;
    s.dropout = dropout;
    s.boldExtension = bold;
  }

  // Prepare, then draw and fill; conversion is separate so that tests can
  // look at the samples.
  bool Draw() {
    result = ScanPrepareGlyph(&s, &r);
    if (!result || r.kind == kScanBlank) return false;
    block.assign(size_t(ScanWorkBytes(&s) + 7) / 8, 0xA5A5A5A5A5A5A5A5ull);
    ScanAttachWork(&s, block.data());
    ScanDrawOutline(&s, 1);
    ScanFill(&s);
    return true;
  }

  bool Run(int32_t exponent, bool mono = false, bool dropout = false, bool bold = false) {
    Setup(exponent, mono, dropout, bold);
    if (!Draw()) return false;
    ScanStoreBytes(&s);
    stored = true;
    image.assign(size_t(r.length), 0xEE);
    r.image = image.data();
    ScanConvertBitmap(&s, &r);
    return true;
  }

  bool Sample(int32_t x, int32_t row) const {
    if (stored) {
      const uint8_t* b = reinterpret_cast<const uint8_t*>(s.bitmap) + row * s.wordsPerRow * 4;
      return (b[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return (s.bitmap[row * s.wordsPerRow + (x >> 5)] >> (31 - (x & 31))) & 1;
  }
  int Pixel(int32_t x, int32_t row) const { return r.image[row * r.pitch + x]; }
};

TEST(ScanConverter, RectangleThroughCentresFillsItsEdgesOnlyWhenClockwise) {
  // Vertical edges at x = 32 and 224 run through the centres of samples 0
  // and 3; rows 0..3 lie strictly inside y 0..256.
  Scan cw;
  cw.Contour({{32, 0}, {32, 256}, {224, 256}, {224, 0}});
  cw.Setup(0);
  ASSERT_TRUE(cw.Draw());
  Scan ccw;
  ccw.Contour({{32, 0}, {224, 0}, {224, 256}, {32, 256}});
  ccw.Setup(0);
  ASSERT_TRUE(ccw.Draw());
  for (int row = 0; row < 4; ++row) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(cw.Sample(x, row), x <= 3) << "clockwise x " << x << " row " << row;
      EXPECT_EQ(ccw.Sample(x, row), x == 1 || x == 2) << "anticlockwise x " << x << " row " << row;
    }
  }
  for (int x = 0; x < 5; ++x) EXPECT_FALSE(cw.Sample(x, 4));
}

TEST(ScanConverter, OneBitOutputPointsAtTheWorkRows) {
  Scan t;
  t.Contour({{32, 0}, {32, 256}, {224, 256}, {224, 0}});
  ASSERT_TRUE(t.Run(0, true));
  EXPECT_EQ(t.r.kind, kScanMonoPadded);
  EXPECT_EQ(t.r.pitch, 4);
  EXPECT_EQ(t.r.width, 5);
  EXPECT_EQ(t.r.height, 5);
  EXPECT_EQ(t.r.image, reinterpret_cast<uint8_t*>(t.s.bitmap));
  for (int row = 0; row < 4; ++row) EXPECT_EQ(t.r.image[row * 4], 0xF0) << row;
  EXPECT_EQ(t.r.image[4 * 4], 0);
}

TEST(ScanConverter, BytesFromBitsAtOneSample) {
  Scan t;
  t.Contour({{32, 0}, {32, 256}, {224, 256}, {224, 0}});
  ASSERT_TRUE(t.Run(0));
  EXPECT_EQ(t.r.kind, kScanCoverage);
  EXPECT_EQ(t.r.pitch, 8);  // ((5 + 2) / 3 * 3 + 3) & ~3
  for (int x = 0; x < 5; ++x) EXPECT_EQ(t.Pixel(x, 1), x <= 3 ? 64 : 0) << x;
}

TEST(ScanConverter, HorizontalEdgesRecordNothingAndALocalMinimumOnACentreRecordsTwo) {
  Scan t;
  t.Contour({{0, 200}, {200, 200}, {100, 32}});  // clockwise, apex down on row 0's centre
  t.Setup(0);
  ASSERT_TRUE(t.Draw());
  // Rows 1 and 2 (centres 96, 160) are crossed by both slanted edges.
  EXPECT_EQ(t.s.rows[0].count, 2);
  EXPECT_EQ(t.s.rows[1].count, 2);
  EXPECT_EQ(t.s.rows[3].count, 0);  // the top edge at 200 lies on no centre
  CrossingRecord* a = t.s.rows[0].first;
  EXPECT_EQ(a->index, 2);
  EXPECT_EQ(a->next->index, 2);
  EXPECT_EQ(a->direction + a->next->direction, 0);

  Scan line;
  line.Contour({{0, 0}, {0, 640}});
  line.Setup(0);
  ASSERT_TRUE(line.Draw());
  line.s.freeRecord = reinterpret_cast<CrossingRecord*>(line.s.rows + line.s.height);
  CrossingRecord* before = line.s.freeRecord;
  line.s.firstPending = 1;
  ScanLine(&line.s, 0, 100, 300, 100);
  EXPECT_EQ(line.s.freeRecord, before);
}

TEST(ScanConverter, CrossingIndicesFollowTheTieRules) {
  // An edge through the centre of sample 1 on row 0: (96, 32) is the exact
  // crossing. Up edges and down-left edges record 1; down-right and straight
  // down record 2.
  struct Case {
    FT_Pos x0, y0, x1, y1;
    int index;
  } cases[] = {
      {96, 0, 96, 64, 1},    // up
      {64, 0, 128, 64, 1},   // up right
      {128, 0, 64, 64, 1},   // up left
      {96, 64, 96, 0, 2},    // down
      {64, 64, 128, 0, 2},   // down right
      {128, 64, 64, 0, 1},   // down left
      {100, 0, 100, 64, 2},  // up, just right of the centre
      {95, 64, 95, 0, 1},    // down, just left of it
  };
  for (const Case& c : cases) {
    Scan t;
    t.Contour({{0, 0}, {0, 64}, {512, 64}});
    t.Setup(0);
    ASSERT_TRUE(t.Draw());
    for (int32_t j = 0; j < t.s.height; ++j) t.s.rows[j] = {0, nullptr};
    t.s.freeRecord = reinterpret_cast<CrossingRecord*>(t.s.rows + t.s.height);
    t.s.firstPending = 1;
    ScanLine(&t.s, c.x0, c.y0, c.x1, c.y1);
    ASSERT_EQ(t.s.rows[0].count, 1) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_EQ(t.s.rows[0].first->index, c.index) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_EQ(t.s.rows[0].first->direction, c.y1 > c.y0 ? 1 : -1);
  }
}

TEST(ScanConverter, DropoutControlSetsTheLeftSampleOfAThinStroke) {
  // A stroke from x 70 to 90 lies between the centres at 32 and 96.
  for (bool dropout : {false, true}) {
    Scan t;
    t.Contour({{70, 0}, {70, 256}, {90, 256}, {90, 0}});
    t.Setup(0, false, dropout);
    ASSERT_TRUE(t.Draw());
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(t.Sample(0, row), dropout) << row;
      EXPECT_FALSE(t.Sample(1, row)) << row;
    }
  }
}

TEST(ScanConverter, GreyLevelsCountSamples) {
  // 8x8: a whole pixel is 64.
  Scan full;
  full.Contour({{0, 0}, {0, 64}, {64, 64}, {64, 0}});
  ASSERT_TRUE(full.Run(3));
  EXPECT_EQ(full.r.kind, kScanCoverage);
  EXPECT_EQ(full.Pixel(0, 0), 64);
  for (int x = 1; x < full.r.width; ++x) EXPECT_EQ(full.Pixel(x, 0), 0);

  // 2x2: an L over three of the four samples of pixel 0 is 48.
  Scan ell;
  ell.Contour({{0, 0}, {0, 64}, {32, 64}, {32, 32}, {64, 32}, {64, 0}});
  ASSERT_TRUE(ell.Run(1));
  EXPECT_EQ(ell.Pixel(0, 0), 48);
  EXPECT_EQ(ell.Pixel(1, 0), 0);

  // 4x4: half a pixel is 32.
  Scan half;
  half.Contour({{0, 0}, {0, 64}, {32, 64}, {32, 0}});
  ASSERT_TRUE(half.Run(2));
  EXPECT_EQ(half.Pixel(0, 0), 32);
}

TEST(ScanConverter, BoldExtensionWidensEverySpanAndTheBox) {
  Scan plain, bold;
  for (Scan* t : {&plain, &bold}) t->Contour({{0, 0}, {0, 128}, {128, 128}, {128, 0}});
  ASSERT_TRUE(plain.Run(2));
  ASSERT_TRUE(bold.Run(2, false, false, true));
  EXPECT_EQ(bold.s.boldExtension, 4);
  EXPECT_EQ(bold.s.width, plain.s.width + 4);
  for (int row = 0; row < 8; ++row) {
    for (int x = 0; x < bold.s.width; ++x)
      EXPECT_EQ(bold.Sample(x, row), x < 12) << x << "," << row;
  }
  EXPECT_EQ(bold.Pixel(2, 0), 64);
  EXPECT_EQ(plain.Pixel(2, 0), 0);
}

TEST(ScanConverter, CurvesFillLikeTheirPolygons) {
  // A quadratic circle-like contour and a cubic one: the centre is covered,
  // the corners of the box are not.
  for (bool cubic : {false, true}) {
    Scan t;
    if (cubic) {
      t.Contour({{512, 0}, {230, 0, false}, {0, 230, false}, {0, 512}, {0, 794, false},
                 {230, 1024, false}, {512, 1024}, {794, 1024, false}, {1024, 794, false},
                 {1024, 512}, {1024, 230, false}, {794, 0, false}});
    } else {
      t.Contour({{512, 0, false}, {0, 0, false}, {0, 1024, false}, {1024, 1024, false},
                 {1024, 0, false}});
    }
    t.Setup(2);
    t.s.cubic = cubic;
    ASSERT_TRUE(t.Draw());
    ScanStoreBytes(&t.s);
    t.image.assign(size_t(t.r.length), 0);
    t.r.image = t.image.data();
    ScanConvertBitmap(&t.s, &t.r);
    EXPECT_EQ(t.Pixel(8, 8), 64) << cubic;
    EXPECT_EQ(t.Pixel(0, 0), 0) << cubic;
    EXPECT_EQ(t.Pixel(15, 15), 0) << cubic;
    EXPECT_EQ(t.s.droppedRecords, 0);
  }
}

TEST(ScanConverter, BlankAndFailureKinds) {
  Scan none;
  none.Setup(2);
  EXPECT_FALSE(none.Draw());
  EXPECT_EQ(none.result, 1);
  EXPECT_EQ(none.r.kind, kScanBlank);
  EXPECT_EQ(none.r.length, 0);

  Scan zero;
  zero.Contour({{0, 0}, {0, 64}, {64, 64}});
  zero.Setup(-1);
  EXPECT_FALSE(zero.Draw());
  EXPECT_EQ(zero.result, 0);
  EXPECT_EQ(zero.r.kind, kScanFailure);
}

TEST(ScanConverter, BadOutlinesComeOutBlank) {
  struct Case {
    const char* what;
    std::vector<Pt> points;
    std::vector<short> ends;
  } cases[] = {
      {"single point", {{10, 10}}, {0}},
      {"ends out of order", {{0, 0}, {0, 64}, {64, 64}}, {2, 1}},
      {"end past the points", {{0, 0}, {0, 64}, {64, 64}}, {5}},
      {"near the 26.6 limit", {{0, 0}, {0, 0x7FFFFF00}, {0x7FFFFF00, 0}}, {2}},
      {"huge after the shift", {{-(FT_Pos(1) << 41), 0}, {0, 64}, {64, 64}}, {2}},
      {"box too large", {{0, 0}, {0, 64 * 20000}, {64, 0}}, {2}},
  };
  for (const Case& c : cases) {
    for (int32_t e = 0; e <= 3; ++e) {
      Scan t;
      for (const Pt& p : c.points) {
        t.points.push_back({p.x, p.y});
        t.tags.push_back(1);
      }
      t.ends = c.ends;
      t.Setup(e);
      EXPECT_FALSE(t.Draw()) << c.what;
      EXPECT_EQ(t.r.kind, kScanBlank) << c.what;
    }
  }
}

TEST(ScanConverter, SelfOverlappingZigzagsStayInsideTheirBlock) {
  // A star of many crossing spikes, drawn twice over: winding counts above
  // one, every record inside the reserved memory.
  Scan t;
  std::vector<Pt> pts;
  for (int i = 0; i < 400; ++i) pts.push_back({FT_Pos((i * 37) % 640), FT_Pos(i % 2 ? 640 : 0), i % 3 != 0});
  for (const Pt& p : pts) {
    t.points.push_back({p.x, p.y});
    t.tags.push_back(p.on ? 1 : 0);
  }
  t.ends.push_back(short(pts.size() - 1));
  for (int32_t e = 0; e <= 3; ++e) {
    std::vector<FT_Vector> saved = t.points;
    ASSERT_TRUE(t.Run(e, false, e == 0));
    EXPECT_EQ(t.s.droppedRecords, 0) << e;
    EXPECT_LT(reinterpret_cast<uint8_t*>(t.s.freeRecord),
              reinterpret_cast<uint8_t*>(t.block.data()) + ScanWorkBytes(&t.s) + 1);
    t.points = saved;
  }
}

class ScanGlyphTest : public GlyphEngineTest {};

TEST_F(ScanGlyphTest, RenderModeSevenMatchesTheSmoothRasterizer) {
  REQUIRE_FONT(kDejaVuSans);
  ASSERT_TRUE(Open(kDejaVuSans));
  GlyphEngineSetSize(engine_, 16, 16);
  for (char16_t ch : std::u16string(u"HOag")) {
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, ch);
    ASSERT_NE(g, nullptr);
    GlyphRecord smooth = *g;
    std::vector<uint8_t> ref(g->image, g->image + g->length);
    GlyphEngineSetScanConverter(engine_, 7, 3, 0);
    g = GlyphEngineGetGlyph(engine_, ch);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->kind, kGlyphCoverage);
    // The own box may start a pixel further out below zero and ends a
    // pixel further out on the right and top.
    EXPECT_GE(g->left, smooth.left - 1) << char(ch);
    EXPECT_LE(g->left, smooth.left) << char(ch);
    EXPECT_GE(g->bottom, smooth.bottom - 1) << char(ch);
    EXPECT_LE(g->bottom, smooth.bottom) << char(ch);
    EXPECT_LE(g->left + g->width, smooth.left + smooth.width + 1);
    EXPECT_GE(g->left + g->width, smooth.left + smooth.width);
    int64_t diff = 0, count = 0;
    for (int32_t y = 0; y < smooth.height; ++y)
      for (int32_t x = 0; x < smooth.width; ++x) {
        int32_t gx = x + smooth.left - g->left, gy = y + smooth.bottom - g->bottom;
        int a = ref[y * smooth.pitch + x];
        int b = gx < g->width && gy < g->height ? g->image[gy * g->pitch + gx] : 0;
        diff += a > b ? a - b : b - a;
        ++count;
      }
    EXPECT_LT(diff / count, 4) << char(ch);
    GlyphEngineSetScanConverter(engine_, 7, 0, 1);
    g = GlyphEngineGetGlyph(engine_, ch);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->kind, kScanMonoPadded);
    int32_t set = 0;
    for (int32_t i = 0; i < g->length; ++i) set += __builtin_popcount(g->image[i]);
    EXPECT_GT(set, 10);
    GlyphEngineSetScanConverter(engine_, 0, 0, 0);
  }
}

TEST_F(ScanGlyphTest, SampleFactorZeroFailsTheGlyph) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  GlyphEngineSetSize(engine_, 16, 16);
  GlyphEngineSetScanConverter(engine_, 7, 5, 0);
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, u'가'), nullptr);
  GlyphEngineSetScanConverter(engine_, 7, 2, 0);
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, u'가');
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(MaxCoverage(g), 64);
  GlyphEngineSetBold(engine_, 1);
  GlyphRecord* b = GlyphEngineGetGlyph(engine_, u'가');
  ASSERT_NE(b, nullptr);
}

}  // namespace

namespace {

// A rectangle of the given size in pixels (26.6), clockwise.
void Rectangle(Scan& t, FT_Pos width, FT_Pos height) {
  t.Contour({{0, 0}, {0, height * 64}, {width * 64, height * 64}, {width * 64, 0}});
}

TEST(ScanConverterLimits, ShiftsOutsideZeroToEightComeOutBlank) {
  for (int32_t shift : {-1, 9, 31, 63}) {
    for (bool yAxis : {false, true}) {
      Scan t;
      Rectangle(t, 10, 10);
      t.Setup(0);
      (yAxis ? t.s.y : t.s.x).shift = shift;
      EXPECT_FALSE(t.Draw()) << shift;
      EXPECT_EQ(t.result, 1) << shift;
      EXPECT_EQ(t.r.kind, kScanBlank) << shift;
      EXPECT_EQ(t.r.length, 0) << shift;
    }
  }
  // Shift 8 is still drawn: 10 pixels become 2,560 samples... at 8x8
  // sampling, 320 pixels.
  Scan t;
  Rectangle(t, 10, 10);
  t.Setup(3);
  t.s.x.shift = t.s.y.shift = 8;
  ASSERT_TRUE(t.Run(3));
}

TEST(ScanConverterLimits, ASampleFactorOfZeroFailsWhateverTheShift) {
  for (int32_t shift : {0, 5, 9, -1}) {
    Scan t;
    Rectangle(t, 10, 10);
    t.Setup(-1);
    t.s.x.shift = t.s.y.shift = shift;
    EXPECT_FALSE(t.Draw());
    EXPECT_EQ(t.result, 0) << shift;
    EXPECT_EQ(t.r.kind, kScanFailure) << shift;
  }
}

TEST(ScanConverterLimits, WorkBlocksStopAtFourMegabytes) {
  EXPECT_EQ(kScanMaxWorkBytes, 4 * 1024 * 1024);
  // A 16,000-pixel-wide bitmap row takes 2,000 bytes, with its row head and
  // crossings about 2,050: 1,900 rows fit, 2,200 do not.
  Scan fits;
  Rectangle(fits, 16000, 1900);
  ASSERT_TRUE(fits.Run(0));
  EXPECT_LE(ScanWorkBytes(&fits.s), kScanMaxWorkBytes);
  EXPECT_EQ(fits.s.droppedRecords, 0);
  EXPECT_EQ(fits.Pixel(8000, 950), 64);
  EXPECT_EQ(fits.Pixel(15999, 1899), 64);
  Scan over;
  Rectangle(over, 16000, 2200);
  EXPECT_FALSE(over.Draw());
  EXPECT_EQ(over.r.kind, kScanBlank);
  EXPECT_TRUE(over.block.empty());
  // A small bitmap whose crossings would pass the cap: 400 spikes over
  // 12,000 rows.
  Scan spikes;
  std::vector<FT_Vector> pts;
  for (int i = 0; i < 400; ++i) {
    spikes.points.push_back({FT_Pos(i * 8), FT_Pos(i % 2 ? 12000 * 64 : 0)});
    spikes.tags.push_back(1);
  }
  spikes.ends.push_back(short(spikes.points.size() - 1));
  spikes.Setup(0);
  EXPECT_FALSE(spikes.Draw());
  EXPECT_EQ(spikes.r.kind, kScanBlank);
  EXPECT_TRUE(spikes.block.empty());
}

TEST(ScanConverterLimits, TheLargestCurvesEndAndStayInTheirBlock) {
  // Curves whose control points lie at the far corners of the largest box
  // the block allows: subdivision ends, every crossing is in the block, and
  // the inside of the arch is filled.
  for (bool cubic : {false, true}) {
    for (int32_t e : {0, 3}) {
      FT_Pos w = e == 0 ? 16000 : 2000, h = e == 0 ? 250 : 100;
      Scan t;
      if (cubic) {
        t.Contour({{0, 0}, {0, h * 64, false}, {w * 64, h * 64, false}, {w * 64, 0}});
      } else {
        t.Contour({{0, 0}, {w * 32, h * 64, false}, {w * 64, 0}});
      }
      for (char& tag : t.tags) tag = tag ? 1 : (cubic ? 2 : 0);
      t.s.cubic = cubic;
      t.Setup(e);
      t.s.cubic = cubic;
      ASSERT_TRUE(t.Run(e)) << cubic << " " << e;
      EXPECT_EQ(t.s.droppedRecords, 0) << cubic << " " << e;
      EXPECT_EQ(t.Pixel(int32_t(w / 2), int32_t(h / 4)), 64) << cubic << " " << e;
      EXPECT_EQ(t.Pixel(0, int32_t(h) - 1 - (cubic ? 0 : int32_t(h) / 2)), 0) << cubic << " " << e;
    }
  }
}

TEST(ScanConverterLimits, OutlinesOfHundredsOfThousandsOfPointsStayBounded) {
  // 300,000 points; contour ends are 16-bit, so the contours cover the
  // first 32,768 and the rest are never drawn.
  const int32_t n = 300000;
  Scan small;
  for (int32_t i = 0; i < n; ++i) {
    // A 64-pixel polygon that winds round its centre.
    double a = 6.283185307179586 * (i % 1000) / 1000;
    small.points.push_back({FT_Pos(2048 + 2000 * __builtin_cos(a)), FT_Pos(2048 - 2000 * __builtin_sin(a))});
    small.tags.push_back(1);
  }
  for (int32_t k = 0; k < 32; ++k) small.ends.push_back(short(k * 1000 + 999));
  ASSERT_TRUE(small.Run(2));
  EXPECT_EQ(small.s.droppedRecords, 0);
  EXPECT_LE(ScanWorkBytes(&small.s), kScanMaxWorkBytes);
  EXPECT_EQ(small.Pixel(32, 32), 64);
  EXPECT_EQ(small.Pixel(1, 1), 0);
  // The same number of points as tall spikes: refused before any drawing.
  Scan tall;
  for (int32_t i = 0; i < n; ++i) {
    tall.points.push_back({FT_Pos(i % 32768), FT_Pos(i % 2 ? 4000 * 64 : 0)});
    tall.tags.push_back(1);
  }
  tall.ends.push_back(32767);
  tall.Setup(3);
  EXPECT_FALSE(tall.Draw());
  EXPECT_EQ(tall.r.kind, kScanBlank);
  EXPECT_TRUE(tall.block.empty());
}

}  // namespace

// Canvas text through the program-wide font engine holder with the UI font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas_test_support.h"
#include "support/png_rgb.h"
#include "fonts/engine/face_coverage.h"
#include "fonts/engine/face_finder.h"
#include "fonts/engine/glyph_cache.h"
#include "fonts/engine/glyph_engine.h"
#include "graphics/bitmap/dib_png.h"
#include "graphics/text/font_engine_holder.h"
#include "runtime/state/engine_state.h"
#include "runtime/text/engine_string.h"
#include "support/ui_font_finder.h"

namespace {

constexpr uint16_t kGreen = 0x07E0;

struct Text {
  explicit Text(const std::u16string& s) {
    StrFromUnits(&str, reinterpret_cast<const uint16_t*>(s.data()), uint32_t(s.size()));
  }
  ~Text() { StrRelease(&str); }
  EngineString str{};
};

class CanvasTextTest : public CanvasTest {
 protected:
  void SetUp() override {
    g_RuntimeHooks.uiFontFinder = TestUiFontFile;
    if (!FileExistsHere(TestUiFontFile())) GTEST_SKIP() << "no UI font beside the tests";
    g_FontEngineHolder = FontEngineGet();
    ASSERT_NE(g_FontEngineHolder, nullptr);
    Open(120, 40);
  }
  void TearDown() override {
    if (g_FontEngineHolder) FontEngineFree(g_FontEngineHolder);
    g_FontEngineHolder = nullptr;
    g_RuntimeHooks.uiFontFinder = nullptr;
    CanvasTest::TearDown();
  }
  static bool FileExistsHere(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  }
  GlyphEngine* engine() { return g_FontEngineHolder->engine; }
  // Columns that hold a non-white pixel.
  int32_t RightmostInk() {
    int32_t right = -1;
    for (int32_t y = 0; y < dib()->biHeight; ++y)
      for (int32_t x = 0; x < dib()->biWidth; ++x)
        if (At(x, y) != kWhite && x > right) right = x;
    return right;
  }
};

TEST_F(CanvasTextTest, FullCoverageWritesTheExactColourAndHalfBlendsHalfWay) {
  canvas_.SelectFont(20, 0, 0, 0, 0, 0);
  canvas_.SetTextColorRgb(0, 255, 0);
  Text t(u"I");
  canvas_.DrawTextSimple(&t.str, 10, 5, 0);
  int32_t exact = 0;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 120; ++x) exact += At(x, y) == kGreen;
  EXPECT_GT(exact, 10);

  // The blend of one pixel: coverage 32 lands half-way per channel.
  GlyphRecord g{};
  uint8_t image[4] = {32, 64, 65, 0};
  g.image = image;
  g.width = 4;
  g.height = 1;
  g.pitch = 4;
  g.kind = kGlyphCoverage;
  for (int x = 0; x < 4; ++x) Put(x, 30, 0x0000);
  FontEngineBlendGlyph(dib(), &g, 0, 30, TextClipBox{0, 0, 120, 40}, 0xFFFFFF, 0x0000FF);
  EXPECT_EQ(At(0, 30), uint16_t((15 << 11) | (31 << 5) | 15));
  EXPECT_EQ(At(1, 30), kWhite);
  EXPECT_EQ(At(2, 30), kRed);
  EXPECT_EQ(At(3, 30), 0x0000);

  // A one-bit image is read bit by bit, never past its row bytes.
  uint8_t bits[1] = {0xA0};
  g.image = bits;
  g.width = 3;
  g.pitch = 1;
  g.kind = kGlyphMono;
  for (int x = 0; x < 3; ++x) Put(x, 31, 0x0000);
  FontEngineBlendGlyph(dib(), &g, 0, 31, TextClipBox{0, 0, 120, 40}, 0xFFFFFF, 0);
  EXPECT_EQ(At(0, 31), kWhite);
  EXPECT_EQ(At(1, 31), 0x0000);
  EXPECT_EQ(At(2, 31), kWhite);
}

TEST_F(CanvasTextTest, MissingAndBlankGlyphsDrawTheWhiteSquare) {
  canvas_.SelectFont(16, 0, 0, 0, 0, 0);
  uint16_t square = kMissingGlyphCode;
  int32_t squareWidth = canvas_.GetCharWidthExact(&square);
  ASSERT_GT(squareWidth, 0);
  uint16_t unmapped = 0xE000;
  EXPECT_EQ(canvas_.GetCharWidthExact(&unmapped), squareWidth);

  Text missing(u"\uE000");
  canvas_.DrawTextSimple(&missing.str, 4, 4, 0);
  std::vector<uint16_t> drawn(dib()->biWidth * dib()->biHeight);
  for (int32_t y = 0; y < dib()->biHeight; ++y)
    for (int32_t x = 0; x < dib()->biWidth; ++x) drawn[y * dib()->biWidth + x] = At(x, y);
  DibFill(dib(), 0xFFFFFF, 255);
  Text box(u"\u25A1");
  canvas_.DrawTextSimple(&box.str, 4, 4, 0);
  int32_t ink = 0;
  for (int32_t y = 0; y < dib()->biHeight; ++y)
    for (int32_t x = 0; x < dib()->biWidth; ++x) {
      EXPECT_EQ(drawn[y * dib()->biWidth + x], At(x, y)) << x << "," << y;
      ink += At(x, y) != kWhite;
    }
  EXPECT_GT(ink, 20);
}

// Characters the UI font lacks are drawn in the fallback faces, not as the
// box: Hebrew (Liberation Sans), Arabic and Persian in their joined forms
// (DejaVu Sans, whose work area the glyph engine's arena holds beside the
// UI font's tables) and the iteration mark (Zen Hei). A line
// that changes face every word draws the same pixels once its glyphs are
// cached, when the faces only lend their headers, as it did while each
// change loaded the face.
TEST_F(CanvasTextTest, CharactersTheUiFontLacksTakeTheirFallbackFaces) {
  canvas_.SelectFont(16, 0, 0, 0, 0, 0);
  uint16_t square = kMissingGlyphCode;
  const int32_t squareWidth = canvas_.GetCharWidthExact(&square);
  auto pixels = [&] {
    std::vector<uint16_t> p(size_t(dib()->biWidth * dib()->biHeight));
    for (int32_t y = 0; y < dib()->biHeight; ++y)
      for (int32_t x = 0; x < dib()->biWidth; ++x) p[size_t(y * dib()->biWidth + x)] = At(x, y);
    return p;
  };
  const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (FileExistsHere(dejaVu.c_str()))
    for (uint16_t code : {0x0628, 0xFE91, 0xFEFB, 0xFB58}) {
      FaceCoverage* face = FindFallbackFace(nullptr, FaceClass::kSans, false, false, code);
      ASSERT_NE(face, nullptr) << std::hex << code;
      EXPECT_EQ(FaceCoveragePath(face), dejaVu) << std::hex << code;
    }
  for (char16_t c : {u'\u05E9', u'\uFE91', u'\uFEFB', u'\uFB58', u'\u3005'}) {
    uint16_t code = c;
    if (FindFallbackFace(nullptr, FaceClass::kSans, false, false, code) == nullptr) continue;  // not installed
    DibFill(dib(), 0xFFFFFF, 255);
    Text box(u"\u25A1");
    canvas_.DrawTextSimple(&box.str, 4, 4, 0);
    const std::vector<uint16_t> boxDrawn = pixels();
    DibFill(dib(), 0xFFFFFF, 255);
    Text letter(std::u16string(1, c));
    canvas_.DrawTextSimple(&letter.str, 4, 4, 0);
    EXPECT_NE(pixels(), boxDrawn) << std::hex << code;
    EXPECT_GT(canvas_.GetCharWidthExact(&code), 0) << std::hex << code;
    EXPECT_NE(canvas_.GetCharWidthExact(&code), squareWidth) << std::hex << code;
  }
  GlyphCacheEmpty(engine()->store->cache);
  Text mixed(u"ab \u05E9\u05DC cd \u3005 \uFE91\uFE92\uFE90 ef \u05D5 \uFEFB g");
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.DrawTextSimple(&mixed.str, 2, 4, 0);
  const std::vector<uint16_t> cold = pixels();
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.DrawTextSimple(&mixed.str, 2, 4, 0);
  EXPECT_EQ(pixels(), cold);
  // The holder's own face is back in the engine after each run.
  EXPECT_FALSE(g_FontEngineHolder->faces.borrowed);
}

// Format characters (the zero-width non-joiner of Persian words, direction
// marks, the zero-width no-break space) leave no ink: their faces' blank
// glyphs had drawn the box, and the Liberation faces' marks a bar. Each
// advances as it measures, so the letters after it stay where they were
// measured.
TEST_F(CanvasTextTest, FormatCharactersDrawNothing) {
  canvas_.SelectFont(16, 0, 0, 0, 0, 0);
  auto ink = [&] {
    int32_t n = 0;
    for (int32_t y = 0; y < dib()->biHeight; ++y)
      for (int32_t x = 0; x < dib()->biWidth; ++x) n += At(x, y) != kWhite;
    return n;
  };
  for (char16_t c : {u'\u200B', u'\u200C', u'\u200D', u'\u200E', u'\u200F', u'\u202B', u'\u2060', u'\u2067',
                     u'\uFEFF', u'\u061C'}) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c));
    DibFill(dib(), 0xFFFFFF, 255);
    Text alone(std::u16string(3, c));
    canvas_.DrawTextSimple(&alone.str, 4, 4, 0);
    EXPECT_EQ(ink(), 0);
    // "l", the character, "l": the second l lies one measured width of the
    // character further than after "l" alone.
    DibFill(dib(), 0xFFFFFF, 255);
    Text between(std::u16string(u"l") + c + u"l");
    canvas_.DrawTextSimple(&between.str, 4, 4, 0);
    const int32_t right = RightmostInk();
    DibFill(dib(), 0xFFFFFF, 255);
    Text plain(u"ll");
    canvas_.DrawTextSimple(&plain.str, 4, 4, 0);
    uint16_t code = c;
    EXPECT_EQ(right, RightmostInk() + canvas_.GetCharWidthExact(&code));
  }
}

TEST_F(CanvasTextTest, RunStopsAtTheRightEdge) {
  canvas_.SelectFont(20, 0, 0, 0, 0, 0);
  Text t(u"MMMMMMMMMMMMMMMMMMMM");
  canvas_.DrawTextSimple(&t.str, 0, 5, 0);
  int32_t right = RightmostInk();
  EXPECT_GT(right, 60);
  // Glyphs that would pass the edge are not drawn at all: the last column
  // with ink ends a whole glyph before the edge or at it.
  uint16_t m = 'M';
  int32_t step = canvas_.GetCharWidthExact(&m);
  EXPECT_LT(right, 120);
  EXPECT_LE(120 - right, step + 2);
  // A run that starts past the edge draws nothing.
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.DrawTextSimple(&t.str, 120, 5, 0);
  EXPECT_EQ(Painted(), 0);
}

TEST_F(CanvasTextTest, TurnedTextStepsAlongItsAngle) {
  // Each glyph of a run at an angle steps across and down (or up) the
  // bitmap, so the run's ink covers a slanted band, not one row of glyphs
  // on top of each other.
  Open(120, 120);
  canvas_.SelectFont(16, 0, 0, 0, 0, 45);
  Text t(u"HHHHHH");
  canvas_.DrawTextSimple(&t.str, 30, 60, 0);
  int32_t top = 120, bottom = -1, left = 120, right = -1;
  for (int32_t y = 0; y < 120; ++y)
    for (int32_t x = 0; x < 120; ++x)
      if (At(x, y) != kWhite) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
  ASSERT_GE(bottom, 0);
  EXPECT_GT(bottom - top, 30);
  EXPECT_GT(right - left, 30);
}

TEST_F(CanvasTextTest, UnderlineAndStrikeOutRows) {
  canvas_.SelectFont(16, 0, 1, 1, 0, 0);
  int32_t a = canvas_.GetTextAscent(), d = canvas_.GetTextDescent();
  ASSERT_GT(a, 0);
  ASSERT_GT(d, 0);
  int32_t xTop = 0, xBottom = 0;
  ASSERT_EQ(FontEngineXHeightRows(g_FontEngineHolder, 3, &xTop, &xBottom), 1);
  Text t(u"  ");  // spaces: only the lines have ink
  canvas_.DrawTextSimple(&t.str, 2, 3, 10);
  int32_t underline = 3 + a - 1, strike = (xTop + xBottom) / 2;
  for (int32_t y = 0; y < 40; ++y) {
    bool inked = At(5, y) != kWhite;
    EXPECT_EQ(inked, y == underline || y == strike) << "row " << y;
  }
}

// The strike-out line crosses the lower-case letters at every size, in the
// UI font and in an installed office face whose ascent and descent pass the
// em: there it used to fall on the base line at small sizes, so that a
// struck 'l' read as 'L'.
TEST_F(CanvasTextTest, StrikeOutCrossesTheLowerCaseLettersAtEverySize) {
  std::vector<std::string> faces = {""};
  FaceRequest request;
  request.italic = true;
  FoundFace found;
  if (FindFace(request, &found) && !found.isUiFont && found.faceIndex == 0) faces.push_back(found.path);
  for (const std::string& face : faces) {
    FontEngineSelectFace(g_FontEngineHolder, face.empty() ? nullptr : face.c_str());
    for (int32_t size : {7, 9, 12, 16, 24, 36}) {
      Open(120, 60);
      canvas_.SelectFont(size, 0, 0, 0, 1, 0);
      Text x(u"x");
      canvas_.DrawTextSimple(&x.str, 2, 3, 0);
      int32_t inkTop = -1, inkBottom = -1;
      for (int32_t y = 0; y < 60; ++y)
        for (int32_t col = 0; col < 40; ++col)
          if (At(col, y) != kWhite) {
            if (inkTop < 0) inkTop = y;
            inkBottom = y;
          }
      ASSERT_GE(inkTop, 0) << face << " size " << size;
      Open(120, 60);
      canvas_.SelectFont(size, 0, 0, 1, 1, 0);
      Text blank(u"  ");
      canvas_.DrawTextSimple(&blank.str, 2, 3, 10);
      int32_t strike = -1;
      for (int32_t y = 0; y < 60; ++y)
        if (At(5, y) != kWhite) strike = y;
      EXPECT_GT(strike, inkTop) << face << " size " << size;
      EXPECT_LT(strike, inkBottom) << face << " size " << size;
    }
  }
  FontEngineSelectFace(g_FontEngineHolder, nullptr);
}

// The bold face of the UI font's family shares the UI font's family name and
// is read with it: bold text in the UI font (a sheet cell) draws the bold
// design whether or not a run in the bold face file (slide text) came
// before, in a fresh engine as after one, in either order, and a run in the
// file draws the same after the cell as before it.
TEST_F(CanvasTextTest, BoldInTheUiFontDrawsTheSameWhateverCameBefore) {
  FoundFace bold;
  if (!FindUiBoldFace(false, &bold)) GTEST_SKIP() << "no bold face of the UI font's family is installed";
  const auto drawn = [&](const char* face, int32_t weight) {
    Open(120, 40);
    FontEngineSelectFace(g_FontEngineHolder, face);
    canvas_.SelectFont(16, weight, 0, 0, 0, 0);
    Text text(u"Hill \uD55C");
    canvas_.DrawTextSimple(&text.str, 2, 3, 0);
    std::vector<uint16_t> pixels;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 120; ++x) pixels.push_back(At(x, y));
    return pixels;
  };
  const auto fresh = [&] {
    FontEngineFree(g_FontEngineHolder);
    g_FontEngineHolder = nullptr;
    g_FontEngineHolder = FontEngineGet();
    ASSERT_NE(g_FontEngineHolder, nullptr);
  };
  // The cell first, then the slide.
  fresh();
  const std::vector<uint16_t> cell = drawn(nullptr, 1);
  const std::vector<uint16_t> slide = drawn(bold.path, 1);
  EXPECT_EQ(drawn(nullptr, 1), cell);
  EXPECT_EQ(cell, slide);
  EXPECT_NE(drawn(nullptr, 0), cell);  // regular text stays regular
  // The slide first, then the cell.
  fresh();
  EXPECT_EQ(drawn(bold.path, 1), slide);
  EXPECT_EQ(drawn(nullptr, 1), cell);
  FontEngineSelectFace(g_FontEngineHolder, nullptr);
}

TEST_F(CanvasTextTest, MeasuringRules) {
  canvas_.SelectFont(12, 0, 0, 0, 0, 0);
  uint16_t hangul = 0xAC00, below = 0x7FFF;
  EXPECT_EQ(canvas_.GetCharWidth(&hangul), 12);
  EXPECT_EQ(canvas_.GetCharWidth(&below), canvas_.GetCharWidthExact(&below));
  EXPECT_EQ(canvas_.GetCodeWidth(0x00E9), 12);
  EXPECT_NE(canvas_.GetCharWidthExact(&hangul), 0);

  // Scale 1500: scaled size 18, nominal 12.
  canvas_.SetFontSize(12, 1500);
  EXPECT_EQ(engine()->xSize, 18);
  EXPECT_EQ(engine()->ySize, 12);

  // Angles: 45 goes to the engine as 315; measuring happens unrotated.
  canvas_.SetFontSize(12, 1000);
  uint16_t a = 'A';
  int32_t flat = canvas_.GetCharWidthExact(&a);
  EXPECT_EQ(canvas_.SetTextAngle(45), 0);
  EXPECT_EQ(engine()->angle, 315);
  EXPECT_EQ(canvas_.GetCharWidthExact(&a), flat);
  EXPECT_EQ(engine()->angle, 315);
  EXPECT_EQ(canvas_.SetTextAngle(90), 45);
  EXPECT_EQ(engine()->angle, 90);
  canvas_.SetTextAngle(0);
  EXPECT_EQ(canvas_.SetTextAngle(0), 0);

  EXPECT_EQ(canvas_.SetTextColor(0x123456), 0u);
  EXPECT_EQ(canvas_.SetTextColorRgb(1, 2, 3), 0x123456u);
  EXPECT_EQ(canvas_.textColor, 0x030201u);
}

TEST_F(CanvasTextTest, LatinAndHangulLineMatchesItsPicture) {
  BitmapFree(&holder_);
  Open(320, 36);
  canvas_.SelectFont(20, 0, 0, 0, 0, 0);
  canvas_.SetTextColorRgb(20, 40, 160);
  Text t(u"Paperlantern \uD55C\uAE00 \uBB38\uC11C 2026");
  canvas_.DrawTextSimple(&t.str, 4, 6, 0);
  std::string fixture = std::string(PL_TEST_DATA_DIR) + "/fonts/nanum_line.png";
  const char* regenerate = std::getenv("PL_REGENERATE_FIXTURES");
  if (regenerate && *regenerate == '1') {
    ASSERT_EQ(DibWritePng(dib(), fixture.c_str()), 1);
    GTEST_SKIP() << "wrote " << fixture;
  }
  std::string actual = ::testing::TempDir() + "nanum_line_actual.png";
  ASSERT_EQ(DibWritePng(dib(), actual.c_str()), 1);
  uint32_t w1, h1, w2, h2;
  std::vector<uint8_t> want, got;
  ASSERT_TRUE(ReadRgb(fixture, &w1, &h1, &want)) << "missing fixture " << fixture;
  ASSERT_TRUE(ReadRgb(actual, &w2, &h2, &got));
  ASSERT_EQ(w1, w2);
  ASSERT_EQ(h1, h2);
  size_t differing = 0;
  for (size_t i = 0; i < want.size(); ++i) differing += want[i] != got[i];
  EXPECT_EQ(differing, 0u) << "see " << actual;
  std::remove(actual.c_str());
}

}  // namespace

TEST_F(CanvasTextTest, TurnedRunsKeepTheirGlyphsOnOneLineAndTheirLength) {
  // The glyphs turn clockwise by the angle, and so does the run: its ink
  // lies in a band no wider than the font along the turned baseline, as
  // long as the run measures upright, starting at the point it is drawn at.
  constexpr int32_t kSide = 320, kAt = 160, kSize = 16;
  Open(kSide, kSide);
  Text t(u"HHHHHHHHHH");
  canvas_.SelectFont(kSize, 0, 0, 0, 0, 0);
  const int32_t width = canvas_.GetTextWidthExact(&t.str);
  const int32_t baseline = canvas_.GetTextBaseline();
  ASSERT_GT(width, 60);
  ASSERT_GT(baseline, kSize / 2);
  ASSERT_LE(baseline, kSize);
  for (int32_t angle : {30, 90, 150, 180, 270, 315}) {
    DibFill(dib(), 0xFFFFFF, 255);
    canvas_.SetTextAngle(uint16_t(angle));
    canvas_.DrawTextSimple(&t.str, kAt, kAt, 0);
    canvas_.SetTextAngle(0);
    const double r = angle * 3.14159265358979 / 180, dx = std::cos(r), dy = std::sin(r);
    double alongMin = 1e9, alongMax = -1e9, acrossMin = 1e9, acrossMax = -1e9;
    int32_t n = 0;
    for (int32_t y = 0; y < kSide; ++y)
      for (int32_t x = 0; x < kSide; ++x) {
        if (At(x, y) == kWhite) continue;
        // From the glyphs' origin, straight below the point.
        const double ox = x - kAt, oy = y - (kAt + baseline);
        const double along = ox * dx + oy * dy, across = -ox * dy + oy * dx;
        alongMin = std::min(alongMin, along), alongMax = std::max(alongMax, along);
        acrossMin = std::min(acrossMin, across), acrossMax = std::max(acrossMax, across);
        ++n;
      }
    ASSERT_GT(n, 100) << angle;
    EXPECT_GT(alongMin, -3) << angle;
    EXPECT_LT(alongMax, width + 3) << angle;
    EXPECT_GT(alongMax, width - kSize) << angle;
    // Capitals stand on the baseline: all ink lies above it (the negative
    // side), within the font's size.
    EXPECT_GT(acrossMin, -kSize - 2) << angle;
    EXPECT_LT(acrossMax, 3) << angle;
  }
}

TEST_F(CanvasTextTest, TurnedUnderlineAndStrikeOutRunAlongTheRun) {
  // Spaces leave only the lines: each lies along the turned baseline, as
  // long as the run, at the offset it keeps from an upright baseline.
  constexpr int32_t kSide = 200, kAt = 100, kSize = 16, kExtra = 40;
  Open(kSide, kSide);
  Text t(u"    ");
  canvas_.SelectFont(kSize, 0, 1, 0, 0, 0);
  const int32_t length = kExtra + canvas_.GetTextWidthExact(&t.str);
  const int32_t baseline = canvas_.GetTextBaseline();
  int32_t xTop = 0, xBottom = 0;
  ASSERT_EQ(FontEngineXHeightRows(g_FontEngineHolder, 0, &xTop, &xBottom), 1);
  struct Case {
    uint8_t underline, strikeOut;
    int32_t offset;  // below the baseline
  };
  const Case cases[] = {{1, 0, canvas_.GetTextAscent() - 1 - baseline}, {0, 1, (xTop + xBottom) / 2 - baseline}};
  for (const Case& c : cases)
    for (int32_t angle : {30, 90, 150, 180, 270, 315}) {
      DibFill(dib(), 0xFFFFFF, 255);
      canvas_.SelectFont(kSize, 0, c.underline, c.strikeOut, 0, uint16_t(angle));
      canvas_.DrawTextSimple(&t.str, kAt, kAt, kExtra);
      canvas_.SetTextAngle(0);
      const double r = angle * 3.14159265358979 / 180, dx = std::cos(r), dy = std::sin(r);
      double alongMin = 1e9, alongMax = -1e9;
      int32_t n = 0, off = 0;
      for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
          if (At(x, y) == kWhite) continue;
          const double ox = x - kAt, oy = y - (kAt + baseline);
          const double along = ox * dx + oy * dy, across = -ox * dy + oy * dx;
          alongMin = std::min(alongMin, along), alongMax = std::max(alongMax, along);
          if (std::abs(across - c.offset) > 1.5) ++off;
          ++n;
        }
      ASSERT_GT(n, length / 2) << angle;
      EXPECT_EQ(off, 0) << angle << " underline " << int(c.underline);
      EXPECT_NEAR(alongMin, 0, 1.5) << angle;
      EXPECT_NEAR(alongMax, length, 1.5) << angle;
    }
}

// Cell widths against the glyph engine's own measure of the same character,
// size and style, with the UI font; the fixed widths of East Asian text,
// spaces, symbols and control characters.
#include <gtest/gtest.h>

#include <cstdio>

#include "graphics/text/font_engine_holder.h"
#include "graphics/text/shaping.h"
#include "richtext/engine/font_table.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/labels.h"
#include "support/doc_tree_builder.h"
#include "support/ui_font_finder.h"

namespace {

const uint16_t kKoreanFace[] = {0xC11C, 0xC6B8, 0xB3C4, 0xC2DC, 0};
const uint16_t kOtherFace[] = {'B', 'a', 't', 'a', 'n', 'g', 0};

// A font record of the engine's table with a face name.
int32_t AddFace(DocEngine* engine, const uint16_t* name) {
  uint8_t record[kFontRecordSize] = {};
  for (int32_t i = 0; name[i]; i++) {
    record[kFontRecordNameOffset + 2 * i] = uint8_t(name[i]);
    record[kFontRecordNameOffset + 2 * i + 1] = uint8_t(name[i] >> 8);
  }
  return engine->fonts.Append(record);
}

class CellWidthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_RuntimeHooks.uiFontFinder = TestUiFontFile;
    FILE* f = std::fopen(TestUiFontFile(), "rb");
    if (!f) GTEST_SKIP() << "no UI font beside the tests";
    std::fclose(f);
    g_FontEngineHolder = FontEngineGet();
    ASSERT_NE(g_FontEngineHolder, nullptr);
    AddFace(b.engine, kOtherFace);
    koreanFace = uint16_t(AddFace(b.engine, kKoreanFace));
    CharFormatInit(&format);
  }
  void TearDown() override {
    if (g_FontEngineHolder) FontEngineFree(g_FontEngineHolder);
    g_FontEngineHolder = nullptr;
    g_RuntimeHooks.uiFontFinder = nullptr;
  }
  // The glyph engine's own width in twips at points and style.
  static int32_t Direct(uint16_t code, int32_t points, bool bold, bool italic) {
    FontEngineSetFont(g_FontEngineHolder, points, bold, italic, 0, 0, 0, 1000);
    int32_t w = FontEngineCodeWidth(g_FontEngineHolder, code);
    return (w ? w : points / 2) * 20;
  }
  int32_t Width(uint16_t code, const DocCellArray* cells = nullptr, int32_t index = 0) {
    return DocEngineCharWidthTwips(b.engine, &format, code, nullptr, cells, index);
  }
  DocNode* Line(const std::u16string& text) {
    DocFrame* col = DocTreeBuilder::Column(b.AddPage(1), 0);
    return DocTreeBuilder::AddText(col, text)[0];
  }

  DocTreeBuilder b;
  CharFormat format;
  uint16_t koreanFace = 0;
};

TEST_F(CellWidthTest, TextMeasuresAsTheGlyphEngineDoes) {
  struct Case {
    uint16_t code;
    uint16_t size;
    uint16_t style;
  } cases[] = {
      {'A', 200, 0}, {'W', 240, kAttrBold}, {'g', 180, kAttrItalic}, {'m', 200, kAttrBold | kAttrItalic},
      {'x', 200, kAttrSuperscript}, {0x3131, 200, 0},  // a Hangul letter, not a syllable
      {0xE000, 200, 0},  // private use: a code-page range test would call it double-byte
      {'.', 10, 0},      // below one point: one point
  };
  for (const Case& c : cases) {
    format.eastAsianSize = c.size;
    format.attributes = c.style;
    int32_t points = c.size / 20 < 1 ? 1 : c.size / 20;
    if (c.style & kAttrScriptBits) points = points / 2 < 1 ? 1 : points / 2;
    EXPECT_EQ(Width(c.code), Direct(c.code, points, c.style & kAttrBold, c.style & kAttrItalic))
        << std::hex << c.code;
    EXPECT_EQ(g_MeasureSize, c.size);
  }
}

TEST_F(CellWidthTest, HangulSyllablesAndIdeographsAreTheCharacterSize) {
  for (uint16_t code : {0xAC00, 0xCA00, 0xD7A3, 0x4E00, 0x9FA5, 0xF900}) {
    EXPECT_EQ(Width(code), 200) << std::hex << code;
  }
  format.attributes = kAttrSubscript;
  EXPECT_EQ(Width(0xAC00), 100);
  format.attributes = 0;
  format.eastAsianScale = 50;
  EXPECT_EQ(Width(0xAC00), 100);
  format.eastAsianScale = 0;
  format.eastAsianSize = 5;
  EXPECT_EQ(Width(0xAC00), kMinWideWidth);
  // The Korean face stands at 81 percent.
  format.eastAsianSize = 200;
  format.eastAsianFont = koreanFace;
  EXPECT_EQ(Width(0xAC00), 162);
  format.eastAsianScale = 200;
  EXPECT_EQ(Width(0xAC00), 200 * 162 / 100);
}

TEST_F(CellWidthTest, SpacesByTheirNeighbours) {
  DocNode* latin = Line(u"a b");
  DocNode* hangul = Line(u"\uAC00 \uB098");
  int32_t glyphSpace = Direct(' ', 10, false, false);
  b.engine->flags = kEngineWordDocument | kEngineWidthBalance;
  EXPECT_EQ(Width(' ', latin->cells, 1), glyphSpace);
  EXPECT_EQ(Width(' ', hangul->cells, 1), 100);
  // Without a Word document: wide next to a wide character or at an end.
  b.engine->flags = 0;
  EXPECT_EQ(Width(' ', latin->cells, 1), glyphSpace);
  EXPECT_EQ(Width(' ', hangul->cells, 1), 100);
  EXPECT_EQ(Width(' ', latin->cells, 0), 100);
  EXPECT_EQ(Width(' '), 100);
  b.engine->flags = kEngineWordDocument;
  EXPECT_EQ(Width(' ', hangul->cells, 1), glyphSpace);
  // Web documents: half, or a quarter with the style bit.
  b.engine->documentKind = kDocKindFixedSpaces;
  EXPECT_EQ(Width(' '), 100);
  format.attributes = 0x10;
  EXPECT_EQ(Width(' '), 50);
}

TEST_F(CellWidthTest, ThaiAfterItsPreviousCharacterAndCombiningMarks) {
  // A tone mark after a consonant takes no room; the consonant its own.
  DocNode* thai = Line(u"\u0E01\u0E48\u0E33");
  FontEngineSetFont(g_FontEngineHolder, 10, 0, 0, 0, 0, 0, 1000);
  for (int32_t i = 0; i < 3; i++) {
    uint16_t code = thai->CellAt(i)->code;
    uint16_t previous = i ? thai->CellAt(i - 1)->code : 0;
    FontEngineSetFont(g_FontEngineHolder, 10, 0, 0, 0, 0, 0, 1000);
    int32_t expected = ThaiCharAdvance(previous, code, FontEngineCodeWidth(g_FontEngineHolder, code)) * 20;
    EXPECT_EQ(Width(code, thai->cells, i), expected) << i;
  }
  EXPECT_EQ(Width(0x0E48, thai->cells, 1), 0);
  // A combining mark is a quarter of the point size.
  format.eastAsianSize = 240;
  EXPECT_EQ(Width(0x0301), 12 / 4 * 20);
}

TEST_F(CellWidthTest, ControlsSymbolsAndCells) {
  EXPECT_EQ(Width(9), 0);
  EXPECT_EQ(Width(10), 0);
  EXPECT_EQ(Width(11), 0);
  EXPECT_EQ(Width(12), kFormFeedWidth);
  format.subKind = 0x80;
  DocCell cell = {0, 39100};
  EXPECT_EQ(DocEngineCharWidthTwips(b.engine, &format, 39100, &cell, nullptr, 0), 200);
  EXPECT_EQ(cell.code, 51064);
  cell.code = 40379;
  EXPECT_EQ(DocEngineCharWidthTwips(b.engine, &format, 40379, &cell, nullptr, 0), 100);
  EXPECT_EQ(cell.code, '-');

  // Through a node: text cells, an in-line object, an anchor of nothing.
  DocNode* node = Line(u"A");
  DocFrame* picture = DocFrameNew(kFrameRect);
  RectSet(&picture->rect, 0, 0, 1000, 500);
  picture->padLeft = picture->padRight = 30;
  picture->flags |= 0x300;
  b.engine->anchoredFrames->Append(picture);
  DocCell anchor;
  DocCellMake(&anchor, uint16_t(picture->id), 0, kCellAnchor, 0);
  DocCellArrayAppend(node->cells, &anchor);
  DocCell nothing;
  DocCellMake(&nothing, 999, 0, kCellAnchor, 0);
  DocCellArrayAppend(node->cells, &nothing);
  EXPECT_EQ(DocEngineCellWidthAt(b.engine, node, 0), Direct('A', 10, false, false));
  EXPECT_EQ(DocEngineCellWidthAt(b.engine, node, 1), 1060);
  EXPECT_EQ(DocEngineCellHeight(b.engine, node, 1), 500);
  EXPECT_EQ(DocEngineCellWidthAt(b.engine, node, 2), 0);
  EXPECT_EQ(DocEngineCellHeight(b.engine, node, 0), 200);
  EXPECT_EQ(DocEngineCellWidthAt(b.engine, node, 3), 0);
}

TEST_F(CellWidthTest, PageFieldsShowThePageInLayout) {
  for (int i = 0; i < 4; i++) b.AddPage(1);
  LayoutMetrics metrics;
  LayoutMetricsInit(&metrics);
  metrics.layoutPage = 4;
  g_LayoutMetrics = &metrics;
  format.subKind = kTextPageField;
  DocCell field = {0, kRomanUpperStyle};
  EXPECT_EQ(DocEngineFieldWidth(b.engine, &format, &field), DocEngineMeasureByteLabel(b.engine, "IV", 200, 0));
  format.subKind = kTextZeroWidthField;
  EXPECT_EQ(DocEngineFieldWidth(b.engine, &format, &field), 0);
  g_LayoutMetrics = nullptr;
}

TEST_F(CellWidthTest, LabelsMeasureTheirUnits) {
  const uint16_t label[] = {'1', ' ', ')', 0};
  int32_t expected = Direct('1', 10, true, false) + 100 + Direct(')', 10, true, false);
  EXPECT_EQ(DocEngineMeasureLabel(b.engine, label, 200, 0x20), expected);
  EXPECT_EQ(DocEngineMeasureByteLabel(b.engine, "1 )", 200, 0x20), expected);
  EXPECT_EQ(DocEngineMeasureLabel(b.engine, nullptr, 200, 0), 0);
}

}  // namespace

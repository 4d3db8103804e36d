// Cell widths: Latin text by the linear advances of a face of its font's
// class, weight and slant, in twips; the fixed widths of East Asian text,
// spaces, symbols and control characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fonts/engine/face_coverage.h"
#include "fonts/engine/face_finder.h"
#include "graphics/text/font_engine_holder.h"
#include "graphics/text/shaping.h"
#include "richtext/engine/font_table.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/face_metrics.h"
#include "richtext/ops/labels.h"
#include "support/doc_tree_builder.h"
#include "runtime/port/port.h"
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

// The advance widths of the common office faces (per 1000 of the em), which
// the installed metric-compatible faces share.
TEST_F(CellWidthTest, TextMeasuresWithTheLinearAdvancesOfItsFontsFace) {
  const uint16_t times[] = {'T', 'i', 'm', 'e', 's', ' ', 'N', 'e', 'w', ' ', 'R', 'o', 'm', 'a', 'n', 0};
  const uint16_t arial[] = {'A', 'r', 'i', 'a', 'l', 0};
  const uint16_t courier[] = {'C', 'o', 'u', 'r', 'i', 'e', 'r', ' ', 'N', 'e', 'w', 0};
  const uint16_t serif = uint16_t(AddFace(b.engine, times));
  const uint16_t sans = uint16_t(AddFace(b.engine, arial));
  const uint16_t fixed = uint16_t(AddFace(b.engine, courier));
  FaceRequest request;
  request.faceClass = FaceClass::kSerif;
  FoundFace found;
  if (!FindFace(request, &found) || found.isUiFont || !std::strstr(found.path, "Liberation"))
    GTEST_SKIP() << "the metric-compatible faces are not installed";
  struct Case {
    uint16_t font;
    uint16_t code;
    uint16_t size;
    uint16_t style;
    int32_t perThousand;  // the face's advance
  } cases[] = {
      {serif, 'A', 200, 0, 722},    {serif, 'i', 240, 0, 278},          {serif, 'A', 200, kAttrItalic, 611},
      {sans, 'A', 200, 0, 667},     {sans, 'A', 200, kAttrBold, 722},   {sans, 'm', 2400, 0, 833},
      {fixed, 'i', 200, 0, 600},    {fixed, 'W', 200, kAttrBold, 600},  {sans, 'x', 200, kAttrSuperscript, 500},
  };
  for (const Case& c : cases) {
    format.latinFont = format.eastAsianFont = c.font;
    format.eastAsianSize = c.size;
    format.attributes = c.style;
    const int32_t size = (c.style & kAttrScriptBits) ? c.size / 2 : c.size;
    EXPECT_NEAR(Width(c.code), size * c.perThousand / 1000, 1 + size / 200) << std::hex << c.code;
    EXPECT_EQ(g_MeasureSize, c.size);
  }
  // A font index past the table measures as the first font.
  format.attributes = 0;
  format.eastAsianSize = 200;
  format.latinFont = format.eastAsianFont = 0;
  const int32_t first = Width('A');
  format.latinFont = format.eastAsianFont = 999;
  EXPECT_EQ(Width('A'), first);
  // Widths grow with the size, never by a screen's whole pixels.
  format.latinFont = format.eastAsianFont = sans;
  format.eastAsianSize = 210;
  EXPECT_NEAR(Width('A'), 210 * 667 / 1000, 1);
}

// A character the run's face lacks measures in the fallback face that draws
// it: Arabic in a Times-like face is measured in DejaVu Sans, in its
// isolated form, not as the box; Hebrew stays in the Latin font's face,
// which has it, not in the East Asian font's. Boxes wider than the letters
// ran a document of mixed scripts to many more pages.
TEST_F(CellWidthTest, CharactersTheFaceLacksMeasureInTheirFallbackFace) {
  const uint16_t times[] = {'T', 'i', 'm', 'e', 's', ' ', 'N', 'e', 'w', ' ', 'R', 'o', 'm', 'a', 'n', 0};
  const uint16_t serif = uint16_t(AddFace(b.engine, times));
  const std::string folder = PortFontFolder(0) ? PortFontFolder(0) : "";
  const std::string dejaVu = folder + "/truetype/dejavu/DejaVuSans.ttf";
  const std::string liberation = folder + "/truetype/liberation2/LiberationSerif-Regular.ttf";
  FaceMetrics sans, latin;
  if (!FaceMetricsLoad(dejaVu.c_str(), 0, &sans) || !FaceMetricsLoad(liberation.c_str(), 0, &latin))
    GTEST_SKIP() << "fonts-dejavu-core or fonts-liberation2 is not installed";
  format.latinFont = serif;
  format.eastAsianFont = koreanFace;
  format.latinSize = format.eastAsianSize = 240;
  constexpr uint16_t kBeh = 0x0628, kBehIsolated = 0xFE8F, kAlef = 0x05D0, kPrivateUse = 0xE123;
  EXPECT_EQ(Width(kAlef), FaceMetricsAdvanceTwips(&latin, kAlef, 240));
  // Arabic takes DejaVu Sans, the first face of the fallback order that has
  // it (the glyph engine's work area is made for it).
  FaceCoverage* arabic = FindFallbackFace(FaceCoverageOf(liberation.c_str(), 0), FaceClass::kSerif, false, false,
                                          kBehIsolated);
  ASSERT_NE(arabic, nullptr);
  EXPECT_EQ(std::string(FaceCoveragePath(arabic)), dejaVu);
  EXPECT_EQ(Width(kBeh), FaceMetricsAdvanceTwips(&sans, kBehIsolated, 240));
  EXPECT_GT(FaceMetricsAdvanceTwips(&sans, kBehIsolated, 240), 0);
  EXPECT_NE(Width(kBeh), Width(kPrivateUse));
  FaceMetricsFree(&sans);
  FaceMetricsFree(&latin);
}

// Arabic letters measure in the forms they are drawn in, joined with their
// neighbours in the run: beh initial is a third of beh isolated, so words
// measured letter by letter in isolated forms ran far too wide. A lam-alef is
// one ligature, measured at the alef; harakat between letters (a shadda
// and its vowel) keep them joined; a tatweel joins the letters on both sides
// (it had broken the join); lone marks and a lam at the end measure as drawn.
TEST_F(CellWidthTest, ArabicWordsMeasureInTheirJoinedForms) {
  const uint16_t times[] = {'T', 'i', 'm', 'e', 's', ' ', 'N', 'e', 'w', ' ', 'R', 'o', 'm', 'a', 'n', 0};
  const uint16_t serif = uint16_t(AddFace(b.engine, times));
  const std::string folder = PortFontFolder(0) ? PortFontFolder(0) : "";
  FaceMetrics sans;
  if (!FaceMetricsLoad((folder + "/truetype/dejavu/DejaVuSans.ttf").c_str(), 0, &sans))
    GTEST_SKIP() << "fonts-dejavu-core is not installed";
  format.latinFont = serif;
  format.eastAsianFont = koreanFace;
  format.latinSize = format.eastAsianSize = 240;
  struct Case {
    const char16_t* text;
    std::u16string drawn;  // the characters drawn, lam-alef as one
  } cases[] = {
      {u"\u0628\u064A\u062A", u"\uFE91\uFEF4\uFE96"},                // beh yeh teh
      {u"\u0644\u0627", u"\uFEFB"},                                   // lam alef
      {u"\u0633\u0644\u0627\u0645", u"\uFEB3\uFEFC\uFEE1"},         // seen, lam-alef final, meem
      {u"\u0644\u064E\u0623", u"\u064E\uFEF7"},                      // lam, fatha, alef with hamza
      {u"\u0628\u064E\u064A\u062A", u"\uFE91\u064E\uFEF4\uFE96"},   // a haraka inside
      {u"\u0628\u0651\u064E\u064A", u"\uFE91\u0651\u064E\uFEF2"},   // a shadda and its vowel
      {u"\u0628\u0644\u0651\u064E\u0627", u"\uFE91\u0651\u064E\uFEFC"},  // lam-alef over both
      {u"\u0628\u0640\u0628", u"\uFE91\u0640\uFE90"},                // tatweel: joined on both sides
      {u"\u0643\u0640\u062A\u0640\u0627\u0628", u"\uFEDB\u0640\uFE98\u0640\uFE8E\uFE8F"},  // kaf, teh, alef
      {u"\u0644\u0640\u0627", u"\uFEDF\u0640\uFE8E"},                // lam, tatweel, alef: no ligature
      {u"\u0628\u0644", u"\uFE91\uFEDE"},                            // lam at the end
      {u"\u0644", u"\uFEDD"},                                         // a lone lam
      {u"\u064E", u"\u064E"},                                         // a lone mark
      {u"\u0627\u0644", u"\uFE8D\uFEDD"},                            // alef joins no letter after it
  };
  for (const Case& c : cases) {
    DocNode* node = Line(c.text);
    ASSERT_NE(node, nullptr);
    int32_t measured = 0;
    const int32_t length = int32_t(std::u16string(c.text).size());
    ASSERT_GE(node->CellCount(), length);
    for (int32_t i = 0; i < length; i++) measured += Width(node->CellAt(i)->code, node->cells, i);
    int32_t expected = 0;
    for (char16_t d : c.drawn) expected += FaceMetricsAdvanceTwips(&sans, d, 240);
    EXPECT_EQ(measured, expected) << "case " << (&c - cases);
  }
  // Joined forms, not the isolated ones.
  int32_t isolated = 0;
  for (char16_t d : u"\uFE8F\uFEF1\uFE95") isolated += d ? FaceMetricsAdvanceTwips(&sans, d, 240) : 0;
  DocNode* word = Line(u"\u0628\u064A\u062A");
  int32_t joined = 0;
  for (int32_t i = 0; i < 3; i++) joined += Width(word->CellAt(i)->code, word->cells, i);
  EXPECT_LT(joined, isolated);
  FaceMetricsFree(&sans);
}

TEST_F(CellWidthTest, ABelowOnePointSizeMeasuresAtOnePoint) {
  format.eastAsianSize = 10;
  const int32_t tiny = Width('.');
  format.eastAsianSize = 20;
  EXPECT_EQ(tiny, Width('.'));
  EXPECT_GT(tiny, 0);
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
  b.engine->flags = kEngineWordDocument;
  const int32_t faceSpace = Width(' ', latin->cells, 1);
  EXPECT_GT(faceSpace, 0);
  EXPECT_LT(faceSpace, 100);  // a face's space is narrower than half the size
  b.engine->flags = kEngineWordDocument | kEngineWidthBalance;
  EXPECT_EQ(Width(' ', latin->cells, 1), faceSpace);
  EXPECT_EQ(Width(' ', hangul->cells, 1), 100);
  // Plain text: half the size wherever the space stands, so that lines do
  // not depend on where nodes end.
  b.engine->flags = 0;
  EXPECT_EQ(Width(' ', latin->cells, 1), 100);
  EXPECT_EQ(Width(' ', hangul->cells, 1), 100);
  EXPECT_EQ(Width(' ', latin->cells, 0), 100);
  EXPECT_EQ(Width(' '), 100);
  const int32_t glyphSpace = faceSpace;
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
  EXPECT_EQ(DocEngineCellWidthAt(b.engine, node, 0), Width('A'));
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
  // In the first font's face, bold by the label bit.
  format.attributes = kAttrBold;
  int32_t expected = Width('1') + 100 + Width(')');
  EXPECT_EQ(DocEngineMeasureLabel(b.engine, label, 200, 0x20), expected);
  EXPECT_EQ(DocEngineMeasureByteLabel(b.engine, "1 )", 200, 0x20), expected);
  EXPECT_EQ(DocEngineMeasureLabel(b.engine, nullptr, 200, 0), 0);
}

}  // namespace

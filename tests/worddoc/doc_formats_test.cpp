// Converting .doc properties into the engine's interned formats.
#include <gtest/gtest.h>

#include "worddoc/converter/doc_formats.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/sprm.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/format_table.h"

namespace {

struct Formats : ::testing::Test {
  void SetUp() override {
    DocCurrentPropsReset();
    ChpPropsInit(&chp);
    PapPropsInit(&pap);
    SepPropsInit(&sep);
    context.section = &sep;
    context.defaultTab = 720;
  }
  void TearDown() override { DocCurrentPropsRelease(); }
  ChpProps chp;
  PapProps pap;
  SepProps sep;
  DocFormatContext context{};
};

TEST_F(Formats, IndentsOfHangingParagraphs) {
  struct Case {
    int32_t first, left, wantLeft;
  };
  const Case cases[] = {{-360, 720, 360}, {-360, 400, 0}, {-360, 420, 60}, {-360, 360, 0}, {200, 720, 720}};
  for (const Case& c : cases) {
    pap.firstLineIndent = c.first;
    pap.leftIndent = c.left;
    ParaFormat pf;
    ParaFormatInitDefault(&pf);
    DocPapToParaFormat(&context, &pf, &pap);
    EXPECT_EQ(pf.leftIndent, c.wantLeft) << c.left;
    EXPECT_EQ(pf.firstIndent, c.first);
  }
}

// A right-to-left paragraph is laid out from its start: it takes the
// alignment counted from there (sprmPJc), else the Word 97 one (from the
// left) with its sides swapped; a left-to-right one keeps the Word 97 one.
TEST_F(Formats, RightToLeftParagraphsAlignFromTheirStart) {
  struct Case {
    uint8_t rightToLeft, jc, logicalSet, logical;
    uint8_t align;  // the format's: 0 left, 1 right, 2 centre, 3 justified
  };
  const Case cases[] = {
      {1, 2, 1, 0, 0}, {1, 0, 1, 2, 1}, {1, 2, 0, 0, 0}, {1, 0, 0, 0, 1},
      {1, 1, 0, 0, 2}, {1, 3, 0, 0, 3}, {0, 2, 1, 0, 1}, {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    pap.rightToLeft = c.rightToLeft;
    pap.jc = c.jc;
    pap.logicalJcSet = c.logicalSet;
    pap.logicalJc = c.logical;
    ParaFormat pf;
    ParaFormatInitDefault(&pf);
    DocPapToParaFormat(&context, &pf, &pap);
    EXPECT_EQ(pf.flags & kParaAlignMask, c.align) << int(c.rightToLeft) << " " << int(c.jc) << " " << int(c.logicalSet);
    EXPECT_EQ(pf.paraExtra, c.rightToLeft);
  }
}

// Indents given only in the later forms (as LibreOffice writes .doc files)
// stand where the Word 97 forms are missing; a Word 97 form wins.
TEST_F(Formats, IndentsOfTheLaterFormsStandWhereTheOldAreMissing) {
  DocCurrentPropsReset();
  auto apply = [](uint16_t code, int16_t v) {
    const uint8_t bytes[2] = {uint8_t(v & 0xFF), uint8_t(uint16_t(v) >> 8)};
    ApplySprm(code, SprmOperand{bytes, 2});
  };
  apply(0x845E, 1440);
  apply(0x845D, 720);
  apply(0x8460, -360);
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  DocPapToParaFormat(&context, &pf, g_DocCur.pap);
  EXPECT_EQ(pf.leftIndent, 1080);
  EXPECT_EQ(pf.firstIndent, -360);
  EXPECT_EQ(pf.rightIndent, 720);
  apply(0x840F, 400);
  apply(0x840E, 100);
  DocPapToParaFormat(&context, &pf, g_DocCur.pap);
  // 400 less the hanging 360 of the later form: within a small indent, 0.
  EXPECT_EQ(pf.leftIndent, 0);
  EXPECT_EQ(pf.rightIndent, 100);
}

// Complex-script text takes the run's complex-script size, bold, italic and
// face; the run's own bold and italic leave it plain.
TEST_F(Formats, ComplexScriptTextTakesItsOwnSizeBoldItalicAndFace) {
  chp.size = 24;
  chp.bold = chp.italic = 1;
  chp.asciiFont = chp.farEastFont = 3;
  ChpProps complex;
  DocComplexScriptChp(&chp, &complex);
  EXPECT_EQ(complex.size, 24);
  EXPECT_EQ(complex.bold, 0);
  EXPECT_EQ(complex.italic, 0);
  EXPECT_EQ(complex.asciiFont, 3);
  chp.complexSize = 40;
  chp.boldComplex = 1;
  chp.italicComplex = 0x81;
  chp.complexFont = 5;
  chp.complexFontSet = 1;
  DocComplexScriptChp(&chp, &complex);
  EXPECT_EQ(complex.size, 40);
  EXPECT_EQ(complex.bold, 1);
  EXPECT_EQ(complex.italic, 1);
  EXPECT_EQ(complex.asciiFont, 5);
  EXPECT_EQ(complex.farEastFont, 5);
  // Which characters take them: Hebrew and Arabic letters in any run,
  // every character of a right-to-left run.
  EXPECT_TRUE(DocUsesComplexScript(&chp, 0x05D0));
  EXPECT_TRUE(DocUsesComplexScript(&chp, 0x0628));
  EXPECT_FALSE(DocUsesComplexScript(&chp, u'a'));
  EXPECT_FALSE(DocUsesComplexScript(&chp, u'1'));
  chp.rightToLeft = 1;
  EXPECT_TRUE(DocUsesComplexScript(&chp, u'1'));
}

TEST_F(Formats, CharacterFields) {
  chp.spacing = 20;
  chp.size = 20;
  chp.bold = 1;
  chp.superSub = 2;
  CharFormat cf;
  CharFormatInit(&cf);
  DocChpToCharFormat(&context, &cf, &chp);
  EXPECT_EQ(cf.letterSpacing, 20);
  EXPECT_EQ(cf.latinSize, 200);
  EXPECT_EQ(cf.attributes, kAttrBold | kAttrSubscript);
  EXPECT_EQ(cf.color, 0);  // automatic
  // Automatic text on dark shading turns white.
  chp.hasShading = 1;
  chp.shading = {kDocAutoColour, 1, 0};
  DocChpToCharFormat(&context, &cf, &chp);
  EXPECT_EQ(cf.hasBackColor, 1);
  EXPECT_EQ(cf.color, 0xFFFFFF);
  // On a dark paragraph shading too.
  chp.hasShading = 0;
  pap.hasShading = 1;
  pap.shading = {kDocAutoColour, 13, 0};
  context.paragraph = &pap;
  DocChpToCharFormat(&context, &cf, &chp);
  EXPECT_EQ(cf.color, 0xFFFFFF);
  chp.colourIndex = 6;
  DocChpToCharFormat(&context, &cf, &chp);
  EXPECT_EQ(cf.color, 0x0000FF);
  chp.spacing = -1;
  chp.size = 200;
  DocChpToCharFormat(&context, &cf, &chp);
  EXPECT_EQ(cf.letterSpacing, -2);
}

TEST_F(Formats, BordersTabsAndAlignment) {
  pap.borders[kBorderTop].kind = 1;
  pap.borders[kBorderTop].shadow = 1;
  pap.borders[kBorderTop].width = 12;
  pap.jc = 1;
  pap.ilfo = 1;
  pap.leftIndent = 720;
  pap.firstLineIndent = -360;
  pap.tabCount = 4;
  for (int i = 0; i < 4; i++) {
    pap.tabPositions[i] = int16_t(1000 * (i + 1));
    pap.tabs[i].leader = 1;
    pap.tabs[i].alignment = 1;
  }
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  DocPapToParaFormat(&context, &pf, &pap);
  EXPECT_EQ(pf.borderSides, 0x2F);
  EXPECT_EQ(pf.borderWidth, 20);
  EXPECT_EQ(pf.flags & kParaAlignMask, 2);
  // A list paragraph: its two list tabs, then the PAP tabs from the third on.
  EXPECT_EQ(pf.tabPos[0], 720);
  EXPECT_EQ(pf.tabPos[1], 360);
  EXPECT_EQ(pf.tabPos[2], 3000);
  EXPECT_EQ(pf.tabPos[3], 4000);
  EXPECT_EQ(pf.tabLeader[2], '.');
  EXPECT_EQ(pf.tabKind[2], 2);
  EXPECT_EQ(pf.defaultTab, 720);
}

TEST_F(Formats, InterningReusesEqualFormats) {
  auto* engine = new DocEngine();
  context.engine = engine;
  uint16_t a = DocInternChp(&context, &chp);
  uint16_t b = DocInternChp(&context, &chp);
  EXPECT_EQ(a, b);
  chp.colourIndex = 2;
  uint16_t c = DocInternChp(&context, &chp);
  EXPECT_NE(c, a);
  int32_t p = DocInternPap(&context, &pap);
  EXPECT_EQ(DocInternPap(&context, &pap), p);
  pap.jc = 3;
  EXPECT_NE(DocInternPap(&context, &pap), p);
  delete engine;
}

}  // namespace

// Run, paragraph, section, style and table properties of small built
// packages, as the formats, pages and tables of the document tree show them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "docx/handlers/docx_formats.h"
#include "docx/props/docx_table_props.h"
#include "docx_fixture.h"
#include "richtext/engine/font_table.h"
#include "richtext/format/char_format.h"
#include "richtext/format/format_table.h"
#include "richtext/format/para_format.h"
#include "fonts/engine/face_finder.h"
#include "pagemodel/document/doc_records.h"
#include "richtext/layout/section_bands.h"
#include "richtext/ops/run_faces.h"
#include "richtext/page/page_setup.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_table.h"
#include "support/binary_dir.h"
#include "support/png_rgb.h"
#include "support/shell_output.h"

namespace {

struct Loaded {
  explicit Loaded(DocxBuilder& b, const char* name) : s(b.WriteFile(name)) {
    EXPECT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  }
  DocEngine* e() { return s.b.engine; }
  // The format of the first cell of the flow that has code.
  const CharFormat* CharOf(char16_t code) {
    for (const DocCell& c : FlowCells(e()))
      if (c.code == code) return FormatTableAt(&e()->charFormats, c.format);
    return nullptr;
  }
  // The format of the first node whose text starts with first.
  const ParaFormat* ParaOf(char16_t first) {
    for (DocNode* n = e()->FirstNode(); n; n = n->NextInFlow())
      if (n->CellCount() && n->CellAt(0)->code == first) return FormatTableAt(&e()->paraFormats, n->paraFormat);
    return nullptr;
  }
  DocxSteps s;
};

std::string RunXml(const std::string& rPr, const std::string& text) {
  return "<w:r><w:rPr>" + rPr + "</w:rPr><w:t>" + text + "</w:t></w:r>";
}

TEST(DocxRunFormats, RunPropertiesGiveTheAttributeBits) {
  struct Case {
    const char* rPr;
    uint16_t bits;
  };
  const Case cases[] = {
      {"<w:b/><w:i/>", 0xC000},
      {"<w:b/><w:i/><w:vertAlign w:val=\"superscript\"/>", 0xC001},
      {"<w:b w:val=\"0\"/><w:i/>", 0x4000},
      {"<w:b w:val=\"false\"/>", 0},
      {"<w:b w:val=\"on\"/>", 0x8000},
      {"<w:dstrike/><w:u w:val=\"double\"/>", 0x3000},
      {"<w:u w:val=\"none\"/><w:shadow/><w:vertAlign w:val=\"subscript\"/>", 0x0802},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rPr);
    DocxBuilder b;
    b.Body("<w:p>" + RunXml(k.rPr, "x") + "</w:p>" + SectPr());
    Loaded l(b, "runs.docx");
    const CharFormat* cf = l.CharOf(u'x');
    ASSERT_NE(cf, nullptr);
    EXPECT_EQ(cf->attributes, k.bits);
  }
}

TEST(DocxRunFormats, UnderlineNoneKeepsItsTextAndSizesBecomeTwips) {
  DocxBuilder b;
  b.Body("<w:p>" + RunXml("<w:u w:val=\"none\"/><w:sz w:val=\"28\"/>", "x") + "</w:p>" + SectPr());
  Loaded l(b, "underline.docx");
  const DocxRunProps* found = nullptr;
  for (int32_t i = 0; i < l.s.parts()->runPropTable.Count(); i++)
    if (l.s.parts()->runPropTable.At(i)->size == 28) found = l.s.parts()->runPropTable.At(i);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->effects[DocxRunProps::kUnderlined], 0);
  EXPECT_STREQ(found->underline.Data(), "none");
  EXPECT_EQ(l.CharOf(u'x')->latinSize, 280);
}

// The face name a cell's format gives its Latin (East Asian) characters.
std::u16string FontNameOf(DocEngine* e, const CharFormat* cf, bool eastAsian) {
  uint16_t name[kFontRecordNameUnits + 1] = {};
  if (!cf || e->fonts.Name(eastAsian ? cf->eastAsianFont : cf->latinFont, name, kFontRecordNameUnits + 1) < 0)
    return u"";
  return std::u16string(reinterpret_cast<const char16_t*>(name));
}

const char kThemeFonts[] =
    "<a:themeElements><a:fontScheme name=\"f\"><a:majorFont><a:latin typeface=\"Cambria\"/><a:ea typeface=\"\"/>"
    "<a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"SimSun\"/>"
    "<a:cs typeface=\"\"/></a:minorFont></a:fontScheme></a:themeElements>";

// Theme attributes of w:rFonts name the theme's major or minor typefaces,
// in styles (read before the theme part) and runs alike; text that named
// "minorHAnsi" fell to the default serif.
TEST(DocxRunFormats, ThemeFontsResolveThroughTheThemePart) {
  DocxBuilder b;
  b.Theme(kThemeFonts);
  b.Styles(
      "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" w:hAnsiTheme=\"minorHAnsi\" "
      "w:eastAsiaTheme=\"minorEastAsia\"/></w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:styleId=\"H\"><w:name w:val=\"H\"/><w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\" "
      "w:eastAsiaTheme=\"majorEastAsia\"/></w:rPr></w:style>");
  b.Body(Para("a") + "<w:p><w:pPr><w:pStyle w:val=\"H\"/></w:pPr><w:r><w:t>h</w:t></w:r></w:p>" +
         "<w:p>" + RunXml("<w:rFonts w:ascii=\"Arial\"/>", "x") + RunXml("<w:rFonts w:hAnsiTheme=\"majorHAnsi\"/>", "y") +
         RunXml("<w:rFonts w:ascii=\"Arial\" w:asciiTheme=\"minorAscii\"/>", "z") + "</w:p>" + SectPr());
  Loaded l(b, "theme-fonts.docx");
  EXPECT_EQ(FontNameOf(l.e(), l.CharOf(u'a'), false), u"Calibri");
  EXPECT_EQ(FontNameOf(l.e(), l.CharOf(u'a'), true), u"SimSun");
  EXPECT_EQ(FontNameOf(l.e(), l.CharOf(u'h'), false), u"Cambria");
  // An empty East Asian typeface keeps the font the run has otherwise: the
  // default, the table's first.
  EXPECT_EQ(l.CharOf(u'h')->eastAsianFont, 0);
  // A name given on the run replaces the inherited theme font; a theme
  // font beside it wins.
  EXPECT_EQ(FontNameOf(l.e(), l.CharOf(u'x'), false), u"Arial");
  EXPECT_EQ(FontNameOf(l.e(), l.CharOf(u'y'), false), u"Cambria");
  EXPECT_EQ(FontNameOf(l.e(), l.CharOf(u'z'), false), u"Calibri");
}

// Without a theme part, or with a theme that lists no fonts, theme
// attributes fall back quietly to the names the runs have otherwise.
TEST(DocxRunFormats, ThemeFontsWithoutAThemeKeepTheirOwnNames) {
  for (bool withTheme : {false, true}) {
    DocxBuilder b;
    if (withTheme) b.Theme("<a:themeElements/>");
    b.Body("<w:p>" + RunXml("<w:rFonts w:ascii=\"Verdana\" w:asciiTheme=\"minorHAnsi\" w:eastAsiaTheme=\"bogus\"/>", "v") +
           "</w:p>" + SectPr());
    Loaded l(b, "no-theme.docx");
    EXPECT_EQ(FontNameOf(l.e(), l.CharOf(u'v'), false), u"Verdana") << withTheme;
    EXPECT_EQ(l.CharOf(u'v')->eastAsianFont, 0) << withTheme;
  }
}

// Right-to-left and other complex-script text takes the run's
// complex-script size, bold, italic and face (w:szCs, w:bCs, w:iCs,
// w:rFonts w:cs or w:cstheme): every character of a w:rtl or w:cs run, and
// Hebrew and Arabic letters in any run; the run's other text keeps w:sz,
// w:b and w:i. Hebrew had been drawn at the Latin size, bold by w:b alone.
TEST(DocxRunFormats, ComplexScriptTextTakesItsOwnSizeBoldItalicAndFace) {
  const std::string alef = "\xD7\x90", beh = "\xD8\xA8";
  DocxBuilder b;
  b.Theme(
      "<a:themeElements><a:fontScheme name=\"f\"><a:majorFont><a:latin typeface=\"Cambria\"/><a:ea typeface=\"\"/>"
      "<a:cs typeface=\"Arial\"/></a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/>"
      "<a:cs typeface=\"\"/></a:minorFont></a:fontScheme></a:themeElements>");
  b.Styles(
      "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Liberation Serif\"/><w:sz w:val=\"24\"/>"
      "<w:szCs w:val=\"28\"/></w:rPr></w:rPrDefault></w:docDefaults>");
  b.Body("<w:p>" + RunXml("<w:sz w:val=\"20\"/><w:szCs w:val=\"40\"/>", "a" + alef + " ") +
         RunXml("<w:rtl/><w:b/><w:bCs/><w:iCs/><w:szCs w:val=\"32\"/>", "1") +
         RunXml("<w:b/><w:i/><w:rFonts w:cs=\"DejaVu Sans\"/>", "b" + beh) +
         RunXml("<w:cs/><w:rFonts w:cstheme=\"majorBidi\"/>", "c") +
         RunXml("<w:rFonts w:ascii=\"Verdana\" w:cstheme=\"minorBidi\"/>", "\xD7\x91") +
         RunXml("<w:szCs w:val=\"x\"/>", "\xD7\x92") + "</w:p>" + SectPr());
  Loaded l(b, "complex-script.docx");
  struct Case {
    char16_t code;
    uint16_t size, attributes;
    const char16_t* face;
  };
  const Case cases[] = {
      {u'a', 200, 0, u"Liberation Serif"},
      {u'\u05D0', 400, 0, u"Liberation Serif"},
      // A space between them stays with the run's own properties.
      {u' ', 200, 0, u"Liberation Serif"},
      // A right-to-left run's digits are complex-script text.
      {u'1', 320, kAttrBold | kAttrItalic, u"Liberation Serif"},
      // w:b and w:i alone leave Arabic letters upright and plain.
      {u'b', 240, kAttrBold | kAttrItalic, u"Liberation Serif"},
      {u'\u0628', 280, 0, u"DejaVu Sans"},
      {u'c', 280, 0, u"Arial"},
      // A theme without a complex-script typeface keeps the run's face.
      {u'\u05D1', 280, 0, u"Verdana"},
      // A size that is no number is not taken.
      {u'\u05D2', 280, 0, u"Liberation Serif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.code));
    const CharFormat* f = l.CharOf(c.code);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->latinSize, c.size);
    EXPECT_EQ(f->eastAsianSize, c.size);
    EXPECT_EQ(f->attributes, c.attributes);
    EXPECT_EQ(FontNameOf(l.e(), f, false), c.face);
  }
}

TEST(DocxRunFormats, RunsWithoutPropertiesTakeTheParagraphStyleAndTheDefaults) {
  DocxBuilder b;
  b.Styles(
      "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Big\"><w:name w:val=\"Big\"/><w:rPr><w:b/><w:sz w:val=\"40\"/>"
      "</w:rPr></w:style>");
  b.Body(Para("p") + "<w:p><w:pPr><w:pStyle w:val=\"Big\"/></w:pPr><w:r><w:t>q</w:t></w:r></w:p>" + SectPr());
  Loaded l(b, "styled.docx");
  EXPECT_EQ(l.CharOf(u'p')->latinSize, 220);
  EXPECT_EQ(l.CharOf(u'q')->latinSize, 400);
  EXPECT_EQ(l.CharOf(u'q')->attributes, kAttrBold);
}

std::string ParaWith(const std::string& pPr, const std::string& text) {
  return "<w:p><w:pPr>" + pPr + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

TEST(DocxParaFormats, IndentsAlignmentAndSpacing) {
  DocxBuilder b;
  b.Body(ParaWith("<w:ind w:left=\"720\" w:hanging=\"360\"/>", "a") + ParaWith("<w:ind w:leftChars=\"400\"/>", "b") +
         ParaWith("<w:ind w:leftChars=\"8000\"/>", "c") + ParaWith("<w:ind w:left=\"800\" w:leftChars=\"400\"/>", "d") +
         ParaWith("<w:spacing w:line=\"300\" w:lineRule=\"atLeast\"/>", "e") +
         ParaWith("<w:spacing w:line=\"-300\" w:lineRule=\"exact\"/><w:jc w:val=\"center\"/>", "f") +
         ParaWith("<w:jc w:val=\"left\"/>", "g") + ParaWith("<w:ind w:left=\"20000\" w:hanging=\"100\"/>", "h") +
         SectPr());
  Loaded l(b, "paras.docx");
  EXPECT_EQ(l.ParaOf(u'a')->leftIndent, 360);
  EXPECT_EQ(l.ParaOf(u'a')->firstIndent, -360);
  EXPECT_EQ(l.ParaOf(u'b')->leftIndent, 800);
  EXPECT_EQ(l.ParaOf(u'c')->leftIndent, 0);
  EXPECT_EQ(l.ParaOf(u'd')->leftIndent, 800);
  EXPECT_EQ(l.ParaOf(u'e')->lineRule, kLineRuleAtLeast);
  EXPECT_EQ(l.ParaOf(u'e')->lineSpacing, 300);
  EXPECT_EQ(l.ParaOf(u'f')->lineRule, kLineRuleExact);
  EXPECT_EQ(l.ParaOf(u'f')->lineSpacing, 300);
  EXPECT_EQ(l.ParaOf(u'f')->flags & kParaAlignMask, 2);
  // No w:jc, or "left", is left-aligned: justifying it spread the letters
  // of a short table-cell line apart.
  EXPECT_EQ(l.ParaOf(u'a')->flags & kParaAlignMask, 0);
  EXPECT_EQ(l.ParaOf(u'g')->flags & kParaAlignMask, 0);
  EXPECT_EQ(l.ParaOf(u'h')->leftIndent, 0);
}

TEST(DocxParaFormats, LeftAndStartUndoAStylesJustification) {
  DocxBuilder b;
  b.Styles(
      "<w:style w:type=\"paragraph\" w:styleId=\"Even\"><w:name w:val=\"Even\"/><w:pPr><w:jc w:val=\"both\"/>"
      "</w:pPr></w:style>");
  b.Body(ParaWith("<w:pStyle w:val=\"Even\"/>", "j") + ParaWith("<w:pStyle w:val=\"Even\"/><w:jc w:val=\"left\"/>", "l") +
         ParaWith("<w:pStyle w:val=\"Even\"/><w:jc w:val=\"start\"/>", "s") + SectPr());
  Loaded l(b, "even.docx");
  EXPECT_EQ(l.ParaOf(u'j')->flags & kParaAlignMask, 3);
  EXPECT_EQ(l.ParaOf(u'l')->flags & kParaAlignMask, 0);
  EXPECT_EQ(l.ParaOf(u's')->flags & kParaAlignMask, 0);
}

// A font the font table lists as roman whose name ends in "-Bold" is a
// bold serif face: measured and drawn bold without w:b, as the name says.
TEST(DocxRunFormats, ANameEndingInBoldGivesABoldFace) {
  DocxBuilder b;
  b.Fonts("<w:font w:name=\"PragmaticaC-Bold\"><w:altName w:val=\"Times New Roman\"/><w:family w:val=\"roman\"/>"
          "</w:font><w:font w:name=\"PragmaticaC\"><w:family w:val=\"roman\"/></w:font>");
  const auto fonts = [](const char* name) {
    return std::string("<w:rFonts w:ascii=\"") + name + "\" w:hAnsi=\"" + name + "\"/>";
  };
  b.Body("<w:p>" + RunXml(fonts("PragmaticaC-Bold"), "b") + RunXml(fonts("PragmaticaC"), "r") + "</w:p>" + SectPr());
  Loaded l(b, "bold_name.docx");
  RunFaces* faces = DocEngineRunFaces(l.e());
  ASSERT_NE(faces, nullptr);
  const struct {
    char16_t code;
    uint8_t bold;
  } cases[] = {{u'b', kTextFaceBold}, {u'r', 0}};
  for (const auto& c : cases) {
    const CharFormat* cf = l.CharOf(c.code);
    ASSERT_NE(cf, nullptr);
    EXPECT_EQ(cf->attributes & kAttrBold, 0) << char(c.code);
    const uint8_t face = faces->TextFace(l.e(), cf->latinFont);
    EXPECT_EQ(face & kTextFaceBold, c.bold) << char(c.code);
    EXPECT_EQ(FaceClass(face & 7), FaceClass::kSerif) << char(c.code);
  }
}

// Text after a line break is still its paragraph's: aligned and sized as
// the paragraph and its style say, for a break of every kind.
TEST(DocxParaFormats, TextAfterALineBreakKeepsItsParagraphsProperties) {
  DocxBuilder b;
  b.Styles(
      "<w:style w:type=\"paragraph\" w:styleId=\"Big\"><w:name w:val=\"Big\"/><w:rPr><w:sz w:val=\"36\"/>"
      "</w:rPr></w:style>");
  const std::string pPr = "<w:pPr><w:pStyle w:val=\"Big\"/><w:jc w:val=\"both\"/></w:pPr>";
  b.Body("<w:p>" + pPr + "<w:r><w:t>a</w:t></w:r><w:r><w:br/></w:r>" + RunXml("<w:b/>", "b") + "</w:p>" +
         "<w:p>" + pPr + "<w:r><w:br/></w:r>" + RunXml("", "c") + "</w:p>" +
         "<w:p>" + pPr + "<w:r><w:t>d</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r>" + RunXml("", "e") + "</w:p>" +
         Para("f") + SectPr());
  Loaded l(b, "breaks.docx");
  for (char16_t c : {u'a', u'b', u'c', u'd', u'e'}) {
    ASSERT_NE(l.ParaOf(c), nullptr) << char(c);
    EXPECT_EQ(l.ParaOf(c)->flags & kParaAlignMask, 3) << char(c);
    EXPECT_EQ(l.CharOf(c)->latinSize, 360) << char(c);
  }
  EXPECT_EQ(l.CharOf(u'b')->attributes, kAttrBold);
  // The next paragraph has its own properties again.
  EXPECT_EQ(l.ParaOf(u'f')->flags & kParaAlignMask, 0);
  EXPECT_NE(l.CharOf(u'f')->latinSize, 360);
}

// A paragraph whose mark is hidden is not shown as a paragraph: an empty
// one leaves no line, and the text of another joins the next paragraph.
TEST(DocxParaFormats, AHiddenParagraphMarkJoinsTheNextParagraph) {
  DocxBuilder b;
  b.Body(Para("a") + "<w:p><w:pPr><w:rPr><w:vanish/></w:rPr></w:pPr></w:p>" +
         "<w:p><w:pPr><w:rPr><w:vanish/></w:rPr></w:pPr><w:r><w:t>b</w:t></w:r></w:p>" + Para("c") +
         "<w:p><w:pPr><w:rPr><w:vanish w:val=\"0\"/></w:rPr></w:pPr></w:p>" + Para("d") + SectPr());
  Loaded l(b, "hidden.docx");
  const std::u16string text = FlowText(l.e());
  EXPECT_EQ(text.substr(0, 8), u"a\nbc\n\nd\n") << std::string(text.begin(), text.end());
}

TEST(DocxParaFormats, TenOfElevenTabStopsReachTheFormatWithTheirLeaders) {
  std::string tabs = "<w:tabs>";
  const char* leaders[] = {"dot", "hyphen", "underscore", "middleDot", "none"};
  for (int i = 0; i < 11; i++)
    tabs += "<w:tab w:val=\"" + std::string(i == 1 ? "center" : i == 2 ? "right" : "left") + "\" w:leader=\"" +
            leaders[i % 5] + "\" w:pos=\"" + std::to_string(1000 * (i + 1)) + "\"/>";
  tabs += "</w:tabs>";
  DocxBuilder b;
  b.Body(ParaWith(tabs, "t") + SectPr());
  Loaded l(b, "tabs.docx");
  const ParaFormat* pf = l.ParaOf(u't');
  ASSERT_NE(pf, nullptr);
  for (int i = 0; i < kTabStops; i++) EXPECT_EQ(pf->tabPos[i], 1000 * (i + 1));
  EXPECT_EQ(pf->tabLeader[0], 46);
  EXPECT_EQ(pf->tabLeader[1], 45);
  EXPECT_EQ(pf->tabLeader[2], 95);
  EXPECT_EQ(pf->tabLeader[3], 0xA1A4);
  EXPECT_EQ(pf->tabLeader[4], 0);
  EXPECT_EQ(pf->tabKind[1], 2);
  EXPECT_EQ(pf->tabKind[2], 1);
}

TEST(DocxParaFormats, LineSpacingFollowsTheFontsAndTheGrid) {
  const std::string latin = "<w:rFonts w:ascii=\"Times New Roman\" w:eastAsia=\"Times New Roman\"/>";
  DocxBuilder b;
  b.Body(ParaWith("<w:spacing w:line=\"480\" w:lineRule=\"auto\"/>", "") +
         "<w:p><w:pPr><w:spacing w:line=\"480\" w:lineRule=\"auto\"/></w:pPr>" + RunXml(latin, "a") + "</w:p>"
         "<w:p><w:pPr><w:spacing w:line=\"360\" w:lineRule=\"auto\"/></w:pPr>" + RunXml(latin, "b") + "</w:p>"
         "<w:sectPr><w:docGrid w:linePitch=\"360\"/></w:sectPr>");
  Loaded l(b, "grid.docx");
  // A single line of Times New Roman is its face's (Liberation Serif's)
  // ascender, descender and line gap, 115 % of the size.
  EXPECT_EQ(l.ParaOf(u'a')->lineRule, kLineRuleProportional);
  EXPECT_EQ(l.ParaOf(u'a')->lineSpacing, 230);
  // With a pitch the one-and-a-half line rounds from the font's line.
  EXPECT_EQ(l.ParaOf(u'b')->lineSpacing, 173);
  // Without a grid: 360 x 115 / 240, truncated; a Korean face takes 130.
  DocxBuilder plain;
  plain.Body("<w:p><w:pPr><w:spacing w:line=\"360\" w:lineRule=\"auto\"/></w:pPr>" + RunXml(latin, "c") + "</w:p>" +
             "<w:p><w:pPr><w:spacing w:line=\"360\" w:lineRule=\"auto\"/></w:pPr>" + RunXml("", "d") + "</w:p>" +
             SectPr());
  Loaded p(plain, "nogrid.docx");
  EXPECT_EQ(p.ParaOf(u'c')->lineSpacing, 172);
  EXPECT_EQ(p.ParaOf(u'd')->lineSpacing, 195);
}

// A single line is as high as the face of the paragraph's largest run says
// (ascender, descender and line gap of the installed face that measures
// it), an empty paragraph as its mark's face: the office faces have 115 %,
// Liberation Mono 113 %, DejaVu Sans (Verdana's) 116 %; empty paragraphs
// had taken 130 %.
TEST(DocxParaFormats, ASingleLineIsItsFacesOwnHeight) {
  auto fonts = [](const char* name) {
    return std::string("<w:rFonts w:ascii=\"") + name + "\" w:hAnsi=\"" + name + "\" w:eastAsia=\"" + name + "\"/>";
  };
  auto sized = [&](const char* name, int halfPoints) {
    return fonts(name) + "<w:sz w:val=\"" + std::to_string(halfPoints) + "\"/>";
  };
  const std::string single = "<w:pPr><w:spacing w:line=\"240\" w:lineRule=\"auto\"/>";
  DocxBuilder b;
  b.Body("<w:p>" + single + "</w:pPr>" + RunXml(fonts("Times New Roman"), "t") + "</w:p>" +
         "<w:p>" + single + "</w:pPr>" + RunXml(fonts("Arial"), "a") + "</w:p>" +
         "<w:p>" + single + "</w:pPr>" + RunXml(fonts("Courier New"), "c") + "</w:p>" +
         "<w:p>" + single + "</w:pPr>" + RunXml(fonts("Verdana") + "<w:b/>", "v") + "</w:p>" +
         // The larger run's face decides, whichever comes first.
         "<w:p>" + single + "</w:pPr>" + RunXml(sized("Times New Roman", 20), "m") +
         RunXml(sized("Courier New", 40), "x") + "</w:p>" +
         // An empty paragraph in a Latin face is as high as that face's line.
         "<w:p>" + single + "<w:rPr>" + fonts("Arial") + "</w:rPr></w:pPr></w:p>" + Para("z") +
         "<w:p>" + single + "<w:spacing w:line=\"276\" w:lineRule=\"auto\"/></w:pPr>" + RunXml(fonts("Arial"), "s") +
         "</w:p>" + SectPr());
  Loaded l(b, "faces.docx");
  const struct {
    char16_t first;
    int32_t percent;
  } cases[] = {{u't', 115}, {u'a', 115}, {u'c', 113}, {u'v', 116}, {u'm', 113}, {u's', 132}};
  for (const auto& c : cases) {
    const ParaFormat* pf = l.ParaOf(c.first);
    ASSERT_NE(pf, nullptr) << char(c.first);
    EXPECT_EQ(pf->lineRule, kLineRuleProportional) << char(c.first);
    EXPECT_EQ(pf->lineSpacing, c.percent) << char(c.first);
  }
  // The empty paragraph's node holds only its end.
  const ParaFormat* empty = nullptr;
  for (DocNode* n = l.e()->FirstNode(); n; n = n->NextInFlow())
    if (n->CellCount() == 1 && n->CellAt(0)->code == 10 && !empty) empty = FormatTableAt(&l.e()->paraFormats, n->paraFormat);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->lineSpacing, 115);
}

TEST(DocxParaFormats, AnAtLeastRuleKeepsItsValueOffTheGridAndAPitchOnIt) {
  const std::string atLeast = "<w:spacing w:line=\"240\" w:lineRule=\"atLeast\"/>";
  DocxBuilder off;
  off.Body(ParaWith(atLeast, "a") + "<w:sectPr><w:docGrid w:linePitch=\"360\"/></w:sectPr>");
  Loaded l(off, "atleast.docx");
  EXPECT_EQ(l.ParaOf(u'a')->lineRule, kLineRuleAtLeast);
  EXPECT_EQ(l.ParaOf(u'a')->lineSpacing, 240);
  DocxBuilder on;
  on.Body(ParaWith(atLeast + "<w:snapToGrid/>", "b") + ParaWith("<w:snapToGrid/><w:spacing w:line=\"500\" w:lineRule=\"atLeast\"/>", "c") +
          "<w:sectPr><w:docGrid w:type=\"lines\" w:linePitch=\"360\"/></w:sectPr>");
  Loaded g(on, "atleastgrid.docx");
  EXPECT_EQ(g.ParaOf(u'b')->lineSpacing, 360);
  EXPECT_EQ(g.ParaOf(u'c')->lineSpacing, 500);
}

TEST(DocxParaFormats, AutomaticSpacesOfNeighboursCollapse) {
  const std::string autoSpace =
      "<w:spacing w:before=\"100\" w:beforeAutospacing=\"1\" w:after=\"100\" w:afterAutospacing=\"1\"/>";
  DocxBuilder b;
  b.Body(ParaWith(autoSpace, "a") + ParaWith(autoSpace, "b") + ParaWith("<w:spacing w:after=\"50\"/>", "c") +
         ParaWith(autoSpace, "d") + "<w:sectPr><w:docGrid w:linePitch=\"360\"/></w:sectPr>");
  Loaded l(b, "autospace.docx");
  // 0.8 of the pitch on each side; the second of two neighbours adds nothing
  // before, a paragraph after an own space after keeps its whole space.
  EXPECT_EQ(l.ParaOf(u'a')->spaceBefore, 288);
  EXPECT_EQ(l.ParaOf(u'a')->spaceAfter, 288);
  EXPECT_EQ(l.ParaOf(u'b')->spaceBefore, 0);
  EXPECT_EQ(l.ParaOf(u'b')->spaceAfter, 288);
  EXPECT_EQ(l.ParaOf(u'd')->spaceBefore, 288);
}

// The reader makes pages ahead of the layout by its estimate, but the text
// flows on over them: the neighbours' automatic spaces still collapse. Where
// the file's last layout broke the page the paragraph stood at the top of a
// page and keeps its space before, as after a page break of the text.
TEST(DocxParaFormats, AutomaticSpacesCollapseOverTheReadersPages) {
  const std::string autoSpace =
      "<w:spacing w:before=\"100\" w:beforeAutospacing=\"1\" w:after=\"100\" w:afterAutospacing=\"1\"/>";
  std::string body;
  for (int i = 0; i < 120; i++) body += ParaWith(autoSpace, "a");
  body += "<w:p><w:pPr>" + autoSpace + "</w:pPr><w:r><w:lastRenderedPageBreak/><w:t>b</w:t></w:r></w:p>" +
          ParaWith(autoSpace, "c") + "<w:p><w:pPr>" + autoSpace +
          "</w:pPr><w:r><w:br w:type=\"page\"/><w:t>d</w:t></w:r></w:p>";
  DocxBuilder b;
  b.Body(body + "<w:sectPr><w:docGrid w:linePitch=\"360\"/></w:sectPr>");
  Loaded l(b, "autospace_pages.docx");
  std::set<const DocNodeList*> lists;
  int32_t count = 0;
  for (DocNode* n = l.e()->FirstNode(); n; n = n->NextInFlow()) {
    if (!n->CellCount() || n->CellAt(0)->code != u'a') continue;
    lists.insert(n->owner);
    const ParaFormat* pf = FormatTableAt(&l.e()->paraFormats, n->paraFormat);
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(pf->spaceBefore, count++ == 0 ? 288 : 0) << count;
  }
  EXPECT_EQ(count, 120);
  EXPECT_GE(lists.size(), 2u);  // the estimate began pages between them
  EXPECT_EQ(l.ParaOf(u'b')->spaceBefore, 288);
  EXPECT_EQ(l.ParaOf(u'c')->spaceBefore, 0);
  EXPECT_EQ(l.ParaOf(u'd')->spaceBefore, 288);
}

TEST(DocxParaFormats, ContextualSpacingLeavesNoSpaceBetweenParagraphsOfOneStyle) {
  DocxBuilder b;
  b.Styles(
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
      "<w:pPr><w:spacing w:before=\"60\" w:after=\"160\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:name w:val=\"List Paragraph\"/>"
      "<w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"100\" w:after=\"200\"/><w:contextualSpacing/>"
      "</w:pPr></w:style>");
  const std::string list = "<w:pStyle w:val=\"ListParagraph\"/>";
  const std::string normal = "<w:pStyle w:val=\"Normal\"/>";
  b.Body(ParaWith("", "a") + ParaWith(list, "b") + ParaWith(list, "c") + ParaWith(list, "d") + ParaWith("", "e") +
         ParaWith(normal, "f") + ParaWith(list, "g") + ParaWith(list + "<w:contextualSpacing w:val=\"0\"/>", "h") +
         ParaWith(list, "i") + SectPr());
  Loaded l(b, "contextual.docx");
  const struct {
    char16_t first;
    int32_t before, after;
  } cases[] = {
      {u'a', 60, 160},   // another style follows
      {u'b', 100, 0},    // the first of a list keeps its space before
      {u'c', 0, 0},      // inside the list
      {u'd', 0, 200},    // the last keeps its space after
      {u'e', 60, 160},   // Normal named by default and by name is one style,
      {u'f', 60, 160},   // but Normal does not ask for the spacing
      {u'g', 100, 0},    // asks: the next one of its style takes its space after
      {u'h', 100, 200},  // asks not: keeps both, whatever its neighbours ask
      {u'i', 0, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(char(c.first));
    const ParaFormat* pf = l.ParaOf(c.first);
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(pf->spaceBefore, c.before);
    EXPECT_EQ(pf->spaceAfter, c.after);
  }
}

// A long list runs over the pages the reader's estimate begins: no space
// comes back between its items where a page of the reader begins.
TEST(DocxParaFormats, ContextualSpacingHoldsOverTheReadersPages) {
  DocxBuilder b;
  b.Styles(
      "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:name w:val=\"List Paragraph\"/>"
      "<w:pPr><w:spacing w:before=\"100\" w:after=\"200\"/><w:contextualSpacing/></w:pPr></w:style>");
  std::string body;
  for (int i = 0; i < 120; i++) body += ParaWith("<w:pStyle w:val=\"ListParagraph\"/>", "a");
  b.Body(body + SectPr());
  Loaded l(b, "contextual_pages.docx");
  std::set<const DocNodeList*> lists;
  int32_t count = 0;
  for (DocNode* n = l.e()->FirstNode(); n; n = n->NextInFlow()) {
    if (!n->CellCount() || n->CellAt(0)->code != u'a') continue;
    lists.insert(n->owner);
    const ParaFormat* pf = FormatTableAt(&l.e()->paraFormats, n->paraFormat);
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(pf->spaceBefore, count == 0 ? 100 : 0) << count;
    EXPECT_EQ(pf->spaceAfter, count == 119 ? 200 : 0) << count;
    count++;
  }
  EXPECT_EQ(count, 120);
  EXPECT_GE(lists.size(), 2u);
}

TEST(DocxParaFormats, ContextualSpacingStopsAtATable) {
  DocxBuilder b;
  b.Styles(
      "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:name w:val=\"List Paragraph\"/>"
      "<w:pPr><w:spacing w:before=\"100\" w:after=\"200\"/><w:contextualSpacing/></w:pPr></w:style>");
  const std::string list = "<w:pStyle w:val=\"ListParagraph\"/>";
  b.Body(ParaWith(list, "a") +
         "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>" + ParaWith(list, "x") +
         "</w:tc></w:tr></w:tbl>" + ParaWith(list, "b") + SectPr());
  Loaded l(b, "contextual_table.docx");
  ASSERT_NE(l.ParaOf(u'a'), nullptr);
  ASSERT_NE(l.ParaOf(u'b'), nullptr);
  EXPECT_EQ(l.ParaOf(u'a')->spaceAfter, 200);
  EXPECT_EQ(l.ParaOf(u'b')->spaceBefore, 100);
}

TEST(DocxParaFormats, GridLineHeightIsWholePitchesAndBounded) {
  DocxBodyHandler body;
  DocxSectionProps s;
  s.linePitch = 360;
  uint8_t spans = 0;
  EXPECT_EQ(DocxGridLineHeight(&body, &s, 200, 1.0, &spans, 115), 360);
  EXPECT_EQ(spans, 0);
  spans = 0;
  EXPECT_EQ(DocxGridLineHeight(&body, &s, 400, 1.0, &spans, 115), 720);
  EXPECT_EQ(spans, 1);
  // A pitch taller than the page, and a page without room: no endless search.
  s.linePitch = 40000;
  EXPECT_GT(DocxGridLineHeight(&body, &s, 30000, 1.0, &spans, 115), 0);
  s.linePitch = 1;
  s.pageHeight = 0;
  EXPECT_GT(DocxGridLineHeight(&body, &s, 200, 1.0, &spans, 115), 0);
}

TEST(DocxStyles, AHeadingBasedOnAnEarlierStyleTakesItsPropertiesAndKeepsItsSize) {
  DocxBuilder b;
  b.Styles(
      "<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:rsid w:val=\"00AB12\"/>"
      "<w:pPr><w:spacing w:after=\"200\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"Arial\"/><w:sz w:val=\"22\"/></w:rPr>"
      "</w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/>"
      "<w:semiHidden/><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Early\"><w:name w:val=\"Early\"/><w:basedOn w:val=\"Late\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Late\"><w:name w:val=\"Late\"/><w:rPr><w:i/></w:rPr></w:style>");
  b.Body(Para("x") + SectPr());
  Loaded l(b, "styles.docx");
  DocxStyleRecord* normal = DocxFindStyleById(l.s.parts(), OoxText("Normal"));
  DocxStyleRecord* h = DocxFindStyleById(l.s.parts(), OoxText("Heading1"));
  DocxStyleRecord* early = DocxFindStyleById(l.s.parts(), OoxText("Early"));
  ASSERT_TRUE(normal && h && early);
  EXPECT_EQ(normal->rsid, 0xAB12);
  ASSERT_TRUE(h->runProps && h->paraProps);
  EXPECT_EQ(h->runProps->size, 32);
  EXPECT_EQ(h->runProps->effects[DocxRunProps::kBold], 1);
  EXPECT_EQ(h->runProps->asciiFont[0], u'A');
  EXPECT_EQ(h->paraProps->spaceAfter, 200);
  EXPECT_EQ(h->semiHidden, 1);
  EXPECT_EQ(h->basePending, 0);
  // A base that comes later is never found.
  EXPECT_EQ(early->basePending, 1);
  EXPECT_EQ(early->runProps, nullptr);
}

DocFrame* Column(DocPage* page, int i) {
  DocFrame* f = page->flowFrames->First();
  while (f && i-- > 0) f = page->flowFrames->Next(f);
  return f;
}

TEST(DocxSections, PagesTakeTheirSectionsSizeMarginsAndColumns) {
  struct Case {
    const char* sectPr;
    int32_t width, height;
    uint8_t paper, landscape;
    int columns;
    int32_t left0, width0, left1;
  };
  const Case cases[] = {
      {"<w:sectPr/>", 11906, 16838, 4, 0, 1, 1440, 9026, 0},
      {"<w:sectPr><w:cols w:num=\"2\" w:space=\"425\"/></w:sectPr>", 11906, 16838, 4, 0, 2, 1440, 4088, 5953},
      {"<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/></w:sectPr>", 16838, 11906, 5, 1, 1, 1440, 13958, 0},
      {"<w:sectPr><w:pgSz w:w=\"12246\" w:h=\"20126\"/></w:sectPr>", 12246, 20126, 6, 0, 1, 1440, 9366, 0},
      {"<w:sectPr><w:pgSz w:w=\"12246\" w:h=\"15840\"/></w:sectPr>", 12246, 15840, 1, 0, 1, 1440, 9366, 0},
      // Listed widths shorter than the count: equal columns.
      {"<w:sectPr><w:cols w:num=\"2\" w:space=\"425\" w:equalWidth=\"0\"><w:col w:w=\"3000\"/></w:cols></w:sectPr>",
       11906, 16838, 4, 0, 2, 1440, 4088, 5953},
      {"<w:sectPr><w:cols w:num=\"2\" w:equalWidth=\"false\"><w:col w:w=\"3000\" w:space=\"500\"/>"
       "<w:col w:w=\"5000\"/></w:cols></w:sectPr>",
       11906, 16838, 4, 0, 2, 1440, 3000, 4940},
      // A count far beyond a page band is bounded.
      {"<w:sectPr><w:cols w:num=\"84\" w:space=\"0\"/></w:sectPr>", 11906, 16838, 4, 0, 14, 1440, 644, 2084},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sectPr);
    DocxBuilder b;
    b.Body(Para("x") + k.sectPr);
    Loaded l(b, "section.docx");
    DocPage* p = l.e()->pages->PageAt(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pageSize.width, k.width);
    EXPECT_EQ(p->pageSize.height, k.height);
    EXPECT_EQ(p->pageSize.sizeKind, k.paper);
    EXPECT_EQ(p->pageSize.sizeFlag, k.landscape);
    EXPECT_EQ(p->flowFrames->Count(), k.columns);
    ASSERT_NE(Column(p, 0), nullptr);
    EXPECT_EQ(Column(p, 0)->rect.left, k.left0);
    EXPECT_EQ(Column(p, 0)->rect.right - Column(p, 0)->rect.left, k.width0);
    EXPECT_EQ(Column(p, 0)->rect.top, 1701);
    if (k.columns > 1) {
      ASSERT_NE(Column(p, 1), nullptr);
      EXPECT_EQ(Column(p, 1)->rect.left, k.left1);
    }
  }
}

TEST(DocxSections, AnEmptySectionHasTheDefaults) {
  DocxSectionProps s;
  EXPECT_EQ(s.pageWidth, 11906);
  EXPECT_EQ(s.pageHeight, 16838);
  EXPECT_EQ(s.leftMargin, 1440);
  EXPECT_EQ(s.topMargin, 1701);
  EXPECT_EQ(s.rightMargin, 1440);
  EXPECT_EQ(s.bottomMargin, 1440);
  EXPECT_EQ(s.headerDistance, 851);
  EXPECT_EQ(s.footerDistance, 992);
  EXPECT_EQ(s.equalWidth, 1);
}

TEST(DocxSections, EachSectionStartsItsOwnPageWithItsGeometry) {
  DocxBuilder b;
  b.Body("<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/></w:sectPr></w:pPr><w:r><w:t>a</w:t></w:r>"
         "</w:p>" + Para("b") +
         "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>c</w:t></w:r></w:p>" +
         Para("d") + "<w:sectPr><w:type w:val=\"continuous\"/><w:cols w:num=\"2\"/></w:sectPr>");
  Loaded l(b, "sections.docx");
  ASSERT_EQ(l.e()->pages->PageCount(), 3);
  EXPECT_EQ(l.e()->pages->PageAt(1)->pageSize.width, 16838);
  EXPECT_EQ(l.e()->pages->PageAt(2)->pageSize.width, 11906);
  EXPECT_EQ(l.e()->pages->PageAt(2)->FirstNode()->CellAt(0)->code, u'b');
  // The continuous section of two columns starts a page of its columns that
  // the layout joins to the page before.
  DocPage* joined = l.e()->pages->PageAt(3);
  EXPECT_EQ(joined->setup.ColumnCount(0), 2);
  EXPECT_NE(joined->pageFlags & kPageContinuesSection, 0u);
  EXPECT_EQ(joined->FirstNode()->CellAt(0)->code, u'd');
  EXPECT_EQ(l.e()->pages->PageAt(2)->pageFlags & kPageContinuesSection, 0u);
}

// Paragraphs of one column, a continuous section of two, and one column
// again: one page of three bands, the two columns between the others.
TEST(DocxSections, AContinuousSectionOfOtherColumnsGoesOnBelowOnTheSamePage) {
  auto words = [](const char* first, int n) {
    std::string body;
    for (int i = 0; i < n; i++)
      body += Para(std::string(first) + std::to_string(i) + " words that fill a line of a column of the page.");
    return body;
  };
  const std::string section = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:bottom=\"1440\" "
                              "w:left=\"1440\" w:right=\"1440\"/>";
  DocxBuilder b;
  b.Body(words("above", 3) + "<w:p><w:pPr><w:sectPr>" + section + "</w:sectPr></w:pPr></w:p>" + words("two", 12) +
         "<w:p><w:pPr><w:sectPr><w:type w:val=\"continuous\"/>" + section +
         "<w:cols w:num=\"2\" w:space=\"720\"/></w:sectPr></w:pPr></w:p>" + words("below", 3) +
         "<w:sectPr><w:type w:val=\"continuous\"/>" + section + "</w:sectPr>");
  const std::string shown = ShellOutput("'" + BinaryDir() + "/paperlantern-render' --pages all --text --out '" +
                                        ::testing::TempDir() + "/docx_bands' '" + b.WriteFile("bands.docx") + "' 2>&1");
  ASSERT_NE(shown.find("status: 1 (ok)"), std::string::npos) << shown;
  // One page: the lines of one column whole, those of two columns broken
  // before their last words, the first column's before the second's, and
  // one column again below.
  EXPECT_EQ(shown.find("=== page 2"), std::string::npos) << shown;
  for (int i = 0; i < 3; i++) {
    EXPECT_NE(shown.find("above" + std::to_string(i) + " words that fill a line of a column of the page."), std::string::npos);
    EXPECT_NE(shown.find("below" + std::to_string(i) + " words that fill a line of a column of the page."), std::string::npos);
  }
  for (int i = 0; i < 12; i++) {
    const size_t at = shown.find("two" + std::to_string(i) + " words");
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_EQ(shown.find("the page.", at), shown.find("\n", at) + 1) << i << shown;
  }
  EXPECT_LT(shown.find("above2"), shown.find("two0 "));
  EXPECT_LT(shown.find("two11"), shown.find("below0"));
  // Balanced: the second column holds text too (the right half of the page
  // between the one-column bands, rows 100 to 200 of 640, was looked at).
  const std::string out = ::testing::TempDir() + "/docx_bands_png";
  ASSERT_EQ(std::system(("rm -rf '" + out + "' && mkdir -p '" + out + "' && '" + BinaryDir() +
                         "/paperlantern-render' --pages 1 --size 480x640 --out '" + out + "' '" +
                         b.WriteFile("bands.docx") + "' > /dev/null 2>&1")
                            .c_str()),
            0);
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadRgb(out + "/page-001.png", &w, &h, &rgb));
  ASSERT_EQ(w, 480u);
  int dark = 0;
  for (uint32_t y = 100; y < 200; y++)
    for (uint32_t x = 250; x < 440; x++) {
      const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      if (p[0] < 128 && p[1] < 128 && p[2] < 128) dark++;
    }
  EXPECT_GT(dark, 200);
}

std::string HeaderPart(const char* root, const std::string& text) {
  return std::string("<?xml version=\"1.0\"?><") + root + " " + DocxBuilder::kNs +
         "><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p></" + root + ">";
}

std::u16string FrameText(DocFrame* f) {
  std::u16string s;
  if (f) ListText(g_DocEngine, f->NodeList(), &s);
  return s;
}

TEST(DocxHeaders, TitlePageAndEvenPagesChooseTheirHeaders) {
  for (bool evenOdd : {false, true}) {
    SCOPED_TRACE(evenOdd);
    DocxBuilder b;
    b.Part("header", "header1.xml", HeaderPart("w:hdr", "first"), "rIdH1");
    b.Part("header", "header2.xml", HeaderPart("w:hdr", "default"), "rIdH2");
    b.Part("header", "header3.xml", HeaderPart("w:hdr", "even"), "rIdH3");
    b.Part("footer", "footer1.xml", HeaderPart("w:ftr", "foot"), "rIdF1");
    if (evenOdd) b.Settings("<w:evenAndOddHeaders/>");
    b.Body(Para("one") + "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:br w:type=\"page\"/><w:t>two</w:t><w:br w:type=\"page\"/><w:t>three</w:t>"
           "</w:r></w:p><w:sectPr><w:headerReference w:type=\"first\" r:id=\"rIdH1\"/>"
           "<w:headerReference w:type=\"default\" r:id=\"rIdH2\"/><w:headerReference w:type=\"even\" r:id=\"rIdH3\"/>"
           "<w:footerReference w:type=\"default\" r:id=\"rIdF1\"/><w:titlePg/></w:sectPr>");
    Loaded l(b, "headers.docx");
    ASSERT_EQ(l.e()->pages->PageCount(), 3);
    g_DocEngine = l.e();
    EXPECT_EQ(FrameText(l.e()->pages->PageAt(1)->HeaderFrame()), u"first\n");
    EXPECT_EQ(FrameText(l.e()->pages->PageAt(2)->HeaderFrame()), evenOdd ? u"even\n" : u"default\n");
    EXPECT_EQ(FrameText(l.e()->pages->PageAt(3)->HeaderFrame()), u"default\n");
    DocFrame* footer = l.e()->pages->PageAt(3)->FooterFrame();
    EXPECT_EQ(FrameText(footer), u"foot\n");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->rect.bottom, 16838 - 992);
    DocFrame* header = l.e()->pages->PageAt(1)->HeaderFrame();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->rect.top, 851);
    // The body's text stays in the body.
    EXPECT_EQ(FlowText(l.e()).find(u"foot"), std::u16string::npos);
  }
}

std::string Cell(const std::string& tcPr, const std::string& text) {
  return "<w:tc><w:tcPr>" + tcPr + "</w:tcPr>" + Para(text) + "</w:tc>";
}

DocTable* FirstTable(DocEngine* e) {
  for (DocNode* n = e->FirstNode(); n; n = n->NextInFlow())
    for (int32_t i = 0; i < n->CellCount(); i++)
      if (DocFrame* f = DocCellKind(n->CellAt(i)) == kCellAnchor ? DocCellAnchorFrame(n->CellAt(i), e) : nullptr)
        if (f->Table()) return f->Table();
  return nullptr;
}

TEST(DocxTables, RowsCellsMergesAndMargins) {
  const std::string grid = "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>";
  DocxBuilder b;
  b.Body("<w:tbl><w:tblPr/>" + grid + "<w:tr>" + Cell("<w:vMerge w:val=\"restart\"/>", "m") + Cell("", "r1") +
         "</w:tr><w:tr>" + Cell("<w:vMerge/>", "") + Cell("", "r2") + "</w:tr><w:tr>" + Cell("<w:vMerge/>", "") +
         "</w:tr><w:tr><w:trPr><w:trHeight w:val=\"800\"/></w:trPr>" + Cell("<w:gridSpan w:val=\"2\"/>", "wide") +
         "</w:tr></w:tbl>" + Para("after") + SectPr());
  Loaded l(b, "table.docx");
  DocTable* t = FirstTable(l.e());
  ASSERT_NE(t, nullptr);
  // The row that held only a continuing cell is gone.
  ASSERT_EQ(t->RowCount(), 3);
  DocTableCell* merged = t->RowAt(0)->CellAt(0);
  ASSERT_TRUE(merged && merged->frame);
  EXPECT_EQ(merged->frame->rect.left, 1440);
  EXPECT_EQ(merged->frame->rect.right, 3440);
  EXPECT_EQ(merged->frame->rect.top, 0);
  EXPECT_EQ(merged->frame->rect.bottom, 3 * 360);
  EXPECT_EQ(t->RowAt(1)->cells.Size(), 1);
  EXPECT_EQ(t->RowAt(1)->CellAt(0)->frame->rect.left, 3440);
  DocTableCell* wide = t->RowAt(2)->CellAt(0);
  EXPECT_EQ(wide->frame->rect.right - wide->frame->rect.left, 5000);
  EXPECT_EQ(wide->frame->rect.bottom - wide->frame->rect.top, 800);
  EXPECT_EQ(wide->minHeight, 800);
  // Cell margins default to 99, 99, 0, 0.
  EXPECT_EQ(merged->frame->insets.left, 99);
  EXPECT_EQ(merged->frame->insets.right, 99);
  EXPECT_EQ(merged->frame->insets.top, 0);
  // An unstyled table without borders draws none.
  EXPECT_EQ(merged->borders[1].secondStyle, 0);
  EXPECT_EQ(FlowText(l.e()), u"m\nr1\nr2\nwide\n\nafter\n");
}

// Cell margins come from the table style, then the table, then the cell,
// side by side; each level keeps what it does not give.
TEST(DocxTables, CellMarginsFromTheStyleTheTableAndTheCell) {
  DocxBuilder b;
  b.Styles(
      "<w:style w:type=\"table\" w:styleId=\"Base\"><w:name w:val=\"Base\"/><w:tblPr><w:tblCellMar>"
      "<w:top w:w=\"40\" w:type=\"dxa\"/><w:right w:w=\"70\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"Padded\"><w:name w:val=\"Padded\"/><w:basedOn w:val=\"Base\"/>"
      "<w:tblPr><w:tblStyleRowBandSize w:val=\"1\"/><w:tblCellMar><w:top w:w=\"100.0\" w:type=\"dxa\"/>"
      "<w:bottom w:w=\"100.0\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>");
  const std::string grid = "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>";
  b.Body("<w:tbl><w:tblPr><w:tblStyle w:val=\"Padded\"/><w:tblCellMar><w:left w:w=\"50\" w:type=\"dxa\"/>"
         "</w:tblCellMar></w:tblPr>" + grid + "<w:tr>" + Cell("", "a") +
         Cell("<w:tcMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:end w:w=\"200\" w:type=\"dxa\"/>"
              "<w:bottom w:w=\"-5\" w:type=\"dxa\"/></w:tcMar>", "b") +
         "</w:tr></w:tbl>" + SectPr());
  Loaded l(b, "margins.docx");
  DocTable* t = FirstTable(l.e());
  ASSERT_NE(t, nullptr);
  const struct {
    int cell;
    EngineRect insets;  // left, top, right, bottom
  } cases[] = {{0, {50, 100, 70, 100}}, {1, {50, 0, 200, 0}}};
  for (const auto& c : cases) {
    const DocTableCell* cell = t->RowAt(0)->CellAt(c.cell);
    ASSERT_TRUE(cell && cell->frame) << c.cell;
    EXPECT_EQ(cell->frame->insets.left, c.insets.left) << c.cell;
    EXPECT_EQ(cell->frame->insets.top, c.insets.top) << c.cell;
    EXPECT_EQ(cell->frame->insets.right, c.insets.right) << c.cell;
    EXPECT_EQ(cell->frame->insets.bottom, c.insets.bottom) << c.cell;
  }
}

// Automatic spaces stop at a cell's edges, and an empty paragraph whose
// mark is hidden leaves no line in a cell (unless it is the cell's only one).
TEST(DocxTables, AutomaticSpacesStopAtTheCellsEdgesAndHiddenMarksGo) {
  const std::string web = "<w:spacing w:before=\"100\" w:beforeAutospacing=\"1\" w:after=\"100\" w:afterAutospacing=\"1\"/>";
  const std::string hidden = "<w:p><w:pPr><w:rPr><w:vanish/></w:rPr></w:pPr></w:p>";
  DocxBuilder b;
  b.Body("<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc>" + ParaWith(web, "a") +
         hidden + ParaWith(web, "b") + ParaWith(web, "c") + "</w:tc></w:tr><w:tr><w:tc>" + hidden +
         "</w:tc></w:tr></w:tbl>" + ParaWith(web, "d") + ParaWith(web, "e") +
         "<w:sectPr><w:docGrid w:linePitch=\"360\"/></w:sectPr>");
  Loaded l(b, "cell_spaces.docx");
  DocTable* t = FirstTable(l.e());
  ASSERT_NE(t, nullptr);
  DocNodeList* cell = t->RowAt(0)->CellAt(0)->frame->NodeList();
  auto formatOf = [&](char16_t first) -> const ParaFormat* {
    for (DocNode* n = cell->First(); n; n = cell->Next(n))
      if (n->CellCount() && n->CellAt(0)->code == first) return FormatTableAt(&l.e()->paraFormats, n->paraFormat);
    return l.ParaOf(first);
  };
  const struct {
    char16_t first;
    int32_t before, after;
  // In a cell the collapsed space stays with the later paragraph (the
  // earlier one gives up its space after), so that the part of a row carried
  // to the next page begins with it; in the body the later one gives it up.
  } cases[] = {{u'a', 0, 0}, {u'b', 288, 0}, {u'c', 288, 0}, {u'e', 0, 288}};
  for (const auto& c : cases) {
    const ParaFormat* pf = formatOf(c.first);
    ASSERT_NE(pf, nullptr) << char(c.first);
    EXPECT_EQ(pf->spaceBefore, c.before) << char(c.first);
    EXPECT_EQ(pf->spaceAfter, c.after) << char(c.first);
  }
  // Outside the table the first paragraph keeps its space before.
  EXPECT_EQ(l.ParaOf(u'd')->spaceBefore, 288);
  std::u16string first, second;
  ListText(l.e(), cell, &first);
  ListText(l.e(), t->RowAt(1)->CellAt(0)->frame->NodeList(), &second);
  EXPECT_EQ(first, u"a\nb\nc\n");
  EXPECT_EQ(second, u"\n");
}

// A table nested in a cell joins its paragraphs to the cell, but its own
// cells keep their edges: no automatic space after the last paragraph of a
// nested cell, none before the first.
TEST(DocxTables, AutomaticSpacesStopAtTheEdgesOfNestedCells) {
  const std::string web = "<w:spacing w:before=\"100\" w:beforeAutospacing=\"1\" w:after=\"100\" w:afterAutospacing=\"1\"/>";
  DocxBuilder b;
  b.Body("<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"6000\"/></w:tblGrid><w:tr><w:tc>" + ParaWith(web, "a") +
         "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr><w:tc>" +
         ParaWith(web, "b") + ParaWith(web, "c") + "</w:tc><w:tc>" + ParaWith(web, "d") + "</w:tc></w:tr></w:tbl>" +
         ParaWith(web, "e") + "</w:tc></w:tr></w:tbl><w:sectPr><w:docGrid w:linePitch=\"360\"/></w:sectPr>");
  Loaded l(b, "nested_spaces.docx");
  DocTable* t = FirstTable(l.e());
  ASSERT_NE(t, nullptr);
  DocNodeList* cell = t->RowAt(0)->CellAt(0)->frame->NodeList();
  const struct {
    char16_t first;
    int32_t before, after;
  } cases[] = {{u'a', 0, 288}, {u'b', 0, 0}, {u'c', 288, 0}, {u'd', 0, 0}, {u'e', 288, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(char(c.first));
    const ParaFormat* pf = nullptr;
    for (DocNode* n = cell->First(); n && !pf; n = cell->Next(n))
      if (n->CellCount() && n->CellAt(0)->code == c.first) pf = FormatTableAt(&l.e()->paraFormats, n->paraFormat);
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(pf->spaceBefore, c.before);
    EXPECT_EQ(pf->spaceAfter, c.after);
  }
}

TEST(DocxTables, AStyledTableWithoutBordersGetsSingleLines) {
  DocxBuilder b;
  b.Body("<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>"
         "<w:tr>" + Cell("", "a") + "</w:tr><w:tr>" + Cell("<w:tcBorders><w:top w:val=\"double\" w:sz=\"8\" "
         "w:color=\"FF0000\"/><w:tl2br w:val=\"single\"/></w:tcBorders>", "b") + "</w:tr></w:tbl>" + SectPr());
  Loaded l(b, "styled_table.docx");
  DocTable* t = FirstTable(l.e());
  ASSERT_NE(t, nullptr);
  for (int side = 0; side < 4; side++) {
    EXPECT_EQ(t->RowAt(0)->CellAt(0)->borders[side].style, 1) << side;
    EXPECT_EQ(t->RowAt(0)->CellAt(0)->borders[side].secondStyle, 1) << side;
  }
  const DocTableCell* second = t->RowAt(1)->CellAt(0);
  EXPECT_EQ(second->borders[1].secondStyle, 2);
  EXPECT_EQ(second->borders[1].color, 0x0000FF);
  EXPECT_EQ(second->borders[1].width, 20);
  EXPECT_EQ(second->diagonalMask, kCellDiagonalFalling);
}

TEST(DocxTables, ANestedTablesParagraphsJoinTheEnclosingCell) {
  DocxBuilder b;
  b.Body("<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:vAlign w:val=\"center\"/>"
         "</w:tcPr>" + Para("outer") + "<w:tbl><w:tr><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr>" +
         Para("inner") + "</w:tc></w:tr></w:tbl>" + Para("tail") + "</w:tc></w:tr></w:tbl>" + SectPr());
  Loaded l(b, "nested.docx");
  DocTable* t = FirstTable(l.e());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->RowCount(), 1);
  ASSERT_EQ(t->RowAt(0)->cells.Size(), 1);
  DocFrame* f = t->RowAt(0)->CellAt(0)->frame;
  EXPECT_EQ((f->flags >> 2) & 3, 1u);
  g_DocEngine = l.e();
  EXPECT_EQ(FrameText(f), u"outer\ninner\ntail\n");
}

TEST(DocxTables, AFloatingCentredTableIsCentredOnThePage) {
  DocxBuilder b;
  b.Body("<w:tbl><w:tblPr><w:tblpPr w:tblpXSpec=\"center\" w:horzAnchor=\"page\" w:tblpY=\"500\" "
         "w:vertAnchor=\"text\"/><w:tblW w:w=\"4000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/>"
         "</w:tblGrid><w:tr>" + Cell("", "f") + "</w:tr></w:tbl>" + SectPr());
  Loaded l(b, "floating.docx");
  DocTable* t = FirstTable(l.e());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->frame->offsetX, (11906 - 4000) / 2);
  EXPECT_EQ(t->frame->offsetY, 500);
  EXPECT_EQ(t->frame->placement, 2);
  EXPECT_EQ(t->frame->flags & 0x300u, 0u);
}

TEST(DocxTables, CountsFromTheFileAreBounded) {
  std::string cells;
  for (int i = 0; i < kDocxMaxCellsPerRow + 20; i++) cells += "<w:tc><w:tcPr><w:gridSpan w:val=\"99999\"/></w:tcPr></w:tc>";
  // A merge that meets no cell above starts a cell of its own.
  DocxBuilder b;
  b.Body("<w:tbl><w:tr>" + cells + "</w:tr><w:tr>" + Cell("<w:vMerge/>", "lone") + "</w:tr></w:tbl>" + SectPr());
  Loaded l(b, "bounded.docx");
  DocTable* t = FirstTable(l.e());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->RowAt(0)->cells.Size(), kDocxMaxCellsPerRow);
  ASSERT_EQ(t->RowCount(), 2);
  EXPECT_EQ(t->RowAt(1)->cells.Size(), 1);
  EXPECT_NE(FlowText(l.e()).find(u"lone"), std::u16string::npos);
}

TEST(DocxNotesArea, AFootnoteAreaTakesTheLowerPartOfItsColumn) {
  DocxBuilder b;
  b.Body(Para("x") + "<w:sectPr><w:pgMar w:top=\"1701\" w:bottom=\"1440\"/></w:sectPr>");
  Loaded l(b, "notes.docx");
  DocxBodyHandler* body = l.s.body();
  DocPage* page = l.e()->pages->PageAt(1);
  body->currentPage = page;
  body->currentFrame = page->flowFrames->First();
  DocFrame* column = body->currentFrame;
  ASSERT_EQ(column->rect.bottom, 15398);
  ASSERT_EQ(DocxOpenNotesArea(body, 1), 1);
  DocFrame* area = body->currentFrame;
  ASSERT_NE(area, column);
  EXPECT_EQ(area->kind, kFrameNoteArea);
  EXPECT_EQ(area->rect.top, 14548);
  EXPECT_EQ(area->rect.bottom, 15398);
  EXPECT_EQ(area->pairedId, column->id);
  EXPECT_EQ(column->pairedId, area->id);
  EXPECT_EQ(page->NoteAreaFrame(), area);
  ASSERT_EQ(DocxOpenNotesArea(body, 0), 1);
  EXPECT_EQ(body->currentFrame, column);
}

TEST(DocxFrames, AFramedParagraphGoesIntoAFrameAnchoredInLine) {
  DocxBuilder b;
  b.Body(Para("before") + ParaWith("<w:framePr w:w=\"3000\" w:wrap=\"notBeside\"/>", "framed") + Para("after") +
         SectPr());
  Loaded l(b, "framed.docx");
  DocFrame* frame = nullptr;
  for (DocFrame* f = l.e()->anchoredFrames->First(); f; f = l.e()->anchoredFrames->Next(f))
    if (f->kind == kFrameTextBox) frame = f;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->rect.right - frame->rect.left, 3000);
  EXPECT_NE(frame->flags & kDocxFrameAutoHeight, 0u);
  EXPECT_EQ((frame->flags >> 4) & 3, 2u);
  g_DocEngine = l.e();
  EXPECT_EQ(FrameText(frame), u"framed\n");
  EXPECT_EQ(FlowText(l.e()).find(u"framed"), std::u16string::npos);
  EXPECT_NE(FlowText(l.e()).find(u"after"), std::u16string::npos);
}

}  // namespace

namespace {

DocxSectionProps* SectionOf(DocxSteps& s, int i) { return s.parts()->sections.At(i); }

TEST(DocxSectionRecords, AttributesAsTheFirstPassReadsThem) {
  DocxBuilder b;
  b.Body("<w:p><w:pPr><w:sectPr><w:titlePg/><w:docGrid w:type=\"default\" w:linePitch=\"312\"/>"
         "<w:cols w:num=\"2\" w:equalWidth=\"true\"/><w:endnotePr><w:pos w:val=\"docEnd\"/></w:endnotePr>"
         "<w:footnotePr><w:numFmt w:val=\"lowerLetter\"/><w:numStart w:val=\"3\"/></w:footnotePr>"
         "</w:sectPr></w:pPr></w:p>"
         "<w:p><w:pPr><w:sectPr><w:titlePg w:val=\"0\"/><w:docGrid w:type=\"lines\"/>"
         "<w:cols w:num=\"2\" w:equalWidth=\"0\"/><w:headerReference/></w:sectPr></w:pPr></w:p>"
         "<w:sectPr><w:titlePg w:foo=\"1\" w:val=\"false\"/><w:pgSz w:w=\"auto\"/></w:sectPr>");
  DocxSteps s(b.WriteFile("section_records.docx"));
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  ASSERT_EQ(s.parts()->sections.Count(), 3);
  DocxSectionProps* a = SectionOf(s, 0);
  EXPECT_EQ(a->titlePage, 1);
  EXPECT_EQ(a->gridType, 0);
  EXPECT_EQ(a->linePitch, 312);
  EXPECT_EQ(a->equalWidth, 1);
  ASSERT_TRUE(a->endnoteNumbering && a->footnoteNumbering);
  EXPECT_STREQ(a->endnoteNumbering->numFmt.Data(), "lowerRoman");
  EXPECT_STREQ(a->footnoteNumbering->numFmt.Data(), "lowerLetter");
  EXPECT_EQ(a->footnoteNumbering->numStart, 3);
  DocxSectionProps* c = SectionOf(s, 1);
  EXPECT_EQ(c->titlePage, 0);
  EXPECT_EQ(c->gridType, 1);
  EXPECT_EQ(c->equalWidth, 0);
  EXPECT_EQ(c->headerCount, 0);  // a reference without attributes adds nothing
  // "off" forms clear the flag only as the first attribute; "auto" is no number.
  DocxSectionProps* d = SectionOf(s, 2);
  EXPECT_EQ(d->titlePage, 1);
  EXPECT_EQ(d->pageWidth, 0);
  ASSERT_NE(s.parts()->finalSection, nullptr);
  EXPECT_EQ(s.parts()->finalSection->pageWidth, 0);
}

void Ref(DocxHeaderFooterRef* refs, int32_t* n, const char* type, const char* id) {
  std::snprintf(refs[*n].type, sizeof refs[*n].type, "%s", type);
  refs[*n].id.Assign(id);
  (*n)++;
}

TEST(DocxSectionRecords, MergeReplacesReferencesByTypeAndKeepsTheRest) {
  DocxSectionProps current, source;
  Ref(current.headerRefs, &current.headerCount, "default", "rA");
  Ref(current.headerRefs, &current.headerCount, "default", "rB");
  Ref(source.headerRefs, &source.headerCount, "first", "rF");
  Ref(source.headerRefs, &source.headerCount, "default", "rC");
  Ref(source.headerRefs, &source.headerCount, "odd", "rX");
  source.pageWidth = 16838;
  source.charSpace = 99;
  source.titlePage = 1;
  current.charSpace = 7;
  current.Merge(&source);
  EXPECT_EQ(current.pageWidth, 16838);
  EXPECT_EQ(current.titlePage, 1);
  EXPECT_EQ(current.charSpace, 7);
  ASSERT_EQ(current.headerCount, 3);
  EXPECT_STREQ(current.headerRefs[0].id.Data(), "rA");
  EXPECT_STREQ(current.headerRefs[1].id.Data(), "rC");  // the last "default" replaced
  EXPECT_STREQ(current.headerRefs[2].id.Data(), "rF");  // "first" appended; "odd" not taken
  // A current section without references takes the source's all.
  DocxSectionProps empty;
  empty.Merge(&source);
  EXPECT_EQ(empty.headerCount, 3);
  EXPECT_EQ(DocxFindReference(empty.headerRefs, empty.headerCount, "even"), nullptr);
  EXPECT_STREQ(DocxFindReference(empty.headerRefs, empty.headerCount, "first")->id.Data(), "rF");
}

TEST(DocxTableRecords, FirstAttributesReplacementsAndDefaults) {
  DocxBuilder b;
  b.Body("<w:tbl><w:tblPr><w:tblStyle w:foo=\"1\" w:val=\"Grid\"/><w:tblLook w:val=\"04A0\"/>"
         "<w:tblInd w:w=\"300\"/><w:jc w:val=\"center\"/></w:tblPr><w:tr><w:tc><w:tcPr>"
         "<w:gridSpan w:foo=\"1\" w:val=\"3\"/><w:shd w:val=\"clear\" w:fill=\"000000\"/>"
         "<w:shd w:val=\"clear\" w:fill=\"FFFF00\"/></w:tcPr>" + Para("t") + "</w:tc></w:tr></w:tbl>" + SectPr());
  DocxSteps s(b.WriteFile("table_records.docx"));
  // The records live until the table's end: read them through a table of
  // the same body built by hand.
  DocxTable t(nullptr);
  EXPECT_EQ(t.inlineTable, 1);
  EXPECT_EQ(t.leftMargin.width, 99);
  EXPECT_EQ(t.rightMargin.width, 99);
  EXPECT_EQ(t.topMargin.width, 0);
  EXPECT_EQ(t.horzPosition, -1);
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  DocTable* table = FirstTable(s.b.engine);
  ASSERT_NE(table, nullptr);
  // No style (w:val was not the first attribute): no default lines; the
  // second shading replaced the first, so the cell's text is not white.
  EXPECT_EQ(table->RowAt(0)->CellAt(0)->borders[1].secondStyle, 0);
  bool white = false;
  for (int32_t i = 0; i < s.parts()->runPropTable.Count(); i++)
    white = white || s.parts()->runPropTable.At(i)->color.Equals("FFFFFF");
  EXPECT_FALSE(white);
}

TEST(DocxFrameRecords, AnchorsStayUnsetWithoutThem) {
  DocxBuilder b;
  b.Body(ParaWith("<w:framePr w:dropCap=\"drop\" w:lines=\"3\"/><w:framePr w:w=\"999\"/>", "D") + SectPr());
  DocxSteps s(b.WriteFile("dropcap.docx"));
  ASSERT_EQ(s.loader->Load(s.b.engine, kAllPages), 1);
  DocFrame* frame = nullptr;
  for (DocFrame* f = s.b.engine->anchoredFrames->First(); f; f = s.b.engine->anchoredFrames->Next(f))
    if (f->kind == kFrameTextBox) frame = f;
  ASSERT_NE(frame, nullptr);
  // The second w:framePr changed nothing: the width is the column's.
  EXPECT_EQ(frame->rect.right - frame->rect.left, 9026);
  DocxFrameProps fp;
  EXPECT_EQ(fp.horzAnchor, -1);
  EXPECT_EQ(fp.vertAnchor, -1);
}

}  // namespace

namespace {

TEST(DocxTables, SizesFromTheFileStayWithinAPage) {
  DocxBuilder b;
  b.Body("<w:tbl><w:tblGrid><w:gridCol w:w=\"-3000\"/><w:gridCol w:w=\"2147483647\"/></w:tblGrid>"
         "<w:tr><w:trPr><w:trHeight w:val=\"-500\"/></w:trPr>" + Cell("", "a") + Cell("", "b") + "</w:tr>"
         "<w:tr><w:trPr><w:trHeight w:val=\"99999999\"/></w:trPr>" + Cell("", "c") + "</w:tr></w:tbl>"
         "<w:sectPr><w:cols w:num=\"2\" w:equalWidth=\"0\"><w:col w:w=\"-9000\" w:space=\"-1\"/>"
         "<w:col w:w=\"99999999\"/></w:cols></w:sectPr>");
  Loaded l(b, "huge.docx");
  DocTable* t = FirstTable(l.e());
  ASSERT_NE(t, nullptr);
  for (int32_t r = 0; r < t->RowCount(); r++)
    for (int32_t k = 0; k < t->RowAt(r)->cells.Size(); k++) {
      const EngineRect& rect = t->RowAt(r)->CellAt(k)->frame->rect;
      EXPECT_LE(rect.left, rect.right);
      EXPECT_LE(rect.top, rect.bottom);
      EXPECT_LE(rect.right - rect.left, 2 * 31680);
      EXPECT_LE(rect.bottom - rect.top, 2 * 31680);
    }
  DocPage* p = l.e()->pages->PageAt(1);
  for (DocFrame* f = p->flowFrames->First(); f; f = p->flowFrames->Next(f)) {
    EXPECT_LE(f->rect.left, f->rect.right);
    EXPECT_LE(f->rect.right, p->pageSize.width);
  }
}

}  // namespace

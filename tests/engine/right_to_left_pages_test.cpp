// Right-to-left text of generated .docx pages and of slide text: the page
// drawers record spans over the stretches that read right to left (by their
// letters, whatever the runs' w:rtl or language says), the paragraph's
// direction (w:bidi, a slide paragraph's direction word) and a Word
// paragraph's right side, and the drawn copy holds the characters in display
// order. Bad input: spans past a block's end, nested direction marks, a block
// of neutrals only.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "converted_first_page.h"
#include "docx/handlers/docx_handlers.h"
#include "engine/render/text_visual_order.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/text_block.h"
#include "richtext/engine/docx_loader.h"
#include "slides/draw/slide_draw.h"
#include "support/slide_builder.h"
#include "support/ui_font_scope.h"
#include "support/docx_builder.h"
#include "support/engine_heap_scope.h"
#include "support/tiny_gif.h"

namespace {

// The page's text area: A4 with margins of an inch.
constexpr int32_t kLeftMargin = 1440;
constexpr int32_t kPageWidth = 11906;
constexpr int32_t kTextRight = kPageWidth - kLeftMargin;

std::string RunXml(const std::string& text, bool rtl) {
  return std::string("<w:r><w:rPr>") + (rtl ? "<w:rtl/>" : "") + "</w:rPr><w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r>";
}

std::string ParagraphXml(const std::string& runs, bool bidi, const char* jc) {
  std::string props = std::string(bidi ? "<w:bidi/>" : "") + (jc ? std::string("<w:jc w:val=\"") + jc + "\"/>" : "");
  return "<w:p><w:pPr>" + props + "</w:pPr>" + runs + "</w:p>";
}

std::string WriteDocx(const std::string& name, const std::string& paragraphs) {
  DocxBuilder b;
  b.Body(paragraphs + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
                      "w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>");
  return b.WriteFile(name);
}

std::string WriteDocxWithNumbering(const std::string& name, const std::string& numbering,
                                   const std::string& paragraphs) {
  DocxBuilder b;
  b.Numbering(numbering);
  b.Body(paragraphs + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
                      "w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>");
  return b.WriteFile(name);
}

std::u16string Text(const TextBlockRecord* b) {
  std::u16string s;
  for (const TextRun* r : b->runs)
    for (uint32_t i = 0; r && i < r->chars.Count(); i++) s += char16_t(r->chars[i]);
  return s;
}

// The characters as they are drawn: from the display-order copy when the
// block has one, without the no-break space that stands for the line's end
// (never drawn).
std::u16string Shown(TextBlockRecord* b) {
  TextBlockRecord copy;
  TextBlockVisualOrder(b, &copy);
  std::u16string s = Text(copy.runs.Count() ? &copy : b);
  std::erase(s, u'\u00A0');
  return s;
}

// The characters as code points, for failure messages.
std::string Codes(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += std::to_string(int(c)) + " ";
  return out;
}

struct Page {
  explicit Page(const std::string& path) : reader(), page(path) {
    for (const PageRecord* r : page.texts)
      if (r->Tag() == kTagTextBlock) blocks.push_back(const_cast<TextBlockRecord*>(static_cast<const TextBlockRecord*>(r)));
  }
  struct Reader {
    Reader() { DocxInstallReader(); }
    ~Reader() { DocxSetReader(nullptr); }
  } reader;
  ConvertedFirstPage page;
  std::vector<TextBlockRecord*> blocks;
};

// Hebrew letters: alef, bet, gimel, dalet, he, vav.
#define HE_A "\xD7\x90"
#define HE_B "\xD7\x91"
#define HE_G "\xD7\x92"
#define HE_D "\xD7\x93"
#define HE_H "\xD7\x94"
#define HE_V "\xD7\x95"
constexpr char16_t kA = u'\u05D0', kB = u'\u05D1', kG = u'\u05D2', kD = u'\u05D3', kH = u'\u05D4', kV = u'\u05D5';

TEST(RightToLeftPages, ParagraphsReadRightToLeftInDisplayOrder) {
  struct Case {
    const char* name;
    std::string runs;
    bool bidi;
    const char* jc;
    std::u16string shown;
    bool rightToLeft;  // the block's flag
    bool rightSide;    // the line keeps to the right margin
  } cases[] = {
      {"right-to-left paragraph, number between words", RunXml(HE_A HE_B HE_G " 123 " HE_D HE_H HE_V, true), true,
       nullptr, {kV, kH, kD, u' ', u'1', u'2', u'3', u' ', kG, kB, kA}, true, true},
      {"Latin word inside", RunXml(HE_A HE_B " abc " HE_G HE_D, true), true, nullptr,
       {kD, kG, u' ', u'a', u'b', u'c', u' ', kB, kA}, true, true},
      {"brackets mirrored", RunXml(HE_A HE_B " (" HE_G HE_D ")", true), true, nullptr,
       {u'(', kD, kG, u')', u' ', kB, kA}, true, true},
      {"number and Latin word first", RunXml("1 None ", false) + RunXml(HE_A HE_B, true), true, nullptr,
       {kB, kA, u' ', u'N', u'o', u'n', u'e', u' ', u'1'}, true, true},
      {"start is the right side", RunXml(HE_A HE_B, true), true, "start", {kB, kA}, true, true},
      {"left is the right side", RunXml(HE_A HE_B, true), true, "left", {kB, kA}, true, true},
      {"right is the left side", RunXml(HE_A HE_B, true), true, "right", {kB, kA}, true, false},
      {"end is the left side", RunXml(HE_A HE_B, true), true, "end", {kB, kA}, true, false},
      // Hebrew in a left-to-right paragraph: its own words turn, the
      // paragraph's order and side stay.
      {"right-to-left run, left-to-right paragraph", RunXml(HE_A HE_B " xy " HE_G HE_D, true), false, nullptr,
       {kB, kA, u' ', u'x', u'y', u' ', kD, kG}, false, false},
      {"Hebrew without w:rtl", RunXml(HE_A HE_B HE_G, false), false, nullptr, {kG, kB, kA}, false, false},
      {"bracketed Hebrew in a left-to-right paragraph", RunXml(HE_A HE_B " (" HE_G HE_D ")", false), false, nullptr,
       {u'(', kD, kG, u')', u' ', kB, kA}, false, false},
      // Latin text tagged right to left keeps its order (a French title's
      // words had been turned round).
      {"Latin tagged right to left", RunXml("Hello world", true), false, nullptr, u"Hello world", false, false},
      {"Latin tagged right to left, right-to-left paragraph", RunXml("Hello world", true), true, nullptr,
       u"Hello world", false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(WriteDocx("rtl_" + std::to_string(n++) + ".docx", ParagraphXml(c.runs, c.bidi, c.jc)));
    ASSERT_TRUE(page.page.converted) << g_EngineStatus;
    ASSERT_EQ(page.blocks.size(), 1u);
    TextBlockRecord* b = page.blocks[0];
    EXPECT_EQ(b->rightToLeft != 0, c.rightToLeft);
    const uint32_t count = TextBlockCharCount(b);
    for (const CharSpan& s : b->spans) {
      EXPECT_LE(s.first, s.last);
      EXPECT_LT(s.last, count);
    }
    EXPECT_EQ(Codes(Shown(b)), Codes(c.shown));
    if (c.rightSide) {
      EXPECT_GT(b->x, kLeftMargin + (kTextRight - kLeftMargin) / 2);
    } else {
      EXPECT_EQ(b->x, kLeftMargin);
    }
  }
}

// Words enough for two lines of the page.
std::string TwoLines() {
  std::string s;
  for (int i = 0; i < 24; i++) s += HE_A HE_B HE_G HE_D " " HE_H HE_V " ";
  return s;
}

int32_t RightEdge(const TextBlockRecord* b) { return b->x + int32_t(b->width); }

// A right-to-left paragraph's indents count from its start, its right side:
// w:start (w:left) from the right margin, w:end (w:right) from the left, the
// first line's indent and hanging at the right. They had been taken from
// the left margin as in a left-to-right paragraph.
TEST(RightToLeftPages, IndentsCountFromTheParagraphStart) {
  struct Case {
    const char* name;
    const char* ind;
    bool bidi;
    int32_t firstRight, nextRight;  // the lines' right edges
    int32_t leftAtLeast;            // where the first line may start at the left
  } cases[] = {
      {"no indent", "", true, kTextRight, kTextRight, kLeftMargin},
      {"start", "<w:ind w:start=\"1440\"/>", true, kTextRight - 1440, kTextRight - 1440, kLeftMargin},
      {"left is the start", "<w:ind w:left=\"720\"/>", true, kTextRight - 720, kTextRight - 720, kLeftMargin},
      {"end", "<w:ind w:end=\"1440\"/>", true, kTextRight, kTextRight, kLeftMargin + 1440},
      {"right is the end", "<w:ind w:right=\"2000\"/>", true, kTextRight, kTextRight, kLeftMargin + 2000},
      {"first line", "<w:ind w:firstLine=\"720\"/>", true, kTextRight - 720, kTextRight, kLeftMargin},
      {"hanging", "<w:ind w:left=\"1440\" w:hanging=\"720\"/>", true, kTextRight - 720, kTextRight - 1440,
       kLeftMargin},
      // A left-to-right paragraph keeps its left indent at the left.
      {"left-to-right", "<w:ind w:left=\"1440\"/>", false, 0, 0, kLeftMargin + 1440},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = std::string("<w:p><w:pPr>") + (c.bidi ? "<w:bidi/>" : "") + c.ind + "</w:pPr>" +
                          RunXml(TwoLines(), true) + "</w:p>";
    Page page(WriteDocx("rtl_ind_" + std::to_string(n++) + ".docx", p));
    ASSERT_TRUE(page.page.converted) << g_EngineStatus;
    ASSERT_GE(page.blocks.size(), 2u);
    const TextBlockRecord* first = page.blocks[0];
    const TextBlockRecord* next = page.blocks[1];
    EXPECT_GT(next->y, first->y);
    EXPECT_GE(first->x, c.leftAtLeast);
    if (!c.bidi) {
      EXPECT_EQ(first->x, c.leftAtLeast);
      EXPECT_EQ(next->x, c.leftAtLeast);
      continue;
    }
    EXPECT_EQ(RightEdge(first), c.firstRight);
    EXPECT_EQ(RightEdge(next), c.nextRight);
  }
}

// The label of a right-to-left list item stands at the paragraph's start,
// right of the item's text, which flows leftward from it: the item is the
// mirror image of the same item read left to right, a bullet's right edge
// at the hanging indent. A number and the gap after it read with the item,
// right to left (the full stop left of the digit, as LibreOffice shows it).
TEST(RightToLeftPages, ListLabelsStandRightOfTheirText) {
  const std::string numbering =
      "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
      "<w:lvlText w:val=\"\xEF\x82\xB7\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>"
      "<w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/></w:rPr></w:lvl></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/>"
      "</w:pPr></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>";
  auto item = [&](int numId, bool bidi) {
    return WriteDocxWithNumbering(
        "rtl_list_" + std::to_string(numId) + (bidi ? "r" : "l") + ".docx", numbering,
        std::string("<w:p><w:pPr>") + (bidi ? "<w:bidi/>" : "") + "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" +
            std::to_string(numId) + "\"/></w:numPr></w:pPr>" + RunXml(HE_A HE_B HE_G, true) + "</w:p>");
  };
  // The mirror of x on the page's text area.
  auto mirror = [](int32_t x) { return kLeftMargin + kTextRight - x; };
  {
    SCOPED_TRACE("bullet");
    // One converted page at a time: the cache holds one document.
    int32_t ltrBullet = 0, ltrText = 0;
    {
      Page ltr(item(1, false));
      ASSERT_TRUE(ltr.page.converted) << g_EngineStatus;
      ASSERT_EQ(ltr.page.shapes.size(), 1u);
      ASSERT_EQ(ltr.blocks.size(), 1u);
      ltrBullet = ltr.page.shapes[0].box.left;
      ltrText = ltr.blocks[0]->x;
    }
    Page rtl(item(1, true));
    ASSERT_TRUE(rtl.page.converted) << g_EngineStatus;
    ASSERT_EQ(rtl.page.shapes.size(), 1u);
    ASSERT_EQ(rtl.blocks.size(), 1u);
    const EngineRect& bullet = rtl.page.shapes[0].box;
    EXPECT_EQ(bullet.right, kTextRight - 360);
    EXPECT_EQ(bullet.right, mirror(ltrBullet));
    EXPECT_EQ(RightEdge(rtl.blocks[0]), mirror(ltrText));
    EXPECT_GT(bullet.left, RightEdge(rtl.blocks[0]));
    EXPECT_EQ(Codes(Shown(rtl.blocks[0])), Codes({kG, kB, kA}));
  }
  {
    SCOPED_TRACE("number");
    Page rtl(item(2, true));
    ASSERT_TRUE(rtl.page.converted) << g_EngineStatus;
    // The number and the tab after it end at the hanging indent, the text
    // at the level's indent left of it, as for a .doc item.
    ASSERT_EQ(rtl.blocks.size(), 2u);
    TextBlockRecord* number = rtl.blocks[0];
    TextBlockRecord* text = rtl.blocks[1];
    EXPECT_EQ(RightEdge(number), kTextRight - 360);
    EXPECT_EQ(Codes(Shown(number)), Codes(u".1"));
    EXPECT_EQ(RightEdge(text), kTextRight - 720);
    EXPECT_EQ(Codes(Shown(text)), Codes({kG, kB, kA}));
  }
}

// Tab stops of a right-to-left paragraph count from its start, and its tabs
// part the line's blocks: a contents line's number stands at the stop left
// of the title, the dots of its leader between them (inside a right-to-left
// stretch the tab had been spaces, and the leader was lost).
TEST(RightToLeftPages, TabStopsCountFromTheStartWithTheirLeaders) {
  const std::string p = "<w:p><w:pPr><w:bidi/><w:tabs><w:tab w:val=\"right\" w:leader=\"dot\" w:pos=\"6000\"/>"
                        "</w:tabs></w:pPr>" + RunXml(HE_A HE_B HE_G, true) + "<w:r><w:tab/></w:r>" +
                        RunXml("12", false) + "</w:p>";
  Page page(WriteDocx("rtl_tabs.docx", p));
  ASSERT_TRUE(page.page.converted) << g_EngineStatus;
  ASSERT_EQ(page.blocks.size(), 3u);
  TextBlockRecord* title = page.blocks[0];
  TextBlockRecord* dots = page.blocks[1];
  TextBlockRecord* number = page.blocks[2];
  EXPECT_EQ(RightEdge(title), kTextRight);
  EXPECT_EQ(Codes(Shown(title)), Codes({kG, kB, kA}));
  EXPECT_EQ(number->x, kTextRight - 6000);
  EXPECT_EQ(Codes(Shown(number)), Codes(u"12"));
  const std::u16string leader = Shown(dots);
  ASSERT_FALSE(leader.empty());
  EXPECT_EQ(leader, std::u16string(leader.size(), u'.'));
  EXPECT_GE(dots->x, RightEdge(number));
  EXPECT_LE(RightEdge(dots), title->x);
}

// A picture in a right-to-left paragraph stands at the paragraph's start,
// its right side: the mirror place of the same picture read left to right
// (at the left margin, but for half its border).
TEST(RightToLeftPages, AnInlinePictureStandsAtTheParagraphStart) {
  const std::string picture =
      "<w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><a:graphic><a:graphicData><pic:pic>"
      "<pic:nvPicPr/><pic:blipFill><a:blip r:embed=\"rIdImg\"/></pic:blipFill><pic:spPr><a:xfrm>"
      "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"rect\"/>"
      "</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
  EngineRect placed[2] = {};
  for (int bidi = 0; bidi < 2; bidi++) {
    SCOPED_TRACE(bidi);
    DocxBuilder b;
    b.Body(std::string("<w:p><w:pPr>") + (bidi ? "<w:bidi/>" : "") + "</w:pPr><w:r>" + picture +
           "</w:r></w:p><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
           "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>")
        .Part("image", "media/image1.gif", TinyAnimatedGif(1), "rIdImg");
    Page page(b.WriteFile("rtl_picture.docx"));
    ASSERT_TRUE(page.page.converted) << g_EngineStatus;
    std::vector<const PageRecord*> pictures;
    for (const PageRecord* r : page.page.request.page->records) {
      const uint8_t tag = r ? r->Tag() : 0;
      if (tag == kTagImage || tag == kTagPagePicture || tag == kTagSharedPicture) pictures.push_back(r);
    }
    ASSERT_EQ(pictures.size(), 1u);
    const PageRecord* r = pictures[0];
    RectSet(&placed[bidi], r->x, r->y, r->x + r->width, r->y + r->height);
  }
  // (A picture's box counts its last twip: one twip of slack.)
  EXPECT_NEAR(placed[0].left - kLeftMargin, kTextRight - placed[1].right, 1);
  EXPECT_GT(placed[1].left, kLeftMargin + (kTextRight - kLeftMargin) / 2);
  EXPECT_EQ(placed[1].right - placed[1].left, placed[0].right - placed[0].left);
  EXPECT_EQ(placed[1].top, placed[0].top);
}

// A .doc that LibreOffice wrote from a .docx of right-to-left paragraphs
// (sprmPFBiDi, the alignment from the start, indents in the later forms):
// paragraphs without indent, with 1440 at the start, 1440 at the end, a
// first line of 720, a hanging 720 from 1440, Arabic with 720 at both
// sides; two bullets and three numbers (720, hanging 360); a run of 10
// points with a complex-script size of 20. Each text paragraph is two
// lines.
TEST(RightToLeftPages, WordBinaryParagraphsCountTheirIndentsFromTheStart) {
  const std::string path = std::string(PL_TEST_DATA_DIR) + "/doc/right_to_left_paragraphs.doc";
  Page page(path);
  ASSERT_TRUE(page.page.converted) << g_EngineStatus;
  const int32_t lines[][2] = {{kTextRight, kTextRight},           {kTextRight - 1440, kTextRight - 1440},
                              {kTextRight, kTextRight},           {kTextRight - 720, kTextRight},
                              {kTextRight - 720, kTextRight - 1440}, {kTextRight - 720, kTextRight - 720}};
  constexpr size_t kLines = 2 * std::size(lines);
  ASSERT_GE(page.blocks.size(), kLines + 2 + 2 * 3 + 1);
  for (size_t i = 0; i < kLines; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(RightEdge(page.blocks[i]), lines[i / 2][i % 2]);
  }
  // The paragraph with 1440 at its end keeps clear of the left margin.
  EXPECT_GE(page.blocks[4]->x, kLeftMargin + 1440);
  EXPECT_GE(page.blocks[10]->x, kLeftMargin + 720);
  // Bullets at the hanging indent, right of their items' text.
  ASSERT_EQ(page.page.shapes.size(), 2u);
  for (size_t k = 0; k < 2; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(page.page.shapes[k].box.right, kTextRight - 360);
    EXPECT_GT(page.page.shapes[k].box.left, RightEdge(page.blocks[kLines + k]));
  }
  // A number and the tab after it end at the hanging indent, the item's
  // text at the level's indent left of it, the full stop left of the digit
  // (as LibreOffice draws it).
  for (size_t k = 0; k < 3; k++) {
    SCOPED_TRACE(k);
    TextBlockRecord* number = page.blocks[kLines + 2 + 2 * k];
    const TextBlockRecord* text = page.blocks[kLines + 3 + 2 * k];
    EXPECT_EQ(RightEdge(number), kTextRight - 360);
    EXPECT_EQ(Codes(Shown(number)), Codes({u'.', char16_t(u'1' + k)}));
    EXPECT_EQ(RightEdge(text), kTextRight - 720);
    EXPECT_EQ(text->y, number->y);
  }
  // Twice the size: a line about twice as tall as a ten-point one.
  const TextBlockRecord* large = page.blocks[kLines + 8];
  EXPECT_GT(large->height, 2 * page.blocks[0]->height * 4 / 5);
}

// A slide line in a right-to-left paragraph: Latin words keep their order
// and their place among the Hebrew ones, a number stays whole.
// The slide text is measured in the UI font, opened for the test alone.
struct SlideFont {
  // Last to go: the suite's environment keeps the finder for the tests
  // after this one (the font scope clears it).
  struct KeepFinder {
    ~KeepFinder() { g_RuntimeHooks.uiFontFinder = TestUiFontFile; }
  } keep;
  EngineHeapScope heap;
  UiFontScope font;
};

TEST(RightToLeftPages, SlideLinesReadRightToLeftInDisplayOrder) {
  SlideFont slideFont;
  if (!slideFont.font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  constexpr uint16_t kHebrew = 0x040D;
  struct Case {
    const char* name;
    uint16_t rtl;
    std::vector<std::pair<std::string, uint16_t>> pieces;
    std::u16string shown;
  } cases[] = {
      {"right-to-left paragraph", 1,
       {{HE_A HE_B " ", kHebrew}, {"Hello world", 0}, {" " HE_G HE_D " 2018", kHebrew}},
       {u'2', u'0', u'1', u'8', u' ', kD, kG, u' ', u'H', u'e', u'l', u'l', u'o', u' ', u'w', u'o', u'r', u'l',
        u'd', u' ', kB, kA}},
      {"left-to-right paragraph", 0,
       {{HE_A HE_B " ", kHebrew}, {"Hello world", 0}, {" " HE_G HE_D " 2018", kHebrew}},
       {kB, kA, u' ', u'H', u'e', u'l', u'l', u'o', u' ', u'w', u'o', u'r', u'l', u'd', u' ', u'2', u'0', u'1',
        u'8', u' ', kD, kG}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlideBuilder b;
    const int32_t format = b.Style("Arial", 20, {0, 0, 0});
    PageModelDocument* doc = DocumentObjectInit(nullptr);
    PageModelPage* page = DocAppendNewPage(doc);
    page->header.width = 14400;
    page->header.height = 10800;
    QbShape* s = b.TextBox(0, 0, 12000, 1000);
    QbParagraph* p = QbParagraph::New();
    p->rtl = c.rtl;
    for (const auto& piece : c.pieces) SlideBuilder::AppendText(p, piece.first, format, piece.second);
    QbTextFrameAppendParagraph(s, p);
    QbShapeTextRender(s, false, doc, page);
    std::vector<TextBlockRecord*> blocks;
    for (PageRecord* r : page->records)
      if (r && r->Tag() == kTagTextBlock) blocks.push_back(static_cast<TextBlockRecord*>(r));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(Codes(Shown(blocks[0])), Codes(c.shown));
    delete doc;
  }
}

// A block that starts after a tab counts its spans from its own first
// character (they were counted from the line's, past the block's end).
TEST(RightToLeftPages, SpansOfABlockAfterATabCountFromTheBlock) {
  Page page(WriteDocx("rtl_tab.docx", ParagraphXml(RunXml("abc", false) + "<w:r><w:tab/></w:r>" +
                                                       RunXml(HE_A HE_B " 12", false),
                                                   false, nullptr)));
  ASSERT_TRUE(page.page.converted);
  ASSERT_EQ(page.blocks.size(), 2u);
  TextBlockRecord* hebrew = page.blocks[1];
  ASSERT_EQ(hebrew->spans.Count(), 1u);
  EXPECT_EQ(hebrew->spans[0].first, 0);
  EXPECT_EQ(hebrew->spans[0].last, 4);
  EXPECT_EQ(Codes(Shown(hebrew)), Codes({u'1', u'2', u' ', kB, kA}));
}

// Direction marks (nested embeddings, a mark alone) and text of neutrals
// only are drawn without a crash; marks are neutrals here.
TEST(RightToLeftPages, DirectionMarksAndNeutralsAloneAreSafe) {
  const std::string rle = "\xE2\x80\xAB", pdf = "\xE2\x80\xAC", rlm = "\xE2\x80\x8F";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"nested embeddings", rle + rle + HE_A HE_B + pdf + " x " + pdf + pdf},
      {"marks alone", rlm + rle + pdf},
      {"neutrals alone", "- (?) ..."},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(WriteDocx("rtl_marks_" + std::to_string(n++) + ".docx", ParagraphXml(RunXml(c.text, true), true, nullptr)));
    ASSERT_TRUE(page.page.converted);
    ASSERT_FALSE(page.blocks.empty());
    for (TextBlockRecord* b : page.blocks) {
      TextBlockRecord copy;
      TextBlockVisualOrder(b, &copy);
      if (copy.runs.Count()) {
        EXPECT_EQ(TextBlockCharCount(&copy), TextBlockCharCount(b));
      }
      // Without a right-to-left letter nothing turns round.
      if (c.text.find(HE_A) == std::string::npos) {
        EXPECT_EQ(copy.runs.Count(), 0u);
      }
    }
  }
}

// Indents and sizes a damaged file may give a right-to-left paragraph: far
// past the page, negative, at the ends of the 32-bit range. The page is
// drawn, and it holds the letters the same paragraph read left to right
// holds (the mirror image lays out alike).
TEST(RightToLeftPages, IndentsAndSizesPastThePageAreSafe) {
  const char* const props[] = {
      "<w:ind w:start=\"2147483647\"/>",
      "<w:ind w:end=\"-2147483648\" w:start=\"-2147483648\"/>",
      "<w:ind w:firstLine=\"99999999\"/>",
      "<w:ind w:left=\"720\" w:hanging=\"2147483647\"/>",
      "<w:ind w:start=\"20000\" w:end=\"20000\"/>",
  };
  const std::string runs = RunXml(TwoLines(), true) +
                           "<w:r><w:rPr><w:rtl/><w:szCs w:val=\"99999\"/></w:rPr><w:t>" HE_A "</w:t></w:r>" +
                           "<w:r><w:rPr><w:rtl/><w:szCs w:val=\"-4\"/></w:rPr><w:t>" HE_B "</w:t></w:r>";
  int n = 0;
  for (const char* p : props) {
    SCOPED_TRACE(p);
    size_t letters[2] = {};
    for (int bidi = 0; bidi < 2; bidi++) {
      Page page(WriteDocx("rtl_damaged_" + std::to_string(n++) + ".docx",
                          std::string("<w:p><w:pPr>") + (bidi ? "<w:bidi/>" : "") + p + "</w:pPr>" + runs + "</w:p>"));
      ASSERT_TRUE(page.page.converted) << g_EngineStatus;
      ASSERT_FALSE(page.blocks.empty());
      for (const TextBlockRecord* b : page.blocks)
        for (char16_t c : Text(b)) letters[bidi] += c >= kA && c <= u'\u05EA';
    }
    EXPECT_GT(letters[1], 0u);
    EXPECT_EQ(letters[1], letters[0]);
  }
}

// Spans as a stored page file may carry them: past the block's end, inverted,
// overlapping; the display order keeps every character.
TEST(RightToLeftPages, SpansPastTheBlockKeepEveryCharacter) {
  EngineHeapScope heap;
  const struct {
    uint16_t first, last;
  } spans[][2] = {
      {{0, 0xFFFF}, {0, 0}},
      {{5, 2}, {0, 1}},
      {{40, 60}, {0xFFFF, 0xFFFF}},
      {{1, 3}, {0, 2}},
  };
  for (const auto& pair : spans) {
    TextBlockRecord block;
    TextRun* run = TextBlockAddRun(&block);
    ASSERT_NE(run, nullptr);
    for (char16_t ch : std::u16string{kA, kB, u' ', u'1', u'(', kG}) run->chars.Append(uint16_t(ch));
    run->length = uint16_t(run->chars.Count());
    for (const auto& s : pair) TextBlockAddCharRange(&block, kLangRtlRun, s.first, s.last);
    TextBlockRecord copy;
    TextBlockVisualOrder(&block, &copy);
    EXPECT_EQ(TextBlockCharCount(&copy), 6u);
  }
}

}  // namespace

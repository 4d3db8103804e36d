// Right-to-left text of generated .docx pages and of slide text: the page
// drawers record spans over the stretches that read right to left (by their
// letters, whatever the runs' w:rtl or language says), the paragraph's
// direction (w:bidi, a slide paragraph's direction word) and a Word
// paragraph's right side, and the drawn copy holds the characters in display
// order. Bad input: spans past a block's end, nested direction marks, a block
// of neutrals only.
#include <gtest/gtest.h>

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

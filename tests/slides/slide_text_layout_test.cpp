// Text frames broken into line objects and measured through the canvas.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/text/font_engine_holder.h"
#include "pagemodel/document/doc_records.h"
#include "slides/text/slide_faces.h"
#include "slides/text/text_layout.h"
#include "support/slide_builder.h"
#include "support/utf8_text.h"
#include "support/ui_font_scope.h"

namespace {

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!font_.ok()) GTEST_SKIP() << "no UI font beside the tests";
    format_ = b_.Style("Arial", 20);
  }

  QbShape* Box(int32_t w, bool wrap) {
    QbShape* s = b_.TextBox(0, 0, w, 4000);
    QbTextFrameCreate(s, true);
    s->textFrame->wrap = wrap;
    return s;
  }
  QbParagraph* Line(QbShape* s, int32_t i) { return static_cast<QbParagraph*>(s->lines.Get(i)); }
  std::string Chars(const QbParagraph* p) {
    std::string out;
    for (int32_t i = 0; i < p->Length(); i++) out += char(p->At(i).code);
    return out;
  }
  int32_t Width(const std::string& text) {
    int32_t w = 0;
    for (char c : text) w += m_.CharWidthTwips(format_, uint16_t(c));
    return w;
  }

  UiFontScope font_;
  SlideBuilder b_;
  QbMeasure m_;
  int32_t format_ = 0;
};

TEST_F(TextLayout, WithoutWrapAParagraphIsOneLineHoweverLong) {
  QbShape* s = Box(500, false);
  QbParagraph* p = b_.Text(s, std::string(300, 'x') + " and more words", format_);
  QbTextLayoutHorizontal(&m_, s, false);
  ASSERT_EQ(s->lines.Size(), 1);
  EXPECT_EQ(Line(s, 0), p);  // the paragraph itself, not a copy
  EXPECT_EQ(p->lineRole, 0);
  EXPECT_EQ(s->allLines.Size(), 0);
  QbTextFreeLines(s);
}

// Arabic is measured in the forms the renderer draws: joined, a lam-alef as
// one ligature at the alef, harakat (a shadda and its vowel) at no width and
// not breaking the join.
TEST_F(TextLayout, ArabicMeasuresInTheFormsItIsDrawnIn) {
  QbShape* s = Box(20000, false);
  QbParagraph* p = b_.Text(s, Utf8(U"\u0628\u0644\u0627 \u0628\u0651\u064E\u064A"), format_);
  const struct {
    int32_t index;
    uint16_t drawn;  // 0: no width
  } cases[] = {{0, 0xFE91}, {1, 0}, {2, 0xFEFC}, {3, ' '}, {4, 0xFE91}, {5, 0}, {6, 0}, {7, 0xFEF2}};
  ASSERT_GE(p->Length(), 8);
  for (const auto& c : cases) {
    const int32_t expected = c.drawn ? m_.CharWidthTwips(format_, c.drawn) : 0;
    EXPECT_EQ(m_.ShapedWidthTwips(p, c.index), expected) << c.index;
  }
  // The joined beh is narrower than the isolated one.
  EXPECT_LT(m_.ShapedWidthTwips(p, 0), m_.CharWidthTwips(format_, 0xFE8F));
  QbTextFreeLines(s);
}

// A word cut by a change of format joins over the cut, each letter measured
// in its own format: the letters on both sides of a tatweel join it, and a
// lam ending one run and the alef starting the next are one ligature,
// measured (and drawn) in the alef's format.
TEST_F(TextLayout, ArabicJoinsAcrossFormatsAndTatweels) {
  const int32_t large = b_.Style("Arial", 32, {200, 0, 0}, true);
  QbShape* s = Box(20000, false);
  QbParagraph* p = b_.Text(s, Utf8(U"\u0628\u0644"), format_);
  SlideBuilder::AppendText(p, Utf8(U"\u0627\u0640\u0628 \u0628"), large);
  SlideBuilder::AppendText(p, Utf8(U"\u0640"), format_);
  SlideBuilder::AppendText(p, Utf8(U"\u062A"), large);
  const struct {
    int32_t index;
    uint16_t drawn;  // 0: no width
    bool large;
  } cases[] = {{0, 0xFE91, false}, {1, 0, false},      {2, 0xFEFC, true}, {3, 0x0640, true}, {4, 0xFE90, true},
               {6, 0xFE91, true},  {7, 0x0640, false}, {8, 0xFE96, true}};
  ASSERT_EQ(p->Length(), 9);
  for (const auto& c : cases) {
    const int32_t expected = c.drawn ? m_.CharWidthTwips(c.large ? large : format_, c.drawn) : 0;
    EXPECT_EQ(m_.ShapedWidthTwips(p, c.index), expected) << c.index;
  }
  QbTextFreeLines(s);
}

TEST_F(TextLayout, ALineBreakSplitsEvenWithoutWrap) {
  QbShape* s = Box(5000, false);
  b_.Text(s, "ab\vcd", format_);
  QbTextLayoutHorizontal(&m_, s, false);
  ASSERT_EQ(s->lines.Size(), 2);
  EXPECT_EQ(Chars(Line(s, 0)), "ab\v");
  EXPECT_EQ(Chars(Line(s, 1)), "cd");
  EXPECT_EQ(Line(s, 0)->lineRole, 1);
  EXPECT_EQ(Line(s, 1)->lineRole, 3);
  QbTextFreeLines(s);
}

TEST_F(TextLayout, WordsMoveToTheNextLine) {
  const std::string text = "alpha beta gamma delta";
  // Room for "alpha beta" but not "alpha beta gamma".
  const int32_t room = Width("alpha beta gam");
  QbShape* s = Box(room + 282, true);
  b_.Text(s, text, format_);
  QbTextLayoutHorizontal(&m_, s, false);
  ASSERT_GE(s->lines.Size(), 2);
  EXPECT_EQ(Chars(Line(s, 0)), "alpha beta ");
  EXPECT_EQ(Chars(Line(s, 1)).substr(0, 5), "gamma");
  EXPECT_EQ(Line(s, 0)->lineRole, 1);
  EXPECT_EQ(Line(s, s->lines.Size() - 1)->lineRole, 3);
  EXPECT_EQ(s->allLines.Size(), s->lines.Size());
  QbTextFreeLines(s);
  EXPECT_EQ(s->lines.Size(), 0);
}

// A first line is measured from where it is drawn: DrawingML text from its
// left margin, other text from its first indent; either way the line ends
// inside the box.
TEST_F(TextLayout, TheFirstLineWrapsFromWhereItIsDrawn) {
  const int32_t margin = Width("alpha ");
  struct Case {
    uint8_t fromDrawingML;
    int32_t leftMargin, firstIndent;
  };
  const Case cases[] = {{1, margin, 0}, {0, 0, margin}, {0, margin, margin}};
  for (const Case& c : cases) {
    QbShape* s = Box(margin + Width("alpha beta gam") + 282, true);
    s->fromDrawingML = c.fromDrawingML;
    QbParagraph* p = b_.Text(s, "alpha beta gamma delta", format_);
    p->leftMargin = c.leftMargin;
    p->firstIndent = c.firstIndent;
    QbTextLayoutHorizontal(&m_, s, false);
    ASSERT_GE(s->lines.Size(), 2) << int(c.fromDrawingML);
    QbParagraph* first = Line(s, 0);
    EXPECT_EQ(Chars(first), "alpha beta ") << int(c.fromDrawingML);
    const int32_t left = s->x + s->textFrame->leftInset;
    EXPECT_LE(LineStartX(s, first, left, true) + LineWidth(&m_, s, first, left),
              s->x + s->width - s->textFrame->rightInset)
        << int(c.fromDrawingML);
    QbTextFreeLines(s);
  }
}

TEST_F(TextLayout, AnOverlongWordBreaksAtTheOverflowingCharacter) {
  const std::string word(40, 'm');
  const int32_t perChar = Width("m");
  // Ten characters fit (the limit is the box less both insets).
  QbShape* s = Box(10 * perChar + perChar / 2 + 282, true);
  b_.Text(s, word, format_);
  QbTextLayoutHorizontal(&m_, s, false);
  ASSERT_EQ(s->lines.Size(), 4);  // a word of four lines breaks on every one
  for (int32_t i = 0; i < 4; i++) EXPECT_EQ(Line(s, i)->Length(), 10) << i;
  QbTextFreeLines(s);
}

TEST_F(TextLayout, TrailingSpacesNeitherOverflowNorCount) {
  QbShape* s = Box(Width("word") + 282 + 10, true);
  b_.Text(s, "word          ", format_);
  QbTextLayoutHorizontal(&m_, s, false);
  ASSERT_EQ(s->lines.Size(), 1);
  EXPECT_EQ(LineWidth(&m_, s, Line(s, 0), s->x + 141), Width("word"));
  QbTextFreeLines(s);
}

TEST_F(TextLayout, AParagraphEndingInThirteenGetsAnExtraLine) {
  QbShape* s = Box(5000, true);
  b_.Text(s, "hello\r", format_);
  QbTextLayoutHorizontal(&m_, s, false);
  ASSERT_EQ(s->lines.Size(), 2);
  EXPECT_EQ(Chars(Line(s, 0)), "hello");
  EXPECT_EQ(Chars(Line(s, 1)), "\r");
  EXPECT_EQ(Line(s, 0)->lineRole, 1);
  EXPECT_EQ(Line(s, 1)->lineRole, 3);
  QbTextFreeLines(s);
}

TEST_F(TextLayout, ATabPastTheEdgeMovesDownOnce) {
  // The default tab (576) from "ab" lands past a narrow box's edge: the tab
  // and what follows move to a new line, where the tab is measured again and
  // overflows again without moving a second time.
  const int32_t room = Width("ab") + 50;
  ASSERT_LT(room, 576);
  QbShape* s = Box(282 + room, true);
  b_.Text(s, "ab\tcd", format_);
  QbTextLayoutHorizontal(&m_, s, false);
  ASSERT_GE(s->lines.Size(), 2);
  EXPECT_EQ(Chars(Line(s, 0)), "ab");
  EXPECT_EQ(Chars(Line(s, 1)).substr(0, 1), "\t");
  QbTextFreeLines(s);
}

// An empty paragraph takes a line's height in the size of the line before
// it (or, leading the frame, of the first line that has characters).
TEST_F(TextLayout, AnEmptyParagraphTakesTheHeightOfItsNeighbour) {
  const int32_t big = b_.Style("Arial", 40);
  const struct {
    const char* texts[3];
    bool big[3];
    int32_t points[3];
  } cases[] = {
      {{"one", "", "two"}, {false, false, true}, {20, 20, 40}},
      {{"", "one", "two"}, {false, false, true}, {20, 20, 40}},
      {{"one", "two", ""}, {false, true, false}, {20, 40, 40}},
  };
  for (const auto& c : cases) {
    QbShape* s = Box(5000, false);
    QbParagraph* p[3];
    for (int32_t i = 0; i < 3; i++) p[i] = b_.Text(s, c.texts[i], c.big[i] ? big : format_);
    QbTextLayoutHorizontal(&m_, s, false);
    ASSERT_EQ(s->lines.Size(), 3);
    for (int32_t i = 0; i < 3; i++)
      EXPECT_EQ(p[i]->lineSpacing, 100 * c.points[i] / 83) << c.texts[0] << "|" << c.texts[1] << "|" << i;
    QbTextFreeLines(s);
  }
}

TEST_F(TextLayout, NoSpaceBeforeTheFirstLineNoneAfterTheLast) {
  QbShape* s = Box(5000, false);
  QbParagraph* a = b_.Text(s, "one", format_);
  QbParagraph* c = b_.Text(s, "two", format_);
  a->spaceBefore = c->spaceBefore = 100;
  a->spaceAfter = c->spaceAfter = 100;
  QbTextLayoutHorizontal(&m_, s, false);
  ASSERT_EQ(s->lines.Size(), 2);
  // 100 percent of 20 points: 100 x 20 / 83.
  EXPECT_EQ(a->lineSpacing, 100 * 20 / 83);
  EXPECT_EQ(a->spaceBefore, 0);
  EXPECT_EQ(a->spaceAfter, 100 * 20 / 83);
  EXPECT_EQ(c->spaceBefore, 100 * 20 / 83);
  EXPECT_EQ(c->spaceAfter, 0);
  EXPECT_EQ(a->lineSpacingInPoints, 1);
  QbTextFreeLines(s);
}

TEST_F(TextLayout, TabStops) {
  QbShape* s = Box(9000, false);
  QbParagraph* p = b_.Text(s, "a", format_);
  EXPECT_EQ(NextTabStop(s, p, 100, 100), 100 + 576);   // a full step on a multiple
  EXPECT_EQ(NextTabStop(s, p, 100, 200), 100 + 576);
  p->tabWidth = 0;  // bad input: no division by zero, the default step
  EXPECT_EQ(NextTabStop(s, p, 0, 10), 576);
  p->tabWidth = 576;
  p->leftMargin = 1000;  // a hanging indent without a bullet stops at the margin
  EXPECT_EQ(NextTabStop(s, p, 0, 10), 1000);
  p->leftMargin = 0;
  QbTabStop stops[2] = {{1500, 0}, {3000, 1}};
  ASSERT_TRUE(s->textFrame->SetTabStops(stops, 2));
  EXPECT_EQ(NextTabStop(s, p, 0, 10), 1500);
  EXPECT_EQ(NextTabStop(s, p, 0, 2000), 2000);  // kind 1 keeps x
  EXPECT_EQ(NextTabStop(s, p, 0, 3500), 3500 + 576 - 3500 % 576);
}

TEST_F(TextLayout, BulletIndentByCharacter) {
  QbShape* s = Box(9000, false);
  QbParagraph* p = b_.Text(s, "a", format_);
  SlideBuilder::Bullet(p, 0x2022);
  EXPECT_EQ(BulletIndent(s, p, true), int32_t(20 * 20 * 0.296) + 10);
  SlideBuilder::Bullet(p, 'Z');  // not in the table: factor 1
  EXPECT_EQ(BulletIndent(s, p, true), 20 * 20 + 10);
  p->leftMargin = p->firstIndent = 0;
  EXPECT_EQ(LineStartX(s, p, 1000, true), 1000 + 20 * 20 + 10);
  EXPECT_EQ(LineStartX(s, p, 1000, false), 1000 + (20 * 20 + 10) / 2);
}

TEST_F(TextLayout, VerticalColumnsBreakAtTheLimit) {
  QbShape* s = b_.TextBox(0, 0, 4000, 73 + 73 + 3 * 400 + 100);
  QbTextFrameCreate(s, true);
  s->textFrame->wrap = 1;
  s->textFrame->flowRotated = 1;
  b_.Text(s, "abcdefg", format_);
  QbTextLayoutVertical(&m_, s, false);
  ASSERT_GE(s->lines.Size(), 2);
  const int32_t h = m_.FontHeightTwips(format_);
  EXPECT_EQ(h, 400);
  EXPECT_EQ(Line(s, 0)->Length(), 3);
  QbTextFreeLines(s);
}

TEST_F(TextLayout, FormatsBeyondTheTableMeasureAsTheDefault) {
  EXPECT_EQ(m_.CharWidthTwips(9999, 'a'), m_.CharWidthTwips(-1, 'a'));
  EXPECT_GT(m_.CharWidthTwips(9999, 'a'), 0);
}

// Text of a narrow typeface is measured condensed to the narrow design's
// proportion (no narrow face the glyph engine draws is installed); "Arial
// Narrow" text had been measured as wide as Arial and wrapped early.
TEST_F(TextLayout, NarrowTypefacesMeasureCondensed) {
  const struct {
    const char* name;
    uint16_t scale;
  } cases[] = {{"Arial Narrow", kQbNarrowWidthScale}, {"Helvetica-Condensed", kQbNarrowWidthScale},
               {"arial narrow", kQbNarrowWidthScale}, {"Arial", kQbFullWidthScale},
               {"Narro", kQbFullWidthScale}};
  const int32_t wide = b_.Style("Arial", 40);
  const std::u16string text = u"Joint Information Systems";
  int64_t wideWidth = 0;
  for (char16_t c : text) wideWidth += m_.CharWidthTwips(wide, uint16_t(c));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t format = b_.Style(c.name, 40);
    EXPECT_EQ(QbTextWidthScale(QbFormat(format)), c.scale);
    int64_t width = 0;
    for (char16_t ch : text) width += m_.CharWidthTwips(format, uint16_t(ch));
    EXPECT_NEAR(double(width) / double(wideWidth), c.scale / 1000.0, 0.03);
  }
  EXPECT_EQ(QbTextWidthScale(nullptr), kQbFullWidthScale);
}

// Bold slide text is measured and drawn in the bold face of the UI font's
// family, not in the regular UI font thickened by a pixel: a bold title
// was drawn in a regular face. Regular and italic text keep the UI font.
// The page's text style carries the face (tests/slides/text_draw_test.cpp).
TEST_F(TextLayout, BoldTextTakesTheBoldFaceOfTheUiFontsFamily) {
  const char* bold = QbFaceFilePath(true, false);
  if (!bold) GTEST_SKIP() << "fonts-nanum's bold face is not installed";
  EXPECT_NE(std::strstr(bold, "NanumGothicBold"), nullptr) << bold;
  EXPECT_EQ(QbFaceFilePath(false, false), nullptr);
  EXPECT_EQ(QbFaceFilePath(false, true), nullptr);
  EXPECT_EQ(QbTextFace(false, true), 0);
  const uint8_t face = QbTextFace(true, false);
  EXPECT_TRUE(face & kTextFaceKnown);
  const int32_t boldFormat = b_.Style("Arial", 20, {0, 0, 0}, true);
  {
    // Measuring bold text selects the bold face (its advances equal the
    // regular face's, its strokes do not); the measure leaves the UI font
    // selected when it ends.
    QbMeasure measure;
    EXPECT_GT(measure.CharWidthTwips(boldFormat, 'B'), 0);
    EXPECT_STREQ(g_FontEngineHolder->faces.requested, bold);
    EXPECT_GT(measure.CharWidthTwips(format_, 'B'), 0);
    EXPECT_STREQ(g_FontEngineHolder->faces.requested, "");
    measure.CharWidthTwips(boldFormat, 'B');
  }
  EXPECT_STREQ(g_FontEngineHolder->faces.requested, "");
}

}  // namespace

namespace {

class VerticalLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!font_.ok()) GTEST_SKIP() << "no UI font beside the tests";
    format_ = b_.Style("Arial", 20);  // 400 twips a character, 100 a space
  }
  // A column with room for n characters of the format.
  QbShape* Column(int n) {
    QbShape* s = b_.TextBox(0, 0, 4000, 73 + 73 + n * 400 + 50);
    QbTextFrameCreate(s, true);
    s->textFrame->wrap = 1;
    s->textFrame->flowRotated = 1;
    return s;
  }
  UiFontScope font_;
  SlideBuilder b_;
  QbMeasure m_;
  int32_t format_ = 0;
};

TEST_F(VerticalLayout, BreaksAtARecordedSpaceBeforeALetter) {
  QbShape* s = Column(3);
  b_.Text(s, "ab cd", format_);  // a, b, space (1/4), c overflows: back to after the space
  QbTextLayoutVertical(&m_, s, false);
  ASSERT_EQ(s->lines.Size(), 2);
  EXPECT_EQ(static_cast<QbParagraph*>(s->lines.Get(0))->Length(), 3);  // "ab "
  EXPECT_EQ(static_cast<QbParagraph*>(s->lines.Get(1))->Length(), 2);  // "cd"
  EXPECT_EQ(static_cast<QbParagraph*>(s->lines.Get(1))->lineRole, 3);
  QbTextFreeLines(s);
}

TEST_F(VerticalLayout, ASpaceNeverBreaksAndWideCharactersBreakWhereTheyOverflow) {
  QbShape* s = Column(2);
  b_.Text(s, "\xEA\xB0\x80\xEA\xB0\x80 \xEA\xB0\x80", format_);  // two Hangul, a space past the limit, one more
  QbTextLayoutVertical(&m_, s, false);
  ASSERT_EQ(s->lines.Size(), 2);
  EXPECT_EQ(static_cast<QbParagraph*>(s->lines.Get(0))->Length(), 3);  // the space stays on the full column
  EXPECT_EQ(static_cast<QbParagraph*>(s->lines.Get(1))->Length(), 1);
  QbTextFreeLines(s);
}


}  // namespace

// A shape's text into text blocks and bullet marks.
#include <gtest/gtest.h>

#include "page_records.h"
#include "slides/draw/slide_draw.h"
#include "slides/model/bullet_number.h"
#include "slides/text/slide_faces.h"
#include "slides/text/text_layout.h"
#include "support/slide_builder.h"
#include "support/ui_font_scope.h"

namespace {

class TextDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!font_.ok()) GTEST_SKIP() << "no UI font beside the tests";
    format_ = b_.Style("Arial", 20, {0x11, 0x22, 0x33});
  }
  std::vector<TextBlockRecord*> Blocks() { return RecordsOf<TextBlockRecord>(pf_.page, kTagTextBlock); }
  void Draw(QbShape* s) { QbShapeTextRender(s, s->shadow != nullptr, pf_.doc, pf_.page); }

  UiFontScope font_;
  SlideBuilder b_;
  PageFixture pf_;
  int32_t format_ = 0;
};

TEST_F(TextDraw, AFrameWithoutParagraphsWritesNothing) {
  QbShape* s = b_.TextBox(0, 0, 3000, 1000);
  QbTextFrameCreate(s, true);
  Draw(s);
  EXPECT_EQ(PageRecordCount(pf_.page), 0u);
}

TEST_F(TextDraw, ALineIsOneBlockWithItsStyle) {
  QbShape* s = b_.TextBox(1000, 2000, 5000, 1000);
  b_.Text(s, "Hello", format_);
  s->fieldKind = 2;
  Draw(s);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(BlockText(blocks[0]), "Hello");
  EXPECT_EQ(blocks[0]->x, 1000 + 141);
  EXPECT_EQ(blocks[0]->category, 2);
  EXPECT_EQ(blocks[0]->height, 1000);
  EXPECT_EQ(blocks[0]->centreX, s->centerX);
  ASSERT_EQ(blocks[0]->runs.Count(), 1u);
  const TextStyleRecord* style = DocTextStyleAt(pf_.doc, blocks[0]->runs[0]->styleIndex);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->size, 400);
  EXPECT_EQ(style->colour, 0x332211u);
  EXPECT_EQ(style->fontName[0], 'A');
  // Middle anchor: the baseline sits where one line of 24 points, centred
  // in the box, puts it.
  const int32_t lineSpacing = 100 * 20 / 83;
  const int32_t available = 1000 - 73 - 73;
  EXPECT_EQ(blocks[0]->y, 2000 + 73 + (available - lineSpacing * 20) / 2 + lineSpacing * 20 - lineSpacing * 20 / 12);
  // A run lost no characters and the shape's lines are freed.
  EXPECT_EQ(s->lines.Size(), 0);
  EXPECT_EQ(s->allLines.Size(), 0);
}

// Bold text's style names the face it was measured in, so that the
// renderer draws it in the bold face; regular text stays in the UI font.
TEST_F(TextDraw, BoldTextsStyleCarriesItsFace) {
  if (!QbFaceFilePath(true, false)) GTEST_SKIP() << "fonts-nanum's bold face is not installed";
  QbShape* s = b_.TextBox(1000, 2000, 5000, 1000);
  b_.Text(s, "Bold", b_.Style("Arial", 20, {0, 0, 0}, true));
  QbShape* plain = b_.TextBox(1000, 4000, 5000, 1000);
  b_.Text(plain, "Plain", format_);
  Draw(s);
  Draw(plain);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u);
  const TextStyleRecord* bold = DocTextStyleAt(pf_.doc, blocks[0]->runs[0]->styleIndex);
  const TextStyleRecord* regular = DocTextStyleAt(pf_.doc, blocks[1]->runs[0]->styleIndex);
  ASSERT_NE(bold, nullptr);
  ASSERT_NE(regular, nullptr);
  EXPECT_EQ(bold->bold, 1);
  EXPECT_EQ(bold->face, QbTextFace(true, false));
  EXPECT_TRUE(bold->face & kTextFaceKnown);
  EXPECT_EQ(regular->face, 0);
}

TEST_F(TextDraw, ABoxAtTheFarEdgeKeepsItsTextThere) {
  // A box at the int32 edges (a group scaled without bound): the sums of box,
  // inset and indent must not wrap the text round to the other side.
  QbShape* s = b_.TextBox(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  QbParagraph* p = b_.Text(s, "edge", format_);
  SlideBuilder::Bullet(p, 0x2022);
  p->leftMargin = -123280;
  p->firstIndent = -123280;
  Draw(s);
  auto blocks = Blocks();
  ASSERT_FALSE(blocks.empty());
  for (const TextBlockRecord* block : blocks) {
    EXPECT_LT(block->x, -(1 << 26));
    EXPECT_LT(block->y, 0);
  }
}

TEST_F(TextDraw, ATabStartsASecondBlock) {
  QbShape* s = b_.TextBox(0, 0, 8000, 1000);
  b_.Text(s, "ab\tcd", format_);
  Draw(s);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(BlockText(blocks[0]), "ab");
  EXPECT_EQ(BlockText(blocks[1]), "cd");
  EXPECT_EQ(blocks[1]->x, 141 + 576);
  EXPECT_EQ(blocks[1]->y, blocks[0]->y);
  QbMeasure m;
  EXPECT_EQ(blocks[0]->width, m.CharWidthTwips(format_, 'a') + m.CharWidthTwips(format_, 'b'));
}

// A raised or lowered run (superscript, subscript) is a block of its own,
// its baseline its percentage of the full size off the line's, drawn at
// 58 % of the size; the text after it returns to the line.
TEST_F(TextDraw, ARaisedOrLoweredRunIsABlockOffTheBaseline) {
  struct Case {
    int16_t baseline;
    int32_t alignment;
  };
  const Case cases[] = {{30, 0}, {-25, 0}, {30, 2}, {100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "baseline " << c.baseline << " alignment " << c.alignment);
    SlideBuilder b;
    PageFixture pf;
    const int32_t plain = b.Style("Arial", 20);
    const int32_t shifted = b.Styles()->FindOrAdd("Arial", 20, 0, 0, 0, 0, {0, 0, 0}, c.baseline);
    ASSERT_NE(plain, shifted);
    QbShape* s = b.TextBox(0, 0, 8000, 1000);
    QbParagraph* p = b.Text(s, "x", plain, c.alignment);
    SlideBuilder::AppendText(p, "2", shifted);
    SlideBuilder::AppendText(p, "y", plain);
    QbShapeTextRender(s, false, pf.doc, pf.page);
    auto blocks = RecordsOf<TextBlockRecord>(pf.page, kTagTextBlock);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(BlockText(blocks[0]), "x");
    EXPECT_EQ(BlockText(blocks[1]), "2");
    EXPECT_EQ(BlockText(blocks[2]), "y");
    EXPECT_EQ(blocks[2]->y, blocks[0]->y);
    EXPECT_EQ(blocks[0]->y - blocks[1]->y, 20 * 20 * c.baseline / 100);
    // Each block starts where the one before ends.
    EXPECT_EQ(blocks[1]->x, blocks[0]->x + blocks[0]->width);
    EXPECT_GT(blocks[2]->x, blocks[1]->x);
    const TextStyleRecord* line = DocTextStyleAt(pf.doc, blocks[0]->runs[0]->styleIndex);
    const TextStyleRecord* small = DocTextStyleAt(pf.doc, blocks[1]->runs[0]->styleIndex);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(line->size, 400);
    EXPECT_EQ(small->size, 20 * kQbShiftedSizePercent / 100 * 20);
  }
}

// Narrow text is a block of its own at the narrow width scale, whose width
// is what it measured condensed; the rest of the line keeps the full scale.
TEST_F(TextDraw, NarrowTextIsABlockAtItsWidthScale) {
  const int32_t narrow = b_.Style("Arial Narrow", 20);
  QbShape* s = b_.TextBox(0, 0, 8000, 1000);
  QbParagraph* p = b_.Text(s, "wide ", format_);
  SlideBuilder::AppendText(p, "narrow", narrow);
  QbShape* alone = b_.TextBox(0, 2000, 8000, 1000);
  b_.Text(alone, "narrow", format_);
  Draw(s);
  Draw(alone);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(BlockText(blocks[0]), "wide ");
  EXPECT_EQ(BlockText(blocks[1]), "narrow");
  EXPECT_EQ(blocks[0]->scale, kQbFullWidthScale);
  EXPECT_EQ(blocks[1]->scale, kQbNarrowWidthScale);
  EXPECT_EQ(blocks[1]->y, blocks[0]->y);
  EXPECT_EQ(blocks[1]->x, blocks[0]->x + blocks[0]->width);
  EXPECT_EQ(blocks[2]->scale, kQbFullWidthScale);
  EXPECT_NEAR(double(blocks[1]->width) / blocks[2]->width, kQbNarrowWidthScale / 1000.0, 0.03);
}

// A line that begins raised keeps one block for the raised run and sets the
// line's own text after it on the baseline.
TEST_F(TextDraw, ALineThatBeginsRaisedStartsOffTheBaseline) {
  const int32_t raised = b_.Styles()->FindOrAdd("Arial", 20, 0, 0, 0, 0, {0, 0, 0}, 50);
  QbShape* s = b_.TextBox(0, 0, 8000, 1000);
  QbShape* plainBox = b_.TextBox(0, 0, 8000, 1000);
  QbParagraph* p = b_.Text(s, "1", raised);
  SlideBuilder::AppendText(p, "st", format_);
  b_.Text(plainBox, "st", format_);
  Draw(s);
  Draw(plainBox);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(BlockText(blocks[0]), "1");
  EXPECT_EQ(blocks[2]->y - blocks[0]->y, 20 * 20 / 2);
  EXPECT_EQ(blocks[1]->y, blocks[2]->y);
}

TEST_F(TextDraw, ALeadingTabMovesTheFirstBlock) {
  QbShape* s = b_.TextBox(0, 0, 8000, 1000);
  b_.Text(s, "\tcd", format_);
  Draw(s);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]->x, 141 + 576);
}

TEST_F(TextDraw, AJustifiedLineWritesABlockPerCharacter) {
  QbShape* s = b_.TextBox(0, 0, 8000, 1000);
  b_.Text(s, "abc d", format_, 3);
  Draw(s);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 5u);
  for (TextBlockRecord* b : blocks) EXPECT_EQ(b->alignment, 3);
  EXPECT_EQ(BlockText(blocks[3]), " ");
  EXPECT_LT(blocks[0]->x, blocks[1]->x);
  EXPECT_EQ(blocks[0]->x, 141);  // no offset: the line starts at the edge
  EXPECT_EQ(blocks[4]->width, 8000 - 141 - blocks[4]->x);
}

TEST_F(TextDraw, OverflowingTextOfAMiddleAnchorStartsAboveTheShape) {
  QbShape* s = b_.TextBox(0, 5000, 3000, 300);
  for (int i = 0; i < 6; i++) b_.Text(s, "line", format_);
  Draw(s);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 6u);
  EXPECT_LT(blocks[0]->y, 5000);
  EXPECT_GT(blocks[5]->y, 5300);
  // The top anchor keeps the first line inside.
  PageFixture top;
  QbShape* t = b_.TextBox(0, 5000, 3000, 300);
  for (int i = 0; i < 6; i++) b_.Text(t, "line", format_);
  t->textFrame->anchor = 1;
  QbShapeTextRender(t, false, top.doc, top.page);
  EXPECT_GT(RecordsOf<TextBlockRecord>(top.page, kTagTextBlock)[0]->y, 5000);
}

TEST_F(TextDraw, ACentredAnchorCentresTheBlockByItsWidestLine) {
  QbShape* s = b_.TextBox(0, 0, 8000, 3000);
  b_.Text(s, "a much longer line", format_, 2);  // right aligned: never offset alone
  b_.Text(s, "short", format_, 2);
  s->textFrame->anchor = 5;
  Draw(s);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u);
  QbMeasure m;
  int32_t widest = 0;
  for (char c : std::string("a much longer line")) widest += m.CharWidthTwips(format_, uint16_t(c));
  const int32_t available = 8000 - 141 - 141;
  EXPECT_EQ(blocks[0]->x, 141 + (available - widest) / 2);
  EXPECT_EQ(blocks[1]->x, blocks[0]->x);
  // Not moved right, the right-aligned lines keep their own widths: reaching
  // to the frame's edge, their words were spread apart over the gap.
  int32_t shortWidth = 0;
  for (char c : std::string("short")) shortWidth += m.CharWidthTwips(format_, uint16_t(c));
  EXPECT_EQ(blocks[0]->width, widest);
  EXPECT_EQ(blocks[1]->width, shortWidth);
  // Justified lines of a centred block end at the block's right side.
  PageFixture justified;
  QbShape* j = b_.TextBox(0, 0, 8000, 3000);
  b_.Text(j, "a much longer line", format_, 3);
  b_.Text(j, "ab c", format_, 3);
  j->textFrame->anchor = 5;
  QbShapeTextRender(j, false, justified.doc, justified.page);
  auto spread = RecordsOf<TextBlockRecord>(justified.page, kTagTextBlock);
  ASSERT_EQ(spread.size(), 18u + 4u);
  const TextBlockRecord* last = spread.back();
  EXPECT_EQ(BlockText(last), "c");
  EXPECT_EQ(last->x + last->width, 141 + (available - widest) / 2 + widest);
  // A bottom anchor puts the last line's baseline near the bottom inset.
  PageFixture bottom;
  QbShape* t = b_.TextBox(0, 0, 8000, 3000);
  b_.Text(t, "low", format_);
  t->textFrame->anchor = 3;
  QbShapeTextRender(t, false, bottom.doc, bottom.page);
  auto low = RecordsOf<TextBlockRecord>(bottom.page, kTagTextBlock);
  ASSERT_EQ(low.size(), 1u);
  const int32_t spacing = 100 * 20 / 83 * 20;
  EXPECT_EQ(low[0]->y, 3000 - 73 - spacing / 12);
}

TEST_F(TextDraw, AShadowShiftsHorizontalTextByItsXOffset) {
  int32_t x[2];
  for (int pass = 0; pass < 2; pass++) {
    PageFixture pf;
    QbShape* s = b_.TextBox(1000, 1000, 4000, 1000);
    if (pass) SlideBuilder::ShapeSetup(s).Shadow({0, 0, 0}, 575 * 90, 575 * 30);
    b_.Text(s, "shadow", format_);
    QbShapeTextRender(s, pass == 1, pf.doc, pf.page);
    x[pass] = RecordsOf<TextBlockRecord>(pf.page, kTagTextBlock)[0]->x;
  }
  EXPECT_EQ(x[1], x[0] + 90);
}

TEST_F(TextDraw, VerticalModeOneDigitsUprightLettersTurned) {
  QbShape* s = b_.TextBox(0, 0, 3000, 6000);
  s->verticalTextMode = 1;
  b_.Text(s, "12a", format_);
  s->textFrame->flowRotated = 1;
  Draw(s);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(BlockText(blocks[0]), "12");
  EXPECT_EQ(blocks[0]->rotation, 0);
  EXPECT_EQ(blocks[0]->spare, 1);
  QbMeasure m;
  EXPECT_EQ(blocks[0]->width, 2 * m.CharWidthTwips(format_, '2'));
  EXPECT_EQ(BlockText(blocks[1]), "a");
  EXPECT_EQ(blocks[1]->rotation, 90);
  EXPECT_GT(blocks[1]->y, blocks[0]->y);
}

TEST_F(TextDraw, BulletsAndTheSingleSpaceLine) {
  QbShape* s = b_.TextBox(0, 0, 8000, 3000);
  QbParagraph* p = b_.Text(s, "item", format_);
  SlideBuilder::Bullet(p, 0x2022, {0, 0, 255});
  QbParagraph* q = b_.Text(s, " ", format_);
  SlideBuilder::Bullet(q, 'n');
  Draw(s);
  auto marks = RecordsOf<ShapeRecord>(pf_.page, kTagShape);
  ASSERT_EQ(marks.size(), 1u);  // the single space gets a block but no bullet
  EXPECT_EQ(Blocks().size(), 2u);
  EXPECT_EQ(marks[0]->shapeType, 210);
  const int32_t size = int32_t(20 * 20 * 0.865);
  EXPECT_EQ(marks[0]->fullWidth, int32_t(size * 0.296));
  const auto* prop = static_cast<const PropertyBullet*>(PropertyOf(marks[0], kPropBullet));
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->style, 1);
  EXPECT_EQ(prop->colour, 0xFF0000u);
  EXPECT_EQ(prop->character, 0x2022);
  // The text starts past the bullet's indent.
  EXPECT_EQ(Blocks()[0]->x, 141 + BulletIndent(s, p, true));
}

TEST_F(TextDraw, AnAutoNumberedBulletDrawsItsNumberOnTheBaseline) {
  QbShape* s = b_.TextBox(0, 0, 8000, 3000);
  QbParagraph* p = b_.Text(s, "item", format_);
  QbBullet* bullet = SlideBuilder::Bullet(p, 0x2022, {0, 0x80, 0});
  bullet->autoNumbered = 1;
  bullet->numberScheme = kQbNumberAlphaLowerParenRight;
  bullet->number = 3;
  bullet->sizePercent = 50;
  Draw(s);
  EXPECT_TRUE(RecordsOf<ShapeRecord>(pf_.page, kTagShape).empty());  // no mark
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(BlockText(blocks[0]), "c)");
  EXPECT_EQ(BlockText(blocks[1]), "item");
  EXPECT_EQ(blocks[0]->y, blocks[1]->y);
  EXPECT_EQ(blocks[0]->x, 141);
  EXPECT_EQ(blocks[1]->x, 141 + BulletIndent(s, p, true));
  EXPECT_GT(blocks[0]->width, 0);
  const TextStyleRecord* style = DocTextStyleAt(pf_.doc, blocks[0]->runs[0]->styleIndex);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->size, 200);  // half of 20 points
  EXPECT_EQ(style->colour, 0x008000u);
  EXPECT_EQ(style->fontName[0], 'A');
}

TEST_F(TextDraw, TheBulletSizeScalesTheMark) {
  struct Case {
    int32_t percent, reference;
    int32_t points;  // of the mark
  } cases[] = {{100, 0, 20}, {75, 0, 15}, {150, 0, 30}, {50, 32, 16}, {0, 0, 20}};
  for (const Case& c : cases) {
    PageFixture pf;
    SlideBuilder b;
    const int32_t format = b.Style("Arial", 20, {0, 0, 0});
    QbShape* s = b.TextBox(0, 0, 8000, 3000);
    QbParagraph* p = b.Text(s, "item", format);
    QbBullet* bullet = SlideBuilder::Bullet(p, 0x2022);
    bullet->sizePercent = c.percent;
    bullet->referenceSize = c.reference;
    QbShapeTextRender(s, false, pf.doc, pf.page);
    auto marks = RecordsOf<ShapeRecord>(pf.page, kTagShape);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->fullWidth, int32_t(int32_t(c.points * 20 * 0.865) * 0.296)) << c.percent << " " << c.reference;
  }
}

TEST_F(TextDraw, BulletMarkStyles) {
  struct Case {
    uint16_t c;
    uint8_t style;
  } cases[] = {{0x25CB, 2}, {'u', 3}, {'v', 4}, {'n', 5}, {0x00A7, 5}, {0x25A0, 5}, {0x25A3, 5},
               {0x25AA, 5}, {0x25A1, 6}, {0x00D8, 7}, {0x00FC, 8}, {'-', 9}, {0x2013, 9}, {0x2022, 1}, {'x', 1}};
  for (const Case& c : cases) EXPECT_EQ(QbBulletMarkStyle(c.c), c.style) << c.c;
}

// Right-to-left spans come from the letters, the block's direction from the
// paragraph's direction word: Hebrew gets a span, Latin words none, so that
// they keep their order and, in a right-to-left paragraph, their place among
// the Hebrew ones (the language tags gave Latin text a right-to-left range of
// its own, which turned its words round). The drawn order of such blocks is
// tested with the renderer's visual order (tests/engine).
TEST_F(TextDraw, RightToLeftSpansFollowTheLettersAndTheParagraph) {
  constexpr uint16_t kHebrew = 0x040D, kArabic = 0x0401;
  struct Piece {
    const char* text;
    uint16_t langId;
  };
  struct Span {
    uint16_t first, last;
  };
  struct Case {
    const char* name;
    uint16_t rtl;
    std::vector<Piece> pieces;
    std::vector<Span> spans;
    bool rightToLeft;
  } cases[] = {
      {"Hebrew after Latin", 0, {{"ab", 0}, {"\xD7\x90\xD7\x91", kHebrew}}, {{2, 3}}, false},
      {"Hebrew without its language", 0, {{"\xD7\x90\xD7\x91 12", 0}}, {{0, 4}}, false},
      // The neutrals and the number join the Hebrew around them.
      {"right-to-left paragraph, Latin words inside",
       1,
       {{"\xD7\x90\xD7\x91 ", kHebrew}, {"Hello world", 0}, {" \xD7\x92\xD7\x93 2018", kHebrew}},
       {{0, 2}, {14, 21}},
       true},
      {"Latin tagged Arabic in a right-to-left paragraph", 1, {{"Je dans un", kArabic}}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageFixture pf;
    QbShape* s = b_.TextBox(0, 0, 8000, 1000);
    QbParagraph* p = QbParagraph::New();
    p->rtl = c.rtl;
    for (const Piece& piece : c.pieces) SlideBuilder::AppendText(p, piece.text, format_, piece.langId);
    QbTextFrameAppendParagraph(s, p);
    QbShapeTextRender(s, false, pf.doc, pf.page);
    auto blocks = RecordsOf<TextBlockRecord>(pf.page, kTagTextBlock);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->rightToLeft != 0, c.rightToLeft);
    ASSERT_EQ(blocks[0]->spans.Count(), c.spans.size());
    for (size_t i = 0; i < c.spans.size(); i++) {
      EXPECT_TRUE(IsRtlSpanLanguage(blocks[0]->spans[uint32_t(i)].langId));
      EXPECT_EQ(blocks[0]->spans[uint32_t(i)].first, c.spans[i].first);
      EXPECT_EQ(blocks[0]->spans[uint32_t(i)].last, c.spans[i].last);
    }
  }
}

TEST_F(TextDraw, FormatIndexesBeyondTheTableDrawWithTheDefault) {
  QbShape* s = b_.TextBox(0, 0, 8000, 1000);
  b_.Text(s, "x", 12345);
  Draw(s);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  const TextStyleRecord* style = DocTextStyleAt(pf_.doc, blocks[0]->runs[0]->styleIndex);
  EXPECT_EQ(style->size, 18 * 20);
  EXPECT_EQ(style->fontName[0], 'A');
}

TEST_F(TextDraw, ATurnedBinaryShapeLaysOutInItsTurnedBox) {
  QbShape* s = b_.TextBox(1000, 1000, 4000, 1000);
  s->rotation = 90;
  b_.Text(s, "turned", format_);
  Draw(s);
  EXPECT_EQ(s->width, 1000);
  EXPECT_EQ(s->height, 4000);
  EXPECT_EQ(s->centerX, 3000);
  EXPECT_EQ(s->centerY, 1500);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]->rotation, 90);
}

// A DrawingML shape keeps one flip at the negated angle; its text turns by
// the file's angle, and a vertical flip turns it upside down.
TEST(TextRotation, DrawingMLTextTurnsByTheFilesAngleWhateverTheFlips) {
  struct Case {
    int32_t stored;
    uint8_t flipH, flipV;
    int32_t text;
  };
  const Case cases[] = {
      {330, 1, 0, 30},   // file angle 30, mirrored
      {330, 0, 1, 210},  // file angle 30, upside down
      {30, 1, 1, 210},   // both flips: a half turn
      {30, 0, 0, 30},
  };
  for (const Case& c : cases) {
    QbShape s;
    s.fromDrawingML = 1;
    s.shapeType = kQbShapeRectangle;
    s.rotation = c.stored;
    s.flipH = c.flipH;
    s.flipV = c.flipV;
    QbTextPrepareRotation(&s);
    EXPECT_EQ(s.rotation, c.text) << c.stored << " " << int(c.flipH) << int(c.flipV);
  }
}

}  // namespace

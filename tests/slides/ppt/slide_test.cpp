// Building slides: shapes and groups with anchors and geometry, their
// properties, text and fields, and the pages of the presentation document.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pagemodel/file/page_file.h"
#include "runtime/formats/office_art_names.h"

#include "slides/model/bullet_number.h"
#include "slides/ppt/deck_fixture.h"
#include "slides/ppt/header_footer.h"
#include "slides/ppt/shape_text.h"
#include "slides/ppt/slide_build.h"
#include "support/corpus_file.h"

namespace {

using namespace ppt_builder;

class SlideTest : public DeckFixture {
 protected:
  // Opens a deck of one slide with the shapes and builds it; the shapes of
  // the slide in drawing order.
  QbSlide* Build(std::vector<Bytes> shapes, PptDeck* deck = nullptr) {
    PptDeck local;
    PptDeck& d = deck ? *deck : local;
    d.AddMaster();
    d.AddSlide(std::move(shapes));
    if (!Open(d.Build())) return nullptr;
    PageResult r{};
    if (!FirstPage(1, &r)) return nullptr;
    return Slide();
  }
  // The same with a colour scheme of the slide's own (eight colours).
  QbSlide* BuildWithScheme(std::vector<Bytes> shapes, std::initializer_list<uint32_t> scheme) {
    PptDeck d;
    PptSlideSpec slide;
    slide.shapes = std::move(shapes);
    slide.extra = Record(2032, U32s(scheme));
    d.AddMaster();
    d.AddSlide(slide);
    if (!Open(d.Build())) return nullptr;
    PageResult r{};
    if (!FirstPage(1, &r)) return nullptr;
    return Slide();
  }
};

TEST_F(SlideTest, An8ByteAnchorUses575AndA16ByteAnchor576) {
  PptShape a = PptShape::Rect(1025, 0, 0, 5760, 4320);
  PptShape b = PptShape::Rect(1026, 0, 0, 0, 0);
  b.anchor = U32s({0, 0, 5760, 4320});
  QbSlide* s = Build({a.Build(), b.Build()});
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->ShapeCount(), 2);
  EXPECT_EQ(s->ShapeAt(0)->width, 14425);
  EXPECT_EQ(s->ShapeAt(0)->height, 10819);
  EXPECT_EQ(s->ShapeAt(1)->width, 14400);
  EXPECT_EQ(s->ShapeAt(1)->height, 10800);
  EXPECT_EQ(s->width, 14425);
  EXPECT_EQ(s->height, 10819);
}

TEST_F(SlideTest, A16ByteClientAnchorKeepsANegativeLeft) {
  PptShape a = PptShape::Rect(1025, 0, 0, 0, 0);
  a.anchor = U32s({0, uint32_t(-576), 576, 576});  // top, left, right, bottom
  QbSlide* s = Build({a.Build()});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ShapeAt(0)->x, -1440);
  EXPECT_EQ(s->ShapeAt(0)->width, 2880);
}

// Master units at the 32-bit limits pass the int32 range as twips: held at
// the far edge, the width and height too.
TEST_F(SlideTest, A16ByteAnchorNearTheLimitsSaturates) {
  const struct {
    int32_t top, left, right, bottom;
    int32_t x, y, width, height;
  } cases[] = {
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
      {0, 0, INT32_MAX, INT32_MAX, 0, 0, INT32_MAX, INT32_MAX},
      {INT32_MAX, INT32_MAX, 0, 0, INT32_MAX, INT32_MAX, -INT32_MAX, -INT32_MAX},
      {-576, 1000000000, INT32_MAX, 576, 2147483647, -1440, 0, 2880},
  };
  for (const auto& c : cases) {
    PptShape a = PptShape::Rect(1025, 0, 0, 0, 0);
    a.anchor = U32s({uint32_t(c.top), uint32_t(c.left), uint32_t(c.right), uint32_t(c.bottom)});
    QbSlide* s = Build({a.Build()});
    ASSERT_NE(s, nullptr) << c.left;
    const QbShape* shape = s->ShapeAt(0);
    EXPECT_EQ(shape->x, c.x) << c.left;
    EXPECT_EQ(shape->y, c.y) << c.top;
    EXPECT_EQ(shape->width, c.width) << c.right;
    EXPECT_EQ(shape->height, c.height) << c.bottom;
  }
}

TEST_F(SlideTest, AFreeformsVerticesAreTwipsInItsBox) {
  // A geometry box of 576 x 576 over a box of one inch: vertex units are
  // master units.
  Bytes v = {2, 0, 2, 0, 8, 0};
  v = Cat({v, U32s({0, 0, 576, 576})});
  Bytes segs = {2, 0, 2, 0, 2, 0, 0x00, 0x40, 0x01, 0x00};
  PptShape f = PptShape::Rect(1025, 0, 0, 0, 0, 0);
  f.anchor = U32s({0, 0, 576, 576});
  f.Prop(OfficeArt::kGeoRight, 576).Prop(OfficeArt::kGeoBottom, 576);
  f.Complex(OfficeArt::kVertices, v).Complex(OfficeArt::kSegmentInfo, segs);
  QbSlide* s = Build({f.Build()});
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->ShapeCount(), 1);
  const QbShape* shape = s->ShapeAt(0);
  EXPECT_EQ(shape->shapeType, 206);
  ASSERT_EQ(shape->vertices.Size(), 32);  // the two, then the frame of the box
  const int32_t* p = reinterpret_cast<const int32_t*>(shape->vertices.Data());
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[2], 1440);
  EXPECT_EQ(p[3], 1440);
  EXPECT_EQ(p[6], 1440);
  EXPECT_EQ(shape->segments.Count<int32_t>(), 1);  // the move starts, the line is the one segment
}

TEST_F(SlideTest, GroupsNestAndMapTheirChildren) {
  PptShape outer = PptShape::Rect(1025, 0, 0, 2880, 2880);
  outer.type = 0;
  outer.flags = 0x201;
  PptShape inner = outer;
  inner.id = 1026;
  inner.anchor.clear();
  inner.childAnchor = U32s({0, 0, 100, 100});
  PptShape leaf1 = PptShape::Rect(1027, 0, 0, 0, 0);
  leaf1.anchor.clear();
  leaf1.childAnchor = U32s({0, 0, 50, 50});
  PptShape leaf2 = leaf1;
  leaf2.id = 1028;
  leaf2.childAnchor = U32s({50, 50, 100, 100});
  QbSlide* s = Build({Group(outer, {Group(inner, {leaf1.Build(), leaf2.Build()})})});
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->ShapeCount(), 2);  // leaves stay in the slide, groups go
  const QbShape* a = s->ShapeAt(0);
  const QbShape* b = s->ShapeAt(1);
  EXPECT_EQ(a->x, 0);
  EXPECT_GT(b->x, a->x);
  EXPECT_LE(b->x + b->width, 7300);
}

TEST_F(SlideTest, GroupsNestedBeyondTheLimitBuildWithoutRecursingForever) {
  PptShape own = PptShape::Rect(1025, 0, 0, 100, 100);
  own.type = 0;
  own.flags = 0x201;
  Bytes g = PptShape::Rect(2000, 0, 0, 10, 10).Build();
  for (int i = 0; i < 200; i++) g = Group(own, {g});
  QbSlide* s = Build({g});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ShapeCount(), 0);  // the leaf lies deeper than groups are followed
}

TEST_F(SlideTest, DefaultBooleansFillARectangleWhiteButNotAnArc) {
  PptShape rect = PptShape::Rect(1025, 0, 0, 100, 100);
  PptShape arc = PptShape::Rect(1026, 0, 0, 100, 100, 19);
  PptShape arcFilled = PptShape::Rect(1027, 0, 0, 100, 100, 19);
  arcFilled.Prop(OfficeArt::kFillBooleans, 0x00100010);
  QbSlide* s = Build({rect.Build(), arc.Build(), arcFilled.Build()});
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->ShapeAt(0)->fill, nullptr);
  EXPECT_EQ(s->ShapeAt(0)->fill->kind, kQbFillSolid);
  EXPECT_EQ(s->ShapeAt(0)->fill->foreColor.r, 255);
  EXPECT_EQ(s->ShapeAt(0)->fill->foreColor.b, 255);
  EXPECT_EQ(s->ShapeAt(1)->fill, nullptr);
  EXPECT_NE(s->ShapeAt(2)->fill, nullptr);
}

TEST_F(SlideTest, APictureFrameHasNoLineUnlessItsTableSetsOne) {
  PptShape frame = PptShape::Rect(1025, 0, 0, 100, 100, 75);
  PptShape framed = PptShape::Rect(1026, 0, 0, 100, 100, 75);
  framed.Prop(OfficeArt::kLineBooleans, 0x00080008);
  PptShape rect = PptShape::Rect(1027, 0, 0, 100, 100);
  QbSlide* s = Build({frame.Build(), framed.Build(), rect.Build()});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ShapeAt(0)->line.dashKind, 0);  // no line
  EXPECT_NE(s->ShapeAt(1)->line.dashKind, 0);
  // No width property: 10025 EMU.
  EXPECT_DOUBLE_EQ(s->ShapeAt(2)->line.widthPoints, 10025.0 / 12700.0);
}

TEST_F(SlideTest, AShapeTakesWhatItLeavesFromItsMasterShape) {
  PptShape masterShape = PptShape::Rect(1025, 0, 0, 100, 100);
  masterShape.Prop(OfficeArt::kFillColor, 0x0000FF).Prop(OfficeArt::kLineWidth, 25400);
  PptShape shape = PptShape::Rect(2049, 0, 0, 100, 100);
  shape.Prop(OfficeArt::kLineWidth, 12700).Prop(OfficeArt::kMasterShape, 1025);
  PptDeck d;
  d.extraDocChildren =
      Container(1035, Container(0xF000, Record(0xF006, U32s({3072, 3, 3, 2, 1, 1026, 2, 2050}))));
  d.AddMaster({masterShape.Build()});
  d.AddSlide(std::vector<Bytes>{shape.Build()});
  ASSERT_TRUE(Open(d.Build()));
  PageResult r{};
  ASSERT_NE(FirstPage(1, &r), nullptr);
  const QbShape* s = Slide()->ShapeAt(0);
  ASSERT_NE(s->fill, nullptr);
  EXPECT_EQ(s->fill->foreColor.r, 255);  // the master's colour
  EXPECT_EQ(s->fill->foreColor.b, 0);
  EXPECT_DOUBLE_EQ(s->line.widthPoints, 1.0);  // its own width
}

TEST_F(SlideTest, SchemeColoursResolveThroughTheSlideScheme) {
  PptShape rect = PptShape::Rect(1025, 0, 0, 100, 100);
  rect.Prop(OfficeArt::kFillColor, 0x08000004);
  QbSlide* s = BuildWithScheme({rect.Build()}, {0xFFFFFF, 0, 0x808080, 0, 0x3322FF, 0, 0, 0});
  ASSERT_NE(s, nullptr);
  const QbFill* f = s->ShapeAt(0)->fill;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->foreColor.r, 0xFF);
  EXPECT_EQ(f->foreColor.g, 0x22);
  EXPECT_EQ(f->foreColor.b, 0x33);
}

TEST_F(SlideTest, AModifiedBackColourIsAShadeOfTheFillColour) {
  // A gradient from teal to the fill colour darkened by 0x7F (the lines
  // under the titles of the Mac deck), and one lightened by 0x80.
  struct Case {
    uint32_t fore, back;
    QbRgb expected;
  };
  const Case cases[] = {
      {0xC0C000, 0x107F01F0, QbRgb{0, 95, 95}},
      {0x000000, 0x108002F0, QbRgb{127, 127, 127}},
  };
  for (const Case& c : cases) {
    PptShape rect = PptShape::Rect(1025, 0, 0, 100, 100);
    rect.Prop(OfficeArt::kFillType, 7).Prop(OfficeArt::kFillColor, c.fore).Prop(OfficeArt::kFillBackColor, c.back);
    QbSlide* s = Build({rect.Build()});
    ASSERT_NE(s, nullptr);
    const QbFill* f = s->ShapeAt(0)->fill;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->backColor.r, c.expected.r) << std::hex << c.back;
    EXPECT_EQ(f->backColor.g, c.expected.g) << std::hex << c.back;
    EXPECT_EQ(f->backColor.b, c.expected.b) << std::hex << c.back;
  }
}

// A master may list the schemes it offers (instance 6) before its own
// (instance 1); the own scheme colours the slide, the first one serves when
// none is marked as its own.
TEST_F(SlideTest, TheSlidesOwnColourSchemeWinsOverTheOffersBeforeIt) {
  const Bytes offered = Record(2032, U32s({0xFFFFFF, 0, 0x808080, 0, 0x0000AA, 0, 0, 0}), 6);
  const Bytes own = Record(2032, U32s({0xFFFFFF, 0, 0x808080, 0, 0x3322FF, 0, 0, 0}), 1);
  struct Case {
    Bytes extra;
    uint8_t red, blue;
  };
  const Case cases[] = {
      {own, 0xFF, 0x33},
      {Cat({offered, offered, own}), 0xFF, 0x33},
      {Cat({offered, own, offered}), 0xFF, 0x33},
      {offered, 0xAA, 0x00},
  };
  for (size_t i = 0; i < std::size(cases); i++) {
    PptShape rect = PptShape::Rect(1025, 0, 0, 100, 100);
    rect.Prop(OfficeArt::kFillColor, 0x08000004);
    PptDeck d;
    PptSlideSpec slide;
    slide.shapes = {rect.Build()};
    slide.extra = cases[i].extra;
    d.AddMaster();
    d.AddSlide(slide);
    ASSERT_TRUE(Open(d.Build())) << i;
    PageResult r{};
    ASSERT_NE(FirstPage(1, &r), nullptr) << i;
    const QbFill* f = Slide()->ShapeAt(0)->fill;
    ASSERT_NE(f, nullptr) << i;
    EXPECT_EQ(f->foreColor.r, cases[i].red) << i;
    EXPECT_EQ(f->foreColor.b, cases[i].blue) << i;
    Close();
  }
}

// The corpus deck of background fills. Slide 2's pattern fill names a
// photograph (130 x 92, white at its top-left) as its pattern bitmap: no row
// of the pattern table matches its top rows, so the fill has no pattern and
// draws nothing, and the rectangle filled with the background draws the
// same. Slide 4's shade from a corner without a focus is the top-right one
// (variant 2), the fill colour in the corner and the back colour at the
// edges; the shaded rectangle on it runs from its back colour at the top.
TEST_F(SlideTest, TheBackgroundsDeckReadsItsPatternAndCornerShade) {
  PL_CORPUS_FILE_OR_SKIP(deck, "ppt/poi__slideshow__backgrounds.ppt");
  ASSERT_TRUE(OpenPath(deck, 2));
  PageResult r{};
  ASSERT_NE(FirstPage(2, &r), nullptr);
  const QbFill* pattern = Slide()->background;
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->kind, kQbFillPattern);
  ASSERT_TRUE(pattern->detail && pattern->detail->pattern);
  EXPECT_EQ(pattern->detail->detailKind, 2);
  EXPECT_EQ(pattern->detail->pattern->patternIndex, 4095);
  const QbRgb fore = pattern->detail->pattern->fore, back = pattern->detail->pattern->back;
  EXPECT_EQ((std::vector<int>{fore.r, fore.g, fore.b, back.r, back.g, back.b}),
            (std::vector<int>{255, 0, 0, 0, 255, 0}));
  ASSERT_EQ(Slide()->ShapeCount(), 1);
  EXPECT_EQ(Slide()->ShapeAt(0)->useSlideBackground, 1);

  ASSERT_TRUE(OpenPath(deck, 4));
  ASSERT_NE(FirstPage(4, &r), nullptr);
  const QbFill* shade = Slide()->background;
  ASSERT_NE(shade, nullptr);
  EXPECT_EQ(shade->kind, kQbFillGradient);
  ASSERT_TRUE(shade->detail && shade->detail->gradient);
  const QbGradientColours* g = shade->detail->gradient;
  EXPECT_EQ((std::vector<int>{g->style, g->variant, g->first.r, g->second.r}), (std::vector<int>{5, 2, 64, 255}));
  ASSERT_EQ(Slide()->ShapeCount(), 1);
  const QbFill* square = Slide()->ShapeAt(0)->fill;
  ASSERT_TRUE(square && square->detail && square->detail->gradient);
  g = square->detail->gradient;
  EXPECT_EQ((std::vector<int>{g->style, g->variant, g->first.g, g->second.r}), (std::vector<int>{1, 2, 255, 255}));
}

TEST_F(SlideTest, TextBytesACrBGivesTwoParagraphs) {
  PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
  t.BytesText(4, "A\rB");
  QbSlide* s = Build({t.Build()});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(TextOf(s->ShapeAt(0)), u"A|B");
}

// A paragraph run and a character run, in the layout of the file format.
Bytes Runs(uint32_t paraCount, uint32_t paraMask, const Bytes& para, uint32_t charCount, uint32_t charMask,
           const Bytes& chars) {
  Bytes b = U32s({paraCount});
  Put16(&b, 0);
  b = Cat({b, U32s({paraMask}), para});
  Put16(&b, charCount);
  Put16(&b, 0);
  return Record(4001, Cat({b, U32s({charMask}), chars}));
}

TEST_F(SlideTest, ASymbolCharacterIsDrawnInTheRunsSymbolFont) {
  Bytes symbol;
  Put16(&symbol, 3);
  PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
  t.Text(4, u"x\uF0A7", Runs(3, 0, {}, 3, 0x800000, symbol));
  PptDeck d;
  d.fonts = {u"Arial", u"Times", u"Courier", u"Wingdings"};
  QbSlide* s = Build({t.Build()}, &d);
  ASSERT_NE(s, nullptr);
  const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
  ASSERT_EQ(p->Length(), 2);
  const QbTextStyle* latin = Doc()->context->styleTable.At(p->At(0).formatIndex);
  const QbTextStyle* sym = Doc()->context->styleTable.At(p->At(1).formatIndex);
  EXPECT_EQ(StrCharAt(&latin->fontName, 0), u'A');
  EXPECT_EQ(StrCharAt(&sym->fontName, 0), u'W');
}

// Bullet characters of a symbol font come in the private-use block; the
// bullet keeps the font's own code, which the marks are drawn by.
TEST_F(SlideTest, ASymbolBulletCharacterKeepsItsCodeInTheFont) {
  const struct {
    uint16_t file, kept;
  } cases[] = {{0xF06C, 'l'}, {0xF0A7, 0xA7}, {0x2022, 0x2022}, {0xF100, 0xF100}, {'n', 'n'}};
  for (const auto& c : cases) {
    Bytes para;
    Put16(&para, 1);  // bullet flags: on
    Put16(&para, c.file);
    PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
    t.Text(4, u"Item", Runs(5, 0x81, para, 5, 0, {}));
    QbSlide* s = Build({t.Build()});
    ASSERT_NE(s, nullptr) << c.file;
    const QbBullet* b = s->ShapeAt(0)->textFrame->Paragraph(0)->bullet;
    ASSERT_NE(b, nullptr) << c.file;
    EXPECT_EQ(b->character, c.kept) << c.file;
  }
}

// A character run's position (percent of the size, raised above the line
// or, negative, lowered below it) reaches its format.
TEST_F(SlideTest, ACharacterRunsPositionRaisesOrLowersItsFormat) {
  for (const int16_t position : {int16_t(30), int16_t(-25), int16_t(0)}) {
    Bytes pos;
    Put16(&pos, uint16_t(position));
    PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
    t.Text(4, u"x2", Runs(3, 0, {}, 3, 0x80000, pos));
    QbSlide* s = Build({t.Build()});
    ASSERT_NE(s, nullptr) << position;
    const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
    ASSERT_EQ(p->Length(), 2) << position;
    EXPECT_EQ(Doc()->context->styleTable.At(p->At(1).formatIndex)->baseline, position);
  }
}

TEST_F(SlideTest, DistributedAlignmentJustifies) {
  Bytes align;
  Put16(&align, 4);
  PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
  t.Text(4, u"Words", Runs(6, 0x800, align, 6, 0, {}));
  QbSlide* s = Build({t.Build()});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ShapeAt(0)->textFrame->Paragraph(0)->alignment, 3);
}

TEST_F(SlideTest, ANegativeLineSpacingIsInPoints) {
  uint8_t inPoints = 0;
  EXPECT_EQ(PptSpacingValue(int16_t(0xFF60), &inPoints), 20);
  EXPECT_EQ(inPoints, 1);
  EXPECT_EQ(PptSpacingValue(90, &inPoints), 90);
  EXPECT_EQ(inPoints, 0);
}

// A run's ANSI font names its Latin text only when the run's own font is
// not of the ANSI character set: a body in "Arial Narrow" under a master
// whose levels name Times as their ANSI font stays in Arial Narrow, a
// symbol font's letters take the ANSI font.
TEST_F(SlideTest, TheAnsiFontNamesLatinTextOnlyForAFontOfAnotherCharacterSet) {
  const struct {
    uint16_t font;
    const char* latin;
  } cases[] = {{1, "Arial Narrow"}, {2, "Times"}, {0, "Times"}};
  for (const auto& c : cases) {
    Bytes fonts;
    Put16(&fonts, c.font);
    Put16(&fonts, 0);  // ANSI font: Times
    PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
    t.Text(4, u"Hi", Runs(3, 0, {}, 3, 0x410000, fonts));
    PptDeck d;
    d.fonts = {u"Times", u"Arial Narrow", u"Monotype Sorts"};
    d.fontCharsets = {0, 0, 2};
    QbSlide* s = Build({t.Build()}, &d);
    ASSERT_NE(s, nullptr) << c.font;
    const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
    const QbTextStyle* st = Doc()->context->styleTable.At(p->At(0).formatIndex);
    EXPECT_STREQ(StrNarrow(&st->fontName), c.latin) << c.font;
  }
}

TEST_F(SlideTest, FontIndexesPastTheFontListFallBackToArial) {
  Bytes font;
  Put16(&font, 77);
  PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
  t.Text(4, u"Hi", Runs(3, 0, {}, 3, 0x10000, font));
  QbSlide* s = Build({t.Build()});
  ASSERT_NE(s, nullptr);
  const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
  const QbTextStyle* st = Doc()->context->styleTable.At(p->At(0).formatIndex);
  EXPECT_EQ(StrCharAt(&st->fontName, 0), u'A');
}

TEST_F(SlideTest, LanguageRunsGiveTheCharactersTheirLanguage) {
  // Two runs: "ab" in language 0x0412, the rest (mask 0) in the default.
  Bytes special = Cat({U32s({2, 2}), Bytes{0x12, 0x04}, U32s({3, 0})});
  PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
  t.Text(4, u"abcd", Record(4010, special));
  QbSlide* s = Build({t.Build()});
  ASSERT_NE(s, nullptr);
  const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
  ASSERT_EQ(p->Length(), 4);
  EXPECT_EQ(p->At(0).langId, 0x412);
  EXPECT_EQ(p->At(1).langId, 0x412);
  EXPECT_EQ(p->At(2).langId, Doc()->context->specialLanguage);
}

// The action of a text range (InteractiveInfo with its atom: sound id, link
// id, the action byte and four more) and the range that follows it.
Bytes TextAction(uint16_t instance, uint8_t action, uint32_t first, uint32_t pastLast) {
  Bytes atom = U32s({0, 1});
  for (uint8_t b : {action, uint8_t(0), uint8_t(0), uint8_t(0), uint8_t(8), uint8_t(0), uint8_t(0), uint8_t(0)})
    atom.push_back(b);
  return Cat({Container(4082, Record(4083, atom), instance), Record(4063, U32s({first, pastLast}))});
}

TEST_F(SlideTest, AClickedHyperlinksTextIsUnderlinedInTheSchemesHyperlinkColour) {
  // "See here": the range 4..8 carries the action. Only a click's
  // hyperlink makes a link; a range past the text stops at its end.
  struct Case {
    const char* what;
    Bytes after;
    bool link;
  };
  const Case cases[] = {
      {"click hyperlink", TextAction(0, 4, 4, 8), true},
      {"range past the text", TextAction(0, 4, 4, 4000), true},
      {"mouse-over hyperlink", TextAction(1, 4, 4, 8), false},
      {"click that runs a macro", TextAction(0, 1, 4, 8), false},
      {"range without an action", Record(4063, U32s({4, 8})), false},
      {"action atom cut short", Cat({Container(4082, Record(4083, U32s({0, 1}))), Record(4063, U32s({4, 8}))}),
       false},
  };
  for (const Case& c : cases) {
    PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
    t.Text(4, u"See here", c.after);
    QbSlide* s = BuildWithScheme({t.Build()}, {0xFFFFFF, 0, 0x808080, 0, 0x3322FF, 0, 0xC06305, 0});
    ASSERT_NE(s, nullptr) << c.what;
    const QbParagraph* p = s->ShapeAt(0)->textFrame->Paragraph(0);
    ASSERT_GE(p->Length(), 8) << c.what;
    const QbTextStyle* plain = Doc()->context->styleTable.At(p->At(3).formatIndex);
    const QbTextStyle* linked = Doc()->context->styleTable.At(p->At(4).formatIndex);
    EXPECT_EQ(plain->underline, 0) << c.what;
    EXPECT_NE(plain->color.b, 0xC0) << c.what;
    EXPECT_EQ(linked->underline, c.link ? 1 : 0) << c.what;
    const QbRgb expected = c.link ? QbRgb{0x05, 0x63, 0xC0} : plain->color;
    EXPECT_EQ(linked->color.r, expected.r) << c.what;
    EXPECT_EQ(linked->color.g, expected.g) << c.what;
    EXPECT_EQ(linked->color.b, expected.b) << c.what;
    EXPECT_EQ(p->At(7).formatIndex, p->At(4).formatIndex) << c.what;
    Close();
  }
}

// ---- fields and dates ----

void FixedClock(int* year, int* month, int* day, int* weekday, int* hour, int* minute, int* second) {
  *year = 2008;
  *month = 3;
  *day = 5;
  *weekday = 3;
  *hour = 13;
  *minute = 5;
  *second = 9;
}

std::string Format(int32_t index, int hour, int minute) {
  PptTime t{2008, 3, 5, 3, hour, minute, 9};
  EngineString s;
  StrEmpty(&s);
  PptFormatDate(&s, index, t);
  std::string out;
  for (int32_t i = 0; i < StrLength(&s); i++) out += char(StrCharAt(&s, uint32_t(i)));
  StrRelease(&s);
  return out;
}

TEST(DateFormats, FormatTheTimeAsTheirPatternsSay) {
  EXPECT_EQ(Format(0, 9, 7), "3/5/2008");
  EXPECT_EQ(Format(1, 9, 7), "Wednesday, March 5, 2008");
  EXPECT_EQ(Format(4, 9, 7), "5-Mar-08");
  EXPECT_EQ(Format(9, 9, 7), "09:07");
  EXPECT_EQ(Format(11, 13, 5), "1:5 PM");
  EXPECT_EQ(Format(200, 13, 5), "1:5:9 PM");  // above 12 uses 12
}

TEST(DateFormats, NoonIsTwelvePmAndMidnightTwelveAm) {
  EXPECT_EQ(Format(11, 12, 30), "12:30 PM");
  EXPECT_EQ(Format(11, 0, 15), "12:15 AM");
}

class FieldTest : public SlideTest {
 protected:
  void SetUp() override { PptSetClock(FixedClock); }
  void TearDown() override {
    PptSetClock(nullptr);
    SlideTest::TearDown();
  }
  // A master with a footer and a slide-number placeholder, and slides that
  // carry text fields of their own.
  static Bytes Placeholder(uint8_t type) {
    Bytes ph = U32s({0});
    ph.push_back(type);
    ph.push_back(0);
    ph.push_back(0);
    ph.push_back(0);
    return Record(3011, ph);
  }
  static Bytes HeadersFooters(uint32_t flags, const std::u16string& footer, uint16_t instance) {
    Bytes body = Record(4058, U32s({flags}));
    if (!footer.empty()) body = Cat({body, Record(4026, Units(footer), 2)});
    return Container(4057, body, instance);
  }
};

TEST_F(FieldTest, ASlideNumberFieldReadsTheSlidesNumber) {
  PptShape masterNumber = PptShape::Rect(2049, 0, 0, 100, 100, 1);
  masterNumber.clientData = Placeholder(8);
  masterNumber.Text(4, u"*", Record(4056, U32s({0})));
  PptShape number = PptShape::Rect(1025, 0, 0, 100, 100, 202);
  number.Text(4, u"Slide *", Record(4056, U32s({6})));
  PptDeck d;
  d.extraDocChildren = HeadersFooters(0x80000, u"", 3);
  d.AddMaster({masterNumber.Build()});
  for (int i = 0; i < 12; i++) d.AddSlide(std::vector<Bytes>{number.Build()});
  ASSERT_TRUE(Open(d.Build(), 12));
  PageResult r{};
  ASSERT_NE(FirstPage(12, &r), nullptr);
  bool found = false;
  for (int32_t i = 0; i < Slide()->ShapeCount(); i++)
    if (TextOf(Slide()->ShapeAt(i)) == u"Slide 12") found = true;
  EXPECT_TRUE(found);
}

TEST_F(FieldTest, AnEmptyFooterIsOneSpace) {
  PptShape masterFooter = PptShape::Rect(2049, 0, 0, 100, 100, 1);
  masterFooter.clientData = Placeholder(9);
  masterFooter.Text(4, u"*", Record(4090, U32s({0})));
  PptShape footer = PptShape::Rect(1025, 0, 0, 100, 100, 202);
  footer.Text(4, u"*", Record(4090, U32s({0})));
  PptDeck d;
  d.extraDocChildren = HeadersFooters(0x200000, u"", 3);
  d.AddMaster({masterFooter.Build()});
  d.AddSlide(std::vector<Bytes>{footer.Build()});
  ASSERT_TRUE(Open(d.Build()));
  PageResult r{};
  ASSERT_NE(FirstPage(1, &r), nullptr);
  ASSERT_GE(Slide()->ShapeCount(), 1);
  EXPECT_EQ(TextOf(Slide()->ShapeAt(0)), u" ");
  EXPECT_EQ(Slide()->ShapeAt(0)->fieldKind, 2);
}

TEST_F(FieldTest, ADateTimeFieldUsesItsFormatAndHidesTheShape) {
  Bytes dt;
  Put16(&dt, 0);
  Put16(&dt, 0);
  Put16(&dt, 9);
  PptShape date = PptShape::Rect(1025, 0, 0, 100, 100, 202);
  date.Text(4, u"*", Record(4087, dt));
  QbSlide* s = Build({date.Build()});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(TextOf(s->ShapeAt(0)), u"13:05");
  EXPECT_EQ(s->ShapeAt(0)->visible, 0);
}

// ---- the presentation document ----

TEST_F(SlideTest, TheDocumentHeaderNamesSlidesAndItsCount) {
  PptDeck d;
  d.AddMaster();
  d.AddSlide(std::vector<Bytes>{});
  d.AddSlide(std::vector<Bytes>{});
  ASSERT_TRUE(Open(d.Build()));
  PageResult r{};
  ASSERT_NE(FirstPage(1, &r), nullptr);
  ASSERT_NE(r.headerDocument, nullptr);
  EXPECT_EQ(r.headerDocument->info.sourceKind, 11);
  EXPECT_EQ(r.headerDocument->info.pageCount, 2);
  EXPECT_EQ(r.headerDocument->info.dpi, 96);
  EXPECT_EQ(StrNarrow(&r.headerDocument->info.encoding), std::string("KSC-5601"));
  EXPECT_EQ(r.slidePage->header.width, 14425u);
  EXPECT_EQ(r.masterPage, Doc()->FindMasterPage(r.slidePage->header.masterId));
  EXPECT_NE(r.masterPage, nullptr);
}

TEST_F(SlideTest, WithoutMastersEveryPageHasANullMasterPage) {
  PptDeck d;
  d.AddSlide(std::vector<Bytes>{});
  ASSERT_TRUE(Open(d.Build()));
  PageResult r{};
  ASSERT_NE(FirstPage(1, &r), nullptr);
  EXPECT_EQ(Doc()->pageCount, 0);
  EXPECT_EQ(r.masterPage, nullptr);
}

TEST_F(SlideTest, AnEmptySlideListWritesNoHeaderAndFailsEveryRequest) {
  PptDeck d;
  d.AddMaster();
  ASSERT_TRUE(Open(d.Build()));
  ASSERT_TRUE(Doc()->PrepareSlides());
  EXPECT_EQ(Doc()->slideCount, 0);
  EXPECT_EQ(Doc()->headerDocument->info.pageCount, 0);
  PageResult r{};
  EXPECT_FALSE(Doc()->BuildCurrentPage(&r));
  EXPECT_FALSE(Doc()->RenderPage(1, &r));
}

TEST_F(SlideTest, PageSevenInOnePageModeBuildsEntryZero) {
  PptDeck d;
  d.AddMaster();
  for (int i = 0; i < 9; i++) {
    PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
    t.Text(4, std::u16string(u"Slide ") + char16_t(u'1' + i));
    d.AddSlide(std::vector<Bytes>{t.Build()});
  }
  ASSERT_TRUE(Open(d.Build(), 7));
  PageResult r{};
  ASSERT_NE(FirstPage(7, &r), nullptr);
  EXPECT_EQ(Doc()->currentPageIndex, 1);
  EXPECT_EQ(Doc()->slideCount, 9);
  EXPECT_EQ(TextOf(Slide()->ShapeAt(0)), u"Slide 7");
}

// Paragraph runs of two characters each, bullets on or off, then one
// character run over the text.
Bytes BulletRuns(const std::vector<bool>& bulletOn, uint32_t charMask = 0, const Bytes& chars = {}) {
  Bytes b;
  for (bool on : bulletOn) {
    b = Cat({b, U32s({2})});
    Put16(&b, 0);
    b = Cat({b, U32s({1})});
    Put16(&b, on ? 1 : 0);
  }
  Put16(&b, uint16_t(bulletOn.size() * 2 + 1));
  Put16(&b, 0);
  return Record(4001, Cat({b, U32s({charMask}), chars}));
}

// One entry of the bullet extension: its mask and the fields it names.
Bytes ExtensionEntry(uint32_t mask, uint16_t hasAutoNumber = 0, uint16_t scheme = 0, int16_t start = 0) {
  Bytes b = U32s({mask});
  if (mask & (1u << 23)) Put16(&b, 0);
  if (mask & (1u << 24)) Put16(&b, hasAutoNumber);
  if (mask & (1u << 25)) {
    Put16(&b, scheme);
    Put16(&b, uint16_t(start));
  }
  return Cat({b, U32s({0, 0})});
}

// A client data holding the "___PPT9" tag whose blob starts with the atom.
Bytes Ppt9ClientData(const Bytes& extension) {
  const Bytes name = Record(4026, Units(u"___PPT9"));
  const Bytes blob = Container(5003, Record(4012, extension));
  return Container(5000, Container(5002, Cat({name, blob})));
}

TEST_F(SlideTest, TheShapesBulletExtensionNumbersItsParagraphs) {
  PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
  t.Text(4, u"A\rB\rC\rD\rE", BulletRuns({true, true, false, true, true}));
  t.clientData = Ppt9ClientData(Cat({
      ExtensionEntry(0x3800000, 1, 3, 4),  // 1. from 4
      ExtensionEntry(0),                   // goes on with the list
      ExtensionEntry(0),                   // no bullet: ends it
      ExtensionEntry(0x3000000, 1, 9, 3),  // a) from 3
      ExtensionEntry(0x1000000, 0),        // numbering off: a plain bullet
  }));
  QbSlide* s = Build({t.Build()});
  ASSERT_NE(s, nullptr);
  const QbTextFrame* f = s->ShapeAt(0)->textFrame;
  ASSERT_EQ(f->ParagraphCount(), 5);
  struct Expect {
    bool bullet, numbered;
    int32_t scheme, number;
  } expect[] = {{true, true, 3, 4}, {true, true, 3, 5}, {false, false, 0, 0}, {true, true, 9, 3}, {true, false, 0, 0}};
  for (int32_t i = 0; i < 5; i++) {
    const QbBullet* b = f->Paragraph(i)->bullet;
    ASSERT_EQ(b != nullptr, expect[i].bullet) << i;
    if (!b) continue;
    EXPECT_EQ(b->autoNumbered != 0, expect[i].numbered) << i;
    if (!expect[i].numbered) continue;
    EXPECT_EQ(b->numberScheme, expect[i].scheme) << i;
    EXPECT_EQ(b->number, expect[i].number) << i;
  }
}

TEST_F(SlideTest, ABulletExtensionCutShortIsReadNoFurtherThanItsAtom) {
  PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
  t.Text(4, u"A\rB", BulletRuns({true, true}));
  Bytes truncated = ExtensionEntry(0x3000000, 1, 3, 1);
  truncated.resize(6);  // the second entry is missing, the first cut short
  t.clientData = Ppt9ClientData(Cat({ExtensionEntry(0x3000000, 1, 12, 2), truncated}));
  QbSlide* s = Build({t.Build()});
  ASSERT_NE(s, nullptr);
  const QbTextFrame* f = s->ShapeAt(0)->textFrame;
  ASSERT_EQ(f->ParagraphCount(), 2);
  ASSERT_NE(f->Paragraph(0)->bullet, nullptr);
  EXPECT_EQ(f->Paragraph(0)->bullet->numberScheme, 12);
  EXPECT_EQ(f->Paragraph(0)->bullet->number, 2);
  ASSERT_NE(f->Paragraph(1)->bullet, nullptr);
  // The cut entry keeps its flag but not its scheme: the list goes on.
  EXPECT_EQ(f->Paragraph(1)->bullet->autoNumbered, 1);
  EXPECT_EQ(f->Paragraph(1)->bullet->numberScheme, 12);
  EXPECT_EQ(f->Paragraph(1)->bullet->number, 3);
}

TEST_F(SlideTest, AnOutlineTextTakesItsBulletExtensionFromTheDocumentsIndex) {
  // The slide's text lives in the slide list; the document's "___PPT9" list
  // extension holds its bullet extension under the slide id and text index.
  PptSlideSpec slide;
  slide.listText = Cat({Record(3999, U32s({1})), Record(4000, Units(u"One\rTwo")), BulletRuns({true, true})});
  PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
  t.textbox = Record(3998, U32s({0}));
  slide.shapes = {t.Build()};
  const uint32_t slideId = 256;
  const Bytes other = Cat({Record(4015, U32s({slideId + 7, 0}), 0),
                           Record(4012, ExtensionEntry(0x3000000, 1, kQbNumberArabicPlain, 1))});
  const Bytes mine = Cat({Record(4015, U32s({slideId, 0}), 0),
                          Record(4012, ExtensionEntry(0x3000000, 1, kQbNumberRomanUpperPeriod, 2))});
  const Bytes props = Container(4014, Cat({other, mine}));
  const Bytes name = Record(4026, Units(u"___PPT9"));
  PptDeck d;
  d.extraDocChildren = Container(2000, Container(5000, Container(5002, Cat({name, Container(5003, props)}))));
  d.AddMaster();
  d.AddSlide(std::move(slide));
  ASSERT_TRUE(Open(d.Build()));
  PageResult r{};
  ASSERT_NE(FirstPage(1, &r), nullptr);
  const QbShape* shape = Slide()->ShapeAt(0);
  ASSERT_EQ(TextOf(shape), u"One|Two");
  for (int32_t i = 0; i < 2; i++) {
    const QbBullet* b = shape->textFrame->Paragraph(i)->bullet;
    ASSERT_NE(b, nullptr) << i;
    EXPECT_EQ(b->autoNumbered, 1) << i;
    EXPECT_EQ(b->numberScheme, kQbNumberRomanUpperPeriod) << i;
    EXPECT_EQ(b->number, 2 + i) << i;
  }
}

TEST_F(SlideTest, TheBulletSizeIsScaledByTheFirstRunsSize) {
  Bytes para = U32s({3});
  Put16(&para, 0);
  para = Cat({para, U32s({0x41})});
  Put16(&para, 1);   // bullet on
  Put16(&para, 50);  // half size
  Bytes chars;
  Put16(&chars, 3);
  Put16(&chars, 0);
  chars = Cat({chars, U32s({0x20000})});
  Put16(&chars, 16);
  PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
  t.Text(4, u"Hi", Record(4001, Cat({para, chars})));
  QbSlide* s = Build({t.Build()});
  ASSERT_NE(s, nullptr);
  const QbBullet* b = s->ShapeAt(0)->textFrame->Paragraph(0)->bullet;
  ASSERT_NE(b, nullptr);
  const int32_t master = Doc()->context->styles->types[4].chars[0].size;
  ASSERT_GT(master, 0);
  EXPECT_EQ(b->sizePercent, 50 * 16 / master);
  EXPECT_EQ(b->referenceSize, master);
  EXPECT_EQ(b->autoNumbered, 0);
}

// Outside one-page mode the pages go into the style document.
class AppendedPagesTest : public SlideTest {
 protected:
  void OpenThreeSlides() {
    PptDeck d;
    d.AddMaster();
    for (int i = 0; i < 3; i++) {
      PptShape t = PptShape::Rect(1025, 0, 0, 1000, 1000, 202);
      t.Text(4, std::u16string(u"Slide ") + char16_t(u'1' + i));
      d.AddSlide(std::vector<Bytes>{t.Build()});
    }
    ASSERT_TRUE(Open(d.Build(), 1, false));
    ASSERT_TRUE(Doc()->PrepareSlides());
    ASSERT_EQ(Doc()->slideCount, 3);
  }
  static std::string SavePath(const char* name) {
    const char* dir = std::getenv("TEST_TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
  }
};

TEST_F(AppendedPagesTest, OnePageNumberAppendsThatSlidesPage) {
  OpenThreeSlides();
  PageResult r{};
  ASSERT_TRUE(Doc()->RenderPages(2, &r));
  ASSERT_EQ(Doc()->styleDocument.pages.Count(), 1u);
  EXPECT_EQ(r.slidePage, Doc()->styleDocument.pages[0]);
  EXPECT_EQ(r.headerDocument, &Doc()->styleDocument);
  EXPECT_EQ(Doc()->currentPageIndex, 2);
  EXPECT_EQ(TextOf(Slide()->ShapeAt(0)), u"Slide 2");
  EXPECT_EQ(r.slidePage->header.width, 14425u);
  EXPECT_FALSE(Doc()->RenderPages(4, &r));
  EXPECT_EQ(Doc()->styleDocument.pages.Count(), 1u);
}

TEST_F(AppendedPagesTest, PageZeroBuildsEverySlideAndSavesAfterAllButTheLast) {
  OpenThreeSlides();
  const std::string path = SavePath("every_page.pl");
  std::remove(path.c_str());
  Doc()->saveEachPage = 1;
  PageResult r{};
  ASSERT_TRUE(Doc()->RenderPages(0, &r, path.c_str()));
  ASSERT_EQ(Doc()->styleDocument.pages.Count(), 3u);
  EXPECT_EQ(r.slidePage, Doc()->styleDocument.pages[2]);
  EXPECT_EQ(TextOf(Slide()->ShapeAt(0)), u"Slide 3");
  // The file was last written with two pages: the third was not saved.
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 0, SEEK_END);
  const long twoPages = std::ftell(f);
  std::fclose(f);
  EXPECT_GT(twoPages, 0);
  DocSaveToFile(&Doc()->styleDocument, path.c_str());
  f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 0, SEEK_END);
  EXPECT_GT(std::ftell(f), twoPages);
  std::fclose(f);
  std::remove(path.c_str());
}

TEST_F(AppendedPagesTest, WithoutTheSaveFlagNothingIsWritten) {
  OpenThreeSlides();
  const std::string path = SavePath("no_save.pl");
  std::remove(path.c_str());
  PageResult r{};
  ASSERT_TRUE(Doc()->RenderPages(0, &r, path.c_str()));
  EXPECT_EQ(Doc()->styleDocument.pages.Count(), 3u);
  FILE* f = std::fopen(path.c_str(), "rb");
  EXPECT_EQ(f, nullptr);
  if (f) std::fclose(f);
}

}  // namespace

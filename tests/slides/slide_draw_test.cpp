// Slides into page records: background, fast and general paths, fills.
#include <gtest/gtest.h>

#include <cstring>

#include "page_records.h"
#include "runtime/memory/heap.h"
#include "support/slide_builder.h"

namespace {

// Returns a heap fill holding just a kind and a foreground colour. Passing kQbFillNone gives a
// fill that still carries a colour, so a test can show that the kind alone suppresses the drawing.
QbFill* SolidFill(QbRgb c, int32_t kind = kQbFillSolid) {
  auto* f = new QbFill();
  f->kind = kind;
  f->foreColor = c;
  return f;
}

// Both renders go to the same page. The first must leave it empty, so the single shape counted
// after the second comes from the solid fill.
TEST(SlideBackground, KindNoneWritesNothingOthersAFullPageShape) {
  SlideBuilder b;
  PageFixture pf;
  b.Slide()->SetBackground(SolidFill({1, 2, 3}, kQbFillNone));
  b.Render(pf.doc, pf.page);
  EXPECT_EQ(PageRecordCount(pf.page), 0u);
  b.Slide()->SetBackground(SolidFill({1, 2, 3}));
  b.Render(pf.doc, pf.page);
  auto shapes = RecordsOf<ShapeRecord>(pf.page, kTagShape);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0]->shapeType, 401);
  EXPECT_EQ(shapes[0]->x, 0);
  // The background record covers the fixture's default page, 14400 by 10800, starting at x 0.
  EXPECT_EQ(shapes[0]->fullWidth, 14400);
  EXPECT_EQ(shapes[0]->fullHeight, 10800);
  EXPECT_EQ(ValueOf(shapes[0], kPropFillKind), 1);
  // Colours are stored with red in the low byte: {1, 2, 3} becomes 3 << 16 | 2 << 8 | 1 =
  // 0x030201.
  EXPECT_EQ(ValueOf(shapes[0], kPropFillColour), 0x030201);
}

TEST(SlideDrawing, WithoutTheShapesFlagOnlyTheBackground) {
  SlideBuilder b;
  PageFixture pf;
  b.Background({9, 9, 9});
  b.Rect(100, 100, 1000, 1000).Solid({255, 0, 0});
  b.Slide()->showSlideNumber = 1;
  // The 0 clears the shapes flag that the default argument sets, so the rectangle and the slide
  // number setting must both be ignored.
  b.Render(pf.doc, pf.page, 0);
  // Tags gives one character per record in page order: "e" is a ShapeRecord, "9" a BoxRecord. The
  // lone "e" is the background; the rectangle would have added a "9".
  EXPECT_EQ(Tags(pf.page), "e");
  EXPECT_EQ(pf.page->categoryFlags[2], 0);  // show flags come with the shapes
  // Rendering again with the default flags adds to the same page, so from here the test looks at
  // the category flag and not at record counts.
  b.Render(pf.doc, pf.page);
  EXPECT_EQ(pf.page->categoryFlags[2], 1);
}

TEST(SlideDrawing, AnInvisibleShapeWritesNothingNotEvenText) {
  SlideBuilder b;
  PageFixture pf;
  QbShape* s = b.Rect(100, 100, 3000, 1000).Solid({255, 0, 0});
  b.Text(s, "hidden", b.Style("Arial", 18));
  // The shape has a fill and text, either of which would normally give a record, so the zero count
  // shows that visibility is tested before both.
  s->visible = 0;
  b.Render(pf.doc, pf.page);
  EXPECT_EQ(PageRecordCount(pf.page), 0u);
}

TEST(SlideDrawing, SolidRectangleWithShadowGivesTwoBoxesShadowFirst) {
  SlideBuilder b;
  PageFixture pf;
  // The shadow is a second box of the same shape, moved by the offsets: 57500 / 575 = 100 units,
  // so x goes from 1000 to 1100 and y from 2000 to 2100. It is written first so that the shape is
  // painted over it.
  b.Rect(1000, 2000, 3000, 1500).Solid({255, 0, 0}).Line({0, 0, 255}, 1.0).Shadow({128, 128, 128}, 57500, 57500);
  b.Render(pf.doc, pf.page);
  auto boxes = RecordsOf<BoxRecord>(pf.page, kTagBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(Tags(pf.page), "99");
  EXPECT_EQ(boxes[0]->x, 1100);  // 57500 / 575
  EXPECT_EQ(boxes[0]->y, 2100);
  EXPECT_EQ(boxes[1]->x, 1000);
  EXPECT_EQ(boxes[1]->width, 3000);
  EXPECT_EQ(boxes[1]->extentY, 1500);
  EXPECT_EQ(boxes[1]->kind, 1);
  // A box holds no colours itself, just an index into the line styles kept by the document. Shadow
  // and shape therefore need different entries.
  const LineStyleRecord* shadowStyle = DocLineStyleAt(pf.doc, boxes[0]->lineStyleIndex);
  const LineStyleRecord* shapeStyle = DocLineStyleAt(pf.doc, boxes[1]->lineStyleIndex);
  ASSERT_NE(shadowStyle, nullptr);
  ASSERT_NE(shapeStyle, nullptr);
  // The shadow's outline and fill both take the shadow colour; the shape's own blue line must not
  // show up in it.
  EXPECT_EQ(shadowStyle->lineColour, 0x808080u);
  EXPECT_EQ(shadowStyle->fillColour, 0x808080u);
  EXPECT_EQ(shapeStyle->lineColour, 0xFF0000u);
  EXPECT_EQ(shapeStyle->fillColour, 0x0000FFu);
  // Line widths are scaled by 20: 1.0 gives 20 here, and 2.0 gives 40 on the general path.
  EXPECT_EQ(shapeStyle->width, 20);
  EXPECT_EQ(shapeStyle->dashStyle, 1);
}

TEST(SlideDrawing, EllipsesAndTextBoxesTakeTheFastPath) {
  SlideBuilder b;
  PageFixture pf;
  b.Ellipse(0, 0, 500, 500).Solid({0, 255, 0});
  QbShape* t = b.TextBox(0, 0, 500, 500);
  // The text box has no fill, so it is the dash kind that lets it take the fast path. An unfilled
  // rectangle without one is declined in the next test.
  t->line.dashSet = 1;
  t->line.dashKind = 1;
  t->fieldKind = 3;
  b.Render(pf.doc, pf.page);
  auto boxes = RecordsOf<BoxRecord>(pf.page, kTagBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->kind, 3);
  EXPECT_EQ(boxes[1]->kind, 1);
  // The category is taken from the shape's fieldKind, 3 in this case.
  EXPECT_EQ(boxes[1]->category, 3);
  // All bits set stands for no fill. It cannot be mistaken for a colour, since the colours checked
  // here leave the top byte at zero.
  EXPECT_EQ(DocLineStyleAt(pf.doc, boxes[1]->lineStyleIndex)->fillColour, 0xFFFFFFFFu);
}

// Declining the fast path does not drop the shape: it is written by the general path as a
// ShapeRecord. Each case changes one thing about a plain 100 by 100 shape.
TEST(SlideDrawing, WhatDeclinesTheFastPath) {
  struct Case {
    const char* name;
    void (*setup)(SlideBuilder&);
  } cases[] = {
      {"rotated", [](SlideBuilder& b) { b.Rect(0, 0, 100, 100).Solid({1, 1, 1}).Rotate(30); }},
      {"unfilled without a dash kind", [](SlideBuilder& b) { b.Rect(0, 0, 100, 100); }},
      {"translucent", [](SlideBuilder& b) { b.Rect(0, 0, 100, 100).Solid({1, 1, 1}).Opacity(128); }},
      {"a freeform", [](SlideBuilder& b) { b.Add(kQbShapeFreeform, 0, 0, 100, 100).Solid({1, 1, 1}); }},
  };
  for (const Case& c : cases) {
    // A new builder and page per case keep the records of one case out of the tags of the next.
    SlideBuilder b;
    PageFixture pf;
    c.setup(b);
    b.Render(pf.doc, pf.page);
    EXPECT_EQ(Tags(pf.page), "e") << c.name;
  }
}

TEST(SlideDrawing, AShapeWiderThanThePageIsWrittenAtPageWidth) {
  SlideBuilder b;
  PageFixture pf(14400, 10800);
  // Both sizes exceed the page: width 90000 is cut to 14400 and height 20000 to 10800. The
  // freeform type sends the shape down the general path.
  b.Add(kQbShapeFreeform2, -100, 0, 90000, 20000);
  b.Render(pf.doc, pf.page);
  auto shapes = RecordsOf<ShapeRecord>(pf.page, kTagShape);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0]->fullWidth, 14400);
  EXPECT_EQ(shapes[0]->fullHeight, 10800);
  EXPECT_EQ(shapes[0]->width, 14400);
}

TEST(SlideDrawing, SizesBeyondTheSixteenBitFieldsClampNeverWrap) {
  SlideBuilder b;
  // The page is larger than the 70000 wide shape, so the limit to page size does not step in and
  // the 16-bit limit is what gets tested.
  PageFixture pf(200000, 200000);
  b.Rect(0, 0, 70000, 100).Solid({1, 1, 1});
  // A negative width becomes 0, and the box is still written.
  b.Rect(0, 0, -5, 100).Solid({1, 1, 1});
  b.Render(pf.doc, pf.page);
  auto boxes = RecordsOf<BoxRecord>(pf.page, kTagBox);
  ASSERT_EQ(boxes.size(), 2u);
  // Both copies hold the same value: the 16-bit field's positive range.
  EXPECT_EQ(boxes[0]->width, 0x7FFF);
  // Wrapping would have given 70000 - 65536 = 4464, a believable but wrong width. Clamping gives
  // 32767 in both fields.
  EXPECT_EQ(boxes[0]->extentX, 0x7FFF);
  EXPECT_EQ(boxes[1]->width, 0);
  EXPECT_EQ(boxes[1]->extentX, 0);
}

// One shape carries nearly every optional property, so a single record shows both the order of the
// properties and the conversion of their values.
TEST(SlideDrawing, GeneralPathPropertiesInTheirOrder) {
  SlideBuilder b;
  PageFixture pf;
  QbShape* s = b.Add(kQbShapeFreeform, 100, 200, 3000, 2000)
                   .Solid({1, 2, 3})
                   .Line({4, 5, 6}, 2.0, 1)
                   .Shadow({7, 8, 9}, 575 * 3, 575 * 4)
                   .Rotate(45)
                   .Flip(true, false);
  OfficeArtAdjustProp(s, 328, 777);
  OfficeArtArrowProp(s, 464, 1, 2, 2);
  OfficeArtArrowProp(s, 465, 0, 1, 1);  // no arrowhead at the end: not written
  s->line.linePattern = new QbLinePattern();
  s->line.linePattern->patternIndex = 12;
  // Three x, y pairs of 32-bit integers, 24 bytes in all. The point count must come from this size
  // and not from the larger vertexCount set below.
  int32_t points[6] = {0, 0, 1440, 0, 1440, 1440};
  s->vertices.Resize(sizeof points);
  std::memcpy(s->vertices.At(0), points, sizeof points);
  s->vertexCount = 50;  // beyond the buffer: the buffer's three points
  int32_t seg = 0x4000;
  DynArrayAppendInt(&s->segments, &seg);
  b.Render(pf.doc, pf.page);
  auto shapes = RecordsOf<ShapeRecord>(pf.page, kTagShape);
  ASSERT_EQ(shapes.size(), 1u);
  const ShapeRecord* r = shapes[0];
  // The whole list is compared, so adding, dropping or moving a property on the general path fails
  // here. Update it together with the writer.
  const std::vector<uint32_t> expected = {0, 1, 2, 3, 10, 7, 8, 11, 12, 21, 13, 14, 15, 16, 18, 20};
  EXPECT_EQ(PropertyTypes(r), expected);
  EXPECT_EQ(ValueOf(r, kPropRotation), 45);
  // A horizontal flip alone is written as 2.
  EXPECT_EQ(ValueOf(r, kPropFlips), 2);
  EXPECT_EQ(ValueOf(r, kPropByte11), 4);  // Office Art dash 1
  EXPECT_EQ(ValueOf(r, kPropByte12), 1);  // compound unset: a simple line
  EXPECT_EQ(ValueOf(r, kPropValue21), 12);
  EXPECT_EQ(ValueOf(r, kPropValue13), 0x060504);
  EXPECT_EQ(ValueOf(r, kPropLineWidth), 40);
  // PropertyOf returns a general property pointer, so the type in the cast has to match the
  // property id that is asked for.
  const auto* shadow = static_cast<const PropertyShadow*>(PropertyOf(r, kPropShadow));
  EXPECT_EQ(shadow->kind, 1);        // offset shadow: type 0 written as 1
  EXPECT_EQ(shadow->shadowType, 6);  // kind: both offsets positive
  EXPECT_EQ(shadow->values[0], 0x090807);
  // Shadow offsets use the same divisor as on the fast path: 575 * 3 / 575 = 3 and 575 * 4 / 575 =
  // 4.
  EXPECT_EQ(shadow->values[2], 3);
  EXPECT_EQ(shadow->values[3], 4);
  const auto* adjust = static_cast<const PropertyAdjust*>(PropertyOf(r, kPropAdjust));
  // Office Art property 328 comes out as adjust index 1, with its value unchanged.
  EXPECT_EQ(adjust->index, 1);
  EXPECT_EQ(adjust->value, 777);
  const auto* arrow = static_cast<const PropertyArrow*>(PropertyOf(r, kPropArrowStart));
  EXPECT_EQ(arrow->kind, 1);
  // The two size arguments, 2 and 2, are merged into the single number 9.
  EXPECT_EQ(arrow->size, 9);
  const auto* pts = static_cast<const PropertyPoints*>(PropertyOf(r, kPropPoints));
  ASSERT_EQ(pts->points.Count(), 3u);
  EXPECT_EQ(pts->points[2].y, 1440);
  const auto* segs = static_cast<const PropertyValueList*>(PropertyOf(r, kPropValueList));
  ASSERT_EQ(segs->values.Count(), 1u);
  EXPECT_EQ(segs->values[0], 0x4000u);
}

TEST(SlideDrawing, DashAndCompoundValuesOfTheGeneralPath) {
  struct Case {
    int32_t dash, compound, dashOut, compoundOut;
  } cases[] = {{3, 2, 3, 2}, {0, 4095, 0, 1}, {9, 6, 0, 1}, {4095, 1, 0, 1}, {12, 5, 1, 5}};
  for (const Case& c : cases) {
    SlideBuilder b;
    PageFixture pf;
    QbShape* s = b.Add(kQbShapeLine, 0, 0, 100, 100);
    s->line.dashKind = c.dash;
    s->line.compoundStyle = c.compound;
    b.Render(pf.doc, pf.page);
    auto r = RecordsOf<ShapeRecord>(pf.page, kTagShape);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(ValueOf(r[0], kPropByte11), c.dashOut) << c.dash;
    EXPECT_EQ(ValueOf(r[0], kPropByte12), c.compoundOut) << c.compound;
  }
}

TEST(SlideDrawing, WordArtProperty) {
  SlideBuilder b;
  PageFixture pf;
  QbShape* s = b.Add(150, 0, 0, 4000, 1000);
  StrAssignCString(&s->wordArtText, "Art");
  // Alignment is translated too: 0 is written as 3. No font size is set here, so the 36 expected
  // below is the default.
  s->wordArtAlign = 0;
  s->wordArtFont.bold = 1;
  b.Render(pf.doc, pf.page);
  auto r = RecordsOf<ShapeRecord>(pf.page, kTagShape);
  ASSERT_EQ(r.size(), 1u);
  const auto* text = static_cast<const PropertyText*>(PropertyOf(r[0], kPropText));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->align, 3);
  EXPECT_EQ(text->fontSize, 36);
  EXPECT_EQ(text->style[1], 1);
  // The count covers the three letters alone, with no terminator.
  ASSERT_EQ(text->text.Count(), 3u);
  EXPECT_EQ(text->text[0], 'A');
}

// The same "*" text box is drawn on a master and on an ordinary slide. On the ordinary slide the
// star is real text and must give its text block.
TEST(SlideDrawing, TheStarPlaceholderIsSkippedOnMastersOnly) {
  for (uint8_t master : {uint8_t(1), uint8_t(0)}) {
    SlideBuilder b;
    PageFixture pf;
    b.Slide()->isMaster = master;
    QbShape* s = b.TextBox(100, 100, 2000, 500);
    s->line.dashSet = 1;
    s->line.dashKind = 1;
    b.Text(s, "*", b.Style("Arial", 18));
    b.Render(pf.doc, pf.page);
    // The cast to int makes a failure print 1 or 0 instead of an unprintable character.
    EXPECT_EQ(RecordsOf<TextBlockRecord>(pf.page, kTagTextBlock).size(), master ? 0u : 1u) << int(master);
  }
}

TEST(SlideDrawing, TwoShapesOnTheBackgroundPictureStoreItsBytesOnce) {
  SlideBuilder b;
  PageFixture pf;
  auto* bg = new QbFill();
  bg->kind = kQbFillPicture;
  uint8_t bytes[16];
  std::memset(bytes, 0xAB, sizeof bytes);
  bg->detail = SlideBuilder::PictureDetail(4, 0x46A, bytes, 16);  // JPEG blip
  b.Slide()->SetBackground(bg);
  for (int i = 0; i < 2; i++) {
    QbShape* s = b.Rect(100, 100, 500, 500);
    // These rectangles have no picture of their own. Type 9 makes them borrow the background's,
    // which also moves them from box records to shape records.
    OfficeArtFillProp(s, 384, 9);  // filled with the slide's background
  }
  b.Render(pf.doc, pf.page);
  ASSERT_EQ(PageImageCount(pf.page), 3u);  // the background record and both shapes
  ImageData* first = PageImageAt(pf.page, 0);
  // The first entry owns the bytes and the later ones point to the same memory with owns at 0. A
  // second owner would mean the same block being released twice.
  EXPECT_EQ(first->owns, 1u);
  EXPECT_EQ(first->length, 16u);
  for (uint32_t i = 1; i < 3; i++) {
    EXPECT_EQ(PageImageAt(pf.page, i)->data, first->data) << i;
    EXPECT_EQ(PageImageAt(pf.page, i)->owns, 0u) << i;
  }
  auto shapes = RecordsOf<ShapeRecord>(pf.page, kTagShape);
  ASSERT_EQ(shapes.size(), 3u);
  const auto* pic = static_cast<const PropertyStyleBlock*>(PropertyOf(shapes[2], kPropStyleBlock));
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->kind, 1);
  // Records follow drawing order: shapes[0] is the background and shapes[2] the second rectangle,
  // which refers to the third image entry, index 2.
  EXPECT_EQ(pic->index, 2);
  EXPECT_EQ(pic->size, 16u);
  EXPECT_EQ(pic->target, 1);  // a fill picture
  EXPECT_EQ(pic->pictureModes[2], 0);  // stretched: the detail's second flag is 1
  EXPECT_EQ(ValueOf(shapes[2], kPropFillKind), 4);
  // Drawn again into another page: the bytes stay with the first page.
  PageFixture other;
  b.Render(other.doc, other.page);
  auto again = RecordsOf<ShapeRecord>(other.page, kTagShape);
  ASSERT_EQ(again.size(), 3u);
  // The background record is still written, but index -1 marks it as having no image, because the
  // first render handed the bytes over.
  EXPECT_EQ(static_cast<const PropertyStyleBlock*>(PropertyOf(again[0], kPropStyleBlock))->index, -1);
}

TEST(SlideDrawing, GradientAndPatternFills) {
  SlideBuilder b;
  PageFixture pf;
  QbShape* g = b.Add(kQbShapeFreeform, 0, 0, 100, 100);
  OfficeArtFillProp(g, 384, 4);
  OfficeArtFillProp(g, 385, SlideBuilder::Ref({255, 0, 0}));
  OfficeArtFillProp(g, 387, SlideBuilder::Ref({0, 0, 255}));
  // The fill type and both colours are set before the gradient is built.
  OfficeArtBuildGradient(g, 0);
  QbShape* p = b.Add(kQbShapeFreeform, 0, 0, 100, 100);
  OfficeArtFillProp(p, 384, 1);
  auto* d = new QbFillDetail();
  d->detailKind = 2;
  d->pattern = new QbPatternRecord();
  d->pattern->patternIndex = 7;
  d->pattern->fore = {1, 1, 1};
  QbFillSetDetail(p->fill, d);
  QbShape* odd = b.Add(kQbShapeFreeform, 0, 0, 100, 100);
  // The fill type is an ordinary one, so the missing fill properties can only be due to the
  // unknown detail kind. The shape record itself is still written.
  OfficeArtFillProp(odd, 384, 0);
  auto* weird = new QbFillDetail();
  weird->detailKind = 9;  // unknown detail: no fill properties at all
  QbFillSetDetail(odd->fill, weird);
  b.Render(pf.doc, pf.page);
  auto r = RecordsOf<ShapeRecord>(pf.page, kTagShape);
  ASSERT_EQ(r.size(), 3u);
  // The fill kinds written across these tests are 1 for solid, 2 for pattern, 4 for picture and 5
  // for gradient.
  EXPECT_EQ(ValueOf(r[0], kPropFillKind), 5);
  EXPECT_EQ(ValueOf(r[0], kPropFillColour), 0x0000FF);
  const auto* grad = static_cast<const PropertyGradient*>(PropertyOf(r[0], kPropGradient));
  EXPECT_EQ(grad->kind, 1);
  EXPECT_EQ(grad->variant, 2);
  EXPECT_EQ(ValueOf(r[1], kPropFillKind), 2);
  EXPECT_EQ(ValueOf(r[1], kPropPattern), 7);
  EXPECT_EQ(PropertyOf(r[2], kPropFillKind), nullptr);
  EXPECT_EQ(PropertyOf(r[2], kPropByte10), nullptr);
}

TEST(SlideDrawing, PictureFrame) {
  SlideBuilder b;
  PageFixture pf;
  QbShape* s = b.Add(kQbShapePictureFrame, 0, 0, 1000, 1000);
  s->picture = new QbPicture();
  s->picture->pictureType = 3;
  s->picture->pictureLength = 8;
  // The buffer comes from MemAlloc and not from the stack because rendering passes it on to the
  // page, as the last check shows.
  s->picture->imageData = static_cast<uint8_t*>(MemAlloc(8));
  std::memset(s->picture->imageData, 1, 8);
  // Four different values, so that the swap of the middle two is visible: 1, 2, 3, 4 is written as
  // 1, 3, 2, 4.
  s->picture->crop[0] = 1;
  s->picture->crop[1] = 2;
  s->picture->crop[2] = 3;
  s->picture->crop[3] = 4;
  s->picture->pictureMode = 4;
  b.Render(pf.doc, pf.page);
  auto r = RecordsOf<ShapeRecord>(pf.page, kTagShape);
  ASSERT_EQ(r.size(), 1u);
  const auto* pic = static_cast<const PropertyStyleBlock*>(PropertyOf(r[0], kPropStyleBlock));
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->kind, 3);
  EXPECT_EQ(pic->index, 0);
  EXPECT_EQ(pic->crop[1], 3);  // first, third, second, fourth
  EXPECT_EQ(pic->crop[2], 2);
  EXPECT_EQ(pic->pictureModes[1], 1);  // washout
  EXPECT_EQ(pic->target, 0);          // the frame's picture
  EXPECT_EQ(PageImageCount(pf.page), 1u);
  EXPECT_EQ(s->picture->imageData, nullptr);  // handed to the page
}

}  // namespace

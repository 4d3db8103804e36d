// Drawing objects on a sheet's page: anchors in pixels, group children
// placed in their group, shapes with their properties, text boxes and their
// text lines, charts and BIFF5 pictures drawn into images, shadows and
// right-to-left marks. The objects are test objects of the model's base.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/canvas/canvas.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"
#include "runtime/base/numbers.h"
#include "sheet/page/sheet_drawings.h"
#include "support/ui_font_scope.h"

namespace {

class DrawnObject : public SheetDrawingObject {
 public:
  explicit DrawnObject(int32_t t, int32_t result = 1) : drawResult(result) { type = t; }
  int32_t Draw(Canvas*, int32_t, int32_t, int32_t r, int32_t b) override {
    drawnWidth = r;
    drawnHeight = b;
    return drawResult;
  }
  int32_t drawResult;
  int32_t drawnWidth = -1, drawnHeight = -1;
};

class SheetDrawingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XlsDocumentInit(&doc_, 0);
    doc_.biff8 = 1;
    XlsDocFillDefaults(&doc_);
    sheet_ = new XlsSheet;
    XlsSheetInit(sheet_, &doc_, 0);
    // Rows 270 twips (18 px), columns 1200 twips (80 px): the .xls defaults.
    page_ = PageObjectInit();
    pages_ = new PageModelDocument;
  }
  void TearDown() override {
    delete sheet_;
    delete page_;
    delete pages_;
    canvas_.Dispose(0);
    XlsDocumentDestroy(&doc_);
  }
  DrawnObject* Add(int32_t type, int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow) {
    auto* o = new DrawnObject(type);
    o->anchor = {firstColumn, lastColumn, firstRow, lastRow, 0, 0, 0, 0};
    XlsSheetAddDrawing(sheet_, o);
    return o;
  }
  void Build() {
    int32_t rows = 0, columns = 0;
    XlsAddSheetDrawings(&doc_, sheet_, pages_, page_, &canvas_, &rows, &columns);
    rows_ = rows;
    columns_ = columns;
  }
  std::vector<uint8_t> Tags() {
    std::vector<uint8_t> t;
    for (uint32_t i = 0; i < page_->records.Count(); i++) t.push_back(page_->records[i]->Tag());
    return t;
  }
  template <class T>
  T* Record(uint32_t i) {
    return static_cast<T*>(page_->records[i]);
  }
  static PropertyRecord* Property(ShapeRecord* s, uint32_t type) {
    for (uint32_t i = 0; i < s->properties.Count(); i++)
      if (s->properties[i]->type == type) return s->properties[i];
    return nullptr;
  }

  XlsDocument doc_;
  XlsSheet* sheet_ = nullptr;
  PageModelPage* page_ = nullptr;
  PageModelDocument* pages_ = nullptr;
  Canvas canvas_;
  int32_t rows_ = 0, columns_ = 0;
};

TEST_F(SheetDrawingsTest, AnchorsInPixels) {
  DrawnObject* o = Add(1, 1, 2, 3, 4);
  o->anchor.firstColumnOffset = 512;  // half the column
  o->anchor.lastColumnOffset = 1024;
  o->anchor.lastRowOffset = 256;
  EngineRect r;
  XlsAnchorToRect(&r, sheet_, o);
  EXPECT_EQ(r.left, 80 + 40);
  EXPECT_EQ(r.top, 2 * 18);
  EXPECT_EQ(r.right, 4 * 80);
  EXPECT_EQ(r.bottom, 5 * 18);
  EXPECT_EQ(XlsSheetLinePixels(sheet_, 0, 1), 18);
  EXPECT_EQ(XlsSheetLinePixels(sheet_, 0, 0), 80);
  sheet_->columnRuns.SetRange(1, 1, 0, 0, 1200, 0, 0, 0, 1);
  EXPECT_EQ(XlsSheetLinePixels(sheet_, 1, 0), 0);  // hidden
}

TEST_F(SheetDrawingsTest, XlsxOffsetsAreTwips) {
  sheet_->xlsxFlag = 1;
  DrawnObject* o = Add(1, 1, 0, 2, 0);
  o->offsetsInTwips = 1;
  o->anchor.firstColumnOffset = 720;  // half an inch
  o->anchor.lastColumnOffset = 0;
  EngineRect r;
  XlsAnchorToRect(&r, sheet_, o);
  EXPECT_EQ(r.left, 80 + 48);
  EXPECT_EQ(r.right, 2 * 80);
}

TEST_F(SheetDrawingsTest, ChartsAndBiff5PicturesAreImagesOtherShapesAreShapes) {
  DrawnObject* chart = Add(kSheetShapeChart, 0, 0, 2, 3);
  Add(1, 0, 4, 1, 6)->fill.Set(1, 10, 0, 0);
  Build();
  ASSERT_EQ(Tags(), (std::vector<uint8_t>{'8', 'e'}));
  // Offsets 0 in the last column and row: the object ends where they begin.
  EXPECT_EQ(chart->drawnWidth, 160);
  EXPECT_EQ(chart->drawnHeight, 3 * 18);
  auto* image = Record<ImageRecord>(0);
  EXPECT_EQ(image->imageIndex, 0);
  EXPECT_EQ(image->width, 160 * 15);
  ASSERT_EQ(PageImageCount(page_), 1u);
  auto* shape = Record<ShapeRecord>(1);
  EXPECT_EQ(shape->shapeType, 1);
  EXPECT_EQ(shape->y, 4 * 18 * 15);
  auto* kind = static_cast<PropertyValue*>(Property(shape, kPropFillKind));
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->value, 1);
  EXPECT_EQ(rows_, 7);
  EXPECT_EQ(columns_, 2);
  // A BIFF5 picture draws itself too.
  delete page_;
  page_ = PageObjectInit();
  doc_.biff8 = 0;
  for (int32_t i = 0; i < sheet_->drawings.Count(); i++) delete sheet_->drawings.At(i);
  sheet_->drawings.Free();
  Add(kSheetShapePicture, 0, 0, 1, 1);
  Build();
  EXPECT_EQ(Tags(), (std::vector<uint8_t>{'8'}));
}

// A chart sheet is one cell of the view's size, without grid lines, and
// its chart fills it: whole, however its reader anchored it.
TEST_F(SheetDrawingsTest, AChartSheetsChartFillsOneCellOfTheViewsSize) {
  for (uint8_t xlsx : {0, 1}) {
    sheet_->xlsxFlag = xlsx;
    DrawnObject* chart = Add(kSheetShapeChart, 1, 1, 8, 14);
    chart->offsetsInTwips = xlsx;
    chart->anchor.lastColumnOffset = 300;
    XlsLayChartSheet(sheet_, 480, 640);
    EXPECT_EQ(sheet_->gridLines, 0);
    EXPECT_EQ(XlsSheetLinePixels(sheet_, 0, 0), 480);
    EXPECT_EQ(XlsSheetLinePixels(sheet_, 0, 1), 640);
    Build();
    EXPECT_EQ(chart->drawnWidth, 480) << int(xlsx);
    EXPECT_EQ(chart->drawnHeight, 640) << int(xlsx);
    auto* image = Record<ImageRecord>(page_->records.Count() - 1);
    EXPECT_EQ(image->x, 0);
    EXPECT_EQ(image->y, 0);
    EXPECT_EQ(image->width, 480 * 15);
    EXPECT_EQ(image->height, 640 * 15);
    EXPECT_EQ(rows_, 1);
    EXPECT_EQ(columns_, 0);
  }
  // Screens past what a run holds stop at 32,767 twips; none is one pixel.
  XlsLayChartSheet(sheet_, 4000, 0);
  EXPECT_EQ(XlsSheetLinePixels(sheet_, 0, 0), 2184);
  EXPECT_EQ(XlsSheetLinePixels(sheet_, 0, 1), 1);  // never no cell at all
}

TEST_F(SheetDrawingsTest, XlsxPicturesAreShapesWithTheirPicture) {
  doc_.xlsxFlag = 1;
  DrawnObject* p = Add(kSheetShapePicture, 0, 0, 1, 1);
  const uint8_t png[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4};
  p->pictureData = static_cast<uint8_t*>(MemAlloc(sizeof png));
  std::memcpy(p->pictureData, png, sizeof png);
  p->pictureLength = sizeof png;
  p->pictureType = 3;
  Build();
  ASSERT_EQ(Tags(), (std::vector<uint8_t>{'e'}));
  auto* picture = static_cast<PropertyStyleBlock*>(Property(Record<ShapeRecord>(0), kPropStyleBlock));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->index, 0);
  EXPECT_EQ(picture->kind, 3);
  EXPECT_EQ(picture->size, sizeof png);
  ASSERT_EQ(PageImageCount(page_), 1u);
}

TEST_F(SheetDrawingsTest, Biff8PicturesTakeTheirBlip) {
  const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 9, 9};
  XlsBlip blip{1130, jpeg, sizeof jpeg};
  doc_.pictures.Append(nullptr);
  doc_.pictures.Append(&blip);
  Add(kSheetShapePicture, 0, 0, 1, 1)->blipIndex = 1;
  Add(kSheetShapePicture, 0, 2, 1, 3)->blipIndex = 7;  // past the list: no picture
  Build();
  ASSERT_EQ(Tags(), (std::vector<uint8_t>{'e', 'e'}));
  auto* picture = static_cast<PropertyStyleBlock*>(Property(Record<ShapeRecord>(0), kPropStyleBlock));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, 1);  // JPEG
  EXPECT_EQ(picture->size, sizeof jpeg);
  EXPECT_EQ(Property(Record<ShapeRecord>(1), kPropStyleBlock), nullptr);
  doc_.pictures.Free();
}

TEST_F(SheetDrawingsTest, EmptyRectanglesGiveNothingButWidenTheExtents) {
  DrawnObject* o = Add(1, 5, 9, 5, 9);
  o->anchor.lastColumnOffset = o->anchor.firstColumnOffset = 0;
  o->anchor.lastRowOffset = 0;
  // Last column and row end where they start: the anchor offsets put the
  // right edge at the column's left edge and the bottom at the row's top.
  Build();
  EXPECT_TRUE(Tags().empty());
  EXPECT_EQ(rows_, 10);
  EXPECT_EQ(columns_, 5);
}

class TextBox : public DrawnObject {
 public:
  explicit TextBox(const char* s) : DrawnObject(kSheetShapeTextBox) {
    hasText = 1;
    StrAssignCString(&text, s);
    line.colour = -1;
  }
};

std::vector<std::string> Lines(PageModelPage* page) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < page->records.Count(); i++) {
    if (page->records[i]->Tag() != kTagTextBlock) continue;
    EngineString s = TextBlockGetText(static_cast<TextBlockRecord*>(page->records[i]));
    std::string line;
    for (int32_t k = 0; k < StrLength(&s); k++) line += char(StrCharAt(&s, uint32_t(k)));
    StrRelease(&s);
    out.push_back(line);
  }
  return out;
}

TEST_F(SheetDrawingsTest, TextBoxLinesBreakAtLineFeeds) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {{"one\ntwo", {"one", "two"}},
               {"one\n\ntwo", {"one", "", "two"}},
               {"one\r\ntwo", {"one", "", "two"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    delete page_;
    page_ = PageObjectInit();
    auto* box = new TextBox(c.text);
    box->anchor = {0, 4, 0, 10, 0, 0, 0, 0};
    XlsSheetAddDrawing(sheet_, box);
    Build();
    // No line colour: no frame, only the text.
    EXPECT_EQ(Lines(page_), c.lines);
    EXPECT_EQ(page_->records.Count(), c.lines.size());
    for (int32_t i = 0; i < sheet_->drawings.Count(); i++) delete sheet_->drawings.At(i);
    sheet_->drawings.Free();
  }
}

// Lines break after their last space (a word wider than the line where it
// must), a text that does not wrap only at its line feeds, and a shape that
// grows with its text loses no line to its height.
TEST_F(SheetDrawingsTest, TextBoxLinesWrapAtWordsUnlessTheTextDoesNotWrap) {
  UiFontScope fonts;
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  // The width of a text in the box's font (the workbook's font 0).
  auto measure = [&](const char* t) {
    const XlsFont* f = doc_.fonts.At(0);
    canvas_.SelectFont(TwipsToScreen(f->height, 100, 96), f->bold, 0, 0, f->italic, 0);
    int32_t w = 0;
    for (const char* p = t; *p; p++) {
      uint16_t u = uint16_t(*p);
      w += canvas_.GetCharWidth(&u);
    }
    return w;
  };
  // Wide enough for "first second" with the insets, not for the third word.
  const int32_t width = measure("first second ") + 6;
  ASSERT_GT(measure("first second third"), width);
  const struct {
    const char* text;
    uint8_t wraps, fitsShape;
    std::vector<std::string> lines;
  } cases[] = {
      {"first second thirdword", 1, 1, {"first second", "thirdword"}},
      {"first second   thirdword", 1, 1, {"first second", "thirdword"}},
      {"first second thirdword", 0, 1, {"first second thirdword"}},
      {"a\nb\nc", 1, 0, {"a"}},
      {"a\nb\nc", 1, 1, {"a", "b", "c"}},
      {"a\nb\nc", 0, 1, {"a", "b", "c"}},
  };
  // One cell `width` pixels wide and no higher than one line of text.
  sheet_->columnRuns.SetRange(0, 0, 0, 0, width * 15, 0, 0, 0, 0);
  sheet_->rowRuns.SetRange(0, 0, 0, 0, 13 * 15, 0, 0, 0, 0);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    delete page_;
    page_ = PageObjectInit();
    auto* box = new TextBox(k.text);
    box->textWraps = k.wraps;
    box->textFitsShape = k.fitsShape;
    box->anchor = {0, 0, 0, 0, 0, 0, 256, 1024};
    XlsSheetAddDrawing(sheet_, box);
    Build();
    EXPECT_EQ(Lines(page_), k.lines);
    for (int32_t i = 0; i < sheet_->drawings.Count(); i++) delete sheet_->drawings.At(i);
    sheet_->drawings.Free();
  }
  // A framed box that grows with its text grows right and down around it.
  for (uint8_t fits : {0, 1}) {
    delete page_;
    page_ = PageObjectInit();
    auto* framed = new TextBox("first second thirdword\nnext");
    framed->line.colour = 8;
    framed->textWraps = 0;
    framed->textFitsShape = fits;
    framed->anchor = {0, 0, 0, 0, 0, 0, 256, 1024};
    XlsSheetAddDrawing(sheet_, framed);
    Build();
    ASSERT_EQ(page_->records[0]->Tag(), kTagBox);
    auto* frame = Record<BoxRecord>(0);
    int32_t frameWidth = frame->extentX / 15, frameHeight = frame->extentY / 15;
    if (fits) {
      EXPECT_GE(frameWidth, measure("first second thirdword") + 4);
      EXPECT_GE(frameHeight, 2 * 13);
      EXPECT_EQ(Lines(page_), (std::vector<std::string>{"first second thirdword", "next"}));
    } else {
      EXPECT_EQ(frameWidth, width + 1);
      EXPECT_EQ(Lines(page_), (std::vector<std::string>{"first second thirdword"}));
    }
    for (int32_t i = 0; i < sheet_->drawings.Count(); i++) delete sheet_->drawings.At(i);
    sheet_->drawings.Free();
  }
  // A word wider than the line breaks inside it, each line within the width.
  delete page_;
  page_ = PageObjectInit();
  auto* box = new TextBox("first abcdefghijklmnopqrstuvwxyzabcdefghij");
  box->textFitsShape = 1;
  box->anchor = {0, 0, 0, 0, 0, 0, 256, 1024};
  XlsSheetAddDrawing(sheet_, box);
  Build();
  std::vector<std::string> lines = Lines(page_);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "first");
  std::string joined;
  for (size_t i = 1; i < lines.size(); i++) {
    EXPECT_LE(measure(lines[i].c_str()) + 2, width) << lines[i];
    joined += lines[i];
  }
  EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyzabcdefghij");
}

TEST_F(SheetDrawingsTest, AFramedTextBoxGetsABoxAndLinesBelowEachOther) {
  auto* box = new TextBox("first\nsecond");
  box->line.colour = 8;
  box->anchor = {0, 4, 0, 10, 0, 0, 0, 0};
  XlsSheetAddDrawing(sheet_, box);
  Build();
  ASSERT_EQ(Tags(), (std::vector<uint8_t>{'9', '7', '7'}));
  auto* frame = Record<BoxRecord>(0);
  EXPECT_EQ(frame->kind, 2);
  EXPECT_EQ(frame->extentX, (4 * 80 + 1) * 15);
  EXPECT_LT(DocLineStyleCount(pages_), 0x10000u);
  EXPECT_GT(Record<TextBlockRecord>(2)->y, Record<TextBlockRecord>(1)->y);
  EXPECT_EQ(Record<TextBlockRecord>(1)->x, 2 * 15);
}

TEST_F(SheetDrawingsTest, GroupChildrenScaleIntoTheGroup) {
  SheetDrawingObject group;
  group.group = 1;
  SheetDrawingObject a, b;
  int32_t ra[4] = {0, 0, 50, 100}, rb[4] = {50, 50, 100, 100};
  std::memcpy(a.childRect, ra, sizeof ra);
  std::memcpy(b.childRect, rb, sizeof rb);
  a.offsetsInTwips = 1;
  group.children.Append(&a);
  group.children.Append(&b);
  XlsPlaceGroupChildren(sheet_, &group, 10, 20, 210, 70);
  EXPECT_EQ(a.placedRect[0], 10);
  EXPECT_EQ(a.placedRect[2], 110);
  EXPECT_EQ(a.placedRect[3], 70);
  EXPECT_EQ(b.placedRect[0], 110);
  EXPECT_EQ(b.placedRect[1], 45);
  EXPECT_EQ(a.offsetsInTwips, 0);
  // A box without width or height places its children without dividing by 0.
  SheetDrawingObject flat, c;
  int32_t rc[4] = {5, 5, 5, 5};
  std::memcpy(c.childRect, rc, sizeof rc);
  flat.children.Append(&c);
  XlsPlaceGroupChildren(sheet_, &flat, 10, 20, 30, 40);
  EXPECT_EQ(c.placedRect[0], 10);
  EXPECT_EQ(c.placedRect[1], 20);
  group.children.Free();
  flat.children.Free();
}

TEST_F(SheetDrawingsTest, ShadowsWithoutOffsetsGetTheDefaultOffsetAndPreset) {
  DrawnObject* o = Add(1, 0, 0, 1, 1);
  o->shadow = new SheetShadow;
  Build();
  auto* s = static_cast<PropertyShadow*>(Property(Record<ShapeRecord>(0), kPropShadow));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, 1);
  EXPECT_EQ(s->values[2], 40);
  EXPECT_EQ(s->values[3], 40);
  EXPECT_EQ(s->shadowType, 14);
}

TEST_F(SheetDrawingsTest, BlipTypes) {
  struct Case {
    int32_t instance, type;
  } cases[] = {{534, 10}, {980, 11}, {1130, 1}, {1760, 3}, {1960, 4}, {0, 0}, {1234, 0}};
  for (const Case& c : cases) EXPECT_EQ(BlipTypeToPictureType(c.instance), c.type) << c.instance;
}

TEST(MarkRightToLeftRunsTest, HebrewAndArabicWordsBecomeRanges) {
  // Each text as one run: the range's first and last character, or none.
  struct Case {
    std::u16string text;
    int first, last;
  };
  const Case cases[] = {
      // The space between the Hebrew and the Arabic word stays inside; the
      // space before " cd" takes the line's direction.
      {u"ab \u05D0\u05D1 \u0627\u0644 cd", 3, 7},
      {u"\u05D0\u05D1  and", 0, 1},        // two spaces before a Latin word
      {u"\u05D0\u05D1 ", 0, 2},            // a space at the end stays with the text
      {u"\u05D0 \u05D1", 0, 2},
      {u"\u05D0\u05D1 12 cd", 0, 4},       // digits after the text stay with it
      {u"abc", -1, -1},
  };
  for (const Case& c : cases) {
    TextBlockRecord* block = TextBlockInit();
    TextRun* run = TextBlockAddRun(block);
    for (char16_t u : c.text) run->chars.Append(uint16_t(u));
    run->length = uint16_t(run->chars.Count());
    MarkRightToLeftRuns(block);
    if (c.first < 0) {
      EXPECT_EQ(block->spans.Count(), 0u) << c.text.size();
    } else {
      ASSERT_EQ(block->spans.Count(), 1u) << c.text.size();
      EXPECT_EQ(block->spans[0].langId, kLangRtlRun);
      EXPECT_EQ(block->spans[0].first, c.first) << c.text.size();
      EXPECT_EQ(block->spans[0].last, c.last) << c.text.size();
    }
    TextBlockFree(block);
    delete block;
  }
}

// A word cut into runs (a colour change inside it) is one range, so that its
// pieces stand right to left and join; a left-to-right word between two
// runs keeps their ranges apart.
TEST(MarkRightToLeftRunsTest, ARangeGoesOnIntoTheNextRun) {
  struct Case {
    std::vector<std::u16string> runs;
    std::vector<std::pair<int, int>> ranges;
  };
  const Case cases[] = {
      {{u"\u0633\u0644", u"\u0627\u0645"}, {{0, 3}}},
      {{u"\u0628", u"\u0640\u0640", u"\u062A \u0639"}, {{0, 5}}},
      {{u"\u05D0\u05D1 ", u"\u05D2"}, {{0, 3}}},
      {{u"\u05D0 ab", u"\u05D2"}, {{0, 0}, {4, 4}}},
      {{u"\u05D0", u"ab", u"\u05D2"}, {{0, 0}, {3, 3}}},
  };
  for (const Case& c : cases) {
    TextBlockRecord* block = TextBlockInit();
    for (const std::u16string& text : c.runs) {
      TextRun* run = TextBlockAddRun(block);
      for (char16_t u : text) run->chars.Append(uint16_t(u));
      run->length = uint16_t(run->chars.Count());
    }
    MarkRightToLeftRuns(block);
    ASSERT_EQ(block->spans.Count(), c.ranges.size()) << (&c - cases);
    for (size_t i = 0; i < c.ranges.size(); i++) {
      EXPECT_EQ(block->spans[uint32_t(i)].first, c.ranges[i].first) << (&c - cases);
      EXPECT_EQ(block->spans[uint32_t(i)].last, c.ranges[i].second) << (&c - cases);
    }
    TextBlockFree(block);
    delete block;
  }
}

}  // namespace

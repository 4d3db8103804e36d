// The page drawer: pages of a tree-builder engine drawn into page-model
// pages, and the records each kind of content becomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "richtext/engine/font_catalogue.h"
#include "richtext/list/doc_list.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/pagedraw/draw_ops.h"
#include "graphics/bitmap/dib_image.h"
#include "richtext/picture/doc_picture_store.h"
#include "autoshapes/auto_shape.h"
#include "richtext/notes/note_items.h"
#include "richtext/ops/labels.h"
#include "richtext/format/para_format.h"
#include "support/layout_fixture.h"
#include "support/tiny_gif.h"

namespace {

ConvertRequest FreshRequest() {
  ConvertRequest r = {};
  r.status = 1;
  return r;
}

// Marks a node laid out at base line base with one position per cell, step
// twips apart from x0 (and one past the last cell).
void LayOut(DocNode* node, int32_t base, int32_t x0 = 0, int32_t step = 100, int32_t height = 200) {
  node->baseLine = base;
  node->textHeight = height;
  node->flags = (node->flags & ~kNodeNeedsLayout) | kNodeCellXValid;
  const int32_t n = node->CellCount() + 1;
  node->cellX.Resize(n * int32_t(sizeof(int32_t)));
  for (int32_t i = 0; i < n; i++) reinterpret_cast<int32_t*>(node->cellX.Data())[i] = x0 + i * step;
}

uint16_t Format(DocEngine* e, const CharFormat& cf) { return e->charFormats.Intern(&cf); }

std::u16string RunText(const TextRun* r) {
  std::u16string s;
  for (uint32_t i = 0; i < r->chars.Count(); i++) s += char16_t(r->chars[i]);
  return s;
}

template <class T>
std::vector<T*> Records(PageModelPage* page, uint8_t tag) {
  std::vector<T*> out;
  for (PageRecord* r : page->records)
    if (r->Tag() == tag) out.push_back(static_cast<T*>(r));
  return out;
}

// Draws page 1 of the builder's engine; the page is the caller's.
struct Drawn {
  DocPageDrawer drawer;
  ConvertRequest request = FreshRequest();
  PageModelPage* page = nullptr;
  int drawn = 0;
  explicit Drawn(int32_t n = 1) {
    drawn = drawer.DrawPage(4, n, &request);
    page = request.page;
  }
  ~Drawn() { delete page; }
  std::vector<TextBlockRecord*> Blocks() { return Records<TextBlockRecord>(page, kTagTextBlock); }
  std::vector<BoxRecord*> Boxes() { return Records<BoxRecord>(page, kTagBox); }
  const TextStyleRecord* Style(const TextRun* run) { return DocTextStyleAt(request.document, run->styleIndex); }
};

TEST(PageDrawerTest, DrawsPagesIntoOneDocumentAndHandsEachPageOver) {
  DocTreeBuilder b(4);
  DocPage* first = b.AddPage();
  b.AddPage();
  first->pageSize.width = 12240;
  first->pageSize.height = 15840;

  DocPageDrawer drawer;
  ConvertRequest r1 = FreshRequest();
  ASSERT_EQ(drawer.DrawPage(4, 1, &r1), 1);
  ASSERT_NE(r1.page, nullptr);
  EXPECT_EQ(r1.page->header.width, 12240u);
  EXPECT_EQ(r1.page->header.height, 15840u);
  EXPECT_EQ(r1.masterPage, nullptr);
  EXPECT_EQ(drawer.output.page, nullptr);
  EXPECT_EQ(drawer.useOutput, 1);
  EXPECT_EQ(r1.document->info.sourceKind, 4);
  EXPECT_EQ(r1.document->info.pageCount, 2);
  EXPECT_EQ(r1.document->info.dpi, 96);
  EXPECT_STREQ(StrNarrow(&r1.document->info.encoding), "UNICODE");

  ConvertRequest r2 = FreshRequest();
  ASSERT_EQ(drawer.DrawPage(4, kDrawLastPage, &r2), 1);
  EXPECT_EQ(r2.document, r1.document);
  EXPECT_NE(r2.page, r1.page);
  EXPECT_EQ(drawer.pageNumber, 2);
  EXPECT_EQ(drawer.CurrentRecord(), r1.document);

  ConvertRequest r3 = FreshRequest();
  for (int32_t n : {0, -1, 3}) EXPECT_EQ(drawer.DrawPage(4, n, &r3), 0) << n;
  EXPECT_EQ(r3.page, nullptr);

  delete r1.page;
  delete r2.page;
  drawer.Reset();
  EXPECT_EQ(drawer.useOutput, 0);
  EXPECT_EQ(drawer.output.document, nullptr);
  EXPECT_EQ(drawer.CurrentRecord(), &drawer.fallbackDocument);
}

TEST(PageDrawerTest, NoLaidOutPagesDrawNothing) {
  DocTreeBuilder b(4);
  b.engine->pages->RemoveAt(1, b.engine->pages->PageCount(), 1);
  DocPageDrawer* drawer = new DocPageDrawer;
  ConvertRequest r = FreshRequest();
  EXPECT_EQ(drawer->DrawPage(4, 1, &r), 0);
  EXPECT_EQ(drawer->useOutput, 0);
  DocPageDrawerDestroy(drawer, 1);
}

TEST(PageDrawerTest, LinesBecomeBlocksWithoutLeadingSpacesAndEndInAHardSpace) {
  DocTreeBuilder b(4);
  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  auto nodes = DocTreeBuilder::AddText(col, u"  ab c\nsecond\n\n");
  ASSERT_EQ(nodes.size(), 3u);
  LayOut(nodes[0], 300);
  LayOut(nodes[1], 600);
  LayOut(nodes[2], 900);

  Drawn d;
  ASSERT_EQ(d.drawn, 1);
  auto blocks = d.Blocks();
  ASSERT_EQ(blocks.size(), 2u);  // the lone line end makes none
  ASSERT_EQ(blocks[0]->runs.Count(), 1u);
  EXPECT_EQ(RunText(blocks[0]->runs[0]), u"ab c\u00A0");
  EXPECT_EQ(blocks[0]->x, col->rect.left + 200);  // the first non-space cell
  EXPECT_EQ(blocks[0]->y, col->rect.top + 300 + DocEngineNodeGap(b.engine, nodes[0], 1) / 2);
  EXPECT_EQ(blocks[0]->width, 100 * 7 - 200);  // to the position after the last cell
  EXPECT_EQ(RunText(blocks[1]->runs[0]), u"second\u00A0");
  // One style serves both lines: styles are found before they are added.
  EXPECT_EQ(DocTextStyleCount(d.request.document), 1u);
}

TEST(PageDrawerTest, StylesFollowFormats) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  const uint16_t face[] = {0xC11C, 0xC6B8, 0xB3C4, 0xC2DC};  // the face drawn narrower
  const uint16_t other[] = {'B', 'a', 't', 'a', 'n', 'g'};
  const int32_t narrow = FontTableAddByName(&e->fonts, face, 4);
  const int32_t plain = FontTableAddByName(&e->fonts, other, 6);
  struct Case {
    const char* what;
    int32_t font;
    uint16_t scale;
    char16_t ch;
    int32_t colour, back;
    uint16_t wantScale;
    uint32_t wantColour;
  } cases[] = {
      {"korean in the narrow face", narrow, 100, u'\uAC00', 0, kNoBackColor, 81, 0},
      {"scale 0 is full scale", narrow, 0, u'\uAC00', 0, kNoBackColor, 81, 0},
      {"a stated scale shrinks", narrow, 90, u'\uAC00', 0, kNoBackColor, 73, 0},
      {"ascii in the narrow face", narrow, 100, u'A', 0, kNoBackColor, 100, 0},
      {"korean in another face", plain, 100, u'\uAC00', 0, kNoBackColor, 100, 0},
      {"white on yellow", plain, 100, u'A', 0xFFFFFF, 0x00FFFF, 100, 0xBEBEBE},
      {"white on nothing", plain, 100, u'A', 0xFFFFFF, kNoBackColor, 100, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    CharFormat cf;
    CharFormatInit(&cf);
    cf.eastAsianFont = cf.latinFont = uint16_t(c.font);
    cf.eastAsianScale = cf.latinScale = c.scale;
    cf.color = c.colour;
    cf.backColor = c.back;
    cf.attributes = kAttrBold | kAttrUnderline;
    DocPageDrawer drawer;
    const int32_t index = TextStyleFor(&drawer, &cf, c.ch < 256);
    const TextStyleRecord* s = DocTextStyleAt(&drawer.fallbackDocument, uint32_t(index));
    ASSERT_NE(s, nullptr) << c.what;
    EXPECT_EQ(s->scale, c.wantScale) << c.what;
    EXPECT_EQ(s->colour, c.wantColour) << c.what;
    EXPECT_EQ(s->bold, 1) << c.what;
    EXPECT_EQ(s->underline, 1) << c.what;
    EXPECT_EQ(s->italic, 0) << c.what;
  }

  // A superscript run is drawn at half size, raised by half its size.
  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  CharFormat up;
  CharFormatInit(&up);
  up.attributes = kAttrSuperscript;
  auto nodes = DocTreeBuilder::AddText(col, u"x2", Format(e, up));
  LayOut(nodes[0], 400);
  Drawn d;
  auto blocks = d.Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]->y, col->rect.top + 400 + DocEngineNodeGap(e, nodes[0], 1) / 2 - 100);
  EXPECT_EQ(d.Style(blocks[0]->runs[0])->size, 100);
}

// Raised and lowered characters after other text stand on their own base
// line: each gets a block of its own where its cell starts.
TEST(PageDrawerTest, RaisedAndLoweredTextInsideALineTakesItsOwnBaseLine) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  CharFormat up, down;
  CharFormatInit(&up);
  CharFormatInit(&down);
  up.attributes = kAttrSuperscript;
  down.attributes = kAttrSubscript;
  auto nodes = DocTreeBuilder::AddText(col, u"mc2 H2O");
  nodes[0]->CellAt(2)->format = Format(e, up);
  nodes[0]->CellAt(5)->format = Format(e, down);
  LayOut(nodes[0], 400);
  Drawn d;
  auto blocks = d.Blocks();
  ASSERT_EQ(blocks.size(), 5u);
  const int32_t base = col->rect.top + 400 + DocEngineNodeGap(e, nodes[0], 1) / 2;
  struct Want {
    const char16_t* text;
    int32_t cell;
    int32_t y;
  } want[] = {{u"mc", 0, base}, {u"2", 2, base - 100}, {u"H", 4, base}, {u"2", 5, base + 200 / 5}, {u"O", 6, base}};
  for (size_t k = 0; k < 5; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(RunText(blocks[k]->runs[0]), want[k].text);
    EXPECT_EQ(blocks[k]->x, col->rect.left + want[k].cell * 100);
    EXPECT_EQ(blocks[k]->y, want[k].y);
  }
  EXPECT_EQ(d.Style(blocks[1]->runs[0])->size, 100);
  EXPECT_EQ(d.Style(blocks[3]->runs[0])->size, 100);
  EXPECT_EQ(blocks[0]->width, 200);  // up to the raised cell
}

// Highlighted characters get a filled box behind them, spanning their cells;
// white text on it stays white.
TEST(PageDrawerTest, CharacterBackgroundsAreBoxesBehindTheText) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  CharFormat lit;
  CharFormatInit(&lit);
  lit.backColor = 0x006400;
  lit.color = 0xFFFFFF;
  auto nodes = DocTreeBuilder::AddText(col, u"a green b");
  for (int32_t i = 2; i < 7; i++) nodes[0]->CellAt(i)->format = Format(e, lit);
  LayOut(nodes[0], 400);
  Drawn d;
  auto boxes = d.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  const BoxRecord* box = boxes[0];
  EXPECT_EQ(box->x, col->rect.left + 200);
  EXPECT_EQ(box->extentX, 500);
  const int32_t base = col->rect.top + 400 + DocEngineNodeGap(e, nodes[0], 1) / 2;
  EXPECT_LT(box->y, base - 100);
  EXPECT_GT(box->y + box->extentY, base);
  const LineStyleRecord* ls = DocLineStyleAt(d.request.document, box->lineStyleIndex);
  ASSERT_NE(ls, nullptr);
  EXPECT_EQ(ls->fillColour, 0x006400u);
  EXPECT_EQ(ls->lineColour, kColourNone);
  // The box stands before the text in the page's order.
  int32_t at = 0, boxAt = -1, textAt = -1;
  for (PageRecord* r : d.page->records) {
    if (r == box) boxAt = at;
    if (r->Tag() == kTagTextBlock && textAt < 0) textAt = at;
    at++;
  }
  EXPECT_GE(boxAt, 0);
  EXPECT_LT(boxAt, textAt);
  bool white = false;
  for (TextBlockRecord* bl : d.Blocks())
    for (uint32_t r = 0; r < bl->runs.Count(); r++)
      if (RunText(bl->runs[r]).find(u"green") != std::u16string::npos) white = d.Style(bl->runs[r])->colour == 0xFFFFFFu;
  EXPECT_TRUE(white);
}

TEST(PageDrawerTest, ColumnBreakDrawsTwoRulesThirtyTwipsApart) {
  DocTreeBuilder b(4);
  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  auto nodes = DocTreeBuilder::AddText(col, u"a\f");
  LayOut(nodes[0], 500, 0, 100, 240);
  Drawn d;
  auto boxes = d.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  const int32_t middle = col->rect.top + 500 - 120;
  EXPECT_EQ(boxes[0]->y, middle - 15);
  EXPECT_EQ(boxes[1]->y, middle + 15);
  for (BoxRecord* r : boxes) {
    EXPECT_EQ(r->kind, kBoxLine);
    EXPECT_EQ(r->x, col->rect.left);
    EXPECT_EQ(r->extentX, col->rect.right);
    EXPECT_EQ(r->extentY, r->y);
  }
  const LineStyleRecord* upper = DocLineStyleAt(d.request.document, boxes[0]->lineStyleIndex);
  const LineStyleRecord* lower = DocLineStyleAt(d.request.document, boxes[1]->lineStyleIndex);
  EXPECT_EQ(upper->lineColour, 0u);
  EXPECT_EQ(lower->lineColour, 0xC0C0C0u);
  EXPECT_EQ(upper->width, 20);
  EXPECT_EQ(lower->dashStyle, 1);
}

TEST(PageDrawerTest, BulletLabelsBecomeShapes) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  DocTreeBuilder::AddBulletList(e);

  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  CharFormat label;
  CharFormatInit(&label);
  label.subKind = kTextListLabel;
  label.color = 0x0000FF;
  auto nodes = DocTreeBuilder::AddText(col, u"n", Format(e, label));
  DocCell item = {0, u'A'};
  DocCellArrayAppend(nodes[0]->cells, &item);
  nodes[0]->listNumber = 1;
  LayOut(nodes[0], 400, 0, 180);

  Drawn d;
  auto shapes = Records<ShapeRecord>(d.page, kTagShape);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0]->shapeType, 210);
  EXPECT_EQ(shapes[0]->fullWidth, 108);
  EXPECT_EQ(shapes[0]->fullHeight, 108);
  EXPECT_EQ(shapes[0]->x, col->rect.left);
  // y = top + base line - size, moved down by half of (0.8 size - side).
  EXPECT_EQ(shapes[0]->y, col->rect.top + 400 + DocEngineNodeGap(e, nodes[0], 1) / 2 - 200 + (160 - 108) / 2);
  ASSERT_EQ(shapes[0]->properties.Count(), 1u);
  auto* bullet = static_cast<PropertyBullet*>(shapes[0]->properties[0]);
  EXPECT_EQ(bullet->style, 5);
  EXPECT_EQ(bullet->colour, 0x0000FFu);
  // The item text starts its own block after the mark.
  auto blocks = d.Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(RunText(blocks[0]->runs[0]), u"A");

  uint8_t kind = 0;
  struct Side {
    int32_t width;
    uint16_t code;
    int32_t side;
    uint8_t kind;
  } sides[] = {{180, 'n', 108, 5}, {200, 0x2022, 51, 1}, {200, 'u', 173, 3}, {200, 0x1234, 51, 1}, {0, 'n', 0, 5}};
  for (const Side& s : sides) {
    EXPECT_EQ(BulletSide(s.width, s.code, &kind), s.side) << s.code;
    EXPECT_EQ(kind, s.kind) << s.code;
  }
}

// A bullet glyph narrower than the room before its item's text, the label's
// tab between them: the mark is sized by the room up to the text.
TEST(PageDrawerTest, BulletsAreSizedByTheRoomUpToTheirText) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  DocTreeBuilder::AddBulletList(e);
  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  CharFormat label;
  CharFormatInit(&label);
  label.subKind = kTextListLabel;
  auto nodes = DocTreeBuilder::AddText(col, u"n\t", Format(e, label));
  DocCell item = {0, u'A'};
  DocCellArrayAppend(nodes[0]->cells, &item);
  nodes[0]->listNumber = 1;
  LayOut(nodes[0], 400, 0, 90);

  Drawn d;
  auto shapes = Records<ShapeRecord>(d.page, kTagShape);
  ASSERT_EQ(shapes.size(), 1u);
  // The text starts at 180: trunc(trunc(180 x 0.865) x 0.7).
  EXPECT_EQ(shapes[0]->fullWidth, 108);
  auto blocks = d.Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(RunText(blocks[0]->runs[0]), u"A");
}

TEST(PageDrawerTest, RightToLeftTextGetsASpanAndTabSpaces) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  CharFormat rtl;
  CharFormatInit(&rtl);
  rtl.fontFlags = 0x40;
  const uint16_t r = Format(e, rtl);
  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  auto nodes = DocTreeBuilder::AddText(col, u"ab ");
  DocTreeBuilder::AddText(col, u"\u05D0\t\u05D1", r);
  // Both lines into one node: Latin, then Hebrew with a tab.
  for (int32_t i = 0; i < 3; i++) {
    DocCell c = *col->NodeList()->Last()->CellAt(i);
    DocCellArrayAppend(nodes[0]->cells, &c);
  }
  DocNodeDelete(col->NodeList()->Last());
  LayOut(nodes[0], 300, 0, 200);  // the tab is 200 twips wide: two spaces at size 200

  Drawn d;
  auto blocks = d.Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0]->spans.Count(), 1u);
  const CharSpan& s = blocks[0]->spans[0];
  EXPECT_EQ(s.langId, 0x0401);
  EXPECT_EQ(s.first, 3);
  EXPECT_EQ(s.last, 6);  // the letter, two tab spaces, the letter
  std::u16string all;
  for (TextRun* run : blocks[0]->runs) all += RunText(run);
  EXPECT_EQ(all, u"ab \u05D0  \u05D1");
}

TEST(PageDrawerTest, RightToLeftRunsOfSeveralStylesShareOneSpan) {
  // The .doc reader marks every format that names a Latin font with 0x80
  // beside the right-to-left bit: a new right-to-left run keeps the span.
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  CharFormat rtl;
  CharFormatInit(&rtl);
  rtl.fontFlags = 0x40 | 0x80;
  const uint16_t plain = Format(e, rtl);
  rtl.attributes = kAttrBold;
  const uint16_t bold = Format(e, rtl);
  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  DocNode* n = DocTreeBuilder::AddText(col, u"\u05D0\u05D1", plain)[0];
  for (char16_t c : std::u16string(u"\u05D2\u05D3")) {
    DocCell cell = {bold, uint16_t(c)};
    DocCellArrayAppend(n->cells, &cell);
  }
  LayOut(n, 300);
  Drawn d;
  auto blocks = d.Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]->runs.Count(), 2u);
  ASSERT_EQ(blocks[0]->spans.Count(), 1u);
  EXPECT_EQ(blocks[0]->spans[0].first, 0);
  EXPECT_EQ(blocks[0]->spans[0].last, 3);
}

TEST(PageDrawerTest, PicturesThatFailToDecodeSetStatus16AndLeaveThePage) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  DocPage* page = b.AddPage();
  DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"text\n");
  LayOut(DocTreeBuilder::Column(page, 0)->FirstNode(), 300);
  // A picture whose bytes are no picture, and a frame whose picture is gone.
  BufferTriple* ref = BufferTripleNew();
  ByteBuffer buffer;
  buffer.InitSized(64);
  std::memset(buffer.Data(), 0x5A, 64);
  ref->SetObject(&buffer);
  buffer.Destroy();
  const int32_t id = e->pictures.AddPicture(ref, kPicturePng, 1);
  struct {
    uint16_t index;
    EngineRect rect;
  } frames[] = {{uint16_t(id), {1000, 1000, 3000, 3000}}, {999, {4000, 1000, 6000, 3000}}};
  for (auto& f : frames) {
    auto* picture = new DocPictureFrame;
    picture->kind = kFrameRect;
    picture->flags |= kFramePicture;
    picture->rect = f.rect;
    picture->pictureIndex = f.index;
    e->anchoredFrames->Append(picture);
    picture->SetPage(page, 0);
  }
  // A picture the reader decoded into a bitmap of the store.
  BufferTriple* decoded = BufferTripleNew();
  decoded->bitmap = DibCreate(8, 4, 16);
  ASSERT_NE(decoded->bitmap, nullptr);
  const int32_t bitmapId = e->pictures.AddPicture(decoded, kPictureDocBitmap, 1);
  auto* stored = new DocPictureFrame;
  stored->kind = kFrameRect;
  stored->flags |= kFramePicture;
  stored->rect = {7000, 1000, 8000, 2000};
  stored->pictureIndex = uint16_t(bitmapId);
  e->anchoredFrames->Append(stored);
  stored->SetPage(page, 0);

  Drawn d;
  ASSERT_EQ(d.drawn, 1);
  EXPECT_EQ(d.request.status, 16);
  EXPECT_EQ(d.Blocks().size(), 1u);  // the text is drawn all the same
  auto images = Records<ImageRecord>(d.page, kTagImage);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0]->imageIndex, -1);
  EXPECT_EQ(images[1]->imageIndex, -1);  // a placeholder where the picture goes
  EXPECT_EQ(images[1]->x, 4000);
  ASSERT_EQ(images[2]->imageIndex, 2);
  EXPECT_EQ(PageImageCount(d.page), 3u);
  // The bitmap is copied whole (header, masks, rows): the page outlives the store.
  const ImageData* copy = PageImageAt(d.page, 2);
  const auto* dib = static_cast<const DibImage*>(decoded->bitmap);
  EXPECT_EQ(copy->length, 40u + 12u + uint32_t(DibRowStride(dib)) * 4u);
  EXPECT_NE(copy->data, decoded->bitmap);
  EXPECT_EQ(std::memcmp(copy->data, decoded->bitmap, 40), 0);
}

// An animated GIF on a page runs like a picture document: its frames are
// composed into bitmaps of the frame's size at 96 dpi, each with its delay,
// and the image record spans them.
TEST(PageDrawerTest, AnimatedPicturesStoreEveryFrame) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  DocPage* page = b.AddPage();
  DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"text\n");
  LayOut(DocTreeBuilder::Column(page, 0)->FirstNode(), 300);
  const std::string gif = TinyAnimatedGif(3);
  BufferTriple* ref = BufferTripleNew();
  ByteBuffer buffer;
  buffer.InitSized(uint32_t(gif.size()));
  std::memcpy(buffer.Data(), gif.data(), gif.size());
  ref->SetObject(&buffer);
  buffer.Destroy();
  auto* picture = new DocPictureFrame;
  picture->kind = kFrameRect;
  picture->flags |= kFramePicture;
  picture->rect = {1000, 1000, 1315, 1150};  // 21 x 10 pixels at 96 dpi: odd rows
  picture->pictureIndex = uint16_t(e->pictures.AddPicture(ref, kPictureGif, 1));
  e->anchoredFrames->Append(picture);
  picture->SetPage(page, 0);

  Drawn d;
  ASSERT_EQ(d.drawn, 1);
  EXPECT_EQ(d.request.status, 1);
  auto images = Records<ImageRecord>(d.page, kTagImage);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->firstFrame, 0);
  EXPECT_EQ(images[0]->lastFrame, 2);
  EXPECT_EQ(images[0]->imageIndex, 0);
  ASSERT_EQ(PageImageCount(d.page), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    const ImageData* frame = PageImageAt(d.page, i);
    EXPECT_EQ(frame->decoded, 1);
    EXPECT_EQ(frame->frameDelay, 10u);
    const auto* dib = reinterpret_cast<const DibImage*>(frame->data);
    EXPECT_EQ(dib->biWidth, 21);
    EXPECT_EQ(dib->biHeight, 10);
    // The length is the block's own (header, masks, byte-aligned rows), so
    // writing the page never reads past it.
    EXPECT_EQ(frame->length, 40u + 12u + 42u * 10u);
  }
  // Frame 0 is red, frame 1 green: each is its own composition.
  const auto pixel = [&](uint32_t i) {
    const auto* dib = reinterpret_cast<const DibImage*>(PageImageAt(d.page, i)->data);
    return reinterpret_cast<const uint16_t*>(DibBits(const_cast<DibImage*>(dib)))[0];
  };
  EXPECT_EQ(pixel(0), 0x001F);  // red sits in the low bits
  EXPECT_EQ(pixel(1), 0x07E0);
}

TEST(PageDrawerTest, LongFontNamesAndNoteLabelsStayInTheirBounds) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  std::u16string longName(40, u'F');
  longName[31] = u'L';
  const int32_t font = FontTableAddByName(&e->fonts, reinterpret_cast<const uint16_t*>(longName.c_str()), 40);
  CharFormat cf;
  CharFormatInit(&cf);
  cf.latinFont = cf.eastAsianFont = uint16_t(font);
  DocPageDrawer drawer;
  const TextStyleRecord* s = DocTextStyleAt(&drawer.fallbackDocument, uint32_t(TextStyleFor(&drawer, &cf, 1)));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->fontName[31], u'L');  // cut at 32 units
  EXPECT_EQ(s->fontName[30], u'F');

  // A note whose label (prefix, number, suffix) is longer than the label
  // buffer is cut there, and drawn raised in its own block.
  StrAssignCString(&e->notes.footnotes.prefix, std::string(100, 'p').c_str());
  DocPage* page = b.AddPage();
  DocNode* n = DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"ab\n")[0];
  DocCell note = {0, 7};
  DocCellSetKind(&note, kCellNote, kNoteFootnoteRef);
  DocCellArrayInsert(n->cells, 1, &note);
  LayOut(n, 400);
  Drawn d;
  auto blocks = d.Blocks();
  ASSERT_EQ(blocks.size(), 3u);  // "a", the label, "b"
  EXPECT_EQ(RunText(blocks[0]->runs[0]), u"a");
  const std::u16string label = RunText(blocks[1]->runs[0]);
  EXPECT_GT(label.size(), 0u);
  EXPECT_LT(label.size(), 32u);
  EXPECT_EQ(label[0], u'p');
  EXPECT_LT(blocks[1]->y, blocks[0]->y);
  EXPECT_EQ(RunText(blocks[2]->runs[0]), u"b\u00A0");
}

// A note's own number stands in the line's text unless the note settings
// raise the numbers; then it is a block of its own, half its size higher.
TEST(PageDrawerTest, OwnNoteNumbersAreRaisedWhenTheSettingsSaySo) {
  for (uint8_t raised : {0, 1}) {
    SCOPED_TRACE(int(raised));
    DocTreeBuilder b(4);
    DocEngine* e = b.engine;
    e->notes.footnotes.numbersRaised = raised;
    DocPage* page = b.AddPage();
    DocNode* n = DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"note\n")[0];
    DocCell number = {0, 3};
    DocCellSetKind(&number, kCellNote, kNoteNumberFootnote);
    DocCellArrayInsert(n->cells, 0, &number);
    LayOut(n, 400);
    Drawn d;
    auto blocks = d.Blocks();
    if (!raised) {
      ASSERT_EQ(blocks.size(), 1u);
      EXPECT_EQ(RunText(blocks[0]->runs[0]).substr(0, 6), u"3)note");
      continue;
    }
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(RunText(blocks[0]->runs[0]), u"3)");
    EXPECT_EQ(RunText(blocks[1]->runs[0]).substr(0, 4), u"note");
    EXPECT_LT(blocks[0]->y, blocks[1]->y);
  }
}

TEST(PageDrawerTest, LinksGiveTheirTextABlockWithTheLinkString) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  auto* item = static_cast<DocNoteItem*>(NoteItemCreate(kNoteKindItem));
  item->Set(kLinkHttp, 0, "site", "http://example.com/", "");
  const int32_t number = e->noteItems.Insert(item);
  DocPage* page = b.AddPage();
  DocNode* n = DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"see site now\n")[0];
  DocCell start = {0, uint16_t(number)}, end = {0, uint16_t(number)};
  DocCellSetKind(&start, kCellSpecial, 0x1);
  DocCellSetKind(&end, kCellSpecial, 0x2);
  DocCellArrayInsert(n->cells, 8, &end);
  DocCellArrayInsert(n->cells, 4, &start);
  LayOut(n, 400);
  Drawn d;
  auto blocks = d.Blocks();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0]->linkIndex, -1);
  EXPECT_EQ(RunText(blocks[1]->runs[0]), u"site");
  ASSERT_GE(blocks[1]->linkIndex, 0);
  EXPECT_EQ(blocks[2]->linkIndex, -1);
  const StringRecord* link = DocStringRecordAt(d.request.document, uint32_t(blocks[1]->linkIndex));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(DocStringRecordCount(d.request.document), 1u);
}

// A picture frame linked to a link item carries the item's target as its
// image record's link; frames without the link flag, without an item that
// names them, or named by a comment carry none.
TEST(PageDrawerTest, LinkedPicturesCarryTheirLink) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  DocPage* page = b.AddPage();
  DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"text\n");
  LayOut(DocTreeBuilder::Column(page, 0)->FirstNode(), 300);
  auto addItem = [&](int32_t linkKind, int32_t frameId, const char* target) {
    auto* item = static_cast<DocNoteItem*>(NoteItemCreate(kNoteKindItem));
    item->Set(linkKind, frameId, "x", target, "");
    return e->noteItems.Insert(item);
  };
  struct Case {
    int32_t id;
    bool flagged;
    int32_t itemKind;  // -1: no item names the frame
    const char* target;
    bool linked;
  } cases[] = {
      {41, true, kLinkHttp, "http://example.com/a", true},
      {42, false, kLinkHttp, "http://example.com/b", false},
      {43, true, -1, nullptr, false},
      {44, true, kLinkComment, "a comment", false},
      {45, true, kLinkMailto, "mailto:a@example.com", true},
  };
  int32_t x = 0;
  for (const Case& c : cases) {
    auto* picture = new DocPictureFrame;
    picture->kind = kFrameRect;
    picture->flags |= kFramePicture;
    if (c.flagged) picture->flags |= kFrameMemo;
    picture->id = c.id;
    picture->rect = {x, 1000, x + 900, 2000};
    x += 1000;
    e->anchoredFrames->Append(picture);
    picture->SetPage(page, 0);
    if (c.itemKind >= 0) addItem(c.itemKind, c.id, c.target);
  }
  Drawn d;
  ASSERT_EQ(d.drawn, 1);
  auto images = Records<ImageRecord>(d.page, kTagImage);
  ASSERT_EQ(images.size(), std::size(cases));
  for (size_t i = 0; i < images.size(); i++) {
    SCOPED_TRACE(cases[i].id);
    if (!cases[i].linked) {
      EXPECT_EQ(images[i]->linkIndex, -1);
      continue;
    }
    ASSERT_GE(images[i]->linkIndex, 0);
    const StringRecord* link = DocStringRecordAt(d.request.document, uint32_t(images[i]->linkIndex));
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(StrNarrow(&link->text), cases[i].target);
  }
  // A frame of id 0 is named by every item that names no frame.
  auto* unnamed = new DocPictureFrame;
  unnamed->flags |= kFramePicture | kFrameMemo;
  unnamed->id = 0;
  addItem(kLinkHttp, 0, "http://example.com/none");
  EXPECT_EQ(FrameLinkIndex(&d.drawer, unnamed), -1);
  EXPECT_EQ(FrameLinkIndex(&d.drawer, nullptr), -1);
  delete unnamed;
}

// A link's string past what a record's 16-bit link field holds is no link.
TEST(PageDrawerTest, LinkIndexesPastTheRecordFieldGiveNothing) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  DocPageDrawer drawer;
  PageModelDocument* doc = drawer.CurrentRecord();
  // Fill the string table up to the last index a record can carry.
  for (int32_t i = 0; i <= INT16_MAX; i++) ASSERT_TRUE(doc->strings.Append(new StringRecord));
  ASSERT_EQ(DocStringRecordCount(doc), uint32_t(INT16_MAX) + 1);
  auto* item = static_cast<DocNoteItem*>(NoteItemCreate(kNoteKindItem));
  item->Set(kLinkHttp, 7, "x", "http://example.com/late", "");
  const int32_t number = e->noteItems.Insert(item);
  EXPECT_EQ(LinkStringIndex(&drawer, number), -1);
  auto* picture = new DocPictureFrame;
  picture->flags |= kFramePicture | kFrameMemo;
  picture->id = 7;
  EXPECT_EQ(FrameLinkIndex(&drawer, picture), -1);
  delete picture;
  EXPECT_EQ(LinkStringIndex(&drawer, number + 100), -1) << "no such item";
}

TEST(PageDrawerTest, PageFurniture) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  DocPage* page = b.AddPage(2);
  DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"text\n");
  LayOut(DocTreeBuilder::Column(page, 0)->FirstNode(), 300);
  // Page numbers centred at the bottom with dashes.
  DocRange* section = e->ranges.records;
  ASSERT_NE(section, nullptr);
  section->show = 1;
  section->dashes = kPageNumberDashes;
  // Two blocks side by side in one band, with a rule between them.
  PageSetup& s = page->setup;
  s.bandColumns[0] = 2;
  s.columnWidth[0][0] = 4000;
  s.columnGap[0][0] = 400;
  s.columnWidth[0][1] = 4000;
  s.carriedWords[0] = 10;         // the rule width
  s.carriedWords2[1] = 0x808080;  // the rule between blocks
  Drawn d;
  ASSERT_EQ(d.drawn, 1);

  TextBlockRecord* number = nullptr;
  for (TextBlockRecord* t : d.Blocks())
    if (RunText(t->runs[0]).find(u'1') != std::u16string::npos) number = t;
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(RunText(number->runs[0]), u"- 1 -");
  EXPECT_GT(number->y, page->pageSize.height - s.bottomMargin);
  EXPECT_NEAR(number->x + number->width / 2, page->pageSize.width / 2, 2);

  auto boxes = d.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->x, s.leftMargin + 4000 + 200);
  EXPECT_EQ(boxes[0]->extentX, boxes[0]->x);
  EXPECT_EQ(boxes[0]->y, s.topMargin);
  EXPECT_EQ(boxes[0]->extentY, s.topMargin + s.bandHeight[0]);
  EXPECT_EQ(DocLineStyleAt(d.request.document, boxes[0]->lineStyleIndex)->lineColour, 0x808080u);
}

TEST(PageDrawerTest, ParagraphShadingAndBorders) {
  DocTreeBuilder b(4);
  DocEngine* e = b.engine;
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  pf.shadingPattern = 1;
  pf.shadingBackColor = 0x00FFFF;
  pf.borderSides = 15;
  pf.borderColor = 0xFF0000;
  pf.borderWidth = 10;
  const int32_t shaded = e->paraFormats.Intern(&pf);
  DocPage* page = b.AddPage();
  DocFrame* col = DocTreeBuilder::Column(page, 0);
  auto nodes = DocTreeBuilder::AddText(col, u"one\ntwo\nplain\n");
  for (int i = 0; i < 3; i++) {
    LayOut(nodes[size_t(i)], 300 * (i + 1));
    nodes[size_t(i)]->flags |= kNodeStartsParagraph | kNodeEndsParagraph;
  }
  nodes[0]->paraFormat = nodes[1]->paraFormat = shaded;
  Drawn d;
  auto boxes = d.Boxes();
  ASSERT_EQ(boxes.size(), 2u);  // one shading under both lines, then their box
  const LineStyleRecord* fill = DocLineStyleAt(d.request.document, boxes[0]->lineStyleIndex);
  EXPECT_EQ(fill->fillColour, 0x00FFFFu);
  EXPECT_EQ(fill->lineColour, 0xFFFFFFFFu);
  const LineStyleRecord* line = DocLineStyleAt(d.request.document, boxes[1]->lineStyleIndex);
  EXPECT_EQ(line->lineColour, 0xFF0000u);
  EXPECT_EQ(line->width, 20);  // raised to the least border width
  EXPECT_EQ(line->fillColour, 0xFFFFFFFFu);
  EXPECT_EQ(boxes[0]->x, boxes[1]->x);
  EXPECT_EQ(boxes[0]->extentY, boxes[1]->extentY);
  EXPECT_GT(boxes[0]->extentY, 300);  // both lines
  // Shading and box come before the text they lie under.
  EXPECT_EQ(d.page->records[0]->Tag(), kTagBox);
}

TEST(PageDrawerTest, HeaderLineAndVerticalText) {
  DocTreeBuilder b(4);
  DocPage* page = b.AddPage();
  DocFrame* header = DocTreeBuilder::AddMarginFrame(page, kFrameHeader);
  header->rect = {1701, 600, 10205, 1000};
  header->flags |= kFrameLaidOut;
  LayOut(DocTreeBuilder::AddText(header, u"title\n")[0], 300);
  page->topSeparator.bytes[0] = 1;  // the line under the header, full width
  page->topSeparator.bytes[1] = 1;
  page->topSeparator.sepOffset = 100;
  ASSERT_NE(page->topSeparator.line, nullptr);
  page->topSeparator.line->line.width = 20;

  // A vertical text box: one block per character, down from the frame top.
  DocFrame* box = DocFrameNew(kFrameCell);
  box->rect = {8000, 3000, 8600, 6000};
  box->vertical = 1;
  box->flags |= kFrameLaidOut;
  DocNode* n = DocTreeBuilder::AddText(box, u"ab c\n")[0];
  LayOut(n, 300, 0, 250);
  b.engine->anchoredFrames->Append(box);
  box->SetPage(page, 0);

  Drawn d;
  auto boxes = d.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  const PageSetup& s = page->setup;
  EXPECT_EQ(boxes[0]->x, header->rect.left);
  EXPECT_EQ(boxes[0]->y, header->rect.bottom + 100 + 10);
  EXPECT_EQ(boxes[0]->extentX, header->rect.left + page->pageSize.width - s.leftMargin - s.rightMargin);

  std::vector<TextBlockRecord*> column;
  for (TextBlockRecord* t : d.Blocks())
    if (t->x > 7000) column.push_back(t);
  ASSERT_EQ(column.size(), 3u);  // a, b, c: the space and the line end make none
  EXPECT_EQ(RunText(column[0]->runs[0]), u"a");
  EXPECT_EQ(RunText(column[2]->runs[0]), u"c");
  EXPECT_EQ(column[0]->y, 3000 + 0 + 200);
  EXPECT_EQ(column[2]->y, 3000 + 750 + 200);
  EXPECT_EQ(column[0]->x, column[2]->x);
}

// The footnote separator stands the second separator allowance and half
// its width above the area, as long as the settings' fixed length or, with
// their full-width byte, the area's width; without the switch none.
TEST(PageDrawerTest, FootnoteSeparatorStandsItsAllowanceAboveTheArea) {
  struct Case {
    uint8_t on, fullWidth;
    int32_t allowance, width;
  } cases[] = {{1, 0, 0, 20}, {1, 0, 57, 20}, {1, 1, 100, 15}, {0, 0, 57, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowance);
    DocTreeBuilder b(4);
    NoteSettings& fn = b.engine->notes.footnotes;
    fn.sepFlag = c.on;
    fn.sepFlag2 = c.fullWidth;
    fn.sepAllowance2 = c.allowance;
    fn.sepLength = 2835;
    ASSERT_NE(fn.separator, nullptr);
    fn.separator->line.width = c.width;
    DocPage* page = b.AddPage();
    DocFrame* area = DocTreeBuilder::AddMarginFrame(page, kFrameNoteArea);
    area->rect = {1701, 14000, 10205, 15000};
    area->flags |= kFrameLaidOut;
    LayOut(DocTreeBuilder::AddText(area, u"note\n")[0], 300);
    Drawn d;
    auto boxes = d.Boxes();
    if (!c.on) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->x, area->rect.left);
    EXPECT_EQ(boxes[0]->y, area->rect.top - c.allowance - c.width / 2);
    EXPECT_EQ(boxes[0]->extentX, area->rect.left + (c.fullWidth ? area->rect.right - area->rect.left : 2835));
  }
}

TEST(PageDrawerTest, GradientFillsOfAutoshapes) {
  struct Case {
    int32_t style;
    uint8_t direction, variant;
  } cases[] = {{0, 2, 1},  {1, 2, 2},  {3, 1, 2},  {6, 1, 3},  {9, 3, 2},  {14, 4, 3}, {15, 4, 4},
               {17, 5, 2}, {19, 5, 4}, {21, 0, 0}, {24, 6, 2}, {25, 6, 1}, {26, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    DocTreeBuilder b(4);
    DocPage* page = b.AddPage();
    DocFrame* f = DocFrameNew(kFrameRect);
    f->rect = {1000, 1000, 3000, 2000};
    f->Element()->attr.fillState = kFillGradient;
    f->outline = AutoShapeFactory(kAutoShapeRectangle, 1000, 1000, 3000, 2000, 0, 0);
    f->outline->attr.fillState = kFillGradient;
    f->outline->attr.fillStyle = c.style;
    f->outline->attr.fillColor = 0x0000FF;
    f->outline->attr.fillBackColor = 0x00FF00;
    b.engine->anchoredFrames->Append(f);
    f->SetPage(page, 0);
    Drawn d;
    auto shapes = Records<ShapeRecord>(d.page, kTagShape);
    ASSERT_EQ(shapes.size(), 1u) << c.style;
    EXPECT_EQ(shapes[0]->shapeType, kAutoShapeRectangle);
    PropertyGradient* g = nullptr;
    int32_t kind = -1;
    for (PropertyRecord* p : shapes[0]->properties) {
      if (p->type == kPropGradient) g = static_cast<PropertyGradient*>(p);
      if (p->type == kPropFillKind) kind = static_cast<PropertyValue*>(p)->value;
    }
    EXPECT_EQ(kind, 5) << c.style;
    ASSERT_NE(g, nullptr) << c.style;
    EXPECT_EQ(g->kind, c.direction) << c.style;
    EXPECT_EQ(g->variant, c.variant) << c.style;
  }
}

TEST(PageDrawerTest, AnAutoshapesRotationReachesItsShape) {
  // Degrees as the readers keep them; a turn left is the same turn right.
  // A .docx box is the unturned shape's: turned sideways its sides are
  // handed over swapped about its centre (2000 x 1000 at 2000, 1500), as
  // the renderer reads a sideways box; a .doc box is handed over as it is.
  const struct {
    int32_t kind, rotation, drawn;
    int32_t x, y, width, height;
  } cases[] = {{4, 90, 90, 1000, 1000, 2000, 1000},         {4, 30, 30, 1000, 1000, 2000, 1000},
               {4, -90, 270, 1000, 1000, 2000, 1000},       {4, 450, 90, 1000, 1000, 2000, 1000},
               {4, 360, 0, 1000, 1000, 2000, 1000},         {4, 0, 0, 1000, 1000, 2000, 1000},
               {kDocKindDocx, 90, 90, 1500, 500, 1000, 2000}, {kDocKindDocx, -60, 300, 1500, 500, 1000, 2000},
               {kDocKindDocx, 30, 30, 1000, 1000, 2000, 1000}, {kDocKindDocx, -45, 315, 1000, 1000, 2000, 1000},
               {kDocKindDocx, 180, 180, 1000, 1000, 2000, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.rotation);
    DocTreeBuilder b(c.kind);
    DocPage* page = b.AddPage();
    DocFrame* f = DocFrameNew(kFrameTextBox);
    f->rect = {1000, 1000, 3000, 2000};
    f->outline = AutoShapeFactory(kAutoShapeRectangle, 1000, 1000, 3000, 2000, 0, 0);
    f->outline->rotation = c.rotation;
    b.engine->anchoredFrames->Append(f);
    f->SetPage(page, 0);
    Drawn d;
    auto shapes = Records<ShapeRecord>(d.page, kTagShape);
    ASSERT_EQ(shapes.size(), 1u);
    int32_t rotation = 0;
    int rotations = 0;
    for (PropertyRecord* p : shapes[0]->properties)
      if (p->type == kPropRotation) {
        rotation = static_cast<PropertyValue*>(p)->value;
        rotations++;
      }
    EXPECT_EQ(rotations, c.drawn ? 1 : 0);
    EXPECT_EQ(rotation, c.drawn);
    EXPECT_EQ(shapes[0]->x, c.x);
    EXPECT_EQ(shapes[0]->y, c.y);
    EXPECT_EQ(shapes[0]->fullWidth, c.width);
    EXPECT_EQ(shapes[0]->fullHeight, c.height);
  }
}

}  // namespace

namespace {

int32_t LineWidthOf(ShapeRecord* shape) {
  for (PropertyRecord* p : shape->properties)
    if (p->type == kPropLineWidth) return static_cast<PropertyValue*>(p)->value;
  return -1;
}

// A pen never reaches past a quarter of its shape's shorter side, whatever
// width the reader gave it: the middle of the shape (its text) stays clear.
// Thin pens, lines and shapes without area keep theirs.
TEST(PageDrawerTest, PensStayWithinTheirShape) {
  const struct {
    int32_t type, right, bottom, width, drawn;
  } cases[] = {
      {kAutoShapeRectangle, 3000, 2000, 15, 15},       // a hairline
      {kAutoShapeRectangle, 3000, 2000, 200, 200},     // a fifth of the shorter side
      {kAutoShapeRectangle, 3000, 2000, 14400, 250},   // 1000 twips high: a quarter
      {kAutoShapeRectangle, 3000, 2000, 0x7FFFFFFF, 250},
      {kAutoShapeRectangle, 3000, 1010, 60, 20},       // a flat rule keeps a point
      {kAutoShapeRectangle, 3000, 1010, 20, 20},
      {kAutoShapeRectangle, 3000, 1000, 500, 500},     // no height: a line's box
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.bottom << " " << c.width);
    DocTreeBuilder b(kDocKindDocx);
    DocPage* page = b.AddPage();
    DocFrame* f = DocFrameNew(kFrameTextBox);
    f->rect = {1000, 1000, c.right, c.bottom};
    f->outline = AutoShapeFactory(c.type, 1000, 1000, c.right, c.bottom, 0, 0);
    ASSERT_NE(f->outline, nullptr);
    f->outline->line.width = c.width;
    b.engine->anchoredFrames->Append(f);
    f->SetPage(page, 0);
    Drawn d;
    auto shapes = Records<ShapeRecord>(d.page, kTagShape);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(LineWidthOf(shapes[0]), c.drawn);
  }
}

}  // namespace

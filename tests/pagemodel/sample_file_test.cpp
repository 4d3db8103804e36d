// The sample page file of the repository (tests/data/sample.krx) is made by
// the generator below. The test checks that the committed file holds what
// the generator makes; with PL_WRITE_SAMPLE=1 in the environment it writes
// the file anew first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pm_fixtures.h"

using namespace pmtest;

namespace {

// A 16 x 16 colour gradient as PNG.
const uint8_t kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x91, 0x68, 0x36, 0x00, 0x00, 0x01,
    0x96, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x15, 0xD1, 0xE1, 0x18, 0x85, 0x31, 0x08, 0x86, 0xE1, 0x0F, 0x61,
    0x08, 0x43, 0x08, 0x61, 0x08, 0x21, 0x84, 0x30, 0x84, 0x10, 0x86, 0xF0, 0x20, 0x84, 0x10, 0x42, 0x08, 0x21,
    0x0C, 0xE1, 0xEC, 0xF4, 0xBB, 0xBB, 0xEB, 0xAD, 0xBE, 0xEF, 0x63, 0x7C, 0xCC, 0x0F, 0xF9, 0x58, 0x1F, 0xFA,
    0x61, 0x1F, 0xFB, 0xC3, 0x3F, 0xCE, 0x07, 0x1F, 0xF1, 0x91, 0x1F, 0xF5, 0xD1, 0x1F, 0xF7, 0xE3, 0xFB, 0x06,
    0x63, 0x30, 0x07, 0x32, 0x58, 0x03, 0x1D, 0xD8, 0x60, 0x0F, 0x7C, 0x70, 0x06, 0x0C, 0x62, 0x90, 0x83, 0x1A,
    0xF4, 0xE0, 0x8E, 0x07, 0x26, 0x63, 0x32, 0x27, 0x32, 0x59, 0x13, 0x9D, 0xD8, 0x64, 0x4F, 0x7C, 0x72, 0x26,
    0x4C, 0x62, 0x92, 0x93, 0x9A, 0xF4, 0xE4, 0xCE, 0x07, 0x84, 0x21, 0x4C, 0x41, 0x84, 0x25, 0xA8, 0x60, 0xC2,
    0x16, 0x5C, 0x38, 0x02, 0x42, 0x08, 0x29, 0x94, 0xD0, 0xC2, 0x95, 0x07, 0x16, 0x63, 0x31, 0x17, 0xB2, 0x58,
    0x0B, 0x5D, 0xD8, 0x62, 0x2F, 0x7C, 0x71, 0x16, 0x2C, 0x62, 0x91, 0x8B, 0x5A, 0xF4, 0xE2, 0xAE, 0x07, 0x94,
    0xA1, 0x4C, 0x45, 0x94, 0xA5, 0xA8, 0x62, 0xCA, 0x56, 0x5C, 0x39, 0x0A, 0x4A, 0x28, 0xA9, 0x94, 0xD2, 0xCA,
    0xD5, 0x07, 0x8C, 0x61, 0x4C, 0x43, 0x8C, 0x65, 0xA8, 0x61, 0xC6, 0x36, 0xDC, 0x38, 0x06, 0x46, 0x18, 0x69,
    0x94, 0xD1, 0xC6, 0xB5, 0x07, 0x36, 0x63, 0x33, 0x37, 0xB2, 0x59, 0x1B, 0xDD, 0xD8, 0x66, 0x6F, 0x7C, 0x73,
    0x36, 0x6C, 0x62, 0x93, 0x9B, 0xDA, 0xF4, 0xE6, 0xEE, 0x07, 0x9C, 0xE1, 0x4C, 0x47, 0x9C, 0xE5, 0xA8, 0x63,
    0xCE, 0x76, 0xDC, 0x39, 0x0E, 0x4E, 0x38, 0xE9, 0x94, 0xD3, 0xCE, 0xF5, 0x07, 0x0E, 0xE3, 0x30, 0x0F, 0x72,
    0x58, 0x07, 0x3D, 0xD8, 0x61, 0x1F, 0xFC, 0x70, 0x0E, 0x1C, 0xE2, 0x90, 0x87, 0x3A, 0xF4, 0xE1, 0x9E, 0x07,
    0xFE, 0xCF, 0x79, 0xE7, 0x7E, 0x07, 0x7C, 0x27, 0x79, 0x4B, 0xBE, 0xD8, 0x2F, 0xC8, 0x1B, 0xFD, 0x9A, 0xFF,
    0x15, 0x90, 0x50, 0xD0, 0x70, 0xDF, 0xEB, 0xBF, 0x60, 0x04, 0x33, 0x90, 0x60, 0x05, 0x1A, 0x58, 0xB0, 0x03,
    0x0F, 0x4E, 0xFC, 0xDB, 0x23, 0xC8, 0xA0, 0x82, 0x0E, 0x6E, 0x3C, 0x90, 0x8C, 0x64, 0x26, 0x92, 0xAC, 0x44,
    0x13, 0x4B, 0x76, 0xE2, 0xC9, 0xC9, 0xFF, 0xF0, 0x48, 0x32, 0xA9, 0xA4, 0x93, 0x9B, 0x0F, 0x14, 0xA3, 0x98,
    0x85, 0x14, 0xAB, 0xD0, 0xC2, 0x8A, 0x5D, 0x78, 0x71, 0xEA, 0x1F, 0x25, 0x8A, 0x2C, 0xAA, 0xE8, 0xE2, 0xD6,
    0x03, 0xCD, 0x68, 0x66, 0x23, 0xCD, 0x6A, 0xB4, 0xB1, 0x66, 0x37, 0xDE, 0x9C, 0xFE, 0x07, 0x8F, 0x26, 0x9B,
    0x6A, 0xBA, 0xB9, 0xFD, 0xC0, 0x65, 0x5C, 0xE6, 0x45, 0x2E, 0xEB, 0xA2, 0x17, 0xBB, 0xEC, 0x8B, 0x5F, 0xCE,
    0xFD, 0xAF, 0x19, 0x97, 0xBC, 0xD4, 0xA5, 0x2F, 0xF7, 0xF2, 0x03, 0x6A, 0xE1, 0x90, 0x10, 0x01, 0x7E, 0xA9,
    0x73, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Colours as 0x00BBGGRR.
constexpr uint32_t kInk = 0x202020, kLinkBlue = 0xCC3300, kNavy = 0x8A4A1F, kSky = 0xF5E6D2, kOrange = 0x3A8AE8,
                   kGreen = 0x327D2E, kMint = 0xC9E6C8, kRed = 0x0000CC, kGrey = 0x606060;

// An A4 page with margins of an inch: the text runs from x = 1440 over
// kTextWidth twips.
constexpr int32_t kPageWidth = 11906, kPageHeight = 16838, kMargin = 1440, kTextWidth = 9026;
constexpr uint16_t kTitleSize = 560, kBodySize = 280, kCaptionSize = 200;

// Every text block is one line in a box as wide as the line: the renderer
// spreads or squeezes a line to its box, so a box wider than its text set
// the sample's title letter by letter across the page. Hinted widths change
// with the size: the widths are halfway between the lines' own in the UI
// font (at 96 dpi) on the handset's screen (the whole page at 480 x 640,
// about 56 %) and at 100 %, a few percent off either, which the spacing
// rule absorbs.
struct Line {
  const char16_t* text;
  uint16_t width;  // twips
};
constexpr Line kTitle{u"Paperlantern sample page", 7175};
constexpr Line kParagraph[] = {
    {u"A page-model file holds what a reader of documents writes:", 8845},
    {u"lines of text in runs of one style, boxes, lines, paths and", 8260},
    {u"pictures, each where its reader placed it on the page.", 7850},
};
constexpr Line kKorean{u"\uD55C\uAD6D\uC5B4 \uBB38\uC7A5\uB3C4 \uADF8\uB300\uB85C \uBCF4\uC785\uB2C8\uB2E4.", 3995};
// "marhaban bil-alam" in logical order; its width is that of its joined
// forms side by side, as they are drawn.
constexpr Line kArabic{u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", 1730};
constexpr Line kLink{u"https://example.org/paperlantern", 4950};
constexpr Line kCaptions[] = {{u"A box", 630}, {u"An ellipse", 1070}, {u"A path", 730}, {u"A picture", 1000}};
constexpr Line kTitle2{u"Shapes and glyph lines", 6270};
constexpr Line kShapesCaption{u"Drawing shapes, two of them in a group", 4430};
constexpr Line kGlyphCaption{u"A line of glyph bitmaps:", 2620};
constexpr Line kTurned[] = {{u"A rotated line of text, ", 3330}, {u"in two runs.", 1790}};

int32_t Style(PageModelDocument* doc, uint16_t size, uint8_t bold, uint8_t underline, uint32_t colour) {
  uint16_t name[32] = {};
  const char16_t* face = u"Nanum Gothic";
  for (int i = 0; face[i]; i++) name[i] = face[i];
  int32_t index;
  DocFindOrAddTextStyle(doc, &index, size, bold, 0, underline, 0, 0, name, colour, 0, 100);
  return index;
}

TextBlockRecord* Text(PageModelPage* page, int32_t x, int32_t bottom, uint16_t w, uint16_t h) {
  auto* t = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
  Head(t, x, bottom, w, h);
  return t;
}

void Run(TextBlockRecord* t, int32_t style, const std::u16string& s) {
  TextRun* r = TextBlockAddRun(t);
  r->styleIndex = uint16_t(style);
  SetUnits(&r->chars, s);
}

// A line of one run whose box starts at x.
TextBlockRecord* LineAt(PageModelPage* page, const Line& line, int32_t style, uint16_t size, int32_t x, int32_t bottom) {
  TextBlockRecord* t = Text(page, x, bottom, line.width, uint16_t(size + size / 4));
  Run(t, style, line.text);
  return t;
}

// A line centred on x, its left edge on a multiple of 20 twips like the
// page's other records: a TV-out frame draws the page at a scroll in twips,
// and a caption at 2,125 twips rounded a pixel away from where the composed
// frame put it.
TextBlockRecord* CentredOn(PageModelPage* page, const Line& line, int32_t style, uint16_t size, int32_t x,
                           int32_t bottom) {
  constexpr int32_t kStep = 20;
  return LineAt(page, line, style, size, (x - line.width / 2) / kStep * kStep, bottom);
}

BoxRecord* Box(PageModelPage* page, int32_t line, uint8_t kind, int32_t x, int32_t y, int32_t w, int32_t h) {
  auto* b = static_cast<BoxRecord*>(PageAddRecord(page, kTagBox));
  Head(b, x, y, uint16_t(kind == kBoxLine ? 0 : w), uint16_t(kind == kBoxLine ? 0 : h));
  b->lineStyleIndex = uint16_t(line);
  b->kind = kind;
  b->extentX = kind == kBoxLine ? x + w : w;
  b->extentY = kind == kBoxLine ? y + h : h;
  return b;
}

ShapeRecord* Shape(int16_t type, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fill, uint32_t line) {
  auto* s = new ShapeRecord;
  s->shapeType = type;
  s->x = x;
  s->y = y;
  ShapeRecordSetSize(s, w, h);
  static_cast<PropertyValue*>(ShapeAddProperty(s, kPropFillKind))->value = 1;
  static_cast<PropertyValue*>(ShapeAddProperty(s, kPropFillColour))->value = int32_t(fill);
  static_cast<PropertyValue*>(ShapeAddProperty(s, kPropValue13))->value = int32_t(line);
  static_cast<PropertyValue*>(ShapeAddProperty(s, kPropLineWidth))->value = 30;
  static_cast<PropertyValue*>(ShapeAddProperty(s, kPropByte11))->value = 1;  // a line
  static_cast<PropertyValue*>(ShapeAddProperty(s, kPropByte12))->value = 1;  // solid
  return s;
}

// A five-pointed star in the box (x, y, w, h): its outer and inner points
// in turn from the top, as a page path holds them.
void Star(GraphicsRecord* path, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Outer and inner radius 1000 and 400 about the centre, y down.
  static const int16_t kStar[10][2] = {{0, -1000}, {235, -324}, {951, -309}, {380, 124},  {588, 809},
                                       {0, 400},   {-588, 809}, {-380, 124}, {-951, -309}, {-235, -324}};
  path->pointCounts.Append(10);
  for (const auto& p : kStar)
    path->points.Append(PathPoint{x + w / 2 + p[0] * (w / 2) / 1000, y + h / 2 + 90 * h / 2000 + p[1] * (h / 2) / 1000});
}

// The repository's sample: what the engine draws, in two pages of the
// kinds of records a reader writes. Page 1: a title, a paragraph, Korean
// and Arabic lines, a link, a rule, and a box, an ellipse, a path and a
// picture with their captions; page 2: drawing shapes (two in a group), a
// line of glyph bitmaps and a turned line in two runs.
void BuildSample(PageModelDocument* doc) {
  doc->info.sourceKind = 12;
  doc->info.pageCount = 2;
  doc->info.dpi = 96;
  SetText(&doc->info.encoding, u"UNICODE");
  const int32_t title = Style(doc, kTitleSize, 1, 0, kInk);
  const int32_t body = Style(doc, kBodySize, 0, 0, kInk);
  const int32_t link = Style(doc, kBodySize, 0, 1, kLinkBlue);
  const int32_t caption = Style(doc, kCaptionSize, 0, 0, kGrey);
  int32_t rule, frame, disc, outline;
  DocFindOrAddLineStyle(doc, &rule, 15, 1, 1, kInk, 0xFFFFFFFF, 0x0FFF);
  DocFindOrAddLineStyle(doc, &frame, 30, 1, 1, kNavy, kSky, 0x0FFF);
  DocFindOrAddLineStyle(doc, &disc, 0, 1, 255, 0xFFFFFFFF, kOrange, 0x0FFF);
  DocFindOrAddLineStyle(doc, &outline, 30, 1, 1, kGreen, kMint, 0x0FFF);
  const std::u16string url = kLink.text;
  int32_t target;
  DocFindOrAddStringRecord(doc, &target, reinterpret_cast<const uint16_t*>(url.data()), uint32_t(url.size()), 8, 0);
  // One 16 x 16 glyph ("A"), two bytes a row.
  auto* glyph = new GlyphBitmapRecord;
  glyph->width = 16;
  glyph->height = 16;
  const uint16_t rows[16] = {0x0180, 0x03C0, 0x03C0, 0x0660, 0x0660, 0x0C30, 0x0C30, 0x1818,
                             0x1FF8, 0x3FFC, 0x300C, 0x6006, 0x6006, 0xC003, 0xC003, 0x0000};
  glyph->bits.Resize(32);
  for (int i = 0; i < 16; i++) {
    glyph->bits[uint32_t(2 * i)] = uint8_t(rows[i] >> 8);
    glyph->bits[uint32_t(2 * i + 1)] = uint8_t(rows[i]);
  }
  doc->glyphs.Append(glyph);
  const int32_t centre = kMargin + kTextWidth / 2, right = kMargin + kTextWidth;

  PageModelPage* p1 = DocAppendNewPage(doc);
  p1->header.width = kPageWidth;
  p1->header.height = kPageHeight;
  CentredOn(p1, kTitle, title, kTitleSize, centre, 2200);
  int32_t bottom = 3000;
  for (const Line& line : kParagraph) {
    LineAt(p1, line, body, kBodySize, kMargin, bottom);
    bottom += 400;
  }
  LineAt(p1, kKorean, body, kBodySize, kMargin, 4450);
  // Right to left, against the right margin.
  TextBlockRecord* ar = LineAt(p1, kArabic, body, kBodySize, right - kArabic.width, 4900);
  ar->rightToLeft = 1;
  TextBlockAddCharRange(ar, kLangRtlRun, 0, uint16_t(std::u16string(kArabic.text).size() - 1));
  TextBlockRecord* lk = LineAt(p1, kLink, link, kBodySize, kMargin, 5350);
  lk->linkIndex = int16_t(target);
  auto* area = static_cast<LinkAreaRecord*>(PageAddRecord(p1, kTagLinkArea));
  Head(area, kMargin, 5350 - 350, kLink.width, 350);
  area->linkIndex = int16_t(target);
  Box(p1, rule, kBoxLine, kMargin, 5700, kTextWidth, 0);
  // Four pictures of 2000, 1500, 2000 and 1500 twips across the text width.
  constexpr int32_t kTop = 6100, kSide = 1500;
  const int32_t xs[4] = {kMargin, kMargin + 2675, kMargin + 4850, kMargin + 7525};
  const int32_t ws[4] = {2000, kSide, 2000, kSide};
  Box(p1, frame, kBoxRectangle, xs[0], kTop, ws[0], kSide);
  BoxRecord* ellipse = Box(p1, disc, 3, xs[1], kTop, ws[1], kSide);
  ellipse->fillAlpha = 200;
  auto* path = static_cast<GraphicsRecord*>(PageAddRecord(p1, kTagGraphics));
  Head(path, xs[2], kTop, uint16_t(ws[2]), kSide);
  path->lineStyleIndex = uint16_t(outline);
  Star(path, xs[2], kTop, ws[2], kSide);
  auto* img = static_cast<ImageRecord*>(PageAddRecord(p1, kTagImage));
  Head(img, xs[3], kTop, kSide, kSide);
  img->imageIndex = 0;
  PageAddImageData(p1)->SetData(kPng, sizeof(kPng));
  for (int i = 0; i < 4; ++i) CentredOn(p1, kCaptions[i], caption, kCaptionSize, xs[i] + ws[i] / 2, kTop + kSide + 400);

  PageModelPage* p2 = DocAppendNewPage(doc);
  p2->header.width = kPageWidth;
  p2->header.height = kPageHeight;
  p2->header.background = 0xF0F8FF;
  CentredOn(p2, kTitle2, title, kTitleSize, centre, 2200);
  p2->records.Append(Shape(1, kMargin, 2700, 3000, 1800, 0x66CCFF, kRed));
  auto* group = static_cast<ShapeGroupRecord*>(PageAddRecord(p2, kTagShapeGroup));
  group->fullWidth = 4000;
  group->fullHeight = 1800;
  group->members.Append(Shape(3, 5400, 2700, 1800, 1800, 0x99FF99, kInk));
  group->members.Append(Shape(1, 7400, 2700, 2000, 1800, 0xFFCC99, kInk));
  CentredOn(p2, kShapesCaption, caption, kCaptionSize, centre, 2700 + 1800 + 400);
  LineAt(p2, kGlyphCaption, caption, kCaptionSize, kMargin, 5600);
  // Its glyphs are 16 pixels, 240 twips at 96 dpi: they stand on the
  // caption's baseline.
  auto* line = static_cast<TextLineRecord*>(PageAddRecord(p2, kTagTextLine));
  Head(line, kMargin + kGlyphCaption.width + 120, 5600 - 240, 900, 240);
  auto* item = new TextLineItem;
  item->colour = kNavy;
  SetUnits(&item->chars, u"AAA");
  for (int16_t i = 0; i < 3; i++) {
    item->glyphs.Append(0);
    item->positions.Append(GlyphOffset{int16_t(i * 300), 0});
    item->pairs.Append(GlyphPair{0, 0});
  }
  line->items.Append(item);
  TextBlockRecord* rot = Text(p2, kMargin, 7000, uint16_t(kTurned[0].width + kTurned[1].width), kBodySize + kBodySize / 4);
  rot->rotation = 15;
  Run(rot, body, kTurned[0].text);
  Run(rot, link, kTurned[1].text);
}

void ExpectSameDocument(PageModelDocument* a, PageModelDocument* b) {
  EXPECT_EQ(DocEntryBytes(a), DocEntryBytes(b));
  ASSERT_EQ(a->pages.Count(), b->pages.Count());
  for (uint32_t i = 0; i < a->pages.Count(); i++) EXPECT_EQ(PageBytes(a->pages[i]), PageBytes(b->pages[i]));
}

}  // namespace

TEST(SampleFile, CommittedSampleHoldsWhatTheGeneratorMakes) {
  std::string path = std::string(PL_TEST_DATA_DIR) + "/sample.krx";
  PageModelDocument made;
  BuildSample(&made);
  const char* write = std::getenv("PL_WRITE_SAMPLE");
  if (write && std::string(write) == "1") {
    ASSERT_EQ(DocSaveToFile(&made, path.c_str()), 1);
  }

  PageFile* pf = PageFileOpen(path.c_str(), 0);
  ASSERT_NE(pf->stream, nullptr) << path << " is missing (PL_WRITE_SAMPLE=1 makes it)";
  PageModelDocument read;
  EXPECT_EQ(PageFileLoadDocument(pf, &read), 1);
  delete pf;
  ExpectSameDocument(&made, &read);
  Bytes file = ReadFile(path);
  EXPECT_LT(file.size(), 8192u);
  EXPECT_EQ(read.info.pageCount, 2);
  ASSERT_EQ(read.pages.Count(), 2u);
  EXPECT_EQ(read.pages[0]->images[0]->length, sizeof(kPng));
}

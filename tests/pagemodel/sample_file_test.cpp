// The sample page file of the repository (tests/data/sample.krx) is made by
// the generator below. The test checks that the committed file holds what
// the generator makes; with PL_WRITE_SAMPLE=1 in the environment it writes
// the file anew first.
#include <gtest/gtest.h>

#include <cstdlib>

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

constexpr uint32_t kInk = 0x202020, kBlue = 0xCC3300, kRed = 0x0000CC;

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
  static_cast<PropertyValue*>(ShapeAddProperty(s, kPropByte11))->value = 1;
  return s;
}

// A two-page document of the kinds of records a PDF-like reader writes.
void BuildSample(PageModelDocument* doc) {
  doc->info.sourceKind = 12;
  doc->info.pageCount = 2;
  doc->info.dpi = 96;
  SetText(&doc->info.encoding, u"UNICODE");
  int32_t title = Style(doc, 480, 1, 0, kInk);
  int32_t body = Style(doc, 220, 0, 0, kInk);
  int32_t link = Style(doc, 220, 0, 1, kBlue);
  int32_t thin, frame, fill;
  DocFindOrAddLineStyle(doc, &thin, 15, 1, 1, kInk, 0xFFFFFFFF, 0x0FFF);
  DocFindOrAddLineStyle(doc, &frame, 30, 1, 2, kRed, 0xCCFFFF, 0x0FFF);
  DocFindOrAddLineStyle(doc, &fill, 0, 1, 255, 0xFFFFFFFF, 0x80C0E0, 0x0FFF);
  const std::u16string url = u"https://example.org/paperlantern";
  int32_t target;
  DocFindOrAddStringRecord(doc, &target, reinterpret_cast<const uint16_t*>(url.data()), uint32_t(url.size()), 8, 0);
  // One 8 x 8 glyph ("A"), rows padded to 16 bits.
  auto* glyph = new GlyphBitmapRecord;
  glyph->width = 8;
  glyph->height = 8;
  const uint8_t rows[8] = {0x18, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x00};
  glyph->bits.Resize(16);
  for (int i = 0; i < 8; i++) glyph->bits[uint32_t(2 * i)] = rows[i];
  doc->glyphs.Append(glyph);

  PageModelPage* p1 = DocAppendNewPage(doc);
  p1->header.width = 11906;
  p1->header.height = 16838;
  Run(Text(p1, 1440, 2160, 9026, 600), title, u"Paperlantern sample page");
  TextBlockRecord* para = Text(p1, 1440, 2880, 9026, 300);
  Run(para, body, u"Text blocks, boxes, lines, a path and a picture, written by the page-model writer.");
  TextBlockRecord* ko = Text(p1, 1440, 3300, 9026, 300);
  Run(ko, body, u"\uD55C\uAD6D\uC5B4 \uBB38\uC7A5\uB3C4 \uB4E4\uC5B4 \uC788\uC2B5\uB2C8\uB2E4.");
  TextBlockRecord* ar = Text(p1, 1440, 3720, 9026, 300);
  ar->rightToLeft = 1;
  Run(ar, body, u"\u0645\u0631\u062D\u0628\u0627");
  TextBlockAddCharRange(ar, kLangRtlRun, 0, 4);
  TextBlockRecord* lk = Text(p1, 1440, 4140, 4000, 300);
  lk->linkIndex = int16_t(target);
  Run(lk, link, url);
  auto* area = static_cast<LinkAreaRecord*>(PageAddRecord(p1, kTagLinkArea));
  Head(area, 1440, 3840, 4000, 300);
  area->linkIndex = int16_t(target);
  Box(p1, thin, kBoxLine, 1440, 4500, 9026, 0);
  Box(p1, frame, kBoxRectangle, 1440, 4800, 4000, 2400);
  BoxRecord* ellipse = Box(p1, fill, 3, 6000, 4800, 2400, 2400);
  ellipse->fillAlpha = 160;
  auto* path = static_cast<GraphicsRecord*>(PageAddRecord(p1, kTagGraphics));
  Head(path, 1440, 7600, 4000, 2000);
  path->lineStyleIndex = uint16_t(frame);
  path->pointCounts.Append(3);
  path->points.Append(PathPoint{1440, 9600});
  path->points.Append(PathPoint{3440, 7600});
  path->points.Append(PathPoint{5440, 9600});
  auto* img = static_cast<ImageRecord*>(PageAddRecord(p1, kTagImage));
  Head(img, 6000, 7600, 1440, 1440);
  img->imageIndex = 0;
  PageAddImageData(p1)->SetData(kPng, sizeof(kPng));

  PageModelPage* p2 = DocAppendNewPage(doc);
  p2->header.width = 11906;
  p2->header.height = 16838;
  p2->header.background = 0xF0F8FF;
  Run(Text(p2, 1440, 2160, 9026, 600), title, u"Shapes and glyph lines");
  p2->records.Append(Shape(1, 1440, 2600, 3000, 1800, 0x66CCFF, kRed));
  auto* group = static_cast<ShapeGroupRecord*>(PageAddRecord(p2, kTagShapeGroup));
  group->fullWidth = 4000;
  group->fullHeight = 1800;
  group->members.Append(Shape(3, 5400, 2600, 1800, 1800, 0x99FF99, kInk));
  group->members.Append(Shape(1, 7400, 2600, 2000, 1800, 0xFFCC99, kInk));
  auto* line = static_cast<TextLineRecord*>(PageAddRecord(p2, kTagTextLine));
  Head(line, 1440, 5200, 1200, 240);
  auto* item = new TextLineItem;
  item->colour = kInk;
  SetUnits(&item->chars, u"AAA");
  for (int16_t i = 0; i < 3; i++) {
    item->glyphs.Append(0);
    item->positions.Append(GlyphOffset{int16_t(i * 180), 0});
    item->pairs.Append(GlyphPair{0, 0});
  }
  line->items.Append(item);
  TextBlockRecord* rot = Text(p2, 1440, 7000, 6000, 300);
  rot->rotation = 15;
  Run(rot, body, u"A rotated line of text, ");
  Run(rot, link, u"in two runs.");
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

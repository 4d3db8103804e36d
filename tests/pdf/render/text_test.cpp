#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "pdf/render/pdf_text_collect.h"
#include "text_test_support.h"

namespace {

Shown Show(const std::string& content, const std::string& resources, const std::vector<std::string>& objects) {
  OpenedPdf pdf(OnePagePdf(content, resources, "", objects));
  return ShowPage(&pdf, 1, 72);
}

const char kFonts[] = "<< /Font << /F1 10 0 R /F3 11 0 R /FV 12 0 R >> >>";
std::vector<std::string> FontObjects() {
  return {PlainFont(),
          "<< /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << >> /FirstChar 32 /LastChar 32 "
          "/Widths [500] >>",
          "<< /Subtype /Type0 /BaseFont /V /Encoding /Identity-V /DescendantFonts [<< /Subtype /CIDFontType0 "
          "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) >> >>] >>"};
}

TEST(PdfTextShowTest, DisplacementsOfCharactersSpacesAndTJ) {
  PdfConfigScope config;
  // Page height 792 at 72 dpi: text space y 700 is device y 92, but the
  // interpreter hands the device text-space positions through the text
  // matrix only.
  Shown s = Show("BT /F1 10 Tf 2 Tw 1 Tc 100 700 Td (a b) Tj ET", kFonts, FontObjects());
  ASSERT_EQ(s.chars.size(), 3u);
  EXPECT_DOUBLE_EQ(s.chars[0].x, 100);
  EXPECT_DOUBLE_EQ(s.chars[0].y, 700);
  EXPECT_DOUBLE_EQ(s.chars[0].dx, 6);   // 0.5 x 10 + 1
  EXPECT_DOUBLE_EQ(s.chars[1].dx, 8);   // the space: + 2
  EXPECT_DOUBLE_EQ(s.chars[2].x, 114);
  EXPECT_EQ(s.chars[1].unicode, std::vector<uint32_t>{32});

  s = Show("BT /F1 10 Tf -50 Tz 0 0 Td [(A) 250 (B)] TJ /F3 10 Tf [(A) 250 (B)] TJ /FV 10 Tf [<0041> 250 <0042>] TJ ET",
           kFonts, FontObjects());
  ASSERT_EQ(s.chars.size(), 6u);
  EXPECT_DOUBLE_EQ(s.chars[0].dx, 2.5);  // |-50| % of 5
  EXPECT_DOUBLE_EQ(s.chars[1].x, 2.5 - 2.5);
  double t3 = s.chars[3].x - (s.chars[2].x + s.chars[2].dx);
  EXPECT_DOUBLE_EQ(t3, -2.5);  // Type 3 alike: thousandths of the size
  // Vertical: no horizontal advance from the font; TJ moves down.
  EXPECT_DOUBLE_EQ(s.chars[4].dx, 0);
  EXPECT_DOUBLE_EQ(s.chars[4].dy, -10);
  EXPECT_DOUBLE_EQ(s.chars[5].y - (s.chars[4].y + s.chars[4].dy), -2.5);
}

TEST(PdfTextShowTest, StateOperatorsAndInvisibleText) {
  PdfConfigScope config;
  Shown s = Show("BT /F1 -12 Tf 0 -14 TD 3 Tr (hidden) Tj (quoted) ' 0 Tr /Missing 5 Tf (x) Tj ET", kFonts,
                 FontObjects());
  // Invisible text reaches the device like any other (which leaves it
  // undrawn) and moves the text position; an unknown font keeps the old one.
  ASSERT_EQ(s.chars.size(), 13u);
  EXPECT_EQ(s.chars[0].code, uint32_t('h'));
  EXPECT_DOUBLE_EQ(s.chars[0].y, -14);
  EXPECT_EQ(s.chars[6].code, uint32_t('q'));
  EXPECT_DOUBLE_EQ(s.chars[6].y, -28);  // TD -14, then "'" one leading further
  EXPECT_DOUBLE_EQ(s.chars[6].dx, 6);   // size |-12| x 0.5
  // Each text object tells the device the font again.
  s = Show("BT /F1 10 Tf (a) Tj ET BT (b) Tj ET", kFonts, FontObjects());
  EXPECT_EQ(s.fontUpdates, 2);
  // A two-byte code 0x0020 of a composite font is no space for Tw.
  s = Show("BT /FV 10 Tf 5 Tw <0020> Tj ET", kFonts, FontObjects());
  ASSERT_EQ(s.chars.size(), 1u);
  EXPECT_DOUBLE_EQ(s.chars[0].dy, -10);
  // Without a font nothing is shown and the line does not move.
  s = Show("BT (a) Tj (b) ' 1 2 (c) \" [(d)] TJ ET", kFonts, FontObjects());
  EXPECT_TRUE(s.chars.empty());
}

std::string Text(const std::string& content, const std::vector<std::string>& more = {}) {
  std::vector<std::string> objects = {PlainFont(), PlainFont("/BaseFont /Helvetica-Bold")};
  objects.insert(objects.end(), more.begin(), more.end());
  DisplayedPage p(OnePagePdf(content, "<< /Font << /F1 10 0 R /F2 11 0 R >> >>", "", objects));
  return BlockTexts(p);
}

TEST(PdfTextCollectorTest, WordsLinesAndBlocks) {
  PdfConfigScope config;
  struct Case {
    const char* content;
    const char* text;
  };
  const Case cases[] = {
      {"BT /F1 10 Tf 72 700 Td (Hello World) Tj ET", "Hello World"},
      // Hel and lo at the next position glue into one word.
      {"BT /F1 10 Tf 72 700 Td (Hel) Tj (lo) Tj ET", "Hello"},
      // Printed twice with an offset of 0.05 x size: fake bold, kept once.
      {"BT /F1 10 Tf 72 700 Td (Bold) Tj ET BT /F1 10 Tf 72.5 700 Td (Bold) Tj ET", "Bold"},
      // A gap wider than the threshold splits words even without a space.
      {"BT /F1 10 Tf 72 700 Td (ab) Tj 14 0 Td (cd) Tj ET", "ab cd"},
      // Words touching in three styles: one block of three runs.
      {"BT /F1 10 Tf 72 700 Td (one) Tj /F2 10 Tf (two) Tj /F1 10 Tf (three) Tj ET", "one|two|three"},
      // With gaps: three blocks.
      {"BT /F1 10 Tf 72 700 Td (one ) Tj /F2 10 Tf (two ) Tj /F1 10 Tf (three) Tj ET", "one/two/three"},
      // The next text line starts a new block, in content order.
      {"BT /F1 10 Tf 72 700 Td (first) Tj 0 -12 Td (second) Tj 0 24 Td (third) Tj ET", "first/second/third"},
      // Characters off the page are dropped.
      {"BT /F1 10 Tf -40 700 Td (gone) Tj ET", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(c.content), c.text) << c.content;
  // A ligature from ToUnicode gives two characters of half the advance each.
  DisplayedPage lig(OnePagePdf("BT /F1 10 Tf 72 700 Td <01> Tj ET", "<< /Font << /F1 10 0 R >> >>", "",
                               {PlainFont("/FirstChar 1 /ToUnicode 11 0 R"),
                                StreamObject("1 beginbfchar <01> <FB01> endbfchar")}));
  EXPECT_EQ(BlockTexts(lig), "fi");
}

TEST(PdfTextCollectorTest, RecordsFollowPaintingOrderAndCarryPositionAndScale) {
  PdfConfigScope config;
  DisplayedPage p(OnePagePdf("BT /F1 10 Tf 72 700 Td (One) Tj ET 0 0 10 10 re f BT /F1 10 Tf 80 Tz 72 600 Td (Two) Tj ET",
                             "<< /Font << /F1 10 0 R >> >>", "", {PlainFont()}));
  // The glyphs (pictures) of the installed face come before each block.
  ASSERT_EQ(p.TagsWithoutPictures(), "7F7");
  std::vector<TextBlockRecord*> blocks;
  for (uint32_t i = 0; i < p.Count(); ++i)
    if (p.At(i)->Tag() == kTagTextBlock) blocks.push_back(static_cast<TextBlockRecord*>(p.At(i)));
  auto* one = blocks[0];
  EXPECT_EQ(one->x, 72 * 15);
  EXPECT_EQ(one->y, 95 * 15);  // bottom: base line 92 + 0.35 x 10
  EXPECT_EQ(one->width, 15 * 15);
  EXPECT_EQ(one->scale, 1000);
  auto* two = blocks[1];
  EXPECT_EQ(two->scale, 800);
  EXPECT_EQ(p.page->header.width, 612u * 15);
}

TEST(PdfTextCollectorTest, LineFitTakesScriptsAndRefusesFarWords) {
  PdfTextFontInfo info = {nullptr, 1, 0.15, 1};
  auto word = [&](double left, double right, double base, double size) {
    PdfTextWord w = {};
    w.left = left;
    w.right = right;
    w.base = base;
    w.top = base - 0.95 * size;
    w.bottom = base + 0.35 * size;
    w.size = size;
    w.info = &info;
    return w;
  };
  PdfTextWord x = word(0, 10, 100, 10);
  PdfTextLine line = {};
  line.left = 0;
  line.right = 10;
  line.top = x.top;
  line.bottom = x.bottom;
  line.base = 100;
  line.size = 10;
  line.first = line.last = &x;
  double gap = 0;
  PdfTextWord exponent = word(10, 14, 95, 6);  // raised by half the size
  EXPECT_GE(PdfTextLineFit(&line, &exponent, &gap), 0);
  PdfTextWord subscript = word(10, 14, 104, 6);
  EXPECT_GE(PdfTextLineFit(&line, &subscript, &gap), 0);
  PdfTextWord far = word(30, 34, 95, 6);  // 2 x S further right
  EXPECT_LT(PdfTextLineFit(&line, &far, &gap), 0);
  PdfTextWord below = word(10, 20, 114, 10);
  EXPECT_LT(PdfTextLineFit(&line, &below, &gap), 0);
  PdfTextWord next = word(14, 20, 100, 10);
  EXPECT_DOUBLE_EQ(PdfTextLineFit(&line, &next, &gap), 0);
  EXPECT_DOUBLE_EQ(gap, 4);
}

TEST(PdfTextCollectorTest, TinyCharactersBeyondTheAllowanceAreDropped) {
  PdfConfigScope config;
  // 20001 characters of 0.01 pixel each.
  std::string run(20001, 'x');
  std::string content = "BT /F1 0.02 Tf 72 700 Td (" + run + ") Tj ET";
  std::string text = Text(content);
  EXPECT_EQ(text.size(), 20000u);
  const char* line[] = {"textKeepTinyChars", "yes"};
  PdfGlobalParamsParseLine(&config.params, line, 2);
  EXPECT_EQ(Text(content).size(), 20001u);
}

// The style's face name as UTF-8.
std::string FontName(const TextStyleRecord& s) {
  std::string out;
  for (uint16_t u : s.fontName) {
    if (!u) continue;
    if (u < 0x80) {
      out += char(u);
    } else if (u < 0x800) {
      out += char(0xC0 | u >> 6);
      out += char(0x80 | (u & 0x3F));
    } else {
      out += char(0xE0 | u >> 12);
      out += char(0x80 | (u >> 6 & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  }
  return out;
}

TEST(PdfTextStyleTest, DeviceNamesSizesAndFlags) {
  PdfConfigScope config;
  struct Case {
    std::string font;
    const char* size;
    const char* name;
    uint16_t twips;
    uint8_t bold;
  };
  const Case cases[] = {
      // Korean faces are named in UTF-16, not as code page 949 bytes.
      {PlainFont("/BaseFont /ABCDEF+GulimChe"), "12", "\uAD74\uB9BC\uCCB4", 240, 0},
      {PlainFont("/BaseFont /ABCDEF+Gulim"), "12", "\uAD74\uB9BC", 240, 0},
      {PlainFont("/BaseFont /Batang"), "12", "\uBC14\uD0D5", 240, 0},
      {PlainFont("/BaseFont /H2hdrM"), "12", "HY\uD5E4\uB4DC\uB77C\uC778M", 240, 0},
      {PlainFont("/BaseFont /Arial,Bold"), "200", "Arial", 200, 1},
      {PlainFont("/BaseFont /Helvetica"), "8", "Arial", 160, 0},
      {PlainFont("/BaseFont /TimesNewRoman"), "8", "Times New Roman", 160, 0},
      {"<< /Subtype /Type1 /FontDescriptor 11 0 R >>", "8", "Times New Roman", 160, 1},
      {"<< /Subtype /Type1 /BaseFont /Unknown /FontDescriptor 12 0 R >>", "8", "Arial", 160, 0},
  };
  for (const Case& c : cases) {
    DisplayedPage p(OnePagePdf(std::string("BT /F1 ") + c.size + " Tf 72 400 Td (A) Tj ET", "<< /Font << /F1 10 0 R >> >>",
                               "", {c.font, "<< /Flags 262146 >>", "<< /Flags 32 >>"}));
    ASSERT_EQ(p.TagsWithoutPictures(), "7") << c.font;
    TextBlockRecord* block = p.FirstTextBlock();
    const TextStyleRecord& style = p.document->textStyles[block->runs[0]->styleIndex];
    EXPECT_EQ(FontName(style), c.name) << c.font;
    EXPECT_EQ(style.size, c.twips) << c.font;
    EXPECT_EQ(style.bold, c.bold) << c.font;
  }
  // Equal size and colour but different faces keep two styles.
  DisplayedPage two(OnePagePdf("BT /F1 10 Tf 72 400 Td (A) Tj /F2 10 Tf 72 300 Td (B) Tj ET",
                               "<< /Font << /F1 10 0 R /F2 11 0 R >> >>", "",
                               {PlainFont("/BaseFont /Courier"), PlainFont("/BaseFont /Symbol")}));
  EXPECT_EQ(two.document->textStyles.Count(), 2u);
}

}  // namespace

#include "pdf/render/pdf_content_interpreter.h"

namespace {

// A font whose steps claim no bytes, then more bytes than are left.
class StallingFont : public PdfFont {
 public:
  int32_t GetNextChar(const uint8_t* b, int32_t, uint32_t* code, uint32_t* u, int32_t, int32_t* n, double* dx,
                      double* dy, double* ox, double* oy) override {
    *code = b[0];
    u[0] = b[0];
    *n = 1;
    *dx = 0.5;
    *dy = *ox = *oy = 0;
    return b[0] == 'z' ? 0 : 100;
  }
  int32_t HasToUnicode() override { return 0; }
};

TEST(PdfTextShowTest, EveryStepMovesAtLeastOneByteAndNoFurtherThanTheString) {
  PdfConfigScope config;
  std::vector<DrawnChar> drawn;
  int updates = 0;
  auto* device = PdfNew<RecordingDevice>();
  device->drawn = &drawn;
  device->fontUpdates = &updates;
  PdfContentInterpreter in;
  PdfContentInterpreterClear(&in);
  in.device = device;
  in.state = PdfGraphicsStateNew();
  const double box[4] = {0, 0, 612, 792};
  PdfGraphicsStateInit(in.state, 72, box, 0, 1);
  StallingFont font;
  in.state->font = &font;
  in.state->fontSize = 10;
  PdfString* text = PdfStringNewCString("zzab");
  PdfInterpreterShowText(&in, text);
  // Two stalled steps of one byte each, then one step that claimed 100
  // bytes and took the two that were left.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[2].code, uint32_t('a'));
  EXPECT_EQ(in.drawingWeight, 40);
  PdfStringFree(text);
  PdfGraphicsStateFree(in.state);
  device->Destroy(1);
}

}  // namespace

#include "graphics/text/cp949.h"

namespace {

TEST(PdfTextCollectorTest, HangulOfAKoreanFontWithoutProgramReachesTheTextBlocks) {
  // Hand-made members: KSCms-UHC-H gives B0A1 and C7D1 CIDs 1000 and 1001,
  // the multicode member their code-page values, which are U+AC00 and U+D55C.
  PdfConfigScope config({{"KSCms-UHC-H", "1 begincodespacerange <8140> <FEFE> endcodespacerange "
                                         "2 begincidrange <B0A1> <B0A1> 1000 <C7D1> <C7D1> 1001 endcidrange"},
                         {"Adobe-Korea1-KSCms-UHC", "2 beginbfchar <03E8> <B0A1> <03E9> <C7D1> endbfchar"}});
  Cp949RegisterAcpCodec();
  DisplayedPage p(OnePagePdf("BT /K 12 Tf 72 700 Td <B0A1C7D1> Tj ET", "<< /Font << /K 10 0 R >> >>", "",
                             {"<< /Subtype /Type0 /BaseFont /HYGoThic-Medium /Encoding /KSCms-UHC-H "
                              "/DescendantFonts [<< /Subtype /CIDFontType0 /CIDSystemInfo << /Registry (Adobe) "
                              "/Ordering (Korea1) /Supplement 1 >> /DW 1000 >>] >>"}));
  EXPECT_EQ(BlockTexts(p), "\\u{AC00}\\u{D55C}");
  ASSERT_EQ(p.Tags(), "7");
  auto* block = static_cast<TextBlockRecord*>(p.At(0));
  EXPECT_EQ(block->width, 24 * 15);  // two full-width characters of 12 points
}

}  // namespace

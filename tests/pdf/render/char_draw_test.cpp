// Characters of embedded TrueType, Type 1 and CFF fonts drawn through the
// page-model device: glyph records with ink in their boxes, images shared on
// the page, small text at its own size with no stroke lost, device text to the collector, and
// programs that cannot be used falling back to text.
#include <gtest/gtest.h>

#include <algorithm>

#include "font_program_support.h"
#include "graphics/bitmap/dib_image.h"
#include "pagemodel/records/text_block.h"
#include "pdf/core/pdf_config.h"
#include "pdf/render/pdf_char_draw.h"
#include "pdf/render/pdf_glyph_cache.h"
#include "pdf/render/pdf_kept_fonts.h"
#include "pdf/render/pdf_page_display.h"
#include "render_test_support.h"
#include "support/corpus_file.h"
#include "support/pdf_corpus.h"
#include "runtime/memory/heap.h"

namespace {

const char kToUnicode[] =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n1 begincodespacerange <00> <FF> "
    "endcodespacerange\n1 beginbfrange <20> <7E> <0020> endbfrange\nendcmap CMapName currentdict /CMap "
    "defineresource pop end end";

struct FontCase {
  std::string subtype;      // "TrueType" or "Type1"
  std::string fileKey;      // FontFile, FontFile2, FontFile3
  std::string fileExtra;    // e.g. "/Subtype /Type1C"
  std::string fontExtra;    // FirstChar, ToUnicode ...
  Bytes program;
};

// moreResources and object9 add page resources and an object 9 (say, an
// image they name).
// box is the descriptor's FontBBox.
std::string FontPdf(const FontCase& c, const std::string& content, const std::string& moreResources = "",
                    const std::string& object9 = "", const std::string& box = "[0 -200 1000 900]") {
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  f.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
           "/Resources << /Font << /F1 5 0 R >> " + moreResources + " >> >>");
  f.AddStream(4, content);
  f.Add(5, "<< /Type /Font /Subtype /" + c.subtype + " /BaseFont /Test /FontDescriptor 6 0 R " + c.fontExtra + " >>");
  f.Add(6, "<< /Type /FontDescriptor /FontName /Test /Flags 32 /FontBBox " + box + " /" + c.fileKey +
               " 7 0 R >>");
  f.AddStream(7, std::string(c.program.begin(), c.program.end()), c.fileExtra, true);
  f.AddStream(8, kToUnicode);
  if (!object9.empty()) f.Add(9, object9);
  f.Finish();
  return f.Bytes();
}

class CharDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    params_ = static_cast<PdfGlobalParams*>(MemAlloc(sizeof(PdfGlobalParams)));
    PdfGlobalParamsInit(params_);
    g_PdfConfig = params_;
  }
  void TearDown() override {
    g_PdfConfig = nullptr;
    PdfGlobalParamsDestroy(params_);
    MemFree(params_);
  }
  PdfGlobalParams* params_ = nullptr;
};

int32_t Ink(const PageModelPage* page, const ImageRecord* r) {
  const auto* dib = reinterpret_cast<const DibImage*>(page->images[uint32_t(r->imageIndex)]->data);
  int32_t rowBytes = (dib->biWidth + 7) / 8, ink = 0;
  const uint8_t* bits = reinterpret_cast<const uint8_t*>(dib) + 48;
  for (int32_t y = 0; y < dib->biHeight; ++y)
    for (int32_t x = 0; x < dib->biWidth; ++x) ink += !(bits[y * rowBytes + x / 8] & (0x80 >> (x & 7)));
  return ink;
}

std::vector<ImageRecord*> Glyphs(const DisplayedPage& p) {
  std::vector<ImageRecord*> out;
  for (uint32_t i = 0; i < p.Count(); ++i)
    if (p.At(i)->Tag() == kTagImage) out.push_back(static_cast<ImageRecord*>(p.At(i)));
  return out;
}

std::vector<BoxRecord*> Lines(const DisplayedPage& p) {
  std::vector<BoxRecord*> out;
  for (uint32_t i = 0; i < p.Count(); ++i)
    if (p.At(i)->Tag() == kTagBox) out.push_back(static_cast<BoxRecord*>(p.At(i)));
  return out;
}

FontCase TrueTypeCase() { return {"TrueType", "FontFile2", "", "", ReadFileBytes(kDejaVuSans)}; }
FontCase Type1Case() { return {"Type1", "FontFile", "", "", ReadFileBytes(kUrwType1)}; }
FontCase CffCase() {
  return {"Type1", "FontFile3", "/Subtype /Type1C", "", SfntTable(ReadFileBytes(kUrwOpenType), "CFF ")};
}

}  // namespace

TEST_F(CharDraw, EmbeddedProgramsBecomeGlyphRecordsWithInk) {
  for (const FontCase& c : {TrueTypeCase(), Type1Case(), CffCase()}) {
    if (c.program.empty()) GTEST_SKIP() << "font packages are not installed";
    DisplayedPage p(FontPdf(c, "BT /F1 24 Tf 72 700 Td (ABCA) Tj 0 -40 Td (BAB) Tj ET"));
    ASSERT_TRUE(p.ok) << c.fileKey;
    std::vector<ImageRecord*> glyphs = Glyphs(p);
    ASSERT_EQ(glyphs.size(), 7u) << c.fileKey;
    EXPECT_EQ(PageImageCount(p.page), 3u) << c.fileKey;  // A, B, C once each
    EXPECT_EQ(glyphs[0]->imageIndex, glyphs[3]->imageIndex);
    EXPECT_EQ(glyphs[1]->imageIndex, glyphs[4]->imageIndex);
    for (ImageRecord* g : glyphs) EXPECT_GT(Ink(p.page, g), 40) << c.fileKey;
    // Boxes on the base line at 72 dpi: 700 pt up is 92 pixels down; caps
    // stand about 17 pixels above it.
    EXPECT_NEAR(glyphs[0]->x, 72 * 15, 3 * 15) << c.fileKey;
    EXPECT_NEAR(glyphs[0]->y + glyphs[0]->height, 92 * 15, 2 * 15) << c.fileKey;
    EXPECT_NEAR(glyphs[0]->height, 17 * 15, 3 * 15) << c.fileKey;
    EXPECT_LT(glyphs[0]->x, glyphs[1]->x);
    EXPECT_GT(glyphs[4]->y, glyphs[0]->y + 30 * 15);
  }
}

// Rows of a glyph image as ink flags, top row first.
std::vector<std::vector<bool>> InkRows(const PageModelPage* page, const ImageRecord* r) {
  const auto* dib = reinterpret_cast<const DibImage*>(page->images[uint32_t(r->imageIndex)]->data);
  int32_t rowBytes = (dib->biWidth + 7) / 8;
  const uint8_t* bits = reinterpret_cast<const uint8_t*>(dib) + 48;
  std::vector<std::vector<bool>> rows(size_t(dib->biHeight), std::vector<bool>(size_t(dib->biWidth)));
  for (int32_t y = 0; y < dib->biHeight; ++y)
    for (int32_t x = 0; x < dib->biWidth; ++x) rows[size_t(y)][size_t(x)] = !(bits[y * rowBytes + x / 8] & (0x80 >> (x & 7)));
  return rows;
}

// A Type 1 program whose own encoding puts the minus at code 0 and the bar
// at 'j' (as the TeX symbol fonts do), with no /Encoding in the PDF: every
// code the program encodes draws, code 0 included, and codes it leaves out
// draw nothing.
TEST_F(CharDraw, TheProgramsOwnEncodingReachesCodeZero) {
  FontCase c = Type1Case();
  if (c.program.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  std::string program(c.program.begin(), c.program.end());
  const std::string standard = "/Encoding StandardEncoding def";
  size_t at = program.find(standard);
  ASSERT_NE(at, std::string::npos);
  program.replace(at, standard.size(),
                  "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
                  "dup 0 /minus put\ndup 106 /bar put\ndup 255 /nosuchglyph put\nreadonly def");
  c.program.assign(program.begin(), program.end());
  DisplayedPage p(FontPdf(c, "BT /F1 24 Tf 72 700 Td <00> Tj (j) Tj <FF41> Tj ET"));
  ASSERT_TRUE(p.ok);
  std::vector<ImageRecord*> glyphs;
  for (ImageRecord* g : Glyphs(p))
    if (Ink(p.page, g) > 0) glyphs.push_back(g);
  ASSERT_EQ(glyphs.size(), 2u);
  // The minus is a wide flat bar, the bar a tall thin one.
  EXPECT_GT(glyphs[0]->width, 3 * glyphs[0]->height);
  EXPECT_GT(glyphs[1]->height, 3 * glyphs[1]->width);
}

TEST_F(CharDraw, NoStrokeIsLostAtSmallSizes) {
  for (const FontCase& c : {TrueTypeCase(), Type1Case(), CffCase()}) {
    if (c.program.empty()) GTEST_SKIP() << "font packages are not installed";
    for (int size = 4; size <= 16; ++size) {
      // Thin stems, a hyphen, dots and a comma; sizes in pixels (72 dpi).
      DisplayedPage p(FontPdf(c, "BT /F1 " + std::to_string(size) + " Tf 72.3 700.4 Td (.,l|i-:I) Tj ET"));
      ASSERT_TRUE(p.ok);
      std::vector<ImageRecord*> g = Glyphs(p);
      ASSERT_EQ(g.size(), 8u) << c.fileKey << " at " << size;
      for (size_t i = 0; i < g.size(); ++i) EXPECT_GT(Ink(p.page, g[i]), 0) << c.fileKey << " glyph " << i << " at " << size;
      if (size < 6) continue;
      // The vertical stems of l and I run unbroken from their top ink row
      // to their bottom one.
      for (size_t i : {size_t(2), size_t(7)}) {
        std::vector<std::vector<bool>> rows = InkRows(p.page, g[i]);
        int32_t first = -1, last = -1;
        for (size_t y = 0; y < rows.size(); ++y)
          for (bool b : rows[y])
            if (b) {
              if (first < 0) first = int32_t(y);
              last = int32_t(y);
            }
        ASSERT_GE(first, 0);
        EXPECT_GE(last - first + 1, size / 2) << c.fileKey << " at " << size;
        for (int32_t y = first; y <= last; ++y) {
          bool any = false;
          for (bool b : rows[size_t(y)]) any = any || b;
          EXPECT_TRUE(any) << c.fileKey << " stem " << i << " row " << y << " at " << size;
        }
      }
    }
  }
}

// Whether every text block of the page is marked as drawn by its glyphs.
bool BlocksInkElsewhere(const DisplayedPage& p) {
  bool any = false;
  for (uint32_t i = 0; i < p.Count(); ++i) {
    if (p.At(i)->Tag() != kTagTextBlock) continue;
    auto* block = static_cast<TextBlockRecord*>(p.At(i));
    for (TextRun* run : block->runs) {
      if (!TextColourInkElsewhere(p.document->textStyles[run->styleIndex].colour)) return false;
      any = true;
    }
  }
  return any;
}

TEST_F(CharDraw, SmallTextAtTwiceItsSizeAndDeviceTextDrawnAndRead) {
  FontCase c = CffCase();
  if (c.program.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  {
    DisplayedPage big(FontPdf(c, "BT /F1 24 Tf 72 700 Td (A) Tj ET"));
    DisplayedPage small(FontPdf(c, "BT /F1 12 Tf 72 700 Td (A) Tj ET"));
    std::vector<ImageRecord*> b = Glyphs(big), s = Glyphs(small);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(s.size(), 1u);
    // 24 points (33 pixels) is drawn pixel for pixel; 12 points (17 pixels)
    // is rendered at twice its size into a record of its own size.
    const auto* bigDib = reinterpret_cast<const DibImage*>(big.page->images[0]->data);
    EXPECT_EQ(b[0]->width, PixelsToTwips(bigDib->biWidth));
    EXPECT_EQ(b[0]->height, PixelsToTwips(bigDib->biHeight));
    const auto* dib = reinterpret_cast<const DibImage*>(small.page->images[0]->data);
    EXPECT_NEAR(2 * s[0]->width, PixelsToTwips(dib->biWidth), 1);
    EXPECT_NEAR(2 * s[0]->height, PixelsToTwips(dib->biHeight), 1);
    EXPECT_NEAR(dib->biHeight, bigDib->biHeight, 2);
    EXPECT_NEAR(2 * s[0]->height, b[0]->height, 2 * 15);
  }
  {
    // 12 then 24: the second is drawn at its own size, not through the
    // first's font.
    DisplayedPage both(FontPdf(c, "BT /F1 12 Tf 72 700 Td (A) Tj /F1 24 Tf 0 -40 Td (A) Tj ET"));
    std::vector<ImageRecord*> g = Glyphs(both);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_NEAR(g[1]->height, 2 * g[0]->height, 2 * 15);
  }
  c.fontExtra = "/FirstChar 32 /LastChar 126 /Widths [" + std::string(95 * 4, ' ') + "] /ToUnicode 8 0 R";
  for (int i = 0; i < 95; ++i) c.fontExtra.replace(c.fontExtra.find("[") + 1 + size_t(i) * 4, 3, "600");
  // Device text (from code 32, with ToUnicode) is drawn by its program and
  // read into text blocks that say so (they put no ink of their own).
  DisplayedPage text(FontPdf(c, "BT /F1 24 Tf 72 700 Td (AB) Tj ET"));
  EXPECT_EQ(Glyphs(text).size(), 2u);
  EXPECT_NE(text.Tags().find('7'), std::string::npos);
  EXPECT_TRUE(BlocksInkElsewhere(text));
  // Stroked only (render mode 1): the outlines become lines, no glyph
  // image is made, and the text is still read.
  DisplayedPage stroked(FontPdf(c, "BT /F1 24 Tf 1 Tr 72 700 Td (AB) Tj ET"));
  EXPECT_TRUE(Glyphs(stroked).empty());
  EXPECT_NE(stroked.Tags().find('7'), std::string::npos);
  EXPECT_TRUE(BlocksInkElsewhere(stroked));
  EXPECT_GT(Lines(stroked).size(), 10u);
}

TEST_F(CharDraw, RenderModesAlikeForEveryShowingOperator) {
  FontCase c = CffCase();
  if (c.program.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  struct Case {
    int mode;
    bool filled, stroked;
  };
  const Case cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, false, false},
                        {4, true, false}, {5, false, true}, {6, true, true}, {7, false, false}};
  const char* const shows[] = {"(H) Tj", "[(H)] TJ", "(H) '", "0 0 (H) \""};
  for (const Case& k : cases)
    for (const char* show : shows) {
      DisplayedPage p(FontPdf(c, "BT /F1 24 Tf 14 TL " + std::to_string(k.mode) + " Tr 72 700 Td " + show + " ET"));
      ASSERT_TRUE(p.ok);
      EXPECT_EQ(!Glyphs(p).empty(), k.filled) << "mode " << k.mode << " " << show;
      std::vector<BoxRecord*> lines = Lines(p);
      EXPECT_EQ(!lines.empty(), k.stroked) << "mode " << k.mode << " " << show;
      // The outline sits where the filled glyph does: about the cap height
      // above the base line at x 72 (pixels at 72 dpi, twips in records).
      const std::string text = show;
      const bool nextLine = text.find('\'') != std::string::npos || text.find('"') != std::string::npos;
      const int32_t baseLine = (nextLine ? 92 + 14 : 92) * 15;
      for (BoxRecord* l : lines) {
        EXPECT_NEAR(l->x, (72 + 9) * 15, 10 * 15) << "mode " << k.mode << " " << show;
        EXPECT_LE(l->y, baseLine + 15) << "mode " << k.mode << " " << show;
        EXPECT_GE(l->y, baseLine - 20 * 15) << "mode " << k.mode << " " << show;
      }
    }
  // A stroked glyph takes the state's line width at the text's scale: 2
  // units under a doubling CTM are 4 device pixels at 72 dpi (60 twips), 6
  // units three times that.
  auto strokeWidth = [&](const std::string& pen) {
    DisplayedPage p(FontPdf(c, "2 0 0 2 0 0 cm " + pen + " w BT /F1 12 Tf 1 Tr 36 350 Td (H) Tj ET"));
    std::vector<BoxRecord*> lines = Lines(p);
    if (lines.empty()) return -1;
    return int32_t(p.document->lineStyles[lines[0]->lineStyleIndex].width);
  };
  EXPECT_EQ(strokeWidth("2"), 60);
  EXPECT_EQ(strokeWidth("6"), 180);
  // A matrix that collapses to a point, and pens of no or enormous width,
  // stroke a bounded picture or nothing.
  for (const char* content : {"BT /F1 24 Tf 0 0 0 0 72 700 Tm 1 Tr (H) Tj ET", "0 w BT /F1 24 Tf 2 Tr 72 700 Td (H) Tj ET",
                              "1000000 w BT /F1 24 Tf 1 Tr 72 700 Td (H) Tj ET"}) {
    DisplayedPage p(FontPdf(c, content));
    EXPECT_TRUE(p.ok) << content;
    EXPECT_LT(p.Count(), 200u) << content;
  }
}

TEST_F(CharDraw, TheTextMatrixIsReadForEveryStringWithoutANewFont) {
  FontCase c = CffCase();
  if (c.program.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  // "Tm" alone (no "Tf") doubles the text, and shears it; "ET BT" with no
  // matrix goes back to the font size alone.
  DisplayedPage p(FontPdf(c, "BT /F1 24 Tf 72 700 Td (H) Tj 2 0 0 2 72 600 Tm (H) Tj "
                             "2 0 1 2 72 500 Tm (H) Tj ET BT 72 400 Td (H) Tj ET"));
  std::vector<ImageRecord*> g = Glyphs(p);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_NEAR(g[1]->height, 2 * g[0]->height, 2 * 15);
  EXPECT_NEAR(g[1]->width, 2 * g[0]->width, 2 * 15);
  EXPECT_GT(g[2]->width, g[1]->width + 10 * 15);  // sheared by half its height: wider, as tall
  EXPECT_NEAR(g[2]->height, g[1]->height, 2 * 15);
  EXPECT_EQ(g[3]->height, g[0]->height);
  EXPECT_EQ(g[3]->imageIndex, g[0]->imageIndex);  // the first size's image again
  EXPECT_EQ(PageImageCount(p.page), 3u);
}

TEST_F(CharDraw, APageKeepsAtMost32768GlyphImages) {
  FontCase c = CffCase();
  if (c.program.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  // 94 letters in 360 colours: 33,840 different glyph images asked for,
  // then a picture. Image indexes are 16 bits: none may wrap.
  std::string letters;
  for (int ch = 33; ch < 127; ++ch) {
    if (ch == '(' || ch == ')' || ch == '\\') letters += '\\';
    letters += char(ch);
  }
  std::string content = "BT /F1 10 Tf 20 700 Td ";
  for (int i = 0; i < 360; ++i)
    content += std::to_string(i / 1000.0) + " 0 0 rg (" + letters + ") Tj 0 -1 Td ";
  content += "ET q 10 0 0 10 0 0 cm /Im1 Do Q";
  DisplayedPage p(FontPdf(c, content, "/XObject << /Im1 9 0 R >>",
                          "<< /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB "
                          "/Length 3 >>\nstream\n\x80\x80\x80\nendstream"));
  ASSERT_TRUE(p.ok);
  const uint32_t images = PageImageCount(p.page);
  EXPECT_EQ(images, 32768u);
  size_t glyphs = 0, pictures = 0;
  for (uint32_t i = 0; i < p.Count(); ++i) {
    if (p.At(i)->Tag() == kTagImage) {
      glyphs++;
      auto* r = static_cast<ImageRecord*>(p.At(i));
      ASSERT_GE(r->imageIndex, 0) << "record " << i;
      ASSERT_LT(uint32_t(r->imageIndex), images) << "record " << i;
    } else if (p.At(i)->Tag() == kTagShape) {
      pictures++;
    }
  }
  EXPECT_EQ(glyphs, 32768u);
  // The picture has no index left either: it is skipped, not given a
  // wrapped one.
  EXPECT_EQ(pictures, 0u);
}

TEST_F(CharDraw, UnusableProgramsFallBackToText) {
  FontCase c = CffCase();
  if (c.program.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  Bytes garbage(400, 0x55);
  for (FontCase bad : {FontCase{"Type1", "FontFile3", "/Subtype /Type1C", "", garbage},
                       FontCase{"TrueType", "FontFile2", "", "", garbage},
                       FontCase{"Type1", "FontFile", "", "", garbage}}) {
    DisplayedPage p(FontPdf(bad, "BT /F1 24 Tf 72 700 Td (AB) Tj ET"));
    ASSERT_TRUE(p.ok) << bad.fileKey;
    EXPECT_TRUE(Glyphs(p).empty()) << bad.fileKey;
    EXPECT_NE(p.Tags().find('7'), std::string::npos) << bad.fileKey;
  }
}

TEST(RasterFontCache, MostRecentFirstWithSixtyFourEntries) {
  PdfGlobalParams params;
  PdfGlobalParamsInit(&params);
  g_PdfConfig = &params;
  FontCase c = CffCase();
  if (c.program.empty()) {
    g_PdfConfig = nullptr;
    PdfGlobalParamsDestroy(&params);
    GTEST_SKIP() << "fonts-urw-base35 is not installed";
  }
  // 65 sizes, then the first again: the first was dropped and comes back.
  std::string content = "BT ";
  for (int i = 0; i < 65; ++i) content += "/F1 " + std::to_string(30 + i) + " Tf 10 10 Td (A) Tj ";
  content += "/F1 30 Tf (A) Tj /F1 94 Tf (A) Tj ET";
  OpenedPdf pdf(FontPdf(c, content));
  g_PdfFirstPage = g_PdfLastPage = 1;
  auto* device = PdfNew<PdfPageModelDevice>();
  PdfConversionResult result = {nullptr, 0, nullptr};
  ASSERT_TRUE(device->StartDocument("fixture.pdf", 0, 1, &result));
  device->AttachXref(pdf.doc.xref);
  ASSERT_TRUE(PdfDocumentDisplayPage(&pdf.doc, device, 1, 72, 0, 0, 0, 0));
  // After the page the engines wait in the document for its next page.
  EXPECT_EQ(device->rasterFonts, nullptr);
  auto* e = static_cast<PdfRasterFontEngines*>(pdf.doc.xref->kept);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->cached, kPdfRasterFontCacheSize);
  EXPECT_EQ(e->cache[0]->matrix[0], 94);  // the last used is first
  EXPECT_EQ(e->cache[1]->matrix[0], 30);  // re-made after it fell out
  EXPECT_EQ(e->cache[kPdfRasterFontCacheSize - 1]->matrix[0], 32);
  EXPECT_EQ(e->type1Loaded.count, 1);  // one program for every size
  delete device->GetCurrentPage();
  delete device->GetTargetDocument();
  device->Destroy(1);
  g_PdfConfig = nullptr;
  PdfGlobalParamsDestroy(&params);
}

// A page displayed as the engine's conversion does it: a device of its
// own, attached to the document's table, freed after the page. Each glyph
// record as "x,y,width,height:ink".
std::string GlyphsOfPage(OpenedPdf* pdf) {
  g_PdfFirstPage = g_PdfLastPage = 1;
  auto* device = PdfNew<PdfPageModelDevice>();
  PdfConversionResult result = {nullptr, 0, nullptr};
  std::string out;
  if (device->StartDocument("fixture.pdf", 0, 1, &result)) {
    device->AttachXref(pdf->doc.xref);
    if (PdfDocumentDisplayPage(&pdf->doc, device, 1, 72, 0, 0, 0, 0)) {
      const PageModelPage* page = device->GetCurrentPage();
      for (uint32_t i = 0; i < page->records.Count(); ++i) {
        const PageRecord* r = page->records[i];
        if (r->Tag() != kTagImage) continue;
        const auto* g = static_cast<const ImageRecord*>(r);
        out += std::to_string(r->x) + "," + std::to_string(r->y) + "," + std::to_string(r->width) + "," +
               std::to_string(r->height) + ":" + std::to_string(Ink(page, g)) + " ";
      }
    }
    delete device->GetCurrentPage();
  }
  delete device->GetTargetDocument();
  device->Destroy(1);
  return out;
}

// The fonts a page loaded wait in the document for its next page: the
// next device takes them, loads nothing again and draws the same glyphs,
// from its kept glyph caches as well.
TEST_F(CharDraw, FontsAreKeptForTheNextPage) {
  const std::string content = "BT /F1 12 Tf 72 700 Td (Kept fonts) Tj /F1 30 Tf 0 -40 Td (Kept) Tj ET";
  for (const FontCase& c : {Type1Case(), CffCase(), TrueTypeCase()}) {
    if (c.program.empty()) GTEST_SKIP() << "a font package is not installed";
    g_PdfFontsKeptAcrossPages = 0;
    std::string plain;
    {
      OpenedPdf pdf(FontPdf(c, content));
      plain = GlyphsOfPage(&pdf);
      EXPECT_EQ(pdf.doc.xref->kept, nullptr) << c.fileKey;
    }
    ASSERT_FALSE(plain.empty()) << c.fileKey;
    g_PdfFontsKeptAcrossPages = 1;
    OpenedPdf pdf(FontPdf(c, content));
    EXPECT_EQ(GlyphsOfPage(&pdf), plain) << c.fileKey;
    auto* kept = static_cast<PdfRasterFontEngines*>(pdf.doc.xref->kept);
    ASSERT_NE(kept, nullptr) << c.fileKey;
    EXPECT_EQ(kept->type1Loaded.count + kept->freetypeLoaded.count, 1) << c.fileKey;
    EXPECT_EQ(kept->cached, 2) << c.fileKey;
    const int64_t hitsBefore = g_PdfGlyphCacheCounts.hits;
    EXPECT_EQ(GlyphsOfPage(&pdf), plain) << c.fileKey;
    EXPECT_EQ(pdf.doc.xref->kept, kept) << c.fileKey;  // the same engines, handed back
    EXPECT_EQ(kept->type1Loaded.count + kept->freetypeLoaded.count, 1) << c.fileKey;
    EXPECT_GT(g_PdfGlyphCacheCounts.hits, hitsBefore) << c.fileKey;
  }
}

// An inline font dictionary's key is its entry's index, which another
// page's inline font of another encoding may share: its engines are not
// kept.
TEST_F(CharDraw, InlineFontDictionariesAreNotKept) {
  FontCase c = CffCase();
  if (c.program.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  f.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
           "<< /Type /Font /Subtype /Type1 /BaseFont /Test /FontDescriptor 6 0 R >> >> >> >>");
  f.AddStream(4, "BT /F1 30 Tf 72 700 Td (Inline) Tj ET");
  f.Add(6, "<< /Type /FontDescriptor /FontName /Test /Flags 32 /FontBBox [0 -200 1000 900] /FontFile3 7 0 R >>");
  f.AddStream(7, std::string(c.program.begin(), c.program.end()), c.fileExtra, true);
  f.Finish();
  OpenedPdf pdf(f.Bytes());
  EXPECT_FALSE(GlyphsOfPage(&pdf).empty());
  EXPECT_EQ(pdf.doc.xref->kept, nullptr);
}

// When the heap grows tight, every raster font but the current one and
// every program it does not use are freed; text drawn after that loads
// them again and looks the same.
TEST_F(CharDraw, TrimmingKeepsOnlyTheCurrentFont) {
  FontCase c = CffCase();
  if (c.program.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  const std::string content = "BT /F1 12 Tf 72 700 Td (Kept) Tj /F1 30 Tf 0 -40 Td (Kept) Tj ET";
  OpenedPdf pdf(FontPdf(c, content));
  const std::string first = GlyphsOfPage(&pdf);
  auto* kept = static_cast<PdfRasterFontEngines*>(pdf.doc.xref->kept);
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->cached, 2);
  // Between pages no font is current: all go.
  EXPECT_EQ(PdfRasterFontEnginesTrim(kept), 1);
  EXPECT_EQ(kept->cached, 0);
  EXPECT_EQ(kept->type1Loaded.count + kept->freetypeLoaded.count, 0);
  EXPECT_EQ(PdfRasterFontEnginesTrim(kept), 0);
  EXPECT_EQ(GlyphsOfPage(&pdf), first);
  // The current font and its program stay.
  kept = static_cast<PdfRasterFontEngines*>(pdf.doc.xref->kept);
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->cached, 2);
  kept->current = kept->cache[1];
  EXPECT_EQ(PdfRasterFontEnginesTrim(kept), 1);
  EXPECT_EQ(kept->cached, 1);
  EXPECT_EQ(kept->type1Loaded.count + kept->freetypeLoaded.count, 1);
  PdfRasterFontEnginesStartPage(kept);
  EXPECT_EQ(GlyphsOfPage(&pdf), first);
}

// Which way the first page of each corpus file goes: glyph records ('8')
// from embedded programs and from installed faces for fonts without one,
// text blocks ('7') for device text and fonts without a program, painted
// only where no face could draw them (the CID font of jo), unpainted text
// blocks for Type 3 text (its procedures draw it), neither for pictures.
TEST_F(CharDraw, CorpusFilesGoTheirWay) {
  PL_CORPUS_FILE_OR_SKIP(folder, "pdf");
  struct Case {
    const char* file;
    int minGlyphs;  // 0: none expected
    bool text;
  } cases[] = {
      {"formatcorpus__pdf-handbuilt-test-corpus__T03_001_no-cross-reference-table.pdf", 10, true},
      {"fpdf2__tutorial__unicode.pdf", 200, true},  // CID TrueType and a base-14 font drawn
      {"pdf20ex__pdf20-utf8-test.pdf", 50, true},
      {"pdfminer__contrib__matplotlib.pdf", 0, true},  // Type 3: procedures draw it, text for search
      {"pdfminer__samples__jo.pdf", 0, true},           // CID font not embedded
      {"pypdfsamples__002-trivial-libre-office-writer__002-trivial-libre-office-writer.pdf", 500, false},
      {"pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf", 50, false},
      {"pypdfsamples__015-arabic__habibi.pdf", 10, false},
      {"pypdfsamples__021-pdfa__crazyones-pdfa.pdf", 700, false},
      {"pypdfsamples__025-attachment__with-attachment.pdf", 400, false},
      {"tika__test-documents__testPDF_JBIG2.pdf", 50, false},
      {"tika__test-documents__testPDF_incrementalUpdates.pdf", 20, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = ReadWholeFile(CorpusPdfPath(c.file));
    DisplayedPage p(std::string(bytes.begin(), bytes.end()), 100);
    ASSERT_TRUE(p.ok) << c.file;
    std::string tags = p.Tags();
    int glyphs = 0, text = 0;
    for (char t : tags) glyphs += t == '8', text += t == '7';
    if (c.minGlyphs) {
      EXPECT_GE(glyphs, c.minGlyphs) << c.file;
    } else {
      EXPECT_EQ(glyphs, 0) << c.file;
    }
    EXPECT_EQ(text > 0, c.text) << c.file;
    for (ImageRecord* g : Glyphs(p)) {
      ASSERT_LT(uint32_t(g->imageIndex), PageImageCount(p.page)) << c.file;
      // Spaces come as 1 x 1 images without ink; every larger glyph has some.
      const auto* dib = reinterpret_cast<const DibImage*>(p.page->images[uint32_t(g->imageIndex)]->data);
      if (dib->biWidth > 1 || dib->biHeight > 1) {
        EXPECT_GT(Ink(p.page, g), 0) << c.file;
      }
    }
  }
}

TEST_F(CharDraw, EachGlyphSitsAtItsOwnOrigin) {
  for (FontCase c : {TrueTypeCase(), Type1Case(), CffCase()}) {
    if (c.program.empty()) GTEST_SKIP() << "font packages are not installed";
    // 60 l's of 2.78 pixels from x = 72.3: each stem's first ink column
    // lies within five eighths of a pixel of the stem's own edge (placed to
    // a quarter, then the pixel whose centre the edge passes), so the line
    // ends where the file puts it instead of drifting by the sum of rounded
    // advances (3 pixels each would end 13 pixels late).
    c.fontExtra = "/FirstChar 108 /LastChar 108 /Widths [278]";
    DisplayedPage p(FontPdf(c, "BT /F1 10 Tf 72.3 700 Td (" + std::string(60, 'l') + ") Tj ET"));
    std::vector<ImageRecord*> g = Glyphs(p);
    ASSERT_EQ(g.size(), 60u) << c.fileKey;
    double least = 1e9, most = -1e9;
    for (int i = 0; i < 60; ++i) {
      std::vector<std::vector<bool>> rows = InkRows(p.page, g[size_t(i)]);
      int32_t first = 1 << 20;
      for (const std::vector<bool>& row : rows)
        for (size_t x = 0; x < row.size(); ++x)
          if (row[x] && int32_t(x) < first) first = int32_t(x);
      ASSERT_LT(first, 1 << 20) << c.fileKey << " glyph " << i;
      // The ink's column less the glyph's own place on the line.
      double off = g[size_t(i)]->x / 15.0 + first - 2.78 * i;
      least = std::min(least, off);
      most = std::max(most, off);
    }
    EXPECT_LE(most - least, 1.25) << c.fileKey;
  }
}

// Bytes of a glyph record's bitmap.
int64_t GlyphBytes(const PageModelPage* page, const ImageRecord* r) {
  const auto* dib = reinterpret_cast<const DibImage*>(page->images[uint32_t(r->imageIndex)]->data);
  return int64_t((dib->biWidth + 7) / 8) * dib->biHeight;
}

// Programs and files that claim glyphs of no or enormous size: each page
// draws nothing or a bounded picture, and ends.
TEST_F(CharDraw, GlyphsOfNoOrEnormousSizeStayBounded) {
  FontCase t1 = Type1Case();
  if (t1.program.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  auto withMatrix = [&](const std::string& matrix) {
    FontCase c = t1;
    std::string program(c.program.begin(), c.program.end());
    const std::string own = "/FontMatrix [0.001 0.0 0.0 0.001 0.0 0.0]";
    size_t at = program.find(own);
    if (at != std::string::npos) program.replace(at, own.size(), "/FontMatrix " + matrix);
    c.program.assign(program.begin(), program.end());
    return c;
  };
  struct Case {
    const char* what;
    FontCase font;
    std::string content, box;
  } cases[] = {
      {"size 0", t1, "BT /F1 0 Tf 72 700 Td (AB) Tj ET", "[0 -200 1000 900]"},
      {"size 10^6", t1, "BT /F1 1000000 Tf 72 700 Td (AB) Tj ET", "[0 -200 1000 900]"},
      {"matrix of 10^6", t1, "BT /F1 24 Tf 1000000 0 0 1000000 72 700 Tm (AB) Tj ET", "[0 -200 1000 900]"},
      {"empty box", t1, "BT /F1 24 Tf 72 700 Td (AB) Tj ET", "[0 0 0 0]"},
      {"enormous box", t1, "BT /F1 24 Tf 72 700 Td (AB) Tj ET", "[-999999999 -999999999 999999999 999999999]"},
      {"program matrix of zero", withMatrix("[0 0 0 0 0 0]"), "BT /F1 24 Tf 72 700 Td (AB) Tj ET", "[0 -200 1000 900]"},
      {"program matrix of 1000", withMatrix("[1000 0 0 1000 0 0]"), "BT /F1 24 Tf 72 700 Td (AB) Tj ET",
       "[0 -200 1000 900]"},
      {"TrueType at 10^6", TrueTypeCase(), "BT /F1 1000000 Tf 72 700 Td (AB) Tj ET", "[0 -200 1000 900]"},
      {"matrix of 10^-9", t1, "BT /F1 24 Tf 0.000000001 0 0 0.000000001 72 700 Tm (AB) Tj ET", "[0 -200 1000 900]"},
      {"matrix of zero", t1, "BT /F1 24 Tf 0 0 0 0 72 700 Tm (AB) Tj ET", "[0 -200 1000 900]"},
      {"no horizontal scaling", t1, "BT /F1 12 Tf 0 Tz 72 700 Td (AB) Tj ET", "[0 -200 1000 900]"},
      {"one way 10^6, the other 10^-6", t1, "BT /F1 12 Tf 1000000 0 0 0.000001 72 700 Tm (AB) Tj ET",
       "[0 -200 1000 900]"},
      {"small, turned and mirrored", t1, "BT /F1 8 Tf 0 -1 -1 0 300 400 Tm (AB) Tj ET", "[0 -200 1000 900]"},
  };
  // A page of 612 x 792 points at 72 dpi holds 60,588 bytes of one-bit rows.
  constexpr int64_t kPageBytes = (612 + 7) / 8 * 792;
  for (const Case& c : cases) {
    if (c.font.program.empty()) continue;
    DisplayedPage p(FontPdf(c.font, c.content, "", "", c.box));
    ASSERT_TRUE(p.ok) << c.what;
    EXPECT_LE(p.Count(), 10u) << c.what;
    for (ImageRecord* g : Glyphs(p)) EXPECT_LE(GlyphBytes(p.page, g), 16 * kPageBytes) << c.what;
  }
}

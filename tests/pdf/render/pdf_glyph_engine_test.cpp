// The FreeType and Type 1 engines (faces, code-to-glyph modes, instance
// boxes), the instances' 8-way glyph caches and the page-wide reuse of
// glyph images as '8' records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "font_program_support.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_cff_to_type1.h"
#include "pdf/render/pdf_ft_engine.h"
#include "pdf/render/pdf_glyph_cache.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_t1_engine.h"
#include "runtime/memory/heap.h"

namespace {

// A fake engine: glyph boxes of a fixed size, every pixel ink.
struct FakeGlyphs {
  int32_t width = 20, height = 24;
  int32_t renders = 0;
  uint8_t rows[64 * 8];
  FakeGlyphs() { std::memset(rows, 0xFF, sizeof rows); }
};

bool FakeRender(void* instance, uint32_t, uint32_t, PdfGlyphPhase, PdfGlyphBitmap* out) {
  auto* g = static_cast<FakeGlyphs*>(instance);
  ++g->renders;
  *out = {g->rows, 8, 2, g->height - 4, g->width, g->height};
  return true;
}

struct DevicePage {
  PdfPageModelDevice* device = PdfNew<PdfPageModelDevice>();
  PageModelPage* page = PageObjectInit();
  PdfGraphicsState* state = PdfGraphicsStateNew();
  DevicePage() {
    const double box[4] = {0, 0, 612, 792};
    PdfGraphicsStateInit(state, 72, box, 0, 1);
    device->SetCurrentPage(page);
    PdfGlyphReuseTablesReset();
  }
  ~DevicePage() {
    device->Destroy(1);
    PdfGraphicsStateFree(state);
    delete page;
  }
  ImageRecord* Record(uint32_t i) { return static_cast<ImageRecord*>(page->records[i]); }
};

}  // namespace

TEST(GlyphCache, SetsByBoxAndLeastRecentlyUsedWays) {
  struct Case {
    int32_t w, h, sets;
  };
  for (Case c : {Case{16, 16, 8}, Case{64, 32, 8}, Case{64, 64, 4}, Case{128, 64, 2}, Case{200, 200, 1}}) {
    PdfGlyphCache cache;
    ASSERT_TRUE(PdfGlyphCacheInit(&cache, c.w, c.h, 0));
    EXPECT_EQ(cache.sets, c.sets) << c.w << "x" << c.h;
    EXPECT_EQ(cache.slotSize, c.h * ((c.w + 7) / 8));
    PdfGlyphCacheDestroy(&cache);
  }
  PdfGlyphCache cache;
  ASSERT_TRUE(PdfGlyphCacheInit(&cache, 64, 40, 0));
  ASSERT_EQ(cache.sets, 4);
  FakeGlyphs g;
  PdfCachedGlyph out;
  // Codes 0, 4, 8 ... share set 0; the ninth replaces the oldest way.
  for (uint32_t i = 0; i < 8; ++i) ASSERT_TRUE(PdfGlyphCacheLookup(&cache, 4 * i, 0, 0, FakeRender, &g, &out));
  EXPECT_EQ(g.renders, 8);
  ASSERT_TRUE(PdfGlyphCacheLookup(&cache, 0, 0, 0, FakeRender, &g, &out));  // a hit makes code 0 the youngest
  EXPECT_EQ(g.renders, 8);
  EXPECT_EQ(out.temporary, 0);
  EXPECT_EQ(out.width, 20);
  ASSERT_TRUE(PdfGlyphCacheLookup(&cache, 32, 0, 0, FakeRender, &g, &out));  // replaces code 4
  EXPECT_EQ(g.renders, 9);
  ASSERT_TRUE(PdfGlyphCacheLookup(&cache, 0, 0, 0, FakeRender, &g, &out));
  EXPECT_EQ(g.renders, 9);
  ASSERT_TRUE(PdfGlyphCacheLookup(&cache, 4, 0, 0, FakeRender, &g, &out));
  EXPECT_EQ(g.renders, 10);
  // Wide codes do not alias their low 16 bits.
  ASSERT_TRUE(PdfGlyphCacheLookup(&cache, 0x10000, 0, 0, FakeRender, &g, &out));
  EXPECT_EQ(g.renders, 11);
  // The phases of one code are kept apart, and found again.
  ASSERT_TRUE(PdfGlyphCacheLookup(&cache, 0, 0, PdfGlyphPhaseOf(1, 1), FakeRender, &g, &out));
  EXPECT_EQ(g.renders, 12);
  ASSERT_TRUE(PdfGlyphCacheLookup(&cache, 0, 0, PdfGlyphPhaseOf(1, 1), FakeRender, &g, &out));
  ASSERT_TRUE(PdfGlyphCacheLookup(&cache, 0, 0, 0, FakeRender, &g, &out));
  EXPECT_EQ(g.renders, 12);
  // A glyph larger than the slot is temporary.
  g.width = 60;
  g.height = 50;
  ASSERT_TRUE(PdfGlyphCacheLookup(&cache, 1, 0, 0, FakeRender, &g, &out));
  EXPECT_EQ(out.temporary, 1);
  MemFree(out.pixels);
  PdfGlyphCacheDestroy(&cache);
}

TEST(GlyphRecords, OneImagePerGlyphAndColourOnAPage) {
  DevicePage p;
  PdfGlyphCache cache;
  ASSERT_TRUE(PdfGlyphCacheInit(&cache, 30, 30, 0));
  FakeGlyphs g;
  PdfGlyphDraw draw = {&cache, &g_PdfFreeTypeGlyphReuse, 7, 24, 0, FakeRender, &g};
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, 100 + 10 * i, 200, 0, 0, 0, 65, 65, 0), 1);
  EXPECT_EQ(PageImageCount(p.page), 1u);
  ASSERT_EQ(p.page->records.Count(), 100u);
  for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ(p.Record(i)->imageIndex, 0);
  EXPECT_EQ(g.renders, 1);
  ImageRecord* first = p.Record(0);
  EXPECT_EQ(first->x, PixelsToTwips(98));
  EXPECT_EQ(first->y, PixelsToTwips(180));
  EXPECT_EQ(first->width, PixelsToTwips(20));
  EXPECT_EQ(first->height, PixelsToTwips(24));
  const ImageData* data = PageImageAt(p.page, 0);
  EXPECT_EQ(data->transparent, int32_t(0x80000001u));
  EXPECT_EQ(data->length, 40u + 8 + 3 * 24);
  const uint8_t* bits = data->data + 48;
  EXPECT_EQ(bits[0], 0x00);  // ink takes palette entry 0
  EXPECT_EQ(bits[2], 0x0F);  // past the width: entry 1, transparent

  // Another colour is another image.
  p.state->fillColor.c[0] = 0.5;
  ASSERT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, 100, 300, 128, 128, 128, 65, 65, 0), 1);
  EXPECT_EQ(PageImageCount(p.page), 2u);
  EXPECT_EQ(PageImageAt(p.page, 1)->data[40], 128);
  // Another phase is rendered once and found again; its pixels are the
  // first phase's, so it shares that image. One whose pixels differ gets
  // its own.
  p.state->fillColor.c[0] = 0;
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, 100, 300, 0, 0, 0, 65, 65, 0, PdfGlyphPhaseOf(2, 0)), 1);
  EXPECT_EQ(g.renders, 2);
  EXPECT_EQ(PageImageCount(p.page), 2u);
  EXPECT_EQ(p.Record(p.page->records.Count() - 1)->imageIndex, 0);
  g.width = 19;
  ASSERT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, 100, 300, 0, 0, 0, 65, 65, 0, PdfGlyphPhaseOf(3, 1)), 1);
  EXPECT_EQ(PageImageCount(p.page), 3u);
  g.width = 20;

  // Partly left of the page: the record starts at 0 and is narrower.
  ASSERT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, -3, 300, 0, 0, 0, 65, 65, 0), 1);
  ImageRecord* cut = p.Record(p.page->records.Count() - 1);
  EXPECT_EQ(cut->x, 0);
  EXPECT_EQ(cut->width, PixelsToTwips(15));
  // Half size: the origin in the bitmap's pixels (twice the page's), a
  // 20 x 24 glyph in a 10 x 12 box at half its place, half pixels kept.
  ASSERT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, 800, 600, 0, 0, 0, 66, 66, 1), 1);
  ImageRecord* half = p.Record(p.page->records.Count() - 1);
  EXPECT_EQ(half->width, PixelsToTwips(10));
  EXPECT_EQ(half->height, PixelsToTwips(12));
  EXPECT_EQ(half->x, PixelsToTwips(399));
  EXPECT_EQ(half->y, PixelsToTwips(290));
  const auto* dib = reinterpret_cast<const DibImage*>(PageImageAt(p.page, uint32_t(half->imageIndex))->data);
  EXPECT_EQ(dib->biWidth, 20);
  ASSERT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, 801, 600, 0, 0, 0, 66, 66, 1), 1);
  ImageRecord* between = p.Record(p.page->records.Count() - 1);
  EXPECT_EQ(between->x, PixelsToTwips(399) + 8);  // 399.5 pixels, 5992.5 twips rounded up
  EXPECT_EQ(between->width, PixelsToTwips(10));
  // The origin's fraction of a bitmap pixel moves the box, not the image:
  // one image serves every place.
  const uint32_t images = PageImageCount(p.page);
  const double fractions[] = {0.25, 0.5, 0.75};
  int32_t lastX = between->x;
  for (double f : fractions) {
    ASSERT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, 801, 600, 0, 0, 0, 66, 66, 1, 0, f, f), 1);
    ImageRecord* moved = p.Record(p.page->records.Count() - 1);
    EXPECT_EQ(moved->x, int32_t(std::floor((799 + f) * 7.5 + 0.5))) << f;
    EXPECT_EQ(moved->y, int32_t(std::floor((580 + f) * 7.5 + 0.5))) << f;
    EXPECT_GT(moved->x, lastX) << f;
    lastX = moved->x;
  }
  EXPECT_EQ(PageImageCount(p.page), images);
  // Clipped away entirely: handled, nothing written.
  uint32_t before = p.page->records.Count();
  EXPECT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, -100, 300, 0, 0, 0, 67, 67, 0), 1);
  EXPECT_EQ(p.page->records.Count(), before);

  // Another page starts the reuse table afresh.
  PageModelPage* second = PageObjectInit();
  p.device->SetCurrentPage(second);
  ASSERT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, 100, 200, 0, 0, 0, 65, 65, 0), 1);
  EXPECT_EQ(PageImageCount(second), 1u);
  EXPECT_EQ(static_cast<ImageRecord*>(second->records[0])->imageIndex, 0);
  p.device->SetCurrentPage(p.page);
  delete second;
  PdfGlyphCacheDestroy(&cache);
}

// A glyph drawn smaller, as a zoomed-out page draws it: a one-pixel stem
// and a stem that fills its pixel both leave ink, whatever the ink's colour
// (a solid pixel takes the ink colour, which must not be the key's).
TEST(GlyphRecords, ThinStemsSurviveAShrunkDraw) {
  struct Case {
    int32_t width, height, stem;
    uint8_t rowBits;
    int32_t toWidth, toHeight;
  };
  for (const Case& k : {Case{12, 12, 3, 0x10, 4, 4}, Case{2, 18, 0, 0xC0, 1, 5}})
    for (int32_t grey : {0, 255}) {
      DevicePage p;
      PdfGlyphCache cache;
      ASSERT_TRUE(PdfGlyphCacheInit(&cache, 30, 30, 0));
      FakeGlyphs g;
      g.width = k.width;
      g.height = k.height;
      std::memset(g.rows, 0, sizeof g.rows);
      for (int32_t row = 0; row < k.height; ++row) g.rows[row * 8] = k.rowBits;
      PdfGlyphDraw draw = {&cache, &g_PdfFreeTypeGlyphReuse, 7, k.height, 0, FakeRender, &g};
      for (double& c : p.state->fillColor.c) c = grey / 255.0;
      ASSERT_EQ(PdfGlyphDrawChar(&draw, p.device, p.state, 10000, 10000, 100, 200, grey, grey, grey, 65, 65, 0), 1);
      const ImageData* data = PageImageAt(p.page, 0);
      const auto* dib = reinterpret_cast<const DibImage*>(data->data);

      BitmapHolder target;
      BitmapHolderInit(&target);
      ASSERT_EQ(BitmapCreate(&target, k.toWidth, k.toHeight), 1);
      const uint16_t paper = grey ? 0x0000 : 0xFFFF;
      DibFill(target.dib, grey ? 0x000000 : 0xFFFFFF, 255);
      Canvas canvas;
      ASSERT_EQ(canvas.SelectDib(&target), 1);
      canvas.DrawImage(0, 0, k.toWidth, k.toHeight, dib, 0, 0, k.width, k.height, int32_t(data->transparent),
                       0xCC0020);
      const int32_t column = k.stem * k.toWidth / k.width;
      int32_t inked = 0;
      for (int32_t y = 0; y < k.toHeight; ++y)
        inked += reinterpret_cast<uint16_t*>(DibBits(target.dib) + y * DibRowStride(target.dib))[column] != paper;
      EXPECT_EQ(inked, k.toHeight) << k.width << "x" << k.height << " ink " << grey;
      canvas.Dispose(0);
      BitmapFree(&target);
      PdfGlyphCacheDestroy(&cache);
    }
}

TEST(FreeTypeEngine, CodeModesAndInstances) {
  Bytes ttf = ReadFileBytes(kDejaVuSans);
  if (ttf.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  PdfFreeTypeFontEngine* engine = PdfFreeTypeFontEngineNew(0, 0);
  ASSERT_TRUE(engine->ok);
  // DejaVu has a Macintosh Roman map: mode 1 by the code.
  PdfFreeTypeFontFile* file = PdfFreeTypeFontFileNew(engine, ttf.data(), int32_t(ttf.size()), nullptr, 0, 0);
  ASSERT_TRUE(file->ok);
  EXPECT_EQ(file->mode, kPdfFtModeMacRoman);
  uint32_t a = PdfFreeTypeGlyphIndex(file, 'A', 0);
  EXPECT_EQ(a, FT_Get_Name_Index(file->face, const_cast<char*>("A")));
  // With the embedded-map flag the table decides.
  const uint16_t table[3] = {0, 5, 9};
  PdfFreeTypeFontFile* mapped = PdfFreeTypeFontFileNew(engine, ttf.data(), int32_t(ttf.size()), table, 3, 1);
  EXPECT_EQ(mapped->mode, kPdfFtModeTable);
  EXPECT_EQ(PdfFreeTypeGlyphIndex(mapped, 2, 0), 9u);
  EXPECT_EQ(PdfFreeTypeGlyphIndex(mapped, 3, 0), 0u);

  const double m[4] = {30, 0, 0, -30};
  PdfFreeTypeFont* font = PdfFreeTypeFontNew(file, 12, m);
  ASSERT_TRUE(font->ok);
  EXPECT_EQ(font->pixelSize, 30);
  EXPECT_EQ(font->matrix.xx, 65536);
  EXPECT_EQ(font->matrix.yy, 65536);  // the device's y axis points down
  EXPECT_GT(font->cache.slotWidth, 30);
  // Sizes the rasterizer should not be asked for stay unusable.
  for (double s : {0.2, 1e7}) {
    const double huge[4] = {s, 0, 0, s};
    PdfFreeTypeFont* bad = PdfFreeTypeFontNew(file, 12, huge);
    EXPECT_FALSE(bad->ok) << s;
    bad->Destroy(1);
  }
  DevicePage p;
  ASSERT_EQ(PdfFreeTypeFontDrawChar(font, p.device, p.state, 10000, 10000, 50, 100, 0, 0, 0, 'A', 'A', 0), 1);
  ASSERT_EQ(PageImageCount(p.page), 1u);
  const auto* dib = reinterpret_cast<const DibImage*>(PageImageAt(p.page, 0)->data);
  EXPECT_GT(dib->biWidth, 15);
  EXPECT_GT(dib->biHeight, 18);
  // The letter's ink: some bits clear (palette entry 0) in the middle row.
  const uint8_t* row = reinterpret_cast<const uint8_t*>(dib) + 48 + (dib->biWidth + 7) / 8 * (dib->biHeight / 2);
  int ink = 0;
  for (int32_t x = 0; x < dib->biWidth; ++x) ink += !(row[x >> 3] & (0x80 >> (x & 7)));
  EXPECT_GE(ink, 4);
  font->Destroy(1);
  mapped->Destroy(1);
  file->Destroy(1);
  engine->Destroy(1);
}

TEST(Type1Engine, LibraryLifetimeReencodingAndBoxes) {
  Bytes otf = ReadFileBytes(kUrwOpenType);
  if (otf.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  Bytes cff = SfntTable(otf, "CFF ");
  PdfCffFontFile parsed;
  PdfCffFontFileInit(&parsed);
  ASSERT_EQ(PdfCffFontFileParse(&parsed, cff.data(), int32_t(cff.size())), 1);
  PdfFontProgramBuffer buffer;
  int32_t n = 0;
  ASSERT_NE(PdfCffFontFileConvertToType1(&parsed, PdfFontProgramBufferWrite, &buffer, &n), nullptr);
  parsed.Destroy(0);

  EXPECT_EQ(PdfType1EngineCount(), 0);
  PdfType1FontEngine* e1 = PdfType1FontEngineNew(0, 0, 0);
  PdfType1FontEngine* e2 = PdfType1FontEngineNew(0, 0, 0);
  ASSERT_TRUE(e1->ok && e2->ok);
  EXPECT_EQ(PdfType1EngineCount(), 2);
  // Code 1 re-encoded to "A", code 2 without a name.
  char* names[256] = {};
  char a[] = "A";
  names[1] = a;
  const double box[4] = {0, 0, 0, 0};
  PdfType1EngineFont* file = PdfType1EngineFontNew(e1, reinterpret_cast<uint8_t*>(buffer.data), n, names, box);
  MemFree(buffer.data);
  ASSERT_TRUE(file->ok);
  EXPECT_STREQ(file->encoding[2], ".notdef");
  EXPECT_STREQ(file->encoding[256], "custom");
  EXPECT_NE(file->glyphs[1], 0u);
  const double m[4] = {40, 0, 0, -40};
  PdfType1FontInstance* font = PdfType1FontInstanceNew(file, m);
  ASSERT_TRUE(font->ok);
  EXPECT_NE(font->fontId, file->fontId);
  DevicePage p;
  ASSERT_EQ(PdfType1FontInstanceDrawChar(font, p.device, p.state, 10000, 10000, 50, 100, 0, 0, 0, 1, 'A', 0), 1);
  ASSERT_EQ(PageImageCount(p.page), 1u);
  const auto* dib = reinterpret_cast<const DibImage*>(PageImageAt(p.page, 0)->data);
  // 'A' is wider at its bottom than at its top: compare ink on two rows
  // (the bit order must come out most significant first).
  auto ink = [&](int32_t y) {
    const uint8_t* row = reinterpret_cast<const uint8_t*>(dib) + 48 + (dib->biWidth + 7) / 8 * y;
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < dib->biWidth; ++x)
      if (!(row[x >> 3] & (0x80 >> (x & 7)))) {
        if (first < 0) first = x;
        last = x;
      }
    return last - first;
  };
  EXPECT_GT(ink(dib->biHeight - 2), ink(2) + 10);
  // The glyph's outline reaches the path too.
  EXPECT_TRUE(PdfType1FontInstanceGlyphPath(font, 1, p.state));
  EXPECT_TRUE(PdfPathHasCurrentPoint(p.state->path));
  font->Destroy(1);
  file->Destroy(1);
  e1->Destroy(1);
  EXPECT_EQ(PdfType1EngineCount(), 1);
  e2->Destroy(1);
  EXPECT_EQ(PdfType1EngineCount(), 0);
  PdfType1FontEngine* again = PdfType1FontEngineNew(0, 1, 1);
  EXPECT_TRUE(again->ok);
  again->Destroy(1);
  PdfType1EngineReset();
}

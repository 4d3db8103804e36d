// Text pages of the corpus as the front end draws them at the handset's
// 480 x 640: full stops, commas, thin stems and the symbol fonts' minus
// and bar all reach the picture (fixtures looked at beside mutool's).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pagemodel/records/basic_records.h"
#include "pdf/core/pdf_config.h"
#include "runtime/base/geometry.h"
#include "support/corpus_file.h"
#include "support/engine_heap_scope.h"
#include "support/pdf_display_pages.h"
#include "support/rendered_fixture.h"
#include "support/written_frame.h"

namespace {

TEST(PdfTextPages, GeoTopoTextPagesMatchTheirFixtures) {
  PL_CORPUS_FILE_OR_SKIP(input, "pdf/pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf");
  struct Case {
    int page;
    const char* fixture;
    size_t minDark;
  };
  const Case cases[] = {{1, "geotopo-page1-480x640.png", 3000}, {3, "geotopo-page3-480x640.png", 3000},
                        {9, "geotopo-page9-480x640.png", 3000}};
  for (const Case& c : cases)
    ExpectRenderedPage(input, c.page, std::string(PL_TEST_DATA_DIR) + "/pdf/" + c.fixture, c.minDark);
}

// Device text (a simple font from code 32 with a ToUnicode map) drawn by its
// own embedded programs, not by the viewer's face.
TEST(PdfTextPages, DeviceTextIsDrawnByItsProgram) {
  PL_CORPUS_FILE_OR_SKIP(input, "pdf/pdfminer__samples__zen_of_python_corrupted.pdf");
  ExpectRenderedPage(input, 1, std::string(PL_TEST_DATA_DIR) + "/pdf/zen-of-python-page1-480x640.png", 2000);
}

// The boxes of a page's glyph records in twips, and the page's size.
struct GlyphBoxes {
  std::vector<EngineRect> boxes;
  int32_t width = 0, height = 0;
};

GlyphBoxes GlyphBoxesOf(const std::string& path, int32_t page) {
  GlyphBoxes g;
  EngineHeapScope heap;
  PdfGlobalParams params;
  PdfGlobalParamsInit(&params);
  PdfGlobalParams* const saved = g_PdfConfig;
  g_PdfConfig = &params;
  DisplayPdfPages(path, {page}, [&](int32_t, PageModelDocument*, PageModelPage* p) {
    g.width = int32_t(p->header.width);
    g.height = int32_t(p->header.height);
    for (uint32_t i = 0; i < p->records.Count(); ++i) {
      const PageRecord* r = p->records[i];
      if (r->Tag() == kTagImage) g.boxes.push_back({r->x, r->y, r->x + r->width, r->y + r->height});
    }
  });
  g_PdfConfig = saved;
  PdfGlobalParamsDestroy(&params);
  return g;
}

// Every glyph of the contents page (its leader dots, the full stops of
// "1.3", the colons) leaves a pixel darker than 230 within a pixel of its
// box in the front end's frame, at the handset's sizes: drawn by picking
// pixels of the glyphs' bitmaps, every other leader dot was gone.
TEST(PdfTextPages, EveryGlyphOfTheContentsPageLeavesAMark) {
  PL_CORPUS_FILE_OR_SKIP(input, "pdf/pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf");
  const GlyphBoxes glyphs = GlyphBoxesOf(input, 4);
  ASSERT_GT(glyphs.boxes.size(), 1000u);  // some 800 of them dots
  ASSERT_GT(glyphs.width, 0);
  ASSERT_GT(glyphs.height, 0);
  for (const char* size : {"480x640", "240x320"}) {
    WrittenFrame frame;
    ASSERT_TRUE(WriteFrame(input, 4, size, &frame)) << frame.said;
    const int32_t px = frame.pageX, py = frame.pageY, pw = frame.pageWidth, ph = frame.pageHeight;
    const uint32_t w = frame.width, h = frame.height;
    const std::vector<uint8_t>& rgb = frame.rgb;
    auto dark = [&](int32_t x, int32_t y) {
      if (x < 0 || y < 0 || x >= int32_t(w) || y >= int32_t(h)) return false;
      const uint8_t* p = &rgb[(size_t(y) * w + size_t(x)) * 3];
      return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000 < 230;
    };
    size_t lost = 0;
    for (const EngineRect& b : glyphs.boxes) {
      const int32_t x0 = px + int32_t(int64_t(b.left) * pw / glyphs.width) - 1;
      const int32_t y0 = py + int32_t(int64_t(b.top) * ph / glyphs.height) - 1;
      const int32_t x1 = px + int32_t((int64_t(b.right) * pw + glyphs.width - 1) / glyphs.width) + 1;
      const int32_t y1 = py + int32_t((int64_t(b.bottom) * ph + glyphs.height - 1) / glyphs.height) + 1;
      bool marked = false;
      for (int32_t y = y0; y < y1 && !marked; ++y)
        for (int32_t x = x0; x < x1 && !marked; ++x) marked = dark(x, y);
      lost += !marked;
    }
    EXPECT_EQ(lost, 0u) << size << ": " << lost << " of " << glyphs.boxes.size() << " glyphs leave no mark";
  }
}

}  // namespace

// Page shapes of the corpus: every 'e' record of every page of the corpus
// documents and PDFs drawn alone on white, none a solid black block unless
// its fill is black (what is not understood paints nothing); and the pages
// whose shapes were looked at, against their fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/convert/doc_cache.h"
#include "engine/convert/pdf_converter.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/records/shape_record.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_page.h"
#include "richtext/engine/doc_engine_open.h"
#include "runtime/base/numbers.h"
#include "runtime/state/engine_state.h"
#include "shapes/core/bullet_mark.h"
#include "shapes/core/shape_factory.h"
#include "support/corpus_file.h"
#include "support/engine_heap_scope.h"
#include "support/rendered_fixture.h"
#include "worddoc/loader/doc_loader.h"

namespace {

constexpr int32_t kSide = 160;
constexpr int32_t kMargin = 8;
constexpr int32_t kMostPages = 120;

// A fill that may show as black: solid black, a pattern of two blacks, or
// a black bullet mark (a small disc or square is solid inside).
bool FillIsBlack(const PageShape* s) {
  auto black = [](int32_t c) { return (uint32_t(c) & 0xFFFFFF) == 0; };
  if (const auto* bullet = dynamic_cast<const PageBulletMark*>(s)) return black(bullet->bulletColor);
  if (s->fillKind == 1) return black(s->fillColor);
  if (s->fillKind == 2) return black(s->fillColor) && black(s->backColor);
  if (s->fillKind == 5) return black(s->fillColor) && black(s->backColor);
  return false;
}

struct Sweep {
  Sweep() {
    BitmapHolderInit(&screen);
    BitmapCreate(&screen, kSide, kSide);
    canvas.SelectDib(&screen);
    view = PageView{96, 96, 100, &canvas};
  }
  ~Sweep() {
    canvas.Dispose(0);
    BitmapFree(&screen);
  }

  void Shape(ShapeRecord* r, PageModelPage* page, const std::string& where) {
    PageShapeObject* object = ShapeFactory(r);
    ++records;
    if (!object) return;
    ++drawn;
    auto* s = static_cast<PageShape*>(object);
    DibFill(screen.dib, 0xFFFFFF, 255);
    EngineRect b;
    s->Bounds(&b);
    // The shape's top-left corner lands at the margin.
    int32_t ox = kMargin - TwipsToScreen(b.left, 96, 100), oy = kMargin - TwipsToScreen(b.top, 96, 100);
    int32_t dx = 0, dy = 0;
    s->ShadowOffset(&dx, &dy);
    if (s->HasShadow())
      s->Draw(&view, page, &b, ox + TwipsToScreen(dx, 96, 100), oy + TwipsToScreen(dy, 96, 100), 1);
    s->Draw(&view, page, &b, ox, oy, 0);
    int32_t w = std::min(TwipsToScreen(b.right - b.left, 96, 100), kSide - 2 * kMargin);
    int32_t h = std::min(TwipsToScreen(b.bottom - b.top, 96, 100), kSide - 2 * kMargin);
    if (w < 4 || h < 4) return;
    int64_t black = 0;
    for (int32_t y = kMargin + 1; y < kMargin + h - 1; ++y)
      for (int32_t x = kMargin + 1; x < kMargin + w - 1; ++x)
        black += reinterpret_cast<const uint16_t*>(DibBits(screen.dib) + y * DibRowStride(screen.dib))[x] == 0;
    const int64_t area = int64_t(w - 2) * (h - 2);
    if (black == area && !FillIsBlack(s) && s->type != 75 && s->fillKind != 3 && s->fillKind != 4)
      ADD_FAILURE() << where << ": type " << s->type << " fill kind " << s->fillKind << " colour " << std::hex
                    << s->fillColor << " is a solid black block";
  }

  void Page(PageModelPage* page, const std::string& where) {
    for (PageRecord* rec : page->records) {
      if (!rec) continue;
      if (rec->Tag() == kTagShape) Shape(static_cast<ShapeRecord*>(rec), page, where);
      if (rec->Tag() == kTagShapeGroup)
        for (ShapeRecord* m : static_cast<ShapeGroupRecord*>(rec)->members)
          if (m) Shape(m, page, where);
    }
  }

  BitmapHolder screen;
  Canvas canvas;
  PageView view{};
  int64_t records = 0, drawn = 0;
};

// Every corpus document and PDF its own test, so that the long ones (a
// 35,000-pixel scan, a 117-page book) run beside the others.
struct SweptFile {
  std::string path;
  bool pdf;
};

void PrintTo(const SweptFile& f, std::ostream* os) { *os << f.path; }

std::vector<SweptFile> SweptFiles() {
  std::vector<SweptFile> out;
  for (const std::string& p : CorpusFolderFiles("doc")) out.push_back({p, false});
  for (const std::string& p : CorpusFolderFiles("pdf")) out.push_back({p, true});
  // A placeholder that skips, so that the suite exists without the corpus.
  if (out.empty()) out.push_back({"", false});
  return out;
}

// Files that hold shapes (rectangles, text boxes, tiling patterns and
// pictures): the sweep must meet and draw them.
bool HoldsShapes(const std::string& path) {
  for (const char* name : {"poi__document__WithArtShapes.doc", "tika__test-documents__testWORD_various.doc",
                           "pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf", "ocrmypdf__resources__ccitt.pdf",
                           "pypdfsamples__023-cmyk-image__cmyk-image.pdf"})
    if (path.size() >= std::strlen(name) && path.compare(path.size() - std::strlen(name), std::string::npos, name) == 0)
      return true;
  return false;
}

class ShapeSweep : public ::testing::TestWithParam<SweptFile> {};

TEST_P(ShapeSweep, NoShapeIsABlackBlockUnlessItsFillIsBlack) {
  PL_CORPUS_FILE_OR_SKIP(docs, "doc");  // the placeholder of a missing corpus skips here
  const SweptFile& file = GetParam();
  EngineHeapScope heap(64 << 20);
  Cp949RegisterAcpCodec();
  Sweep sweep;
  PageModelDocument* doc = nullptr;
  if (!file.pdf) {
    DocInstallLoader();
    ShapesInstallFactory();
    for (int32_t n = 1; n <= kMostPages; ++n) {
      ConvertRequest r{};
      r.document = doc;
      r.password = "";
      r.status = 1;
      g_EngineStatus = 1;
      if (!ConvertTextDocumentPage(file.path.c_str(), n, &r) || !r.page) break;
      doc = r.document;
      sweep.Page(r.page, file.path + " page " + std::to_string(n));
      delete r.page;
      if (DocIsFullyLoaded() && g_DocCache && g_DocCache->engine && n >= g_DocCache->engine->pages->PageCount()) break;
    }
    DocCacheRelease();
    DocEngineSetDocLoaderFactory(nullptr);
  } else {
    ShapesInstallFactory();
    for (int32_t n = 1; n <= kMostPages; ++n) {
      ConvertRequest r{};
      r.document = doc;
      r.password = "";
      r.status = 1;
      g_EngineStatus = 1;
      if (!ConvertPdfPage(file.path.c_str(), n, &r) || !r.page) break;
      doc = r.document;
      sweep.Page(r.page, file.path + " page " + std::to_string(n));
      delete r.page;
    }
    PdfModuleFree();
  }
  delete doc;
  if (HoldsShapes(file.path)) {
    EXPECT_GT(sweep.records, 0);
  }
  EXPECT_EQ(sweep.drawn, sweep.records);
}

std::string SweptFileName(const ::testing::TestParamInfo<SweptFile>& info) {
  std::string name = std::to_string(info.index) + "_";
  const size_t slash = info.param.path.find_last_of('/');
  for (char c : info.param.path.substr(slash == std::string::npos ? 0 : slash + 1))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ShapeSweep, ::testing::ValuesIn(SweptFiles()), SweptFileName);

// The two light-blue rectangles with black outlines of the drawn-shapes
// document and the light-blue ellipse over the second one, and the black
// border of the text box on page 1 of the various-features document, as
// looked at.
TEST(ShapePages, DrawnShapesMatchTheirFixture) {
  PL_CORPUS_FILE_OR_SKIP(input, "doc/poi__document__WithArtShapes.doc");
  ExpectRenderedPage(input, 1, std::string(PL_TEST_DATA_DIR) + "/doc/art-shapes-480x640.png", 300);
}

// The tiling-pattern areas of figure 1.10 (blue round the curve, red
// inside), drawn as 8 x 8 patterns, as looked at.
TEST(ShapePages, PdfTilingPatternsMatchTheirFixture) {
  PL_CORPUS_FILE_OR_SKIP(input, "pdf/pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf");
  ExpectRenderedPage(input, 23, std::string(PL_TEST_DATA_DIR) + "/pdf/geotopo-page23-480x640.png", 3000);
}

}  // namespace

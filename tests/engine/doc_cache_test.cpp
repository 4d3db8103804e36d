// The converted-document cache: pages asked six ahead of the one drawn, the
// last page for large numbers, a second document through the same engine
// and drawer, the finish-loading request, page numbers that name no page,
// files that cannot be read; and the viewer's road for a .doc whose loader
// the worker's idle loading requests drain.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/convert/doc_cache.h"
#include "engine_test_support.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/text_block.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/tree/doc_page.h"
#include "runtime/state/engine_state.h"
#include "support/doc_tree_builder.h"
#include "support/engine_heap_scope.h"

namespace {

constexpr int32_t kHeapBudget = 64 << 20;
// About the lines of one default page at the default size.
constexpr int kLinesPerPage = 50;

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "/doc_cache_" + name; }

std::string WriteFile(const std::string& name, const std::string& bytes) {
  std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The page's text blocks, one per line.
std::string PageText(const PageModelPage* page) {
  std::string out;
  for (uint32_t i = 0; page && i < page->records.Count(); i++) {
    if (page->records[i]->Tag() != kTagTextBlock) continue;
    const auto* block = static_cast<const TextBlockRecord*>(page->records[i]);
    for (uint32_t r = 0; r < block->runs.Count(); r++)
      for (uint32_t c = 0; c < block->runs[r]->chars.Count(); c++) {
        uint16_t u = block->runs[r]->chars[c];
        out += u < 128 ? char(u) : '?';
      }
    out += '\n';
  }
  return out;
}

std::string Numbered(int first, int count) {
  std::string s;
  for (int i = first; i < first + count; i++) s += "line " + std::to_string(i) + "\n";
  return s;
}

// A .doc source of numbered lines: each request brings the lines of the
// pages asked for (about kLinesPerPage a page) until its budget is spent,
// then marks the whole document loaded as the .doc reader does.
class LineSource : public DocSourceLoader {
 public:
  explicit LineSource(int total) : total_(total) {}
  int Load(DocEngine* engine, int32_t target) override {
    targets.push_back(target);
    DocNode* last = engine->FirstNode() ? engine->FirstNode()->LastInFlow() : nullptr;
    if (!last) return 0;
    int64_t want = target == kAllPages ? total_ : int64_t(target) * kLinesPerPage;
    if (want > total_) want = total_;
    for (; given_ < want; given_++)
      DocTreeBuilder::AddText(last->Frame(), u"line " + std::u16string(1, u'0' + given_ % 10) + u"\n");
    if (given_ >= total_) engine->loadAll = 1;
    return 1;
  }
  int HasMore() const override { return given_ < total_; }
  std::vector<int32_t> targets;

 private:
  int total_;
  int given_ = 0;
};

LineSource* g_source = nullptr;
int g_sourceLines = 0;
DocSourceLoader* MakeSource(DocEngine*, const char*) { return g_source = new LineSource(g_sourceLines); }

struct ConvertResult {
  int ok = 0;
  PageModelPage* page = nullptr;
};

class DocCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Cp949RegisterAcpCodec();
    g_EngineStatus = 1;
  }
  void TearDown() override {
    DocCacheRelease();
    delete document_;  // the caller's, as the engine object holds it
    DocEngineSetDocLoaderFactory(nullptr);
  }
  // Page n as page loading asks for it; the page is the test's.
  int Convert(const std::string& path, int32_t n, std::string* text = nullptr) {
    ConvertRequest request{};
    request.document = document_;
    request.status = 1;
    int ok = ConvertTextDocumentPage(path.c_str(), n, &request);
    if (ok) {
      EXPECT_TRUE(request.page);
      if (request.document != document_) {
        delete document_;
        document_ = request.document;
      }
      if (text) *text = PageText(request.page);
      delete request.page;
    }
    return ok;
  }
  DocEngine* Engine() { return g_DocCache ? g_DocCache->engine : nullptr; }
  int32_t Pages() { return Engine() ? Engine()->pages->PageCount() : 0; }

  EngineHeapScope heap_{kHeapBudget};
  PageModelDocument* document_ = nullptr;
};

TEST_F(DocCacheTest, AFreshDocumentIsAskedForSixPagesBeyondThePageDrawn) {
  g_sourceLines = 40 * kLinesPerPage;
  DocEngineSetDocLoaderFactory(MakeSource);
  std::string path = WriteFile("ahead.doc", "x");
  ASSERT_EQ(Convert(path, 3), 1);
  ASSERT_TRUE(g_source);
  // The open asks for six pages, page 3 for content up to page 9.
  ASSERT_GE(g_source->targets.size(), 2u);
  EXPECT_EQ(g_source->targets[0], kInitialPageTarget);
  EXPECT_EQ(g_source->targets.back(), 9);
  EXPECT_GE(Pages(), 9);
  EXPECT_LT(Pages(), 40);
  EXPECT_FALSE(DocIsFullyLoaded());
  EXPECT_FALSE(DocIsLoadAll());
  // A page within what was asked for asks for nothing more.
  size_t asked = g_source->targets.size();
  ASSERT_EQ(Convert(path, 2), 1);
  EXPECT_EQ(g_source->targets.size(), asked);

  // The idle loading request brings the rest and the document's page count
  // follows; then the cache counts as fully loaded.
  ASSERT_TRUE(document_);
  EXPECT_EQ(DocLoadMore(document_, kAllPages), 1);
  EXPECT_EQ(g_source->targets.back(), kAllPages);
  EXPECT_GE(Pages(), 39);
  EXPECT_EQ(int32_t(document_->info.pageCount), Pages());
  EXPECT_TRUE(DocIsFullyLoaded());
}

TEST_F(DocCacheTest, LargePageNumbersDrawTheLastPage) {
  // About twenty pages of numbered lines, read whole as plain text.
  std::string path = WriteFile("twenty.txt", Numbered(1, 20 * kLinesPerPage - 30));
  std::string first, last, past, top;
  ASSERT_EQ(Convert(path, 1, &first), 1);
  int32_t pages = Pages();
  ASSERT_GE(pages, 15);
  ASSERT_LT(pages, 50);
  EXPECT_TRUE(DocIsFullyLoaded());
  EXPECT_EQ(first.rfind("line 1\n", 0), 0u) << first;
  ASSERT_EQ(Convert(path, kDocCacheLastPage, &top), 1);
  ASSERT_EQ(Convert(path, pages, &last), 1);
  ASSERT_EQ(Convert(path, 50, &past), 1);
  EXPECT_NE(last.find("line " + std::to_string(20 * kLinesPerPage - 30) + "\n"), std::string::npos) << last;
  EXPECT_EQ(top, last);
  EXPECT_EQ(past, last);
  EXPECT_NE(first, last);
}

TEST_F(DocCacheTest, PageNumbersThatNameNoPageDrawNothing) {
  std::string path = WriteFile("short.txt", Numbered(1, 10));
  ASSERT_EQ(Convert(path, 1), 1);
  for (int32_t n : {0, -1, -0x7FFFFFFF - 1}) {
    g_EngineStatus = 1;
    EXPECT_EQ(Convert(path, n), 0) << n;
    // The engine's status stays 1, which page loading turns into 0.
    EXPECT_EQ(g_EngineStatus, 1) << n;
  }
  EXPECT_EQ(Convert(path, 0x7FFFFFFE), 1);
}

TEST_F(DocCacheTest, ASecondDocumentReusesTheEngineAndTheDrawer) {
  std::string one = WriteFile("one.txt", "first document\n");
  std::string two = WriteFile("two.txt", "second document\n");
  std::string text;
  ASSERT_EQ(Convert(one, 1, &text), 1);
  EXPECT_EQ(text, "first document\n");
  DocEngine* engine = Engine();
  DocPageDrawer* drawer = g_DocCache->drawer;
  EXPECT_TRUE(StrEqualsCString(&g_DocCache->cachePath, (one + ".krx").c_str()));

  ASSERT_EQ(DocCacheSetPath(g_DocCache, two.c_str()), 1);
  EXPECT_TRUE(StrEqualsCString(&g_DocCache->sourcePath, two.c_str()));
  EXPECT_TRUE(StrEqualsCString(&g_DocCache->cachePath, (two + ".krx").c_str()));
  ASSERT_EQ(DocCacheOpen(g_DocCache), 1);
  ASSERT_EQ(Convert(two, 1, &text), 1);
  EXPECT_EQ(text, "second document\n");
  EXPECT_EQ(Engine(), engine);
  EXPECT_EQ(g_DocCache->drawer, drawer);
  EXPECT_EQ(g_DocEngine, engine);
  // The same path again changes nothing.
  ASSERT_EQ(DocCacheSetPath(g_DocCache, two.c_str()), 1);
  EXPECT_EQ(Pages(), 1);
  // The cache path only names where a laid-out copy would go.
  EXPECT_FALSE(Exists(one + ".krx"));
  EXPECT_FALSE(Exists(two + ".krx"));
  EXPECT_EQ(DocCacheSetPath(g_DocCache, nullptr), 0);
}

TEST_F(DocCacheTest, FinishLoadingStopsTheSourceAndLaysOutWhatIsThere) {
  g_sourceLines = 100 * kLinesPerPage;
  DocEngineSetDocLoaderFactory(MakeSource);
  std::string path = WriteFile("stopped.doc", "x");
  ASSERT_EQ(Convert(path, 1), 1);
  size_t asked = g_source->targets.size();
  int32_t pages = Pages();
  // A relayout still pending from page 2 is carried to the end.
  Engine()->relayoutPage = 2;
  Engine()->layoutDone = 0;
  DocFinishLoading(1);
  EXPECT_TRUE(DocIsLoadAll());
  EXPECT_TRUE(DocIsFullyLoaded());
  EXPECT_EQ(Engine()->relayoutPage, 0);
  EXPECT_EQ(DocLoadMore(document_, 50), 1);
  std::string text;
  EXPECT_EQ(Convert(path, 30, &text), 1);
  EXPECT_EQ(g_source->targets.size(), asked);
  EXPECT_EQ(Pages(), pages);
  EXPECT_LT(Pages(), 30);
}

TEST_F(DocCacheTest, WithoutACacheEverythingCountsAsLoaded) {
  EXPECT_TRUE(DocIsFullyLoaded());
  EXPECT_TRUE(DocIsLoadAll());
  EXPECT_EQ(DocLoadMore(nullptr, 10), 0);
  DocFinishLoading(1);
  DocCacheRelease();
  EXPECT_EQ(g_DocCache, nullptr);
}

TEST_F(DocCacheTest, DocumentsThatCannotBeReadFailWithTheEngineStatus) {
  struct Case {
    std::string path;
    int32_t status;
  } cases[] = {
      {TempPath("missing.txt"), 1},            // page loading turns 1 into 0
      {WriteFile("empty.txt", ""), 1},
      {WriteFile("no-reader.doc", "x"), -3},   // no .doc loader installed
      {WriteFile("page.html", "<p>"), 1},      // kinds without a loader
  };
  for (const Case& c : cases) {
    g_EngineStatus = 1;
    EXPECT_EQ(Convert(c.path, 1), 0) << c.path;
    EXPECT_EQ(g_EngineStatus, c.status) << c.path;
    // The cache stays for the next request, which fails the same way.
    ASSERT_TRUE(g_DocCache) << c.path;
    EXPECT_EQ(Convert(c.path, 1), 0) << c.path;
    DocCacheRelease();
  }
}

}  // namespace

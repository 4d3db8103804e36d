// The converted-document cache: pages asked six ahead of the one drawn, the
// last page for large numbers, a second document through the same engine
// and drawer, the finish-loading request, page numbers that name no page,
// files that cannot be read; and the viewer's road for a .doc whose loader
// the worker's idle loading requests drain.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/convert/doc_cache.h"
#include "engine/event/headless_driver.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_settings.h"
#include "engine_test_support.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/text_block.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"
#include "support/corpus_file.h"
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

std::string Numbered(int first, int count) {
  std::string s;
  for (int i = first; i < first + count; i++) s += "line " + std::to_string(i) + "\n";
  return s;
}

// A .doc source of numbered lines: each request brings the lines of the
// pages asked for (about kLinesPerPage a page) until its budget is spent,
// then marks the whole document loaded as the .doc reader does. The
// targets asked for outlive the source, which the engine deletes once it is
// drained.

std::vector<int32_t> g_targets;
// Footnote references the source says it marked on its first request.
int32_t g_markedNotes = 0;
// The source sets loadAll with its last content, as the .doc reader does.
bool g_sourceMarksTheEnd = true;

class LineSource : public DocSourceLoader {
 public:
  explicit LineSource(int total) : total_(total) {}
  int Load(DocEngine* engine, int32_t target) override {
    if (g_targets.empty()) engine->notes.footnotes.settingsWord = g_markedNotes;
    g_targets.push_back(target);
    DocNode* last = engine->FirstNode() ? engine->FirstNode()->LastInFlow() : nullptr;
    if (!last) return 0;
    int64_t want = target == kAllPages ? total_ : int64_t(target) * kLinesPerPage;
    if (want > total_) want = total_;
    for (; given_ < want; given_++)
      DocTreeBuilder::AddText(last->Frame(), u"line " + std::u16string(1, u'0' + given_ % 10) + u"\n");
    if (given_ >= total_ && marksTheEnd) engine->loadAll = 1;
    return 1;
  }
  int HasMore() const override { return given_ < total_; }
  bool marksTheEnd = g_sourceMarksTheEnd;

 private:
  int total_;
  int given_ = 0;
};

int g_sourceLines = 0;
DocSourceLoader* MakeSource(DocEngine*, const char*) {
  g_targets.clear();
  return new LineSource(g_sourceLines);
}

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
  int Convert(const std::string& path, int32_t n) {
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
      delete request.page;
    }
    return ok;
  }
  DocEngine* Engine() { return g_DocCache ? g_DocCache->engine : nullptr; }
  // The number of the laid-out page drawn last.
  int32_t DrawnPage() { return g_DocCache && g_DocCache->drawer ? g_DocCache->drawer->pageNumber : 0; }
  static std::u16string Text(DocNode* n) { return n ? DocTreeBuilder::Text(n) : u""; }
  std::u16string FlowText() {
    std::u16string s;
    for (DocNode* n = Engine()->FirstNode(); n; n = n->NextInFlow()) s += Text(n);
    return s;
  }
  int32_t Pages() { return Engine() ? Engine()->pages->PageCount() : 0; }

  EngineHeapScope heap_{kHeapBudget};
  PageModelDocument* document_ = nullptr;
};

TEST_F(DocCacheTest, AFreshDocumentIsAskedForSixPagesBeyondThePageDrawn) {
  g_sourceLines = 40 * kLinesPerPage;
  DocEngineSetDocLoaderFactory(MakeSource);
  std::string path = WriteFile("ahead.doc", "x");
  ASSERT_EQ(Convert(path, 3), 1);
  // The open asks for six pages, page 3 for content up to page 9.
  ASSERT_GE(g_targets.size(), 2u);
  EXPECT_EQ(g_targets[0], kInitialPageTarget);
  EXPECT_EQ(g_targets.back(), 9);
  EXPECT_GE(Pages(), 9);
  EXPECT_LT(Pages(), 40);
  EXPECT_FALSE(DocIsFullyLoaded());
  EXPECT_FALSE(DocIsLoadAll());

  // The idle loading request brings the rest and the document's page count
  // follows; then the cache counts as fully loaded.
  ASSERT_TRUE(document_);
  EXPECT_EQ(DocLoadMore(document_, kAllPages), 1);
  EXPECT_EQ(g_targets.back(), kAllPages);
  EXPECT_GE(Pages(), 39);
  EXPECT_EQ(int32_t(document_->info.pageCount), Pages());
  EXPECT_TRUE(DocIsFullyLoaded());
}

TEST_F(DocCacheTest, NotePlacementFollowsTheReferencesTheSourceMarked) {
  DocEngineSetDocLoaderFactory(MakeSource);
  g_sourceLines = 10;
  for (int32_t marked : {2, 0}) {
    g_markedNotes = marked;
    std::string path = WriteFile("notes" + std::to_string(marked) + ".doc", "x");
    ASSERT_EQ(Convert(path, 1), 1) << marked;
    EXPECT_EQ(Engine()->footnotesOn, marked > 0 ? 1 : 0) << marked;
    DocCacheRelease();
  }
  g_markedNotes = 0;
}

TEST_F(DocCacheTest, ATextTooLargeForTheHeapFailsToRead) {
  std::string small = WriteFile("small.txt", Numbered(1, 100));
  std::string large = WriteFile("large.txt", std::string(3 << 20, 'a') + "\n");
  EngineHeapScope heap(4 << 20);
  // The heap holds the engine and a small text...
  ASSERT_EQ(Convert(small, 1), 1);
  DocCacheRelease();
  // ...but not the large one: its blocks are refused, no error is raised.
  KelTryFrame frame;
  int r = -1;
  kel_try(frame) { r = Convert(large, 1); }
  EXPECT_EQ(KelTryFailed(&frame), 0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g_EngineStatus, -1);  // out of memory
  DocCacheRelease();
  delete document_;
  document_ = nullptr;
}

TEST_F(DocCacheTest, LargePageNumbersDrawTheLastPage) {
  // About twenty pages of numbered lines, read whole as plain text.
  std::string path = WriteFile("twenty.txt", Numbered(1, 20 * kLinesPerPage - 30));
  ASSERT_EQ(Convert(path, 1), 1);
  EXPECT_EQ(DrawnPage(), 1);
  int32_t pages = Pages();
  ASSERT_GE(pages, 15);
  ASSERT_LT(pages, 50);
  EXPECT_TRUE(DocIsFullyLoaded());
  // The last page ends with the last line and the paragraph end.
  std::u16string lastPage;
  for (DocNode* n = Engine()->pages->PageAt(pages)->FirstNode(); n; n = n->NextInFlow()) lastPage += Text(n);
  ASSERT_GE(lastPage.size(), 10u);
  EXPECT_EQ(lastPage.substr(lastPage.size() - 10), u"line 970\n\n");
  struct Case {
    int32_t asked;
    int32_t drawn;
  } cases[] = {{kDocCacheLastPage, pages}, {50, pages}, {pages + 1, pages}, {0x7FFFFFFE, pages}, {2, 2}};
  for (const Case& c : cases) {
    ASSERT_EQ(Convert(path, c.asked), 1) << c.asked;
    EXPECT_EQ(DrawnPage(), c.drawn) << c.asked;
  }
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
}

TEST_F(DocCacheTest, ASecondDocumentReusesTheEngineAndTheDrawer) {
  std::string one = WriteFile("one.txt", "first document\n");
  std::string two = WriteFile("two.txt", "second document\n");
  ASSERT_EQ(Convert(one, 1), 1);
  EXPECT_EQ(FlowText(), u"first document\n\n");
  DocEngine* engine = Engine();
  DocPageDrawer* drawer = g_DocCache->drawer;
  EXPECT_TRUE(StrEqualsCString(&g_DocCache->cachePath, (one + ".krx").c_str()));

  ASSERT_EQ(DocCacheSetPath(g_DocCache, two.c_str()), 1);
  EXPECT_TRUE(StrEqualsCString(&g_DocCache->sourcePath, two.c_str()));
  EXPECT_TRUE(StrEqualsCString(&g_DocCache->cachePath, (two + ".krx").c_str()));
  ASSERT_EQ(DocCacheOpen(g_DocCache), 1);
  ASSERT_EQ(Convert(two, 1), 1);
  EXPECT_EQ(FlowText(), u"second document\n\n");
  EXPECT_EQ(Engine(), engine);
  EXPECT_EQ(g_DocCache->drawer, drawer);
  EXPECT_EQ(g_DocEngine, engine);
  // The same path again changes nothing.
  ASSERT_EQ(DocCacheSetPath(g_DocCache, two.c_str()), 1);
  EXPECT_EQ(FlowText(), u"second document\n\n");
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
  size_t asked = g_targets.size();
  int32_t pages = Pages();
  // A relayout still pending from page 2 is carried to the end.
  Engine()->relayoutPage = 2;
  Engine()->layoutDone = 0;
  DocFinishLoading(1);
  EXPECT_TRUE(DocIsLoadAll());
  EXPECT_TRUE(DocIsFullyLoaded());
  EXPECT_EQ(Engine()->relayoutPage, 0);
  EXPECT_EQ(DocLoadMore(document_, 50), 1);
  EXPECT_EQ(Convert(path, 30), 1);
  EXPECT_EQ(DrawnPage(), pages);
  EXPECT_EQ(g_targets.size(), asked);
  EXPECT_EQ(Pages(), pages);
  EXPECT_LT(Pages(), 30);
}

TEST_F(DocCacheTest, ASourceWithNothingLeftEndsTheLoading) {
  // The source runs dry without saying that the document is whole.
  g_sourceMarksTheEnd = false;
  DocEngineSetDocLoaderFactory(MakeSource);
  g_sourceLines = 30 * kLinesPerPage;
  std::string path = WriteFile("unmarked.doc", "x");
  ASSERT_EQ(Convert(path, 1), 1);
  EXPECT_FALSE(DocIsLoadAll());
  EXPECT_EQ(DocLoadMore(document_, kAllPages), 1);
  EXPECT_TRUE(DocIsFullyLoaded());
  size_t asked = g_targets.size();
  EXPECT_EQ(DocLoadMore(document_, kAllPages), 1);
  EXPECT_EQ(g_targets.size(), asked);
  g_sourceMarksTheEnd = true;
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
      {TempPath("missing.txt"), -4},           // a text that cannot be read
      {WriteFile("empty.txt", ""), -4},
      {WriteFile("no-reader.doc", "x"), -3},   // no .doc loader installed
      {WriteFile("page.html", "<p>"), 1},      // kinds without a loader; page loading turns 1 into 0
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

// The viewer's road: a .doc opens on its first page with the look-ahead's
// content, the idle ticks' loading requests drain the source, the page
// count follows, pages are cached once the document is whole, and the
// close releases the cache.
void RoadCallback(EngineNotice* n) {
  NoticeLog::Get().Record(n);
  HeadlessNoteTicks(n);
}

TEST(DocCacheRoad, IdleLoadingRequestsLoadTheRestOfADocument) {
  Cp949RegisterAcpCodec();
  NoticeLog::Get().Take();
  ASSERT_EQ(PostInitEvent(RoadCallback, 480, 640), kEventAccepted);
  g_sourceLines = 60 * kLinesPerPage;
  DocEngineSetDocLoaderFactory(MakeSource);
  std::string path = WriteFile("road.doc", "x");
  PostOpenEvent(RoadCallback, path.c_str());
  bool opened = false;
  for (int i = 0; i < 20000 && !opened; i++) {
    PostPlainEvent(RoadCallback, kEvTick);
    for (const SeenNotice& s : NoticeLog::Get().Take()) opened |= s.kind == kNoticeOpened;
  }
  ASSERT_TRUE(opened);
  EngineObject* obj = GetEngineObject();
  ASSERT_TRUE(obj && obj->document && g_DocCache);
  EXPECT_EQ(g_targets.front(), kInitialPageTarget);
  // The first page is not kept while the document still changes.
  EXPECT_EQ(PageTableHolds(obj, 1), 0);

  PumpTicks(RoadCallback, 20000, [] { return DocIsFullyLoaded() != 0; });
  PumpTicks(RoadCallback, 20000);
  EXPECT_TRUE(DocIsFullyLoaded());
  EXPECT_GE(g_DocCache->engine->pages->PageCount(), 59);
  EXPECT_EQ(g_ViewSettings.pageCount, uint32_t(g_DocCache->engine->pages->PageCount()));
  EXPECT_EQ(obj->document->info.pageCount, g_ViewSettings.pageCount);
  // A page past the end, as a remembered start page may ask, is the last
  // page and becomes the current one.
  int32_t last = g_DocCache->engine->pages->PageCount();
  ASSERT_TRUE(LoadPage(obj, uint32_t(last) + 20));
  EXPECT_EQ(obj->currentPage, uint32_t(last));
  EXPECT_EQ(PageTableHolds(obj, uint32_t(last)), 1);
  EXPECT_EQ(PageTableHolds(obj, uint32_t(last) + 20), 0);
  // Now a page shown goes into the page cache.
  PostPlainEvent(RoadCallback, kEvGoToPage, 0, 40);
  PumpTicks(RoadCallback, 20000);
  EXPECT_EQ(obj->currentPage, 40u);
  EXPECT_EQ(PageTableHolds(obj, 40), 1);

  PostPlainEvent(RoadCallback, kEvClose);
  PumpTicks(RoadCallback, 20000);
  EXPECT_EQ(g_DocCache, nullptr);
  DocEngineSetDocLoaderFactory(nullptr);
  PostPlainEvent(RoadCallback, kEvEnd, 1);
}

// A table row of one line of text is one line high (the file stores no cell
// margins above or below): the rows of the corpus table stand as far apart
// as two lines of the paragraph above it in the same face and size.
TEST(DocCacheRoad, ATableRowOfOneLineIsOneLineHigh) {
  PL_CORPUS_FILE_OR_SKIP(path, "doc/poi__document__simple-table.doc");
  Cp949RegisterAcpCodec();
  DocEngineSetDocLoaderFactory(nullptr);
  ASSERT_EQ(PostInitEvent(RoadCallback, 480, 640), kEventAccepted);
  PostOpenEvent(RoadCallback, path.c_str());
  PumpTicks(RoadCallback, 20000);
  EngineObject* obj = GetEngineObject();
  ASSERT_TRUE(obj && obj->page);
  std::map<std::u16string, int32_t> top;  // the bottom of each block's line box by its first words
  for (PageRecord* r : obj->page->records) {
    if (r->Tag() != kTagTextBlock) continue;
    const auto* b = static_cast<const TextBlockRecord*>(r);
    std::u16string text;
    for (const TextRun* run : b->runs)
      for (uint32_t k = 0; run && k < run->chars.Count(); k++) text += char16_t(run->chars[k]);
    top.emplace(text.substr(0, 8), b->y);
  }
  ASSERT_TRUE(top.count(u"This is ") && top.count(u"consisti") && top.count(u"Cell 1,1") && top.count(u"Cell 2,1"));
  const int32_t linePitch = top[u"consisti"] - top[u"This is "];
  const int32_t rowPitch = top[u"Cell 2,1"] - top[u"Cell 1,1"];
  EXPECT_GT(linePitch, 0);
  EXPECT_EQ(rowPitch, linePitch) << "a row of one line: the line, no margins above and below";
  PostPlainEvent(RoadCallback, kEvEnd, 1);
}

// The .doc road reaches the note labels: a footnote's and an endnote's
// references are labelled by their settings ("1)" and, in the file's lower
// roman kind, "i>") and raised above the line that holds them.
TEST(DocCacheRoad, NoteReferencesOfADocAreLabelledAndRaised) {
  PL_CORPUS_FILE_OR_SKIP(path, "doc/poi__document__footnote.doc");
  Cp949RegisterAcpCodec();
  DocEngineSetDocLoaderFactory(nullptr);
  ASSERT_EQ(PostInitEvent(RoadCallback, 480, 640), kEventAccepted);
  PostOpenEvent(RoadCallback, path.c_str());
  PumpTicks(RoadCallback, 20000);
  EngineObject* obj = GetEngineObject();
  ASSERT_TRUE(obj && obj->page);
  struct Block {
    std::u16string text;
    int32_t y;
  };
  std::vector<Block> blocks;
  for (PageRecord* r : obj->page->records) {
    if (r->Tag() != kTagTextBlock) continue;
    const auto* b = static_cast<const TextBlockRecord*>(r);
    std::u16string text;
    for (const TextRun* run : b->runs)
      for (uint32_t k = 0; run && k < run->chars.Count(); k++) text += char16_t(run->chars[k]);
    blocks.push_back({text, b->y});
  }
  size_t line = blocks.size();
  for (size_t k = 0; k < blocks.size(); k++)
    if (blocks[k].text.rfind(u"Test text", 0) == 0) line = k;
  ASSERT_LT(line + 2, blocks.size());
  // Bare numbers in the notes' formats: arabic footnotes, roman endnotes.
  EXPECT_EQ(blocks[line + 1].text, u"1");
  EXPECT_EQ(blocks[line + 2].text, u"i");
  EXPECT_LT(blocks[line + 1].y, blocks[line].y) << "the footnote reference is raised";
  EXPECT_LT(blocks[line + 2].y, blocks[line].y) << "the endnote reference is raised";
  PostPlainEvent(RoadCallback, kEvEnd, 1);
}

}  // namespace

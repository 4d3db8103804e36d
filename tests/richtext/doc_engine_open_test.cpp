// Opening documents into the engine: kinds from file names, the open by
// kind with the loaders this build lacks, plain text read whole (corpus
// texts end to end, files that cannot be read), a .doc loader installed at
// its registration point feeding pages on demand, and the defaults.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "graphics/text/cp949.h"
#include "ooxml/walks/part_walks.h"
#include "richtext/engine/doc_defaults.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/engine/font_catalogue.h"
#include "support/corpus_file.h"
#include "support/corpus_text.h"
#include "support/layout_fixture.h"

namespace {

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "/doc_engine_open_" + name; }

std::string WriteFile(const std::string& name, const std::string& bytes) {
  std::string path = TempPath(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

std::u16string FlowText(DocEngine* engine) {
  std::u16string s;
  for (DocNode* n = engine->FirstNode(); n; n = n->NextInFlow()) s += DocTreeBuilder::Text(n);
  return s;
}

TEST(DocEngineOpenTest, KindsFromFileNames) {
  struct Case {
    const char* path;
    int32_t kind;
  } cases[] = {
      {"/docs/REPORT.DOC", kDocKindDoc},     {"a.docx", kDocKindDocx},       {"a.docx.txt", kDocKindText},
      {"a.Txt", kDocKindText},               {"page.html", kDocKindHtml},    {"page.HTM", kDocKindHtml},
      {"inbox/note.sms", kDocKindHtml},      {"www.site.xyz", kDocKindHtml}, {"http://x/y.cgi", kDocKindHtml},
      {"www.site.txt", kDocKindText},        {"www.site.doc", kDocKindDoc},  {"a.mhtml", kDocKindMht},
      {"a.mht", kDocKindMht},                {"a.twp", kDocKindNative},      {"no_extension", kDocKindText},
      {"a.verylongextension", kDocKindText}, {"a.", kDocKindText},           {"", kDocKindText},
  };
  for (const Case& c : cases) EXPECT_EQ(DocKindFromFileName(c.path), c.kind) << c.path;
  EXPECT_EQ(DocKindFromFileName(nullptr), kDocKindText);
}

TEST(DocEngineOpenTest, KindsWithoutALoaderFailToOpen) {
  DocTreeBuilder b;
  for (int32_t kind : {kDocKindHtml, kDocKindSheet, kDocKindOther, kDocKindMht}) {
    b.engine->ResetPages(1);
    b.engine->ResetState(0);
    EXPECT_EQ(b.engine->OpenByKind("/nonexistent/x", kind), 0) << kind;
  }
  for (const char* name : {"page.html", "saved.mht", "www.example.com"}) {
    std::string path = WriteFile(name, "<p>text</p>\n");
    EXPECT_EQ(b.engine->Open(path.c_str(), 0), 0) << name;
    EXPECT_EQ(b.engine->openOption, -1) << name;
  }
}

TEST(DocEngineOpenTest, WordDocumentsWithoutTheirReadersAreUnsupported) {
  DocTreeBuilder b;
  DocEngineSetDocLoaderFactory(nullptr);
  std::string path = WriteFile("letter.doc", "not really a document");
  EXPECT_EQ(b.engine->Open(path.c_str(), 0), 0);
  EXPECT_EQ(b.engine->statusCode, -3);
  EXPECT_EQ(b.engine->openOption, -1);
  // A .docx that is no package is unreadable, and keeps no package.
  path = WriteFile("letter.docx", "not really a document");
  EXPECT_EQ(b.engine->Open(path.c_str(), 0), 0);
  EXPECT_EQ(b.engine->statusCode, -4);
  EXPECT_EQ(b.engine->package, nullptr);
  EXPECT_EQ(b.engine->openOption, -1);
  // A package opens and names its main part; the document still waits for
  // its reader.
  PL_CORPUS_FILE_OR_SKIP(docx, "docx/poi__document__headerFooter.docx");
  EXPECT_EQ(b.engine->Open(docx.c_str(), 0), 0);
  EXPECT_EQ(b.engine->statusCode, -3);
  ASSERT_NE(b.engine->package, nullptr);
  EXPECT_EQ(OoxmlHasMainPart(b.engine->package), 1);
}

TEST(DocEngineOpenTest, CorpusTextsOpenAsPlainTextAndLayOut) {
  PL_CORPUS_FILE_OR_SKIP(dir, "txt");
  DIR* d = opendir(dir.c_str());
  ASSERT_NE(d, nullptr) << dir;
  Cp949RegisterAcpCodec();
  int files = 0;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() < 4 || name.substr(name.size() - 4) != ".txt") continue;
    std::string path = dir + "/" + name;
    CorpusText text;
    ASSERT_TRUE(ReadCorpusText(path, &text)) << name;
    DocTreeBuilder b;
    LayoutMetricsScope metrics;
    DocEngine* engine = b.engine;
    EXPECT_EQ(DocKindFromFileName(path.c_str()), kDocKindText) << name;
    if (text.units.empty()) {
      EXPECT_EQ(engine->Open(path.c_str(), 0), 0) << name;
      continue;
    }
    // Texts in other encodings are refused rather than shown garbled.
    if (name.find("utf-8") != std::string::npos || name.find("iso-2022") != std::string::npos) {
      EXPECT_EQ(engine->Open(path.c_str(), 0), 0) << name;
      EXPECT_EQ(engine->statusCode, -3) << name;
      continue;
    }
    ASSERT_EQ(engine->Open(path.c_str(), 0), 1) << name;
    EXPECT_EQ(engine->statusCode, 1) << name;
    EXPECT_EQ(engine->documentKind, kDocKindText) << name;
    EXPECT_EQ(engine->loadAll, 1) << name;
    EXPECT_EQ(engine->pageExtentWidth, kA4WidthTwips + 80) << name;
    // The first two pages, then the rest, as the cache lays out ahead.
    engine->LayoutAllFrames();
    DocEngineLayoutUntilPage(engine, engine->FirstNode(), 2);
    EXPECT_GE(engine->pages->PageCount(), 1) << name;
    EXPECT_EQ(DocEngineLayoutFrom(engine, engine->FirstNode(), nullptr, 0, 0), nullptr) << name;
    int32_t pages = engine->pages->PageCount();
    EXPECT_GE(pages, 1) << name;
    for (DocNode* n = engine->FirstNode(); n; n = n->NextInFlow()) {
      ASSERT_TRUE(n->flags & kNodeCellXValid) << name;
      ASSERT_LE(n->Frame()->page->pageNumber, pages) << name;
    }
    EXPECT_EQ(engine->unplacedNodes, 0) << name;
    // The decoded text, then the paragraph end every new document has.
    EXPECT_EQ(FlowText(engine), text.expected + u"\n") << name;
    // Preparing a page of a fully laid-out text changes nothing.
    engine->PreparePage(1);
    EXPECT_EQ(engine->pages->PageCount(), pages) << name;
    files++;
  }
  closedir(d);
  EXPECT_GT(files, 10);
}

TEST(DocEngineOpenTest, PlainTextThatCannotBeReadFailsToOpen) {
  DocTreeBuilder b;
  std::string empty = WriteFile("empty.txt", "");
  EXPECT_EQ(b.engine->Open(empty.c_str(), 0), 0);
  EXPECT_EQ(b.engine->openOption, -1);
  EXPECT_EQ(b.engine->Open(TempPath("missing.txt").c_str(), 0), 0);
  // Larger than a 32-bit size can say (sparse: no blocks are written).
  std::string huge = TempPath("huge.txt");
  int fd = ::open(huge.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  bool sparse = ::ftruncate(fd, off_t(3) << 30) == 0;
  ::close(fd);
  if (sparse) {
    EXPECT_EQ(b.engine->Open(huge.c_str(), 0), 0);
  }
  ::unlink(huge.c_str());
  // UTF-8 Korean: CP949 would read other syllables out of its bytes.
  std::string utf8 = WriteFile("utf8.txt", "\xED\x95\x9C\xEA\xB8\x80 text\n");
  EXPECT_EQ(b.engine->Open(utf8.c_str(), 0), 0);
  EXPECT_EQ(b.engine->statusCode, -3);
  // The engine still opens a readable text afterwards, and its page 1
  // holds only what that text gives.
  std::string small = WriteFile("small.txt", "one\r\ntwo\n");
  EXPECT_EQ(b.engine->Open(small.c_str(), 0), 1);
  EXPECT_EQ(FlowText(b.engine), u"one\ntwo\n\n");
  EXPECT_EQ(b.engine->pages->PageCount(), 1);
}

// A source that gives a number of lines on each request until its budget
// is spent, appended behind the flow.
class LineSource : public DocSourceLoader {
 public:
  int Load(DocEngine* engine, int32_t target) override {
    calls++;
    lastTarget = target;
    DocNode* last = engine->FirstNode() ? engine->FirstNode()->LastInFlow() : nullptr;
    if (!last) return 0;
    for (int i = 0; i < kLinesPerLoad && left > 0; i++, left--)
      DocTreeBuilder::AddText(last->Frame(), u"a line of the document\n");
    status = statusToGive;
    return 1;
  }
  int HasMore() const override { return left > 0; }

  static constexpr int kLinesPerLoad = 120;
  int left = 0;
  int calls = 0;
  int32_t lastTarget = 0;
  int32_t statusToGive = 1;
};

LineSource* g_source = nullptr;
DocSourceLoader* MakeSource(DocEngine*, const char*) { return g_source; }

TEST(DocEngineOpenTest, InstalledDocLoaderFeedsPagesOnDemand) {
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  std::string path = WriteFile("loaded.doc", "x");
  g_source = new LineSource;
  g_source->left = 5000;
  g_source->statusToGive = 32;
  DocEngineSetDocLoaderFactory(MakeSource);
  ASSERT_EQ(b.engine->Open(path.c_str(), 0), 1);
  DocEngineSetDocLoaderFactory(nullptr);
  EXPECT_EQ(b.engine->pageTarget, kInitialPageTarget);
  EXPECT_EQ(g_source->lastTarget, kInitialPageTarget);
  EXPECT_TRUE((b.engine->flags & kEngineWordLoaded) == kEngineWordLoaded);
  EXPECT_EQ(b.engine->statusCode, 32);
  DocEngineLayoutFrom(b.engine, b.engine->FirstNode(), nullptr, 0, 0);
  int32_t before = b.engine->pages->PageCount();

  EXPECT_EQ(b.engine->LoadMorePages(20), 1);
  // (The layout clears pageTarget again when it reaches the end of the
  // content, so that the next page asks for more.)
  EXPECT_EQ(g_source->lastTarget, 20);
  EXPECT_GE(b.engine->pages->PageCount(), 20);
  EXPECT_GT(b.engine->pages->PageCount(), before);
  for (DocNode* n = b.engine->FirstNode(); n; n = n->NextInFlow()) ASSERT_TRUE(n->flags & kNodeCellXValid);

  // A source that runs dry ends the loading short of the target.
  EXPECT_EQ(b.engine->LoadMorePages(100000), 1);
  EXPECT_FALSE(g_source->HasMore());
  int calls = g_source->calls;
  EXPECT_LT(b.engine->pages->PageCount(), 100000);
  // Once everything is to be loaded, nothing more is asked.
  b.engine->loadAll = 1;
  EXPECT_EQ(b.engine->LoadMorePages(100001), 0);
  EXPECT_EQ(g_source->calls, calls);
  g_source = nullptr;  // the engine owns it
}

// A source that makes page 1 wide and adds a landscape page 2, appended
// (no page origin of its own) or inserted (arranged below page 1).
class PageSizeSource : public DocSourceLoader {
 public:
  explicit PageSizeSource(bool insert) : insert_(insert) {}
  int Load(DocEngine* engine, int32_t) override {
    DocPage* second = insert_ ? new DocPage : engine->pages->AppendPage();
    second->pageSize.width = 16838;
    second->pageSize.height = 11906;
    if (insert_ && !engine->pages->Insert(2, second)) delete second;
    engine->pages->PageAt(1)->pageSize.width = 20000;
    engine->pages->PageAt(1)->pageSize.height = 15840;
    return 1;
  }
  int HasMore() const override { return 0; }

 private:
  bool insert_;
};

bool g_insertPage = false;
DocSourceLoader* MakePageSizeSource(DocEngine*, const char*) { return new PageSizeSource(g_insertPage); }

// After an open the view's extent holds every laid-out page at its origin,
// 40 twips beyond its right and bottom edges; a page without an origin of
// its own stands at page 1's.
TEST(DocEngineOpenTest, TheOpenSetsTheViewsExtentOverThePagesItLoaded) {
  struct Case {
    bool insert;
    int32_t width, height;
  } cases[] = {
      {false, 40 + 20000 + 40, 40 + 15840 + 40},
      {true, 40 + 20000 + 40, 40 + 16838 + 80 + 11906 + 40},  // arranged below A4 page 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.insert);
    DocTreeBuilder b;
    LayoutMetricsScope metrics;
    std::string path = WriteFile("sizes.doc", "x");
    g_insertPage = c.insert;
    DocEngineSetDocLoaderFactory(MakePageSizeSource);
    ASSERT_EQ(b.engine->Open(path.c_str(), 0), 1);
    DocEngineSetDocLoaderFactory(nullptr);
    ASSERT_EQ(b.engine->pages->PageCount(), 2);
    EXPECT_EQ(b.engine->view.canvasWidth, c.width);
    EXPECT_EQ(b.engine->view.canvasHeight, c.height);
  }
}

TEST(DocEngineOpenTest, DefaultsShapeTheFirstPageAndFormats) {
  DocTreeBuilder b;
  DocDefaults defaults;
  defaults.pageSize = {12240, 15840, 1, 0};
  defaults.alternateSetups = 1;
  defaults.oddSetupChoice = 1;
  defaults.firstPageSetup.leftMargin = 111;
  defaults.secondPageSetup.leftMargin = 222;
  defaults.charFormat.eastAsianSize = 300;
  defaults.compatFlag = 1;
  StrAssignCString(&defaults.fontName, "Gulim");
  // A catalogue that lacks the name: the default face stands in.
  uint8_t records[2 * kFontRecordSize] = {};
  FontRecordSetName(records, reinterpret_cast<const uint16_t*>(u"Arial"), -1);
  FontRecordSetName(records + kFontRecordSize, reinterpret_cast<const uint16_t*>(kDefaultFontFace), -1);
  FontCatalogue catalogue{records, 2};
  g_DocDefaults = &defaults;
  g_FontCatalogue = &catalogue;
  b.engine->ResetPages(1);
  b.engine->ResetState(0);
  g_DocDefaults = nullptr;
  g_FontCatalogue = nullptr;

  DocEngine* e = b.engine;
  DocPage* page = e->pages->PageAt(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->pageSize.width, 12240);
  EXPECT_EQ(page->setup.leftMargin, 111);
  ASSERT_EQ(e->readerPages->PageCount(), 2);
  EXPECT_EQ(e->readerPages->PageAt(1)->setup.leftMargin, 111);
  EXPECT_EQ(e->readerPages->PageAt(2)->setup.leftMargin, 222);
  EXPECT_EQ(e->pageExtentWidth, 12240 + 80);
  EXPECT_EQ(e->pageExtentHeight, 15840 + 80);
  EXPECT_TRUE(e->flags & kEngineCompatFlag);
  EXPECT_FALSE(e->flags & kEngineWideLayout);
  EXPECT_EQ(FormatTableAt(&e->charFormats, 0)->eastAsianSize, 300);
  ASSERT_EQ(e->fonts.Count(), 1);
  uint16_t name[kFontRecordNameUnits + 1];
  EXPECT_EQ(e->fonts.Name(FormatTableAt(&e->charFormats, 0)->latinFont, name, kFontRecordNameUnits + 1), 15);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(name)), u"Times New Roman");
  // The first page's column holds one paragraph end; the frames are numbered.
  DocNode* first = e->FirstNode();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(DocTreeBuilder::Text(first), u"\n");
  EXPECT_EQ(page->flowFrames->First()->id, 1);
  EXPECT_EQ(e->pageId, -1);
  EXPECT_EQ(e->layoutDone, 1);
  EXPECT_EQ(e->loadAll, 0);
}

TEST(DocEngineOpenTest, MarkParagraphsFollowsParagraphEnds) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage(1);
  // "one " and "two\n" are one paragraph cut into two nodes.
  auto nodes = DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"solo\n");
  DocNode* head = new DocNode;
  head->EnsureCells();
  for (char16_t c : std::u16string(u"one ")) {
    DocCell cell = {0, uint16_t(c)};
    DocCellArrayAppend(head->cells, &cell);
  }
  DocTreeBuilder::Column(page, 0)->NodeList()->Append(head);
  auto tail = DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"two\n");
  for (DocNode* n : {nodes[0], head, tail[0]}) n->flags |= kNodeStartsParagraph | kNodeEndsParagraph;
  b.engine->MarkParagraphs(nullptr);
  EXPECT_EQ(nodes[0]->flags & 0xC0, 0xC0u);
  EXPECT_EQ(head->flags & 0xC0, uint32_t(kNodeStartsParagraph));
  EXPECT_EQ(tail[0]->flags & 0xC0, uint32_t(kNodeEndsParagraph));
}

}  // namespace

namespace {

// A plain text of many short lines opened and laid out whole.
struct OpenedText {
  explicit OpenedText(int lines) {
    std::string text;
    for (int i = 0; i < lines; i++) text += "line " + std::to_string(i) + "\n";
    path = WriteFile("lines" + std::to_string(lines) + ".txt", text);
    ok = b.engine->Open(path.c_str(), 0);
    engine = b.engine;
  }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  std::string path;
  int ok = 0;
  DocEngine* engine = nullptr;
};

TEST(DocEngineOpenTest, PageRangesContinueAPendingRelayoutToTheEnd) {
  OpenedText doc(600);
  ASSERT_EQ(doc.ok, 1);
  DocEngine* e = doc.engine;
  // A header on page 1 is laid out with the frames, once.
  DocFrame* header = DocTreeBuilder::AddMarginFrame(e->pages->PageAt(1), kFrameHeader);
  RectSet(&header->rect, 1701, 500, 10205, 1100);
  auto headerNodes = DocTreeBuilder::AddText(header, u"running head\n");
  e->LayoutAllFrames();
  EXPECT_TRUE(header->flags & kFrameLaidOut);
  EXPECT_TRUE(headerNodes[0]->flags & kNodeCellXValid);
  DocEngineLayoutFrom(e, e->FirstNode(), nullptr, 0, 0);
  int32_t pages = e->pages->PageCount();
  ASSERT_GE(pages, 8);

  // Fully loaded and laid out: nothing runs.
  e->relayoutPage = 1;
  e->ProcessPageRange(1, 2);
  EXPECT_EQ(e->relayoutPage, 1);

  // Nothing changed: the walk finds the lines as they were and ends it.
  e->loadAll = 0;
  e->layoutDone = 0;
  e->ProcessPageRange(1, 2);
  EXPECT_EQ(e->relayoutPage, 0);
  EXPECT_EQ(e->layoutDone, 1);

  // Twenty lines more at the start move every line after them.
  DocFrame* column = e->pages->PageAt(1)->flowFrames->First();
  auto added = DocTreeBuilder::AddText(column, std::u16string(20, u'\n'));
  for (DocNode* n : added) column->NodeList()->Unlink(n);
  for (auto it = added.rbegin(); it != added.rend(); ++it) column->NodeList()->Prepend(*it);
  e->relayoutPage = 1;
  e->layoutDone = 0;
  e->ProcessPageRange(1, 2);
  EXPECT_EQ(e->relayoutPage, 3);
  EXPECT_EQ(e->layoutDone, 0);
  e->PreparePage(5);  // continues from the pending page
  EXPECT_EQ(e->relayoutPage, 6);
  e->PreparePage(5);  // nothing pending before page 5, and pages follow it
  EXPECT_EQ(e->layoutDone, 0);
  e->ProcessPageRange(6, pages + 1);
  EXPECT_EQ(e->layoutDone, 1);
  EXPECT_EQ(e->relayoutPage, 0);
  EXPECT_GE(e->pages->PageCount(), pages);
  for (DocNode* n = e->FirstNode(); n; n = n->NextInFlow()) ASSERT_TRUE(n->flags & kNodeCellXValid);
  EXPECT_EQ(e->FirstNode()->NextInFlow(), added[1]);
}

}  // namespace

namespace {

// A sysfs file reports a size of a page and reads far less, as a file that
// shrank between its size and its read does.
TEST(DocEngineOpenTest, AFileShorterThanItsSizeGivesWhatItHolds) {
  const char* path = "/sys/devices/system/cpu/online";
  FILE* f = std::fopen(path, "rb");
  if (!f) GTEST_SKIP() << "no " << path;
  char bytes[256];
  size_t n = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  ASSERT_GT(n, 0u);
  std::u16string expected(bytes, bytes + n);
  DocTreeBuilder b;
  ASSERT_EQ(b.engine->Open(path, 0), 1);
  EXPECT_EQ(FlowText(b.engine), expected + u"\n");
}

}  // namespace

namespace {

TEST(DocEngineOpenTest, PercentScaling) {
  struct Case {
    int32_t value, percent;
    uint16_t result;
  } cases[] = {
      {240, 0, 240}, {240, 100, 240}, {240, 81, 194}, {240, 200, 480},
      {70000, 100, uint16_t(70000)},  // unchanged, then cut to 16 bits
      {2000000000, 400, 0xFFFF},      // the product saturates instead of overflowing
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyPercent(c.value, c.percent), c.result) << c.value << " " << c.percent;
  EXPECT_EQ(DefaultTextScale(), 100);
}

}  // namespace

namespace {

TEST(DocEngineOpenTest, DisplayNumbersComeFromTheDefaultsSectionRecords) {
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocDefaults defaults;
  // Numbering starts at 1 on page 3 and runs to the end.
  defaults.sections.records[0].firstPage = 3;
  defaults.sections.records[0].pageCount = 0;
  defaults.sections.records[0].firstNumber = 1;
  std::string text;
  for (int i = 0; i < 300; i++) text += "numbered line\n";
  std::string path = WriteFile("numbered.txt", text);
  g_DocDefaults = &defaults;
  ASSERT_EQ(b.engine->Open(path.c_str(), 0), 1);
  g_DocDefaults = nullptr;
  DocEngineLayoutFrom(b.engine, b.engine->FirstNode(), nullptr, 0, 0);
  int32_t pages = b.engine->pages->PageCount();
  ASSERT_GE(pages, 4);
  struct Case {
    int32_t page, shown;
  } cases[] = {{0, 0}, {-1, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {pages, pages - 2}, {pages + 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(b.engine->DisplayPageNumber(c.page), c.shown) << c.page;
  // With one page list every page shows its own number.
  b.engine->flags |= kEngineFramesLocal;
  EXPECT_EQ(b.engine->DisplayPageNumber(2), 2);
}

}  // namespace

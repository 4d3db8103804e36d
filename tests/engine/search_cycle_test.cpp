// Finding text across pages and selecting words, driven through the event
// interface on page files the tests write: the pages the cycle visits, its
// results and notices, the zoom and scroll that follow a hit, the marks and
// the pixels at the hit, cancelling, and the selected word's text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/event/engine_globals.h"
#include "engine/view/search_cycle.h"
#include "engine/view/view_settings.h"
#include "engine_test_support.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/text/text_runs.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/text_block.h"
#include "support/corpus_file.h"
#include "support/krx_text_pages.h"
#include "support/binary_dir.h"
#include "support/png_rgb.h"

namespace {

struct Frame {
  int32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;
  uint16_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct Seen {
  std::vector<Frame> frames;
  std::vector<int32_t> searchTypes;    // every search notice's type, in order
  std::vector<int32_t> pagesSearched;  // the page of each progress notice
  std::vector<std::string> selected;   // the text of each selection notice
  std::vector<int32_t> selectedLength;
};
Seen g_Seen;

void Callback(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick) {
    auto* f = static_cast<EngineFrame*>(n->data);
    if (!f->pixels) return;
    Frame fr;
    fr.width = f->width;
    fr.height = f->height;
    fr.pixels.assign(f->pixels, f->pixels + size_t(f->width) * size_t(f->height));
    g_Seen.frames.push_back(fr);
  } else if (n->kind == kNoticeSearch) {
    auto* d = static_cast<NoticeSearchData*>(n->data);
    g_Seen.searchTypes.push_back(d->type);
    if (d->type == kSearchNoticeProgress) g_Seen.pagesSearched.push_back(d->a);
  } else if (n->kind == kNoticeTextSelect) {
    auto* d = static_cast<NoticeSelectionData*>(n->data);
    g_Seen.selected.push_back(d->text ? std::string(d->text) : std::string());
    g_Seen.selectedLength.push_back(d->length);
  }
}

void Pump() { PumpTicks(Callback, 20000); }

const uint16_t kTeal = PixelFromBytes(0, 150, 150);
// An entry's number stands 12 bytes before its stored bytes (kind, flag,
// number, stored size, length).
constexpr uint32_t kEntryNumberFromData = 12;

class SearchCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Seen = Seen{};
    ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
  }
  void TearDown() override { PostPlainEvent(Callback, kEvEnd, 1); }

  // Each test writes a file of its own: the suite's tests run side by side.
  void Open(const std::vector<KrxTextPage>& pages) {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = ::testing::TempDir() + "/" + t->test_suite_name() + "." + t->name() + ".krx";
    ASSERT_EQ(WriteKrxTextPages(path, pages), 1);
    PostOpenEvent(Callback, path.c_str());
    Pump();
    ASSERT_NE(GetEngineObject(), nullptr);
    ASSERT_FALSE(g_Seen.frames.empty());
  }
  // One search event through to its result: the result notice's type.
  int32_t Search(const char* text, uint32_t wholeWord = 0, uint32_t matchCase = 0, uint32_t up = 0) {
    g_Seen.searchTypes.clear();
    g_Seen.pagesSearched.clear();
    EXPECT_EQ(PostSearchEvent(Callback, text, wholeWord, matchCase, up), kEventAccepted);
    Pump();
    return g_Seen.searchTypes.empty() ? -999 : g_Seen.searchTypes.back();
  }
  void Step(uint16_t code, uint16_t v = 0, int32_t a = 0) {
    PostPlainEvent(Callback, code, v, a);
    Pump();
  }
  static ViewInfo Info() {
    ViewInfo info{};
    EngineGetViewInfo(&info);
    return info;
  }
  // The share of the hit's pixels in the last frame that carry the current
  // hit's colour (the rest are the glyphs drawn over it).
  static double TealShare(const int32_t rect[4]) { return ColourShare(rect, kTeal); }
  static double ColourShare(const int32_t rect[4], uint16_t colour) {
    const Frame& f = g_Seen.frames.back();
    int teal = 0, all = 0;
    for (int32_t y = rect[1]; y < rect[1] + rect[3]; ++y)
      for (int32_t x = rect[0]; x < rect[0] + rect[2]; ++x) {
        if (x < 0 || y < 0 || x >= f.width || y >= f.height) continue;
        ++all;
        teal += f.At(x, y) == colour;
      }
    return all ? double(teal) / all : 0.0;
  }
};

KrxTextPage Lines(std::vector<std::u16string> lines) {
  KrxTextPage p;
  p.lines = std::move(lines);
  return p;
}

std::vector<KrxTextPage> FivePagesNeedleOnTwo() {
  std::vector<KrxTextPage> pages;
  for (int i = 1; i <= 5; ++i)
    pages.push_back(Lines({u"page text", i == 2 ? u"a needle here" : u"nothing to find"}));
  return pages;
}

TEST_F(SearchCycle, WrapsAroundShowsTheHitThenPassesTheDocument) {
  Open(FivePagesNeedleOnTwo());
  Step(kEvGoToPage, 0, 4);
  ASSERT_EQ(Info().pageShown, 4);

  EXPECT_EQ(Search("needle"), 1);
  EXPECT_EQ(g_Seen.searchTypes.front(), kSearchNoticeStarted);
  EXPECT_EQ(g_Seen.pagesSearched, (std::vector<int32_t>{4, 5, 1, 2}));
  EXPECT_EQ(Info().pageShown, 2);
  EngineObject* obj = GetEngineObject();
  EXPECT_EQ(obj->searchState, 1);
  EXPECT_EQ(obj->searchStartPage, 4);
  EXPECT_STREQ(obj->lastSearchText, "needle");
  int32_t rect[4];
  ASSERT_EQ(SearchHitInFrame(obj, rect), 1);
  EXPECT_GT(rect[2], 0);
  EXPECT_GT(TealShare(rect), 0.3) << "the current hit is drawn in its colour";
  EXPECT_EQ(g_Engine.searchState, kSearchEnded);

  // No further hit: back at the start page, the document was passed.
  EXPECT_EQ(Search("needle"), kFindPassedDocument);
  EXPECT_EQ(g_Seen.pagesSearched, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Info().pageShown, 2);
  EXPECT_EQ(obj->searchState, 2);
  EXPECT_EQ(obj->searchStartPage, 0);
  EXPECT_EQ(SearchHitInFrame(obj, rect), 0) << "the marks are gone";

  // The next search starts on the next page and finds the hit again.
  EXPECT_EQ(Search("needle"), 1);
  EXPECT_EQ(g_Seen.pagesSearched, (std::vector<int32_t>{3, 4, 5, 1, 2}));
  EXPECT_EQ(Info().pageShown, 2);
}

TEST_F(SearchCycle, BackwardFromPageOneGoesOnAtTheLastPage) {
  std::vector<KrxTextPage> pages = FivePagesNeedleOnTwo();
  pages[4] = Lines({u"needle needle"});
  Open(pages);
  EXPECT_EQ(Search("needle", 0, 0, 1), 1);
  EXPECT_EQ(g_Seen.pagesSearched, (std::vector<int32_t>{1, 5}));
  EngineObject* obj = GetEngineObject();
  EXPECT_EQ(obj->currentPage, 5u);
  EXPECT_EQ(obj->document->search.hitPos, 7) << "the last occurrence comes first going back";
  EXPECT_EQ(Search("needle", 0, 0, 1), 1);
  EXPECT_EQ(obj->document->search.hitPos, 0);
  EXPECT_EQ(Search("needle", 0, 0, 1), 1);
  EXPECT_EQ(obj->currentPage, 2u);
}

TEST_F(SearchCycle, OverlappingOccurrencesInTurnAndNoneAsAWholeWord) {
  Open({Lines({u"aaaa"})});
  EngineObject* obj = GetEngineObject();
  for (int32_t offset : {0, 1, 2}) {
    EXPECT_EQ(Search("aa"), 1) << offset;
    EXPECT_EQ(obj->document->search.hitPos, offset);
  }
  EXPECT_EQ(Search("aa"), kFindPassedDocument);
  EXPECT_EQ(Search("aa", 1), 0) << "no delimiters around any occurrence";
  EXPECT_EQ(obj->searchState, 0);
}

// In the page layout and in the text layout (whose wrapped runs highlight
// the current hit in the text runs' colour).
TEST_F(SearchCycle, HitBelowTheViewIsShownAtFullZoomAndScrolledIntoView) {
  KrxTextPage page;
  for (int i = 0; i < 120; ++i)
    page.lines.push_back(i == 110 ? u"here is the hidden word of the page" : u"a filler line of the page text");
  page.height = 120 * kKrxLineHeight + 1440;
  Open({page});
  for (bool textLayout : {false, true}) {
    if (textLayout) Step(kEvTextLayout);
    Step(kEvZoomPercent, 75);
    EngineObject* obj = GetEngineObject();
    ASSERT_EQ(obj->viewFlags & kViewTextLayout, textLayout ? kViewTextLayout : 0);
    ASSERT_LE(obj->zoom, 75);
    EXPECT_EQ(Search("hidden"), 1);
    EXPECT_EQ(obj->zoom, 100);
    EXPECT_GT(obj->scrollY, 0);
    int32_t rect[4];
    ASSERT_EQ(SearchHitInFrame(obj, rect), 1);
    EXPECT_GE(rect[1], 0);
    EXPECT_LE(rect[1] + rect[3], 640) << "the hit lies on the screen";
    uint16_t colour = textLayout ? PixelFromPacked(kTextRunSecondHighlight) : kTeal;
    EXPECT_GT(ColourShare(rect, colour), 0.25) << (textLayout ? "text" : "page") << " layout";
    ClearSearch(obj);
  }
}

TEST_F(SearchCycle, CancelStopsAfterTheCurrentPageAndReturnsToIt) {
  std::vector<KrxTextPage> pages(300, Lines({u"plain words only"}));
  pages.back() = Lines({u"the last needle"});
  Open(pages);
  ASSERT_EQ(PostSearchEvent(Callback, "needle"), kEventAccepted);
  for (int i = 0; i < 50 && g_Seen.pagesSearched.size() < 2; ++i) PostPlainEvent(Callback, kEvTick);
  ASSERT_TRUE(SearchRunning());
  PostPlainEvent(Callback, kEvCancelSearch);
  Pump();
  EXPECT_FALSE(SearchRunning());
  EXPECT_LT(g_Seen.pagesSearched.size(), 300u) << "the walk stopped";
  EXPECT_EQ(g_Seen.searchTypes.back(), kSearchNoticeError);
  EngineObject* obj = GetEngineObject();
  EXPECT_EQ(obj->currentPage, 1u);
  EXPECT_EQ(Info().pageShown, 1);
  EXPECT_EQ(obj->searchStartPage, 0);
  EXPECT_EQ(obj->lastSearchText[0], 0);
  EXPECT_EQ(obj->document->search.direction, kSearchFresh);
}

TEST_F(SearchCycle, SearchTextsThatFindNothingEndCleanly) {
  Open({Lines({u"some text, and more: here"}), Lines({u"\uD55C\uAE00 page"})});
  std::string longest(127, 'x');
  struct Case {
    std::string text;
    uint32_t wholeWord;
    int32_t result;
  } cases[] = {
      {",", 1, 0},                   // delimiters only: never a whole word
      {longest, 0, 0},               // the longest text that travels
      {"\xC7\xD1\xB1\xDB", 0, 1},    // not UTF-8: read in code page 949
      {"\xED\x95\x9C\xEA\xB8\x80", 0, 1},  // the same word in UTF-8
      {"\xFF\xFE\xFF", 0, 0},     // bytes no code page reads
  };
  for (const Case& c : cases) {
    ClearSearch(GetEngineObject());
    EXPECT_EQ(Search(c.text.c_str(), c.wholeWord), c.result) << c.text;
    EXPECT_EQ(g_Engine.searchState, kSearchEnded);
  }
}

TEST_F(SearchCycle, PagesThatFailToLoadArePassedOver) {
  std::vector<KrxTextPage> pages = FivePagesNeedleOnTwo();
  pages[1] = Lines({u"nothing here"});
  pages[4] = Lines({u"the needle at last"});
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string path = ::testing::TempDir() + "/SearchCycle." + t->name() + ".krx";
  ASSERT_EQ(WriteKrxTextPages(path, pages), 1);
  // Page 3's entry renumbered as a resident page: the file holds no page 3.
  PageFile* pf = PageFileOpen(path.c_str(), 0);
  ASSERT_NE(pf, nullptr);
  PmArray<PageFileEntryInfo> entries;
  PageFileListEntries(pf, &entries);
  delete pf;
  uint32_t at = 0;
  for (const PageFileEntryInfo& e : entries)
    if (e.kind == kEntryPage && e.number == 3) at = e.offset - kEntryNumberFromData;
  ASSERT_GT(at, 0u);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    const char zero[4] = {0, 0, 0, 0};
    f.write(zero, sizeof zero);
  }
  PostOpenEvent(Callback, path.c_str());
  Pump();
  ASSERT_NE(GetEngineObject(), nullptr);
  EXPECT_EQ(Search("needle"), 1);
  EXPECT_EQ(g_Seen.pagesSearched, (std::vector<int32_t>{1, 2, 4, 5}));
  EXPECT_EQ(GetEngineObject()->currentPage, 5u);
}

TEST_F(SearchCycle, PictureDocumentsAreNotSearched) {
  FakeDocument doc;
  doc->docClass = kDocClassPicture;
  EXPECT_EQ(FindText(doc.get(), "x", 0, 0, 0, nullptr), 0);
}

class WordSelection : public SearchCycle {
 protected:
  void Select(uint16_t mode, int32_t forward, int32_t x = 0, int32_t y = 0) {
    PostPlainEvent(Callback, kEvTextSelect, mode, forward, x, y);
    Pump();
  }
};

TEST_F(WordSelection, StepsWordByWordAndHandsTheTextOverInCodePage949) {
  Open({Lines({u"one two", u"well-known \uD55C\uAE00"})});
  for (int i = 0; i < 5; ++i) Select(1, 1);
  ASSERT_EQ(g_Seen.selected.size(), 5u);
  EXPECT_EQ(g_Seen.selected, (std::vector<std::string>{"one", "two", "well", "known", "\xC7\xD1\xB1\xDB"}));
  EXPECT_EQ(g_Seen.selectedLength, (std::vector<int32_t>{3, 3, 4, 5, 4}));
  EngineObject* obj = GetEngineObject();
  EXPECT_EQ(obj->selectedText[obj->selectedTextLength], 0) << "the text keeps its ending zero byte";
  size_t frames = g_Seen.frames.size();
  Select(1, 1);
  EXPECT_EQ(g_Seen.frames.size(), frames) << "no further word: no frame";
  Select(1, 0);
  EXPECT_EQ(g_Seen.selected.back(), "known") << "stepping back";
}

TEST_F(WordSelection, ATapSelectsTheWordUnderItAndNothingBetweenWords) {
  Open({Lines({u"one       two"})});
  Select(1, 1);
  Select(1, 1);
  ASSERT_EQ(g_Seen.selected.back(), "two");
  EngineObject* obj = GetEngineObject();
  int32_t two[4];
  ASSERT_EQ(SearchHitInFrame(obj, two), 1);
  Select(0, 0);  // selection off: marks cleared
  int32_t none[4];
  EXPECT_EQ(SearchHitInFrame(obj, none), 0);
  Select(1, 1, two[0] + two[2] / 2, two[1] + two[3] / 2);
  EXPECT_EQ(g_Seen.selected.back(), "two");
  int32_t again[4];
  ASSERT_EQ(SearchHitInFrame(obj, again), 1);
  EXPECT_EQ(again[0], two[0]);
  size_t frames = g_Seen.frames.size();
  Select(1, 1, two[0] - 20, two[1] + two[3] / 2);  // in the spaces before it
  EXPECT_EQ(g_Seen.frames.size(), frames) << "nothing selected";
}

struct FoundHit {
  int32_t page;
  int32_t rect[4];
};

// Runs the front end with --find: its hit lines and its whole output.
std::vector<FoundHit> RunFind(const std::string& file, const std::string& text, const std::string& out,
                              const std::string& extra, std::string* log) {
  std::string cmd = "rm -rf '" + out + "' && '" + BinaryDir() + "/paperlantern-render' " + extra + " --find '" +
                    text + "' --out '" + out + "' '" + file + "' 2>&1";
  std::vector<FoundHit> hits;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
      *log += line;
      FoundHit h{};
      if (std::sscanf(line, "hit: page %d %d,%d,%d,%d", &h.page, &h.rect[0], &h.rect[1], &h.rect[2], &h.rect[3]) == 5)
        hits.push_back(h);
    }
    pclose(p);
  }
  return hits;
}

double TealShareInPng(const std::string& path, const int32_t rect[4]) {
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> rgb;
  if (!ReadRgb(path, &w, &h, &rgb)) return 0.0;
  int teal = 0, all = 0;
  for (int32_t y = rect[1]; y < rect[1] + rect[3]; ++y)
    for (int32_t x = rect[0]; x < rect[0] + rect[2]; ++x) {
      if (x < 0 || y < 0 || uint32_t(x) >= w || uint32_t(y) >= h) continue;
      const uint8_t* p = &rgb[(size_t(y) * w + size_t(x)) * 3];
      ++all;
      teal += p[0] < 8 && p[1] > 140 && p[1] < 160 && p[2] > 140 && p[2] < 160;
    }
  return all ? double(teal) / all : 0.0;
}

TEST_F(SearchCycle, FrontEndPrintsEveryHitWhereTheFrameShowsIt) {
  std::string file = ::testing::TempDir() + "/find_front_end.krx";
  ASSERT_EQ(WriteKrxTextPages(file, {Lines({u"a cat and", u"another cat"}), Lines({u"dogs only"}),
                                     Lines({u"the last cat"})}),
            1);
  for (const char* turn : {"", "--rotate 90"}) {
    std::string out = file + (*turn ? ".turned" : ".out");
    std::string log;
    std::vector<FoundHit> hits = RunFind(file, "cat", out, turn, &log);
    ASSERT_EQ(hits.size(), 3u) << log;
    EXPECT_EQ(hits[0].page, 1);
    EXPECT_EQ(hits[1].page, 1);
    EXPECT_EQ(hits[2].page, 3);
    EXPECT_NE(log.find("status: 1 (ok)"), std::string::npos) << log;
    for (size_t i = 0; i < hits.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/hit-%03zu.png", i + 1);
      EXPECT_GT(TealShareInPng(out + name, hits[i].rect), 0.3) << turn << " hit " << i + 1;
    }
  }
  std::string log;
  EXPECT_TRUE(RunFind(file, "zebra", file + ".none", "", &log).empty());
  EXPECT_NE(log.find("status: 1 (ok)"), std::string::npos) << log;
}

// A corpus PDF whose text reaches the page model as text blocks: every
// occurrence of a word on its page, each shown where the frame draws it.
TEST_F(SearchCycle, FrontEndFindsTheWordsOfACorpusPdf) {
  PL_CORPUS_FILE_OR_SKIP(file, "pdf/pdfminer__samples__zen_of_python_corrupted.pdf");
  std::string out = ::testing::TempDir() + "/find_zen_" + std::to_string(getpid());
  std::string log;
  std::vector<FoundHit> hits = RunFind(file, "better", out, "", &log);
  ASSERT_EQ(hits.size(), 8u) << log;  // "... is better than ..." eight times on page 1
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].page, 1);
    if (i > 0) {
      EXPECT_GT(hits[i].rect[1], hits[i - 1].rect[1]) << "one line under the other";
    }
    char name[32];
    std::snprintf(name, sizeof name, "/hit-%03zu.png", i + 1);
    EXPECT_GT(TealShareInPng(out + name, hits[i].rect), 0.3) << "hit " << i + 1;
  }
  EXPECT_NE(log.find("status: 1 (ok)"), std::string::npos) << log;
}

// A word that a picture draws (an embedded file's icon label in an EMF) is
// found and its hit shows over the picture: the picture's words are drawn
// after the picture, not under it.
TEST_F(SearchCycle, FrontEndShowsHitsOnThePicturesWordsOverThePicture) {
  PL_CORPUS_FILE_OR_SKIP(file, "docx/tika__test-documents__testWORD_EMFAndAttachments.docx");
  std::string out = ::testing::TempDir() + "/find_emf_" + std::to_string(getpid());
  std::string log;
  std::vector<FoundHit> hits = RunFind(file, "TestPdf", out, "--size 960x1280", &log);
  ASSERT_EQ(hits.size(), 1u) << log;
  EXPECT_GT(TealShareInPng(out + "/hit-001.png", hits[0].rect), 0.3) << log;
  EXPECT_NE(log.find("status: 1 (ok)"), std::string::npos) << log;
}

// Complex scripts as drawn: a Thai vowel above its consonant takes no
// advance of its own, Vietnamese tone marks are composed with their letters,
// and the boxes kept for the tap hit test follow the drawing.
TEST_F(SearchCycle, ThaiMarksStackAndVietnameseTonesCompose) {
  KrxTextPage page = Lines({u"\u0E01\u0E31\u0E01", u"a\u0301b"});
  page.measured = true;
  Open({page});
  EngineObject* obj = GetEngineObject();
  auto* thai = static_cast<TextBlockRecord*>(obj->page->records[0]);
  const TextRun* run = thai->runs[0];
  ASSERT_EQ(run->layout.Count(), 3u * 4u);
  const int32_t* box = &run->layout[0];
  EXPECT_GT(box[2], box[0]) << "the consonant advances";
  EXPECT_EQ(box[4 + 2], box[2]) << "the mark above it takes no room";
  EXPECT_GT(box[8 + 2], box[2]) << "the next consonant follows the first";
  auto* viet = static_cast<TextBlockRecord*>(obj->page->records[1]);
  ASSERT_EQ(viet->runs[0]->chars.Count(), 2u);
  EXPECT_EQ(viet->runs[0]->chars[0], 0x00E1) << "a with its acute as one letter";
  EXPECT_EQ(Search("\xC3\xA1"), 1) << "and found as that letter";
}

}  // namespace

// The text layouts through their events: the page reflowed into one column
// (short blocks joined), the page layout's view put back, a search hit below
// zoom 100 shown at 100 and scrolled into view, marks kept over a reflow.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/view/search_cycle.h"
#include "engine_test_support.h"
#include "graphics/bitmap/pixel.h"
#include "pagemodel/records/text_block.h"
#include "runtime/text/engine_string.h"
#include "support/krx_text_pages.h"

namespace {

// Runs the engine through posted events and checks both its state and the pixels it delivers. The
// callback keeps a copy of the latest frame and the final outcome of a search in these globals,
// which the tests read once the ticks are pumped. A test therefore has to post, pump and only then
// look; the globals are not cleared between tests, apart from the search result, which is reset
// before each search.
int32_t g_SearchResult = -1;
std::vector<uint16_t> g_Frame;
int32_t g_FrameWidth = 0;

// Sorts the notices by kind. Frames of plain ticks and frames without pixels are passed over, so
// the last real picture stays in place. The pixels are copied, so the tests can read them after
// the notice has returned.
void Callback(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick) {
    auto* f = static_cast<EngineFrame*>(n->data);
    if (!f->pixels) return;
    g_FrameWidth = f->width;
    g_Frame.assign(f->pixels, f->pixels + size_t(f->width) * size_t(f->height));
  } else if (n->kind == kNoticeSearch) {
    int32_t type = static_cast<NoticeSearchData*>(n->data)->type;
    // Started and progress notices arrive while the search is still running; storing them would
    // hide whether it ended, so just the other types count as its result.
    if (type != kSearchNoticeStarted && type != kSearchNoticeProgress) g_SearchResult = type;
  }
}

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted); }
  void TearDown() override { PostPlainEvent(Callback, kEvEnd, 1); }
  void Open(const std::vector<KrxTextPage>& pages) {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = ::testing::TempDir() + "/TextLayout." + t->name() + ".krx";
    ASSERT_EQ(WriteKrxTextPages(path, pages), 1);
    PostOpenEvent(Callback, path.c_str());
    PumpTicks(Callback, 5000);
    ASSERT_NE(GetEngineObject(), nullptr);
  }
  void Step(uint16_t code, uint16_t v = 0, int32_t a = 0) {
    PostPlainEvent(Callback, code, v, a);
    PumpTicks(Callback, 5000);
  }
  // The result is set to -1 first, so an outcome left by an earlier search cannot pass for this
  // one. If no final notice comes within the ticks, -1 is returned.
  int32_t Search(const char* text) {
    g_SearchResult = -1;
    PostSearchEvent(Callback, text);
    PumpTicks(Callback, 20000);
    return g_SearchResult;
  }
  // Record i must be a text block, as the cast does not check it. The engine string is released
  // here, after its text has been copied.
  static std::string BlockText(size_t i) {
    auto* block = static_cast<TextBlockRecord*>(GetEngineObject()->page->records[uint32_t(i)]);
    EngineString s = TextBlockGetText(block);
    std::string out = StrNarrow(&s);
    StrRelease(&s);
    return out;
  }
};

KrxTextPage Lines(std::vector<std::u16string> lines) {
  KrxTextPage p;
  p.lines = std::move(lines);
  return p;
}

TEST_F(TextLayout, ShortBlocksBecomeOneParagraphAndThePageLayoutComesBack) {
  Open({Lines({u"Hello", u"world", u"a line of more than twenty characters", u"last"})});
  EngineObject* obj = GetEngineObject();
  // The zoom the page opened at, to compare with after the second switch has left the text layout.
  int16_t pageZoom = obj->zoom;
  ASSERT_EQ(obj->page->records.Count(), 4u);
  Step(kEvTextLayout);
  EXPECT_EQ(obj->viewFlags, kViewTextLayout);
  EXPECT_EQ(obj->zoom, 100);
  ASSERT_EQ(obj->page->records.Count(), 2u);
  EXPECT_EQ(BlockText(0), "Hello world a line of more than twenty characters");
  EXPECT_EQ(BlockText(1), "last");
  Step(kEvTextLayout);
  EXPECT_EQ(obj->viewFlags, kViewPageLayout | kViewPageLayout2);
  EXPECT_EQ(obj->zoom, pageZoom);
  EXPECT_EQ(obj->page->records.Count(), 4u);
}

TEST_F(TextLayout, HitBelowFullZoomIsShownAtItAndScrolledIntoView) {
  KrxTextPage page;
  for (int i = 0; i < 120; ++i)
    page.lines.push_back(i == 110 ? u"here is the hidden word of the page" : u"a filler line of the page text");
  // Room for all 120 lines plus 1440 twips, one inch, for what lies around them.
  page.height = 120 * kKrxLineHeight + 1440;
  Open({page});
  Step(kEvTextLayout);
  Step(kEvZoomPercent, 75);
  EngineObject* obj = GetEngineObject();
  ASSERT_EQ(obj->zoom, 75);
  ASSERT_EQ(Search("hidden"), 1);
  // The search itself raises the zoom from 75; no zoom event is posted in between.
  EXPECT_EQ(obj->zoom, 100);
  EXPECT_GT(obj->scrollY, 0);
  // Left, top, width and height in frame pixels, as the sums below use them: the hit's lower edge
  // is rect[1] + rect[3].
  int32_t rect[4];
  ASSERT_EQ(SearchHitInFrame(obj, rect), 1);
  EXPECT_GE(rect[1], 0);
  EXPECT_LE(rect[1] + rect[3], 640) << "the hit's line is on the screen";
  // The packed colour is turned into the frame's 16-bit pixel form, so the comparison below can be
  // exact.
  const uint16_t highlight = PixelFromPacked(0xBDCC00);
  int lit = 0;
  // The frame is stored row by row, so a pixel's index is y times the frame width plus x.
  for (int32_t y = rect[1]; y < rect[1] + rect[3]; ++y)
    for (int32_t x = rect[0]; x < rect[0] + rect[2]; ++x) lit += g_Frame[size_t(y) * size_t(g_FrameWidth) + size_t(x)] == highlight;
  // A quarter of the box is enough, since the letters drawn over the highlight take some of its
  // pixels.
  EXPECT_GT(lit, rect[2] * rect[3] / 4) << "the current hit is highlighted in the wrapped text";

  // A zoom change flows the page again; the hits are marked again.
  Step(kEvZoomPercent, 150);
  ASSERT_EQ(obj->zoom, 150);
  // Looks at the marks themselves, not the frame, so it holds wherever the hit lands at 150.
  bool marked = false;
  for (PageRecord* rec : obj->page->records)
    if (rec && rec->Tag() == kTagTextBlock)
      for (const TextRun* run : static_cast<TextBlockRecord*>(rec)->runs)
        for (uint8_t m : run->marks) marked |= m != 0;
  EXPECT_TRUE(marked);
}

TEST_F(TextLayout, TheSelectedWordStaysMarkedWhenThePageFlowsAgain) {
  Open({Lines({u"Hello", u"world", u"and a longer line of the page text"})});
  Step(kEvTextLayout);
  // Each post moves the selection one word on, so the second one reaches "world".
  for (int i = 0; i < 2; ++i) {
    PostPlainEvent(Callback, kEvTextSelect, 1, 1);
    PumpTicks(Callback, 5000);
  }
  EngineObject* obj = GetEngineObject();
  ASSERT_STREQ(obj->selectedText, "world");
  Step(kEvZoomPercent, 150);
  ASSERT_EQ(obj->zoom, 150);
  EXPECT_STREQ(obj->selectedText, "world");
  // Built from the marks alone, apart from selectedText, which could still hold the word even if
  // the new page had lost its marking. Narrowing to char keeps the text intact because the page is
  // plain ASCII.
  std::string current;
  for (PageRecord* rec : obj->page->records)
    if (rec && rec->Tag() == kTagTextBlock)
      for (const TextRun* run : static_cast<TextBlockRecord*>(rec)->runs)
        for (uint32_t i = 0; i < run->marks.Count() && i < run->chars.Count(); ++i)
          if (run->marks[i] == kMarkCurrent) current += char(run->chars[i]);
  EXPECT_EQ(current, "world") << "the reflowed page marks the same word";
}

}  // namespace

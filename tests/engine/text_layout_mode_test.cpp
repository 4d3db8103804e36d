// The text layouts through their events: the page reflowed into one column
// (short blocks joined), the page layout's view put back, hits and the
// selected word marked again when the page flows again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "pagemodel/records/text_block.h"
#include "runtime/text/engine_string.h"
#include "support/krx_text_pages.h"

namespace {

// Each test writes its own page file, opens it in an engine started on a 480 by 640 screen,
// switches to the text layout and then reads the engine's page records and view fields directly
// instead of looking at pixels. Every event posted is followed by a pump of ticks, so the checks
// see the state after the engine has worked on it. The callback comes from SearchEnd, which also
// runs the search, so all events of a test report to the same place.
constexpr EngineCallback Callback = SearchEnd::Callback;

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted); }
  void TearDown() override { PostPlainEvent(Callback, kEvEnd, 1); }
  // The file is named after the running test, so the tests of this fixture do not write over each
  // other's pages. A failed ASSERT in here leaves only this method; the calling test goes on.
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
  // The cast is unchecked, so i must be the index of a text block. The text is copied out before
  // the engine string is released.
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
  // Kept because the text layout sets the zoom to 100, and the second switch has to bring this
  // value back.
  int16_t pageZoom = obj->zoom;
  ASSERT_EQ(obj->page->records.Count(), 4u);
  Step(kEvTextLayout);
  EXPECT_EQ(obj->viewFlags, kViewTextLayout);
  EXPECT_EQ(obj->zoom, 100);
  ASSERT_EQ(obj->page->records.Count(), 2u);
  // The two short lines run on into the 37-character one, joined by single spaces; that line ends
  // the paragraph, so "last" stays alone and 4 records become 2.
  EXPECT_EQ(BlockText(0), "Hello world a line of more than twenty characters");
  EXPECT_EQ(BlockText(1), "last");
  Step(kEvTextLayout);
  EXPECT_EQ(obj->viewFlags, kViewPageLayout | kViewPageLayout2);
  EXPECT_EQ(obj->zoom, pageZoom);
  EXPECT_EQ(obj->page->records.Count(), 4u);
}

TEST_F(TextLayout, HitsAreMarkedAgainWhenThePageFlowsAgain) {
  Open({Lines({u"a line with a needle in it", u"and a second needle line"})});
  Step(kEvTextLayout);
  EngineObject* obj = GetEngineObject();
  ASSERT_EQ(SearchEnd::Run("needle"), 1);

  // A zoom change loads the page again and flows it at the new zoom.
  Step(kEvZoomPercent, 150);
  ASSERT_EQ(obj->zoom, 150);
  // One nonzero mark in whichever run is enough, so the check does not depend on where the lines
  // wrap at 150.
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
  // Two steps forward: "Hello" first, then "world".
  for (int i = 0; i < 2; ++i) {
    PostPlainEvent(Callback, kEvTextSelect, 1, 1);
    PumpTicks(Callback, 5000);
  }
  EngineObject* obj = GetEngineObject();
  ASSERT_STREQ(obj->selectedText, "world");
  Step(kEvZoomPercent, 150);
  ASSERT_EQ(obj->zoom, 150);
  EXPECT_STREQ(obj->selectedText, "world");
  // Marks and characters share an index, so gathering the characters marked as current spells out
  // the selected word.
  std::string current;
  for (PageRecord* rec : obj->page->records)
    if (rec && rec->Tag() == kTagTextBlock)
      for (const TextRun* run : static_cast<TextBlockRecord*>(rec)->runs)
        for (uint32_t i = 0; i < run->marks.Count() && i < run->chars.Count(); ++i)
          if (run->marks[i] == kMarkCurrent) current += char(run->chars[i]);
  EXPECT_EQ(current, "world") << "the reflowed page marks the same word";
}

}  // namespace

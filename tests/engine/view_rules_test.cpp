// Rules of the view controller checked directly: extensions, the bitmap
// block's capacity, fit zooms, zoom limit flags and the display order of
// right-to-left text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/text_visual_order.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/text_block.h"
#include "runtime/state/screen.h"
#include "runtime/text/engine_string.h"
#include "support/engine_heap_scope.h"

namespace {

// Calls the view and text-order functions directly on small inputs made by hand and compares the
// results with values that can be worked out on paper. The picture tests set the global screen
// first, because the object's bitmap block is sized from it when the object is made. The text
// tests fill runs, lay language ranges over them and then ask for the display order. Each test
// that builds engine objects or text keeps an engine heap scope alive around them.
TEST(ViewRules, ExtensionsAreLowerCasedFromTheLastDot) {
  struct Case {
    const char* path;
    const char* ext;  // null: none
  } cases[] = {{"A.PDF", ".pdf"}, {"archive.tar.gz", ".gz"}, {"file.abcdefg", nullptr},
               {"file.abcdef", ".abcdef"}, {"noext", nullptr}, {"dir.d/x.KrX", ".krx"}};
  for (const Case& c : cases) {
    // Eight bytes hold the longest accepted extension: a dot, six letters and the terminating
    // zero. ".abcdefg" would need nine, so it counts as no extension.
    char out[8];
    int got = FileExtLower(c.path, out);
    EXPECT_EQ(got, c.ext ? 1 : 0) << c.path;
    if (c.ext) {
      EXPECT_STREQ(out, c.ext) << c.path;
    }
  }
  EXPECT_EQ(DocClassFromExt("notes.TXT"), 32);
  EXPECT_EQ(DocClassFromExt("x.html"), 1);
  EXPECT_EQ(DocClassFromExt("x.pptx"), 4100);
  EXPECT_EQ(DocClassFromExt("x.krx"), 0);
}

class ViewObject : public ::testing::Test {
 protected:
  // Screen and device get the same size, and 96 dpi makes one pixel 15 twips (1440 / 96), which
  // the page sizes below rely on.
  void SetScreen(int32_t w, int32_t h) {
    g_EngineScreen.width = g_EngineScreen.deviceWidth = w;
    g_EngineScreen.height = g_EngineScreen.deviceHeight = h;
    g_EngineScreen.dpi = 96;
  }
  // The screen is shared by the whole program, so each test puts back what it found.
  void SetUp() override { saved_ = g_EngineScreen; }
  void TearDown() override { g_EngineScreen = saved_; }
  EngineHeapScope heap_;
  EngineScreen saved_{};
};

TEST_F(ViewObject, BitmapBlockHoldsPageAndScreen) {
  // A side of 0 means that the block is expected at its minimum size; otherwise it is a square
  // with that side.
  struct Case {
    int32_t w, h, side;
  } cases[] = {{240, 320, 0}, {480, 640, 784}};
  for (const Case& c : cases) {
    SetScreen(c.w, c.h);
    EngineObject* obj = MakeEngineObject(kDocClassPicture);
    ASSERT_NE(obj, nullptr);
    if (c.side) {
      EXPECT_EQ(obj->blockWidth, c.side);
      EXPECT_EQ(obj->blockHeight, c.side);
    } else {
      EXPECT_EQ(obj->blockWidth, kMinBlockWidth);
      EXPECT_EQ(obj->blockHeight, kMinBlockHeight);
    }
    ASSERT_NE(obj->screenBitmap, nullptr);
    EXPECT_EQ(obj->screenBitmap->biWidth, c.w);
    // The screen bitmap ends with the block: the page never overlaps it.
    auto* end = static_cast<uint8_t*>(obj->bitmapBlock) + 2 * 52 +
                size_t(obj->blockWidth) * size_t(obj->blockHeight) * 2;
    // For 480 x 640 the block ends 104 + 784 * 784 * 2 = 1229416 bytes in. The screen's 480 * 640
    // * 2 = 614400 bytes must therefore begin at byte 615016.
    EXPECT_EQ(DibBits(obj->screenBitmap) + size_t(c.w) * size_t(c.h) * 2, end);
    ReleaseDocument(obj);
  }
}

TEST_F(ViewObject, FitZoomAndLimitsOfAPicture) {
  SetScreen(240, 320);
  EngineObject* obj = MakeEngineObject(kDocClassPicture);
  ASSERT_NE(obj, nullptr);
  obj->document = reinterpret_cast<PageModelDocument*>(obj);  // any non-null document
  obj->page = new PageModelPage;
  obj->page->header.width = 800 * 15;  // 800 x 600 pixels at 96 dpi
  obj->page->header.height = 600 * 15;
  ComputePageSize(obj);
  // Eight pixels are kept free in this mode: 232 / 8 = 29 across and 312 / 6 = 52 down, and the
  // smaller wins. The next two use the full screen: 240 / 8 = 30 for the width and 320 / 6 = 53,
  // rounded down, for the height.
  EXPECT_EQ(FitZoom(obj, 0), 29);
  EXPECT_EQ(FitZoom(obj, 1), 30);
  EXPECT_EQ(FitZoom(obj, 2), 53);
  ZoomLimits(obj);
  EXPECT_EQ(g_ViewSettings.viewInfo.minZoom, 29);
  EXPECT_EQ(g_ViewSettings.viewInfo.maxZoom, 400);
  obj->rotation = 90;
  EXPECT_EQ(FitZoom(obj, 0), 38);  // the screen turned: min(312 / 8, 232 / 6)
  obj->rotation = 0;
  obj->zoomStep = 20;
  obj->zoom = 390;
  // One more step would give 390 + 20 = 410, past the maximum of 400, although 390 itself is still
  // inside the limits. At 29 below, the zoom sits exactly on the minimum.
  EXPECT_EQ(ZoomStateMask(obj), 2 | 0x20);
  obj->zoom = 29;
  EXPECT_EQ(ZoomStateMask(obj), 1);
  // The page was made here with new and the document pointer is really the object itself. Both are
  // cleared before the release, which must not take them for a loaded document.
  delete obj->page;
  obj->page = nullptr;
  obj->document = nullptr;
  ReleaseDocument(obj);
}

// Hebrew letters stand for A, B, C, ...
constexpr uint16_t kAlef = 0x05D0;

// The whole text is turned round, then numbers and Latin words are put back in their own reading
// order: "ABC 123 DEF" shows as "FED 123 CBA". Brackets are also mirrored: A(B) reversed is )B(A,
// which becomes (B)A.
TEST(TextVisualOrder, RightToLeftRangeReversesLettersButNotNumbers) {
  EngineHeapScope heap;
  struct Case {
    std::u16string logical, visual;
  } cases[] = {
      {u"\u05D0\u05D1\u05D2 123 \u05D3\u05D4\u05D5", u"\u05D5\u05D4\u05D3 123 \u05D2\u05D1\u05D0"},
      {u"\u05D0\u05D1 xy \u05D2\u05D3", u"\u05D3\u05D2 xy \u05D1\u05D0"},
      {u"\u05D0(\u05D1)", u"(\u05D1)\u05D0"},
  };
  for (const Case& c : cases) {
    TextBlockRecord block;
    TextRun* run = TextBlockAddRun(&block);
    ASSERT_NE(run, nullptr);
    for (char16_t ch : c.logical) run->chars.Append(uint16_t(ch));
    run->length = uint16_t(run->chars.Count());
    // The last position is inclusive, so 11 characters give the range 0 to 10.
    TextBlockAddCharRange(&block, 0x040D, 0, uint16_t(c.logical.size() - 1));
    TextBlockRecord copy;
    TextBlockVisualOrder(&block, &copy);
    std::u16string shown;
    for (TextRun* r : copy.runs)
      for (uint16_t ch : r->chars) shown += char16_t(ch);
    EXPECT_TRUE(shown == c.visual) << "case starting " << int(c.logical[0] - kAlef);
  }
}

// Joining makes the text one character shorter, and the display order puts the ligature first,
// because lam and alef are the last letters typed.
TEST(TextVisualOrder, LamFollowedByAlefBecomesOneLigature) {
  EngineHeapScope heap;
  struct Case {
    std::u16string logical, visual;
  } cases[] = {
      {u"\u0644\u0627", u"\uFEFB"},              // alone: the isolated ligature
      {u"\u0628\u0644\u0627", u"\uFEFC\uFE91"},  // after beh: the final one, beh initial
  };
  for (const Case& c : cases) {
    TextBlockRecord block;
    TextRun* run = TextBlockAddRun(&block);
    for (char16_t ch : c.logical) run->chars.Append(uint16_t(ch));
    run->length = uint16_t(run->chars.Count());
    run->marks.Resize(run->chars.Count());
    // Only the alef carries a mark, so a mark found on the ligature can have come from nowhere
    // else.
    for (uint8_t& m : run->marks) m = 0;
    run->marks[run->marks.Count() - 1] = kMarkCurrent;  // the alef
    TextBlockAddCharRange(&block, 0x0401, 0, uint16_t(c.logical.size() - 1));
    TextBlockRecord copy;
    TextBlockVisualOrder(&block, &copy);
    std::u16string shown;
    std::vector<uint8_t> marks;
    for (TextRun* r : copy.runs) {
      for (uint16_t ch : r->chars) shown += char16_t(ch);
      for (uint8_t m : r->marks) marks.push_back(m);
    }
    EXPECT_TRUE(shown == c.visual) << "case of " << c.logical.size() << " letters";
    // The marks must shrink with the characters: beh, lam, alef with marks 0, 0, current become
    // two characters, the first of them current.
    ASSERT_EQ(marks.size(), shown.size());
    EXPECT_EQ(marks[0], kMarkCurrent) << "the ligature keeps the alef's mark";
  }
}

TEST(TextVisualOrder, LeftToRightBlocksMakeNoCopy) {
  EngineHeapScope heap;
  TextBlockRecord block;
  TextRun* run = TextBlockAddRun(&block);
  run->chars.Append(uint16_t('a'));
  TextBlockAddCharRange(&block, 0x0409, 0, 0);
  TextBlockRecord copy;
  TextBlockVisualOrder(&block, &copy);
  // A copy without runs means that the block had nothing to reorder.
  EXPECT_EQ(copy.runs.Count(), 0u);
  // The right-to-left flag alone makes one range over the whole text.
  TextBlockRecord flagged;
  TextRun* r2 = TextBlockAddRun(&flagged);
  r2->chars.Append(uint16_t(kAlef));
  r2->chars.Append(uint16_t(kAlef + 1));
  flagged.rightToLeft = 1;
  TextBlockRecord copy2;
  TextBlockVisualOrder(&flagged, &copy2);
  // No range was added by hand: the call itself writes one into the source block, so its input
  // changes too.
  ASSERT_EQ(flagged.spans.Count(), 1u);
  ASSERT_EQ(copy2.runs.Count(), 1u);
  EXPECT_EQ(copy2.runs[0]->chars[0], kAlef + 1);
}


// Part of a text in display order, as the text layout's wrapped lines of a
// right-to-left block take it: spans over the whole text, lines cut from it.
TEST(TextVisualOrder, RangesOfATextComeInDisplayOrderWithTheirSources) {
  EngineHeapScope heap;
  // Hebrew: A B C D E F.
  const std::u16string text = u"\u05D0\u05D1\u05D2 123 \u05D3\u05D4\u05D5 (x)";
  // first and last are inclusive positions in the text, and from gives for each shown character
  // the position it came from. In the line cut at 4 to 10, the letters 10, 9, 8 and the space 7
  // come first, then the digits as 4, 5, 6. A text under a left-to-right range is copied
  // unchanged, but without any range, or with an end past position 14, nothing comes out. A lone
  // bracket is not mirrored.
  struct Case {
    const char* name;
    std::vector<CharSpan> spans;
    int32_t first, last;
    std::u16string shown;
    std::vector<uint32_t> from;
  } cases[] = {
      {"one right-to-left range", {{0x040D, 0, 10}}, 0, 10, u"\u05D5\u05D4\u05D3 123 \u05D2\u05D1\u05D0",
       {10, 9, 8, 7, 4, 5, 6, 3, 2, 1, 0}},
      {"the range over the letters only", {{0x040D, 0, 2}}, 0, 6, u"\u05D2\u05D1\u05D0 123", {2, 1, 0, 3, 4, 5, 6}},
      {"a line cut from the middle", {{0x040D, 0, 14}}, 4, 10, u"\u05D5\u05D4\u05D3 123", {10, 9, 8, 7, 4, 5, 6}},
      {"brackets mirrored, Latin kept", {{0x040D, 0, 14}}, 11, 14, u"(x) ", {14, 13, 12, 11}},
      {"outside every right-to-left range", {{0x0409, 0, 14}}, 0, 2, u"\u05D0\u05D1\u05D2", {0, 1, 2}},
      {"one character", {{0x040D, 0, 14}}, 12, 12, u"(", {12}},
      {"no ranges", {}, 0, 10, u"", {}},
      {"past the text", {{0x040D, 0, 14}}, 10, 15, u"", {}},
  };
  EngineString source{};
  StrFromUnits(&source, reinterpret_cast<const uint16_t*>(text.data()), uint32_t(text.size()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PmArray<CharSpan> spans;
    for (const CharSpan& span : c.spans) spans.Append(span);
    EngineString out{};
    StrEmpty(&out);
    PmArray<uint32_t> from;
    // With null for the positions, the spans are counted over the string itself.
    TextVisualOrderRange(spans, &source, &out, c.first, c.last, nullptr, &from);
    std::u16string shown;
    for (int32_t i = 0; i < StrLength(&out); ++i) shown += char16_t(StrCharAt(&out, uint32_t(i)));
    EXPECT_TRUE(shown == c.shown) << std::string(shown.begin(), shown.end());
    // The counts must agree before the loop, which reads both lists by the same index.
    ASSERT_EQ(from.Count(), c.from.size());
    for (uint32_t i = 0; i < from.Count(); ++i) EXPECT_EQ(from[i], c.from[i]) << i;
    StrRelease(&out);
  }
  // Positions in the block: the same text as a block's second run, its
  // spans counted over the block.
  PmArray<CharSpan> spans;
  spans.Append(CharSpan{0x040D, 5, 7});
  // Character i of the string stands at positions[i] in the block, so 0 to 2 fall under the span 5
  // to 7. Without this table the span would miss them.
  const uint32_t positions[] = {5, 6, 7};
  EngineString out{};
  StrEmpty(&out);
  TextVisualOrderRange(spans, &source, &out, 0, 2, positions);
  ASSERT_EQ(StrLength(&out), 3);
  // The third letter comes first, which shows that the span was found through the positions.
  EXPECT_EQ(StrCharAt(&out, 0), 0x05D2);
  StrRelease(&out);
  StrRelease(&source);
}

}  // namespace

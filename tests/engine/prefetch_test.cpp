// Neighbouring pages: the prefetch order and results, and the page pictures
// the page chooser gets, on fake workbooks through the event interface.
#include <gtest/gtest.h>

#include "engine/event/engine_globals.h"
#include "engine/view/page_cache.h"
#include "engine/view/page_images.h"
#include "engine/view/view_controller.h"
#include "fake_readers.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"
#include "road_harness.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

const uint16_t kRed = PixelFromPacked(0x0000FF);
const uint16_t kWhite = PixelFromPacked(0xFFFFFF);

class Neighbours : public EngineRoad {
 protected:
  EngineObject* OpenAt(uint32_t page, uint16_t pages = 10) {
    g_FakeReaders.pages = pages;
    Open("/nonexistent/book.xls");
    EXPECT_EQ(OpenOutcome(), 0);
    if (page != 1) Plain(kEvGoToPage, 0, int32_t(page));
    return GetEngineObject();
  }
  static void Forget(EngineObject* obj, uint32_t page) { PageCacheDropBlock(&obj->pageCache[page - 1]); }
  FakeReadersScope fakes_;
};

TEST_F(Neighbours, TheNextPageIsCachedFirstThenThePreviousOnePerCall) {
  struct Case {
    uint32_t current;
    std::vector<std::pair<int, int>> steps;  // built page (0 none), result
  };
  const Case cases[] = {
      {5, {{6, 2}, {4, 1}, {0, 1}}},
      {1, {{2, 1}, {0, 1}}},   // page 0 is not considered
      {10, {{9, 1}, {0, 1}}},  // on the last page only the previous one
  };
  for (const Case& c : cases) {
    EngineObject* obj = OpenAt(c.current);
    ASSERT_EQ(obj->currentPage, c.current);
    for (uint32_t n : {c.current - 1, c.current + 1})
      if (n >= 1 && n <= 10) Forget(obj, n);
    for (const auto& [built, result] : c.steps) {
      g_FakeReaders.lastBuilt = 0;
      EXPECT_EQ(PrefetchNeighbourPages(obj), result) << c.current;
      EXPECT_EQ(g_FakeReaders.lastBuilt, built) << c.current;
    }
    Plain(kEvClose);
  }
}

TEST_F(Neighbours, TheWorkerPrefetchesAfterEveryPageTurn) {
  EngineObject* obj = OpenAt(1);
  EXPECT_TRUE(PageTableHolds(obj, 2));
  Plain(kEvGoToPage, 0, 7);
  EXPECT_TRUE(PageTableHolds(obj, 6));
  EXPECT_TRUE(PageTableHolds(obj, 8));
  EXPECT_EQ(obj->prefetchState, 1);
}

TEST_F(Neighbours, OnePageDocumentsAndFailingConversionsEndThePrefetch) {
  EngineObject* obj = OpenAt(1, 1);
  EXPECT_EQ(PrefetchNeighbourPages(obj), 0);
  Plain(kEvClose);
  obj = OpenAt(1, 3);
  Forget(obj, 2);
  g_FakeReaders.failLoadSheetAt = 2;
  EXPECT_EQ(PrefetchNeighbourPages(obj), 0);
}

// A reader that fails a page without naming why leaves the page unreadable
// (-4): its class has a converter, so the type is not what failed.
TEST_F(Neighbours, APageTheReaderFailsWithoutAReasonIsUnreadable) {
  EngineObject* obj = OpenAt(1, 3);
  Forget(obj, 2);
  g_FakeReaders.failLoadSheetAt = 2;
  g_FakeReaders.failStatus = 1;
  EXPECT_EQ(PrefetchNeighbourPages(obj), 0);
  EXPECT_EQ(g_EngineStatus, -4);
}

TEST_F(Neighbours, ThePageChooserGetsPicturesAtItsSize) {
  EngineObject* obj = OpenAt(1);
  g_Engine.chooserSwitch = 1;
  ASSERT_EQ(Plain(kEvPageChooser, 0, 1, 3, 48, 64), kEventAccepted);
  // Page 1 is drawn; page 2 was cached before pictures were wanted, so it
  // has none and shows white.
  ASSERT_EQ(g_RoadLog.pageImages.size(), 2u);
  const SeenPageImage& current = g_RoadLog.pageImages[0];
  EXPECT_EQ(current.page, 1);
  EXPECT_EQ(current.width, 48);
  EXPECT_EQ(current.height, 64);
  EXPECT_EQ(current.pixels[size_t(32 * 48 + 24)], kRed);
  const SeenPageImage& next = g_RoadLog.pageImages[1];
  EXPECT_EQ(next.page, 2);
  EXPECT_EQ(next.width, 48);
  EXPECT_EQ(next.height, 64);
  for (uint16_t p : next.pixels) ASSERT_EQ(p, kWhite);

  // After a page turn the prefetch makes the neighbours' pictures too.
  Plain(kEvNextPage);
  ASSERT_NE(obj->pageCache[2].thumbnail, nullptr);
  int32_t w = 0, h = 0;
  uint16_t* px = GetPageImage(obj, 3, &w, &h);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(px[size_t(32 * 48 + 24)], kRed);
  EXPECT_EQ(GetPageImage(obj, 0, &w, &h), nullptr);
  EXPECT_EQ(GetPageImage(obj, 11, &w, &h), nullptr);
}

TEST_F(Neighbours, AnImageMatchingTheChooserOnOneSideKeepsItsSize) {
  EngineObject* obj = OpenAt(1);
  g_Engine.chooserSwitch = 1;
  g_Engine.pageImageWidth = 48;
  g_Engine.pageImageHeight = 64;
  DibImage* own = DibCreate(48, 30, 16);
  DibFill(own, 0x00FF00, 255);
  obj->pageCache[4].thumbnail = own;
  int32_t w = 0, h = 0;
  ASSERT_NE(GetPageImage(obj, 5, &w, &h), nullptr);
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 30);
  DibImage* other = DibCreate(20, 30, 16);
  DibFill(other, 0x00FF00, 255);
  obj->pageCache[5].thumbnail = other;
  ASSERT_NE(GetPageImage(obj, 6, &w, &h), nullptr);
  EXPECT_EQ(w, 48);  // both sides differed: scaled to the chooser size
  EXPECT_EQ(h, 64);
}

TEST_F(Neighbours, ChooserSizesOutsideTheScreenAreCut) {
  EngineObject* obj = OpenAt(1);
  struct Case {
    int32_t w, h, wantW, wantH;
  };
  int32_t bw = obj->pageBitmap.dib->biWidth, bh = obj->pageBitmap.dib->biHeight;
  const Case cases[] = {
      {0, 64, bw / 5, bh / 5},
      {-48, -64, bw / 5, bh / 5},
      {100000, 100000, 480, 640},
      {48, 64, 48, 64},
  };
  for (const Case& c : cases) {
    g_Engine.pageImageWidth = c.w;
    g_Engine.pageImageHeight = c.h;
    int32_t w = 0, h = 0;
    ASSERT_NE(GetPageImage(obj, 4, &w, &h), nullptr);
    EXPECT_EQ(w, c.wantW) << c.w;
    EXPECT_EQ(h, c.wantH) << c.h;
  }
}

}  // namespace

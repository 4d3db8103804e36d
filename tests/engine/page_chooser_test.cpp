// The page-chooser screen (chooser mode 2) through the event interface: the
// boxes for portrait and landscape pages on two screens, the pair shown on
// the last page, what the frame holds, and taps on the boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/event/engine_globals.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_png.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"
#include "road_harness.h"
#include "support/krx_writer.h"

namespace {

constexpr uint32_t kA4ShortTwips = 794 * 15, kA4LongTwips = 1123 * 15;
const uint16_t kGrey = PixelFromPacked(0xDCDCDC);
const uint16_t kBlack = PixelFromPacked(0x000000);
const uint16_t kWhite = PixelFromPacked(0xFFFFFF);
const uint16_t kBlue = PixelFromPacked(0xFF0000);

struct Box {
  int32_t left, top, right, bottom;
  bool operator==(const Box& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
}

struct Screen {
  int32_t width, height;
  Box portrait[2], landscape[2];  // earlier and later box
};

// Portrait A4 on 240 x 320: b = 150, a = 794 x 150 / 1123 = 106, gap 6.
// Landscape A4 on 480 x 640: a = 440 gives b = 311, above 310, so b = 310
// and a = 1123 x 310 / 794 = 438.
const Screen kScreens[] = {
    {240, 320, {{67, 6, 173, 156}, {67, 162, 173, 312}}, {{20, 12, 220, 153}, {20, 165, 220, 306}}},
    {480, 640, {{130, 6, 349, 316}, {130, 322, 349, 632}}, {{21, 6, 459, 316}, {21, 322, 459, 632}}},
};

class PageChooser : public EngineRoad, public ::testing::WithParamInterface<Screen> {
 protected:
  PageChooser() {
    width_ = GetParam().width;
    height_ = GetParam().height;
  }
  // Three pages of one shape, green; the engine's page pictures switched on.
  EngineObject* OpenPages(bool landscape, const std::string& name) {
    KrxPageContent page;
    page.widthTwips = landscape ? kA4LongTwips : kA4ShortTwips;
    page.heightTwips = landscape ? kA4ShortTwips : kA4LongTwips;
    page.background = 0x30A030;
    page.lines = {"The quick brown fox"};
    std::string doc = Scratch(name);
    EXPECT_TRUE(WriteKrx(doc, {page, page, page}));
    Open(doc);
    EXPECT_EQ(OpenOutcome(), 0);
    g_Engine.chooserSwitch = 1;
    return GetEngineObject();
  }
  // Gives page n a plain picture of one colour.
  static void Picture(EngineObject* obj, uint32_t n, uint32_t colour) {
    PageCacheEntry* e = &obj->pageCache[n - 1];
    if (e->thumbnail) MemFree(e->thumbnail);
    e->thumbnail = DibCreate(48, 64, 16);
    DibFill(e->thumbnail, colour, 255);
  }
  // Shows the chooser screen: the frame it sent (null: none).
  const SeenFrame* ShowChooser() {
    size_t frames = g_RoadLog.frames.size();
    EXPECT_EQ(Plain(kEvPageChooser, 0, 2, 3), kEventAccepted);
    if (g_RoadLog.frames.size() != frames + 1) return nullptr;
    return &g_RoadLog.frames.back();
  }
  static Box Stored(EngineObject* obj, uint32_t n) {
    int32_t r[4] = {-1, -1, -1, -1};
    ChooserThumbnailRect(obj, n, r);
    return {r[0], r[1], r[2], r[3]};
  }
  static uint16_t Middle(const SeenFrame& f, const Box& b) {
    return f.At((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }
  void Dump(EngineObject* obj, const std::string& name) {
    const char* dir = std::getenv("PL_DUMP_DIR");
    if (dir && obj->screenBitmap) DibWritePng(obj->screenBitmap, (std::string(dir) + "/" + name).c_str());
  }
};

TEST_P(PageChooser, BoxesFollowThePageShapeAndTheScreen) {
  const Screen& s = GetParam();
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    const Box* want = landscape ? s.landscape : s.portrait;
    EngineObject* obj = OpenPages(landscape, landscape ? "wide.krx" : "tall.krx");
    ASSERT_NE(obj, nullptr);
    Picture(obj, 2, 0xFF0000);
    const SeenFrame* f = ShowChooser();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->code, uint32_t(kEvPageChooser));
    ASSERT_EQ(f->width, s.width);
    ASSERT_EQ(f->height, s.height);
    // Page 1 above (its picture taken from the view), page 2 below.
    EXPECT_EQ(Stored(obj, 1), want[0]);
    EXPECT_EQ(Stored(obj, 2), want[1]);
    uint16_t upper = Middle(*f, want[0]);
    EXPECT_GT(PixelGreen8(upper), 120u);
    EXPECT_LT(PixelRed8(upper), 90u);
    EXPECT_EQ(Middle(*f, want[1]), kBlue);
    for (const Box& b : {want[0], want[1]}) {
      // One black pixel around each picture on the grey screen.
      int32_t y = (b.top + b.bottom) / 2;
      EXPECT_EQ(f->At(b.left, y), kBlack);
      EXPECT_EQ(f->At(b.right - 1, y), kBlack);
      EXPECT_EQ(f->At((b.left + b.right) / 2, b.top), kBlack);
      EXPECT_EQ(f->At((b.left + b.right) / 2, b.bottom - 1), kBlack);
      EXPECT_EQ(f->At(b.left - 1, y), kGrey);
      EXPECT_NE(f->At(b.left + 1, y), kBlack);
      // The page number beside the box's top right corner.
      int dark = 0;
      for (int32_t yy = b.top + 5; yy < b.top + 15; ++yy)
        for (int32_t xx = b.right + 5; xx < b.right + 35 && xx < s.width; ++xx) dark += f->At(xx, yy) != kGrey;
      EXPECT_GT(dark, 0);
    }
    EXPECT_EQ(f->At(2, 2), kGrey);
    Dump(obj, std::string("chooser_") + std::to_string(s.width) + (landscape ? "_wide.png" : "_tall.png"));
    Plain(kEvPageChooser, 0, 0);
    Plain(kEvClose);
  }
}

TEST_P(PageChooser, TheLastPageIsShownBelowItsPredecessor) {
  const Box* want = GetParam().portrait;
  EngineObject* obj = OpenPages(false, "last.krx");
  ASSERT_NE(obj, nullptr);
  Plain(kEvLastPage);
  ASSERT_EQ(obj->currentPage, 3u);
  const SeenFrame* f = ShowChooser();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Stored(obj, 2), want[0]);
  EXPECT_EQ(Stored(obj, 3), want[1]);
  // Page 2 was never drawn with pictures on: a blank page.
  EXPECT_EQ(Middle(*f, want[0]), kWhite);
  EXPECT_GT(PixelGreen8(Middle(*f, want[1])), 120u);
}

TEST_P(PageChooser, ATapInTheLowerBoxPicksThatPage) {
  const Box* want = GetParam().portrait;
  EngineObject* obj = OpenPages(false, "tap.krx");
  ASSERT_NE(obj, nullptr);
  ASSERT_NE(ShowChooser(), nullptr);
  // Beside both boxes: refused, the chooser stays.
  EXPECT_EQ(Plain(kEvDrag, 0, 0, want[1].left - 2, want[1].top + 10), kEventNotNow);
  EXPECT_EQ(g_Engine.chooserMode, 2);
  EXPECT_EQ(Plain(kEvDrag, 0, 0, want[1].right - 1, want[1].bottom - 1), kEventAccepted);
  EXPECT_EQ(obj->currentPage, 2u);
  EXPECT_EQ(g_Engine.chooserMode, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, PageChooser, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace

// The view lock through the event interface: what changes while locked is
// undone at the release, locked frames are the bare page, and the layout
// toggles wait for the release.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "graphics/bitmap/pixel.h"
#include "road_harness.h"
#include "support/krx_writer.h"

namespace {

constexpr uint32_t kA4WidthTwips = 794 * 15, kA4HeightTwips = 1123 * 15;
const uint16_t kThumbnailFrame = PixelFromPacked(0x473321);

class ViewLock : public EngineRoad {
 protected:
  ViewLock() {
    width_ = 240;
    height_ = 320;
  }
  EngineObject* OpenA4() {
    KrxPageContent page;
    page.widthTwips = kA4WidthTwips;
    page.heightTwips = kA4HeightTwips;
    page.background = 0x30A030;
    for (int i = 0; i < 26; ++i) page.lines.push_back("Line " + std::to_string(i) + " of the quick brown fox");
    std::string doc = Scratch("lock.krx");
    EXPECT_TRUE(WriteKrx(doc, {page, page}));
    Open(doc);
    EXPECT_EQ(OpenOutcome(), 0);
    return GetEngineObject();
  }
  void ShowThumbnail() {
    EngineThumbnailEvent e{};
    e.code = kEvThumbnailOptions;
    e.redrawAndReport = 1;
    e.placement = 65;
    e.showMode = 1;
    e.marginX = 8;
    e.marginY = 8;
    Post(&e);
  }
  // Posts the lock switch: whether a frame came, and the switch the notice
  // reported (-1: none).
  bool Lock(int32_t on, int32_t* reported) {
    size_t frames = g_RoadLog.frames.size();
    NoticeLog::Get().Take();
    EXPECT_EQ(Plain(kEvViewLock, 0, on), kEventAccepted);
    *reported = -1;
    for (const SeenNotice& s : NoticeLog::Get().Take())
      if (s.code == kEvViewLock && s.kind == kNoticeViewLock) *reported = s.words[0];
    return g_RoadLog.frames.size() > frames;
  }
  static bool HasPixel(const SeenFrame& f, uint16_t pixel) {
    return std::find(f.pixels.begin(), f.pixels.end(), pixel) != f.pixels.end();
  }
};

TEST_F(ViewLock, TheReleaseBringsBackTheLockedViewAndItsFrame) {
  EngineObject* obj = OpenA4();
  ASSERT_NE(obj, nullptr);
  Plain(kEvZoomPercent, 150);
  Plain(kEvScrollDown);
  ShowThumbnail();
  ASSERT_FALSE(g_RoadLog.frames.empty());
  const SeenFrame before = g_RoadLog.frames.back();
  ASSERT_TRUE(HasPixel(before, kThumbnailFrame));
  const int16_t zoom = obj->zoom;
  const int32_t sx = obj->scrollX, sy = obj->scrollY;
  ASSERT_GT(sy, 0);

  int32_t reported = 0;
  EXPECT_TRUE(Lock(1, &reported));
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(obj->viewLocked, 1);
  // Locked frames are the page alone: no thumbnail, also after a zoom.
  EXPECT_FALSE(HasPixel(g_RoadLog.frames.back(), kThumbnailFrame));
  Plain(kEvZoomPercent, 300);
  Plain(kEvRotate90);
  Plain(kEvScrollDown);
  EXPECT_NE(obj->zoom, zoom);
  EXPECT_EQ(obj->rotation, 90);
  EXPECT_FALSE(HasPixel(g_RoadLog.frames.back(), kThumbnailFrame));
  EXPECT_FALSE(g_RoadLog.frames.back().pixels == before.pixels);

  EXPECT_TRUE(Lock(0, &reported));
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(obj->viewLocked, 0);
  EXPECT_EQ(obj->zoom, zoom);
  EXPECT_EQ(obj->rotation, 0);
  EXPECT_EQ(obj->scrollX, sx);
  EXPECT_EQ(obj->scrollY, sy);
  // The view is drawn again as it was, thumbnail included.
  const SeenFrame& after = g_RoadLog.frames.back();
  ASSERT_EQ(after.width, before.width);
  ASSERT_EQ(after.height, before.height);
  EXPECT_TRUE(after.pixels == before.pixels);
}

TEST_F(ViewLock, LayoutTogglesAreRefusedWhileLocked) {
  EngineObject* obj = OpenA4();
  ASSERT_NE(obj, nullptr);
  int32_t reported = 0;
  Lock(1, &reported);
  const uint16_t flags = obj->viewFlags;
  for (uint16_t toggle : {uint16_t(kEvTextLayout), uint16_t(kEvTextLayoutNoPictures)}) {
    SCOPED_TRACE(toggle);
    size_t frames = g_RoadLog.frames.size();
    Plain(toggle);
    EXPECT_EQ(g_RoadLog.frames.size(), frames);
    EXPECT_EQ(obj->viewFlags, flags);
  }
  Lock(0, &reported);
  Plain(kEvTextLayout);
  EXPECT_TRUE(obj->viewFlags & kViewTextLayout);
}

// A release without a lock before it has no saved view to go back to: the
// view stays as it is.
TEST_F(ViewLock, AReleaseWithoutALockKeepsTheView) {
  EngineObject* obj = OpenA4();
  ASSERT_NE(obj, nullptr);
  Plain(kEvZoomPercent, 200);
  Plain(kEvScrollDown);
  const int16_t zoom = obj->zoom;
  const int32_t sy = obj->scrollY;
  ASSERT_GT(sy, 0);
  int32_t reported = -1;
  EXPECT_TRUE(Lock(0, &reported));
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(obj->zoom, zoom);
  EXPECT_EQ(obj->scrollY, sy);
}

}  // namespace

// The page overview thumbnail: its size, its place by rotation and
// placement code, the view marker, its composition onto the frame and the
// tap that moves the view, through the event interface on a written A4 page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/view/thumbnail.h"
#include "engine/view/view_controller.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_png.h"
#include "graphics/bitmap/pixel.h"
#include "road_harness.h"
#include "runtime/memory/heap.h"
#include "support/krx_writer.h"

namespace {

// 794 x 1123 pixels at 96 dpi (A4) in twips.
constexpr uint32_t kA4WidthTwips = 794 * 15, kA4HeightTwips = 1123 * 15;
const uint16_t kMarker = PixelFromPacked(0x00A8FF);
const uint16_t kFrameColour = PixelFromPacked(0x473321);

class Thumbnail : public EngineRoad {
 protected:
  Thumbnail() {
    width_ = 240;
    height_ = 320;
  }
  // An A4 page with a dark band across its upper part, zoomed in.
  EngineObject* OpenZoomed(int32_t percent) {
    KrxPageContent page;
    page.widthTwips = kA4WidthTwips;
    page.heightTwips = kA4HeightTwips;
    page.background = 0x30A030;
    page.lines = {"The quick brown fox", "jumps over the lazy dog"};
    std::string doc = Scratch("a4.krx");
    EXPECT_TRUE(WriteKrx(doc, {page, page}));
    Open(doc);
    EXPECT_EQ(OpenOutcome(), 0);
    if (percent) Plain(kEvZoomPercent, uint16_t(percent));
    return GetEngineObject();
  }
  void Options(int32_t placement, int32_t showMode, uint32_t plainSwitch = 0) {
    EngineThumbnailEvent e{};
    e.code = kEvThumbnailOptions;
    e.redrawAndReport = 1;
    e.placement = uint32_t(placement);
    e.plainSwitch = plainSwitch;
    e.showMode = showMode;
    e.marginX = 8;
    e.marginY = 8;
    Post(&e);
  }
  const SeenFrame& Last() const { return g_RoadLog.frames.back(); }
  void Dump(const char* name) {
    const char* dir = std::getenv("PL_DUMP_DIR");
    EngineObject* obj = GetEngineObject();
    if (dir && obj && obj->screenBitmap) DibWritePng(obj->screenBitmap, (std::string(dir) + "/" + name).c_str());
  }
};

TEST_F(Thumbnail, AnA4PageOnASmallScreenGivesA57By80Thumbnail) {
  EngineObject* obj = OpenZoomed(100);
  ASSERT_EQ(obj->pageWidth100, 794);
  ASSERT_EQ(obj->pageHeight100, 1123);
  Options(65, 1);
  ASSERT_NE(obj->thumbnailBitmap, nullptr);
  EXPECT_EQ(obj->thumbnailBitmap->biWidth, 57);
  EXPECT_EQ(obj->thumbnailBitmap->biHeight, 80);
  EXPECT_NEAR(obj->thumbnailScale, 7.12, 0.01);
  // 8 pixels from the right and top screen edges, framed twice.
  EXPECT_EQ(obj->thumbnailRect[0], 240 - 8 - 57);
  EXPECT_EQ(obj->thumbnailRect[1], 8);
  const SeenFrame& f = Last();
  EXPECT_EQ(f.At(obj->thumbnailRect[0] - 1, 20), kFrameColour);
  EXPECT_EQ(f.At(obj->thumbnailRect[0] - 2, 20), kFrameColour);
  // The marker: three pixels thick around the view's part of the page.
  const int32_t* m = obj->markerRect;
  EXPECT_EQ(m[2] - m[0], 17);  // trunc(240 x 7.12 / 100 + 0.5)
  EXPECT_EQ(m[3] - m[1], 23);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.At(obj->thumbnailRect[0] + m[0] + i, obj->thumbnailRect[1] + m[1] + 5), kMarker);
  EXPECT_NE(f.At(obj->thumbnailRect[0] + m[0] + 3, obj->thumbnailRect[1] + m[1] + 5), kMarker);
  int32_t rect[8];
  EngineGetPageRect(rect);
  EXPECT_EQ(rect[4], obj->thumbnailRect[0]);
  EXPECT_EQ(rect[6], 57);
  EXPECT_EQ(rect[7], 80);
  Dump("thumbnail_plain.png");
}

TEST_F(Thumbnail, TheKeptCornerFollowsTheRotation) {
  EngineObject* obj = OpenZoomed(100);
  Options(65 + kPlaceKeepCorner, 1);
  Plain(kEvRotateTo, 0, 90);
  // The turned thumbnail (80 x 57) stands at the physical top-right corner again.
  EXPECT_EQ(obj->thumbnailRect[2] - obj->thumbnailRect[0], 80);
  EXPECT_EQ(obj->thumbnailRect[0], 240 - 8 - 80);
  EXPECT_EQ(obj->thumbnailRect[1], 8);
  // Without the kept corner the code turns with the view: "last across"
  // is the physical bottom, "first down" the physical right.
  Options(65, 1);
  EXPECT_EQ(obj->thumbnailRect[0], 240 - 8 - 80);
  EXPECT_EQ(obj->thumbnailRect[1], 320 - 8 - 57);
}

TEST_F(Thumbnail, AtTheFitZoomOnlyTheAlwaysModeShowsIt) {
  OpenZoomed(0);
  Options(65, 1);
  const SeenFrame& f = Last();
  EXPECT_NE(f.At(240 - 8 - 57 - 1, 20), kFrameColour);
  Options(65, 2);
  EXPECT_EQ(Last().At(240 - 8 - 57 - 1, 20), kFrameColour);
}

TEST_F(Thumbnail, APictureThumbnailShowsTheOverviewWithItsMarker) {
  EngineObject* obj = OpenZoomed(200);
  Options(65, 1, 1);  // not plain: the overview is shown
  ASSERT_NE(obj->overviewBitmap, nullptr);
  const int32_t* r = obj->thumbnailRect;
  const SeenFrame& f = Last();
  // The page's green inside the thumbnail, below the marker.
  uint16_t inside = f.At(r[0] + 28, r[1] + 70);
  EXPECT_GT(PixelGreen8(inside), 120u);
  EXPECT_LT(PixelRed8(inside), 90u);
  // At zoom 200 the marker is half as large as at 100, where the view is.
  const int32_t* m = obj->markerRect;
  EXPECT_EQ(m[2] - m[0], 9);
  EXPECT_EQ(m[3] - m[1], 11);
  EXPECT_EQ(m[0], int32_t(obj->scrollX * obj->thumbnailScale / 200 + 0.5));
  EXPECT_EQ(m[1], int32_t(obj->scrollY * obj->thumbnailScale / 200 + 0.5));
  Dump("thumbnail_overview.png");
}

TEST_F(Thumbnail, ATapInsideMovesTheViewAndOneOnTheBorderDoesNothing) {
  EngineObject* obj = OpenZoomed(200);
  Options(65, 1);
  const int32_t r[4] = {obj->thumbnailRect[0], obj->thumbnailRect[1], obj->thumbnailRect[2], obj->thumbnailRect[3]};
  size_t frames = g_RoadLog.frames.size();
  int32_t sx = obj->scrollX, sy = obj->scrollY;
  Plain(kEvPan, 0, 0, r[0], r[1] + 40);  // on the left edge
  EXPECT_EQ(g_RoadLog.frames.size(), frames);
  EXPECT_EQ(obj->scrollX, sx);
  EXPECT_EQ(obj->scrollY, sy);
  // Near the thumbnail's lower right corner: the view moves right and down,
  // its centre to the tapped page point (within one thumbnail pixel).
  Plain(kEvPan, 0, 0, r[0] + 40, r[1] + 60);
  EXPECT_GT(g_RoadLog.frames.size(), frames);
  EXPECT_GT(obj->scrollX, sx);
  EXPECT_GT(obj->scrollY, sy);
  int32_t m = 200 * 794 / 100 / 57, o = 200 * 1123 / 100 / 80;
  EXPECT_NEAR(obj->scrollX + 120, 40 * m, m);
  EXPECT_NEAR(obj->scrollY + 160, 60 * o, o);
  Dump("thumbnail_moved.png");
}

TEST_F(Thumbnail, DegeneratePagesAndRatiosAreRefused) {
  EngineObject* obj = OpenZoomed(200);
  obj->pageWidth100 = 0;
  EXPECT_EQ(BuildThumbnail(obj), 0);
  EXPECT_EQ(obj->thumbnailBitmap, nullptr);
  obj->pageWidth100 = 794;
  // A thumbnail wider than the page at the zoom: the pixel ratio is 0.
  obj->thumbnailRect[0] = 0;
  obj->thumbnailRect[1] = 0;
  obj->thumbnailRect[2] = 30000;
  obj->thumbnailRect[3] = 30000;
  int32_t out[2] = {7, 7};
  EXPECT_EQ(ThumbnailTap(out, obj, 100, 100), 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
}

TEST_F(Thumbnail, ANarrowMarkerIsDrawnThreePixelsWide) {
  EngineObject* obj = OpenZoomed(200);
  DibImage* t = DibCreate(57, 80, 16);
  ASSERT_NE(t, nullptr);
  DibFill(t, 0xFFFFFF, 255);
  obj->thumbnailScale = 1.0;  // the view spans about one thumbnail pixel
  obj->scrollX = obj->scrollY = 0;
  DrawViewportMarker(obj, t);
  EXPECT_EQ(obj->markerRect[2] - obj->markerRect[0], 3);
  EXPECT_EQ(obj->markerRect[3] - obj->markerRect[1], 3);
  auto at = [&](int x, int y) { return reinterpret_cast<uint16_t*>(DibBits(t) + y * DibRowStride(t))[x]; };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(x, y), kMarker) << x << "," << y;
  EXPECT_NE(at(3, 0), kMarker);
  MemFree(t);
}

}  // namespace

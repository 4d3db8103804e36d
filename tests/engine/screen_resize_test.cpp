// A new screen size: the screen-size request resizes with a rotation step
// and draws the overview again (upright on TV-out); the placeholder shown at
// once holds the page box, its shadow and a loading frame; the loading
// frames themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/event/engine_event.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine_test_support.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_png.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"
#include "support/engine_heap_scope.h"

namespace {

int g_Frames = 0;

void Callback(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code == kEvScreenSize) g_Frames++;
}

class ScreenResize : public ::testing::Test {
 protected:
  void SetUp() override {
    g_TvOutMode = 0;
    ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
    PostOpenEvent(Callback, PL_TEST_DATA_DIR "/sample.krx");
    PumpTicks(Callback, 5000);
    obj_ = GetEngineObject();
    ASSERT_NE(obj_, nullptr);
    ASSERT_NE(obj_->pageBitmap.dib, nullptr);
  }
  void TearDown() override {
    PostPlainEvent(Callback, kEvEnd, 1);
    g_TvOutMode = 0;
  }
  // Drops the overview so that a redraw of it shows.
  void ForgetOverview() {
    if (obj_->overviewBitmap) MemFree(obj_->overviewBitmap);
    obj_->overviewBitmap = nullptr;
  }
  EngineObject* obj_ = nullptr;
};

// The screen-size event reaches the worker's request 8: rotation kept or,
// on TV-out, put back to 0; the fit zoom follows the new size; the page and
// its overview are drawn again.
TEST_F(ScreenResize, ScreenSizeRequestRotatesAndRedrawsTheOverview) {
  struct Case {
    int32_t rotation;
    uint16_t tvOut;
    int32_t width, height;
    int32_t rotationAfter;
  } cases[] = {
      {0, 0, 240, 320, 0},
      {90, 0, 640, 480, 90},
      {90, 1, 800, 600, 0},
      {270, 1, 1280, 720, 0},
      {180, 0, 480, 640, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rotation) + (c.tvOut ? " on TV-out" : ""));
    g_TvOutMode = 0;
    obj_->rotation = c.rotation;
    obj_->zoom = static_cast<int16_t>(FitZoom(obj_, 0));
    ForgetOverview();
    g_Frames = 0;
    PostPlainEvent(Callback, kEvScreenSize, 0, c.width, c.height, /*forced*/ 1, c.tvOut);
    PumpTicks(Callback, 5000);
    EXPECT_EQ(g_TvOutMode, c.tvOut);
    EXPECT_EQ(ScreenWidth(), c.width);
    EXPECT_EQ(ScreenHeight(), c.height);
    EXPECT_EQ(obj_->rotation, c.rotationAfter);
    EXPECT_EQ(obj_->zoom, FitZoom(obj_, 0)) << "a fitted page stays fitted";
    EXPECT_NE(obj_->overviewBitmap, nullptr) << "the overview is drawn again";
    if (!c.tvOut) {
      EXPECT_EQ(g_Frames, 1);
    }
  }
}

// The rotation step of a resize, as the device turns with it.
TEST_F(ScreenResize, RotatedResizeAddsTheStepUnlessOnTvOut) {
  struct Case {
    int32_t rotation, angle;
    uint16_t tvOut;
    int32_t after;
  } cases[] = {
      {0, 90, 0, 90}, {270, 90, 0, 0}, {180, 270, 0, 90}, {90, 0, 0, 90}, {90, 720, 0, 90},
      {90, -90, 0, 0}, {90, 90, 1, 0},
  };
  int32_t w = 240, h = 320;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rotation) + " + " + std::to_string(c.angle));
    g_TvOutMode = c.tvOut;
    obj_->rotation = c.rotation;
    std::swap(w, h);
    ForgetOverview();
    ASSERT_EQ(ResizeScreenRotated(obj_, w, h, c.angle), 1);
    EXPECT_EQ(obj_->rotation, c.after);
    EXPECT_EQ(ScreenWidth(), w);
    EXPECT_NE(obj_->overviewBitmap, nullptr);
  }
  g_TvOutMode = 0;
  // Without a size nothing changes.
  EXPECT_EQ(ResizeScreenRotated(obj_, 0, 100, 90), 0);
  EXPECT_EQ(ResizeScreenRotated(nullptr, 100, 100, 90), 0);
  EXPECT_EQ(ScreenWidth(), w);
}

uint16_t Pixel(uint32_t rgb) { return PixelFromBytes(uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)); }

// The placeholder after a size change: screen colour, the white page box at
// the new fit zoom with its shadow, the loading frame in the middle while
// the page is still being drawn; the promised zoom is applied by the next
// frame.
TEST_F(ScreenResize, PlaceholderShowsPageBoxShadowAndLoadingFrame) {
  struct Case {
    int32_t width, height;
    uint8_t redrawOn;
  } cases[] = {{240, 320, 1}, {480, 640, 0}, {320, 240, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    obj_->zoom = static_cast<int16_t>(FitZoom(obj_, 0));
    obj_->redrawOn = c.redrawOn;
    obj_->redrawSuspended = 0;
    obj_->loadingFrame = 0;
    int32_t w = c.width, h = c.height;
    uint16_t* pixels = ComposeResizePlaceholder(obj_, &w, &h);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(w, c.width);
    ASSERT_EQ(h, c.height);
    const int32_t fit = FitZoom(obj_, 0);
    EXPECT_EQ(obj_->pendingZoom, fit);
    const int32_t pw = PageWidthAtZoom(obj_, fit), ph = PageHeightAtZoom(obj_, fit);
    ASSERT_LT(pw, w);
    const int32_t x = (w - pw) / 2 + ShadowShiftAcross();
    const int32_t y = (h - ph) / 2 + (ph < h ? ShadowShiftDown() : 0);
    auto at = [&](int32_t px, int32_t py) { return pixels[size_t(py) * size_t(w) + size_t(px)]; };
    const uint32_t screen = g_ViewSettings.screenColour > 0x0FFFFFFF ? 0xDCDCDC : g_ViewSettings.screenColour;
    EXPECT_EQ(at(0, 0), Pixel(screen));
    EXPECT_EQ(at(x + 2, y + 2), Pixel(0xFFFFFF)) << "the page box";
    if (g_ViewSettings.shadowWidth > 0 && g_ViewSettings.shadowPlacement == 0) {
      const uint32_t dark = g_ViewSettings.shadowColour > 0x0FFFFFFF ? 0x787878 : g_ViewSettings.shadowColour;
      // (its first column may carry the page's frame line)
      EXPECT_EQ(at(x + pw + g_ViewSettings.shadowWidth - 1, y + ph / 2), Pixel(dark)) << "the shadow";
    }
    // The first frame lights the first dot, left in the frame's box.
    const int32_t fx = (w - kLoadingFrameWidth) / 2, fy = (h - kLoadingFrameHeight) / 2;
    const uint16_t dot = at(fx + 8, fy + 7);
    if (c.redrawOn) {
      EXPECT_NE(dot, Pixel(0xFFFFFF)) << "the loading frame";
      EXPECT_EQ(at(fx + 1, fy + 1), Pixel(0xFFFFFF)) << "the frame's white is left out";
      EXPECT_EQ(obj_->loadingFrame, 1);
    } else {
      EXPECT_EQ(dot, Pixel(0xFFFFFF));
      EXPECT_EQ(obj_->loadingFrame, 0);
    }
    if (const char* dir = std::getenv("PL_PIXEL_DUMP_DIR"))
      DibWritePng(obj_->screenBitmap, (std::string(dir) + "/placeholder-" + std::to_string(w) + "x" +
                                       std::to_string(h) + ".png").c_str());
    // The next frame draws the page at the promised zoom.
    obj_->zoom = static_cast<int16_t>(fit + 5);
    int32_t fw = 0, fh = 0;
    ASSERT_NE(GetFrame(obj_, 0, &fw, &fh), nullptr);
    EXPECT_EQ(obj_->zoom, fit);
    EXPECT_EQ(obj_->pendingZoom, 0);
  }
  // No new size: the screen stays, nothing is promised.
  obj_->pendingZoom = 0;
  int32_t w = 0, h = 0;
  ASSERT_NE(ComposeResizePlaceholder(obj_, &w, &h), nullptr);
  EXPECT_EQ(w, ScreenWidth());
  EXPECT_EQ(obj_->pendingZoom, 0);
}

// Each frame is a whole 8-bit BMP file of 100 x 14; the number goes round
// from 13 to 0, and a number left past 13 starts the round again.
TEST(LoadingFrames, FramesDecodeAndTheNumberWraps) {
  EngineHeapScope heap;
  for (int32_t n = 0; n < kLoadingFrameCount; n++) {
    const uint8_t* f = LoadingFrameFile(n);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    uint32_t size = 0;
    std::memcpy(&size, f + 2, 4);
    EXPECT_EQ(size, kLoadingFrameBytes);
  }
  EXPECT_EQ(LoadingFrameFile(14), nullptr);
  EXPECT_EQ(LoadingFrameFile(-1), nullptr);
  EXPECT_NE(std::memcmp(LoadingFrameFile(0), LoadingFrameFile(1), kLoadingFrameBytes), 0);

  struct Case {
    uint8_t before, next;
    int32_t litDot;  // the dot lit in the frame shown
  } cases[] = {{0, 1, 0}, {3, 4, 3}, {6, 7, 6}, {7, 8, 6}, {12, 13, 1}, {13, 0, 0}, {14, 1, 0}, {200, 5, 4}, {255, 4, 3}};
  EngineObject obj;
  std::memset(static_cast<void*>(&obj), 0, sizeof obj);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.before));
    obj.loadingFrame = c.before;
    int32_t w = 0, h = 0;
    uint32_t transparent = 0;
    DibImage* dib = NextLoadingFrame(&obj, &w, &h, &transparent);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 14);
    EXPECT_EQ(transparent, 0xFFFFFFu);
    EXPECT_EQ(obj.loadingFrame, c.next);
    // Draw it over black to see which dot is lit: the lit dot is the one
    // darkest in red.
    DibImage* canvas = DibCreate(w, h, 16);
    ASSERT_NE(canvas, nullptr);
    DibFill(canvas, 0, 255);
    DibBlit(canvas, 0, 0, dib, 0, 0, w, h, kNoColourKey);
    int32_t lit = -1;
    for (int32_t d = 0; d < 7; d++) {
      const uint16_t p = reinterpret_cast<uint16_t*>(DibBits(canvas) + 7 * DibRowStride(canvas))[8 + 14 * d];
      if (PixelRed8(p) < 0x40 && PixelBlue8(p) > 0xC0) lit = d;
    }
    EXPECT_EQ(lit, c.litDot);
    MemFree(canvas);
    MemFree(dib);
  }
  EXPECT_EQ(NextLoadingFrame(nullptr, nullptr, nullptr, nullptr), nullptr);
}

}  // namespace

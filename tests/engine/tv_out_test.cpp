// TV-out keeps the page bitmap at the external screen's size: a page smaller
// than it is drawn in its middle, half the shadow width away from the
// shadow, and the bitmap itself is the frame: the strips beside the page in
// the screen colour, the page's shadow and edge lines around it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/event/engine_globals.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_settings.h"
#include "engine_test_support.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kTvWidth = 640, kTvHeight = 480;

struct Frame {
  uint32_t code = 0;
  int32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;
  uint16_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
std::vector<Frame> g_Frames;

void Callback(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind != kNoticeFrame || n->code == kEvTick) return;
  auto* f = static_cast<EngineFrame*>(n->data);
  if (!f->pixels) return;
  g_Frames.push_back(
      {n->code, f->width, f->height, std::vector<uint16_t>(f->pixels, f->pixels + size_t(f->width) * size_t(f->height))});
}

class TvOut : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Frames.clear();
    ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
    PostOpenEvent(Callback, PL_TEST_DATA_DIR "/sample.krx");
    PumpTicks(Callback, 5000);
    obj_ = GetEngineObject();
    ASSERT_NE(obj_, nullptr);
  }
  void TearDown() override {
    PostPlainEvent(Callback, kEvEnd, 1);
    g_TvOutMode = 0;
  }
  // One event through to its frame; null when none came.
  const Frame* Step(uint16_t code, uint16_t v = 0, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    const size_t before = g_Frames.size();
    PostPlainEvent(Callback, code, v, a, b, c, d);
    PumpTicks(Callback, 5000);
    return g_Frames.size() > before ? &g_Frames.back() : nullptr;
  }
  EngineObject* obj_ = nullptr;
};

// Where the page stands in a TV-out frame, from the engine's page rectangle.
struct Placed {
  int32_t left, top, right, bottom;
};
Placed PageRect() {
  int32_t rect[8] = {};
  EngineGetPageRect(rect);
  return {rect[0], rect[1], rect[2], rect[3]};
}

// The frame of a page smaller than the screen both ways, shadow placement 0
// (right and bottom): the screen colour beside it, the edge lines just
// outside it, the dark shadow below its right edge and below its bottom.
void ExpectFramedPage(const Frame& f, const Placed& p) {
  const uint16_t screen = PixelFromPacked(0xDCDCDC), dark = PixelFromPacked(0x787878);
  const uint16_t edge = PixelFromPacked(0xBEBEBE), white = PixelFromPacked(0xFFFFFF);
  const int32_t w = g_ViewSettings.shadowWidth, midY = (p.top + p.bottom) / 2, midX = (p.left + p.right) / 2;
  ASSERT_GT(p.left, 1);
  ASSERT_GT(p.top, 1);
  ASSERT_LT(p.right + w, f.width);
  ASSERT_LT(p.bottom + w, f.height);
  EXPECT_EQ(f.At(0, midY), screen);
  EXPECT_EQ(f.At(f.width - 1, midY), screen);
  EXPECT_EQ(f.At(midX, 0), screen);
  EXPECT_EQ(f.At(midX, f.height - 1), screen);
  EXPECT_EQ(f.At(p.left - 1, midY), edge);
  EXPECT_EQ(f.At(p.right, midY), edge);
  EXPECT_EQ(f.At(midX, p.top - 1), edge);
  EXPECT_EQ(f.At(midX, p.bottom), edge);
  EXPECT_EQ(f.At(p.right + w / 2, midY), dark) << "the shadow to the right";
  EXPECT_EQ(f.At(midX, p.bottom + w / 2), dark) << "the shadow below";
  EXPECT_EQ(f.At(p.right + w + 1, midY), screen) << "past the shadow";
  EXPECT_EQ(f.At(p.left + 1, p.top + 1), white) << "the page's own corner";
}

TEST_F(TvOut, ScreenSizeZoomAndRedrawDeliverTheFixedBitmapAsTheFrame) {
  // The external screen, wider than the page at its fit zoom.
  const Frame* f = Step(kEvScreenSize, 0, kTvWidth, kTvHeight, /*forced*/ 1, /*TV-out*/ 1);
  ASSERT_EQ(g_TvOutMode, 1);
  ASSERT_NE(f, nullptr) << "a frame follows the screen size";
  EXPECT_EQ(f->width, kTvWidth);
  EXPECT_EQ(f->height, kTvHeight);
  EXPECT_EQ(obj_->screenBitmap, nullptr) << "TV-out keeps one bitmap";
  DibImage* dib = obj_->pageBitmap.dib;
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->biWidth, kTvWidth);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(DibBits(dib)) != nullptr, true);
  // The page in the middle, half the shadow width away from the shadow.
  const int32_t pw = obj_->tvOutPageWidth;
  ASSERT_GT(pw, 0);
  ASSERT_LT(pw, kTvWidth);
  EXPECT_EQ(obj_->scrollX, -((kTvWidth - pw) / 2 + ShadowShiftAcross()));
  Placed p = PageRect();
  EXPECT_EQ(p.left, -obj_->scrollX);
  EXPECT_EQ(p.right - p.left, pw);
  ExpectFramedPage(*f, p);

  // A zoom step: the page grows, stays in the middle and is framed again.
  f = Step(kEvZoomIn, 0);
  ASSERT_NE(f, nullptr) << "a frame follows the zoom";
  EXPECT_EQ(f->width, kTvWidth);
  Placed zoomed = PageRect();
  EXPECT_GT(zoomed.right - zoomed.left, p.right - p.left);
  if (zoomed.right - zoomed.left < kTvWidth - 2 * g_ViewSettings.shadowWidth) {
    EXPECT_EQ(zoomed.left, -obj_->scrollX);
    const int32_t midY = kTvHeight / 2;
    EXPECT_EQ(f->At(0, midY), PixelFromPacked(0xDCDCDC));
    EXPECT_EQ(f->At(zoomed.left - 1, midY), PixelFromPacked(0xBEBEBE));
  }

  // The same size again, not forced: a redraw, with its frame.
  Step(kEvZoomOut, 0);
  f = Step(kEvScreenSize, 0, kTvWidth, kTvHeight, 0, 1);
  ASSERT_NE(f, nullptr) << "a frame follows the redraw";
  ExpectFramedPage(*f, PageRect());
}

// A page wider than the external screen fills the bitmap across: no strips
// beside it and no shadow.
TEST_F(TvOut, APageWiderThanTheScreenIsTheWholeFrame) {
  ASSERT_NE(Step(kEvScreenSize, 0, kTvWidth, kTvHeight, 1, 1), nullptr);
  const Frame* f = Step(kEvZoomPercent, 200);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(obj_->tvOutPageWidth, 0) << "the page fills the bitmap across";
  EXPECT_GE(obj_->scrollX, 0);
  Placed p = PageRect();
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.right, kTvWidth);
  EXPECT_NE(f->At(0, kTvHeight / 2), PixelFromPacked(0xDCDCDC)) << "no strip at the left";
}

// The TV-out frame is the frame the view composes for a screen of that
// size, for every shadow placement (strips, shadow, edge lines).
TEST_F(TvOut, TheFrameEqualsTheOneComposedForThatScreen) {
  for (uint8_t placement : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "placement " << int(placement));
    g_ViewSettings.shadowPlacement = placement;
    const Frame* f = Step(kEvScreenSize, 0, kTvWidth, kTvHeight, 1, 0);
    ASSERT_NE(f, nullptr);
    const std::vector<uint16_t> composed = f->pixels;
    f = Step(kEvScreenSize, 0, kTvWidth, kTvHeight, 1, 1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pixels.size(), composed.size());
    size_t differing = 0;
    for (size_t i = 0; i < composed.size(); ++i) differing += composed[i] != f->pixels[i];
    EXPECT_EQ(differing, 0u);
  }
  g_ViewSettings.shadowPlacement = 0;
}

// A locked view is no plain page view: the strips reach the page's edges,
// with no shadow, no edge lines and no white band where the shadow would be.
TEST_F(TvOut, ALockedViewGetsTheStripsAlone) {
  ASSERT_EQ(PostPlainEvent(Callback, kEvViewLock, 0, 1), kEventAccepted);
  PumpTicks(Callback, 5000);
  ASSERT_EQ(obj_->viewLocked, 1);
  const Frame* f = Step(kEvScreenSize, 0, kTvWidth, kTvHeight, 1, 1);
  ASSERT_NE(f, nullptr);
  const Placed p = PageRect();
  const uint16_t screen = PixelFromPacked(0xDCDCDC);
  const int32_t midY = (p.top + p.bottom) / 2, midX = (p.left + p.right) / 2;
  for (int32_t x : {p.left - 1, p.right, p.right + g_ViewSettings.shadowWidth / 2}) EXPECT_EQ(f->At(x, midY), screen) << x;
  for (int32_t y : {p.top - 1, p.bottom, p.bottom + g_ViewSettings.shadowWidth / 2}) EXPECT_EQ(f->At(midX, y), screen) << y;
  EXPECT_NE(f->At(p.left, midY), screen) << "the page itself";
}

// With the byte-swap switch on the frame's pixels come swapped, and a
// redraw (composed again without a draw) hands over the same frame.
TEST_F(TvOut, ASwappedFrameComposedAgainIsTheSame) {
  g_Engine.byteSwap = 1;
  const Frame* f = Step(kEvScreenSize, 0, kTvWidth, kTvHeight, 1, 1);
  ASSERT_NE(f, nullptr);
  const Frame first = *f;
  const uint16_t screen = PixelFromPacked(0xDCDCDC);
  EXPECT_EQ(first.At(0, kTvHeight / 2), uint16_t(screen << 8 | screen >> 8));
  f = Step(kEvScreenSize, 0, kTvWidth, kTvHeight, 0, 1);  // the same size: a redraw
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->pixels, first.pixels);
  g_Engine.byteSwap = 0;
}

// Leaving TV-out gives back the screen bitmap and the composed frame.
TEST_F(TvOut, LeavingTvOutComposesIntoTheScreenBitmapAgain) {
  ASSERT_NE(Step(kEvScreenSize, 0, kTvWidth, kTvHeight, 1, 1), nullptr);
  const Frame* f = Step(kEvScreenSize, 0, 480, 640, 1, 0);
  ASSERT_EQ(g_TvOutMode, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->width, 480);
  EXPECT_EQ(f->height, 640);
  EXPECT_NE(obj_->screenBitmap, nullptr);
  EXPECT_GE(obj_->scrollX, 0);
  EXPECT_GE(obj_->scrollY, 0);
  Placed p = PageRect();
  EXPECT_GT(p.left, 0);
  EXPECT_EQ(f->At(0, 320), PixelFromPacked(0xDCDCDC));
}

}  // namespace

// TV-out keeps the page bitmap at the external screen's size: a page smaller
// than it is drawn in its middle, half the shadow width away from the shadow.
#include <gtest/gtest.h>

#include <vector>

#include "engine/view/view_controller.h"
#include "engine_test_support.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/state/engine_state.h"

namespace {

std::vector<uint16_t> g_Last;
int32_t g_Width = 0, g_Height = 0;

void Callback(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind != kNoticeFrame || n->code == kEvTick) return;
  auto* f = static_cast<EngineFrame*>(n->data);
  if (!f->pixels) return;
  g_Width = f->width;
  g_Height = f->height;
  g_Last.assign(f->pixels, f->pixels + size_t(f->width) * size_t(f->height));
}

TEST(TvOut, SmallerPageIsDrawnInTheMiddleOfTheFixedBitmap) {
  ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
  PostOpenEvent(Callback, PL_TEST_DATA_DIR "/sample.krx");
  PumpTicks(Callback, 5000);
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  // The external screen: wider than the page at its fit zoom.
  PostPlainEvent(Callback, kEvScreenSize, 0, 1280, 720, /*forced*/ 1, /*TV-out*/ 1);
  PumpTicks(Callback, 5000);
  ASSERT_EQ(g_TvOutMode, 1);
  DibImage* dib = obj->pageBitmap.dib;
  ASSERT_NE(dib, nullptr);
  int32_t pw = PageWidthAtZoom(obj, obj->zoom);
  ASSERT_LT(pw, dib->biWidth) << "the page is narrower than the bitmap";
  int32_t expected = (dib->biWidth - pw) / 2 + ShadowShiftAcross();
  EXPECT_EQ(obj->scrollX, -expected);
  PostPlainEvent(Callback, kEvEnd, 1);
  g_TvOutMode = 0;
}

}  // namespace

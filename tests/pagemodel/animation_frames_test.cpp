// Composing GIF animation frames into a page's image data.
#include "pagemodel/document/animation_frames.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/gif_decoder.h"
#include "pagemodel/document/page.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"

namespace {

// A stored pixel named by its colour; shrinking may round a channel down by
// a few steps.
char Named(uint16_t pixel) {
  const int r = pixel & 0x1F, g = (pixel >> 5) & 0x3F, b = pixel >> 11;
  auto full = [](int v, int max) { return v >= max - max / 8; };
  if (full(r, 31) && full(g, 63) && full(b, 31)) return 'w';
  if (full(r, 31) && g <= 2 && b <= 1) return 'r';
  if (r <= 1 && full(g, 63) && b <= 1) return 'g';
  return '?';
}

// An animation record holding count frames, each a 16-bit bitmap of one colour.
struct Animation {
  GifAnimation* anim = nullptr;
  Animation(int32_t screenW, int32_t screenH, int32_t count) {
    const size_t bytes = sizeof(GifAnimation) + sizeof(GifFrame) * size_t(count);
    anim = static_cast<GifAnimation*>(MemAlloc(bytes));
    std::memset(static_cast<void*>(anim), 0, bytes);
    anim->marker = kGifAnimationMarker;
    anim->screenWidth = screenW;
    anim->screenHeight = screenH;
    anim->capacity = count;
  }
  ~Animation() { GifAnimationFree(anim); }
  void Add(int32_t left, int32_t top, int32_t w, int32_t h, uint32_t packed, int32_t disposal) {
    GifFrame& f = anim->frames[anim->frameCount++];
    f.bitmap = DibCreate(w, h, 16);
    DibFill(f.bitmap, packed, 255);
    f.left = left;
    f.top = top;
    f.delay = 5;
    f.key = kNoColourKey;
    f.disposal = disposal;
  }
};

uint16_t Pixel(PageModelPage& page, uint32_t frame, int32_t x, int32_t y) {
  const auto* dib = reinterpret_cast<const DibImage*>(PageImageAt(&page, frame)->data);
  return reinterpret_cast<const uint16_t*>(DibBits(dib) + size_t(y) * size_t(DibRowStride(dib)))[x];
}

// A logical screen far larger than the stored size is composed at the
// stored size: every frame lands at its scaled place, and a frame disposed
// to the background clears its scaled area before the next.
TEST(AnimationFrames, LargeScreensComposeAtTheStoredSize) {
  Animation a(4000, 2000, 3);
  a.Add(0, 0, 2000, 1000, 0x0000FF, 0);     // red, top left, kept
  a.Add(2000, 1000, 2000, 1000, 0x00FF00, 2);  // green, bottom right, cleared afterwards
  a.Add(0, 1000, 800, 400, 0x0000FF, 0);    // a smaller red frame, bottom left
  PageModelPage page;
  const AnimationStore store = {40, 20, 0xFFFFFF, 96, 96, nullptr};
  ASSERT_EQ(PageAddAnimationFrames(&page, a.anim, store), 3);
  ASSERT_EQ(PageImageCount(&page), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    const auto* dib = reinterpret_cast<const DibImage*>(PageImageAt(&page, i)->data);
    EXPECT_EQ(dib->biWidth, 40);
    EXPECT_EQ(dib->biHeight, 20);
    EXPECT_EQ(PageImageAt(&page, i)->frameDelay, 5u);
  }
  struct Case {
    uint32_t frame;
    int32_t x, y;
    char colour;
  };
  const Case cases[] = {
      {0, 5, 5, 'r'},   {0, 30, 15, 'w'}, {0, 30, 5, 'w'},
      {1, 5, 5, 'r'},   {1, 30, 15, 'g'},      {1, 39, 19, 'g'},
      {2, 5, 5, 'r'},   {2, 30, 15, 'w'}, {2, 3, 12, 'r'},    {2, 12, 15, 'w'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Named(Pixel(page, c.frame, c.x, c.y)), c.colour) << c.frame << " " << c.x << "," << c.y;
  // Places stay those of the logical screen.
  EXPECT_EQ(PageImageAt(&page, 1)->frameX, ScreenToDocUnits(2000, 96, 100));
}

}  // namespace

/*
 * Makes, measures and frees the one image a holder points to, and copies between two holders; a
 * holder must be initialised before its first free, which goes by the stored pointer alone.
 */
#include "graphics/bitmap/bitmap_holder.h"

#include <algorithm>

#include "graphics/bitmap/dib_view.h"
#include "runtime/memory/heap.h"
#include "runtime/state/screen.h"

void BitmapHolderInit(BitmapHolder* holder) { holder->dib = nullptr; }

void BitmapFree(BitmapHolder* holder) {
  if (!holder || !holder->dib) return;
  MemFree(holder->dib);
  // Clearing the pointer turns a repeated free into a no-op.
  holder->dib = nullptr;
}

int BitmapCreate(BitmapHolder* holder, int32_t width, int32_t height) {
  if (!holder) return 0;
  holder->dib = DibCreate(width, height, 16);
  return holder->dib ? 1 : 0;
}

int BitmapCreateScreen(BitmapHolder* holder) { return BitmapCreate(holder, ScreenWidth(), ScreenHeight()); }

void BitmapGetSize(const BitmapHolder* holder, int32_t* width, int32_t* height) {
  const DibImage* dib = holder ? holder->dib : nullptr;
  *width = dib ? dib->biWidth : 0;
  *height = dib ? dib->biHeight : 0;
}

uint8_t* BitmapGetBits(const BitmapHolder* holder) { return holder ? DibBits(holder->dib) : nullptr; }

void DibBlitKeyed(BitmapHolder* dst, const BitmapHolder* src, int32_t x, int32_t y, uint16_t key) {
  DibView d, s;
  if (!dst || !src || !DibViewOf(dst->dib, &d) || !DibViewOf(src->dib, &s)) return;
  // Rows of another depth are shorter than the 16-bit walk would read.
  if (d.bitCount != 16 || s.bitCount != 16) return;
  // Source columns c with 0 <= c < sw and 0 <= x + c < dw; rows likewise.
  const int64_t c0 = std::max<int64_t>(0, -int64_t(x)), c1 = std::min<int64_t>(s.width, int64_t(d.width) - x);
  // With y = -3, 10 source rows and 5 destination rows, r0 = 3 and r1 = min(10, 8) = 8, so source
  // rows 3 to 7 land on rows 0 to 4. Negating in 64 bits keeps even INT32_MIN from overflowing.
  const int64_t r0 = std::max<int64_t>(0, -int64_t(y)), r1 = std::min<int64_t>(s.height, int64_t(d.height) - y);
  if (c0 >= c1 || r0 >= r1) return;
  for (int64_t r = r0; r < r1; ++r) {
    const uint16_t* sp = DibViewRow16(s, int32_t(r));
    // The clipped range keeps r + y inside the destination, so the narrowing loses nothing.
    uint16_t* dp = DibViewRow16(d, int32_t(r + y));
    for (int64_t c = c0; c < c1; ++c) {
      if (sp[c] != key) dp[c + x] = sp[c];
    }
  }
}

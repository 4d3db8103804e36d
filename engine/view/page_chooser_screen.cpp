// The page-chooser screen: two neighbouring pages as pictures one above the
// other, each boxed and numbered; the boxes are kept for the tap that picks
// one of them.
#include <cstdint>
#include <cstdio>

#include "engine/event/engine_globals.h"
#include "engine/view/page_cache.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/pen_record.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr uint32_t kChooserGrey = 0xDCDCDC;
constexpr int32_t kSideMargin = 40;   // across the screen, both sides together
constexpr int32_t kHalfMargin = 10;   // below half the screen's height
constexpr int32_t kNumberFontSize = 14;
constexpr uint32_t kNumberFlags = 1;
constexpr int32_t kNumberLeft = 5, kNumberRight = 35;  // right of the box
constexpr int32_t kNumberTop = 5, kNumberBottom = 15;  // below its top

// The pictures' size: the page's shape at half the screen's height, or
// narrower than the screen when that is wider.
void ChooserBoxSize(int64_t pageWidth, int64_t pageHeight, int32_t screenWidth, int32_t screenHeight,
                    int32_t* width, int32_t* height) {
  int64_t widest = screenWidth - kSideMargin, highest = screenHeight / 2 - kHalfMargin;
  int64_t a = 0, b = 0;
  if (pageHeight >= pageWidth) {
    b = highest;
    a = pageWidth * b / pageHeight;
    if (a > widest) {
      a = widest;
      b = pageHeight * a / pageWidth;
    }
  } else {
    a = widest;
    b = pageHeight * a / pageWidth;
    if (b > highest) {
      b = highest;
      a = pageWidth * b / pageHeight;
    }
  }
  *width = int32_t(a);
  *height = int32_t(b);
}

}  // namespace

uint16_t* DrawPageChooser(EngineObject* obj, int32_t* width, int32_t* height) {
  if (!obj || !obj->page || !obj->pageCache) return nullptr;
  uint32_t current = obj->currentPage;
  // The current page's picture is taken from the view first, as the
  // chooser's pictures are; without an overview that draws the page again,
  // so the frame is taken after it.
  MakePageThumbnail(obj, current, obj->overviewBitmap);
  DibImage* frame = g_TvOutMode == 1 ? obj->pageBitmap.dib : GetScreenBitmap(obj);
  if (!frame) return nullptr;
  ComputePageSize(obj);
  int64_t pw = g_ViewSettings.pageWidthTwips, ph = g_ViewSettings.pageHeightTwips;
  // A page without an extent has no shape to show.
  if (pw <= 0 || ph <= 0) return nullptr;
  DibFill(frame, kChooserGrey, 255);
  const int32_t W = frame->biWidth, H = frame->biHeight;
  int32_t a = 0, b = 0;
  ChooserBoxSize(pw, ph, W, H, &a, &b);
  const int32_t x = (W - a) / 2, d = (H - 2 * b) / 3;
  const int32_t tops[2] = {d, b + 2 * d};
  bool last = current >= g_ViewSettings.pageCount;
  const uint32_t pages[2] = {last ? current - 1 : current, last ? current : current + 1};
  Canvas c;
  BitmapHolder holder{frame};
  c.SelectDib(&holder);
  PenRecord black(kPenSolid, 1, 0, 0, 0);
  PenRecord* previousPen = c.SelectPen(&black);
  c.SelectFont(kNumberFontSize, 0, 0, 0, 0, 0);
  uint32_t previousColour = c.SetTextColorRgb(0, 0, 0);
  for (int i = 0; i < 2; ++i) {
    uint32_t n = pages[i];
    if (n < 1 || n > uint32_t(kPageTableEntries)) continue;
    PageCacheEntry* e = &obj->pageCache[n - 1];
    const int32_t left = x, top = tops[i], right = x + a, bottom = top + b;
    e->thumbnailRect[0] = left;
    e->thumbnailRect[1] = top;
    e->thumbnailRect[2] = right;
    e->thumbnailRect[3] = bottom;
    if (a < 1 || b < 1) continue;
    const DibImage* image = e->thumbnail;
    DibImage* scaled = image ? DibStretch(image, a, b, nullptr) : nullptr;
    if (scaled) image = scaled;
    if (image && image->biWidth == a && image->biHeight == b) {
      DibBlit(frame, left, top, image, 0, 0, a, b, -1);
    } else {
      // A page never drawn shows as a blank page.
      c.FillRectRgb(left, top, right, bottom, 0xFF, 0xFF, 0xFF);
    }
    if (scaled) MemFree(scaled);
    c.FrameRect(left, top, right, bottom);
    char number[16];
    std::snprintf(number, sizeof number, "%u", n);
    EngineString text;
    StrFromCString(&text, number);
    EngineRect box{};
    RectSet(&box, right + kNumberLeft, top + kNumberTop, right + kNumberRight, top + kNumberBottom);
    c.DrawTextRun(&box, kNumberFlags, &text, int16_t(c.GetFontSize()), 0, nullptr, nullptr, nullptr);
    StrRelease(&text);
  }
  c.SetTextColor(previousColour);
  c.SelectPen(previousPen);
  if (g_Engine.byteSwap) SwapPixelBytes(frame);
  *width = W;
  *height = H;
  return reinterpret_cast<uint16_t*>(DibBits(frame));
}

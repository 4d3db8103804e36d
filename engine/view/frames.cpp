// The frames the shell shows: the current view composed into the screen
// frame with the page decoration, the progress screen, the zoom preview and
// the placeholder after a size change.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <cstring>

#include "engine/event/engine_globals.h"
#include "engine/view/line_player.h"
#include "engine/view/print_pages.h"
#include "engine/view/thumbnail.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_rotate.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/text_runs.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"
#include "runtime/text/engine_string.h"

namespace {

// A colour setting above this counts as not set: OrDefault turns 0xFFFFFFFF into the fallback.
constexpr uint32_t kColourLimit = 0x0FFFFFFF;
constexpr uint32_t kDefaultShadow = 0x787878;
constexpr uint32_t kDefaultScreen = 0xDCDCDC;
constexpr uint32_t kDefaultFrame = 0xBEBEBE;
constexpr uint32_t kProgressGrey = 0xDCDCDC;
constexpr int32_t kProgressFontSize = 16;
constexpr int32_t kProgressBoxWidth = 200;
constexpr int32_t kProgressBoxHeight = 60;
constexpr int32_t kProgressBoxTallest = 121;  // screens this low get a box of half their height
constexpr const char kProductName[] = "Tarnwick Folio Viewer";
constexpr const char kModelName[] = "TQX-M520";
constexpr int32_t kVersionMajor = 3;
constexpr int32_t kVersionMinor = 0;

// Where the page picture stands in the last composed frame.
struct FramePlacement {
  // Written by ComposeViewFrame, its TV-out branch and ComposeResizePlaceholder, and read by
  // PageRectOnScreen. The progress screen and the zoom preview leave it unchanged.
  int32_t x, y, width, height;
};
FramePlacement g_Placement{};

uint32_t OrDefault(uint32_t colour, uint32_t fallback) { return colour > kColourLimit ? fallback : colour; }

// Colours carry red in the low byte, so 0x00D7FF is red 255, green 215, blue 0.
uint8_t R(uint32_t c) { return uint8_t(c); }
uint8_t G(uint32_t c) { return uint8_t(c >> 8); }
uint8_t B(uint32_t c) { return uint8_t(c >> 16); }

// Opaque fill of (l, t) to (r, b), right and bottom excluded, clipped to
// the bitmap.
void Fill(DibImage* dib, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour) {
  // Clipping here lets callers pass rectangles that reach past the bitmap, such as a shadow at the
  // screen's edge or a page larger than the screen. The pixels are written as 16-bit values, so
  // the bitmap must be 16 bits deep.
  if (l < 0) l = 0;
  if (t < 0) t = 0;
  if (r > dib->biWidth) r = dib->biWidth;
  if (b > dib->biHeight) b = dib->biHeight;
  if (r <= l || b <= t) return;
  uint16_t pixel = PixelFromBytes(R(colour), G(colour), B(colour));
  for (int32_t y = t; y < b; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(DibBits(dib) + int64_t(y) * DibRowStride(dib));
    for (int32_t x = l; x < r; ++x) row[x] = pixel;
  }
}

// One-pixel outline of (l, t) to (r, b), right and bottom excluded.
void Frame(DibImage* dib, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour) {
  Fill(dib, l, t, r, t + 1, colour);
  Fill(dib, l, b - 1, r, b, colour);
  Fill(dib, l, t, l + 1, b, colour);
  Fill(dib, r - 1, t, r, b, colour);
}


// The views that get a shadow and edge lines in a composed frame; the sheet view, a text layout, a
// locked view and a print job go without.
bool PlainPageView(const EngineObject* obj) {
  return !obj->printJob && !obj->viewLocked && !IsGridView(obj) && !(obj->viewFlags & kViewTextLayout);
}

}  // namespace

// Half the shadow width away from the shadow, across and down.
int32_t ShadowShiftAcross() {
  // The placement picks the corner the shadow falls towards: 0 right and below, 1 right and above,
  // 2 left and above, 3 left and below. The page moves the opposite way so that page and shadow
  // together look centred: width 8 at placement 0 gives -4 both across and down. Other placements
  // give no shift.
  int32_t w = g_ViewSettings.shadowWidth / 2;
  switch (g_ViewSettings.shadowPlacement) {
    case 0: case 1: return -w;
    case 2: case 3: return w;
    default: return 0;
  }
}
int32_t ShadowShiftDown() {
  int32_t w = g_ViewSettings.shadowWidth / 2;
  switch (g_ViewSettings.shadowPlacement) {
    case 0: case 3: return -w;
    case 1: case 2: return w;
    default: return 0;
  }
}

// Paints only around the page, which must already have its final place at (px, py). A side gets a
// strip only where the page is smaller than the target in that direction.
void DrawPageShadow(DibImage* target, int32_t sw, int32_t sh, int32_t pw, int32_t ph, int32_t px, int32_t py) {
  int32_t w = g_ViewSettings.shadowWidth;
  uint32_t light = OrDefault(g_ViewSettings.screenColour, kDefaultScreen);
  uint32_t dark = OrDefault(g_ViewSettings.shadowColour, kDefaultShadow);
  uint32_t frame = OrDefault(g_ViewSettings.frameColour, kDefaultFrame);
  int32_t R0 = px + pw, B0 = py + ph;
  bool narrower = pw < sw, shorter = ph < sh;
  uint8_t place = g_ViewSettings.shadowPlacement;
  if (w > 0 && place < 4) {
    if (narrower) {
      int32_t cut = ph + w <= sh ? w : 0;
      // The strip beside the page starts with a light square in the screen's colour, which makes
      // the shadow look offset, and runs on past the page to fill the corner. For a 100 x 50 page
      // at (20, 30), width 8 and placement 0, it is light from y 30 to 38 and dark from 38 to 88,
      // at x 120 to 128.
      switch (place) {
        case 0: Fill(target, R0, py, R0 + w, py + w, light); Fill(target, R0, py + w, R0 + w, B0 + w - (cut ? 0 : 0), dark); break;
        case 1: Fill(target, R0, B0 - w, R0 + w, B0, light); Fill(target, R0, py - w, R0 + w, B0 - w, dark); break;
        case 2: Fill(target, px - w, B0 - w, px, B0, light); Fill(target, px - w, py - w, px, B0 - w, dark); break;
        default: Fill(target, px - w, py, px, py + w, light); Fill(target, px - w, py + w, px, B0 + w, dark); break;
      }
    }
    if (shorter) {
      // These strips stop at the page's own edges, because the corner belongs to the side strip.
      // In the same example the strip below is light from x 20 to 28 and dark from 28 to 120, at y
      // 80 to 88.
      switch (place) {
        case 0: Fill(target, px, B0, px + w, B0 + w, light); Fill(target, px + w, B0, R0, B0 + w, dark); break;
        case 1: Fill(target, px, py - w, px + w, py, light); Fill(target, px + w, py - w, R0, py, dark); break;
        case 2: Fill(target, R0 - w, py - w, R0, py, light); Fill(target, px, py - w, R0 - w, py, dark); break;
        default: Fill(target, R0 - w, B0, R0, B0 + w, light); Fill(target, px, B0, R0 - w, B0 + w, dark); break;
      }
    }
  }
  if (g_ViewSettings.pageFrameLines) {
    // The lines lie just outside the page on all four sides, so that no
    // row or column of the page is covered and a turned page stays exact.
    const int32_t top = shorter ? py - 1 : py, bottom = shorter ? B0 + 1 : B0;
    // The lines are one pixel longer at each end where there is room, so that they meet at the
    // corners.
    const int32_t left = narrower ? px - 1 : px, right = narrower ? R0 + 1 : R0;
    if (narrower) {
      Fill(target, px - 1, top, px, bottom, frame);
      Fill(target, R0, top, R0 + 1, bottom, frame);
    }
    if (shorter) {
      Fill(target, left, py - 1, right, py, frame);
      Fill(target, left, B0, right, B0 + 1, frame);
    }
  }
}

namespace {

// Where the page bitmap itself is the frame (TV-out, a locked view) it is
// handed over swapped; a frame composed again without a draw between (a
// redraw, an unlock that changed nothing) starts from the engine's order.
void PageBitmapInEngineOrder(EngineObject* obj) {
  if (!obj->pageBitmapSwapped) return;
  SwapPixelBytes(obj->pageBitmap.dib);
  obj->pageBitmapSwapped = 0;
}

// The flag records that the pixels are no longer in the engine's order. Without it the next
// composition would draw its margins into swapped pixels and then swap the page back.
void HandPageBitmapOver(EngineObject* obj, int swap) {
  if (!swap) return;
  SwapPixelBytes(obj->pageBitmap.dib);
  obj->pageBitmapSwapped = 1;
}

// With TV-out: the strips of the fixed page bitmap beside a page of w x h
// standing at the negated (negative) scroll, filled with colour. A plain
// page view's shadow and edge lines are drawn over them afterwards.
void TvOutFillMargins(const EngineObject* obj, DibImage* bitmap, int32_t w, int32_t h, uint32_t colour) {
  const int32_t bw = bitmap->biWidth, bh = bitmap->biHeight;
  // Edges are summed in 64 bits and clamped before they are narrowed, so an extreme scroll value
  // cannot overflow.
  auto fill = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
    Fill(bitmap, int32_t(std::clamp<int64_t>(l, 0, bw)), int32_t(std::clamp<int64_t>(t, 0, bh)),
         int32_t(std::clamp<int64_t>(r, 0, bw)), int32_t(std::clamp<int64_t>(b, 0, bh)), colour);
  };
  // With a bitmap 1280 wide, a page of 800 and scrollX -236, the strips are 0 to 236 and 1036 to
  // 1280, each over the full height.
  if (obj->scrollX < 0) {
    const int64_t left = -int64_t(obj->scrollX);
    fill(0, 0, left, bh);
    fill(left + w, 0, bw, bh);
  }
  if (obj->scrollY < 0) {
    const int64_t top = -int64_t(obj->scrollY);
    fill(0, 0, bw, top);
    fill(0, top + h, bw, bh);
  }
}

// With TV-out the page bitmap is the frame: it keeps the external screen's
// size, and a smaller page stands in its middle at the negated scroll.
uint16_t* ComposeTvOutFrame(EngineObject* obj, int swap, int32_t* width, int32_t* height) {
  DibImage* bitmap = obj->pageBitmap.dib;
  const int32_t bw = bitmap->biWidth, bh = bitmap->biHeight;
  // PrepareCanvas leaves these sizes at 0 when the page fills the bitmap; the bitmap's own size
  // then stands in.
  const int32_t pw = obj->tvOutPageWidth > 0 ? obj->tvOutPageWidth : bw;
  const int32_t ph = obj->tvOutPageHeight > 0 ? obj->tvOutPageHeight : bh;
  const int32_t x = obj->scrollX < 0 ? -obj->scrollX : 0, y = obj->scrollY < 0 ? -obj->scrollY : 0;
  const bool framed = PlainPageView(obj) && (pw < bw || ph < bh);
  // The margins come first, since the shadow and the edge lines lie on them. The byte swap comes
  // last, because the fills write pixels in the engine's order.
  TvOutFillMargins(obj, bitmap, pw, ph, OrDefault(g_ViewSettings.screenColour, kDefaultScreen));
  if (framed) DrawPageShadow(bitmap, bw, bh, pw, ph, x, y);
  g_Placement = FramePlacement{x, y, std::min(pw, bw), std::min(ph, bh)};
  HandPageBitmapOver(obj, swap);
  *width = bw;
  *height = bh;
  return reinterpret_cast<uint16_t*>(DibBits(bitmap));
}

}  // namespace

// Composes what the page bitmap already holds and does not draw the page itself. With TV-out or a
// locked view the page bitmap is returned as the frame; otherwise the page is copied into the
// screen bitmap. The returned pixels stay the object's: the caller must not free them, and a new
// layout of the block makes the pointer stale.
uint16_t* ComposeViewFrame(EngineObject* obj, int swap, int32_t* width, int32_t* height) {
  DibImage* page = obj->pageBitmap.dib;
  if (!page) return nullptr;
  // Must come before any of the branches, as each of them reads or paints the page bitmap.
  PageBitmapInEngineOrder(obj);
  if (g_TvOutMode == 1) return ComposeTvOutFrame(obj, swap, width, height);
  int32_t pw = page->biWidth, ph = page->biHeight;
  if (obj->viewLocked) {
    g_Placement = FramePlacement{0, 0, pw, ph};
    HandPageBitmapOver(obj, swap);
    *width = pw;
    *height = ph;
    return reinterpret_cast<uint16_t*>(DibBits(page));
  }
  DibImage* screen = GetScreenBitmap(obj);
  if (!screen) return nullptr;
  // Read again because GetScreenBitmap may have replaced the block that held the page bitmap.
  page = obj->pageBitmap.dib;
  int32_t sw = screen->biWidth, sh = screen->biHeight;
  DibFill(screen, 0xFFFFFF, 255);
  int32_t x = 0, y = 0;
  if (pw < sw || ph < sh) {
    DibFill(screen, OrDefault(g_ViewSettings.screenColour, kDefaultScreen), 255);
    if (pw < sw) x = ShadowShiftAcross();
    if (ph < sh) y = ShadowShiftDown();
  }
  // On a screen 480 wide, a page of 300 with shift -4 lands at -4 + 90 = 86.
  x += (sw - pw) / 2;
  y += (sh - ph) / 2;
  // A page as large as the screen or larger starts at the edge; the halved difference would
  // otherwise be negative and cut off its first columns.
  if (pw >= sw) x = 0;
  if (ph >= sh) y = 0;
  DibBlit(screen, x, y, page, 0, 0, pw, ph, -1);
  if (PlainPageView(obj) && (pw < sw || ph < sh)) DrawPageShadow(screen, sw, sh, pw, ph, x, y);
  g_Placement = FramePlacement{x, y, pw < sw ? pw : sw, ph < sh ? ph : sh};
  // Drawn after the page and its shadow so that it lies on top of them; the play mode's marks
  // follow for the same reason.
  DrawThumbnail(obj);
  if (InPlayMode(obj)) {
    DrawTickerSourceMark(obj, screen);
    DrawTickerBar(obj, screen);
  }
  // Swapped only after the last drawing step. The screen bitmap needs no flag, since each
  // composition fills it afresh.
  if (swap) SwapPixelBytes(screen);
  *width = sw;
  *height = sh;
  return reinterpret_cast<uint16_t*>(DibBits(screen));
}

uint16_t* GetFrame(EngineObject* obj, int swap, int32_t* width, int32_t* height) {
  if (!obj) return nullptr;
  // The zoom the resize placeholder promised.
  if (const int16_t pending = obj->pendingZoom) {
    // Cleared before SetZoom, so one placeholder changes the zoom at most once.
    obj->pendingZoom = 0;
    if (pending != obj->zoom) SetZoom(obj, pending);
  }
  return ComposeViewFrame(obj, swap, width, height);
}

// Unlike GetFrame, takes the byte order from the engine's setting and leaves a pending zoom
// waiting.
uint16_t* DrawCurrentState(EngineObject* obj, int32_t* width, int32_t* height) {
  if (!obj || !obj->page) return nullptr;
  return ComposeViewFrame(obj, g_Engine.byteSwap, width, height);
}

// Reports the last composed frame, so it has to be called after one. The first four values are
// left, top, right and bottom. Without an object or a page bitmap nothing is written, and without
// a thumbnail the last four stay as the caller set them.
void PageRectOnScreen(EngineObject* obj, int32_t rect[8]) {
  if (!obj || !obj->pageBitmap.dib) return;
  rect[0] = g_Placement.x;
  rect[1] = g_Placement.y;
  rect[2] = g_Placement.x + g_Placement.width;
  rect[3] = g_Placement.y + g_Placement.height;
  // The thumbnail's place while it is shown: left, top, width, height.
  if (!(obj->viewFlags & kViewThumbnail)) return;
  const int32_t* t = obj->thumbnailRect;
  rect[4] = t[0];
  rect[5] = t[1];
  rect[6] = t[2] - t[0];
  rect[7] = t[3] - t[1];
}

void RefreshViewInfo(EngineObject* obj) {
  CachedViewInfo& v = g_ViewSettings.viewInfo;
  // While the overview is being drawn the cached zoom is left alone; ComposeResizePlaceholder
  // reads it in that state in place of obj->zoom.
  if (!obj->drawingOverview) v.zoom = obj->zoom;
  v.rotation = obj->rotation;
  v.edgeFlags = EdgeFlags(obj);
  v.zoomLimitFlags = ZoomStateMask(obj);
  ZoomLimits(obj);
}

// At most 200, with 10 pixels left over on narrow screens: a screen of 480 gives 200, one of 180
// gives 170.
int32_t ProgressBoxWidth(int32_t screenWidth) {
  return screenWidth - 10 <= kProgressBoxWidth ? screenWidth - 10 : kProgressBoxWidth;
}

// The two cases meet without a jump: a height of 141 gives 70 - 10 = 60, the same as the fixed
// height used from 142 up. A height of 100 gives 40.
int32_t ProgressBoxHeight(int32_t screenHeight) {
  return screenHeight - 20 <= kProgressBoxTallest ? screenHeight / 2 - 10 : kProgressBoxHeight;
}

uint16_t* DrawProgressScreen(EngineObject* obj, int32_t newWidth, int32_t newHeight, int32_t* width,
                             int32_t* height) {
  if (!obj) return nullptr;
  if (newWidth && newHeight) {
    // The new size is set first because the screen bitmap is laid out from the global screen size.
    // The old one is kept so that a failed allocation can put it back.
    int32_t oldW = ScreenWidth(), oldH = ScreenHeight();
    g_EngineScreen.width = newWidth;
    g_EngineScreen.height = newHeight;
    int32_t bw = 0, bh = 0;
    BitmapGetSize(&obj->pageBitmap, &bw, &bh);
    if (!AllocViewBitmaps(obj, 0, bw > 0 ? bw : newWidth, bh > 0 ? bh : newHeight)) {
      g_EngineScreen.width = oldW;
      g_EngineScreen.height = oldH;
      return nullptr;
    }
  }
  DibImage* screen = GetScreenBitmap(obj);
  if (!screen) return nullptr;
  DibFill(screen, kProgressGrey, 255);
  // A canvas of its own leaves the target and font of the view's canvas untouched.
  Canvas c;
  BitmapHolder h{screen};
  c.SelectDib(&h);
  uint32_t previous = c.SetTextColorRgb(255, 255, 255);
  c.SelectFont(kProgressFontSize, 1, 0, 0, 0, 0);
  int32_t W = screen->biWidth, H = screen->biHeight;
  int32_t lineH = c.GetFontSize() + 10;
  char line[96];
  EngineString text;
  std::snprintf(line, sizeof line, "%s V%d.%02d", kProductName, kVersionMajor, kVersionMinor);
  StrFromCString(&text, line);
  int32_t b = c.GetTextWidth(&text);
  int32_t y = H / 2 - 2 * lineH - 10;
  EngineRect box{};
  // Centres a line at the current y, which it reads by reference, so moving y below moves the next
  // line. Text wider than the screen gets the full width and a height rounded up to whole lines:
  // 450 on a screen of 200 takes (450 + 199) / 200 = 3.
  auto place = [&](int32_t textWidth) {
    if (textWidth > W)
      RectSet(&box, 0, y, W, y + lineH * ((textWidth + W - 1) / W));
    else
      RectSet(&box, (W - textWidth) / 2, y, (W - textWidth) / 2 + textWidth, y + lineH);
  };
  place(b);
  c.DrawTextRun(&box, 1060, &text, int16_t(lineH), 0xFFFFFF, nullptr, nullptr, nullptr);
  y = box.bottom;
  StrRelease(&text);
  StrFromCString(&text, kModelName);
  place(c.GetTextWidth(&text));
  c.DrawTextRun(&box, 1060, &text, int16_t(lineH), 0xFFFFFF, nullptr, nullptr, nullptr);
  int32_t v = ProgressBoxWidth(W);
  int32_t bh = ProgressBoxHeight(H);
  // The box starts at the middle of the screen, or below the text when wrapped lines reach further
  // down.
  int32_t u = box.bottom > H / 2 ? box.bottom : H / 2;
  int32_t left = (W - v) / 2, right = left + v, top = u, bottom = u + bh;
  // Painted from back to front: a shadow two pixels off, the outer border, the black inside, the
  // inner border, then the band behind the caption.
  Fill(screen, left + 2, top + 2, right + 2, bottom + 2, 0x4F4F2F);
  Frame(screen, left, top, right, bottom, 0xA9A9A9);
  Fill(screen, left + 1, top + 1, right - 1, bottom - 1, 0);
  Frame(screen, left + 1, top + 1, right - 1, bottom - 1, 0xFFFF00);
  Fill(screen, left + 3, top + 3, right - 3, top + 24, 0x4F4F2F);
  const char* kinds[] = {"Loading... %d%%", "Saving... %d%%", "Printing... %d%%"};
  // A mode outside 0 to 2 falls back to the loading text, which keeps the index within the table.
  int kind = g_ViewSettings.progressMode >= 0 && g_ViewSettings.progressMode <= 2 ? g_ViewSettings.progressMode : 0;
  int32_t percent = 0, printPage = 0;
  ProgressPercent(&percent, &printPage);
  std::snprintf(line, sizeof line, kinds[kind], percent);
  StrRelease(&text);
  StrFromCString(&text, line);
  RectSet(&box, left, u + 5, right, u + lineH + 5);
  c.DrawTextRun(&box, 1025, &text, int16_t(lineH), 0xFFFFFF, nullptr, nullptr, nullptr);
  int32_t barLeft = left + 10, barRight = right - 10;
  int32_t barWidth = barRight - barLeft + 1;
  // In a box 200 wide the bar has 181 pixels: 50 percent fills 50 * 181 / 100 = 90 of them, and
  // 100 percent fills them all.
  Fill(screen, barLeft, bottom - 20, barLeft + percent * barWidth / 100, bottom - 10, 0x00D7FF);
  StrRelease(&text);
  c.SetTextColor(previous);
  if (g_Engine.byteSwap) SwapPixelBytes(screen);
  *width = W;
  *height = H;
  return reinterpret_cast<uint16_t*>(DibBits(screen));
}

namespace {

// The part of the overview (the whole page, small) that shows at the
// preview's page size pw x ph from (x, y), scaled into the screen; turned
// first when the view is. 0 when there is no overview or it cannot be drawn.
int PreviewFromOverview(EngineObject* obj, DibImage* screen, int32_t x, int32_t y, int32_t pw, int32_t ph) {
  const DibImage* overview = obj->overviewBitmap;
  if (!overview || pw <= 0 || ph <= 0) return 0;
  DibImage* turned = obj->rotation ? DibRotate(overview, obj->rotation) : nullptr;
  // A failed turn returns 0 instead of showing the overview the wrong way round; the caller then
  // paints a plain rectangle.
  if (obj->rotation && !turned) return 0;
  if (turned) overview = turned;
  // Only the part of the preview on the screen is scaled, from the matching share of the overview.
  // For pw 1000 at x 0 on a screen of 400, vw is 400, and an overview 200 wide gives srcW = 400 *
  // 200 / 1000 = 80.
  const int32_t vw = std::min(pw, screen->biWidth - x), vh = std::min(ph, screen->biHeight - y);
  const int32_t srcW = int32_t(int64_t(vw) * overview->biWidth / pw);
  const int32_t srcH = int32_t(int64_t(vh) * overview->biHeight / ph);
  int drawn = vw > 0 && vh > 0 && srcW > 0 && srcH > 0 &&
              DibBlitScaled(screen, x, y, vw, vh, overview, 0, 0, srcW, srcH);
  // The turned copy belongs to this function; the overview itself stays with the object.
  if (turned) MemFree(turned);
  return drawn;
}

}  // namespace

// Shows the new zoom quickly from the overview and does not touch the page bitmap, which still
// holds the last drawn page. The object's zoom changes here, with the previous one kept in
// savedZoom.
uint16_t* DrawZoomPreview(EngineObject* obj, int swap, int32_t percent, int32_t* width, int32_t* height) {
  if (!obj || !obj->page) return nullptr;
  obj->savedZoom = obj->zoom;
  obj->zoom = static_cast<int16_t>(percent);
  g_ViewSettings.viewInfo.zoom = percent;
  DibImage* screen = GetScreenBitmap(obj);
  if (!screen) return nullptr;
  int32_t pw = PageWidthAtZoom(obj, percent), ph = PageHeightAtZoom(obj, percent);
  // The sizes are those of the unturned page, so a quarter turn exchanges them.
  if (obj->rotation == 90 || obj->rotation == 270) std::swap(pw, ph);
  int32_t sw = screen->biWidth, sh = screen->biHeight;
  DibFill(screen, OrDefault(g_ViewSettings.screenColour, kDefaultScreen), 255);
  int32_t x = (sw - pw) / 2, y = (sh - ph) / 2;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (!PreviewFromOverview(obj, screen, x, y, pw, ph))
    Fill(screen, x, y, x + pw, y + ph, g_ViewSettings.backgroundColour & 0xFFFFFF);
  DrawThumbnail(obj);
  if (swap) SwapPixelBytes(screen);
  *width = sw;
  *height = sh;
  return reinterpret_cast<uint16_t*>(DibBits(screen));
}

namespace {

// A frame of the loading animation over the screen's middle, its
// transparent colour left out.
void DrawLoadingFrame(EngineObject* obj, DibImage* screen) {
  int32_t fw = 0, fh = 0;
  uint32_t transparent = 0;
  DibImage* frame = NextLoadingFrame(obj, &fw, &fh, &transparent);
  if (!frame) return;
  ColourKey key = ColourKey(transparent);
  if (frame->biBitCount <= 8) {
    // A palette picture names its transparent colour by its index.
    key = kNoColourKey;
    const uint8_t* p = DibPalette(frame);
    // Palette entries hold blue, green, red in that order, so they are rebuilt with red in the low
    // byte before comparing. The first match wins; with no match the key stays kNoColourKey.
    for (int32_t i = 0; p && i < DibPaletteCount(frame) && key == kNoColourKey; i++)
      if ((uint32_t(p[4 * i + 2]) | uint32_t(p[4 * i + 1]) << 8 | uint32_t(p[4 * i]) << 16) == transparent)
        key = ColourKeyFromIndex(uint8_t(i));
  }
  DibBlit(screen, (screen->biWidth - fw) / 2, (screen->biHeight - fh) / 2, frame, 0, 0, fw, fh, key);
  // Each frame handed out is freed here after it has been copied.
  MemFree(frame);
}

}  // namespace

// On entry width and height give the new screen size, and a zero in either keeps the present one;
// on return they hold the frame's size. The page is only a white rectangle here, and its real
// drawing waits for GetFrame.
uint16_t* ComposeResizePlaceholder(EngineObject* obj, int32_t* width, int32_t* height) {
  if (!obj || !obj->page || !width || !height) return nullptr;
  ComputePageSize(obj);
  const bool pageLayout = !(obj->viewFlags & kViewTextLayout) && !IsGridView(obj);
  int32_t fit = FitZoom(obj, 0);
  int32_t z = obj->drawingOverview ? g_ViewSettings.viewInfo.zoom : obj->zoom;
  if (*width && *height) {
    // Tested against the old screen's fit, before the size changes, so that a view that filled the
    // screen goes on filling it. If the fit goes from 60 to 85, a view at 60 moves to 85 and one
    // at 100 stays; with a new fit of 120, the one at 100 is raised to 120.
    const bool atFit = pageLayout && z == fit;
    const int32_t oldW = ScreenWidth(), oldH = ScreenHeight();
    int32_t bw = 0, bh = 0;
    BitmapGetSize(&obj->pageBitmap, &bw, &bh);
    g_EngineScreen.width = *width;
    g_EngineScreen.height = *height;
    if (!AllocViewBitmaps(obj, 0, *width, *height)) {
      g_EngineScreen.width = oldW;
      g_EngineScreen.height = oldH;
      // The failed call may have freed the block, so the bitmaps are laid out again for the old
      // screen and page size.
      if (bw > 0 && bh > 0) AllocViewBitmaps(obj, 0, bw, bh);
      return nullptr;
    }
    fit = FitZoom(obj, 0);
    if (atFit || z < fit) z = fit;
    // The next frame draws the page at this zoom.
    obj->pendingZoom = int16_t(z);
  } else if (z < fit) {
    z = fit;
  }
  DibImage* screen = GetScreenBitmap(obj);
  if (!screen) return nullptr;
  const int32_t sw = screen->biWidth, sh = screen->biHeight;
  DibFill(screen, OrDefault(g_ViewSettings.screenColour, kDefaultScreen), 255);
  int32_t pw = PageWidthAtZoom(obj, z), ph = PageHeightAtZoom(obj, z);
  if (obj->rotation == 90 || obj->rotation == 270) std::swap(pw, ph);
  int32_t x = (sw - pw) / 2, y = (sh - ph) / 2;
  const bool framed = !obj->drawFitted && !obj->viewLocked && pageLayout && (pw < sw || ph < sh);
  if (framed) {
    if (pw < sw) x += ShadowShiftAcross();
    if (ph < sh) y += ShadowShiftDown();
  }
  Fill(screen, x, y, x + pw, y + ph, 0xFFFFFF);
  if (framed) DrawPageShadow(screen, sw, sh, pw, ph, x, y);
  g_Placement = FramePlacement{x, y, pw < sw ? pw : sw, ph < sh ? ph : sh};
  // The animation appears only while a progressive redraw is running and not suspended.
  if (obj->redrawOn && !obj->redrawSuspended) DrawLoadingFrame(obj, screen);
  if (g_Engine.byteSwap) SwapPixelBytes(screen);
  *width = sw;
  *height = sh;
  return reinterpret_cast<uint16_t*>(DibBits(screen));
}

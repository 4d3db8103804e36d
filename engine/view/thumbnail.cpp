/*
 * Makes a small picture of the current page, marks the part in view, puts it on the screen bitmap
 * and turns taps on it into scrolling. BuildThumbnail sets the size, scale and base picture;
 * DrawThumbnail calls it when no picture exists, draws the marker on an upright work copy, then
 * turns, places and blits that copy. PlaceThumbnail leaves the screen rectangle in thumbnailRect,
 * which ThumbnailTap needs to map a tap back to the page. Grid views take their scroll position
 * from the sheet bridge, other views mostly from scrollX and scrollY.
 */
#include "engine/view/thumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_rotate.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"
#include "runtime/state/screen.h"
#include "engine/view/sheet_bridge.h"

namespace {

constexpr int32_t kMinSide = 3;
constexpr int32_t kMarkerThickness = 3;
constexpr uint32_t kPlainFill = 0xEBEBEB;
// 0xEB keeps 29 in five bits and 58 in six, which packs to 0xEF5D. The two constants must change
// together, or the plain fill would no longer match the colour key.
constexpr uint16_t kPlainKey = 0xEF5D;  // kPlainFill in 5-6-5 form
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kTextLayoutFitAbove = 75;
constexpr int32_t kTextLayoutWidthShare = 8;
constexpr int32_t kGridThumbnailPercent = 25;

bool TextLayout(const EngineObject* obj) { return (obj->viewFlags & kViewTextLayout) != 0; }
bool QuarterTurned(const EngineObject* obj) { return obj->rotation == 90 || obj->rotation == 270; }

// Both edges count, as the engine measures rectangles.
int32_t RectW(const int32_t r[4]) { return r[2] - r[0] + 1; }
int32_t RectH(const int32_t r[4]) { return r[3] - r[1] + 1; }

void PutPixel(DibImage* dib, int32_t x, int32_t y, uint16_t pixel) {
  // Pixels outside the bitmap are dropped, so an outline may hang over the edge.
  if (x < 0 || y < 0 || x >= dib->biWidth || y >= dib->biHeight) return;
  // The stride counts bytes while x counts 16-bit pixels, hence the cast after the row is found.
  // The bitmap must hold 16 bits per pixel.
  reinterpret_cast<uint16_t*>(DibBits(dib) + int64_t(y) * DibRowStride(dib))[x] = pixel;
}

// A one-pixel outline from (l, t) to (r, b), both corners inside.
void Outline(DibImage* dib, int32_t l, int32_t t, int32_t r, int32_t b, uint16_t pixel) {
  for (int32_t x = l; x <= r; ++x) {
    PutPixel(dib, x, t, pixel);
    PutPixel(dib, x, b, pixel);
  }
  for (int32_t y = t; y <= b; ++y) {
    PutPixel(dib, l, y, pixel);
    PutPixel(dib, r, y, pixel);
  }
}

// The view's extent on the page (W, H) shrunk where the page at the zoom is
// smaller than the screen, as left, top, right, bottom.
void VisiblePart(const EngineObject* obj, int32_t w, int32_t h, int32_t p[4]) {
  int32_t pw = PageWidthAtZoom(obj, obj->zoom), ph = PageHeightAtZoom(obj, obj->zoom);
  // A page narrower than the view is centred: with w at 800 and a page 600 wide, dx is 100 and the
  // visible part runs from 100 to 700.
  int32_t dx = pw < w ? (w - pw) / 2 : 0, dy = ph < h ? (h - ph) / 2 : 0;
  p[0] = dx;
  p[1] = dy;
  p[2] = w - dx;
  p[3] = h - dy;
}

// Cuts towards zero; callers add 0.5 where they want rounding of non-negative values.
int32_t Trunc(double v) { return static_cast<int32_t>(v); }

// The code for the view rotation when the thumbnail keeps its physical corner.
int32_t CornerCode(int32_t code, int32_t rotation) {
  struct Row {
    int32_t code, at90, at180, at270;
  };
  // Each row holds an unrotated code and its replacements at 90, 180 and 270 degrees; code 17
  // becomes 20 at 90 degrees.
  static constexpr Row kRows[] = {
      {17, 20, 68, 65}, {18, 36, 66, 33}, {20, 68, 65, 17}, {33, 18, 36, 66},
      {36, 66, 33, 18}, {65, 17, 20, 68}, {66, 33, 18, 36},
  };
  // A code without a row gets these three replacements, and stays itself when the view is not
  // turned.
  Row row{code, 65, 17, 20};
  for (const Row& r : kRows)
    if (r.code == code) row = r;
  switch (rotation) {
    case 90: return row.at90;
    case 180: return row.at180;
    case 270: return row.at270;
    default: return code;
  }
}

// Position along one axis: 0 near, 1 centre, 2 far.
int32_t Slot(int32_t code, int32_t first, int32_t middle) {
  // The first bit wins when both are set; with neither set the position is the far end.
  if (code & first) return 0;
  if (code & middle) return 1;
  return 2;
}

// With an extent of 800, a size of 200 and a margin of 10, the three slots give 10, 300 and 590.
// The margin plays no part in the centre.
int32_t AxisPosition(int32_t slot, int32_t extent, int32_t size, int32_t margin) {
  switch (slot) {
    case 0: return margin;
    case 1: return extent / 2 - size / 2;
    default: return extent - size - margin;
  }
}

void FrameRect(DibImage* dib, int32_t l, int32_t t, int32_t r, int32_t b, uint16_t pixel) {
  // Here r and b lie just past the rectangle, while Outline wants the last pixel itself; an empty
  // rectangle draws nothing.
  if (r - 1 >= l && b - 1 >= t) Outline(dib, l, t, r - 1, b - 1, pixel);
}

}  // namespace

int BuildThumbnail(EngineObject* obj) {
  if (!obj || !obj->document) return 0;
  // The old picture and rectangle are cleared before any later return, so a failed build leaves no
  // stale pointer, and no tap can hit until the thumbnail is placed again.
  if (obj->thumbnailBitmap) MemFree(obj->thumbnailBitmap);
  obj->thumbnailBitmap = nullptr;
  std::memset(obj->thumbnailRect, 0, sizeof obj->thumbnailRect);
  // A page without extent gives no thumbnail (the scale divides by it).
  if (obj->pageWidth100 < 1 || obj->pageHeight100 < 1) return 0;
  double s = g_ViewSettings.thumbnailPercent * 0.01;
  double pw = obj->pageWidth100, ph = obj->pageHeight100;
  int32_t c = 0, d = 0;
  if (TextLayout(obj)) {
    // In a text layout the width is a fixed share of the screen, 100 pixels on a screen 800 wide,
    // and the scale follows from the height alone.
    c = ScreenWidthRotated(0, obj->rotation) / kTextLayoutWidthShare;
    d = Trunc(ScreenHeightRotated(0, obj->rotation) * s);
    obj->thumbnailScale = std::max(1.0, d * 100.0 / ph);
  } else {
    double w0 = ScreenWidth(), h0 = ScreenHeight();
    // Both ratios are percentages at which the page would fill its share of the screen, and the
    // smaller one fits both ways. On an 800 by 600 screen at 25 percent, a page of 1000 by 1000
    // gives 20 and 15, so the thumbnail is 150 by 150.
    double rx = w0 * s * 100 / pw, ry = h0 * s * 100 / ph;
    double scale = std::max(1.0, std::min(rx, ry));
    obj->thumbnailScale = scale;
    c = Trunc(pw * scale * 0.01 + 0.5);
    d = Trunc(ph * scale * 0.01 + 0.5);
    // The lower limit of 1 percent can push a side past its share. A page of 30000 by 1000 on that
    // screen first gives 300 by 10; the width is cut to 200 and the height follows in proportion,
    // to 6.
    if (Trunc(w0 * s) < c && c > 0) {
      int32_t nc = Trunc(std::min(w0 * s, pw * scale * 0.01 + 0.5));
      d = Trunc(double(nc) / c * d);
      c = nc;
    }
    if (Trunc(h0 * s) < d && d > 0) {
      int32_t nd = Trunc(std::min(h0 * s, ph * scale * 0.01 + 0.5));
      c = Trunc(double(nd) / d * c);
      d = nd;
    }
  }
  c = std::max(c, kMinSide);
  d = std::max(d, kMinSide);
  DibImage* t = nullptr;
  const DibImage* overview = obj->overviewBitmap;
  // Only a page layout uses the overview picture, stretched when its size differs and copied when
  // it fits. Other views start from an empty fill.
  if (!IsGridView(obj) && !TextLayout(obj) && overview) {
    if (overview->biWidth != c || overview->biHeight != d) {
      t = DibStretch(overview, c, d, nullptr);
    } else if ((t = DibCreate(c, d, 16)) != nullptr) {
      std::memcpy(DibBits(t), DibBits(overview), size_t(DibRowStride(overview)) * size_t(d));
    }
  } else if ((t = DibCreate(c, d, 16)) != nullptr) {
    DibFill(t, IsGridView(obj) || TextLayout(obj) ? kWhite : g_ViewSettings.backgroundColour & kWhite, 255);
  }
  // A failed creation stores null, so the next DrawThumbnail tries to build again.
  obj->thumbnailBitmap = t;
  return t ? 1 : 0;
}

// Expects the bitmap already turned for the screen, since its width and height are measured along
// the screen's own axes.
void PlaceThumbnail(EngineObject* obj, const DibImage* thumbnail) {
  int32_t tw = thumbnail->biWidth, th = thumbnail->biHeight;
  int32_t mx = obj->thumbnailMarginX, my = obj->thumbnailMarginY;
  int32_t code = obj->thumbnailPosition;
  // The keep-corner bit has to go before the lookup, as the table holds bare codes.
  if (code & kPlaceKeepCorner) code = CornerCode(code & ~kPlaceKeepCorner, obj->rotation);
  int32_t across = Slot(code, kPlaceAcrossFirst, kPlaceAcrossMiddle);
  int32_t down = Slot(code, kPlaceDownFirst, kPlaceDownMiddle);
  // Swaps near and far; the centre slot 1 maps to itself.
  auto flip = [](int32_t slot) { return 2 - slot; };
  // By the rotation each group picks a physical axis and direction.
  int32_t xSlot = across, ySlot = down;
  switch (obj->rotation) {
    // At 90 degrees the across direction runs down the screen and the down direction runs from
    // right to left, so first across and first down end in the top right corner.
    case 90:
      ySlot = across;
      xSlot = flip(down);
      break;
    case 180:
      xSlot = flip(across);
      ySlot = flip(down);
      break;
    case 270:
      ySlot = flip(across);
      xSlot = down;
      break;
    default: break;
  }
  int32_t x = AxisPosition(xSlot, ScreenWidth(), tw, mx);
  int32_t y = AxisPosition(ySlot, ScreenHeight(), th, my);
  obj->thumbnailRect[0] = x;
  obj->thumbnailRect[1] = y;
  obj->thumbnailRect[2] = x + tw;
  obj->thumbnailRect[3] = y + th;
}

void GridViewportInThumbnail(EngineObject* obj) {
  int32_t sy = 0, sx = 0;
  EngineSheetGetScrollOffset(obj, &sy, &sx);
  int32_t p[4];
  VisiblePart(obj, ScreenWidth(), ScreenHeight(), p);
  double pw = std::max(obj->pageWidth100, 1), ph = std::max(obj->pageHeight100, 1);
  // The scale is worked out afresh from a fixed 25 percent of the screen and stored, replacing the
  // one BuildThumbnail left. Page sizes and zoom are held to at least 1 because they are divisors.
  double scale = std::max(1.0, std::min(ScreenWidth() * double(kGridThumbnailPercent) / pw,
                                        ScreenHeight() * double(kGridThumbnailPercent) / ph));
  obj->thumbnailScale = scale;
  double z = std::max<int32_t>(obj->zoom, 1);
  int32_t* m = obj->markerRect;
  // The cell's offset and the part inside the cell are converted separately. With scale 20 and
  // zoom 100, an sx of 300 and a gridOffsetX of 12 give 60 plus 2, so the marker starts at 62.
  m[0] = Trunc(sx * scale / z + 0.5) + Trunc(obj->gridOffsetX * scale / z);
  m[1] = Trunc(sy * scale / z + 0.5) + Trunc(obj->gridOffsetY * scale / z);
  m[2] = std::max(Trunc(RectW(p) * scale / z + m[0] + 0.5), m[0] + 1);
  m[3] = std::max(Trunc(RectH(p) * scale / z + m[1] + 0.5), m[1] + 1);
}

// Works on the upright thumbnail, before DrawThumbnail turns it, and therefore measures the view
// by the rotated screen size.
void DrawViewportMarker(EngineObject* obj, DibImage* thumbnail) {
  int32_t tw = thumbnail->biWidth, th = thumbnail->biHeight;
  int32_t p[4];
  VisiblePart(obj, ScreenWidthRotated(0, obj->rotation), ScreenHeightRotated(0, obj->rotation), p);
  double scale = obj->thumbnailScale, z = std::max<int32_t>(obj->zoom, 1);
  int32_t* m = obj->markerRect;
  bool grid = IsGridView(obj);
  if (TextLayout(obj)) {
    int32_t y = obj->scrollY;
    if (grid) {
      int32_t gx = 0;
      EngineSheetGetScrollOffset(obj, &y, &gx);
    }
    // The marker spans the full width in a text layout, so only the vertical scroll places it.
    m[0] = 0;
    m[2] = tw;
    m[1] = Trunc(y * scale / z + 0.5);
    m[3] = m[1] + Trunc(RectH(p) * scale / z + 0.5);
  } else if (grid) {
    GridViewportInThumbnail(obj);
    m[2] = std::min(m[2], tw);
  } else {
    // Dividing by the zoom and multiplying by the scale takes view pixels to thumbnail pixels: a
    // scrollX of 500 at zoom 200 with scale 20 starts the marker at 50.
    m[0] = Trunc(obj->scrollX * scale / z + 0.5);
    m[1] = Trunc(obj->scrollY * scale / z + 0.5);
    m[2] = Trunc(std::max(double(m[0] + 1), RectW(p) * scale / z + m[0] + 0.5));
    m[3] = Trunc(std::max(double(m[1] + 1), RectH(p) * scale / z + m[1] + 0.5));
    m[2] = std::min(m[2], tw);
  }
  m[3] = std::min(m[3], th);
  // Clipping to the thumbnail may have closed or inverted the marker; it is opened to one pixel
  // again because the stretch below needs positive sizes.
  m[2] = std::max(m[2], m[0] + 1);
  m[3] = std::max(m[3], m[1] + 1);
  // Grid and text thumbnails are only a blank fill, so a shrunken copy of the page bitmap is put
  // inside the marker to show what is in view.
  if ((grid || TextLayout(obj)) && !obj->thumbnailPlain && obj->pageBitmap.dib) {
    int32_t mw = m[2] - m[0], mh = m[3] - m[1];
    // The page bitmap is turned with the view, so at a quarter turn it is shrunk with the sides
    // swapped and gets the marker's shape once turned back.
    int32_t sw = QuarterTurned(obj) ? mh : mw, sh = QuarterTurned(obj) ? mw : mh;
    if (DibImage* live = DibStretch(obj->pageBitmap.dib, sw, sh, nullptr)) {
      // A turn by 90 is undone by 270 and the reverse; 180 undoes itself. If the rotation gives no
      // bitmap, the unturned copy is used.
      int32_t back = obj->rotation == 90 ? 270 : obj->rotation == 270 ? 90 : obj->rotation;
      DibImage* turned = back ? DibRotate(live, back) : nullptr;
      const DibImage* src = turned ? turned : live;
      DibBlit(thumbnail, m[0], m[1], src, 0, 0, mw - 2, mh - 2, kNoColourKey);
      if (turned) MemFree(turned);
      MemFree(live);
    }
  }
  // At least three pixels each way, and inside the thumbnail.
  if (m[2] - m[0] < kMarkerThickness) m[2] = m[0] + kMarkerThickness;
  if (m[3] - m[1] < kMarkerThickness) m[3] = m[1] + kMarkerThickness;
  // A marker over an edge is slid back instead of cut, which keeps its size: on a thumbnail 100
  // wide, 98 to 101 becomes 97 to 100.
  if (m[0] < 0) {
    m[2] -= m[0];
    m[0] = 0;
  }
  if (m[2] > tw) {
    m[0] -= m[2] - tw;
    m[2] = tw;
  }
  if (m[1] < 0) {
    m[3] -= m[1];
    m[1] = 0;
  }
  if (m[3] > th) {
    m[1] -= m[3] - th;
    m[3] = th;
  }
  uint16_t pen = PixelFromPacked(g_ViewSettings.markerColour & kWhite);
  // The marker's right and bottom lie just past it, while Outline includes both corners.
  int32_t l = m[0], t = m[1], r = m[2] - 1, b = m[3] - 1;
  for (int32_t i = 0; i < kMarkerThickness; ++i) {
    // Each inset edge is held so that it never crosses the opposite one.
    int32_t il = std::min(l + i, r), it = std::min(t + i, b);
    int32_t ir = std::max(r - i, il), ib = std::max(b - i, it);
    Outline(thumbnail, il, it, ir, ib, pen);
  }
}

int DrawThumbnail(EngineObject* obj) {
  if (!obj || !obj->document || obj->viewLocked) return 0;
  if (!(obj->viewFlags & kViewThumbnail)) return 0;
  if (!obj->thumbnailBitmap && !BuildThumbnail(obj)) return 0;
  int32_t fit = FitZoom(obj, 0);
  bool text = TextLayout(obj);
  // The thumbnail shows when the page is zoomed beyond its fit, when it is set to show always, or
  // in a text layout whose fit zoom is above 75.
  if (!(fit < obj->zoom || obj->thumbnailAlways || (text && fit > kTextLayoutFitAbove))) return 0;
  DibImage* screen = GetScreenBitmap(obj);
  const DibImage* t = obj->thumbnailBitmap;
  // The marker goes on a copy, so thumbnailBitmap stays unmarked and can serve the next drawing at
  // another scroll position.
  DibImage* work = screen ? DibCreate(t->biWidth, t->biHeight, 16) : nullptr;
  if (!work) return 0;
  bool grid = IsGridView(obj);
  // With the key, pixels of the plain fill are left out and the page shows through. A copied page
  // picture is drawn without it, or its own pixels of that value would drop out.
  bool keyed = obj->thumbnailPlain || !obj->overviewBitmap || grid || text;
  if (obj->thumbnailPlain || !obj->overviewBitmap)
    DibFill(work, kPlainFill, 255);
  else if (grid || text)
    DibFill(work, kWhite, 255);
  else
    std::memcpy(DibBits(work), DibBits(t), size_t(DibRowStride(t)) * size_t(t->biHeight));
  DrawViewportMarker(obj, work);
  if (obj->rotation) {
    if (DibImage* turned = DibRotate(work, obj->rotation)) {
      MemFree(work);
      work = turned;
    }
  }
  // Placed only after the turn, because a quarter turn swaps the width and height that decide the
  // position.
  PlaceThumbnail(obj, work);
  const int32_t* r = obj->thumbnailRect;
  DibBlit(screen, r[0], r[1], work, 0, 0, work->biWidth, work->biHeight,
          keyed ? ColourKeyFromPixel(kPlainKey) : kNoColourKey);
  MemFree(work);
  uint16_t frame = PixelFromPacked(g_ViewSettings.thumbnailFrameColour & kWhite);
  // The frames come after the blit, which would otherwise cover the part that overlaps the
  // thumbnail.
  FrameRect(screen, r[0] - 1, r[1] - 1, r[2], r[3], frame);
  FrameRect(screen, r[0] - 2, r[1] - 2, r[2] + 1, r[3] + 1, frame);
  return 1;
}

// For a page view, out receives the scroll change and the result tells whether there was one. A
// grid view returns 1 after scrolling and leaves out at zero.
int ThumbnailTap(int32_t out[2], EngineObject* obj, int32_t x, int32_t y) {
  out[0] = out[1] = 0;
  const int32_t* r = obj->thumbnailRect;
  // The comparisons are strict, so the cleared rectangle of a thumbnail not yet placed takes no
  // tap.
  if (!(r[0] < x && x < r[2] && r[1] < y && y < r[3])) return 0;
  bool quarter = QuarterTurned(obj);
  int64_t d = r[2] - r[0], e = r[3] - r[1];
  // From here d and e are the sides of the upright thumbnail, and px and py the tap on it. At 90
  // degrees, with a rectangle from 100, 50 to 160, 150, a tap at 150, 70 gives px 20 and py 10.
  if (quarter) std::swap(d, e);
  int64_t px, py;
  switch (obj->rotation) {
    case 90: px = y - r[1], py = e + r[0] - x; break;
    case 180: px = d + r[0] - x, py = e + r[1] - y; break;
    case 270: px = d + r[1] - y, py = x - r[0]; break;
    default: px = x - r[0], py = y - r[1]; break;
  }
  if (d < 1 || e < 1 || obj->zoom < 1) return 0;
  // Page pixels per thumbnail pixel; a ratio that rounds to 0 moves nothing.
  uint64_t m = uint64_t(int64_t(obj->zoom) * std::max(obj->pageWidth100, 0) / 100) / uint64_t(d);
  uint64_t o = uint64_t(int64_t(obj->zoom) * std::max(obj->pageHeight100, 0) / 100) / uint64_t(e);
  if (m == 0 || o == 0) return 0;
  bool grid = IsGridView(obj);
  int32_t sx = obj->scrollX, sy = obj->scrollY;
  if (grid) {
    sy = sx = 0;
    EngineSheetGetScrollOffset(obj, &sy, &sx);
  }
  // The middle of the view in page pixels; at a quarter turn the screen's height runs along the
  // page's width.
  int64_t t = int64_t(sx) + (quarter ? ScreenHeight() : ScreenWidth()) / 2;
  int64_t u = int64_t(sy) + (quarter ? ScreenWidth() : ScreenHeight()) / 2;
  // The tapped point is brought to the middle. With 10 page pixels per thumbnail pixel, no scroll
  // and a view 400 wide, the middle is at 20 on the thumbnail, so a tap at 50 scrolls by 300.
  int64_t across = int64_t(m) * (px - t / int64_t(m));
  int64_t down = int64_t(o) * (py - u / int64_t(o));
  // Half the 32-bit range leaves room to negate the value without overflow.
  auto clamp32 = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
  if (grid) {
    EngineSheetScrollToOffset(obj, clamp32(sx + across), clamp32(sy + down));
    DrawCurrentPage(obj, 0);
    return 1;
  }
  PanBy(obj, -clamp32(across), -clamp32(down));
  // Measured from the scroll position after the pan, so the caller learns the movement that took
  // place and not the one asked for.
  out[0] = obj->scrollX - sx;
  out[1] = obj->scrollY - sy;
  DrawCurrentPage(obj, 0);
  return out[0] || out[1] ? 1 : 0;
}

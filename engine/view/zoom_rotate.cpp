// Zoom, fit and rotation of the current page: its size in pixels, the fit
// zooms and limits, zoom changes that keep the view's centre, zoom to a
// rectangle, and turning the view.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/view/sheet_bridge.h"
#include "engine/view/text_layout_mode.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/grid_record.h"
#include "runtime/base/numbers.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"

namespace {

constexpr int32_t kGridMinZoom = 20;
constexpr int16_t kNaturalZoom = 100;
constexpr int32_t kTextLayoutMinZoom = 75;
constexpr int32_t kTextLayoutMaxZoom = 200;
constexpr int32_t kPlayModeMargin = 23;
constexpr int32_t kFitMargin = 8;
constexpr int16_t kPictureZoomStep = 13;

void SetScreenSize(int32_t width, int32_t height) {
  g_EngineScreen.width = width;
  g_EngineScreen.height = height;
}

bool TextLayout(const EngineObject* obj) { return (obj->viewFlags & kViewTextLayout) != 0; }
int32_t ViewWidth(const EngineObject* obj) { return ScreenWidthRotated(0, obj->rotation); }
int32_t ViewHeight(const EngineObject* obj) { return ScreenHeightRotated(0, obj->rotation); }

}  // namespace

int32_t MaxZoomOf(const EngineObject* obj) {
  return obj->docClass == kDocClassPicture ? kPictureMaxZoom : kDocumentMaxZoom;
}

int32_t PageWidthAtZoom(const EngineObject* obj, int32_t zoom) {
  return TwipsToScreen(g_ViewSettings.pageWidthTwips, obj->dpiX, zoom);
}

int32_t PageHeightAtZoom(const EngineObject* obj, int32_t zoom) {
  return TwipsToScreenEx(g_ViewSettings.pageHeightTwips, obj->dpiY, 0, zoom);
}

void ComputePageSize(EngineObject* obj) {
  if (IsGridView(obj)) {
    g_ViewSettings.pageWidthTwips = obj->gridPageWidth;
    g_ViewSettings.pageHeightTwips = obj->gridPageHeight;
  } else if (obj->page) {
    // Page sizes beyond what a signed word holds are no real pages.
    uint32_t w = obj->page->header.width, h = obj->page->header.height;
    g_ViewSettings.pageWidthTwips = int32_t(w < 0x7FFFFFF ? w : 0x7FFFFFF);
    g_ViewSettings.pageHeightTwips = int32_t(h < 0x7FFFFFF ? h : 0x7FFFFFF);
  }
  obj->pageWidth100 = PageWidthAtZoom(obj, 100);
  obj->pageHeight100 = PageHeightAtZoom(obj, 100);
}

int32_t FitZoom(EngineObject* obj, int kind) {
  if (!obj) return 0;
  if (obj->pageWidth100 < 2) obj->pageWidth100 = 1;
  if (obj->pageHeight100 < 2) obj->pageHeight100 = 1;
  int32_t w = ViewWidth(obj), h = ViewHeight(obj);
  int32_t fit;
  if (kind == 1) {
    fit = w * 100 / obj->pageWidth100;
  } else if (kind == 2) {
    fit = h * 100 / obj->pageHeight100;
  } else if (TextLayout(obj) && g_ViewSettings.viewInfo.minZoom) {
    fit = g_ViewSettings.viewInfo.minZoom;
  } else {
    int32_t m = (obj->viewFlags & kViewPlayMode) ? kPlayModeMargin : 0;
    int32_t a = (w - m - kFitMargin) * 100 / obj->pageWidth100;
    int32_t b = (h - m - kFitMargin) * 100 / obj->pageHeight100;
    fit = a < b ? a : b;
  }
  if (IsGridView(obj) && fit < kGridMinZoom) fit = kGridMinZoom;
  if (TextLayout(obj) && fit < kTextLayoutMinZoom) fit = kTextLayoutMinZoom;
  if (fit > MaxZoomOf(obj)) fit = MaxZoomOf(obj);
  // A page many times the screen would fit below one percent.
  return fit < 1 ? 1 : fit;
}

void ZoomLimits(EngineObject* obj) {
  CachedViewInfo& v = g_ViewSettings.viewInfo;
  if (!obj || !obj->document) {
    v.minZoom = v.maxZoom = 0;
    return;
  }
  if (TextLayout(obj)) {
    v.minZoom = kTextLayoutMinZoom;
  } else {
    v.minZoom = 0;  // the page fit, not the stored minimum
    v.minZoom = FitZoom(obj, 0);
    if (IsGridView(obj) && v.minZoom < kGridMinZoom) v.minZoom = kGridMinZoom;
  }
  v.maxZoom = MaxZoomOf(obj);
}

int32_t SheetOpenZoom(EngineObject* obj) {
  GridRecord* grid = PageGetGrid(obj->page, obj->document);
  if (grid && grid->fixedPage) return kNaturalZoom;
  return std::max({FitZoom(obj, 0), FitZoom(obj, 1), FitZoom(obj, 2), kGridMinZoom});
}

bool SheetShownWhole(EngineObject* obj) {
  GridRecord* grid = EngineShowsSheet(obj) ? PageGetGrid(obj->page, obj->document) : nullptr;
  return grid && grid->wholePage;
}

void FitOnOpen(EngineObject* obj) {
  ComputePageSize(obj);
  if (!TextLayout(obj) && !IsGridView(obj)) {
    obj->zoom = static_cast<int16_t>(FitZoom(obj, 0));
    if (obj->docClass == kDocClassPicture) obj->zoomStep = kPictureZoomStep;
  } else if (!TextLayout(obj) && EngineShowsSheet(obj)) {
    // A sheet opens filling the screen across or down, whichever is
    // nearer.
    obj->zoom = static_cast<int16_t>(SheetOpenZoom(obj));
  }
  ZoomLimits(obj);
}

namespace {

void ZoomAboutCentre(EngineObject* obj, int32_t a, int32_t b) {
  if (a <= 0) a = 1;
  int32_t w = ViewWidth(obj), h = ViewHeight(obj);
  int32_t bw = 0, bh = 0;
  BitmapGetSize(&obj->pageBitmap, &bw, &bh);
  if (obj->rotation == 90 || obj->rotation == 270) std::swap(bw, bh);
  if (TextLayout(obj)) {
    obj->scrollX = 0;
  } else {
    int32_t f = PageWidthAtZoom(obj, b);
    if (obj->scrollX != 0 || w >= f || FitZoom(obj, 1) < a)
      obj->scrollX = int32_t((obj->scrollX + w * 0.5) * b / a) - int32_t(w * 0.5);
    else
      obj->scrollX = int32_t((f - w) * 0.5);
  }
  if (!TextLayout(obj) || obj->scrollY != 0) {
    int32_t g = PageHeightAtZoom(obj, b);
    if (obj->scrollY == 0 && h < g && FitZoom(obj, 2) >= a)
      obj->scrollY = int32_t((g - h) * 0.5);
    else
      obj->scrollY = int32_t((obj->scrollY + h * 0.5) * b / a) - int32_t(h * 0.5);
    if (TextLayout(obj) && obj->scrollY > g - h) obj->scrollY = g - h;
  }
  int32_t minZoom = g_ViewSettings.viewInfo.minZoom;
  if (a == minZoom || b == minZoom) {
    if (bw < w) {
      int32_t excess = int32_t(double(bw) * b / a - w);
      obj->scrollX = (excess > 0 ? excess : 0) / 2;
    }
    if (bh < h) {
      int32_t excess = int32_t(double(bh) * b / a - h);
      obj->scrollY = (excess > 0 ? excess : 0) / 2;
    }
  }
}

}  // namespace

int SetZoom(EngineObject* obj, int32_t percent) {
  if (!obj || !obj->document) return -1;
  obj->savedZoom = obj->zoom;
  ComputePageSize(obj);
  ZoomLimits(obj);
  int32_t p = percent;
  if (OpenSourceMode() != 2) {
    bool in = p > obj->zoom;
    if (TextLayout(obj)) {
      if (in && p > kTextLayoutMaxZoom) p = kTextLayoutMaxZoom;
      if (!in && p < kTextLayoutMinZoom) p = kTextLayoutMinZoom;
    } else {
      if (in && p > MaxZoomOf(obj)) p = MaxZoomOf(obj);
      // A grid is a window onto rows and columns that go on past the
      // sheet's own: it zooms out beyond the whole page, down to the grid's
      // least zoom, and shows more of them.
      int32_t fit = FitZoom(obj, 0);
      if (!in && p < fit && !IsGridView(obj)) p = fit;
    }
    if (IsGridView(obj) && p <= kGridMinZoom) p = kGridMinZoom;
  }
  if (obj->quickZoomState == 0 && p == obj->zoom) return 1;
  obj->zoom = static_cast<int16_t>(p);
  if (EngineShowsSheet(obj)) {
    EngineSheetZoomed(obj, obj->savedZoom);
  } else {
    ZoomAboutCentre(obj, obj->savedZoom, p);
    PanBy(obj, 0, 0);
  }
  if (TextLayout(obj))
    ReloadTextLayoutPage(obj, 1);  // reflowed at the new zoom
  else
    DrawCurrentPage(obj, 0);
  return 1;
}

int SetFitZoom(EngineObject* obj, int kind) {
  if (!obj || !obj->document) return -1;
  ComputePageSize(obj);
  return SetZoom(obj, FitZoom(obj, kind));
}

namespace {

// The zoom at which a part of the view rw x rh pixels wide fills it: the
// largest when the part has no width or no height.
int32_t ZoomFillingView(const EngineObject* obj, int32_t rw, int32_t rh) {
  const int32_t saved = obj->zoom;
  int32_t j = MaxZoomOf(obj);
  if (rw > 0 && rh > 0) {
    float vw = float(ScreenToDocUnits(obj->viewRect[2] - obj->viewRect[0], obj->dpiX, saved));
    float vh = float(ScreenToDocUnits(obj->viewRect[3] - obj->viewRect[1], obj->dpiY, saved));
    float w = float(ScreenToDocUnits(rw, obj->dpiX, saved));
    float h = float(ScreenToDocUnits(rh, obj->dpiY, saved));
    float ratio = vw / w < vh / h ? vw / w : vh / h;
    float z = float(saved) * ratio;
    if (z < float(j)) j = int32_t(z);
  }
  return j;
}

// A grid scrolls by rows and columns: the rectangle's corner nearest the
// page origin for the rotation becomes the view's top left, then the zoom
// follows the rectangle.
int GridZoomToRect(EngineObject* obj, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  const int64_t sw = ScreenWidth(), sh = ScreenHeight();
  int32_t y = 0, x = 0;
  EngineSheetGetScrollOffset(obj, &y, &x);
  int64_t across = 0, down = 0;
  switch (obj->rotation) {
    case 90: across = top; down = sw + 1 - right; break;
    case 180: across = sw + 1 - right; down = sh + 1 - bottom; break;
    case 270: across = sh + 1 - bottom; down = left; break;
    default: across = left; down = top; break;
  }
  EngineSheetScrollToOffset(obj, SaturateInt32(x + across), SaturateInt32(y + down));
  const int16_t before = obj->zoom;
  SetZoom(obj, ZoomFillingView(obj, SaturateInt32(right - left), SaturateInt32(bottom - top)));
  if (obj->zoom != before) return 1;
  // The zoom stayed: the scroll alone is drawn.
  EngineSheetZoomed(obj, before);
  return DrawCurrentPage(obj, 0);
}

}  // namespace

int ZoomToRect(EngineObject* obj, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!obj || !obj->document || !obj->pageBitmap.dib) return 0;
  if (IsGridView(obj)) return GridZoomToRect(obj, x1, y1, x2, y2);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int32_t bw = 0, bh = 0;
  BitmapGetSize(&obj->pageBitmap, &bw, &bh);  // already turned with the view
  int32_t sw = ScreenWidth(), sh = ScreenHeight();
  int32_t left = bw < sw ? (sw - bw) / 2 : 0, top = bh < sh ? (sh - bh) / 2 : 0;
  int32_t right = sw - left, bottom = sh - top;
  int32_t rl = x1 > left ? x1 : left, rt = y1 > top ? y1 : top;
  int32_t rr = x2 < right ? x2 : right, rb = y2 < bottom ? y2 : bottom;
  if (rl > rr || rt > rb) return 0;
  int32_t oldX = obj->scrollX, oldY = obj->scrollY;
  int32_t saved = obj->zoom;
  SetZoom(obj, ZoomFillingView(obj, rr - rl, rb - rt));
  int32_t m = 0, n = 0;
  switch (obj->rotation) {
    case 90: m = rt - top; n = right - rr; break;
    case 180: m = right - rr; n = bottom - rb; break;
    case 270: m = bottom - rb; n = rl - left; break;
    default: m = rl - left; n = rt - top; break;
  }
  int32_t z = obj->zoom;
  obj->scrollX = int32_t(uint32_t(oldX + m) * uint32_t(z) / uint32_t(saved));
  obj->scrollY = int32_t(uint32_t(oldY + n) * uint32_t(z) / uint32_t(saved));
  int32_t w = ViewWidth(obj), h = ViewHeight(obj);
  int32_t restX = obj->pageWidth100 * z / 100 - obj->scrollX;
  if (restX < w) obj->scrollX -= w - restX;
  int32_t restY = obj->pageHeight100 * z / 100 - obj->scrollY;
  if (restY < h) obj->scrollY -= h - restY;
  PanBy(obj, 0, 0);
  return DrawCurrentPage(obj, 0);
}

int32_t ZoomStateMask(EngineObject* obj) {
  if (!obj || !obj->document) return 0;
  int32_t d = obj->drawingOverview ? g_ViewSettings.viewInfo.zoom : obj->zoom;
  int32_t lowest, highest;
  if (TextLayout(obj)) {
    lowest = kTextLayoutMinZoom;
    highest = kTextLayoutMaxZoom;
  } else {
    lowest = IsGridView(obj) ? kGridMinZoom : FitZoom(obj, 0);
    highest = MaxZoomOf(obj);
  }
  int32_t bits = 0;
  if (d <= lowest) bits |= 1;
  if (d > lowest && d < highest) bits |= 2;
  if (d >= highest) bits |= 4;
  if (d > lowest && d - lowest <= obj->zoomStep) bits |= 0x10;
  if (highest - obj->zoomStep <= d && d < highest) bits |= 0x20;
  return bits;
}

int RotateView(EngineObject* obj, int32_t angle, int relative) {
  if (!obj || !obj->document || !obj->pageBitmap.dib) return 0;
  bool atFit = !TextLayout(obj) && obj->zoom == FitZoom(obj, 0);
  if (relative) {
    obj->rotation += angle;
    if (obj->rotation > 359) obj->rotation -= 360;
  } else {
    obj->rotation = angle == 360 ? 0 : angle;
  }
  int32_t fit = FitZoom(obj, 0);
  if (atFit || obj->zoom < fit) obj->zoom = static_cast<int16_t>(fit);
  PanBy(obj, 0, 0);
  // The page is laid out unturned: a text layout flows again for the new width.
  if (TextLayout(obj)) return ReloadTextLayoutPage(obj, 0);
  return DrawCurrentPage(obj, 0);
}

namespace {

// The screen takes the new size and the view bitmaps follow it; when they
// cannot be made the previous size and bitmaps come back. atFit tells
// whether the zoom was the fit zoom before.
bool TakeScreenSize(EngineObject* obj, int32_t width, int32_t height, bool* atFit) {
  *atFit = !TextLayout(obj) && obj->zoom == FitZoom(obj, 0);
  int32_t oldW = ScreenWidth(), oldH = ScreenHeight();
  SetScreenSize(width, height);
  int32_t bw = 0, bh = 0;
  BitmapGetSize(&obj->pageBitmap, &bw, &bh);
  // The page bitmap takes the new screen's size; the draw then sizes it to
  // the page, or, with TV-out, keeps it and centres the page in it.
  if (!AllocViewBitmaps(obj, 0, width, height)) {
    SetScreenSize(oldW, oldH);
    AllocViewBitmaps(obj, 0, bw, bh);
    return false;
  }
  return true;
}

void RefitAfterResize(EngineObject* obj, bool atFit) {
  int32_t fit = FitZoom(obj, 0);
  if (atFit || obj->zoom < fit) obj->zoom = static_cast<int16_t>(fit);
  PanBy(obj, 0, 0);
}

}  // namespace

int ResizeScreen(EngineObject* obj, int32_t width, int32_t height) {
  if (!obj || !obj->document || !obj->pageBitmap.dib || width < 1 || height < 1) return 0;
  bool atFit = false;
  if (!TakeScreenSize(obj, width, height, &atFit)) return 0;
  RefitAfterResize(obj, atFit);
  if (TextLayout(obj)) return ReloadTextLayoutPage(obj, 0);
  return DrawCurrentPage(obj, 0);
}

int ResizeScreenRotated(EngineObject* obj, int32_t width, int32_t height, int32_t angle) {
  if (!obj || !obj->document || !obj->pageBitmap.dib || width < 1 || height < 1) return 0;
  bool atFit = false;
  if (!TakeScreenSize(obj, width, height, &atFit)) return 0;
  // The external display shows the page upright.
  if (g_TvOutMode == 1) {
    obj->rotation = 0;
  } else {
    int32_t turned = obj->rotation + angle % 360;
    if (turned < 0) turned += 360;
    obj->rotation = turned > 359 ? turned - 360 : turned;
  }
  RefitAfterResize(obj, atFit);
  if (TextLayout(obj)) return ReloadTextLayoutPage(obj, 0);
  return RedrawPageAndOverview(obj, 0);
}

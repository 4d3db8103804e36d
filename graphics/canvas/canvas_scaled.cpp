// Scaled copies onto the canvas. Only the part of the destination that can
// show (the visible rectangle) is resampled, into a scratch bitmap of that
// size, so a picture zoomed far beyond the screen costs what the screen
// costs. The scratch is the engine's current page bitmap when it is free and
// large enough (under a no-yield guard, so no other engine thread sees it
// changed), else a bitmap made for the call.
#include <algorithm>
#include <cstdlib>

#include "graphics/bitmap/colour_key.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_view.h"
#include "graphics/bitmap/resample.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "graphics/bitmap/page_bitmap.h"

using namespace canvas_detail;

namespace {

constexpr uint32_t kRasterSourceCopy = 0xCC0020;

// The scratch bitmap of one scaled draw.
class Scratch {
 public:
  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() { Release(); }

  // A 16-bit w x h bitmap; the page bitmap is lent unless it is one of the
  // bitmaps taking part in the draw (drawing would overwrite it).
  DibImage* Acquire(int32_t w, int32_t h, const DibImage* busy1, const DibImage* busy2,
                    const DibImage* busy3) {
    BitmapHolder* page = CurrentPageBitmap();
    DibImage* dib = page ? page->dib : nullptr;
    if (dib && dib != busy1 && dib != busy2 && dib != busy3 && dib->biBitCount == 16 &&
        BitmapSurfaceInfo(dib) == nullptr && int64_t(dib->biSizeImage) >= int64_t(h) * w * 2) {
      saved_ = *static_cast<BITMAPINFOHEADER*>(dib);
      dib->biWidth = w;
      dib->biHeight = h;
      dib->biSizeImage = uint32_t(int64_t(h) * w * 2);
      borrowed_ = dib;
      return dib;
    }
    owned_ = DibCreate(w, h, 16);
    return owned_;
  }

  void Release() {
    if (borrowed_) *static_cast<BITMAPINFOHEADER*>(borrowed_) = saved_;
    borrowed_ = nullptr;
    MemFree(owned_);
    owned_ = nullptr;
  }

 private:
  DibImage* borrowed_ = nullptr;
  DibImage* owned_ = nullptr;
  BITMAPINFOHEADER saved_{};
};

// Holds the calling thread's turn while the page bitmap may be lent.
class NoYield {
 public:
  NoYield() { NoYieldGuardEnter(&guard_, &g_Scheduler); }
  ~NoYield() { NoYieldGuardLeave(&guard_); }
  NoYield(const NoYield&) = delete;
  NoYield& operator=(const NoYield&) = delete;

 private:
  NoYieldGuard guard_;
};

// One axis of a scaled draw: the visible span [lo, hi) of a destination of
// length d showing a source of length size, as the window of the whole
// scaling it is (mirrored, the window of the unmirrored picture that the
// mirrored copy shows there), and the source pixels that window takes part
// of.
struct AxisWindow {
  int64_t first, count;  // destination window in the unmirrored picture
  int64_t srcFirst, srcEnd;
};

AxisWindow WindowOf(int64_t size, int64_t d, int64_t lo, int64_t hi, bool mirror) {
  AxisWindow w{mirror ? d - hi : lo, hi - lo, 0, 0};
  if (w.count > 0 && size > 0) ResampleSourceSpan(size, d, w.first, w.count, &w.srcFirst, &w.srcEnd);
  return w;
}

// The key of a scaled draw, resolved against the source.
void SetJobKey(const DibImage* src, int32_t bits, ColourKey transparent, ResampleJob* job) {
  job->key = kNoColourKey;
  job->keyPixel = 0xFFFF;
  if (bits <= 8) {
    uint32_t index;
    if (!ColourKeyIndex(transparent, bits, &index)) return;
    job->key = ColourKeyFromIndex(uint8_t(index));
    job->keyPixel = PaletteEntryPixel(src, index);
  } else {
    uint16_t pixel;
    if (!ColourKeyPixel16(transparent, &pixel)) return;
    job->key = ColourKeyFromPixel(pixel);
    job->keyPixel = pixel;
  }
}

// One scaled draw: the destination rectangle d (normalised, w and h > 0)
// shows the whole source; vis is the part that is resampled.
struct ScaledDraw {
  int64_t left, top, width, height;
  Area vis;
  bool mirrorX, mirrorY;
  ColourKey transparent;
  uint32_t rasterCode;
};

// Resamples the region of src under the visible part into a w x h bitmap,
// each pixel as the whole scaled picture has it: a picture cut by an edge
// or the clip rectangle shows, where it shows, what it shows uncut.
bool ResampleInto(const DibImage* src, const DibView& s, const ScaledDraw& d, DibImage* into,
                  ColourKey transparent, ResampleJob* job) {
  const AxisWindow wx = WindowOf(s.width, d.width, d.vis.left - d.left, d.vis.right - d.left, d.mirrorX);
  const AxisWindow wy = WindowOf(s.height, d.height, d.vis.top - d.top, d.vis.bottom - d.top, d.mirrorY);
  if (wx.srcEnd <= wx.srcFirst || wy.srcEnd <= wy.srcFirst) return false;
  if (!ResampleJobSetSource(job, src, int32_t(wx.srcFirst), int32_t(wy.srcFirst),
                            int32_t(wx.srcEnd - wx.srcFirst), int32_t(wy.srcEnd - wy.srcFirst)) ||
      !ResampleJobSetDestination(job, into, 0, 0, d.vis.right - d.vis.left, d.vis.bottom - d.vis.top))
    return false;
  job->axisX = ResampleAxis{s.width, d.width, wx.srcFirst, wx.first};
  job->axisY = ResampleAxis{s.height, d.height, wy.srcFirst, wy.first};
  SetJobKey(src, s.bitCount, transparent, job);
  return ResampleAny(job) != 0;
}

bool SourceSpanEmpty(const DibView& s, const ScaledDraw& d) {
  const AxisWindow wx = WindowOf(s.width, d.width, d.vis.left - d.left, d.vis.right - d.left, d.mirrorX);
  const AxisWindow wy = WindowOf(s.height, d.height, d.vis.top - d.top, d.vis.bottom - d.top, d.mirrorY);
  return wx.srcEnd <= wx.srcFirst || wy.srcEnd <= wy.srcFirst;
}

// 1 once the scratch bitmap was had (whether or not the resampling then
// worked), 0 when nothing could be drawn.
int ScaledCopy(Canvas& canvas, const DibImage* src, const DibImage* mask, const ScaledDraw& d) {
  DibView s;
  if (!DibViewOf(src, &s) || d.vis.Empty() || SourceSpanEmpty(s, d)) return 0;
  const int32_t vw = d.vis.right - d.vis.left, vh = d.vis.bottom - d.vis.top;
  NoYield guard;
  Scratch scratch;
  DibImage* into = scratch.Acquire(vw, vh, canvas.target, src, mask);
  if (!into) return 0;
  ResampleJob job{};
  if (!ResampleInto(src, s, d, into, d.transparent, &job)) return 1;
  const bool keyed = job.key != kNoColourKey;
  DibView m;
  if (mask && DibViewOf(mask, &m) && m.width == s.width && m.height == s.height) {
    // The mask is scaled exactly like the picture and decides each pixel.
    DibImage* scaledMask = DibCreate(vw, vh, 16);
    ResampleJob maskJob{};
    if (scaledMask && ResampleInto(mask, m, d, scaledMask, kNoColourKey, &maskJob))
      DibBlitMasked(canvas.target, d.vis.left, d.vis.top, into, 0, 0, vw, vh, scaledMask, 0, 0);
    MemFree(scaledMask);
    return 1;
  }
  canvas.BlitDib(d.vis.left, d.vis.top, into, d.mirrorX ? vw : 0, d.mirrorY ? vh : 0,
                 d.mirrorX ? -vw : vw, d.mirrorY ? -vh : vh,
                 keyed ? ColourKeyFromPixel(job.keyPixel) : kNoColourKey, d.rasterCode);
  return 1;
}

// Normalises one axis of a destination rectangle: start and positive length.
void Normalise(int64_t pos, int64_t len, int64_t* start, int64_t* length) {
  *start = len < 0 ? pos + len : pos;
  *length = len < 0 ? -len : len;
}

// The rectangle cut to the target, and to the clip rectangle when asked.
Area VisiblePart(const Canvas& c, const PixelTarget& t, const ScaledDraw& d, bool useClip) {
  Area a = useClip ? DrawableArea(c, t) : Area{0, 0, std::min(c.width, t.width), std::min(c.height, t.height)};
  a.left = int32_t(std::max<int64_t>(a.left, d.left));
  a.top = int32_t(std::max<int64_t>(a.top, d.top));
  a.right = int32_t(std::min<int64_t>(a.right, d.left + d.width));
  a.bottom = int32_t(std::min<int64_t>(a.bottom, d.top + d.height));
  return a;
}

}  // namespace

int Canvas::DrawImage(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const DibImage* source,
                      int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t transparent,
                      uint32_t rasterCode) {
  if (!source || dw == 0 || dh == 0) return 0;
  const int64_t adw = std::llabs(int64_t(dw)), adh = std::llabs(int64_t(dh));
  const int64_t asw = std::llabs(int64_t(sw)), ash = std::llabs(int64_t(sh));
  if (adw == asw && adh == ash) {
    // Unscaled: a negative extent reaches left of (or above) its corner.
    auto axis = [](int64_t d, int64_t dl, int64_t s, int64_t sl, int64_t* to, int64_t* from,
                   int64_t* len) {
      if (dl < 0 && sl > 0) { *to = d + dl; *from = s + sl; *len = -sl; }
      else if (sl < 0 && dl > 0) { *to = d; *from = s; *len = sl; }
      else if (sl < 0 && dl < 0) { *to = d + dl; *from = s + sl; *len = -sl; }
      else { *to = d; *from = s; *len = sl; }
    };
    int64_t tx, fx, lx, ty, fy, ly;
    axis(dx, dw, sx, sw, &tx, &fx, &lx);
    axis(dy, dh, sy, sh, &ty, &fy, &ly);
    BlitDib(Sat32(tx), Sat32(ty), source, Sat32(fx), Sat32(fy), Sat32(lx), Sat32(ly), transparent,
            rasterCode);
    return 0;
  }
  PixelTarget t;
  if (!t.Open(target)) return 0;
  ScaledDraw d{};
  Normalise(dx, dw, &d.left, &d.width);
  Normalise(dy, dh, &d.top, &d.height);
  d.mirrorX = (dw < 0) != (sw < 0);
  d.mirrorY = (dh < 0) != (sh < 0);
  d.transparent = transparent;
  d.rasterCode = rasterCode;
  d.vis = VisiblePart(*this, t, d, true);
  return ScaledCopy(*this, source, nullptr, d);
}

int Canvas::DrawDibScaled(int32_t x, int32_t y, int32_t width, int32_t height,
                          const DibImage* source, int32_t unused1, int32_t unused2, int32_t unused3,
                          int32_t unused4, int32_t transparent) {
  return DrawDibScaledEx(x, y, width, height, source, unused1, unused2, unused3, unused4,
                         transparent, nullptr);
}

int Canvas::DrawDibScaledEx(int32_t x, int32_t y, int32_t width, int32_t height,
                            const DibImage* source, int32_t, int32_t, int32_t, int32_t,
                            int32_t transparent, const DibImage* mask) {
  DibView s;
  if (!source || width == 0 || height == 0 || !DibViewOf(source, &s)) return 0;
  ScaledDraw d{};
  Normalise(x, width, &d.left, &d.width);
  Normalise(y, height, &d.top, &d.height);
  if (d.width == s.width && d.height == s.height) {
    // Unscaled, straight onto the target: no clip rectangle, mask or alpha.
    // A negative extent reaches left of (or above) the corner, as it does
    // when the picture is scaled.
    const int32_t l = Sat32(d.left), tp = Sat32(d.top);
    if (mask) {
      // The masked copy starts both bitmaps at their clipped corners: move
      // the source corner past what falls off the target's top and left.
      const int32_t fromX = l < 0 ? Sat32(-int64_t(l)) : 0, fromY = tp < 0 ? Sat32(-int64_t(tp)) : 0;
      DibBlitMasked(target, std::max(l, 0), std::max(tp, 0), source, fromX, fromY, s.width, s.height,
                    mask, 0, 0);
    } else
      DibBlit(target, l, tp, source, width < 0 ? s.width : 0, height < 0 ? s.height : 0,
              width < 0 ? -s.width : s.width, height < 0 ? -s.height : s.height, transparent);
    return 1;
  }
  PixelTarget t;
  if (!t.Open(target)) return 0;
  d.mirrorX = width < 0;
  d.mirrorY = height < 0;
  d.transparent = transparent;
  d.rasterCode = kRasterSourceCopy;
  d.vis = VisiblePart(*this, t, d, false);
  return ScaledCopy(*this, source, mask, d);
}

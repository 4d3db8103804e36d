// Pen lines: the current point, solid lines of any width and dashed lines.
//
// Coordinates come from documents, so the Bresenham walks never step through
// pixels outside the drawable area: the walk state at any step has a closed
// form, and the walk starts at the first visible step. Dashed lines skip whole
// pattern periods outside the area the same way, so a line across billions
// of pixels costs no more than one across the screen.
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"

using namespace canvas_detail;

namespace {

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// Paints (or marks, or tests the mask for) single pixels of a slanted line.
class LinePlotter {
 public:
  LinePlotter(Canvas& c, const PixelTarget& t)
      : c_(c), t_(t),
        paint_(c.alpha, c.rasterOp, c.pen->red, c.pen->green, c.pen->blue),
        masked_(c.clipMask != nullptr && c.clipFlags != 0),
        recording_(masked_ && (c.clipFlags & kClipMaskRecord)),
        top_(recording_ ? ClipMask::TopLayer(c.clipMask) : nullptr) {}

  // Pixels (x0 .. x1, y) of a row, already inside the area.
  void Row(int32_t y, int32_t x0, int32_t x1) {
    uint16_t* row = t_.Row(y);
    for (int32_t x = x0; x <= x1; ++x) Plot(row, x, y);
  }
  // Pixels (x, y0 .. y1) of a column, already inside the area.
  void Column(int32_t x, int32_t y0, int32_t y1) {
    for (int32_t y = y0; y <= y1; ++y) Plot(t_.Row(y), x, y);
  }

 private:
  void Plot(uint16_t* row, int32_t x, int32_t y) {
    if (masked_) {
      int64_t pos = MaskPos(c_, x, y);
      if (recording_) {
        if (top_ != nullptr) MaskLayer::Set(top_, pos, 1);
        return;
      }
      if (!ClipMask::Allows(c_.clipMask, pos)) return;
    }
    paint_.Put(row + x);
  }

  Canvas& c_;
  const PixelTarget& t_;
  PixelPainter paint_;
  bool masked_;
  bool recording_;
  MaskLayer* top_;

 public:
  // True when a pixel is simply written: no mask to test or record into,
  // opaque, not XOR. Lines then store their pixels straight away.
  bool PlainWrite() const { return !masked_ && paint_.Writes(); }
  uint16_t Pixel() const { return paint_.Pixel(); }
};

// Walks k = kLo .. kHi of a Bresenham line along its major axis. The minor
// offset after k steps is floor((2 * minor * k + major - 1) / (2 * major)),
// which is what the incremental decision value yields; the walk continues
// incrementally from there.
template <class Visit>
void BresenhamWalk(int64_t major, int64_t minor, int64_t kLo, int64_t kHi, Visit visit) {
  __int128 twoMajor = __int128(2) * major;
  int64_t m = int64_t((__int128(2) * minor * kLo + major - 1) / twoMajor);
  int64_t d = int64_t(__int128(2) * minor - major + __int128(2) * minor * kLo -
                      __int128(2) * major * m);
  const int64_t up = 2 * minor - 2 * major, flat = 2 * minor;
  for (int64_t k = kLo; k <= kHi; ++k) {
    visit(k, m);
    if (d > 0) {
      ++m;
      d += up;
    } else {
      d += flat;
    }
  }
}

}  // namespace

void Canvas::MoveTo(double x, double y) {
  if (dashCount > 0 && dashPattern != nullptr) {
    dashIndex = 0;
    dashRemaining = dashPattern[0];
  }
  curX = x;
  curY = y;
}

void Canvas::LineTo(double x, double y) {
  if (x == curX && y == curY) return;
  if (pen == nullptr || pen->DrawsNothing()) return;
  int32_t tx = TruncSat(x), ty = TruncSat(y);
  if (dashCount != 0 && dashPattern != nullptr)
    DrawLineDashed(tx, ty);
  else
    DrawLineSolid(tx, ty);
  curX = x;
  curY = y;
}

void Canvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (RefuseOutline()) return;
  MoveTo(x1, y1);
  LineTo(x2, y2);
}

void Canvas::DrawLineSolid(int32_t x1, int32_t y1) {
  if (pen == nullptr) return;
  const int32_t cx = TruncSat(curX), cy = TruncSat(curY);
  int64_t xa, ya, xb, yb;
  if (cx <= x1) {
    xa = cx, ya = cy, xb = x1, yb = y1;
  } else {
    xa = x1, ya = y1, xb = cx, yb = cy;
  }
  const int64_t w = std::max<int32_t>(pen->width, 1);
  // A wide pen covers the band of w pixels centred on the path, the odd
  // pixel of an even width on the lower coordinate's side, whatever the
  // direction; so the sides of an outline grow evenly inwards and outwards.
  const int64_t h = w / 2;
  curX = x1;
  curY = y1;
  if (w > 1 && (xa == xb || ya == yb)) {
    // Solid wide lines along an axis run on by the band at both ends, so
    // that the sides of outlines and polylines meet in full corners. Dashes
    // keep their lengths.
    const bool caps = dashCount <= 0 || dashPattern == nullptr;
    const int64_t lo = caps ? h : 0, hi = caps ? w - h : 0;
    if (xa == xb) {
      FillRectColor(target, Sat32(xa - h), Sat32(std::min(ya, yb) - lo), Sat32(xa - h + w),
                    Sat32(std::max(ya, yb) + hi), pen->red, pen->green, pen->blue);
    } else {
      FillRectColor(target, Sat32(xa - lo), Sat32(ya - h), Sat32(xb + hi), Sat32(ya - h + w),
                    pen->red, pen->green, pen->blue);
    }
    return;
  }
  if (xa == xb) {
    FillRectColor(target, int32_t(xa), int32_t(ya), int32_t(xa), int32_t(yb), pen->red,
                  pen->green, pen->blue);
    return;
  }
  if (ya == yb) {
    FillRectColor(target, int32_t(xa), int32_t(ya), int32_t(xb), int32_t(ya), pen->red,
                  pen->green, pen->blue);
    return;
  }
  PixelTarget t;
  if (!t.Open(target)) return;
  const Area a = DrawableArea(*this, t);
  if (a.Empty()) return;
  LinePlotter plot(*this, t);
  const int64_t dx = xb - xa, dy = Abs64(yb - ya);
  if (dx < dy) {
    // Steep: walk y from the upper end; runs of w pixels across each row.
    const int64_t xu = ya < yb ? xa : xb, yu = std::min(ya, yb), xl = ya < yb ? xb : xa;
    const int64_t sx = xl > xu ? 1 : -1;
    const int64_t kLo = std::max<int64_t>(0, a.top - yu);
    const int64_t kHi = std::min<int64_t>(dy, a.bottom - 1 - yu);
    if (kLo > kHi) return;
    if (w == 1 && plot.PlainWrite()) {
      // One pixel a step, stored directly: the same pixels as the runs below.
      const uint16_t pixel = plot.Pixel();
      BresenhamWalk(dy, dx, kLo, kHi, [&](int64_t k, int64_t m) {
        const int64_t x = xu + sx * m;
        if (x >= a.left && x < a.right) t.Row(int32_t(yu + k))[x] = pixel;
      });
      return;
    }
    BresenhamWalk(dy, dx, kLo, kHi, [&](int64_t k, int64_t m) {
      int64_t x = xu + sx * m - h;
      int64_t lo = std::max<int64_t>(x, a.left), hi = std::min<int64_t>(x + w - 1, a.right - 1);
      if (lo <= hi) plot.Row(int32_t(yu + k), int32_t(lo), int32_t(hi));
    });
  } else {
    // Shallow: walk x from the left end; runs of w pixels down each column.
    const int64_t sy = yb > ya ? 1 : -1;
    const int64_t kLo = std::max<int64_t>(0, a.left - xa);
    const int64_t kHi = std::min<int64_t>(dx, a.right - 1 - xa);
    if (kLo > kHi) return;
    if (w == 1 && plot.PlainWrite()) {
      const uint16_t pixel = plot.Pixel();
      BresenhamWalk(dx, dy, kLo, kHi, [&](int64_t k, int64_t m) {
        const int64_t y = ya + sy * m;
        if (y >= a.top && y < a.bottom) t.Row(int32_t(y))[xa + k] = pixel;
      });
      return;
    }
    BresenhamWalk(dx, dy, kLo, kHi, [&](int64_t k, int64_t m) {
      int64_t y = ya + sy * m - h;
      int64_t lo = std::max<int64_t>(y, a.top), hi = std::min<int64_t>(y + w - 1, a.bottom - 1);
      if (lo <= hi) plot.Column(int32_t(xa + k), int32_t(lo), int32_t(hi));
    });
  }
}

void Canvas::DrawLineDashed(int32_t x1, int32_t y1) {
  if (dashCount <= 0 || dashPattern == nullptr) {
    DrawLineSolid(x1, y1);
    return;
  }
  const int64_t x0 = TruncSat(curX), y0 = TruncSat(curY);
  const int64_t ddx = int64_t(x1) - x0, ddy = int64_t(y1) - y0;
  const bool xMajor = Abs64(ddx) >= Abs64(ddy);
  const int64_t len = std::max(Abs64(ddx), Abs64(ddy));
  const int64_t minorLen = std::min(Abs64(ddx), Abs64(ddy));
  const int64_t sMajor = (xMajor ? ddx : ddy) >= 0 ? 1 : -1;
  const int64_t sMinor = (xMajor ? ddy : ddx) >= 0 ? 1 : -1;
  // Position after k steps: the error walk moves the minor axis
  // floor(k * minor / major) times.
  auto positionAt = [&](int64_t k, int32_t* px, int32_t* py) {
    int64_t major = sMajor * k;
    int64_t minor = len == 0 ? 0 : sMinor * int64_t(__int128(k) * minorLen / len);
    *px = int32_t(x0 + (xMajor ? major : minor));
    *py = int32_t(y0 + (xMajor ? minor : major));
  };

  // Steps whose major coordinate can touch the drawable area (one pixel of
  // margin either side); pattern periods entirely outside it are skipped.
  int64_t period = 0;
  for (int i = 0; i < dashCount; ++i) period += std::max<int32_t>(dashPattern[i], 1);
  int64_t kLo = 1, kHi = 0;  // empty unless the area is there
  PixelTarget t;
  if (t.Open(target)) {
    Area a = DrawableArea(*this, t);
    if (!a.Empty()) {
      const int64_t lo = (xMajor ? a.left : a.top) - 1, hi = xMajor ? a.right : a.bottom;
      const int64_t origin = xMajor ? x0 : y0;
      kLo = sMajor > 0 ? lo - origin : origin - hi;
      kHi = sMajor > 0 ? hi - origin : origin - lo;
      kLo = std::max<int64_t>(kLo, 0);
      kHi = std::min<int64_t>(kHi, len);
    }
  }

  if (dashIndex < 0 || dashIndex >= dashCount) dashIndex = 0;
  if (dashRemaining <= 0) dashRemaining = std::max<int32_t>(dashPattern[dashIndex], 1);
  int64_t k = 0;
  for (;;) {
    const int64_t next = k + dashRemaining;
    if (next > len) {
      dashRemaining = int32_t(dashRemaining - (len - k));
      break;
    }
    k = next;
    dashIndex = (dashIndex + 1) % dashCount;
    dashRemaining = std::max<int32_t>(dashPattern[dashIndex], 1);
    int32_t px, py;
    positionAt(k, &px, &py);
    if (dashIndex & 1) {
      DrawLineSolid(px, py);  // a gap begins: the dash that began at the current point
    } else {
      curX = px;  // a dash begins here
      curY = py;
    }
    if (k == len) return;  // the pattern turned on the last step
    // Right after a pattern change the state repeats every period; jump over
    // periods that cannot paint.
    int64_t jump = 0;
    if (kLo <= kHi && k < kLo) {
      jump = (kLo - k) / period * period;
    } else if (kLo > kHi || k > kHi) {
      jump = (len - k) / period * period;
    }
    if (jump > 0) {
      k += jump;
      positionAt(k, &px, &py);
      curX = px;
      curY = py;
      if (k == len) return;
    }
  }
  if ((dashIndex & 1) == 0) DrawLineSolid(x1, y1);  // the line ends inside a dash
}

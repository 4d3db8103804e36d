#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cstdlib>

namespace plat {

namespace {

constexpr int32_t kDashOn = 3, kDashPeriod = 6;  // dashes of the dashed pen
const char16_t kEllipsis[] = u"...";

Rect ToTarget(const Dc* dc, const Rect& r) { return Offset(r, dc->originX, dc->originY); }

void Plot(Dc* dc, int32_t x, int32_t y) {
  if (!dc->target || !dc->clip.Contains(x, y)) return;
  Colour& p = dc->target->At(x, y);
  p = dc->state.rop2 == kRop2Not ? (~p & 0xFFFFFF) : dc->state.pen.colour;
}

Colour Blend(Colour s, Colour d, uint32_t a) {
  auto mix = [a](uint32_t x, uint32_t y) { return (x * a + y * (255 - a) + 127) / 255; };
  return Rgb(mix(Red(s), Red(d)), mix(Green(s), Green(d)), mix(Blue(s), Blue(d)));
}

// Calls put(dstX, dstY, srcColour) for each destination pixel of a
// nearest-neighbour stretch, clipped to the context.
template <typename Put>
void Stretch(Dc* dst, const Rect& to, const Surface& src, const Rect& from, Put put) {
  if (!dst->target || to.Empty() || from.Empty()) return;
  Rect t = ToTarget(dst, to);
  Rect vis = Intersect(t, dst->clip);
  if (t.Width() == from.Width() && t.Height() == from.Height()) {
    // 1:1: no scaling arithmetic per pixel.
    int32_t ox = from.left - t.left, oy = from.top - t.top;
    vis = Intersect(vis, Offset(Intersect(from, src.Bounds()), -ox, -oy));
    for (int32_t y = vis.top; y < vis.bottom; ++y) {
      const Colour* row = &src.pixels[size_t(y + oy) * size_t(src.width)];
      for (int32_t x = vis.left; x < vis.right; ++x) put(x, y, row[x + ox]);
    }
    return;
  }
  for (int32_t y = vis.top; y < vis.bottom; ++y) {
    int32_t syy = from.top + int32_t(int64_t(y - t.top) * from.Height() / t.Height());
    if (syy < 0 || syy >= src.height) continue;
    for (int32_t x = vis.left; x < vis.right; ++x) {
      int32_t sxx = from.left + int32_t(int64_t(x - t.left) * from.Width() / t.Width());
      if (sxx < 0 || sxx >= src.width) continue;
      put(x, y, src.At(sxx, syy));
    }
  }
}

}  // namespace

DcHandle CreateMemoryDc() { return std::make_unique<Dc>(); }

void SelectBitmap(Dc* dc, Bitmap bitmap) {
  dc->target = std::move(bitmap);
  dc->originX = dc->originY = 0;
  dc->clip = dc->target ? dc->target->Bounds() : Rect{};
}

void SetPen(Dc* dc, int32_t style, int32_t width, Colour colour) {
  dc->state.pen = Pen{style, std::max<int32_t>(width, 1), colour};
}
void SetRop2(Dc* dc, int32_t rop2) { dc->state.rop2 = rop2; }
void SelectFont(Dc* dc, FontHandle font) { dc->state.font = std::move(font); }
void SetTextColour(Dc* dc, Colour c) { dc->state.textColour = c; }
void SetTransparentText(Dc* dc, bool transparent) { dc->state.transparentText = transparent; }

int32_t SaveDc(Dc* dc) {
  dc->saved.push_back(dc->state);
  return int32_t(dc->saved.size());
}

void RestoreDc(Dc* dc, int32_t n) {
  if (n < 1 || size_t(n) > dc->saved.size()) return;
  dc->state = dc->saved[size_t(n) - 1];
  dc->saved.resize(size_t(n) - 1);
}

void FillRect(Dc* dc, const Rect& r, Colour c) {
  if (!dc->target) return;
  Rect t = Intersect(ToTarget(dc, r), dc->clip);
  for (int32_t y = t.top; y < t.bottom; ++y)
    std::fill_n(&dc->target->At(t.left, y), t.Width(), c);
}

void FrameRect(Dc* dc, const Rect& r, Colour c) {
  if (r.Empty()) return;
  FillRect(dc, Rect{r.left, r.top, r.right, r.top + 1}, c);
  FillRect(dc, Rect{r.left, r.bottom - 1, r.right, r.bottom}, c);
  FillRect(dc, Rect{r.left, r.top, r.left + 1, r.bottom}, c);
  FillRect(dc, Rect{r.right - 1, r.top, r.right, r.bottom}, c);
}

void MoveTo(Dc* dc, int32_t x, int32_t y) {
  dc->state.penX = x;
  dc->state.penY = y;
}

void LineTo(Dc* dc, int32_t x, int32_t y) {
  const Pen& pen = dc->state.pen;
  int32_t x0 = dc->state.penX + dc->originX, y0 = dc->state.penY + dc->originY;
  int32_t x1 = x + dc->originX, y1 = y + dc->originY;
  MoveTo(dc, x, y);
  if (pen.style == kPenNone) return;
  int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int32_t stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
  int32_t err = dx + dy, n = 0;
  while (x0 != x1 || y0 != y1) {
    if (pen.style != kPenDash || n % kDashPeriod < kDashOn) {
      for (int32_t k = 0; k < pen.width; ++k) {
        // Thick pens widen across the line's main direction.
        if (dx >= -dy) Plot(dc, x0, y0 + k - pen.width / 2);
        else Plot(dc, x0 + k - pen.width / 2, y0);
      }
    }
    ++n;
    int32_t e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += stepX; }
    if (e2 <= dx) { err += dx; y0 += stepY; }
  }
}

void BitBlt(Dc* dst, int32_t x, int32_t y, int32_t w, int32_t h, const Dc* src, int32_t sx, int32_t sy) {
  if (!src->target || w <= 0 || h <= 0) return;
  Rect from = Offset(MakeRect(sx, sy, w, h), src->originX, src->originY);
  StretchBlt(dst, MakeRect(x, y, w, h), *src->target, from);
}

void StretchBlt(Dc* dst, const Rect& to, const Surface& src, const Rect& from) {
  if (dst->target && to.Width() == from.Width() && to.Height() == from.Height() && !to.Empty()) {
    // 1:1 copies go row by row.
    Rect t = ToTarget(dst, to);
    int32_t ox = from.left - t.left, oy = from.top - t.top;
    Rect vis = Intersect(Intersect(t, dst->clip), Offset(Intersect(from, src.Bounds()), -ox, -oy));
    for (int32_t y = vis.top; y < vis.bottom; ++y)
      std::copy_n(&src.pixels[size_t(y + oy) * size_t(src.width) + size_t(vis.left + ox)], vis.Width(),
                  &dst->target->At(vis.left, y));
    return;
  }
  Stretch(dst, to, src, from, [&](int32_t x, int32_t y, Colour c) { dst->target->At(x, y) = c; });
}

void AlphaBlend(Dc* dst, const Rect& to, const Surface& src, const Rect& from, uint8_t alpha) {
  Stretch(dst, to, src, from, [&](int32_t x, int32_t y, Colour c) {
    Colour& d = dst->target->At(x, y);
    d = Blend(c, d, alpha);
  });
}

void TransparentBlt(Dc* dst, const Rect& to, const Surface& src, const Rect& from, Colour key) {
  Stretch(dst, to, src, from, [&](int32_t x, int32_t y, Colour c) {
    if (c != key) dst->target->At(x, y) = c;
  });
}

size_t DibStride(int32_t width) { return size_t((int64_t(width) * 16 + 31) / 32) * 4; }

int32_t StretchDib(Dc* dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                   int32_t sw, int32_t sh, const void* bits, const Dib16Info* info) {
  if (!dst->target || !bits || !info) return 0;
  const DibHeader& hd = info->header;
  if (hd.bitCount != 16 || hd.compression != kDibBitFields || info->masks[0] != kMaskRed565 ||
      info->masks[1] != kMaskGreen565 || info->masks[2] != kMaskBlue565 || hd.width <= 0 ||
      hd.height == 0 || w == 0 || h == 0 || sw <= 0 || sh <= 0)
    return 0;
  int32_t imageH = hd.height < 0 ? -hd.height : hd.height;
  bool bottomUp = hd.height > 0;
  size_t stride = DibStride(hd.width);
  const uint8_t* base = static_cast<const uint8_t*>(bits);
  // The destination rectangle in target space, and whether it is mirrored.
  bool flipX = w < 0, flipY = h < 0;
  int32_t left = flipX ? x + w : x, top = flipY ? y + h : y;
  int32_t dw = std::abs(w), dh = std::abs(h);
  Rect t = ToTarget(dst, MakeRect(left, top, dw, dh));
  Rect vis = Intersect(t, dst->clip);
  int32_t rows = 0;
  for (int32_t ty = vis.top; ty < vis.bottom; ++ty) {
    int32_t j = ty - t.top;
    if (flipY) j = dh - 1 - j;
    int32_t upright = sy + int32_t(int64_t(j) * sh / dh);  // row counted from the image top
    if (upright < 0 || upright >= imageH) continue;
    int32_t memRow = bottomUp ? imageH - 1 - upright : upright;
    const uint16_t* row = reinterpret_cast<const uint16_t*>(base + size_t(memRow) * stride);
    if (!flipX && dw == sw) {
      // Unscaled rows convert without arithmetic per pixel.
      int32_t first = std::max(vis.left, t.left + std::max(0, -sx));
      int32_t last = std::min(vis.right, t.left + hd.width - sx);
      Colour* out = dst->target->pixels.data() + size_t(ty) * size_t(dst->target->width) + first;
      const uint16_t* in = row + (sx + first - t.left);
      size_t n = last > first ? size_t(last - first) : 0;
      for (size_t i = 0; i < n; ++i) out[i] = ColourFrom565(in[i]);
      ++rows;
      continue;
    }
    for (int32_t tx = vis.left; tx < vis.right; ++tx) {
      int32_t i = tx - t.left;
      if (flipX) i = dw - 1 - i;
      int32_t col = sx + int32_t(int64_t(i) * sw / dw);
      if (col < 0 || col >= hd.width) continue;
      dst->target->At(tx, ty) = ColourFrom565(row[col]);
    }
    ++rows;
  }
  return rows;
}

int32_t TextHeight(const Dc* dc) {
  return FontLineHeight(dc->state.font ? dc->state.font.get() : SystemFont().get());
}

void DrawText(Dc* dc, const Text& text, const Rect& r, uint32_t flags) {
  if (!dc->target) return;
  const Font* font = dc->state.font ? dc->state.font.get() : SystemFont().get();
  Text line = text;
  if (flags & kTextSingleLine) std::replace(line.begin(), line.end(), u'\n', u' ');
  int32_t width = TextWidth(font, line);
  if ((flags & kTextEndEllipsis) && width > r.Width()) {
    Text dots(kEllipsis);
    while (!line.empty() && TextWidth(font, line + dots) > r.Width()) line.pop_back();
    line += dots;
    width = TextWidth(font, line);
  }
  int32_t x = r.left;
  if (flags & kTextRight) x = r.right - width;
  else if (flags & kTextCenter) x = r.left + (r.Width() - width) / 2;
  int32_t lineH = FontLineHeight(font);
  int32_t y = r.top;
  if (flags & kTextVCenter) y = r.top + (r.Height() - lineH) / 2;
  Rect box = (flags & kTextNoClip) ? dc->clip : Intersect(ToTarget(dc, r), dc->clip);
  if (!dc->state.transparentText) {
    Dc* d = dc;
    Rect back = Intersect(ToTarget(d, MakeRect(x, y, width, lineH)), box);
    for (int32_t yy = back.top; yy < back.bottom; ++yy)
      std::fill_n(&d->target->At(back.left, yy), back.Width(), d->state.backColour);
  }
  DrawTextRun(font, dc->target.get(), x + dc->originX, y + dc->originY, line, dc->state.textColour, box);
}

}  // namespace plat

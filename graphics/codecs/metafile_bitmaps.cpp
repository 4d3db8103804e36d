// Bitmap records that combine their pixels with what is drawn already: the
// AND, OR and XOR raster operations of icons (a mask ANDed, then the colours
// XORed) and the per-pixel alpha of alpha-blend records. Each destination
// pixel takes the source pixel it falls on; masks must not be averaged, and
// a picture played into a bitmap of its own is averaged when it is scaled.
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/codecs/bmp_decoder.h"
#include "graphics/codecs/metafile_state.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kRopSrcAnd = 0x008800C6;
constexpr uint32_t kRopSrcPaint = 0x00EE0086;
constexpr uint32_t kRopSrcInvert = 0x00660046;
constexpr int32_t kDecodePercent = 100;
constexpr uint32_t kDibHeaderBytes = 40;
constexpr uint32_t kBitFieldsCompression = 3;
constexpr uint8_t kSourceAlpha = 1;  // per-pixel alpha in the source
constexpr int32_t kOpaque = 255;
// Larger sides are refused: no picture needs them and they only cost time.
constexpr int64_t kLargestSide = 1 << 15;

// The destination pixels a record covers, cut to the target and the clip
// rectangle, with the mapping from destination to source.
struct Span {
  int32_t left, top, right, bottom;  // visible destination pixels
  int32_t x, y, width, height;       // the destination as given (signs kept)
  int32_t sx, sy, sw, sh;            // the source rectangle, top-down rows
};

bool Visible(Canvas* c, int32_t x, int32_t y, int32_t width, int32_t height, Span* s) {
  DibImage* t = c->target;
  if (!t || t->biBitCount != 16 || width == 0 || height == 0 || !DibBits(t)) return false;
  int64_t l = width < 0 ? int64_t(x) + width : x, r = width < 0 ? x : int64_t(x) + width;
  int64_t tp = height < 0 ? int64_t(y) + height : y, b = height < 0 ? y : int64_t(y) + height;
  int64_t cl = 0, ct = 0, cr = t->biWidth, cb = t->biHeight;
  if (c->HasClipRect()) {
    EngineRect clip;
    c->GetClipRect(&clip);
    if (clip.left > cl) cl = clip.left;
    if (clip.top > ct) ct = clip.top;
    if (clip.right < cr) cr = clip.right;
    if (clip.bottom < cb) cb = clip.bottom;
  }
  if (l < cl) l = cl;
  if (tp < ct) tp = ct;
  if (r > cr) r = cr;
  if (b > cb) b = cb;
  if (l >= r || tp >= b) return false;
  *s = Span{int32_t(l), int32_t(tp), int32_t(r), int32_t(b), x, y, width, height, 0, 0, 0, 0};
  return true;
}

// The source column (or row) under destination pixel p, within [0, n).
int32_t SourceAt(int32_t p, int32_t origin, int32_t extent, int32_t from, int32_t n) {
  int64_t twice = (int64_t(p) - origin) * 2 + 1;  // the pixel's centre, doubled
  int64_t at = twice * n / (int64_t(extent) * 2);
  if (at < 0) at = 0;
  if (at >= n) at = n - 1;
  return from + int32_t(at);
}

uint16_t* Row(DibImage* d, int32_t y) { return reinterpret_cast<uint16_t*>(DibBits(d) + int64_t(y) * DibRowStride(d)); }

uint32_t Mix(uint32_t source, uint32_t under, uint32_t weight) {
  uint32_t v = source + (under * (kOpaque - weight) + kOpaque / 2) / kOpaque;
  return v > uint32_t(kOpaque) ? uint32_t(kOpaque) : v;
}

// The part of the source that the record names, in the decoded image's
// top-down rows; the whole image when it names nothing that fits.
void SourceRect(const MetafileDibPart* part, int32_t nativeW, int32_t nativeH, bool bottomUp,
                int32_t imageW, int32_t imageH, Span* s) {
  s->sx = 0, s->sy = 0, s->sw = imageW, s->sh = imageH;
  if (!part || part->width <= 0 || part->height <= 0 || nativeW <= 0 || nativeH <= 0) return;
  int64_t x = part->x, y = part->y, w = part->width, h = part->height;
  if (x < 0 || y < 0 || x + w > nativeW || y + h > nativeH) return;
  // Device-independent copies count rows from the bottom of a bottom-up
  // bitmap; the others from the top of the picture as it shows.
  if (part->fromBottom && bottomUp) y = nativeH - y - h;
  s->sx = int32_t(x * imageW / nativeW);
  s->sy = int32_t(y * imageH / nativeH);
  s->sw = int32_t((x + w) * imageW / nativeW) - s->sx;
  s->sh = int32_t((y + h) * imageH / nativeH) - s->sy;
  if (s->sw <= 0 || s->sh <= 0) s->sx = 0, s->sy = 0, s->sw = imageW, s->sh = imageH;
}

// A decoded image's pixel as a 16-bit pixel: 1-, 4- and 8-bit images through
// their palettes (an index past the palette reads black).
uint16_t PixelAt(const DibImage* d, int32_t x, int32_t y) {
  const uint8_t* row = DibBits(d) + int64_t(y) * DibRowStride(d);
  uint32_t index;
  switch (d->biBitCount) {
    case 16: return reinterpret_cast<const uint16_t*>(row)[x];
    case 8: index = row[x]; break;
    case 4: index = (row[x >> 1] >> ((~x & 1) << 2)) & 0x0F; break;
    case 1: index = (row[x >> 3] >> (~x & 7)) & 0x01; break;
    default: return 0;
  }
  const uint8_t* palette = DibPalette(d);
  if (!palette || int32_t(index) >= DibPaletteCount(d)) return 0;
  const uint8_t* e = palette + 4 * index;  // blue, green, red, reserved
  return PixelFromBytes(e[2], e[1], e[0]);
}

bool Readable(const DibImage* d) {
  const int32_t b = d->biBitCount;
  return DibBits(d) && (b == 16 || b == 8 || b == 4 || b == 1);
}

bool Combines(uint32_t rop) { return rop == kRopSrcAnd || rop == kRopSrcPaint || rop == kRopSrcInvert; }

void Combine(Canvas* c, const DibImage* image, const Span& s, uint32_t rop) {
  for (int32_t py = s.top; py < s.bottom; ++py) {
    const int32_t sy = SourceAt(py, s.y, s.height, s.sy, s.sh);
    uint16_t* dst = Row(c->target, py);
    for (int32_t px = s.left; px < s.right; ++px) {
      uint16_t v = PixelAt(image, SourceAt(px, s.x, s.width, s.sx, s.sw), sy);
      if (rop == kRopSrcAnd) dst[px] = uint16_t(dst[px] & v);
      else if (rop == kRopSrcPaint) dst[px] = uint16_t(dst[px] | v);
      else dst[px] = uint16_t(dst[px] ^ v);
    }
  }
}

}  // namespace

void MetafileDrawDibPart(MetafilePlayback* pb, const uint8_t* dib, uint32_t size, int32_t x, int32_t y,
                         int32_t width, int32_t height, const MetafileDibPart* part, uint32_t rasterOp) {
  if (!dib || size < kDibHeaderBytes) return;
  if (width == 0) width = 1;
  int32_t w = width < 0 ? -width : width;
  int32_t h = height == 0 ? 1 : (height < 0 ? -height : height);
  DibImage* image = BmpDecodeMemory(dib, int32_t(size), 0, w, h, nullptr, kDecodePercent, 0);
  if (!image) return;
  const int32_t nativeH = int32_t(LoadLe32(dib + 8));
  Span source{};
  SourceRect(part, int32_t(LoadLe32(dib + 4)), nativeH < 0 ? -nativeH : nativeH, nativeH > 0, image->biWidth,
             image->biHeight, &source);
  Span s{};
  if (!Combines(rasterOp) || !Readable(image)) {
    pb->canvas->DrawImage(x, y, width, height, image, source.sx, source.sy, source.sw, source.sh, kNoColourKey,
                          rasterOp);
  } else if (Visible(pb->canvas, x, y, width, height == 0 ? 1 : height, &s)) {
    s.sx = source.sx, s.sy = source.sy, s.sw = source.sw, s.sh = source.sh;
    Combine(pb->canvas, image, s, rasterOp);
  }
  MemFree(image);
}

int MetafileDrawAlphaDib(MetafilePlayback* pb, const uint8_t* header, uint32_t headerRoom, const uint8_t* bits,
                         uint32_t bitsRoom, int32_t x, int32_t y, int32_t width, int32_t height,
                         const MetafileDibPart* part, uint32_t blend) {
  if (!header || !bits || headerRoom < kDibHeaderBytes) return 0;
  const int64_t w = int32_t(LoadLe32(header + 4)), rawH = int32_t(LoadLe32(header + 8));
  const int64_t h = rawH < 0 ? -rawH : rawH;
  const uint32_t bitCount = LoadLe16(header + 14), compression = LoadLe32(header + 16);
  if (bitCount != 32 || (compression != 0 && compression != kBitFieldsCompression)) return 0;
  if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide) return 0;
  if (compression == kBitFieldsCompression) {
    // Only the usual byte order: blue, green, red, alpha.
    if (headerRoom < kDibHeaderBytes + 12 || LoadLe32(header + 40) != 0xFF0000 ||
        LoadLe32(header + 44) != 0xFF00 || LoadLe32(header + 48) != 0xFF)
      return 0;
  }
  const int64_t stride = w * 4;
  if (stride * h > int64_t(bitsRoom)) return 0;
  Span s{};
  if (!Visible(pb->canvas, x, y, width, height, &s)) return 1;
  Span source{};
  SourceRect(part, int32_t(w), int32_t(h), false, int32_t(w), int32_t(h), &source);
  s.sx = source.sx, s.sy = source.sy, s.sw = source.sw, s.sh = source.sh;
  const uint32_t constant = (blend >> 16) & 0xFF;
  const bool perPixel = ((blend >> 24) & 0xFF) & kSourceAlpha;
  for (int32_t py = s.top; py < s.bottom; ++py) {
    int32_t row = SourceAt(py, s.y, s.height, s.sy, s.sh);
    if (rawH > 0) row = int32_t(h - 1 - row);  // bottom-up rows
    const uint8_t* src = bits + row * stride;
    uint16_t* dst = Row(pb->canvas->target, py);
    for (int32_t px = s.left; px < s.right; ++px) {
      const uint8_t* p = src + 4 * SourceAt(px, s.x, s.width, s.sx, s.sw);
      // Colours scaled by the constant alpha; with per-pixel alpha they come
      // multiplied by their own alpha already.
      uint32_t a = perPixel ? p[3] * constant / kOpaque : constant;
      uint32_t scale = perPixel ? constant : a;
      uint32_t b = p[0] * scale / kOpaque, g = p[1] * scale / kOpaque, r = p[2] * scale / kOpaque;
      uint16_t d = dst[px];
      dst[px] = PixelFromBytes(Mix(r, PixelRed8(d), a), Mix(g, PixelGreen8(d), a), Mix(b, PixelBlue8(d), a));
    }
  }
  return 1;
}

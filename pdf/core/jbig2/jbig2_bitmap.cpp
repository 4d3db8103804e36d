/*
 * Creates, copies, fills, grows and combines one-bit-per-pixel bitmaps. Rows are whole bytes with
 * the leftmost pixel in the highest bit. Sizes are checked before memory is requested, and a
 * bitmap with a zero side has no pixel block, so the pixel operations test data first. Combining
 * clips the source to the destination, works out masks for the edge bytes and hands the rows to a
 * loop specialised for the operator; copying a rectangle reuses that path.
 */
#include "pdf/core/jbig2/jbig2_bitmap.h"

#include <cstring>

#include "runtime/memory/heap.h"

// A row is rounded up to whole bytes: 10 pixels take 2 bytes, the last 6 bits being padding.
PdfJbig2Bitmap::PdfJbig2Bitmap(uint32_t number, int32_t w, int32_t h)
    : PdfJbig2Segment(number), width(w), height(h), lineBytes((w + 7) / 8) {}

PdfJbig2Bitmap::~PdfJbig2Bitmap() { MemFree(data); }

bool Jbig2SizeAcceptable(int64_t w, int64_t h) {
  if (w <= 0 || h <= 0) return false;
  // Each side is bounded before multiplying, since the product of two huge sides could wrap and
  // look small.
  if (w > int64_t(kJbig2MaxPixels) || h > int64_t(kJbig2MaxPixels)) return false;
  return uint64_t(w) * uint64_t(h) <= kJbig2MaxPixels;
}

PdfJbig2Bitmap* Jbig2BitmapCreate(int64_t w, int64_t h, uint32_t number) {
  if (w < 0 || h < 0) return nullptr;
  // An empty bitmap is a valid result with null data; a null return means a refused size or a
  // failed allocation.
  if (w == 0 || h == 0) {
    if (w > int64_t(kJbig2MaxPixels) || h > int64_t(kJbig2MaxPixels)) return nullptr;
    return new PdfJbig2Bitmap(number, int32_t(w), int32_t(h));
  }
  if (!Jbig2SizeAcceptable(w, h)) return nullptr;
  size_t bytes = size_t((w + 7) / 8) * size_t(h);
  auto* pixels = static_cast<uint8_t*>(MemAlloc(bytes));
  if (!pixels) return nullptr;
  std::memset(pixels, 0, bytes);
  auto* bitmap = new PdfJbig2Bitmap(number, int32_t(w), int32_t(h));
  bitmap->data = pixels;
  return bitmap;
}

PdfJbig2Bitmap* Jbig2BitmapCopyRect(const PdfJbig2Bitmap& source, int32_t x, int32_t y, int32_t w, int32_t h) {
  PdfJbig2Bitmap* copy = Jbig2BitmapCreate(w, h);
  // Parts of the rectangle outside the source keep the zeros set at creation, because combining
  // touches only the overlap.
  if (!copy || !copy->data) return copy;
  // Copying is combining the source at (-x, -y) with REPLACE.
  Jbig2BitmapCombine(copy, source, -int64_t(x), -int64_t(y), kJbig2CombineReplace);
  return copy;
}

void Jbig2BitmapFill(PdfJbig2Bitmap* bitmap, int value) {
  if (bitmap->data) std::memset(bitmap->data, value ? 0xFF : 0, size_t(bitmap->lineBytes) * size_t(bitmap->height));
}

// The row size does not change, so existing rows keep their offsets. Height is updated only once
// the larger block exists, so a failure leaves the bitmap's size and pointer as they were.
bool Jbig2BitmapGrow(PdfJbig2Bitmap* bitmap, int64_t newHeight, int value) {
  if (newHeight <= bitmap->height) return true;
  if (!Jbig2SizeAcceptable(bitmap->width, newHeight)) return false;
  size_t oldBytes = size_t(bitmap->lineBytes) * size_t(bitmap->height);
  size_t newBytes = size_t(bitmap->lineBytes) * size_t(newHeight);
  auto* grown = static_cast<uint8_t*>(MemRealloc(bitmap->data, newBytes));
  if (!grown) return false;
  // Only the added rows are filled: at width 10, growing from 4 to 6 rows sets bytes 8 to 11.
  std::memset(grown + oldBytes, value ? 0xFF : 0, newBytes - oldBytes);
  bitmap->data = grown;
  bitmap->height = int32_t(newHeight);
  return true;
}

namespace {

template <int32_t Op>
inline uint8_t CombineByte(uint8_t d, uint8_t s) {
  if (Op == kJbig2CombineOr) return uint8_t(d | s);
  if (Op == kJbig2CombineAnd) return uint8_t(d & s);
  if (Op == kJbig2CombineXor) return uint8_t(d ^ s);
  if (Op == kJbig2CombineXnor) return uint8_t(~(d ^ s));
  return s;
}

// Destination bytes firstByte..lastByte of rows y0..y1 take the source's
// pixels: destination byte b holds source pixels from b * 8 - x, that is
// source byte b + offset shifted left by shift.
template <int32_t Op>
void CombineRows(PdfJbig2Bitmap* destination, const PdfJbig2Bitmap& source, int64_t x, int64_t y, int64_t y0,
                 int64_t y1, int32_t firstByte, int32_t lastByte, uint8_t firstMask, uint8_t lastMask) {
  // For x = 3, shift is 5 and offset is -1: destination byte 0 joins source byte -1, read as 0,
  // with source byte 0, which ends up shifted right by 3.
  const int32_t shift = int32_t((-x) & 7);
  const int64_t offset = (-x) >> 3;  // floor
  const int64_t lineBytes = source.lineBytes;
  for (int64_t dy = y0; dy < y1; ++dy) {
    const uint8_t* srow = source.Row(int32_t(dy - y));
    uint8_t* drow = destination->Row(int32_t(dy));
    for (int32_t b = firstByte; b <= lastByte; ++b) {
      int64_t k = b + offset;
      // Bytes outside the source row count as 0; the pixels they stand for lie outside the overlap
      // and are masked off below.
      uint32_t hi = (k >= 0 && k < lineBytes) ? srow[k] : 0;
      uint32_t lo = (shift != 0 && k + 1 >= 0 && k + 1 < lineBytes) ? srow[k + 1] : 0;
      uint8_t s = uint8_t(((hi << 8 | lo) << shift) >> 8);
      uint8_t mask = 0xFF;
      // Both masks apply when the overlap lies within a single byte.
      if (b == firstByte) mask &= firstMask;
      if (b == lastByte) mask &= lastMask;
      uint8_t d = drow[b];
      // Bits outside the mask keep their old value, so neighbouring pixels sharing an edge byte
      // survive, even with REPLACE.
      drow[b] = uint8_t((d & ~mask) | (CombineByte<Op>(d, s) & mask));
    }
  }
}

}  // namespace

uint64_t Jbig2BitmapCombine(PdfJbig2Bitmap* destination, const PdfJbig2Bitmap& source, int64_t x, int64_t y,
                            int32_t op) {
  if (!destination->data || !source.data) return 0;
  // The overlap is half open, x0 up to but not including x1; the 64-bit sums leave room for
  // offsets far outside the bitmap.
  int64_t x0 = x < 0 ? 0 : x;
  int64_t y0 = y < 0 ? 0 : y;
  int64_t x1 = x + source.width < destination->width ? x + source.width : destination->width;
  int64_t y1 = y + source.height < destination->height ? y + source.height : destination->height;
  if (x0 >= x1 || y0 >= y1) return 0;
  const int32_t firstByte = int32_t(x0 >> 3);
  const int32_t lastByte = int32_t((x1 - 1) >> 3);
  // For x0 = 3 and x1 = 10, bytes 0 and 1 are touched: firstMask 0x1F keeps pixels 3 to 7 and
  // lastMask 0xC0 keeps pixels 8 and 9.
  const uint8_t firstMask = uint8_t(0xFF >> (x0 & 7));
  const uint8_t lastMask = uint8_t(0xFF << (7 - ((x1 - 1) & 7)));
  // The operator is chosen once here, so the byte loop does not have to test it at run time.
  switch (op) {
    case kJbig2CombineAnd:
      CombineRows<kJbig2CombineAnd>(destination, source, x, y, y0, y1, firstByte, lastByte, firstMask, lastMask);
      break;
    case kJbig2CombineXor:
      CombineRows<kJbig2CombineXor>(destination, source, x, y, y0, y1, firstByte, lastByte, firstMask, lastMask);
      break;
    case kJbig2CombineXnor:
      CombineRows<kJbig2CombineXnor>(destination, source, x, y, y0, y1, firstByte, lastByte, firstMask, lastMask);
      break;
    case kJbig2CombineReplace:
      CombineRows<kJbig2CombineReplace>(destination, source, x, y, y0, y1, firstByte, lastByte, firstMask,
                                         lastMask);
      break;
    default:  // OR, and operators beyond 4
      CombineRows<kJbig2CombineOr>(destination, source, x, y, y0, y1, firstByte, lastByte, firstMask, lastMask);
      break;
  }
  // The result is the number of destination bytes visited, not pixels: 2 bytes across 5 rows give
  // 10.
  return uint64_t(lastByte - firstByte + 1) * uint64_t(y1 - y0);
}

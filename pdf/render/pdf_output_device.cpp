/*
 * Supplies the behaviour a device inherits: conversion between user and device space, and picture
 * handlers that draw nothing. SetDefaultCtm stores the page matrix together with its inverse, and
 * the two point conversions read them, so it has to run before they give page positions. The
 * picture handlers work out the size of inline data and read past it.
 */
#include "pdf/render/pdf_output_device.h"

#include <cstdint>

#include "pdf/core/pdf_stream.h"
#include "pdf/render/pdf_image_color_map.h"
#include "runtime/memory/heap.h"

void PdfOutputDevice::Destroy(int32_t flags) {
  if (flags & 1) MemFree(this);
}

void PdfOutputDevice::SetDefaultCtm(const double m[6]) {
  for (int32_t i = 0; i < 6; ++i) defaultCtm[i] = m[i];
  // Example: {2, 0, 0, -2, 0, 200} has determinant -4 and the inverse {0.5, 0, 0, -0.5, 0, 100},
  // so device y 200 returns to user y 0.
  double det = m[0] * m[3] - m[1] * m[2];
  // A singular matrix has no inverse; the identity stands in for it.
  if (det == 0) {
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    for (int32_t i = 0; i < 6; ++i) defaultInverse[i] = identity[i];
    return;
  }
  double k = 1 / det;
  defaultInverse[0] = m[3] * k;
  defaultInverse[1] = -m[1] * k;
  defaultInverse[2] = -m[2] * k;
  defaultInverse[3] = m[0] * k;
  defaultInverse[4] = (m[2] * m[5] - m[3] * m[4]) * k;
  defaultInverse[5] = (m[1] * m[4] - m[0] * m[5]) * k;
}

void PdfOutputDevice::DeviceToUser(double x, double y, double* ux, double* uy) const {
  const double* i = defaultInverse;
  *ux = x * i[0] + y * i[2] + i[4];
  *uy = x * i[1] + y * i[3] + i[5];
}

namespace {

constexpr int32_t kSkipChunk = 1024;

// height rows of rowBytes each; the data ends long before a product that
// would not fit.
int64_t ImageBytes(int32_t height, int64_t rowBytes) {
  if (height < 1 || rowBytes < 1) return 0;
  // Dividing first keeps the multiplication from overflowing.
  return rowBytes > INT64_MAX / height ? INT64_MAX : rowBytes * height;
}

// Reads count bytes of an inline image, or up to the end of its data.
void SkipInlineBytes(PdfStream* stream, int64_t count) {
  uint8_t chunk[kSkipChunk];
  stream->Reset();
  while (count > 0) {
    const int32_t want = count < kSkipChunk ? int32_t(count) : kSkipChunk;
    const int32_t got = stream->ReadBlock(chunk, want);
    count -= got;
    // A short read means the data has ended; without this a truncated image would loop forever.
    if (got < want) break;
  }
  stream->Close();
}

// Truncation toward zero; values beyond the 32-bit range saturate.
int32_t Truncate(double v) {
  // Written as a negated comparison so that NaN, which fails every comparison, is caught here and
  // becomes 0 before the cast.
  if (!(v > -2147483647.0)) return v != v ? 0 : -2147483647;
  if (v > 2147483647.0) return 2147483647;
  return int32_t(v);
}

}  // namespace

void PdfOutputDevice::UserToDevice(double x, double y, int32_t* dx, int32_t* dy) const {
  const double* m = defaultCtm;
  *dx = Truncate(x * m[0] + y * m[2] + m[4] + 0.5);
  *dy = Truncate(x * m[1] + y * m[3] + m[5] + 0.5);
}

void PdfOutputDevice::UpdateAll(PdfGraphicsState* state) {
  UpdateFlatness(state);
  UpdateFont(state, 0);
}

int32_t PdfOutputDevice::DrawImageMask(PdfGraphicsState*, const PdfObject*, PdfStream* stream, int32_t width,
                                       int32_t height, int32_t, int32_t inlineImage) {
  // A mask has one bit per pixel and rows padded to whole bytes: width 10 takes 2 bytes.
  if (inlineImage) SkipInlineBytes(stream, ImageBytes(height, (int64_t(width) + 7) / 8));
  return 0;
}

int32_t PdfOutputDevice::DrawImage(PdfGraphicsState*, const PdfObject*, PdfStream* stream, int32_t width,
                                   int32_t height, PdfImageColorMap* map, const int32_t*, int32_t inlineImage) {
  if (inlineImage) {
    // Ten pixels of three 8-bit components make 240 bits, or 30 bytes. The map is read for inline
    // images and must not be null then.
    const int64_t rowBits = int64_t(width) * map->componentCount * map->bits;
    SkipInlineBytes(stream, ImageBytes(height, (rowBits + 7) / 8));
  }
  return 0;
}

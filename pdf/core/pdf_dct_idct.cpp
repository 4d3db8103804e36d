// Dequantisation, the integer inverse DCT and colour conversion of the
// DCT filter. The fixed-point arithmetic decides every sample; values are
// held in 64 bits so that hostile coefficients cannot overflow, which
// leaves the results of real pictures as the 32-bit formulas give them.
#include "pdf/core/pdf_dct.h"

namespace {

// 12-bit fixed-point constants: sqrt(2), sqrt(1/2), and the cosines and
// sines of pi/16, 3pi/16 and 6pi/16.
constexpr int64_t kSqrt2 = 5793;
constexpr int64_t kSqrtHalf = 2896;
constexpr int64_t kCos1 = 4017, kSin1 = 799;
constexpr int64_t kCos3 = 3406, kSin3 = 2276;
constexpr int64_t kCos6 = 1567, kSin6 = 3784;

inline uint8_t Clip(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : uint8_t(v); }

// The butterflies shared by both passes; step 1 differs per pass (scale
// and rounding), so it is done by the caller.
inline void Butterflies(int64_t* p, int64_t x0, int64_t x1, int64_t x2, int64_t x3, int64_t x4,
                        int64_t x5, int64_t x6, int64_t x7, int64_t rotateRound, int32_t rotateShift,
                        int32_t stride) {
  int64_t t = (x0 - x1 + 1) >> 1;
  x0 = (x0 + x1 + 1) >> 1;
  x1 = t;
  t = (x2 * kSin6 + x3 * kCos6 + rotateRound) >> rotateShift;
  x2 = (x2 * kCos6 - x3 * kSin6 + rotateRound) >> rotateShift;
  x3 = t;
  t = (x4 - x6 + 1) >> 1;
  x4 = (x4 + x6 + 1) >> 1;
  x6 = t;
  t = (x7 + x5 + 1) >> 1;
  x5 = (x7 - x5 + 1) >> 1;
  x7 = t;

  t = (x0 - x3 + 1) >> 1;
  x0 = (x0 + x3 + 1) >> 1;
  x3 = t;
  t = (x1 - x2 + 1) >> 1;
  x1 = (x1 + x2 + 1) >> 1;
  x2 = t;
  t = (x4 * kSin3 + x7 * kCos3 + 2048) >> 12;
  x4 = (x4 * kCos3 - x7 * kSin3 + 2048) >> 12;
  x7 = t;
  t = (x5 * kSin1 + x6 * kCos1 + 2048) >> 12;
  x5 = (x5 * kCos1 - x6 * kSin1 + 2048) >> 12;
  x6 = t;

  p[0 * stride] = x0 + x7;
  p[7 * stride] = x0 - x7;
  p[1 * stride] = x1 + x6;
  p[6 * stride] = x1 - x6;
  p[2 * stride] = x2 + x5;
  p[5 * stride] = x2 - x5;
  p[3 * stride] = x3 + x4;
  p[4 * stride] = x3 - x4;
}

bool OnlyDc(const int64_t* p, int32_t stride) {
  for (int32_t k = 1; k < 8; k++)
    if (p[k * stride] != 0) return false;
  return true;
}

}  // namespace

void PdfDctTransformUnit(const int32_t* coefficients, const uint8_t* quant, uint8_t* samples) {
  // A unit of its DC alone is flat: both passes take their DC shortcut, the
  // rows of zeros give zeros.
  int32_t ac = 0;
  for (int32_t i = 1; i < kDctUnitSize; i++) ac |= coefficients[i];
  if (ac == 0) {
    const int64_t row = (kSqrt2 * (int64_t(coefficients[0]) * quant[0]) + 512) >> 10;
    const int64_t column = (kSqrt2 * row + 8192) >> 14;
    const uint8_t flat = Clip(((column + 8) >> 4) + 128);
    for (int32_t i = 0; i < kDctUnitSize; i++) samples[i] = flat;
    return;
  }
  int64_t v[kDctUnitSize];
  for (int32_t i = 0; i < kDctUnitSize; i++) v[i] = int64_t(coefficients[i]) * quant[i];
  for (int32_t row = 0; row < 8; row++) {
    int64_t* p = v + row * 8;
    if (OnlyDc(p, 1)) {
      int64_t dc = (kSqrt2 * p[0] + 512) >> 10;
      for (int32_t k = 0; k < 8; k++) p[k] = dc;
      continue;
    }
    Butterflies(p, (kSqrt2 * p[0] + 128) >> 8, (kSqrt2 * p[4] + 128) >> 8, p[2], p[6],
                (kSqrtHalf * (p[1] - p[7]) + 128) >> 8, p[3] * 16, p[5] * 16,
                (kSqrtHalf * (p[1] + p[7]) + 128) >> 8, 128, 8, 1);
  }
  for (int32_t column = 0; column < 8; column++) {
    int64_t* p = v + column;
    if (OnlyDc(p, 8)) {
      int64_t dc = (kSqrt2 * p[0] + 8192) >> 14;
      for (int32_t k = 0; k < 8; k++) p[k * 8] = dc;
      continue;
    }
    Butterflies(p, (kSqrt2 * p[0] + 2048) >> 12, (kSqrt2 * p[32] + 2048) >> 12, p[16], p[48],
                (kSqrtHalf * (p[8] - p[56]) + 2048) >> 12, p[24], p[40],
                (kSqrtHalf * (p[8] + p[56]) + 2048) >> 12, 2048, 12, 8);
  }
  for (int32_t i = 0; i < kDctUnitSize; i++) samples[i] = Clip(((v[i] + 8) >> 4) + 128);
}

void PdfDctYccToRgb(int32_t y, int32_t cb, int32_t cr, int32_t* r, int32_t* g, int32_t* b) {
  int64_t luma = int64_t(y) * 65536;
  *r = Clip((luma + 91881 * int64_t(cr - 128) + 32768) >> 16);
  *g = Clip((luma - 22553 * int64_t(cb - 128) - 46802 * int64_t(cr - 128) + 32768) >> 16);
  *b = Clip((luma + 116130 * int64_t(cb - 128) + 32768) >> 16);
}

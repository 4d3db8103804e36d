/*
 * Converts between units and rounds in single or double precision, with every conversion to int32
 * passing through the two Trunc functions, which define the result for NaN and out-of-range
 * values. Most unit conversions work in tenths: they scale by 10, add 5, multiply by kTenth and
 * truncate.
 */
#include "runtime/base/numbers.h"

#include <cstring>

namespace {
// Nearest single-precision values of the factors; computed once by the
// compiler with correct rounding.
constexpr float kInv144000 = 1.0f / 144000.0f;
constexpr float kInv7200 = 1.0f / 7200.0f;
constexpr float kInv14400 = 1.0f / 14400.0f;
constexpr float kTenth = 0.1f;

// Multiplies as unsigned, where overflow is defined: 65536 * 65536 gives 0.
int32_t WrapMul(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) * uint32_t(b));
}
}  // namespace

int32_t TruncFloatToInt32(float x) {
  // NaN is the only value that differs from itself.
  if (x != x) return 0;
  if (x >= 2147483648.0f) return INT32_MAX;
  if (x < -2147483648.0f) return INT32_MIN;
  return int32_t(x);
}

int32_t TruncDoubleToInt32(double x) {
  if (x != x) return 0;
  if (x >= 2147483648.0) return INT32_MAX;
  // A double can hold fractions just below the int32 minimum: -2147483648.5 still truncates to a
  // valid INT32_MIN, so the cut-off lies one whole unit lower.
  if (x <= -2147483649.0) return INT32_MIN;
  return int32_t(x);
}

int32_t DivRoundF(float a, int32_t b) {
  // For 7 / 2 this gives 35, then (35 + 5) * 0.1 = 4. A zero divisor yields infinity or NaN, which
  // the truncation turns into a range limit or 0.
  float q = (a * 10.0f) / float(b);
  return TruncFloatToInt32((q + 5.0f) * kTenth);
}

int32_t RoundFloatToInt(float x) {
  double d = x;
  return TruncDoubleToInt32(d > 0 ? d + 0.5 : d - 0.5);
}

int32_t MulDivRoundF(int32_t a, int32_t b, int32_t c) {
  return RoundFloatToInt(float(WrapMul(a, b)) / float(c));
}

int32_t MulDivRoundD(int32_t a, int32_t b, int32_t c) {
  // The product is formed in double, so it doesn't wrap: 65536 * 65536 / 65536 gives 65536 here
  // and 0 in MulDivRoundF.
  return RoundFloatToInt(float(double(a) * double(b)) / float(c));
}

double RoundBiasD(double x) { return x > 0 ? x + 0.5 : x - 0.5; }

double MulDivBiasD(double a, double b, double c) { return RoundBiasD(a * b / c); }

int32_t TwipsToScreen(int32_t twips, int32_t dpi, int32_t zoom) {
  // 1440 twips at 96 dpi and zoom 100 give v = 960, and 965 * 0.1 truncates to 96.
  float v = float(twips) * float(dpi) * float(zoom) * 10.0f * kInv144000;
  return TruncFloatToInt32((v + 5.0f) * kTenth);
}

int32_t TwipsToScreenEx(int32_t twips, int32_t dpi, int32_t truncate, int32_t zoom) {
  if (truncate) return TruncFloatToInt32(float(twips) * float(dpi) * float(zoom) * kInv144000);
  return TwipsToScreen(twips, dpi, zoom);
}

int32_t ScreenToDocUnits(int32_t pixels, int32_t dpi, int32_t zoom) {
  float v = float(pixels) * 1440000.0f / float(WrapMul(dpi, zoom));
  return TruncFloatToInt32((v + 5.0f) * kTenth);
}

int32_t MulDivRound7200(int32_t a, int32_t b) {
  float v = float(a) * float(b) * 10.0f * kInv7200;
  return TruncFloatToInt32((v + 5.0f) * kTenth);
}

int32_t MulDivRound14400(int32_t a, int32_t b) {
  float v = float(a) * float(b) * 10.0f * kInv14400;
  return TruncFloatToInt32((v + 5.0f) * kTenth);
}

double Fixed16ToDouble(int32_t v) { return double(v) / 65536.0; }

int32_t NormalizeAngle16(int32_t a) {
  // The sign is kept and exactly one turn is left alone: 6000 becomes 240, -6000 becomes -240,
  // 5760 stays.
  if (a > 5760) return a % 5760;
  // In 64 bits so that the most negative angle can be negated.
  if (a < -5760) return int32_t(-((-int64_t(a)) % 5760));
  return a;
}

int32_t* SwapInts(int32_t* p, int32_t* q) {
  int32_t t = *p;
  *p = *q;
  *q = t;
  return p;
}

void* CopyBlock50(void* dst, const void* src) {
  std::memcpy(dst, src, 10 * sizeof(int32_t) + 10);
  return dst;
}

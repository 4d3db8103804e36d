#pragma once
// Rounding, unit conversions (twips, pixels, DPI, zoom), 1/16-degree angles
// and 16.16 fixed point.
//
// The conversions compute in single precision in a fixed order of
// operations; that order decides the results at the rounding edges, so the
// formulas below are the definition, not an approximation of it.
#include <cstdint>

// trunc(((a * 10) / b + 5) * 0.1) in float: a / b rounded half up.
int32_t DivRoundF(float a, int32_t b);
// Halves away from zero, computed in double.
int32_t RoundFloatToInt(float x);
// RoundFloatToInt(float(a * b) / float(c)); a * b wraps as a 32-bit product.
int32_t MulDivRoundF(int32_t a, int32_t b, int32_t c);
// RoundFloatToInt(float(double(a) * b) / float(c)).
int32_t MulDivRoundD(int32_t a, int32_t b, int32_t c);
// x + 0.5 for x > 0, else x - 0.5; the caller truncates.
double RoundBiasD(double x);
double MulDivBiasD(double a, double b, double c);

// Twips to pixels: twips * dpi * zoom / 144000 rounded half up.
int32_t TwipsToScreen(int32_t twips, int32_t dpi, int32_t zoom);
// truncate != 0: the quotient truncated; else TwipsToScreen.
int32_t TwipsToScreenEx(int32_t twips, int32_t dpi, int32_t truncate, int32_t zoom);
// Pixels to twips: pixels * 144000 / (dpi * zoom) rounded half up.
int32_t ScreenToDocUnits(int32_t pixels, int32_t dpi, int32_t zoom);
// a * b / 7200 and a * b / 14400 rounded half up.
int32_t MulDivRound7200(int32_t a, int32_t b);
int32_t MulDivRound14400(int32_t a, int32_t b);

double Fixed16ToDouble(int32_t v);
// Folds an angle in 1/16 degree into -5760..5760 (a full turn is 5760).
int32_t NormalizeAngle16(int32_t a);

int32_t* SwapInts(int32_t* p, int32_t* q);
// Copies a record of ten int32 followed by ten bytes (50 bytes).
void* CopyBlock50(void* dst, const void* src);

// Sums of lengths that files set: held at the int32 range instead of
// overflowing, so a huge value stays at the far edge rather than wrapping
// round to the other side of the page.
constexpr int32_t SaturateInt32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) { return SaturateInt32(int64_t(a) + b); }
constexpr int32_t SaturatingSub(int32_t a, int32_t b) { return SaturateInt32(int64_t(a) - b); }

// Sums the handset's 32-bit arithmetic wraps modulo 2^32, where the figures
// drawn depend on it: defined here, where a plain int overflow is not.
constexpr int32_t Wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
constexpr int32_t WrappingAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
constexpr int32_t WrappingSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// Float and double to int32 as the handset's converter does it: truncation
// toward zero, saturating at the int32 range, NaN giving 0. (A plain C++
// conversion of an out-of-range value is undefined.)
int32_t TruncFloatToInt32(float x);
int32_t TruncDoubleToInt32(double x);

#pragma once
// Fixed-point helpers of the glyph engine: 4.12 whole-degree trigonometry,
// 16.16 products and the multiply-divide of the hint interpreter.
#include <cstdint>

// round(4096 * sin a) for a = 0..90.
extern const int16_t kSineTable[91];

// Sine and cosine (4.12) of a whole angle 0..359.
void SinCosDegrees(int32_t angle, int32_t* sine, int32_t* cosine);

int64_t FixMul64(int32_t a, int32_t b);
// a when b == c; else |a||b|/|c| rounded (small operands) or truncated, with
// the sign of a*b*c. A zero divisor gives the largest value of that sign.
int32_t FixMulDiv(int32_t a, int32_t b, int32_t c);
// (a * b + 2^29) >> 30 on the 64-bit product.
int32_t FracMul(int32_t a, int32_t b);
// 16.16 product rounded to nearest, halves away from zero on the magnitudes.
int32_t FixMul16(int32_t a, int32_t b);
// Square root of a 16.16 value, as a 16.16 value.
int32_t FixSqrt16(uint32_t value);
// Integer square root (floor).
uint32_t IntSqrt64(uint64_t value);

/*
 * Does the glyph engine's fixed-point arithmetic in integers, widening to 64 bits wherever a
 * product or shifted value could outgrow 32.
 */
#include "fonts/engine/fixed_math.h"

#include <cstdlib>

const int16_t kSineTable[91] = {
    0, 71, 143, 214, 286, 357, 428, 499, 570, 641, 711, 782, 852, 921,
    991, 1060, 1129, 1198, 1266, 1334, 1401, 1468, 1534, 1600, 1666, 1731, 1796, 1860,
    1923, 1986, 2048, 2110, 2171, 2231, 2290, 2349, 2408, 2465, 2522, 2578, 2633, 2687,
    2741, 2793, 2845, 2896, 2946, 2996, 3044, 3091, 3138, 3183, 3228, 3271, 3314, 3355,
    3396, 3435, 3474, 3511, 3547, 3582, 3617, 3650, 3681, 3712, 3742, 3770, 3798, 3824,
    3849, 3873, 3896, 3917, 3937, 3956, 3974, 3991, 4006, 4021, 4034, 4046, 4056, 4065,
    4074, 4080, 4086, 4090, 4094, 4095, 4096,};

void SinCosDegrees(int32_t a, int32_t* sine, int32_t* cosine) {
  const int16_t* s = kSineTable;
  // The remainder keeps the sign of a, so a negative angle needs a turn added: -30 becomes 330.
  a %= 360;
  if (a < 0) a += 360;
  if (a < 90) {
    *sine = s[a];
    *cosine = s[90 - a];
  } else if (a < 180) {
    *sine = s[180 - a];
    *cosine = -s[a - 90];
  } else if (a < 270) {
    *sine = -s[a - 180];
    *cosine = -s[270 - a];
  } else {
    *sine = -s[360 - a];
    *cosine = s[a - 270];
  }
}

int64_t FixMul64(int32_t a, int32_t b) { return int64_t(a) * b; }

int32_t FixMulDiv(int32_t a, int32_t b, int32_t c) {
  if (b == c) return a;
  int negative = (a < 0) ^ (b < 0) ^ (c < 0);
  uint64_t ua = uint64_t(std::llabs(a)), ub = uint64_t(std::llabs(b)), uc = uint64_t(std::llabs(c));
  uint64_t q;
  if (uc == 0) {
    q = 0x7FFFFFFF;
  } else if (ua <= 46340 && ub <= 46340 && uc <= 176095) {
    // 46340 * 46340 + 176095 / 2 is exactly 0x7FFFFFFF, so these limits make a clamp needless.
    // Here 7 * 3 / 2 rounds to 11; in the branch below 50000 * 1 / 3 truncates to 16666.
    q = (ua * ub + uc / 2) / uc;
  } else {
    q = (ua * ub) / uc;
    if (q > 0x7FFFFFFF) q = 0x7FFFFFFF;
  }
  return negative ? -int32_t(q) : int32_t(q);
}

// Halves go upward, unlike FixMul16: -0.5 gives 0 here and -1 there.
int32_t FracMul(int32_t a, int32_t b) { return int32_t((int64_t(a) * b + (int64_t(1) << 29)) >> 30); }

int32_t FixMul16(int32_t a, int32_t b) {
  int negative = (a < 0) ^ (b < 0);
  uint64_t p = uint64_t(std::llabs(a)) * uint64_t(std::llabs(b));
  int64_t r = int64_t((p + 0x8000) >> 16);
  return int32_t(negative ? -r : r);
}

// Settles one result bit per step, from the top: 10 starts at bit 4, leaves 6, then 1, and returns
// 3.
uint32_t IntSqrt64(uint64_t v) {
  uint64_t r = 0, bit = uint64_t(1) << 62;
  while (bit > v) bit >>= 2;
  while (bit) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
    bit >>= 2;
  }
  return uint32_t(r);
}

// The shift doubles the fraction bits, which the root halves again: 0x40000 (4.0) gives 0x20000
// (2.0).
int32_t FixSqrt16(uint32_t value) { return int32_t(IntSqrt64(uint64_t(value) << 16)); }

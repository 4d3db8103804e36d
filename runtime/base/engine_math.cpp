#include "runtime/base/engine_math.h"

#include <bit>
#include <limits>

namespace {
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kLn2 = 0.693147180559945;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMaxDouble = 1.7976931348623157e308;

// Beyond this many turns the sine's reduction loop would run for ages (and
// for ever once adding a turn no longer changes the value).
constexpr double kSinLoopLimit = 4096 * kTwoPi;
// Exact doubles of this magnitude have no fraction.
constexpr double kNoFraction = 4503599627370496.0;  // 2^52

constexpr double kPowersOfTen[32] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31,
};

bool IsNaN(double x) { return x != x; }
double Abs(double x) { return x < 0 ? -x : x; }

// Truncation toward zero of a value below 2^63 in magnitude.
double Trunc64(double x) { return double(int64_t(x)); }
}  // namespace

double MathSin(double x) {
  if (!(Abs(x) < kSinLoopLimit)) {
    if (IsNaN(x) || Abs(x) > kMaxDouble) return kNaN;
    // Take whole turns off in one step; only the last digits of such an
    // argument's sine depend on how, and no page uses angles this large.
    double turns = x / kTwoPi;
    if (Abs(turns) >= kNoFraction) return 0;
    x -= Trunc64(turns) * kTwoPi;
  }
  while (x < -kHalfPi) x += kTwoPi;
  while (x > 4.71238898038469) x -= kTwoPi;
  bool negate = false;
  if (x > kHalfPi) {
    x -= kPi;
    negate = true;
  }
  double y = x * 0.6366197723695659;
  double z = y * y;
  double s = y * ((((0.00015148419 * z - 0.00467376557) * z + 0.07968967928) * z - 0.64596371106) * z +
                  1.57079631847);
  return negate ? -s : s;
}

double MathCos(double x) { return MathSin(x + kHalfPi); }

double MathTan(double x) { return MathSin(x) / MathSin(x + kHalfPi); }

double MathSqrt(double x) {
  if (x == 0) return 0;
  // The iteration below never settles for these.
  if (IsNaN(x)) return x;
  if (x < 0) return 0;
  if (x > kMaxDouble) return x;
  double r = 2, q = x * 0.5, previous = 0;
  // From 2 the iterates halve or double towards the root (about 540 steps
  // for the extreme exponents), then converge. The cap guards against
  // iterates that alternate between two neighbouring doubles.
  for (int i = 0; i < 4096; ++i) {
    double next = (q + r) * 0.5;
    if (next == previous) return next;
    previous = next;
    q = x / next;
    r = next;
  }
  return previous;
}

double MathAsinAcos(double x, int flag) {
  bool negative = x < 0;
  if (IsNaN(x)) return x;
  double a = Abs(x);
  double w, p;
  bool far = false;
  if (a > 0.5) {
    if (a > 1) return 0;
    w = 0.5 - a * 0.5;
    p = -(MathSqrt(w) * 2);
    far = true;
  } else {
    w = a * a;
    p = a;
  }
  double P = (((10.152522233806463 - 0.6967457344735065 * w) * w - 39.68886299754088) * w + 57.20822787789173) * w -
             27.368494524164255;
  double Q = ((((w - 23.823859153670238) * w + 150.95270841030606) * w - 381.8630336175015) * w + 417.14430248260413) *
                 w -
             164.2109671449856;
  double r = (P * w * p) / Q + p;
  if (flag == 0) {
    if (far) {
      r += kQuarterPi;
      r += kQuarterPi;
    }
    return negative ? -r : r;
  }
  if (!negative) r = -r;
  if (!far) {
    r += kQuarterPi;
    r += kQuarterPi;
  } else if (negative) {
    r += kHalfPi;
    r += kHalfPi;
  }
  return r;
}

double MathAsin(double x) { return MathAsinAcos(x, 0); }
double MathAcos(double x) { return MathAsinAcos(x, 1); }

double MathAtan(double x) {
  double a = Abs(x);
  double t = (a - 1) / (a + 1);
  double z = t * t;
  double P = (((((((0.0218612286 - 0.004054058 * z) * z - 0.0559098861) * z + 0.0964200441) * z - 0.1390853351) * z +
                0.1994653599) *
                   z -
               0.3332985605) *
                  z +
              0.9999993329);
  double r = P * t + 0.785398163397;
  return x < 0 ? -r : r;
}

double MathAtan2(double y, double x) {
  if (y == 0 && x == 0) return 0;
  double ay = Abs(y), ax = Abs(x);
  if (ay - ax == ay) return y < 0 ? -kHalfPi : kHalfPi;
  double w = 0;
  if (ax - ay != ax) w = MathAtan(y / x);
  if (x > 0) return w;
  return y < 0 ? w - kPi : w + kPi;
}

double MathFloor(double x) {
  if (IsNaN(x)) return x;
  // Such values are whole already (and infinities stay as they are).
  if (Abs(x) >= kNoFraction) return x;
  // Whole multiples of 32768 come off first, so that what is left fits the
  // integer arithmetic below. One step gives exactly what subtracting (or
  // adding) 32768 one at a time would: every step is exact at this size.
  int64_t turns = int64_t(Abs(x)) / 32768;
  double k = double(turns) * 32768.0;
  if (x < 0) k = -k;
  double r = x - k;
  int64_t n;
  if (r > 0) {
    n = int64_t(r);
  } else {
    // Negative values whose fraction is below 0.00001 count as whole.
    n = int64_t(r * 100000 - 99999) / 100000;
  }
  return double(n) + k;
}

double MathPowInt(double x, double p) {
  double result = 1;
  if (!(p >= 1)) return result;
  // The loop runs floor(p) times; a huge p must not keep it going for ever,
  // so past this many steps the remaining power is taken by squaring.
  constexpr double kSteps = 1 << 20;
  double i = 1;
  for (; i <= p && i <= kSteps; i += 1) {
    result *= x;
    // Infinity, zero and NaN only change sign from here on.
    if (result == 0 || IsNaN(result) || Abs(result) > kMaxDouble) {
      if (IsNaN(result)) return result;
      double left = p >= kNoFraction ? 0 : Trunc64(p) - i;  // huge p counts as even
      if (x < 0 && Trunc64(left * 0.5) * 2 != left) result = -result;
      return result;
    }
  }
  if (i > p) return result;
  // i = kSteps + 1 here; multiply in x^(floor(p) - kSteps).
  double left = p >= kNoFraction ? kNoFraction : Trunc64(p) - kSteps;
  uint64_t e = uint64_t(left);
  double base = x;
  while (e) {
    if (e & 1) result *= base;
    base *= base;
    e >>= 1;
  }
  return result;
}

double MathModf(double x, double* integral) {
  if (IsNaN(x)) {
    *integral = x;
    return x;
  }
  double y = x;
  int c = 0;
  while (Abs(y) >= 2147483648.0) {
    y *= 0.1;
    if (++c >= 100) {
      *integral = 0;
      return 0;
    }
  }
  double d = double(int32_t(y));
  if (c == 0) {
    *integral = d;
    return x - d;
  }
  double scale = 1;
  for (int i = 0; i < c; ++i) scale *= 10;
  double u = d * scale;
  double sub;
  double fraction = MathModf(x - u, &sub);
  *integral = u + sub;
  return fraction;
}

double MathCeil(double x) {
  double whole;
  double fraction = MathModf(x, &whole);
  return fraction > 0 ? whole + 1 : whole;
}

double MathLog(double x) {
  if (x <= 0) return 0;
  uint64_t bits = std::bit_cast<uint64_t>(x);
  int e = int((bits >> 52) & 0x7FF);
  double power = std::bit_cast<double>(uint64_t(e) << 52);
  if (x - power == 0) return double(e - 1023) * kLn2;
  double m = std::bit_cast<double>((bits & ~(uint64_t(0x7FF) << 52)) | (uint64_t(1022) << 52));
  double y = m * 1.4142135623730951;
  double t = (y - 1) / (y + 1);
  double z = t * t;
  return ((((0.2376245609 * z + 0.28525381498) * z + 0.4000059794795) * z + 0.666666635059382) * z +
          2.000000000046727) *
             t +
         (double(e - 1022) - 0.5) * kLn2;
}

double MathLog10(double x) {
  if (x <= 0) return 0;
  // Scaling infinity by 0.1 never brings it below 10.
  if (x > kMaxDouble) return x;
  double b = 0;
  while (x < 1) {
    x *= 10;
    b -= 1;
  }
  while (x > 10) {
    x *= 0.1;
    b += 1;
  }
  double t = (x - 3.16227766) / (x + 3.16227766);
  double s = t * t;
  return ((((0.191337714 * s + 0.094376476) * s + 0.177522071) * s + 0.289335524) * s + 0.868591718) * t + 0.5 + b;
}

double MathExp(double x) {
  if (IsNaN(x)) return x;
  double sum = 1, term = 1;
  // The terms of a finite x shrink below the sum's last digit within a few
  // thousand steps; the cap is only a backstop.
  for (int k = 1; k <= 100000; ++k) {
    term = term / k * x;
    double next = term + sum;
    if (next == sum) return next;
    // A very negative x overflows its alternating terms into infinity of
    // both signs, whose sum never settles; its exponential is 0.
    if (IsNaN(next)) return 0;
    sum = next;
  }
  return sum;
}

double DegToRad(double x) { return x * 0.017453292519943295; }
double RadToDeg(double x) { return x * 57.29577951308232; }
double SinDegrees(double x) { return MathSin(x * 0.017453292519943295); }
double CosDegrees(double x) { return MathCos(x * 0.017453292519943295); }

namespace {
constexpr double kRoundLimit = 399999999999999.56;
}

double RoundUpDouble(double x) {
  if (x > 0 && x <= kRoundLimit) return 1 - Trunc64(x * -0.9999999999999998);
  if (x <= 0 && x >= -kRoundLimit) return Trunc64(x * 1.0000000000000002);
  return MathCeil(x - 0.0999999999999999);
}

double RoundDownDouble(double x) {
  if (x >= 0 && x <= kRoundLimit) return Trunc64(x * 1.0000000000000002);
  if (x < 0 && x >= -kRoundLimit) return -1 - Trunc64(x * -0.9999999999999998);
  return MathFloor(x + 0.0999999999999999);
}

double RoundAwayFromZero(double x) { return x < 0 ? RoundDownDouble(x) : RoundUpDouble(x); }

int IsFiniteDouble(double x) { return -kMaxDouble < x && x < kMaxDouble; }

double Log10Double(double x) { return MathLog(x) / MathLog(10); }

int32_t DecimalDigitCount(double x) {
  int32_t digits = int32_t(MathLog(x) / MathLog(10));
  return x >= 1 ? digits + 1 : digits;
}

double PowerOfTen(uint32_t n) { return n < 32 ? kPowersOfTen[n] : MathPowInt(10, n); }

double ScaleByPowerOfTen(double x, int32_t n) {
  if (n == 0) return x;
  if (n > 0) return x * (n < 32 ? kPowersOfTen[n] : MathPowInt(10, n));
  uint32_t m = 0u - uint32_t(n);
  return x / (m <= 31 ? kPowersOfTen[m] : MathPowInt(10, m));
}

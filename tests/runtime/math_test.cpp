/*
 * Compares the engine's math functions with the C++ library over sampled ranges, and pins exact
 * results where a caller could depend on the last bit or on an edge. Tolerance checks cover the
 * approximations; equality checks cover constants, whole numbers and special values. Several
 * expectations deliberately differ from the library: inverse sine and cosine, square root and
 * logarithm give 0 outside their domain, where the library gives NaN or an infinity. Extreme
 * arguments are included because a plain loop or series would not finish, or not settle, on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"

namespace {

// NaN compares unequal even to itself, so results expected to be NaN are tested with std::isnan,
// not EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The engine's own functions differ from the platform's in the last digits;
// these tolerances bound the published approximations they are built on.
TEST(EngineMath, TrigonometryTracksTheReference) {
  // About 2920 samples over roughly six periods; the step is no simple fraction of pi, so samples
  // fall at scattered places in each period.
  for (double x = -20; x <= 20; x += 0.0137) {
    EXPECT_NEAR(MathSin(x), std::sin(x), 1e-8) << x;
    EXPECT_NEAR(MathCos(x), std::cos(x), 1e-8) << x;
    EXPECT_NEAR(MathAtan(x), std::atan(x), 5e-8) << x;
  }
  // Starts exactly at -1, but the last sample is about 0.9956, so the upper end of the domain is
  // left to the edge test.
  for (double x = -1; x <= 1; x += 0.00731) {
    EXPECT_NEAR(MathAsin(x), std::asin(x), 1e-12) << x;
    EXPECT_NEAR(MathAcos(x), std::acos(x), 1e-12) << x;
  }
  EXPECT_NEAR(MathTan(0.5), std::tan(0.5), 1e-8);
  EXPECT_NEAR(SinDegrees(30), 0.5, 1e-8);
  EXPECT_NEAR(CosDegrees(60), 0.5, 1e-8);
  // Equality requires the same constant and a single multiplication; computing x * pi / 180 may
  // round differently in the last digit.
  EXPECT_EQ(DegToRad(180), 180 * 0.017453292519943295);
  EXPECT_EQ(RadToDeg(1), 57.29577951308232);
}

TEST(EngineMath, InverseTrigonometryEdges) {
  EXPECT_EQ(MathAsin(1), 1.5707963267948966);
  EXPECT_EQ(MathAsin(-1), -1.5707963267948966);
  EXPECT_EQ(MathAsin(1.0000001), 0);
  // Deriving this as pi/2 minus the arcsine result of 0 would give pi/2, so acos needs its own
  // range check.
  EXPECT_EQ(MathAcos(-2), 0);
  EXPECT_EQ(MathAcos(0), 1.5707963267948966);
  EXPECT_EQ(MathAcos(-1), 3.141592653589793);
  EXPECT_EQ(MathAcos(1), 0);
  EXPECT_TRUE(std::isnan(MathAsin(kNaN)));
  EXPECT_EQ(MathAsin(kInf), 0);
  EXPECT_EQ(MathAtan2(0, 0), 0);
  EXPECT_EQ(MathAtan2(1, 0), 1.5707963267948966);
  EXPECT_EQ(MathAtan2(-1, 0), -1.5707963267948966);
  EXPECT_EQ(MathAtan2(0, -1), 3.141592653589793);
  EXPECT_EQ(MathAtan2(0, 1), 0);
  EXPECT_EQ(MathAtan2(1e300, 1), 1.5707963267948966);  // x negligible
  // The quotient y / x is 1 here, just as for (1, 1); the signs of both arguments are needed to
  // pick the quadrant.
  EXPECT_NEAR(MathAtan2(-1, -1), -3 * M_PI / 4, 1e-8);
  EXPECT_NEAR(MathAtan2(1, -1), 3 * M_PI / 4, 1e-8);
}

TEST(EngineMath, SineOfHugeOrNonFiniteArgumentsEnds) {
  // The reduction loop alone would run for ever on these.
  EXPECT_TRUE(std::isnan(MathSin(kInf)));
  EXPECT_TRUE(std::isnan(MathSin(-kInf)));
  EXPECT_TRUE(std::isnan(MathCos(kNaN)));
  // Neighbouring doubles at this size lie much further apart than a full turn, so no meaningful
  // angle is left and 0 is the agreed result.
  EXPECT_EQ(MathSin(1e300), 0);
  EXPECT_NEAR(MathSin(1e6), std::sin(1e6), 2e-8);
  EXPECT_NEAR(MathSin(-25000.5), std::sin(-25000.5), 2e-8);  // just inside the loop range
  EXPECT_NEAR(MathSin(30000.25), std::sin(30000.25), 2e-8);
}

TEST(EngineMath, SquareRoot) {
  EXPECT_EQ(MathSqrt(0), 0);
  EXPECT_EQ(MathSqrt(4), 2);
  EXPECT_EQ(MathSqrt(1), 1);
  EXPECT_EQ(MathSqrt(2.25), 1.5);
  // The list runs from the smallest subnormal to the largest finite double. The root of a
  // subnormal is a normal number, so the relative tolerance stays above zero even there.
  for (double x : {1e-300, 5e-324, 1e-10, 0.5, 2.0, 3.0, 10.0, 12345.678, 1e15, 1e300, 1.7976931348623157e308})
    EXPECT_NEAR(MathSqrt(x), std::sqrt(x), std::sqrt(x) * 1e-15) << x;
  // These never settle in the plain iteration.
  EXPECT_EQ(MathSqrt(-4), 0);
  EXPECT_EQ(MathSqrt(-1e-300), 0);
  EXPECT_TRUE(std::isnan(MathSqrt(kNaN)));
  EXPECT_EQ(MathSqrt(kInf), kInf);
}

TEST(EngineMath, SquareRootAcrossTheRange) {
  // From 2 the iteration walks hundreds of steps to the extreme exponents,
  // subnormals included; every call must end near the root.
  for (int e = -1070; e <= 1020; e += 7)
    for (double m = 1; m < 2; m += 0.0371) {
      // The exponent step of 7 alternates even and odd exponents, whose roots differ by a factor
      // of sqrt(2). ldexp may round m for subnormals, but both functions receive the same rounded
      // x.
      double x = std::ldexp(m, e);
      double r = MathSqrt(x);
      EXPECT_NEAR(r, std::sqrt(x), std::sqrt(x) * 1e-15) << x;
    }
}

TEST(EngineMath, FloorAndCeil) {
  // At -2 the floor has a tolerance: -2.000001 still counts as -2, while -2.00001 goes down to -3.
  // The large cases pass the 16-bit, 32-bit and 64-bit integer ranges, so a bare integer cast
  // cannot give these results.
  struct Case { double in, floor; } cases[] = {
      {-2.5, -3}, {-2.000001, -2}, {-2.00001, -3}, {2.9, 2}, {-32768, -32768}, {32768, 32768},
      {32768.5, 32768}, {-32768.5, -32769}, {-65536.25, -65537}, {0, 0}, {-0.5, -1}, {1e10 + 0.5, 1e10},
      {-1e10 - 0.5, -1e10 - 1}, {123456789012.75, 123456789012}, {4.5e15, 4.5e15}, {-3e20, -3e20},
      {1e300, 1e300},
  };
  for (const Case& c : cases) EXPECT_EQ(MathFloor(c.in), c.floor) << c.in;
  EXPECT_EQ(MathFloor(kInf), kInf);
  EXPECT_EQ(MathFloor(-kInf), -kInf);
  EXPECT_TRUE(std::isnan(MathFloor(kNaN)));
  EXPECT_EQ(MathCeil(-2.5), -2);
  EXPECT_EQ(MathCeil(2.0), 2);
  EXPECT_EQ(MathCeil(2.1), 3);
  EXPECT_EQ(MathCeil(3e9 + 0.5), 3e9 + 1);
  EXPECT_TRUE(std::isnan(MathCeil(kNaN)));
}

TEST(EngineMath, Modf) {
  double whole;
  EXPECT_EQ(MathModf(2.75, &whole), 0.75);
  EXPECT_EQ(whole, 2);
  // Both parts carry the sign of the input, so they add up to it again.
  EXPECT_EQ(MathModf(-2.75, &whole), -0.75);
  EXPECT_EQ(whole, -2);
  // Doubles near 5e12 are 2^-10 apart, about 0.00098, so the tolerance is roughly one step of the
  // input.
  EXPECT_NEAR(MathModf(5e12 + 0.25, &whole), 0.25, 1e-3);
  EXPECT_EQ(whole, 5e12);
  // Past a hundred tenths-steps the value is given up on.
  EXPECT_EQ(MathModf(1e300, &whole), 0);
  // The whole part is overwritten too: it held 5e12 from the call before. The result looks the
  // same as for an input of 0.
  EXPECT_EQ(whole, 0);
  EXPECT_EQ(MathModf(kInf, &whole), 0);
  EXPECT_EQ(whole, 0);
}

TEST(EngineMath, IntegerPowers) {
  EXPECT_EQ(MathPowInt(2, 3), 8);
  // The exponent's fraction is dropped, so 2.5 acts as 2. Exponents below 1, negative ones
  // included, and NaN give the empty product 1, not a reciprocal.
  EXPECT_EQ(MathPowInt(2, 2.5), 4);
  EXPECT_EQ(MathPowInt(2, 0.5), 1);
  EXPECT_EQ(MathPowInt(2, -3), 1);
  EXPECT_EQ(MathPowInt(-2, 3), -8);
  EXPECT_EQ(MathPowInt(2, kNaN), 1);
  // Huge exponents end: overflow and underflow stop early with the sign of
  // the full product.
  EXPECT_EQ(MathPowInt(10, 4e9), kInf);
  EXPECT_EQ(MathPowInt(-10, 1e9 + 1), -kInf);
  EXPECT_EQ(MathPowInt(-10, 1e9), kInf);
  EXPECT_EQ(MathPowInt(0.5, 1e18), 0);
  // Counting up to 1e300 in steps of 1 would stall at 2^53, so a base that no longer changes needs
  // an early way out.
  EXPECT_EQ(MathPowInt(1, 1e300), 1);
  EXPECT_EQ(MathPowInt(-1, 3e6 + 1), -1);
  EXPECT_NEAR(MathPowInt(1 + 1e-9, 5e6), std::pow(1 + 1e-9, 5e6), 1e-6);
  EXPECT_EQ(PowerOfTen(0), 1);
  EXPECT_EQ(PowerOfTen(31), 1e31);
  // Compared with MathPowInt, not with the literal 1e32, because the two may round differently.
  EXPECT_EQ(PowerOfTen(32), MathPowInt(10, 32));
  EXPECT_EQ(PowerOfTen(400), kInf);
  // Negative powers divide by a positive power of ten; multiplying by 0.01, which has no exact
  // binary form, could change the last bit.
  EXPECT_EQ(ScaleByPowerOfTen(1.5, -2), 1.5 / 100);
  EXPECT_EQ(ScaleByPowerOfTen(1.5, 0), 1.5);
  EXPECT_EQ(ScaleByPowerOfTen(1.5, 3), 1500);
  EXPECT_EQ(ScaleByPowerOfTen(1.0, -40), 1.0 / MathPowInt(10, 40));
  // INT32_MIN has no positive counterpart in 32 bits, so negating the exponent needs care; the
  // true value is far below the smallest double.
  EXPECT_EQ(ScaleByPowerOfTen(1.0, INT32_MIN), 0);
}

TEST(EngineMath, Logarithms) {
  // Powers of two reduce to the exponent times this 15-digit constant. It is slightly below the
  // double nearest ln 2, hence no equality check against std::log.
  EXPECT_EQ(MathLog(8), 3 * 0.693147180559945);
  EXPECT_EQ(MathLog(1), 0);
  EXPECT_EQ(MathLog(0.25), -2 * 0.693147180559945);
  EXPECT_EQ(MathLog(-1), 0);
  EXPECT_EQ(MathLog(0), 0);
  EXPECT_EQ(MathLog10(0), 0);
  EXPECT_EQ(MathLog10(-5), 0);
  for (double x : {1e-300, 1e-5, 0.3, 0.9, 1.5, 3.0, 10.0, 77.7, 1e5, 1e300}) {
    // The allowance grows with the result: about 6.9e-7 for 1e300, whose logarithm is near 691,
    // and close to 1e-9 around x = 1.
    EXPECT_NEAR(MathLog(x), std::log(x), 1e-9 * (1 + std::fabs(std::log(x)))) << x;
    EXPECT_NEAR(MathLog10(x), std::log10(x), 2e-7) << x;
  }
  EXPECT_EQ(MathLog10(kInf), kInf);  // the tenths loop never ends on infinity
  EXPECT_NEAR(Log10Double(1000), 3, 1e-12);
  // The count is floor(log10(x)) + 1 for positive x: 99 gives 1 + 1 = 2 and 0.01 gives -2 + 1 =
  // -1. Zero and negative values give 0.
  struct Case { double x; int32_t digits; } cases[] = {
      {1, 1}, {9.5, 1}, {10, 2}, {99, 2}, {12345, 5}, {0.5, 0}, {0.01, -1}, {0, 0}, {-7, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DecimalDigitCount(c.x), c.digits) << c.x;
}

TEST(EngineMath, Exponential) {
  EXPECT_EQ(MathExp(0), 1);
  for (double x : {-5.0, -1.0, -0.5, 0.1, 1.0, 2.5, 10.0, 100.0, 700.0})
    EXPECT_NEAR(MathExp(x), std::exp(x), std::exp(x) * 1e-12) << x;
  EXPECT_EQ(MathExp(1000), kInf);
  EXPECT_EQ(MathExp(kInf), kInf);
  // These never settle in the series: NaN in, NaN out; the alternating
  // overflow of a very negative argument gives 0.
  EXPECT_TRUE(std::isnan(MathExp(kNaN)));
  EXPECT_EQ(MathExp(-1000), 0);
  EXPECT_EQ(MathExp(-kInf), 0);
}

TEST(EngineMath, RoundingToWholeNumbers) {
  // For small values there is no tolerance: 2.0000000000000004, the next double after 2, already
  // rounds up to 3.
  struct Case { double x, up, down; } cases[] = {
      {0, 0, 0}, {0.5, 1, 0}, {-0.5, 0, -1}, {3, 3, 3}, {-3, -3, -3}, {2.0000000000000004, 3, 2},
      {3000000000.5, 3000000001, 3000000000}, {-3000000000.5, -3000000000, -3000000001},
      {399999999999999.5, 400000000000000, 399999999999999},
      // Beyond the bound the tolerance is 0.1.
      {1e15 + 0.0625, 1e15, 1e15}, {1e15 + 0.5, 1e15 + 1, 1e15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundUpDouble(c.x), c.up) << c.x;
    EXPECT_EQ(RoundDownDouble(c.x), c.down) << c.x;
  }
  EXPECT_EQ(RoundAwayFromZero(-2.5), -3);
  EXPECT_EQ(RoundAwayFromZero(2.5), 3);
  EXPECT_EQ(RoundAwayFromZero(-2), -2);
}

TEST(EngineMath, FiniteTest) {
  // The largest double of either sign counts as not finite, and the next one below it as finite,
  // so the limit itself is excluded.
  EXPECT_EQ(IsFiniteDouble(1.7976931348623157e308), 0);
  EXPECT_EQ(IsFiniteDouble(-1.7976931348623157e308), 0);
  EXPECT_EQ(IsFiniteDouble(1.7976931348623155e308), 1);
  EXPECT_EQ(IsFiniteDouble(0), 1);
  EXPECT_EQ(IsFiniteDouble(kNaN), 0);
  EXPECT_EQ(IsFiniteDouble(kInf), 0);
}

TEST(EngineMath, AngleHelpersFeedTheDegreeFunctions) {
  // A 1/16-degree angle folded by the numbers module converts unchanged.
  int32_t a = NormalizeAngle16(5760 + 90 * 16);
  EXPECT_EQ(a, 1440);
  // Dividing by 16.0 keeps sixteenths of a degree that an integer division would drop.
  EXPECT_EQ(SinDegrees(a / 16.0), MathSin(90 * 0.017453292519943295));
  EXPECT_NEAR(SinDegrees(a / 16.0), 1, 1e-8);
}

}  // namespace

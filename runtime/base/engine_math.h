#pragma once
// The engine's own double-precision math: trigonometry, roots, logarithms,
// exponentials, floors and ceilings. Pages are laid out from these results,
// so they follow the engine's own algorithms and constants (which differ
// from a standard library in the last digits and at a few edges) and never
// call the platform's math library.
#include <cstdint>

double MathSin(double x);
double MathCos(double x);  // MathSin(x + pi/2)
double MathTan(double x);  // MathSin(x) / MathSin(x + pi/2)
// Newton's iteration from 2. Negative input gives 0, NaN stays NaN.
double MathSqrt(double x);
// Arcsine (flag 0) or arccosine (flag 1); 0 for |x| > 1, NaN unchanged.
double MathAsinAcos(double x, int flag);
double MathAsin(double x);
double MathAcos(double x);
double MathAtan(double x);
double MathAtan2(double y, double x);
// Floor that takes negative values within 0.00001 of a whole number as whole.
double MathFloor(double x);
// x to the power floor(p) for p >= 1, 1 for p < 1.
double MathPowInt(double x, double p);
// The fraction of x; the integral part through *integral.
double MathModf(double x, double* integral);
double MathCeil(double x);
double MathLog(double x);    // 0 for x <= 0
double MathLog10(double x);  // 0 for x <= 0
double MathExp(double x);    // by its series

double DegToRad(double x);
double RadToDeg(double x);
double SinDegrees(double x);
double CosDegrees(double x);

// Up / down to a whole number; beyond 4e14 with a tolerance of 0.1.
double RoundUpDouble(double x);
double RoundDownDouble(double x);
double RoundAwayFromZero(double x);
// 1 strictly inside (-DBL_MAX, DBL_MAX); 0 for both bounds, infinities, NaN.
int IsFiniteDouble(double x);
double Log10Double(double x);  // MathLog(x) / MathLog(10)
int32_t DecimalDigitCount(double x);
double PowerOfTen(uint32_t n);
double ScaleByPowerOfTen(double x, int32_t n);

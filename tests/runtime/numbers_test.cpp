/*
 * Pins the results of the small numeric, screen, character and byte-order helpers, mostly with
 * tables of inputs and expected values. Many expectations keep single-precision, truncating or
 * wrapping results that differ from exact arithmetic, so a "more accurate" rewrite would fail
 * here. Inputs at the ends of the 32-bit range and zero divisors show where a helper saturates and
 * where it wraps. The screen test changes the global g_EngineScreen and puts it back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/base/characters.h"
#include "runtime/base/numbers.h"
#include "runtime/state/screen.h"

namespace {

TEST(UnitConversion, TwipsToScreenRoundsHalfUpInSinglePrecision) {
  // An inch is 1440 twips and zoom is a percentage, so pixels are twips * dpi * zoom / 144000. At
  // 96 dpi and 100 percent, 7 twips are 0.47 pixels and give 0, while 8 are 0.53 and give 1.
  struct Case { int32_t twips, dpi, zoom, want; } cases[] = {
      {1440, 96, 100, 96}, {15, 96, 100, 1}, {7, 96, 100, 0}, {8, 96, 100, 1},
      {-15, 96, 100, 0},   // -1 + 5 = 4, * 0.1 truncates to 0
      {1440, 96, 250, 240}, {22, 72, 100, 1}, {0, 96, 100, 0},
      // 14400 * 96 * 100 * 10 is exact in float; large lengths keep the
      // single-precision rounding of the product chain.
      {14400, 96, 100, 960}, {1000000, 96, 100, 66667},
      // Exactly 1492.5 and 1512.5 pixels: the float chain lands just below
      // the half, so these round down where exact arithmetic rounds up.
      {14925, 96, 150, 1492}, {15125, 96, 150, 1512},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TwipsToScreen(c.twips, c.dpi, c.zoom), c.want) << c.twips << " " << c.dpi << " " << c.zoom;
}

// A float holds 24 significant bits, so odd integers above 16777216 cannot be represented. For
// example, 4097 * 4097 is 16785409 and comes out as 16785408 once narrowed.
TEST(UnitConversion, SinglePrecisionEdgesDifferFromExactArithmetic) {
  // 2^24 + 1 twips is not a float: it becomes 2^24 before any scaling, so
  // the exact answer 16777217 * 144000 / 144000 is off by one.
  EXPECT_EQ(TwipsToScreen(16777217, 1, 144000), 16777216);
  // a * b = 16777217 as an int, but the float quotient loses the last unit.
  EXPECT_EQ(MulDivRoundF(16777217, 1, 1), 16777216);
  // The double product keeps all digits until it is narrowed to float.
  EXPECT_EQ(MulDivRoundD(4097, 4097, 1), 16785408);
  // a * b wraps in 32 bits before the division.
  EXPECT_EQ(MulDivRoundF(65536, 65536, 1), 0);
}

TEST(UnitConversion, TruncatingAndInverseConversions) {
  EXPECT_EQ(TwipsToScreenEx(15, 96, 1, 100), 1);
  // 14 twips at 96 dpi are 0.93 pixels: a third argument of 1 truncates this to 0, and 0 rounds it
  // to 1.
  EXPECT_EQ(TwipsToScreenEx(14, 96, 1, 100), 0);
  EXPECT_EQ(TwipsToScreenEx(14, 96, 0, 100), 1);
  EXPECT_EQ(ScreenToDocUnits(96, 96, 100), 1440);
  // The inverse is pixels * 144000 / (dpi * zoom): one pixel at 96 dpi is 15 units, and 5 at 300
  // percent zoom.
  EXPECT_EQ(ScreenToDocUnits(1, 96, 100), 15);
  EXPECT_EQ(ScreenToDocUnits(1, 96, 300), 5);
  EXPECT_EQ(MulDivRound7200(3600, 1), 1);   // 0.5 rounds up
  EXPECT_EQ(MulDivRound7200(3599, 1), 0);
  EXPECT_EQ(MulDivRound14400(7200, 3), 2);  // 1.5
}

// Floating-point division by zero yields an infinity, or NaN for 0 / 0, and converting either to
// an integer is undefined in C++. The helpers turn infinities into the nearest 32-bit limit,
// keeping the sign, and NaN into 0.
TEST(UnitConversion, DivisionByZeroSaturatesInsteadOfFaulting) {
  EXPECT_EQ(ScreenToDocUnits(10, 0, 100), INT32_MAX);
  EXPECT_EQ(ScreenToDocUnits(0, 0, 100), 0);  // NaN
  EXPECT_EQ(DivRoundF(1.0f, 0), INT32_MAX);
  EXPECT_EQ(MulDivRoundF(-5, 1, 0), INT32_MIN);
}

#ifdef PL_UNDEFINED_SANITIZER
// What the saturating conversions are for: the sanitizer build stops at a
// plain float-to-int conversion out of range, as at any undefined step
// (GCC's "undefined" alone lets it pass).
TEST(UnitConversionDeathTest, TheSanitizerBuildStopsAtAFloatCastOutOfRange) {
  // This style runs the test binary again for the death check, which is more reliable than a bare
  // fork when threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        volatile float big = 3e10f;
        volatile int32_t cast = int32_t(big);
        (void)cast;
      },
      "outside the range of representable values");
  // The same value through the saturating helper must survive in this build. volatile keeps the
  // compiler from working out the conversion in advance.
  volatile float big = 3e10f;
  EXPECT_EQ(TruncFloatToInt32(big), INT32_MAX);
}
#endif

TEST(SaturatingSums, HoldAtTheRangeInsteadOfWrapping) {
  // The limits apply only when the true result leaves the range: 16838 + 2147483647 is 2147500485
  // and is held at INT32_MAX, while INT32_MIN - INT32_MIN is simply 0.
  struct Case { int32_t a, b, sum, difference; } cases[] = {
      {2147483647, 240, INT32_MAX, 2147483407},
      {-2147483647, -567, INT32_MIN, -2147483080},
      {16838, -2147483647, -2147466809, INT32_MAX},
      {INT32_MIN, INT32_MIN, INT32_MIN, 0},
      {INT32_MAX, INT32_MIN, -1, INT32_MAX},
      {1440, 720, 2160, 720},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
  // The operand is widened before the shift, because shifting a 32-bit int by 40 is undefined.
  EXPECT_EQ(SaturateInt32(int64_t(1) << 40), INT32_MAX);
  EXPECT_EQ(SaturateInt32(-(int64_t(1) << 40)), INT32_MIN);
  EXPECT_EQ(SaturateInt32(-5), -5);
}

TEST(Rounding, HalvesAndBias) {
  EXPECT_EQ(DivRoundF(9600.0f, 100), 96);
  EXPECT_EQ(DivRoundF(250.0f, 100), 3);
  EXPECT_EQ(DivRoundF(249.0f, 100), 2);
  EXPECT_EQ(RoundFloatToInt(2.5f), 3);
  // Negative halves move away from zero here, unlike in TwipsToScreen, where a half moves upward.
  EXPECT_EQ(RoundFloatToInt(-2.5f), -3);
  EXPECT_EQ(RoundFloatToInt(2.4999998f), 2);
  EXPECT_EQ(RoundFloatToInt(0.0f), 0);
  EXPECT_EQ(MulDivRoundF(5, 3, 2), 8);     // 7.5
  EXPECT_EQ(MulDivRoundF(-5, 3, 2), -8);
  // Returns the value with half a unit added, ready for truncation by the caller. Zero takes the
  // negative half, but truncating -0.5 still gives 0.
  EXPECT_DOUBLE_EQ(RoundBiasD(2.0), 2.5);
  EXPECT_DOUBLE_EQ(RoundBiasD(0.0), -0.5);
  EXPECT_DOUBLE_EQ(MulDivBiasD(3, 3, 2), 5.0);
}

TEST(Rounding, FixedPointAndAngles) {
  // The low 16 bits are the fraction: 0x00018000 is 98304, and 98304 / 65536 is 1.5.
  EXPECT_EQ(Fixed16ToDouble(0x00018000), 1.5);
  EXPECT_EQ(Fixed16ToDouble(-65536), -1.0);
  EXPECT_EQ(Fixed16ToDouble(-98304), -1.5);
  // A full turn is 360 * 16 = 5760. Exactly one turn stays as it is, larger values are folded, and
  // the sign is kept. The limits leave -128 and 127; their remainders are computed in 64 bits
  // because 2147483648 does not fit in 32.
  struct Case { int32_t in, want; } cases[] = {
      {5760, 5760}, {5761, 1}, {-5761, -1}, {11520, 0}, {-5760, -5760}, {0, 0},
      {INT32_MIN, -int32_t(2147483648LL % 5760)}, {INT32_MAX, int32_t(2147483647LL % 5760)},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeAngle16(c.in), c.want) << c.in;
}

TEST(SmallUtilities, SwapAndCopyBlock) {
  int32_t a = 1, b = 2;
  EXPECT_EQ(SwapInts(&a, &b), &a);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  // Two bytes longer than the copied block, so that a write past byte 49 would disturb the filler.
  unsigned char src[52], dst[52];
  for (int i = 0; i < 52; ++i) src[i] = uint8_t(i + 1);
  std::memset(dst, 0xEE, sizeof dst);
  CopyBlock50(dst, src);
  EXPECT_EQ(std::memcmp(dst, src, 50), 0);
  EXPECT_EQ(dst[50], 0xEE);
}

TEST(Screen, RotationSwapsWidthAndHeight) {
  EngineScreen saved = g_EngineScreen;
  g_EngineScreen.width = 240;
  g_EngineScreen.height = 320;
  EXPECT_EQ(ScreenWidthRotated(1, 90), 320);
  EXPECT_EQ(ScreenWidthRotated(1, 180), 240);
  EXPECT_EQ(ScreenWidthRotated(1, 0), 240);
  EXPECT_EQ(ScreenHeightRotated(1, 270), 240);
  // 45 degrees swaps the sides just as 90 and 270 do; 0 and 180 keep them.
  EXPECT_EQ(ScreenHeightRotated(1, 45), 240);
  EXPECT_EQ(ScreenHeightRotated(1, 180), 320);
  // A dpi of 0 is refused: the call returns 0 and the stored value stays.
  EXPECT_EQ(SetDpi(0), 0);
  EXPECT_EQ(GetDpi(), saved.dpi);
  EXPECT_EQ(SetDpi(300), 300);
  EXPECT_EQ(GetDpi(), 300);
  EXPECT_EQ(DefaultDpi(), 96);
  // The EXPECT macros do not leave the function on failure, so this restore is still reached.
  g_EngineScreen = saved;
}

TEST(Characters, AsciiClassesOnly) {
  EXPECT_EQ(AsciiToLower('Q'), 'q');
  // '[' directly follows 'Z', as '{' follows 'z', and '@' precedes 'A'; they catch range checks
  // that are off by one.
  EXPECT_EQ(AsciiToLower('['), '[');
  EXPECT_EQ(AsciiToLower(0xC9), 0xC9);
  EXPECT_EQ(AsciiToUpper('z'), 'Z');
  EXPECT_EQ(AsciiToUpper('{'), '{');
  EXPECT_TRUE(IsAsciiLetter('a') && IsAsciiLetter('Z'));
  EXPECT_FALSE(IsAsciiLetter('@') || IsAsciiLetter(0xE9));
  EXPECT_TRUE(IsHexDigitChar('f') && IsHexDigitChar('F') && IsHexDigitChar('0'));
  EXPECT_FALSE(IsHexDigitChar('g'));
  for (int c : {9, 10, 11, 12, 13, 32}) EXPECT_TRUE(IsSpaceChar(c)) << c;
  for (int c : {8, 14, 0xA0}) EXPECT_FALSE(IsSpaceChar(c)) << c;
}

TEST(Characters, ParseFirstDigitRun) {
  EXPECT_EQ(ParseDecimalInt("abc-12x"), -12);
  // A minus anywhere before the first digit counts, even with other characters in between.
  EXPECT_EQ(ParseDecimalInt("x-y12"), -12);
  EXPECT_EQ(ParseDecimalInt("42"), 42);
  EXPECT_EQ(ParseDecimalInt("no digits"), 0);
  EXPECT_EQ(ParseDecimalInt(nullptr), 0);
  EXPECT_EQ(ParseDecimalInt("7 8"), 7);
  EXPECT_EQ(ParseDecimalInt("4294967297"), 1);  // wraps
  EXPECT_EQ(ParseHexInt("0x1F"), 0);            // '0' is the first digit; 'x' ends the run
  EXPECT_EQ(ParseHexInt("#ff"), 255);
  EXPECT_EQ(ParseHexInt("-zzA0"), -160);
}

TEST(Characters, IntToText) {
  // The longest result is 32 binary digits plus the terminator.
  char buf[40];
  EXPECT_STREQ(IntToCString(255, buf, 16), "ff");
  EXPECT_STREQ(IntToCString(-7, buf, 10), "-7");
  EXPECT_STREQ(IntToCString(0, buf, 2), "0");
  // Only radix 10 writes a minus sign; other radixes show the unsigned 32-bit pattern.
  EXPECT_STREQ(IntToCString(-1, buf, 16), "ffffffff");
  EXPECT_STREQ(IntToCString(INT32_MIN, buf, 10), "-2147483648");
  EXPECT_STREQ(IntToCString(35, buf, 36), "z");
  EXPECT_STREQ(IntToCString(-1, buf, 2), "11111111111111111111111111111111");
  // Radixes that cannot work fall back to decimal.
  EXPECT_STREQ(IntToCString(12, buf, 0), "12");
  EXPECT_STREQ(IntToCString(12, buf, 1), "12");
  // The flag negates the value it is given (callers pass the negative one).
  EXPECT_STREQ(IntToCStringSigned(uint32_t(-5), buf, 10, 1), "-5");
  // Negating 5 as an unsigned 32-bit number gives 4294967291, printed after the minus sign.
  EXPECT_STREQ(IntToCStringSigned(5, buf, 10, 1), "-4294967291");
}

TEST(Characters, PathsLanguagesXmlNames) {
  char path[] = "a\\b\\c.txt";
  // The result is the length of the text, 9, not the two replacements made.
  EXPECT_EQ(PathToForwardSlashes(path), 9);
  EXPECT_STREQ(path, "a/b/c.txt");
  EXPECT_EQ(PathToForwardSlashes(nullptr), 0);
  for (int32_t id : {0x0001, 0x0401, 0x0801, 0x3C01, 0x4001, 0x040D, 0x0429}) EXPECT_EQ(IsRtlLangId(id), 1) << id;
  // The low ten bits of a language id name the language: 0x01 is Arabic and 0x0D Hebrew. 0x4401
  // and 0x0C0D carry those bits and are still refused, so masking alone is not enough.
  for (int32_t id : {0x0402, 0x0009, 0x4401, 0x0000, 0x0C0D, 0x0001 | 0x10000}) EXPECT_EQ(IsRtlLangId(id), 0) << id;
  EXPECT_STREQ(XmlLocalName("p:presentation"), "presentation");
  // A colon in first place is not a prefix separator, so the name comes back whole.
  EXPECT_STREQ(XmlLocalName(":abc"), ":abc");
  EXPECT_STREQ(XmlLocalName("a:b:c"), "c");
  EXPECT_STREQ(XmlLocalName("plain"), "plain");
  EXPECT_STREQ(XmlLocalName("a:"), "");
}

}  // namespace


#include "runtime/base/little_endian.h"

namespace {

TEST(LittleEndian, LoadsAndStoresInBothOrders) {
  const uint8_t bytes[4] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(LoadLe16(bytes), 0x3412);
  EXPECT_EQ(LoadLe32(bytes), 0x78563412u);
  EXPECT_EQ(LoadNumber(bytes, 3, true), 0x563412u);
  EXPECT_EQ(LoadNumber(bytes, 3, false), 0x123456u);
  EXPECT_EQ(LoadNumber(bytes, 1, false), 0x12u);
  uint8_t out[4] = {};
  StoreLe32(out, 0xA1B2C3D4u);
  EXPECT_EQ(LoadLe32(out), 0xA1B2C3D4u);
  // The round trip above would also pass if load and store shared a wrong byte order; looking at a
  // single byte rules that out.
  EXPECT_EQ(out[0], 0xD4);
  StoreNumber(out, 0xBEEF, 2, false);
  EXPECT_EQ(out[0], 0xBE);
  EXPECT_EQ(out[1], 0xEF);
  StoreLe16(out + 2, 0x0102);
  EXPECT_EQ(out[2], 0x02);
  const uint16_t units[2] = {0x0041, 0xAC00};
  uint8_t ub[4];
  StoreUnits(ub, units, 2, false);
  EXPECT_EQ(ub[0], 0x00);
  EXPECT_EQ(ub[2], 0xAC);
  uint16_t back[2];
  StoreUnits(ub, units, 2, true);
  LoadLe16Units(back, ub, 2);
  EXPECT_EQ(back[0], 0x0041);
  EXPECT_EQ(back[1], 0xAC00);
}

}  // namespace

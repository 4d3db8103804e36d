/*
 * Drives the number-format reader and compiler with tables of short codes and expected results.
 * The reader tests look at the return value, the parsed number and the position, which a failed
 * read has to leave at the start. The compiler tests feed a code through a short-lived reader into
 * a NumFormat and inspect its sections: condition, kind, scaling, digit parts and raw token units.
 * Two scope wrappers pair each Init with its Destroy, so a test that an ASSERT ends early still
 * releases its engine objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "workbook/numfmt/numfmt.h"
#include "workbook/numfmt/numfmt_reader.h"

namespace {

struct Reader {
  explicit Reader(const char* text) {
    r.Init();
    r.SetCString(text);
  }
  ~Reader() { r.Destroy(); }
  NumFormatReader r;
};

// A number is accepted only if what follows can end it: "100]" stops at 3, before the bracket,
// while "12abc", "3:" and a second decimal point reject the whole text. Skipped leading spaces
// count in the position, so "  7" ends at 3.
TEST(NumFormatReaderTest, ReadNumber) {
  const struct {
    const char* text;
    bool ok;
    double value;
    int32_t end;
  } kCases[] = {{"100]", true, 100, 3}, {"1.5.", false, 0, 0}, {"12abc", false, 0, 0}, {".", false, 0, 0},
                {".5", true, 0.5, 2},   {"-1e3", true, -1000, 4}, {"  7", true, 7, 3}, {"1e", false, 0, 0},
                {"3:", false, 0, 0},    {"0.0500", true, 0.05, 6}};
  for (const auto& c : kCases) {
    Reader t(c.text);
    EXPECT_EQ(t.r.ReadNumber('.') != 0, c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(t.r.number, c.value) << c.text;
      EXPECT_EQ(t.r.position, c.end) << c.text;
    } else {
      EXPECT_EQ(t.r.position, 0) << c.text;
    }
  }
  // Twenty digits are more than a double holds. Neighbouring doubles are 2048 apart at this size,
  // so the 890 missing from the expected value cannot fail the check.
  Reader big("12345678901234567890");
  ASSERT_TRUE(big.r.ReadNumber('.'));
  EXPECT_DOUBLE_EQ(big.r.number, 12345678901234567000.0);
}

TEST(NumFormatReaderTest, IntegersHexAndKeywords) {
  Reader plus("+7");
  EXPECT_TRUE(plus.r.ReadInt());
  EXPECT_EQ(plus.r.integer, 7);
  Reader minus("-12");
  EXPECT_TRUE(minus.r.ReadInt());
  EXPECT_EQ(minus.r.integer, -12);
  Reader sign("-x");
  EXPECT_FALSE(sign.r.ReadInt());
  EXPECT_EQ(sign.r.position, 0);
  Reader hex("411]");
  EXPECT_TRUE(hex.r.ReadHexInRange(0, 0xFFFF));
  EXPECT_EQ(hex.r.integer, 0x411);
  // 0x10000 is one above the upper bound. A value out of range has to give the text back just as a
  // malformed one does.
  Reader tooBig("10000");
  EXPECT_FALSE(tooBig.r.ReadHexInRange(0, 0xFFFF));
  EXPECT_EQ(tooBig.r.position, 0);
  for (const char* month : {"MMM", "Mmm"}) {
    Reader m(month);
    EXPECT_TRUE(m.r.MatchKeyword("mmm")) << month;
  }
  // A word must end where the match ends: a following letter, digit or underscore rejects it,
  // while a bracket or the end of the text is fine.
  const struct {
    const char* text;
    bool match;
  } kWords[] = {{"Red]", true}, {"Redx", false}, {"Red1", false}, {"Red_", false}, {"Red", true}};
  for (const auto& w : kWords) {
    Reader t(w.text);
    EXPECT_EQ(t.r.MatchWord("Red") != 0, w.match) << w.text;
  }
}

// The reader is destroyed before the constructor returns, so tests see only what Compile stored in
// the format. Check ok before relying on the sections.
struct Compiled {
  explicit Compiled(const char* code) {
    f.Init(0, 0);
    NumFormatReader r;
    r.Init();
    r.SetCString(code);
    ok = f.Compile(&r, nullptr, 0x300);
    r.Destroy();
  }
  ~Compiled() { f.Destroy(); }
  // Copies the units of one section, closing kNumTokEnd included. Arguments sit inline after their
  // token, so an index counts units and not tokens.
  std::vector<uint16_t> Tokens(int i) const {
    const WideTextBuilder& t = f.sections[i].tokens;
    return std::vector<uint16_t>(t.Units(), t.Units() + t.length);
  }
  NumFormat f;
  bool ok;
};

TEST(NumFormatCompilerTest, ImplicitConditions) {
  // The section count is the one after compiling and can exceed what was written: "[>100]0" gains
  // a second section that takes the remaining values, and "[>1]0;[<0]0" gains a third.
  const struct {
    const char* code;
    int sections;
    int16_t conditions[4];
  } kCases[] = {
      {"0", 1, {kNumCondAlways}},
      {"0;0", 2, {kNumCondGe, kNumCondLt}},
      {"0;0;0", 3, {kNumCondGt, kNumCondLt, kNumCondAlways}},
      {"0;0;0;@", 4, {kNumCondGt, kNumCondLt, kNumCondAlways, kNumCondAlways}},
      {"[>100]0", 2, {kNumCondGt, kNumCondAlways}},
      {"[>1]0;[<0]0", 3, {kNumCondGt, kNumCondLt, kNumCondAlways}},
      {"[>=0]0;0", 2, {kNumCondGe, kNumCondLt}},
      {"0;@", 2, {kNumCondGe, kNumCondLt}},
  };
  for (const auto& c : kCases) {
    Compiled t(c.code);
    ASSERT_TRUE(t.ok) << c.code;
    EXPECT_EQ(t.f.sectionCount, c.sections) << c.code;
    for (int i = 0; i < c.sections; i++) EXPECT_EQ(t.f.sections[i].condition, c.conditions[i]) << c.code << " " << i;
  }
  Compiled general("[>100]0");
  EXPECT_EQ(general.f.sections[1].kind, kNumKindGeneral);
  Compiled text("0;0;0;@");
  EXPECT_EQ(text.f.sections[3].kind, kNumKindText);
}

TEST(NumFormatCompilerTest, InvalidCodesFail) {
  for (const char* code : {"0;0;[>1]0", "@;0", "[Red][Blue]0", "[Color57]0", "0E", "\"abc", "[Red", "0*", "0_",
                           "0\\", "# ?/", "0General", "0;0;0;0", "0;0;0;@;0", "[foo]0", "@0"}) {
    Compiled t(code);
    EXPECT_FALSE(t.ok) << code;
  }
}

TEST(NumFormatCompilerTest, KindsAndTokens) {
  Compiled general("General");
  ASSERT_TRUE(general.ok);
  EXPECT_EQ(general.f.sections[0].kind, kNumKindGeneral);
  EXPECT_EQ(general.Tokens(0), (std::vector<uint16_t>{kNumTokGeneral, kNumTokEnd}));

  // Minutes after an hour or before the time separator; months elsewhere.
  Compiled ms("mm:ss");
  ASSERT_TRUE(ms.ok);
  EXPECT_EQ(ms.Tokens(0), (std::vector<uint16_t>{kNumTokMinute2, kNumTokTimeSep, kNumTokSecond2, kNumTokEnd}));
  Compiled hm("h:mm");
  ASSERT_TRUE(hm.ok);
  // The hour token carries one argument unit, 0 here and 1 when the section has AM/PM, which puts
  // the separator at index 2.
  EXPECT_EQ(hm.Tokens(0), (std::vector<uint16_t>{kNumTokHour1, 0, kNumTokTimeSep, kNumTokMinute2, kNumTokEnd}));
  Compiled month("h mmm");
  ASSERT_TRUE(month.ok);
  EXPECT_EQ(month.Tokens(0)[4], 11);  // "mmm" stays a month
  Compiled ampm("h:mm AM/PM");
  ASSERT_TRUE(ampm.ok);
  EXPECT_EQ(ampm.Tokens(0)[1], 1);  // the hour is a 12-hour one

  Compiled elapsed("[h]:mm:ss");
  ASSERT_TRUE(elapsed.ok);
  EXPECT_EQ(elapsed.f.sections[0].elapsedUnit, 1);
  EXPECT_EQ(elapsed.f.sections[0].kind, kNumKindTime);
  // For seconds, scaling counts the decimals: ".0" gives 1 and ".00" gives 2.
  Compiled tenths("mm:ss.0"), hundredths("mm:ss.00");
  EXPECT_EQ(tenths.f.sections[0].scaling, 1);
  EXPECT_EQ(hundredths.f.sections[0].scaling, 2);

  Compiled grouped("#,##0");
  EXPECT_EQ(grouped.f.sections[0].parts[0].grouping, 1);
  // For plain numbers, scaling is the power of ten the value is divided by: a trailing comma gives
  // 3 (thousands), a percent sign gives -2 (times 100).
  Compiled thousands("0,");
  EXPECT_EQ(thousands.f.sections[0].scaling, 3);
  Compiled percent("0%");
  EXPECT_EQ(percent.f.sections[0].scaling, -2);
  EXPECT_EQ(percent.f.sections[0].kind, kNumKindPercent);

  Compiled one("#\\ ?/?"), two("#\\ ?" "?/?" "?"), fixed("# ?/8");
  ASSERT_TRUE(one.ok && two.ok && fixed.ok);
  EXPECT_EQ(one.f.sections[0].parts[1].count, 1);
  EXPECT_EQ(one.f.sections[0].parts[0].count, 1);
  EXPECT_EQ(two.f.sections[0].parts[1].count, 2);
  EXPECT_EQ(two.f.sections[0].parts[2].count, 2);
  EXPECT_EQ(fixed.f.sections[0].fixedDenominator, 8);
  EXPECT_EQ(fixed.f.sections[0].kind, kNumKindFraction);

  // The written colour number is one-based and stored zero-based, so 56 becomes 55.
  Compiled colour("[Color56]0");
  ASSERT_TRUE(colour.ok);
  EXPECT_EQ(colour.f.sections[0].colourIndex, 8);
  EXPECT_EQ(colour.f.sections[0].colourNumber, 55);
  Compiled red("[Red]0");
  ASSERT_TRUE(red.ok);
  EXPECT_EQ(red.f.sections[0].colourIndex, 5);

  Compiled currency("\"$\"#,##0");
  ASSERT_TRUE(currency.ok);
  EXPECT_EQ(currency.f.sections[0].kind, kNumKindCurrency);
  EXPECT_EQ(currency.Tokens(0)[0], kNumTokCurrency);
  Compiled lcid("[$EUR-407]0");
  ASSERT_TRUE(lcid.ok);
  // The currency text is stored as its length, its characters and then the locale, with "407" read
  // as hexadecimal.
  EXPECT_EQ(lcid.Tokens(0), (std::vector<uint16_t>{kNumTokCurrencyText, 3, 'E', 'U', 'R', 0x407, kNumTokZero, 0,
                                                   kNumTokEnd}));
  Compiled empty(";;");
  ASSERT_TRUE(empty.ok);
  EXPECT_EQ(empty.f.sections[1].kind, kNumKindNumber);
}

TEST(NumFormatCompilerTest, AFailedCodeIsKeptAsInvalidText) {
  NumFormat* f = NumFormatFromCString(170, 0, "[Red][Blue]0");
  ASSERT_NE(f->invalidText, nullptr);
  // 5 + 6 + 1 characters: the whole code is kept, not just the part after the error.
  EXPECT_EQ(f->invalidText->length, 12);
  NumFormatDelete(f);
  NumFormat* ok = NumFormatFromCString(171, 0, "0.00");
  EXPECT_EQ(ok->invalidText, nullptr);
  EXPECT_EQ(ok->identifier, 171);
  NumFormatDelete(ok);
}

}  // namespace

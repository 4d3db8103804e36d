/*
 * Checks how number-format codes turn cell values into text, from whole codes down to the helpers
 * that split numbers and dates. Most cases go through Formatted, which parses a code or borrows a
 * ready format, fills a cell, applies the format and keeps the text. The date, digit and fraction
 * tests call their converters directly, so a wrong text can be traced to parsing or to arithmetic.
 * g_CurrentXlsDocument is shared state that selects the date system; a test that sets it puts the
 * previous pointer back before destroying its own document.
 */
#include <gtest/gtest.h>

#include <string>

#include "workbook/model/cell.h"
#include "workbook/model/cell_format.h"
#include "workbook/numfmt/numfmt.h"
#include "workbook/numfmt/numfmt_format.h"
#include "workbook/numfmt/numfmt_locale.h"
#include "workbook/model/xls_document.h"

namespace {

// Cuts each unit to one char, which suits the ASCII texts expected here.
std::string Narrow(const WideTextBuilder& t) {
  std::string s;
  for (int32_t i = 0; i < t.length; i++) s += char(t.CharAt(i));
  return s;
}

// Formats a value (or a string when text is given) through a code.
struct Formatted {
  std::string text;
  int32_t result = 0;
  XlsRichString rich;
  // A text takes precedence over value. A given format replaces code and stays with its owner,
  // while a parsed one is deleted here. rich lives until the destructor so that tests can read its
  // colour and width marks.
  Formatted(const char* code, double value, const char* text = nullptr, NumFormat* given = nullptr) {
    NumFormatKeywordsInit(nullptr);
    NumFormat* f = given ? given : NumFormatFromCString(0, 0, code);
    Cell cell;
    if (text) {
      XlsCellMakeString(&cell, 0);
      cell.string->AppendCString(text);
    } else {
      cell.type = kCellNumber;
      cell.value = value;
    }
    NumFormatReader tokens;
    tokens.Init();
    rich.Init();
    result = NumFormatApply(f, &tokens, &cell, &rich);
    this->text = Narrow(rich);
    tokens.Destroy();
    if (!given) NumFormatDelete(f);
  }
  ~Formatted() { rich.Destroy(); }
};

TEST(NumFormatFormatterTest, NumbersPercentsAndScientific) {
  // Some results are easy to misread. A trailing comma divides by 1000, so 1234567 becomes 1,235.
  // A value that rounds to zero loses its minus sign. A second section shows a negative without
  // its sign unless the code writes one, yet an empty code still gives "-". A fixed denominator is
  // not reduced: 2.5 is 2 2/4 or 10/4. For mmss.0, 12345.6789 is 16:17:36.96, which rounds to
  // 1737.0.
  struct Case {
    const char* code;
    double value;
    const char* want;
  } cases[] = {
      {"#,##0.00", 1234.5, "1,234.50"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"0%", 0.5, "50%"},
      {"#,##0,", 1234567, "1,235"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.00E+00", 0.000123, "1.23E-04"},
      {"0.00", -0.004, "0.00"},
      {"0;[Red]0", -5, "5"},
      {"0;-0", -2, "-2"},
      {"General", 1.0 / 3, "0.33333333333"},
      {"General", 1e-10, "1E-10"},
      {"General", 1e-9, "0.000000001"},
      {"General", 0.1 + 0.2, "0.3"},
      {"General", 123456789012.0, "1.2345678901E+11"},
      {"General", -7, "-7"},
      {"", 5, ""},
      {"", -5, "-"},
      {"#\\ ?/?", 1.25, "1 1/4"},
      {"?/?", 2.5, "5/2"},
      {"# ?/4", 2.5, "2 2/4"},
      {"?/4", 2.5, "10/4"},
      {"[h]:mm:ss", 1.5, "36:00:00"},
      {"mm:ss.0", 1.0 / 86400, "00:01.0"},
      // The designator makes every hour of its section a 12-hour one, before
      // or after it; minutes stay minutes right before seconds.
      {"AM/PM h:mm", 0.75, "PM 6:00"},
      {"AM/PM\\ h:mm:ss", 0.6789, "PM 4:17:37"},
      {"h:mm AM/PM", 0.75, "6:00 PM"},
      {"A/P h", 0.25, "A 6"},
      {"h:mm", 0.75, "18:00"},
      {"mmss.0", 12345.6789, "1737.0"},
      {"yyyy-mm-dd", 60, "1900-02-29"},
      {"yyyy-mm-dd", 61, "1900-03-01"},
      {"dddd d mmmm yyyy", 36526, "Saturday 1 January 2000"},
  };
  for (const Case& c : cases) {
    Formatted f(c.code, c.value);
    EXPECT_EQ(f.text, c.want) << c.code << " " << c.value;
    EXPECT_EQ(f.result, 1) << c.code;
  }
  // The colour tag adds nothing to the text; it is reported beside it in rich.
  Formatted red("0;[Red]0", -5);
  EXPECT_EQ(red.rich.hasColour, 1);
  EXPECT_EQ(red.rich.colourCode, 6);
}

TEST(NumFormatFormatterTest, SuppressedFractionLeavesWidthMarks) {
  // 0.001 rounds to a zero fraction, which is not written. The integer 0 and the literal space
  // stay, and three width marks take the place of ?/?.
  Formatted f("#\\ ?/?", 0.001);
  EXPECT_EQ(f.text, "0 ");
  EXPECT_EQ(f.rich.markCount, 3);
}

TEST(NumFormatFormatterTest, Failures) {
  // 2958465 is the last valid day, 31 December 9999, so these serials lie just past the end and
  // below zero. Both fail with a full row of 255 hashes.
  for (double serial : {2958466.0, -1.0}) {
    Formatted f("yyyy-mm-dd", serial);
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.text, std::string(255, '#'));
  }
  // A malformed code still yields a format, and that format shows the error text for numbers and
  // strings alike.
  Formatted bad("0.0.0\"", 3);
  EXPECT_EQ(bad.text, "#FMT!");
  Formatted badText("0.0.0\"", 0, "abc");
  EXPECT_EQ(badText.text, "#FMT!");
  // The fourth section handles strings, with @ standing for the text; a code without one passes
  // the string through unchanged.
  Formatted fourth("0;-0;0;\"t:\"@", 0, "abc");
  EXPECT_EQ(fourth.text, "t:abc");
  Formatted own("0.00", 0, "abc");
  EXPECT_EQ(own.text, "abc");
}

TEST(SerialDateTimeTest, Decomposition) {
  SerialDateTime d;
  // Day 60 is 29 February 1900, a date the 1900 system counts although the calendar had none.
  // Weekdays run from 1 for Sunday, so 4 is Wednesday.
  ASSERT_TRUE(d.SetDateTime(60, 0));
  EXPECT_EQ(d.year, 1900);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.day, 29);
  EXPECT_EQ(d.weekday, 4);
  ASSERT_TRUE(d.SetDate(2958465, 0));
  EXPECT_EQ(d.year, 9999);
  EXPECT_EQ(d.month, 12);
  EXPECT_EQ(d.day, 31);
  // This is 86399.999 seconds, which rounds up to midnight and must carry into the date: day 0
  // becomes 1 January.
  ASSERT_TRUE(d.SetDateTime(0.99999999, 0));
  EXPECT_EQ(d.day, 1);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.hour, 0);
  EXPECT_EQ(d.minute, 0);
  EXPECT_EQ(d.second, 0);
  ASSERT_TRUE(d.SetTime(0, 0));
  EXPECT_EQ(d.hour12, 12);
  ASSERT_TRUE(d.SetTime(0.75, 0));
  EXPECT_EQ(d.hour12, 6);
  // The second argument is the number of decimals for the seconds. 1.96 rounds to 2.0 with one
  // decimal, carrying into the second, but stays 1 and 96 with two.
  ASSERT_TRUE(d.SetTime(1.96 / 86400, 1));
  EXPECT_EQ(d.second, 2);
  EXPECT_EQ(d.fraction, 0);
  ASSERT_TRUE(d.SetTime(1.96 / 86400, 2));
  EXPECT_EQ(d.second, 1);
  EXPECT_EQ(d.fraction, 96);
  EXPECT_FALSE(d.SetDate(-0.1, 0));
  EXPECT_FALSE(d.SetTime(2958466, 0));
  ASSERT_TRUE(d.SetDateTime(1.5, 0));
  EXPECT_EQ(d.TotalHours(), 36);
  EXPECT_EQ(d.TotalMinutes(), 2160);
}

// Day n of the 1904 system is the 1900 system's day n + 1462; clock times
// and the elapsed counts of [h] and [m] do not move.
TEST(SerialDateTimeTest, The1904System) {
  const struct {
    double serial;
    int16_t year, month, day, weekday;
  } cases[] = {
      {0, 1904, 1, 1, 6},       {1, 1904, 1, 2, 7},       {59, 1904, 2, 29, 2},
      {35064, 2000, 1, 1, 7},   {2957003, 9999, 12, 31, 6},
  };
  for (const auto& k : cases) {
    SerialDateTime d;
    d.from1904 = 1;
    ASSERT_TRUE(d.SetDate(k.serial, 0)) << k.serial;
    EXPECT_EQ(d.year, k.year) << k.serial;
    EXPECT_EQ(d.month, k.month) << k.serial;
    EXPECT_EQ(d.day, k.day) << k.serial;
    EXPECT_EQ(d.weekday, k.weekday) << k.serial;
  }
  SerialDateTime d;
  d.from1904 = 1;
  // The last valid day is 1462 lower here too: 2957003 + 1462 = 2958465.
  EXPECT_FALSE(d.SetDate(2957004, 0));
  EXPECT_FALSE(d.SetDate(-1, 0));
  ASSERT_TRUE(d.SetDateTime(35064.75, 0));
  EXPECT_EQ(d.hour, 18);
  EXPECT_EQ(d.TotalHours(), 35064 * 24 + 18);
}

// The current document's date system reaches every formatted date.
TEST(SerialDateTimeTest, FormattedInTheDocumentsSystem) {
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  XlsDocFillDefaults(&doc);
  XlsDocument* previous = g_CurrentXlsDocument;
  g_CurrentXlsDocument = &doc;
  EXPECT_EQ(Formatted("yyyy-mm-dd", 35064).text, "1995-12-31");
  doc.dates1904 = 1;
  EXPECT_EQ(Formatted("yyyy-mm-dd", 35064).text, "2000-01-01");
  EXPECT_EQ(Formatted("h:mm", 35064.5).text, "12:00");
  EXPECT_EQ(Formatted("[h]", 1.5).text, "36");
  // Formatting reads this global, so it must stop pointing at doc before doc is destroyed.
  g_CurrentXlsDocument = previous;
  XlsDocumentDestroy(&doc);
  // Without a document dates are of the 1900 system.
  EXPECT_EQ(Formatted("yyyy-mm-dd", 35064).text, "1995-12-31");
}

TEST(NumberTextConverterTest, DigitsAndFractions) {
  NumberTextConverter c;
  c.Init();
  auto text15 = [&](double v) {
    WideTextBuilder t;
    t.Init();
    c.AppendText15(v, &t, 0);
    std::string s = Narrow(t);
    t.Destroy();
    return s;
  };
  EXPECT_EQ(text15(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(text15(1e20), "100000000000000000000");
  // Plain digits end at 1e20 and an exponent is used from 1e21. Digits after the fifteenth are
  // rounded to zeros, and infinity is shown as the largest double.
  EXPECT_EQ(text15(1e21), "1E+21");
  EXPECT_EQ(text15(123456789012345678.0), "123456789012346000");
  EXPECT_EQ(text15(1.0 / 0.0), "1.79769313486232E+308");
  // Three significant digits with two before the point: 12345 becomes 12.3E3.
  c.SetDigits(12345, 3, 0, true, 2);
  EXPECT_EQ(Narrow(c.integerDigits), "12");
  EXPECT_EQ(Narrow(c.fractionDigits), "3");
  EXPECT_EQ(Narrow(c.exponentDigits), "3");

  // i asks for a separate integer part, d limits the denominator's digits and fixed, unless 0,
  // sets the denominator. With a free denominator 0.999 carries into the integer part, giving 1
  // and 0/1; with a fixed one 2.5 stays 2 and 1/1.
  struct Case {
    double v;
    int32_t i, d, fixed;
    double integer, numerator, denominator;
  } cases[] = {
      {0.333, 0, 1, 0, 0, 1, 3},  {0.999, 0, 1, 0, 0, 1, 1}, {0.999, 1, 1, 0, 1, 0, 1},
      {2.5, 0, 1, 4, 0, 10, 4},   {2.5, 1, 1, 4, 2, 2, 4},   {2.5, 1, 1, 1, 2, 1, 1},
      {0.75, 0, 1, 1, 0, 1, 1},
  };
  for (const Case& k : cases) {
    c.SetFraction(k.v, k.i, k.d, k.fixed);
    EXPECT_EQ(c.integerPart, k.integer) << k.v << " " << k.fixed;
    EXPECT_EQ(c.numerator, k.numerator) << k.v << " " << k.fixed;
    EXPECT_EQ(c.denominator, k.denominator) << k.v << " " << k.fixed;
  }
  c.Destroy();
}

TEST(NumFormatLocaleTest, BuiltInsAndTexts) {
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  XlsDocFillDefaults(&doc);
  XlsDocument* previous = g_CurrentXlsDocument;
  g_CurrentXlsDocument = &doc;
  EXPECT_STREQ(XlsLocaleBuiltInCode(&doc.locale, 14), "yy/mm/dd");
  for (int32_t i : {31, 55, 56, 57, 58}) EXPECT_STREQ(XlsLocaleBuiltInCode(&doc.locale, i), "yy/mm/dd");
  for (int32_t i : {27, 28, 29, 34, 50, 63}) EXPECT_STREQ(XlsLocaleBuiltInCode(&doc.locale, i), "General");
  EXPECT_STREQ(XlsLocaleBuiltInCode(&doc.locale, 32), XlsLocaleBuiltInCode(&doc.locale, 18));
  EXPECT_EQ(XlsLocaleBuiltInFlag(&doc.locale, 23), 0);
  EXPECT_EQ(XlsLocaleBuiltInFlag(&doc.locale, 30), 0);
  EXPECT_EQ(XlsLocaleBuiltInFlag(&doc.locale, 27), 1);
  EXPECT_EQ(XlsLocaleBuiltInFlag(&doc.locale, 59), 1);
  // 8 is the last index with a text of its own; 0 and 9 fall back to the general one.
  EXPECT_STREQ(XlsLocaleErrorText(8), "#FORMULA!");
  EXPECT_STREQ(XlsLocaleErrorText(0), "#ERROR!");
  EXPECT_STREQ(XlsLocaleErrorText(9), "#ERROR!");
  // Date: 2024-01-05 is serial 45296.
  Formatted d14("", 45296, nullptr, doc.numFormats.At(14));
  EXPECT_EQ(d14.text, "2024-01-05");
  Formatted d15("", 45296, nullptr, doc.numFormats.At(15));
  EXPECT_EQ(d15.text, "5-Jan-24");
  Formatted d42("", 1234.5, nullptr, doc.numFormats.At(44));
  EXPECT_NE(d42.text.find("$"), std::string::npos);
  EXPECT_NE(d42.text.find("1,234.50"), std::string::npos);

  // Display text through the cell's XF, and its own text without one.
  Cell cell;
  cell.type = kCellNumber;
  cell.value = 1.0 / 3;
  XlsRichString rich;
  rich.Init();
  NumFormatReader tokens;
  tokens.Init();
  cell.SetXf(0);
  XlsFormatCellText(&cell, &rich, &tokens);
  EXPECT_EQ(Narrow(rich), "0.33333333333");
  // No XF has this index, so the cell shows its own text with 15 digits, where General above stops
  // at 11. Each call replaces what rich held before.
  cell.SetXf(4000);
  XlsFormatCellText(&cell, &rich, &tokens);
  EXPECT_EQ(Narrow(rich), "0.333333333333333");
  struct Own {
    int16_t type;
    double value;
    const char* want;
  } own[] = {{kCellBoolean, 1, "TRUE"}, {kCellBoolean, 0, "FALSE"}, {kCellError, 2, "#DIV/0!"},
             {kCellError, 0, "#ERROR!"}};
  // The cell keeps XF 4000, so these too are its own texts; error values are the indexes that
  // Cell::SetError stores.
  for (const Own& o : own) {
    cell.type = o.type;
    cell.value = o.value;
    XlsFormatCellText(&cell, &rich, &tokens);
    EXPECT_EQ(Narrow(rich), o.want);
  }
  tokens.Destroy();
  rich.Destroy();
  g_CurrentXlsDocument = previous;
  XlsDocumentDestroy(&doc);
}

}  // namespace

#pragma once
// What writes a value through a compiled number format: the decimal-digit
// converter, the serial date and time record, the formatter and the cells'
// display texts.
#include <cstdint>

#include "workbook/numfmt/numfmt.h"
#include "workbook/model/wide_text_builder.h"

class Cell;
class XlsRichString;

// A double as decimal digit strings: rounded to significant digits or to
// decimals, in fixed or scientific form, or split into a fraction.
class NumberTextConverter {
 public:
  void Init();
  void Destroy();
  // threshold < 0: fixed form with n decimals; 0: scientific with n
  // significant digits and integerDigits mantissa digits; > 0: n
  // significant digits, scientific when the point lies more than
  // threshold places away.
  void SetDigits(double value, int32_t n, int32_t threshold, bool trim, int32_t integerDigits);
  void Write(WideTextBuilder* out, int32_t localeFlag) const;
  void AppendText15(double value, WideTextBuilder* out, int32_t localeFlag);
  // True when the numerator is 0.
  bool SetFraction(double value, int32_t integerPlaceholders, int32_t denominatorPlaceholders,
                   int32_t fixedDenominator);

  uint8_t negative = 0;
  uint8_t exponentNegative = 0;
  int32_t exponent = 0;
  double integerPart = 0;
  double numerator = 0;
  double denominator = 1;
  WideTextBuilder integerDigits;
  WideTextBuilder fractionDigits;
  WideTextBuilder exponentDigits;
};

bool SerialIsLeapYear(int32_t year);

// Days from the 1900 system's day 0 to 1904-01-01, day 0 of the 1904 system.
constexpr int32_t kSerialDays1900To1904 = 1462;
// The serial after 9999-12-31 in the 1900 system.
constexpr double kSerialDateEnd = 2958466.0;

// A serial day number split into date and clock fields: of the 1900 system,
// or of the 1904 system when from1904 is set (its day n is the 1900
// system's day n + 1462; times and durations are the same in both).
struct SerialDateTime {
  int16_t month = 1, day = 0, weekday = 7, year = 1900;
  int16_t hour = 0, hour12 = 12, minute = 0, second = 0, fraction = 0;
  double serial = 0;
  uint8_t from1904 = 0;

  bool SetDate(double serial, int32_t places);
  bool SetTime(double serial, int32_t places);
  bool SetDateTime(double serial, int32_t places);
  bool IsValid() const { return serial >= 0 && serial < kSerialDateEnd; }
  double TotalHours() const;
  double TotalMinutes() const;
  double TotalSeconds() const;
  bool Decompose(bool date, bool time, int32_t places);
};

// The converters, date record and scratch texts of one formatted value;
// each document owns one.
struct NumFormatWorkspace;
NumFormatWorkspace* NumFormatWorkspaceCreate();
void NumFormatWorkspaceDelete(NumFormatWorkspace* workspace);

// 1, or 0 when a date or time is out of range (the text is then 255 '#').
int32_t NumFormatApply(NumFormat* format, NumFormatReader* tokens, Cell* cell, XlsRichString* out);
// The value through one section, with the workspace's converters and
// scratch texts (NumFormatApply passes the current document's).
int32_t NumFormatFormatValue(NumFormatSection* section, NumFormatReader* tokens, Cell* cell, NumFormat* format,
                             XlsRichString* out, NumFormatWorkspace* workspace);
bool NumFormatTestCondition(const NumFormatSection* section, Cell* cell);

// The cell's format through its XF, or null.
NumFormat* XlsCellNumFormat(Cell* cell);
// The cell's display text through its format (or its own text).
int32_t XlsFormatCellText(Cell* cell, XlsRichString* out, NumFormatReader* tokens);
// Appends the cell's own text: numbers with 15 significant digits, strings,
// TRUE/FALSE, error texts.
void XlsCellWriteText(Cell* cell, WideTextBuilder* out, int32_t localeFlag);
void XlsCellText(Cell* cell, WideTextBuilder* out);
// 15 significant digits (fixed for 1e-19 <= |v| < 1e21), the locale's
// decimal separator when the flag is set.
void XlsNumberTextAppend(double value, WideTextBuilder* out, int32_t localeFlag);

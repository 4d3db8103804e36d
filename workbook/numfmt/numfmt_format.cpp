/*
 * Turns a cell's value into display text by replaying the tokens of a compiled number format.
 * NumFormatApply picks a section by cell type and condition; SectionWriter then takes the value
 * apart into digit strings, a fraction or a date and time, and its token loop writes the pieces
 * out. NumberTextConverter does the rounding and SerialDateTime the calendar work. Both live in a
 * workspace that is reused for each value, so its digit strings last only until the next
 * conversion. Cells without a usable format or a matching section fall back to their own text.
 */
#include "workbook/numfmt/numfmt_format.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "runtime/base/engine_math.h"
#include "workbook/model/cell.h"
#include "workbook/model/cell_format.h"
#include "workbook/numfmt/numfmt_locale.h"
#include "workbook/model/xls_document.h"

// ---- decimal digits -------------------------------------------------------

void NumberTextConverter::Init() {
  integerDigits.Init();
  fractionDigits.Init();
  exponentDigits.Init();
}

void NumberTextConverter::Destroy() {
  integerDigits.Destroy();
  fractionDigits.Destroy();
  exponentDigits.Destroy();
}

namespace {

void AppendDecimal(WideTextBuilder* out, double whole) {
  // The largest double has 309 digits before the point, so the buffer holds any finite value.
  char buffer[340];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  out->AppendCString(buffer);
}

// Digits of a value below 1 count as the truncated decimal logarithm.
int32_t DigitCount(double v) {
  if (v >= 1) return DecimalDigitCount(v);
  // 0.05 has a logarithm of about -1.3 and counts as -1, so the scaling in SetDigits also skips
  // the zeros after the point.
  return int32_t(std::trunc(std::log10(v)));
}

}  // namespace

// Splits a value into rounded digit strings. With t below 0 the output is fixed and n counts
// decimals; otherwise n counts significant digits, t of 0 forces scientific form and a larger t
// sets how far plain notation may reach. The value w is the number of digits before the point in
// scientific form. n is limited to 0 to 15, NaN counts as 0 and infinity as the largest double.
void NumberTextConverter::SetDigits(double v, int32_t n, int32_t t, bool trim, int32_t w) {
  exponent = 0;
  exponentNegative = 0;
  integerDigits.Clear();
  fractionDigits.Clear();
  exponentDigits.Clear();
  if (n > 15) n = 15;
  if (n < 0) n = 0;
  if (std::isnan(v)) v = 0;
  negative = v < 0;
  v = std::fabs(v);
  bool fixed = t < 0;
  if (v > 0) {
    if (v >= DBL_MAX) v = DBL_MAX;
    double s = 0;
    bool significant = !fixed;
    if (fixed) {
      s = ScaleByPowerOfTen(v, n);
      // From 1e15 on, a double cannot be trusted to hold every further digit, so the fixed case
      // switches to 15 significant digits and the rest is filled with zeros below.
      if (s < 1e15) {
        exponent = -n;
      } else {
        n = 15;
        significant = true;
      }
    }
    if (significant) {
      int32_t m = n - DigitCount(v);
      exponent = -m;
      // A power of ten above 308 does not fit a double, so very small values are scaled in two
      // steps. The exponent was taken from the full m before it is cut.
      if (m > 308) {
        v = ScaleByPowerOfTen(v, m - 308);
        m = 308;
      }
      s = ScaleByPowerOfTen(v, m);
    }
    // Rounds halves up by adding 0.5 to the part below 1e9 and leaving the high part alone, so the
    // addition does not disturb the digits of a large number.
    double h = std::trunc(s * 1e-9) * 1e9;
    double r = std::trunc(s - h + 0.5) + h;
    if (r > 0) AppendDecimal(&integerDigits, r);
  }
  int32_t k = integerDigits.length;
  if (k == 0) {
    // A value that rounds away loses its sign: -0.001 with two decimals has no digits left and
    // shows as zero, not as minus zero.
    negative = 0;
    if (!fixed) integerDigits.AppendChar('0');
  } else if (k == 1 && fixed && integerDigits.CharAt(0) == '0') {
    integerDigits.Clear();
    negative = 0;
  }
  k = integerDigits.length;
  int32_t p = exponent + k;
  // p is the place of the decimal point counted from the first digit. With t = 10 a number of 12
  // whole digits has p = 12, above 11, and goes scientific.
  bool scientific = t == 0 || (t > 0 && (p > t + 1 || p <= 1 - t));
  if (scientific) {
    // Moving trailing zeros into the exponent also absorbs a rounding carry: 9.996 with three
    // digits becomes 1000 with exponent -2, then 1 with exponent 1.
    while (integerDigits.length > 1 && integerDigits.CharAt(integerDigits.length - 1) == '0') {
      integerDigits.length--;
      exponent++;
    }
    if (w < 1) w = 1;
    int32_t j = integerDigits.length;
    // Keeps w digits in front of the point. 12345 with n = 3 and w = 1 arrives as 123 with
    // exponent 2 and leaves as 1, 23 and exponent 4.
    if (j > w) {
      fractionDigits.AppendRange(integerDigits.Units(), w, j - w);
      integerDigits.length = w;
      exponent += j - w;
    }
    exponentNegative = exponent < 0;
    exponent = std::abs(exponent);
    exponentDigits.AppendInt(exponent);
    if (fractionDigits.length > n) fractionDigits.length = n;
  } else {
    if (exponent > 0) {
      integerDigits.AppendRepeated('0', exponent);
    } else if (exponent < 0) {
      // The last e digits go behind the point, with zeros in front when there are too few. 0.05
      // with three decimals arrives as 50, and the fraction becomes 050, or 05 once trimmed.
      int32_t e = -exponent;
      int32_t moved = k < e ? k : e;
      if (k < e) fractionDigits.AppendRepeated('0', e - k);
      fractionDigits.AppendRange(integerDigits.Units(), k - moved, moved);
      integerDigits.length = k - moved;
    }
    exponent = 0;
  }
  if (trim)
    while (fractionDigits.length > 0 && fractionDigits.CharAt(fractionDigits.length - 1) == '0')
      fractionDigits.length--;
}

void NumberTextConverter::Write(WideTextBuilder* out, int32_t localeFlag) const {
  if (negative) out->AppendChar('-');
  if (integerDigits.length)
    out->Append(integerDigits);
  else
    out->AppendChar('0');
  if (fractionDigits.length) {
    out->AppendChar(localeFlag ? NumFormatLocaleDecimal() : uint16_t('.'));
    out->Append(fractionDigits);
  }
  if (exponentDigits.length) {
    out->AppendChar('E');
    out->AppendChar(exponentNegative ? '-' : '+');
    // Writes at least two exponent digits, as in 1E+05.
    if (exponentDigits.length == 1) out->AppendChar('0');
    out->Append(exponentDigits);
  }
}

void NumberTextConverter::AppendText15(double value, WideTextBuilder* out, int32_t localeFlag) {
  SetDigits(value, 15, 20, true, 0);
  Write(out, localeFlag);
}

// Finds the fraction for v: i nonzero asks for a separate whole part, d is the number of
// denominator digits, and D, if nonzero, fixes the denominator. True means the numerator is zero,
// so there is no fraction to show.
bool NumberTextConverter::SetFraction(double v, int32_t i, int32_t d, int32_t D) {
  integerPart = 0;
  denominator = D != 0 ? D : 1;
  double limit = D != 0 ? double(D) : PowerOfTen(uint32_t(d < 0 ? 0 : d > 9 ? 9 : d));
  if (std::isnan(v)) v = 0;
  negative = v < 0;
  v = std::fabs(v);
  if (v > 1e15) v = 1e15;  // keeps the fraction search and the integer part finite
  // Half the gap between the two closest fractions under the limit; a
  // limit of 1 (or less) has no gap: plain rounding.
  double tolerance = limit > 1 ? 1.0 / (2.0 * (limit - 1)) : 0;
  // A value close below a whole number is moved up to it. With one denominator digit the tolerance
  // is 1/18, about 0.056, so 2.97 becomes 3. With a separate whole part this also keeps a
  // fixed-denominator numerator below a D greater than 1.
  double r = std::floor(v + tolerance);
  if (v < r) v = r;
  double f = v - r;
  if (i != 0) {
    integerPart = r;
    v = f;
  }
  if (D != 0) {
    // The fixed denominator is kept as given and not reduced: 2.5 with a whole part and D = 8
    // gives 2 4/8.
    numerator = std::floor(double(D) * v + 0.5);
  } else if (f != 0) {
    double best = 2146435071.0;
    // Starts just below 1/f, as smaller denominators have nothing near f to offer. For a tiny f
    // the start is already at the limit, the loop does not run and the denominator stays 1.
    double c = std::floor(1.0 / f) - 1;
    if (c < 1) c = 1;
    for (; c < limit; c += 1) {
      double a = std::floor(c * f + 0.5);
      double error = std::fabs(a / c - f);
      // The strict comparison keeps the smallest of equal denominators: for 0.333 the search
      // settles on 3, and 6 does not replace it.
      if (error < best) {
        denominator = c;
        best = error;
        if (error < 1e-14) break;
      }
    }
    numerator = std::floor(denominator * v + 0.5);
  } else {
    numerator = std::floor(v + 0.5);
    denominator = 1;
  }
  if (numerator == 0) denominator = 1;
  return numerator == 0;
}

// ---- serial dates ---------------------------------------------------------

bool SerialIsLeapYear(int32_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0 || y == 1900); }

// On failure the old serial is put back. Decompose refuses a value before it writes any field, so
// the object keeps its previous date and time as a whole.
bool SerialDateTime::SetDate(double s, int32_t p) {
  double keep = serial;
  serial = s;
  if (Decompose(true, false, p)) return true;
  serial = keep;
  return false;
}

bool SerialDateTime::SetTime(double s, int32_t p) {
  double keep = serial;
  serial = s;
  if (Decompose(false, true, p)) return true;
  serial = keep;
  return false;
}

bool SerialDateTime::SetDateTime(double s, int32_t p) {
  double keep = serial;
  serial = s;
  if (Decompose(true, true, p)) return true;
  serial = keep;
  return false;
}

// Elapsed totals build on the hour, minute and second fields, so the time has to be set first. A
// serial of 1.5 gives 24 + 12 = 36 hours.
double SerialDateTime::TotalHours() const { return std::trunc(serial) * 24 + hour; }
double SerialDateTime::TotalMinutes() const { return std::trunc(serial) * 1440 + hour * 60 + minute; }
double SerialDateTime::TotalSeconds() const {
  return (std::trunc(serial) * 1440 + hour * 60 + minute) * 60 + second;
}

// Rounds the serial to the precision that will be shown, then fills the date fields, the time
// fields or both. p is the number of fractional second digits, 1 to 3; any other value rounds to
// whole seconds.
bool SerialDateTime::Decompose(bool date, bool time, int32_t p) {
  if (!IsValid()) return false;
  int32_t u = p == 1 ? 100 : p == 2 ? 10 : p == 3 ? 1 : 1000;
  int32_t days = int32_t(std::trunc(serial));
  int32_t ms = int32_t(std::trunc((serial - days) * 86400000.0 + 0.5));
  int32_t g = ms % 1000;
  // Rounds to units of u milliseconds and carries a full second. With p = 1, 960 ms gives (960 +
  // 50) / 100 = 10 tenths, which becomes one more second and 0 tenths.
  int32_t h = (g + u / 2) / u;
  ms -= g;
  if (h >= 1000 / u) {
    ms += 1000;
    h -= 1000 / u;
  }
  // The carry may pass midnight, so it comes before the date is worked out; 23:59:59.6 in whole
  // seconds belongs to the next day.
  if (ms >= 86400000) {
    days += 1;
    ms -= 86400000;
  }
  if (date && from1904) {
    if (days + kSerialDays1900To1904 >= int32_t(kSerialDateEnd)) return false;
    days += kSerialDays1900To1904;
  }
  if (date) {
    // Gives 1 to 7. Day 0 first yields 0 and is turned into 7.
    int32_t wd = ((days - 1) % 7) + 1;
    if (wd <= 0) wd = 7 - wd;
    weekday = int16_t(wd);
    int32_t c = 19;
    // 36526 is 1 January 2000 and 146097 the days in 400 years. From here on days counts within
    // its century, starting at 1: serial 45292 gives c = 20 and day 8767.
    if (days >= 36526) {
      int32_t q = 4 * (days - 36526) / 146097;
      c = 20 + q;
      days = days + 693955 - 36524 * c - (c - 17) / 4;
    }
    int32_t leap = (c % 4 == 0 || c == 19) ? 1 : 0;
    // 1461 days make four years. Continuing with day 8767, uy is 4 * 8766 / 1461 = 24, and 8767 -
    // 8760 - 5 - 1 leaves day 1 of 2024. The year 1900 counts as a leap year here and in
    // SerialIsLeapYear, so serial 60 is 29 February 1900.
    int32_t uy = 4 * (days - leap) / 1461;
    int32_t y = 100 * c + uy;
    if (uy > 0) days = days - 365 * uy - (uy - 1) / 4 - leap;
    static const int32_t kEnds[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    int32_t m = 1, before = 0;
    for (;;) {
      int32_t limit = kEnds[m - 1] + (m >= 2 && SerialIsLeapYear(y) ? 1 : 0);
      if (days <= limit || m == 12) break;
      m++;
      before = limit;
    }
    year = int16_t(y);
    month = int16_t(m);
    day = int16_t(days - before);
  }
  if (time) {
    fraction = int16_t(h);
    hour = int16_t(ms / 3600000);
    hour12 = int16_t(hour == 0 ? 12 : hour <= 12 ? hour : hour - 12);
    minute = int16_t((ms / 60000) % 60);
    second = int16_t((ms / 1000) % 60);
  }
  return true;
}

// ---- the formatter ----------------------------------------------------------

namespace {

// One digit string served placeholder by placeholder.
struct DigitSource {
  // Points into a builder's text without owning it, so that builder must not change until the
  // section's tokens are written.
  const uint16_t* digits = nullptr;
  int32_t count = 0;
  int32_t next = 0;
  // Placeholders still to come. Comparing it with Left() tells whether the number's first digit
  // has been reached.
  int32_t placeholders = 0;
  bool leftAligned = false;
  bool grouping = false;

  void Load(const WideTextBuilder& text) {
    digits = text.Units();
    count = text.length;
    next = 0;
  }
  int32_t Left() const { return count - next; }
  uint16_t Take() { return digits[next++]; }
};

}  // namespace

struct NumFormatWorkspace : EngineHeapObject {
  // Number sections and elapsed seconds use a; a cell's own text and General use b.
  NumberTextConverter a, b;
  SerialDateTime date;
  WideTextBuilder fracInt, fracNum, fracDen;
  NumFormatWorkspace() {
    a.Init();
    b.Init();
    fracInt.Init();
    fracNum.Init();
    fracDen.Init();
  }
  ~NumFormatWorkspace() {
    a.Destroy();
    b.Destroy();
    fracInt.Destroy();
    fracNum.Destroy();
    fracDen.Destroy();
  }
};

NumFormatWorkspace* NumFormatWorkspaceCreate() { return new NumFormatWorkspace; }
void NumFormatWorkspaceDelete(NumFormatWorkspace* w) { delete w; }

namespace {

// The current document's workspace: one value is formatted at a time, on
// the engine thread. Without a document (a chart or a test formatting on
// its own) a workspace of the process serves.
NumFormatWorkspace& TheWorkspace() {
  // The 1904 setting is refreshed on each call, so callers should fetch the workspace anew for
  // each value and not hold on to it. A document's workspace is created on first use.
  XlsDocument* doc = g_CurrentXlsDocument;
  if (doc) {
    if (!doc->formatWorkspace) doc->formatWorkspace = NumFormatWorkspaceCreate();
    doc->formatWorkspace->date.from1904 = doc->dates1904;
    return *doc->formatWorkspace;
  }
  static NumFormatWorkspace* own = NumFormatWorkspaceCreate();
  own->date.from1904 = 0;
  return *own;
}

const int32_t kColourCodes[8] = {4, 12, 15, 7, 14, 6, 5, 13};

// The sign comes on top of the minimum width, and the fraction of the value's size is dropped: 5
// with a minimum of 2 gives 05, and -5 gives -05.
void AppendPadded(WideTextBuilder* out, double value, int32_t minimum) {
  if (value < 0) {
    out->AppendChar('-');
    value = -value;
  }
  char buffer[340];
  int n = std::snprintf(buffer, sizeof buffer, "%.0f", std::floor(value));
  for (int i = n; i < minimum; i++) out->AppendChar('0');
  out->AppendCString(buffer);
}

void Hashes(XlsRichString* out) {
  out->Clear();
  out->AppendRepeated('#', 255);
}

bool IsNumberCell(Cell* cell) { return cell->type == kCellNumber; }

}  // namespace

bool NumFormatTestCondition(const NumFormatSection* s, Cell* cell) {
  double v = cell->GetNumber();
  double c = s->conditionValue;
  switch (s->condition) {
    case kNumCondLe: return v <= c;
    case kNumCondGe: return v >= c;
    case kNumCondNe: return v != c;
    case kNumCondLt: return v < c;
    case kNumCondEq: return v == c;
    case kNumCondGt: return v > c;
    default: return true;
  }
}

// Writes the cell's text and returns 1, or 0 when a date or time is out of range. A format that
// did not compile shows "#FMT!" for any cell.
int32_t NumFormatApply(NumFormat* format, NumFormatReader* tokens, Cell* cell, XlsRichString* out) {
  if (format->invalidText) {
    out->Reset();
    out->AppendCString("#FMT!");
    return 1;
  }
  out->Reset();
  NumFormatSection* chosen = nullptr;
  int32_t n = format->sectionCount;
  if (n > 4) n = 4;
  // Numbers take the first section whose condition holds, so the order of sections matters, and
  // the search ends at a text section. If the format starts with a text section, as "@" does,
  // numbers are treated like text instead.
  if (IsNumberCell(cell) && n > 0 && format->sections[0].kind != kNumKindText) {
    for (int32_t i = 0; i < n; i++) {
      NumFormatSection* s = &format->sections[i];
      if (s->kind == kNumKindText) break;
      if (s->kind == kNumKindUnset) continue;
      if (NumFormatTestCondition(s, cell)) {
        chosen = s;
        break;
      }
    }
  } else {
    for (int32_t i = 0; i < n; i++) {
      NumFormatSection* s = &format->sections[i];
      // Text, booleans and errors take a text section, or a General one in last place. With "0.00"
      // there is neither, and the cell's own text is used.
      if (s->kind == kNumKindText || (s->kind == kNumKindGeneral && i == n - 1)) {
        chosen = s;
        break;
      }
    }
  }
  if (!chosen) {
    cell->CellText(out);
    return 1;
  }
  return NumFormatFormatValue(chosen, tokens, cell, format, out, &TheWorkspace());
}

namespace {

// A cell's own text, numbers through the workspace's converter (which only
// a number cell needs).
void WriteOwnText(NumFormatWorkspace* w, Cell* cell, WideTextBuilder* out, int32_t localeFlag) {
  switch (cell->type) {
    case kCellNumber: w->b.AppendText15(cell->GetNumber(), out, localeFlag); break;
    case kCellString:
      if (cell->string) out->Append(*cell->string);
      break;
    case kCellBoolean: out->AppendCString(cell->value != 0 ? "TRUE" : "FALSE"); break;
    case kCellError: out->AppendCString(XlsLocaleErrorText(int16_t(cell->value))); break;
    default: break;
  }
}

// One value through one compiled section: the value is taken apart first
// (a date and time, digit strings, or a fraction), then the section's
// tokens write it.
class SectionWriter {
 public:
  SectionWriter(NumFormatWorkspace& w, NumFormatSection* s, Cell* cell, NumFormat* format, XlsRichString* out)
      : w_(w), s_(s), cell_(cell), format_(format), out_(out), locale_(NumFormatCurrentLocale()), dt_(w.date),
        kind_(s->kind), tokens_(s->tokens.Units()), length_(s->tokens.length) {}

  // 1, or 0 when a date or time is out of range (the text is then 255 '#').
  int32_t Write() {
    out_->Reset();
    TakeColour();
    if (kind_ == kNumKindDate || kind_ == kNumKindTime) {
      if (!TakeDateTime()) {
        Hashes(out_);
        return 0;
      }
    } else if (kind_ != kNumKindText && kind_ != kNumKindGeneral) {
      TakeNumber();
    }
    // A section for values below zero brings its own marking, so no minus is added: with "0;(0)",
    // -5 shows as (5).
    implicitNegative_ = s_->condition == kNumCondLt && s_->conditionValue == 0;
    // Written ahead of all tokens, so the minus also precedes a currency symbol or other leading
    // text.
    if (numeric_ && negative_ && !implicitNegative_) out_->AppendChar('-');
    WriteTokens();
    return 1;
  }

 private:
  void TakeColour() {
    if (!s_->colourGiven) return;
    out_->hasColour = 1;
    out_->colourCode =
        s_->colourIndex >= 0 && s_->colourIndex < 8 ? kColourCodes[s_->colourIndex] : s_->colourNumber + 8;
  }

  // The serial value as the section's date, time or both.
  bool TakeDateTime() {
    double v = cell_->GetNumber();
    // In date and time sections scaling is the number of fractional second digits, and Decompose
    // rounds to it.
    if (s_->hasDateCode && !s_->hasTimeCode) return dt_.SetDate(v, s_->scaling);
    if (!s_->hasDateCode) return dt_.SetTime(v, s_->scaling);
    return dt_.SetDateTime(v, s_->scaling);
  }

  // The value scaled and split into the digit strings of the section's
  // three parts (integer, fraction, exponent; or whole, numerator,
  // denominator).
  void TakeNumber() {
    numeric_ = true;
    double v = cell_->GetNumber();
    // Scaling counts powers of ten to divide by: -2 from a percent sign multiplies by 100, and 3
    // from a trailing thousands separator divides by 1000.
    if (s_->scaling) v = ScaleByPowerOfTen(v, -s_->scaling);
    for (int32_t p = 0; p < 3; p++) {
      src_[p].placeholders = s_->parts[p].count;
      src_[p].leftAligned = s_->parts[p].leftAligned;
      src_[p].grouping = s_->parts[p].grouping;
    }
    if (kind_ == kNumKindFraction)
      TakeFraction(v);
    else
      TakeDigits(v);
  }

  void TakeFraction(double v) {
    NumberTextConverter& a = w_.a;
    a.SetFraction(v, s_->parts[0].count, s_->parts[2].count, s_->fixedDenominator);
    negative_ = a.negative;
    w_.fracInt.Clear();
    w_.fracNum.Clear();
    w_.fracDen.Clear();
    // A zero whole part is left out when a fraction follows, so 0.5 in "# ?/?" shows no 0, while
    // the value 0 itself does.
    if (s_->parts[0].count && (a.integerPart != 0 || a.numerator == 0)) {
      AppendPadded(&w_.fracInt, a.integerPart, 1);
      src_[0].Load(w_.fracInt);
    }
    // With no fraction to show, a denominator starting with '?' leaves numerator and denominator
    // without digits. In "# ?/?" the value 3 then shows as 3 followed by blank space, which keeps
    // columns of fractions aligned.
    suppressed_ = a.numerator == 0 && s_->parts[2].leftAligned && src_[0].count > 0;
    if (!suppressed_) {
      AppendPadded(&w_.fracNum, a.numerator, 1);
      AppendPadded(&w_.fracDen, a.denominator, 1);
      src_[1].Load(w_.fracNum);
      src_[2].Load(w_.fracDen);
    }
    if (a.integerPart == 0 && a.numerator == 0) negative_ = false;
  }

  void TakeDigits(double v) {
    NumberTextConverter& a = w_.a;
    // Trailing zeros are trimmed here and supplied again by '0' placeholders, so 1.5 shows as 1.50
    // in "0.00" and as 1.5 in "0.##".
    if (kind_ == kNumKindScientific)
      a.SetDigits(v, s_->parts[0].count + s_->parts[1].count, 0, true, s_->parts[0].count);
    else
      a.SetDigits(v, s_->parts[1].count, -1, true, 0);
    src_[0].Load(a.integerDigits);
    src_[1].Load(a.fractionDigits);
    src_[2].Load(a.exponentDigits);
    negative_ = a.negative;
  }

  // Reads 0 past the end, so a token string that stops short of an operand does not run over.
  uint16_t Operand() { return at_ < length_ ? tokens_[at_++] : 0; }

  // A counted run of the token text, cut at its end.
  int32_t RunLength() {
    int32_t n = Operand();
    return n > length_ - at_ ? length_ - at_ : n;
  }

  void WriteTextRun() {
    int32_t n = RunLength();
    out_->AppendRange(tokens_, at_, n);
    at_ += n;
  }

  void WriteTokens() {
    while (at_ < length_) {
      uint16_t tok = tokens_[at_++];
      if (tok >= kNumTokEnd) break;
      switch (tok) {
        case kNumTokGeneral: WriteGeneral(); break;
        case kNumTokZero:
        case kNumTokHash:
        case kNumTokQuestion: WritePlaceholder(tok); break;
        // Whole digits that no placeholder has taken go out before the point: 12.5 in ".0" shows
        // as 12.5.
        case kNumTokDecimal:
          while (src_[0].Left() > 0) out_->AppendChar(src_[0].Take());
          out_->AppendChar(locale_->decimalSeparator);
          break;
        case kNumTokCurrency: out_->AppendCString(locale_->currencySymbol); break;
        case kNumTokExponent: WriteExponentSign(); break;
        case kNumTokPercent: out_->AppendChar('%'); break;
        case kNumTokFraction:
          // An unused bar still takes up the width of a slash, so the blanked fraction is as wide
          // as a written one.
          if (suppressed_)
            out_->AddWidthMark('/', out_->length);
          else
            out_->AppendChar('/');
          break;
        case 9: out_->AppendChar(uint8_t(XlsLocaleMonthName(dt_.month)[0])); break;
        case 10: out_->AppendCString(XlsLocaleMonthName(dt_.month)); break;
        case 11: out_->AppendCString(XlsLocaleMonthAbbrev(dt_.month)); break;
        case 12: AppendPadded(out_, dt_.month, 2); break;
        case 13: AppendPadded(out_, dt_.month, 1); break;
        case 14: out_->AppendCString(XlsLocaleDayName((dt_.weekday + 6) % 7)); break;
        case 15: out_->AppendCString(XlsLocaleDayAbbrev((dt_.weekday + 6) % 7)); break;
        case 16: AppendPadded(out_, dt_.day, 2); break;
        case 17: AppendPadded(out_, dt_.day, 1); break;
        case 18: AppendPadded(out_, dt_.year, 4); break;
        case 19:
          if (format_ && format_->fourDigitYear)
            AppendPadded(out_, dt_.year, 4);
          else
            AppendPadded(out_, dt_.year % 100, 2);
          break;
        case kNumTokHour2:
        case kNumTokHour1: WriteHours(tok); break;
        case kNumTokMinute2:
        case kNumTokMinute1:
          AppendPadded(out_, s_->elapsedUnit == 2 ? dt_.TotalMinutes() : dt_.minute, tok == kNumTokMinute2 ? 2 : 1);
          break;
        case kNumTokSecond2:
        case kNumTokSecond1: WriteSeconds(tok); break;
        case 26:
        case 27:
        case 28: WriteAmPm(); break;
        case kNumTokLiteral: out_->AppendChar(Operand()); break;
        case kNumTokQuoted: WriteTextRun(); break;
        case kNumTokText: WriteOwnText(&w_, cell_, out_, 1); break;
        case kNumTokFill:
          // Records the fill character and where it goes; repeating it to the column's width is
          // left to whoever uses the text. The compiler admits one fill per section.
          out_->fillCharacter = Operand();
          out_->fillPosition = out_->length;
          break;
        case kNumTokSpace: out_->AddWidthMark(Operand(), out_->length); break;
        case kNumTokDateSep: out_->AppendChar(locale_->dateSeparator); break;
        case kNumTokTimeSep: out_->AppendChar(locale_->timeSeparator); break;
        case kNumTokCurrencyText:
          WriteTextRun();
          Operand();  // the LCID
          break;
        default: break;
      }
    }
  }

  // "General": a number in up to 10 digits, marked so the view can shorten
  // it to its column; any other cell its own text.
  void WriteGeneral() {
    if (!IsNumberCell(cell_)) {
      WriteOwnText(&w_, cell_, out_, 1);
      return;
    }
    double v = cell_->GetNumber();
    // The sign is written before generalStart and the stored value is positive, so rewriting the
    // marked range leaves the minus in place.
    if (v < 0) {
      v = -v;
      if (!implicitNegative_) out_->AppendChar('-');
    }
    out_->generalStart = out_->length;
    out_->generalNumber = 1;
    out_->generalDigits = 10;
    out_->value = v;
    w_.b.SetDigits(v, 11, 10, true, 0);
    w_.b.Write(out_, 1);
    out_->generalEnd = out_->length;
  }

  // A digit placeholder ('0', '#', '?') of part p: the digits beyond the
  // part's placeholders go out at its first one, with thousands separators
  // where the part groups.
  void WritePlaceholder(uint16_t tok) {
    int32_t p = Operand();
    if (p < 0 || p > 2) p = 0;
    DigitSource& d = src_[p];
    uint16_t sep = locale_->thousandsSeparator;
    // Surplus digits go out at the first placeholder. For 1234567 in "#,##0" seven digits meet
    // four placeholders, so 1,23 is written here and 4,567 by the placeholders.
    while (d.Left() > d.placeholders && d.Left() > 0) {
      out_->AppendChar(d.Take());
      int32_t r = d.Left();
      if (d.grouping && r > 0 && r % 3 == 0) out_->AppendChar(sep);
    }
    int32_t r = d.Left();
    uint16_t c = 0;
    bool taken = false;
    bool denominatorQuestion = kind_ == kNumKindFraction && p == 2 && tok == kNumTokQuestion;
    // Right-aligned parts take a digit once the digits left equal the placeholders left: 12 in
    // "#,##0" passes over two '#' first. Left-aligned parts, and '?' in a denominator, take digits
    // as long as there are any.
    if ((d.leftAligned || denominatorQuestion) ? r > 0 : (r > 0 && r == d.placeholders)) {
      c = d.Take();
      taken = true;
    } else if (tok == kNumTokZero || (kind_ == kNumKindFraction && p == 0 && suppressed_)) {
      c = '0';
    } else if (tok == kNumTokQuestion) {
      c = ' ';
    }
    // An unused '?' becomes a blank as wide as a 0, while an unused '#' writes nothing.
    if (c == ' ') {
      out_->AddWidthMark('0', out_->length);
    } else if (c) {
      out_->AppendChar(c);
      int32_t left = d.Left();
      if (taken && d.grouping && left > 0 && left % 3 == 0) out_->AppendChar(sep);
    }
    // Counted down even when nothing was written; the alignment test of the next placeholder
    // depends on it.
    d.placeholders--;
  }

  void WriteExponentSign() {
    uint16_t flags = Operand();
    out_->AppendChar(flags & 1 ? 'e' : 'E');
    // A minus is written whatever the code says, a plus only if the code had "E+" or "e+". The
    // exponent's digits follow through the placeholders of part 2.
    if (w_.a.exponentNegative)
      out_->AppendChar('-');
    else if (flags & 2)
      out_->AppendChar('+');
  }

  void WriteHours(uint16_t tok) {
    uint16_t twelve = Operand();
    int32_t minimum = tok == kNumTokHour2 ? 2 : 1;
    if (s_->elapsedUnit == 1)
      AppendPadded(out_, dt_.TotalHours(), minimum);
    else
      AppendPadded(out_, twelve ? dt_.hour12 : dt_.hour, minimum);
  }

  void WriteSeconds(uint16_t tok) {
    if (s_->elapsedUnit == 3) {
      // Total seconds may exceed 60. A result of one character gets a leading zero, so 5 becomes
      // 05.
      int32_t at = out_->length;
      w_.a.AppendText15(dt_.TotalSeconds(), out_, 1);
      if (out_->length - at < 2) out_->InsertChar('0', at);
    } else {
      AppendPadded(out_, dt_.second, tok == kNumTokSecond2 ? 2 : 1);
    }
    if (s_->scaling > 0) {
      out_->AppendChar(locale_->decimalSeparator);
      // The fraction is in units of the last digit shown, so it needs its leading zeros: 0.05
      // seconds with two digits is 5 and is written as 05.
      AppendPadded(out_, dt_.fraction, s_->scaling);
    }
  }

  // "AM/PM", "A/P" and the like: the text before the slash before noon,
  // the text after it from noon on.
  void WriteAmPm() {
    // Splits the stored text at its first slash: from "AM/PM", hours 0 to 11 write AM and 12 to 23
    // write PM. A text without a slash writes nothing. The run is skipped in full either way.
    int32_t n = RunLength();
    int32_t slash = -1;
    for (int32_t k = 0; k < n; k++)
      if (tokens_[at_ + k] == '/') {
        slash = k;
        break;
      }
    if (slash >= 0) {
      if (dt_.hour < 12)
        out_->AppendRange(tokens_, at_, slash);
      else
        out_->AppendRange(tokens_, at_ + slash + 1, n - slash - 1);
    }
    at_ += n;
  }

  NumFormatWorkspace& w_;
  NumFormatSection* s_;
  Cell* cell_;
  NumFormat* format_;
  XlsRichString* out_;
  const XlsLocale* locale_;
  SerialDateTime& dt_;
  int16_t kind_;
  DigitSource src_[3];
  bool negative_ = false;
  bool suppressed_ = false;
  bool numeric_ = false;
  bool implicitNegative_ = false;
  const uint16_t* tokens_;
  int32_t length_;
  int32_t at_ = 0;
};

}  // namespace

int32_t NumFormatFormatValue(NumFormatSection* s, NumFormatReader*, Cell* cell, NumFormat* format,
                             XlsRichString* out, NumFormatWorkspace* workspace) {
  return SectionWriter(*workspace, s, cell, format, out).Write();
}

// ---- cell display text ----------------------------------------------------

NumFormat* XlsCellNumFormat(Cell* cell) {
  // Null when there is no current document, no cell, or no cell format at the cell's index;
  // XlsFormatCellText then uses the cell's own text.
  XlsDocument* doc = g_CurrentXlsDocument;
  if (!doc || !cell) return nullptr;
  int32_t x = cell->GetXf();
  if (x < 0 || x >= doc->cellFormats.Count()) return nullptr;
  XlsCellFormat* xf = doc->cellFormats.At(x);
  if (!xf) return nullptr;
  return XlsDocNumFormat(doc, xf->formatIndex);
}

int32_t XlsFormatCellText(Cell* cell, XlsRichString* out, NumFormatReader* tokens) {
  NumFormat* format = XlsCellNumFormat(cell);
  if (format) return NumFormatApply(format, tokens, cell, out);
  cell->CellText(out);
  return 1;
}

void XlsCellWriteText(Cell* cell, WideTextBuilder* out, int32_t localeFlag) {
  // Just a number cell needs a converter, so other types neither fetch nor create a workspace.
  WriteOwnText(cell->type == kCellNumber ? &TheWorkspace() : nullptr, cell, out, localeFlag);
}

void XlsCellText(Cell* cell, WideTextBuilder* out) {
  out->Clear();
  XlsCellWriteText(cell, out, 1);
}

void XlsNumberTextAppend(double value, WideTextBuilder* out, int32_t localeFlag) {
  TheWorkspace().b.AppendText15(value, out, localeFlag);
}

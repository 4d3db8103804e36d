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
  char buffer[340];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  out->AppendCString(buffer);
}

// Digits of a value below 1 count as the truncated decimal logarithm.
int32_t DigitCount(double v) {
  if (v >= 1) return DecimalDigitCount(v);
  return int32_t(std::trunc(std::log10(v)));
}

}  // namespace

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
      if (m > 308) {
        v = ScaleByPowerOfTen(v, m - 308);
        m = 308;
      }
      s = ScaleByPowerOfTen(v, m);
    }
    double h = std::trunc(s * 1e-9) * 1e9;
    double r = std::trunc(s - h + 0.5) + h;
    if (r > 0) AppendDecimal(&integerDigits, r);
  }
  int32_t k = integerDigits.length;
  if (k == 0) {
    negative = 0;
    if (!fixed) integerDigits.AppendChar('0');
  } else if (k == 1 && fixed && integerDigits.CharAt(0) == '0') {
    integerDigits.Clear();
    negative = 0;
  }
  k = integerDigits.length;
  int32_t p = exponent + k;
  bool scientific = t == 0 || (t > 0 && (p > t + 1 || p <= 1 - t));
  if (scientific) {
    while (integerDigits.length > 1 && integerDigits.CharAt(integerDigits.length - 1) == '0') {
      integerDigits.length--;
      exponent++;
    }
    if (w < 1) w = 1;
    int32_t j = integerDigits.length;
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
    if (exponentDigits.length == 1) out->AppendChar('0');
    out->Append(exponentDigits);
  }
}

void NumberTextConverter::AppendText15(double value, WideTextBuilder* out, int32_t localeFlag) {
  SetDigits(value, 15, 20, true, 0);
  Write(out, localeFlag);
}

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
  double r = std::floor(v + tolerance);
  if (v < r) v = r;
  double f = v - r;
  if (i != 0) {
    integerPart = r;
    v = f;
  }
  if (D != 0) {
    numerator = std::floor(double(D) * v + 0.5);
  } else if (f != 0) {
    double best = 2146435071.0;
    double c = std::floor(1.0 / f) - 1;
    if (c < 1) c = 1;
    for (; c < limit; c += 1) {
      double a = std::floor(c * f + 0.5);
      double error = std::fabs(a / c - f);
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

double SerialDateTime::TotalHours() const { return std::trunc(serial) * 24 + hour; }
double SerialDateTime::TotalMinutes() const { return std::trunc(serial) * 1440 + hour * 60 + minute; }
double SerialDateTime::TotalSeconds() const {
  return (std::trunc(serial) * 1440 + hour * 60 + minute) * 60 + second;
}

bool SerialDateTime::Decompose(bool date, bool time, int32_t p) {
  if (!(serial >= 0 && serial < 2958466.0)) return false;
  (void)date;
  int32_t u = p == 1 ? 100 : p == 2 ? 10 : p == 3 ? 1 : 1000;
  int32_t days = int32_t(std::trunc(serial));
  int32_t ms = int32_t(std::trunc((serial - days) * 86400000.0 + 0.5));
  int32_t g = ms % 1000;
  int32_t h = (g + u / 2) / u;
  ms -= g;
  if (h >= 1000 / u) {
    ms += 1000;
    h -= 1000 / u;
  }
  if (ms >= 86400000) {
    days += 1;
    ms -= 86400000;
  }
  if (date) {
    int32_t wd = ((days - 1) % 7) + 1;
    if (wd <= 0) wd = 7 - wd;
    weekday = int16_t(wd);
    int32_t c = 19;
    if (days >= 36526) {
      int32_t q = 4 * (days - 36526) / 146097;
      c = 20 + q;
      days = days + 693955 - 36524 * c - (c - 17) / 4;
    }
    int32_t leap = (c % 4 == 0 || c == 19) ? 1 : 0;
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
  const uint16_t* digits = nullptr;
  int32_t count = 0;
  int32_t next = 0;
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
  XlsDocument* doc = g_CurrentXlsDocument;
  if (doc) {
    if (!doc->formatWorkspace) doc->formatWorkspace = NumFormatWorkspaceCreate();
    return *doc->formatWorkspace;
  }
  static NumFormatWorkspace* own = NumFormatWorkspaceCreate();
  return *own;
}

const int32_t kColourCodes[8] = {4, 12, 15, 7, 14, 6, 5, 13};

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
  return NumFormatFormatValue(chosen, tokens, cell, format, out);
}

int32_t NumFormatFormatValue(NumFormatSection* s, NumFormatReader*, Cell* cell, NumFormat* format,
                             XlsRichString* out) {
  NumFormatWorkspace& w = TheWorkspace();
  const XlsLocale* locale = NumFormatCurrentLocale();
  out->Reset();
  if (s->colourGiven) {
    out->hasColour = 1;
    out->colourCode = s->colourIndex >= 0 && s->colourIndex < 8 ? kColourCodes[s->colourIndex] : s->colourNumber + 8;
  }
  DigitSource src[3];
  bool negative = false;
  bool suppressed = false;
  bool numeric = false;
  SerialDateTime& dt = w.date;
  int16_t kind = s->kind;
  if (kind == kNumKindDate || kind == kNumKindTime) {
    double v = cell->GetNumber();
    bool ok;
    if (s->hasDateCode && !s->hasTimeCode)
      ok = dt.SetDate(v, s->scaling);
    else if (!s->hasDateCode)
      ok = dt.SetTime(v, s->scaling);
    else
      ok = dt.SetDateTime(v, s->scaling);
    if (!ok) {
      Hashes(out);
      return 0;
    }
  } else if (kind != kNumKindText && kind != kNumKindGeneral) {
    numeric = true;
    double v = cell->GetNumber();
    if (s->scaling) v = ScaleByPowerOfTen(v, -s->scaling);
    for (int32_t p = 0; p < 3; p++) {
      src[p].placeholders = s->parts[p].count;
      src[p].leftAligned = s->parts[p].leftAligned;
      src[p].grouping = s->parts[p].grouping;
    }
    NumberTextConverter& a = w.a;
    if (kind == kNumKindFraction) {
      a.SetFraction(v, s->parts[0].count, s->parts[2].count, s->fixedDenominator);
      negative = a.negative;
      w.fracInt.Clear();
      w.fracNum.Clear();
      w.fracDen.Clear();
      if (s->parts[0].count && (a.integerPart != 0 || a.numerator == 0)) {
        AppendPadded(&w.fracInt, a.integerPart, 1);
        src[0].Load(w.fracInt);
      }
      suppressed = a.numerator == 0 && s->parts[2].leftAligned && src[0].count > 0;
      if (!suppressed) {
        AppendPadded(&w.fracNum, a.numerator, 1);
        AppendPadded(&w.fracDen, a.denominator, 1);
        src[1].Load(w.fracNum);
        src[2].Load(w.fracDen);
      }
      if (a.integerPart == 0 && a.numerator == 0) negative = false;
    } else {
      if (kind == kNumKindScientific)
        a.SetDigits(v, s->parts[0].count + s->parts[1].count, 0, true, s->parts[0].count);
      else
        a.SetDigits(v, s->parts[1].count, -1, true, 0);
      src[0].Load(a.integerDigits);
      src[1].Load(a.fractionDigits);
      src[2].Load(a.exponentDigits);
      negative = a.negative;
    }
  }
  bool implicitNegative = s->condition == kNumCondLt && s->conditionValue == 0;
  if (numeric && negative && !implicitNegative) out->AppendChar('-');

  const uint16_t* t = s->tokens.Units();
  int32_t len = s->tokens.length;
  int32_t i = 0;
  auto operand = [&]() -> uint16_t { return i < len ? t[i++] : 0; };
  auto writeTextRun = [&]() {
    int32_t n = operand();
    if (n > len - i) n = len - i;
    out->AppendRange(t, i, n);
    i += n;
  };
  while (i < len) {
    uint16_t tok = t[i++];
    if (tok >= kNumTokEnd) break;
    switch (tok) {
      case kNumTokGeneral: {
        if (!IsNumberCell(cell)) {
          XlsCellWriteText(cell, out, 1);
          break;
        }
        double v = cell->GetNumber();
        if (v < 0) {
          v = -v;
          if (!implicitNegative) out->AppendChar('-');
        }
        out->generalStart = out->length;
        out->generalNumber = 1;
        out->generalDigits = 10;
        out->value = v;
        w.b.SetDigits(v, 11, 10, true, 0);
        w.b.Write(out, 1);
        out->generalEnd = out->length;
        break;
      }
      case kNumTokZero:
      case kNumTokHash:
      case kNumTokQuestion: {
        int32_t p = operand();
        if (p < 0 || p > 2) p = 0;
        DigitSource& d = src[p];
        uint16_t sep = locale->thousandsSeparator;
        while (d.Left() > d.placeholders && d.Left() > 0) {
          out->AppendChar(d.Take());
          int32_t r = d.Left();
          if (d.grouping && r > 0 && r % 3 == 0) out->AppendChar(sep);
        }
        int32_t r = d.Left();
        uint16_t c = 0;
        bool taken = false;
        bool denominatorQuestion = kind == kNumKindFraction && p == 2 && tok == kNumTokQuestion;
        if ((d.leftAligned || denominatorQuestion) ? r > 0 : (r > 0 && r == d.placeholders)) {
          c = d.Take();
          taken = true;
        } else if (tok == kNumTokZero || (kind == kNumKindFraction && p == 0 && suppressed)) {
          c = '0';
        } else if (tok == kNumTokQuestion) {
          c = ' ';
        }
        if (c == ' ') {
          out->AddWidthMark('0', out->length);
        } else if (c) {
          out->AppendChar(c);
          int32_t left = d.Left();
          if (taken && d.grouping && left > 0 && left % 3 == 0) out->AppendChar(sep);
        }
        d.placeholders--;
        break;
      }
      case kNumTokDecimal:
        while (src[0].Left() > 0) out->AppendChar(src[0].Take());
        out->AppendChar(locale->decimalSeparator);
        break;
      case kNumTokCurrency: out->AppendCString(locale->currencySymbol); break;
      case kNumTokExponent: {
        uint16_t flags = operand();
        out->AppendChar(flags & 1 ? 'e' : 'E');
        if (w.a.exponentNegative)
          out->AppendChar('-');
        else if (flags & 2)
          out->AppendChar('+');
        break;
      }
      case kNumTokPercent: out->AppendChar('%'); break;
      case kNumTokFraction:
        if (suppressed)
          out->AddWidthMark('/', out->length);
        else
          out->AppendChar('/');
        break;
      case 9: out->AppendChar(uint8_t(XlsLocaleMonthName(dt.month)[0])); break;
      case 10: out->AppendCString(XlsLocaleMonthName(dt.month)); break;
      case 11: out->AppendCString(XlsLocaleMonthAbbrev(dt.month)); break;
      case 12: AppendPadded(out, dt.month, 2); break;
      case 13: AppendPadded(out, dt.month, 1); break;
      case 14: out->AppendCString(XlsLocaleDayName((dt.weekday + 6) % 7)); break;
      case 15: out->AppendCString(XlsLocaleDayAbbrev((dt.weekday + 6) % 7)); break;
      case 16: AppendPadded(out, dt.day, 2); break;
      case 17: AppendPadded(out, dt.day, 1); break;
      case 18: AppendPadded(out, dt.year, 4); break;
      case 19:
        if (format && format->fourDigitYear)
          AppendPadded(out, dt.year, 4);
        else
          AppendPadded(out, dt.year % 100, 2);
        break;
      case kNumTokHour2:
      case kNumTokHour1: {
        uint16_t twelve = operand();
        int32_t minimum = tok == kNumTokHour2 ? 2 : 1;
        if (s->elapsedUnit == 1)
          AppendPadded(out, dt.TotalHours(), minimum);
        else
          AppendPadded(out, twelve ? dt.hour12 : dt.hour, minimum);
        break;
      }
      case kNumTokMinute2:
      case kNumTokMinute1: {
        int32_t minimum = tok == kNumTokMinute2 ? 2 : 1;
        AppendPadded(out, s->elapsedUnit == 2 ? dt.TotalMinutes() : dt.minute, minimum);
        break;
      }
      case kNumTokSecond2:
      case kNumTokSecond1: {
        if (s->elapsedUnit == 3) {
          int32_t at = out->length;
          w.a.AppendText15(dt.TotalSeconds(), out, 1);
          if (out->length - at < 2) out->InsertChar('0', at);
        } else {
          AppendPadded(out, dt.second, tok == kNumTokSecond2 ? 2 : 1);
        }
        if (s->scaling > 0) {
          out->AppendChar(locale->decimalSeparator);
          AppendPadded(out, dt.fraction, s->scaling);
        }
        break;
      }
      case 26:
      case 27:
      case 28: {
        int32_t n = operand();
        if (n > len - i) n = len - i;
        int32_t slash = -1;
        for (int32_t k = 0; k < n; k++)
          if (t[i + k] == '/') {
            slash = k;
            break;
          }
        if (slash >= 0) {
          if (dt.hour < 12)
            out->AppendRange(t, i, slash);
          else
            out->AppendRange(t, i + slash + 1, n - slash - 1);
        }
        i += n;
        break;
      }
      case kNumTokLiteral: out->AppendChar(operand()); break;
      case kNumTokQuoted: writeTextRun(); break;
      case kNumTokText: XlsCellWriteText(cell, out, 1); break;
      case kNumTokFill:
        out->fillCharacter = operand();
        out->fillPosition = out->length;
        break;
      case kNumTokSpace: out->AddWidthMark(operand(), out->length); break;
      case kNumTokDateSep: out->AppendChar(locale->dateSeparator); break;
      case kNumTokTimeSep: out->AppendChar(locale->timeSeparator); break;
      case kNumTokCurrencyText:
        writeTextRun();
        operand();  // the LCID
        break;
      default: break;
    }
  }
  return 1;
}

// ---- cell display text ----------------------------------------------------

NumFormat* XlsCellNumFormat(Cell* cell) {
  XlsDocument* doc = g_CurrentXlsDocument;
  if (!doc || !cell) return nullptr;
  int32_t x = cell->GetXf();
  if (x < 0 || x >= doc->cellFormats.Count()) return nullptr;
  XlsCellFormat* xf = doc->cellFormats.At(x);
  if (!xf) return nullptr;
  int32_t f = xf->formatIndex;
  if (f < 0 || f >= doc->numFormats.Count()) return nullptr;
  return doc->numFormats.At(f);
}

int32_t XlsFormatCellText(Cell* cell, XlsRichString* out, NumFormatReader* tokens) {
  NumFormat* format = XlsCellNumFormat(cell);
  if (format) return NumFormatApply(format, tokens, cell, out);
  cell->CellText(out);
  return 1;
}

void XlsCellWriteText(Cell* cell, WideTextBuilder* out, int32_t localeFlag) {
  switch (cell->type) {
    case kCellNumber: {
      NumFormatWorkspace& w = TheWorkspace();
      w.b.AppendText15(cell->GetNumber(), out, localeFlag);
      break;
    }
    case kCellString:
      if (cell->string) out->Append(*cell->string);
      break;
    case kCellBoolean: out->AppendCString(cell->value != 0 ? "TRUE" : "FALSE"); break;
    case kCellError: out->AppendCString(XlsLocaleErrorText(int16_t(cell->value))); break;
    default: break;
  }
}

void XlsCellText(Cell* cell, WideTextBuilder* out) {
  out->Clear();
  XlsCellWriteText(cell, out, 1);
}

void XlsNumberTextAppend(double value, WideTextBuilder* out, int32_t localeFlag) {
  TheWorkspace().b.AppendText15(value, out, localeFlag);
}

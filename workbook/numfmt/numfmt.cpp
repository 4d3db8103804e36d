/*
 * Compiles a number-format code into sections of 16-bit tokens, each with a kind, a condition, a
 * colour and placeholder counts. NumFormat::Compile resets the four sections, compiles them in
 * turn from one shared reader, then fills in the conditions the code left out and may append a
 * General section. Within a section, SectionCompiler looks at the next character and hands it to a
 * handler that consumes input, emits tokens and may settle the kind; a clash of kinds fails the
 * whole compile. A failed code can be kept as invalid text. Init has to run before the first
 * compile.
 */
#include "workbook/numfmt/numfmt.h"

#include <cstring>

#include "workbook/numfmt/numfmt_locale.h"

namespace {

const char* const kColourNames[9] = {"Black", "Blue", "Cyan", "Green", "Magenta", "Red", "White", "Yellow", "Color"};
// Tried in order, so the longer spellings come first; otherwise "mmmm" would be taken as a shorter
// month code. The position also selects the entry of kDateTokens, where "yyyy" and "yyy" share
// token 18 and "yy" and "y" share 19.
const char* const kDateKeywords[13] = {"mmmmm", "mmmm", "mmm", "mm", "m", "dddd", "ddd",
                                       "dd",    "d",    "yyyy", "yyy", "yy", "y"};
const uint16_t kDateTokens[13] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 18, 19, 19};
// The index is stored as the section's condition, so the order has to match kNumCondLe to
// kNumCondGt. "<=", ">=" and "<>" stand before "<" and ">" because the list is tried from the
// front.
const char* const kConditions[6] = {"<=", ">=", "<>", "<", "=", ">"};
// Entry i becomes token kNumTokHour2 + i: "hh" gives 20 and "s" gives 25.
const char* const kElapsed[6] = {"hh", "h", "mm", "m", "ss", "s"};

bool IsNumericKind(int16_t k) {
  return k == kNumKindNumber || k == kNumKindCurrency || k == kNumKindPercent || k == kNumKindFraction ||
         k == kNumKindScientific;
}

struct Separators {
  uint16_t decimal, thousands, date, time, escape;
};

// Any bit in 0xFF00 selects the fixed separators and a backslash escape; without one they come
// from the current locale. The currency symbol and the keywords do not depend on these flags.
Separators SeparatorsFor(int32_t flags) {
  if (flags & 0xFF00) return {'.', ',', '/', ':', '\\'};
  const XlsLocale* l = NumFormatCurrentLocale();
  return {l->decimalSeparator, l->thousandsSeparator, l->dateSeparator, l->timeSeparator, NumFormatEscapeChar()};
}

// One section's compile.
class SectionCompiler {
 public:
  SectionCompiler(NumFormatSection* s, NumFormatReader* r, int32_t flags)
      : s_(s), r_(r), flags_(flags), sep_(SeparatorsFor(flags)) {}

  // Stops in front of the ';' and leaves it for Compile to step over. When a handler returns false
  // the reader stays where the handler left it, and Compile reports its error position from there.
  bool Run() {
    for (;;) {
      if (r_->AtEnd()) return End();
      uint16_t u = r_->Peek();
      if (u > 0xFF) {
        if (u >= 0x2000 && u <= 0x7FFF) {
          r_->Advance();
          Emit2(kNumTokLiteral, u);
          continue;
        }
        // Any other unit outside Latin-1 ends the section as a ';' would.
        return End();
      }
      if (u == ';') return End();
      bool ok;
      switch (u) {
        case '0':
        case '#':
        case '?': ok = Placeholder(u); break;
        case '%': ok = Percent(); break;
        case '/': ok = Slash(); break;
        case 'E':
        case 'e': ok = Exponent(u); break;
        case '@': ok = TextPlaceholder(); break;
        case '*': ok = FillOrSpace(kNumTokFill); break;
        case '_': ok = FillOrSpace(kNumTokSpace); break;
        case '"': ok = Quoted(); break;
        case '[': ok = Bracket(); break;
        default: ok = Other(); break;
      }
      if (!ok) return false;
    }
  }

 private:
  void Emit(uint16_t t) { s_->tokens.AppendChar(t); }
  void Emit2(uint16_t t, uint16_t operand) {
    Emit(t);
    Emit(operand);
  }

  // Closes the token string. A fraction without a denominator is refused, and a section holding
  // just a condition or colour, such as "[Red]", becomes General.
  bool End() {
    if (s_->kind == kNumKindFraction && s_->parts[2].count == 0) return false;
    if (s_->tokens.length == 0 && (s_->hasCondition || s_->colourGiven)) {
      s_->kind = kNumKindGeneral;
      Emit(kNumTokGeneral);
    }
    Emit(kNumTokEnd);
    // These two kinds show the value unscaled, so a percent sign or trailing thousands separator
    // in them prints or is swallowed without changing the number.
    if (s_->kind == kNumKindFraction || s_->kind == kNumKindScientific) s_->scaling = 0;
    return true;
  }

  bool MakeNumeric() {
    if (s_->kind == kNumKindUnset) s_->kind = kNumKindNumber;
    return IsNumericKind(s_->kind);
  }

  bool Literal() {
    uint16_t u = r_->Next();
    Emit2(kNumTokLiteral, u);
    return true;
  }

  // Counts the placeholder for the current part and stores the part number as the token's operand.
  // In a denominator, '0' and '#' are refused once a '?' has been seen: "?/0?" compiles and "?/?0"
  // does not. After a fixed denominator the character is plain text.
  bool Placeholder(uint16_t u) {
    if (s_->fixedDenominator != 0) return Literal();
    if (!MakeNumeric()) return false;
    if (s_->kind == kNumKindFraction && part_ == 2) {
      if (s_->parts[2].count == 0 && u == '?') s_->parts[2].leftAligned = 1;
      if (u != '?' && denominatorQuestion_) return false;
      if (u == '?') denominatorQuestion_ = true;
    }
    r_->Advance();
    Emit2(u == '0' ? kNumTokZero : u == '#' ? kNumTokHash : kNumTokQuestion, uint16_t(part_));
    s_->parts[part_].count++;
    return true;
  }

  bool Percent() {
    if (s_->kind == kNumKindUnset || s_->kind == kNumKindNumber)
      s_->kind = kNumKindPercent;
    else if (!IsNumericKind(s_->kind))
      return false;
    r_->Advance();
    // The formatter multiplies by ten to the power of -scaling, so one sign (-2) turns 0.25 into
    // 25 and two signs (-4) turn it into 2500.
    s_->scaling -= 2;
    Emit(kNumTokPercent);
    return true;
  }

  // A fraction bar is recognised just in a plain number section with no decimal point or exponent
  // so far; elsewhere the slash goes to Other as a date separator or literal.
  bool Slash() {
    if (s_->kind != kNumKindNumber || decimalSeen_ || exponentSeen_) return Other();
    int32_t slashAt = r_->position;
    r_->Advance();
    Emit(kNumTokFraction);
    s_->kind = kNumKindFraction;
    // The placeholders right before the bar are the numerator.
    int32_t moved = 0;
    for (int32_t p = slashAt - 1; p >= 0; --p) {
      uint16_t c = r_->CharAt(p);
      if (c != '0' && c != '#' && c != '?') break;
      ++moved;
    }
    uint16_t* t = s_->tokens.Units();
    int32_t len = s_->tokens.length - 1;  // before the bar token
    // A placeholder takes two units, token and part, so the walk back goes in steps of two. For "#
    // ?/?" the units before the bar are 2,0,29,' ',3,0: one source character counts, and the last
    // 0 becomes 1. The token test stops at an escaped "\?", which looks like a placeholder in the
    // source but was stored as a literal.
    for (int32_t j = 1; j <= moved && len - 2 * j >= 0; j++) {
      uint16_t tok = t[len - 2 * j];
      if (tok < kNumTokZero || tok > kNumTokQuestion || t[len - 2 * j + 1] != 0) break;
      t[len - 2 * j + 1] = 1;
      s_->parts[0].count--;
      s_->parts[1].count++;
    }
    part_ = 2;
    return true;
  }

  bool Exponent(uint16_t u) {
    if (!MakeNumeric()) return false;
    s_->kind = kNumKindScientific;
    r_->Advance();
    uint16_t sign = r_->Peek();
    if (sign != '+' && sign != '-') return false;
    r_->Advance();
    // Operand bits: 1 for a lower-case letter, 2 for a '+'. "e+" gives 3 and "E-" gives 0.
    Emit2(kNumTokExponent, uint16_t((u == 'e' ? 1 : 0) | (sign == '+' ? 2 : 0)));
    part_ = 2;
    exponentSeen_ = true;
    return true;
  }

  bool TextPlaceholder() {
    if (s_->kind == kNumKindUnset) s_->kind = kNumKindText;
    if (s_->kind != kNumKindText) return false;
    // A condition compares numbers, so "[>5]@" fails. kNumCondAlways is let through because
    // Compile presets it on the third and fourth sections.
    if (s_->condition != kNumCondNone && s_->condition != kNumCondAlways) return false;
    r_->Advance();
    Emit(kNumTokText);
    return true;
  }

  bool FillOrSpace(uint16_t token) {
    if (token == kNumTokFill) {
      if (s_->fillGiven) return false;
      s_->fillGiven = 1;
    }
    r_->Advance();
    // The next character is the operand whatever it is, even a ';', so it has to exist. A second
    // fill in the same section is refused.
    if (r_->AtEnd()) return false;
    Emit2(token, r_->Next());
    return true;
  }

  bool Quoted() {
    const char* currency = NumFormatCurrentLocale()->currencySymbol;
    int32_t n = int32_t(std::strlen(currency));
    // Quoted text that is exactly the locale's currency symbol counts as the symbol itself and
    // makes the section currency. The closing quote is tested first, so a longer text that merely
    // starts with the symbol stays quoted text.
    bool isCurrency = n > 0 && r_->PeekAt(1 + n) == '"';
    for (int32_t i = 0; i < n && isCurrency; i++)
      if (r_->PeekAt(1 + i) != uint8_t(currency[i])) isCurrency = false;
    if (isCurrency) {
      if (!MakeCurrency()) return false;
      r_->Skip(n + 2);
      Emit(kNumTokCurrency);
      return true;
    }
    r_->Advance();
    int32_t start = r_->position;
    int32_t close = r_->FindChar('"');
    if (close < 0) return false;
    // Stored as token, length, then the characters; the formatter relies on the length to find the
    // next token.
    Emit2(kNumTokQuoted, uint16_t(close - start));
    for (int32_t i = start; i < close; i++) Emit(r_->CharAt(i));
    r_->position = close + 1;
    return true;
  }

  bool MakeCurrency() {
    if (s_->kind == kNumKindUnset || IsNumericKind(s_->kind)) {
      s_->kind = kNumKindCurrency;
      return true;
    }
    return false;
  }

  bool Bracket() {
    r_->Advance();
    if (r_->Peek() == '$') {
      r_->Advance();
      if (!MakeCurrency()) return false;
      int32_t start = r_->position;
      int32_t close = r_->FindChar(']');
      if (close < 0) return false;
      int32_t end = start;
      while (end < close && r_->CharAt(end) != '-') ++end;
      // Stored as token, length, text and language code. The code is emitted even when absent (as
      // 0), because the formatter skips one operand after the text. "[$kr-41D]" gives length 2,
      // "kr" and 0x41D.
      Emit2(kNumTokCurrencyText, uint16_t(end - start));
      for (int32_t i = start; i < end; i++) Emit(r_->CharAt(i));
      r_->position = end;
      uint16_t lcid = 0;
      if (r_->MatchChar('-') && r_->ReadHexInRange(0, 0xFFFF)) lcid = uint16_t(r_->integer);
      Emit(lcid);
      return CloseBracket();
    }
    for (int32_t i = 0; i < 6; i++) {
      if (!r_->MatchWord(kConditions[i])) continue;
      // Fails on a second condition, and also on a first one in the third or fourth section, where
      // Compile has already set kNumCondAlways.
      if (s_->condition != kNumCondNone) return false;
      s_->condition = int16_t(i);
      s_->hasCondition = 1;
      if (r_->ReadNumberLocale(flags_)) s_->conditionValue = r_->number;
      return CloseBracket();
    }
    for (int32_t i = 0; i < 9; i++) {
      // "Color" takes its number right after the name.
      if (!(i == 8 ? r_->MatchKeyword(kColourNames[i]) : r_->MatchWord(kColourNames[i]))) continue;
      if (s_->colourGiven) return false;
      s_->colourGiven = 1;
      s_->colourIndex = int16_t(i);
      if (i == 8) {
        int32_t n = 1;
        // A bare "Color" means number 1. The number is kept zero-based, so 1 to 56 is stored as 0
        // to 55.
        if (r_->ReadInt()) n = r_->integer;
        if (n < 1 || n > 56) return false;
        s_->colourNumber = n - 1;
      }
      return CloseBracket();
    }
    for (int32_t i = 0; i < 6; i++) {
      if (!r_->MatchKeyword(kElapsed[i])) continue;
      if (s_->kind == kNumKindUnset || s_->kind == kNumKindDate) s_->kind = kNumKindTime;
      if (s_->kind != kNumKindTime) return false;
      uint16_t token = uint16_t(kNumTokHour2 + i);
      Emit(token);
      if (i < 2) {
        s_->elapsedUnit = 1;
        // An hour token carries a 12-hour flag as its operand. Its place is remembered so that a
        // later AM/PM code can set it.
        Emit(0);
        hourFlagAt_ = s_->tokens.length - 1;
      } else {
        s_->elapsedUnit = i < 4 ? 2 : 3;
      }
      s_->hasTimeCode = 1;
      lastKeyword_ = token;
      return CloseBracket();
    }
    return false;
  }

  // Skips whatever is left inside the bracket, so text after a recognised entry is ignored; a
  // missing ']' fails.
  bool CloseBracket() {
    int32_t close = r_->FindChar(']');
    if (close < 0) return false;
    r_->position = close + 1;
    return true;
  }

  bool Other() {
    uint16_t u = r_->Peek();
    // A digit from 1 to 9 after the bar starts a fixed denominator. "# ?/16" stores 16 and emits
    // two '?' tokens for part 2, so the formatter writes the denominator through the ordinary
    // placeholder path.
    if (s_->kind == kNumKindFraction && s_->fixedDenominator == 0 && u >= '1' && u <= '9') {
      if (part_ != 2 || s_->parts[2].count != 0) return false;
      s_->parts[2].leftAligned = 1;
      int32_t start = r_->position;
      if (!r_->ReadInt()) return false;
      s_->fixedDenominator = r_->integer;
      int32_t digits = r_->position - start;
      s_->parts[2].count = digits;
      for (int32_t i = 0; i < digits; i++) Emit2(kNumTokQuestion, 2);
      return true;
    }
    if (u == sep_.escape) {
      r_->Advance();
      if (r_->AtEnd()) return false;
      Emit2(kNumTokLiteral, r_->Next());
      return true;
    }
    // The separator counts as one only after a date code has been seen; before that it ends up as
    // a literal. The time separator works the same way.
    if (u == sep_.date && s_->hasDateCode) {
      r_->Advance();
      Emit(kNumTokDateSep);
      return true;
    }
    if (u == sep_.time && s_->hasTimeCode) {
      r_->Advance();
      Emit(kNumTokTimeSep);
      return true;
    }
    if (u == sep_.decimal) {
      r_->Advance();
      Emit(kNumTokDecimal);
      // Every decimal separator is written out, but just the first one moves the placeholders that
      // follow to part 1. That part is filled from the left, since its first digit belongs next to
      // the point.
      if (!decimalSeen_) {
        part_ = 1;
        s_->parts[1].leftAligned = 1;
      }
      decimalSeen_ = true;
      return true;
    }
    if (u == sep_.thousands) {
      // Between placeholders the separator turns on grouping, as in "#,##0". After the last
      // placeholder each one divides by a thousand: "0,," gives scaling 6, so 5000000 shows as 5.
      // Anywhere else it is a literal.
      uint16_t before = r_->PeekAt(-1);
      if (before == '0' || before == '#') {
        uint16_t after = r_->PeekAt(1);
        r_->Advance();
        if (after == '0' || after == '#') {
          s_->parts[0].grouping = 1;
        } else {
          s_->scaling += 3;
          while (r_->Peek() == sep_.thousands) {
            r_->Advance();
            s_->scaling += 3;
          }
        }
        return true;
      }
      return Literal();
    }
    return Keywords();
  }

  bool Keywords() {
    const XlsLocale* locale = NumFormatCurrentLocale();
    WideTextBuilder currency;
    currency.Init();
    currency.AppendCString(locale->currencySymbol);
    bool isCurrency = r_->MatchText(currency);
    currency.Destroy();
    if (isCurrency) {
      if (!MakeCurrency()) return false;
      Emit(kNumTokCurrency);
      return true;
    }
    if (r_->MatchKeyword(NumFormatGeneralKeyword())) {
      if (s_->kind != kNumKindUnset) return false;
      s_->kind = kNumKindGeneral;
      Emit(kNumTokGeneral);
      return true;
    }
    for (int32_t i = 0; i < 13; i++) {
      if (!r_->MatchKeyword(kDateKeywords[i])) continue;
      uint16_t token = kDateTokens[i];
      // "mm" and "m" mean minutes right after an hour code, or in front of a time separator or
      // seconds: "h:mm" and "mm:ss" hold minutes, "d/mm" a month. The reader goes back so that the
      // time keywords can match the same text.
      if ((token == 12 || token == 13) &&
          (lastKeyword_ == kNumTokHour2 || lastKeyword_ == kNumTokHour1 || r_->Peek() == sep_.time ||
           r_->Peek() == 's' || r_->Peek() == 'S')) {
        r_->BackToMark();
        break;  // a minute: the time keywords below
      }
      // Currency gives way to a date because a bracket with just a language code, as in "[$-409]d
      // mmm", has already made the section currency.
      if (s_->kind == kNumKindUnset || s_->kind == kNumKindCurrency) s_->kind = kNumKindDate;
      if (s_->kind != kNumKindDate && s_->kind != kNumKindTime) return false;
      s_->hasDateCode = 1;
      Emit(token);
      lastKeyword_ = token;
      return true;
    }
    for (int32_t i = 0; i < 9; i++) {
      if (!r_->MatchKeyword(NumFormatTimeKeyword(i))) continue;
      if (s_->kind == kNumKindUnset || s_->kind == kNumKindDate) {
        s_->kind = kNumKindTime;
        s_->elapsedUnit = 0;
      }
      if (s_->kind != kNumKindTime) return false;
      s_->hasTimeCode = 1;
      uint16_t token = uint16_t(i < 6 ? kNumTokHour2 + i : kNumTokAmPm + (i - 6));
      Emit(token);
      lastKeyword_ = token;
      if (i < 2) {
        // An hour after the AM/PM code counts on the 12-hour clock as well.
        Emit(amPmSeen_ ? 1 : 0);
        hourFlagAt_ = s_->tokens.length - 1;
      } else if (i == 4 || i == 5) {
        // Zeros after the seconds set the number of fractional digits, up to three: "ss.00" gives
        // scaling 2. In a time section scaling holds this count and not a power of ten for the
        // value.
        if (r_->Peek() == sep_.decimal && r_->PeekAt(1) == '0') {
          r_->Skip(2);
          s_->scaling = 1;
          for (int k = 0; k < 2 && r_->Peek() == '0'; k++) {
            r_->Advance();
            s_->scaling++;
          }
        }
      } else if (i >= 6) {
        const char* k = NumFormatTimeKeyword(i);
        int32_t n = int32_t(std::strlen(k));
        Emit(uint16_t(n));
        for (int32_t j = 0; j < n; j++) Emit(uint8_t(k[j]));
        // The hour usually comes before the AM/PM code, so the flag of the latest hour is set
        // afterwards. In "h:mm AM/PM" the hour's operand goes from 0 to 1.
        if (hourFlagAt_ >= 0) s_->tokens.Units()[hourFlagAt_] = 1;
        amPmSeen_ = true;
      }
      return true;
    }
    return Literal();
  }

  NumFormatSection* s_;
  NumFormatReader* r_;
  int32_t flags_;
  Separators sep_;
  // The part new placeholders belong to: 0 for whole digits, 1 for decimals, 2 for the exponent or
  // denominator. A numerator is first counted in part 0 and moved to part 1 at the bar.
  int32_t part_ = 0;
  int32_t hourFlagAt_ = -1;
  bool amPmSeen_ = false;
  uint16_t lastKeyword_ = kNumTokEnd;
  bool decimalSeen_ = false;
  bool exponentSeen_ = false;
  bool denominatorQuestion_ = false;
};

}  // namespace

const char* NumFormatColourName(int32_t i) { return i >= 0 && i < 9 ? kColourNames[i] : ""; }

// Needs an initialised token builder, of which it resets the length. Colour index 9 lies past the
// last name and stands for no colour.
void NumFormatSection::ResetState() {
  tokens.length = 0;
  kind = kNumKindUnset;
  elapsedUnit = 0;
  condition = kNumCondNone;
  conditionValue = 0;
  fillGiven = colourGiven = hasDateCode = hasTimeCode = hasCondition = 0;
  colourIndex = 9;
  colourNumber = 0;
  scaling = 0;
  fixedDenominator = 0;
  for (auto& p : parts) p = {0, 0, 0};
}

// Adds to the section as it stands, so the caller has to reset it first and set any preset
// condition.
bool NumFormatCompileSection(NumFormatSection* section, NumFormatReader* reader, int32_t flags) {
  SectionCompiler c(section, reader, flags);
  return c.Run();
}

void NumFormat::Init(int32_t id, uint8_t builtInFlag) {
  builtIn = builtInFlag;
  fourDigitYear = 0;
  currencyFlag = 0;
  invalidText = nullptr;
  identifier = id;
  sectionCount = 0;
  for (auto& s : sections) {
    s.tokens.Init();
    s.ResetState();
  }
}

void NumFormat::Destroy() {
  if (invalidText) {
    invalidText->Destroy();
    MemFree(invalidText);
    invalidText = nullptr;
  }
  for (auto& s : sections) s.tokens.Destroy();
}

namespace {

// Leaves hasCondition alone, so the later tests in Compile still see which conditions the code
// itself gave.
void SetCondition(NumFormatSection* s, int16_t condition) {
  s->condition = condition;
  s->conditionValue = 0;
}

}  // namespace

bool NumFormat::Compile(NumFormatReader* reader, int32_t* errorPosition, int32_t flags) {
  for (auto& s : sections) s.ResetState();
  if (invalidText) {
    invalidText->Destroy();
    MemFree(invalidText);
    invalidText = nullptr;
  }
  sectionCount = 0;
  auto fail = [&]() {
    if (errorPosition) *errorPosition = reader->position - 1;
    return false;
  };
  int32_t last = 0;
  for (int32_t i = 0; i < 4; i++) {
    if (i >= 2) sections[i].condition = kNumCondAlways;
    if (!NumFormatCompileSection(&sections[i], reader, flags)) return fail();
    last = i;
    if (reader->AtEnd()) break;
    // A text section has to be the last one, so "@;0" fails, as does anything after a fourth
    // section.
    if (sections[i].kind == kNumKindText || i == 3) return fail();
    reader->Advance();  // the ';'
  }
  // Reloads the reader with the General keyword, so the original code is no longer in it
  // afterwards.
  auto appendGeneral = [&](int32_t k) {
    if (k > 3) return true;
    reader->SetCString(NumFormatGeneralKeyword());
    sections[k].condition = kNumCondAlways;
    if (!NumFormatCompileSection(&sections[k], reader, flags)) return false;
    if (k > last) last = k;
    return true;
  };
  int32_t n = last;
  NumFormatSection* s = sections;
  bool asOne = n == 1;
  // One section without a condition takes every number. With one, as in "[>5]0", a General section
  // is added for the numbers that do not meet it.
  if (n == 0) {
    if (!s[0].hasCondition) {
      s[0].condition = kNumCondAlways;
    } else if (!appendGeneral(1)) {
      return fail();
    }
  }
  if (n == 3) {
    if (s[3].kind == kNumKindUnset) s[3].kind = kNumKindText;
    if (s[3].kind != kNumKindText && s[3].kind != kNumKindGeneral) return fail();
  }
  // With three number sections the defaults are above zero, below zero and the rest. In "0;-0;@"
  // the third is text, so the first two share the numbers as in a two-section code.
  if (n == 2 || n == 3) {
    if (s[2].kind != kNumKindText) {
      if (!s[0].hasCondition) SetCondition(&s[0], kNumCondGt);
      if (!s[1].hasCondition) SetCondition(&s[1], kNumCondLt);
    } else {
      asOne = true;
    }
  }
  // Two number sections split at zero, so 0 uses the first. If both bring a condition, as in
  // "[<1]0;[<5]0.0", an added General section catches 5 and above.
  if (asOne) {
    if (!s[0].hasCondition && !s[1].hasCondition) {
      SetCondition(&s[0], kNumCondGe);
      SetCondition(&s[1], kNumCondLt);
    } else {
      if (!s[0].hasCondition) SetCondition(&s[0], kNumCondGt);
      if (!s[1].hasCondition) {
        if (s[0].condition == kNumCondGe && s[0].conditionValue == 0)
          SetCondition(&s[1], kNumCondLt);
        else
          s[1].condition = kNumCondAlways;
      } else if (s[1].condition != kNumCondAlways && !appendGeneral(n + 1)) {
        return fail();
      }
    }
  }
  for (int32_t i = 0; i <= last; i++)
    if (sections[i].kind == kNumKindUnset) sections[i].kind = kNumKindNumber;
  sectionCount = last + 1;
  return true;
}

bool NumFormat::CompileText(NumFormatReader* reader, const WideTextBuilder& text, int32_t* errorPosition,
                            int32_t flags) {
  reader->SetText(text);
  return Compile(reader, errorPosition, flags);
}

void NumFormat::SetInvalidText(NumFormatReader* reader) {
  reader->Rewind();
  EngineString rest;
  reader->RestAsString(&rest);
  if (!invalidText) {
    // Comes from MemAlloc with placement new, so it has to be released with Destroy and MemFree,
    // as Destroy and Compile do, and not with delete.
    invalidText = static_cast<WideTextBuilder*>(MemAlloc(sizeof(WideTextBuilder)));
    new (invalidText) WideTextBuilder();
    invalidText->Init();
  }
  invalidText->AssignStringRef(&rest);
  StrRelease(&rest);
}

bool NumFormat::CompileOrKeep(NumFormatReader* reader, int32_t flags) {
  // The code is copied first: appending a General section reloads the reader.
  NumFormatReader code;
  code.Init();
  code.SetUnits(reinterpret_cast<const uint16_t*>(reader->Data()) , reader->length);
  code.position = reader->position;
  bool ok = Compile(reader, nullptr, flags);
  if (!ok) SetInvalidText(&code);
  code.Destroy();
  return ok;
}

// Returns a format even when the code does not compile; the code is then its invalid text. The
// caller owns the result and releases it with NumFormatDelete.
NumFormat* NumFormatFromCString(int32_t identifier, uint8_t builtInFlag, const char* code) {
  auto* f = new NumFormat;
  f->Init(identifier, builtInFlag);
  NumFormatReader reader;
  reader.Init();
  reader.SetCString(code);
  f->CompileOrKeep(&reader, 0x300);
  reader.Destroy();
  return f;
}

void NumFormatDelete(NumFormat* format) {
  if (!format) return;
  format->Destroy();
  delete format;
}

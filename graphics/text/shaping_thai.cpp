// Thai stacking, advances and mark offsets; Vietnamese tone composition.
#include "graphics/text/shaping.h"
#include "graphics/text/shaping_tables.h"

namespace {

constexpr uint16_t kSaraAm = 0x0E33;

bool InRange(uint16_t c, uint16_t first, uint16_t last) { return c >= first && c <= last; }
bool IsConsonant(uint16_t c) { return InRange(c, 0x0E01, 0x0E2E); }
bool IsToneMark(uint16_t c) { return InRange(c, 0x0E48, 0x0E4B); }
// ThaiMarkPosition moves upper marks left after these letters.
bool IsTallConsonant(uint16_t c) { return c == 0x0E1B || c == 0x0E1D || c == 0x0E1F; }
bool IsNonSpacing(int32_t cls) {
  return cls == kThaiUpperMark || cls == kThaiUpperVowel || cls == kThaiLowerVowel;
}
int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

int32_t ThaiCharClass(uint16_t c) {
  if (InRange(c, 0x0001, 0x001F) || c == 0x007F || c == 0x2026 || c == 0x20AC) return kThaiControl;
  if (InRange(c, 0x0E47, 0x0E4D)) return kThaiUpperMark;
  if (c == 0x0E31 || InRange(c, 0x0E34, 0x0E37) || c == 0x0E4E) return kThaiUpperVowel;
  if (InRange(c, 0x0E38, 0x0E3A)) return kThaiLowerVowel;
  return kThaiSpacing;
}

// Tells whether c stacks on p. A consonant takes vowels and marks, a vowel only some marks, and a
// tone mark as p takes nothing, so a further mark gets its own advance.
int ThaiCanCombine(uint16_t p, uint16_t c) {
  if (!IsThai(p)) return 0;
  if (IsConsonant(p))
    return (c == 0x0E31 || InRange(c, 0x0E34, 0x0E3A) || InRange(c, 0x0E47, 0x0E4E)) ? 1 : 0;
  if (p == 0x0E34 || p == 0x0E38) return InRange(c, 0x0E48, 0x0E4D) ? 1 : 0;
  if (p == 0x0E31 || p == 0x0E36 || p == 0x0E39) return IsToneMark(c) ? 1 : 0;
  if (p == 0x0E35 || p == 0x0E37) return (IsToneMark(c) || c == 0x0E47) ? 1 : 0;
  return 0;
}

int32_t ThaiCharAdvance(uint16_t p, uint16_t c, int32_t w) {
  if (c == 0) return 0;
  // A width below 1 means not measured yet; ThaiTextWidth passes 0 for this reason.
  if (w < 1) w = ShapingCharWidth(c);
  if (IsNonSpacing(ThaiCharClass(c))) {
    if (ThaiCanCombine(p, c)) return 0;
    int32_t quarter = ShapingFontSize() / 4;
    // A mark with nothing to stand on still gets room: at size 16 and width 3 it advances 4.
    return quarter > Abs(w) ? quarter : Abs(w);
  }
  // Gives up the third that ThaiMarkPosition shifts the glyph left by: a width of 12 advances 8
  // and is drawn 4 to the left.
  if (c == kSaraAm && (IsConsonant(p) || IsToneMark(p))) return w - w / 3;
  return w;
}

int16_t ThaiTextWidth(const EngineString* text, int32_t n) {
  if (!text || !text->header || n <= 0) return 0;
  int16_t total = 0;
  uint16_t previous = 0;
  for (int32_t i = 0; i < n; ++i) {
    uint16_t c = StrCharAt(text, uint32_t(i));
    total = int16_t(total + ThaiCharAdvance(previous, c, 0));
    previous = c;
  }
  return total;
}

// The result is a horizontal shift that the caller adds to dx. A negative dy raises the glyph.
int32_t ThaiMarkPosition(const EngineString* text, int32_t i, int32_t* dx, int32_t* dy) {
  *dx = *dy = 0;
  if (!text || !text->header || i < 0 || i >= StrLength(text)) return 0;
  uint16_t c = StrCharAt(text, uint32_t(i));
  if (!IsThai(c)) return 0;
  uint16_t p = i > 0 ? StrCharAt(text, uint32_t(i - 1)) : 0;
  uint16_t n = StrCharAt(text, uint32_t(i + 1));  // 0 at the end
  int32_t s = ShapingFontSize();
  int32_t m = ShapingCharWidth(c);
  int32_t t = ThaiCharClass(c);
  bool k = ThaiCanCombine(p, c) != 0;
  int32_t shift = 0;
  if (k) {
    // A combined mark has no advance and the pen already stands after the base, so the glyph goes
    // back by its own width.
    shift = -m;  // back over the base
    if (n == kSaraAm && InRange(c, 0x0E47, 0x0E4D)) *dy = -(s / 4);
  } else if (c == kSaraAm && (IsConsonant(p) || IsToneMark(p))) {
    shift = -(m / 3);
  }
  if ((t == kThaiUpperMark || t == kThaiUpperVowel) && IsTallConsonant(p)) {
    *dx = -(s / 6);
  } else if (t == kThaiUpperVowel || t == kThaiLowerVowel || (t == kThaiUpperMark && !k)) {
    *dx = (IsNonSpacing(ThaiCharClass(p)) && m < s / 4) ? s / 4 : 0;
  } else if (t == kThaiUpperMark) {
    *dx = 0;  // a tone mark above an upper vowel sits higher still
    // Subtracts instead of assigning, so the lift for a following kSaraAm is kept: at size 16 the
    // two add up to -8.
    if (ThaiCharClass(p) == kThaiUpperVowel) *dy -= s / 4;
  }
  return shift;
}

// The second argument is not used. The result is 0 when the base or the mark is not in its table,
// so 0 means no composed letter.
uint16_t VietnameseComposeTone(uint16_t base, uint16_t, uint16_t mark) {
  int b = -1, t = -1;
  for (int i = 0; i < kVietnameseBaseCount; ++i)
    if (kVietnameseBases[i] == base) b = i;
  for (int i = 0; i < kVietnameseMarkCount; ++i)
    if (kVietnameseMarks[i] == mark) t = i;
  return (b < 0 || t < 0) ? 0 : kVietnameseTones[b][t];
}

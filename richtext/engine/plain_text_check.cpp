/*
 * Measures how much of a byte buffer is not CP949 text. PlainTextCheckCp949 first tests the whole
 * buffer as UTF-8, then walks it once, tracking the shift state and counting sequences, and
 * PlainTextMostlyUndecoded turns the counts into a verdict.
 */
#include "richtext/engine/plain_text_check.h"

#include "graphics/text/cp949.h"

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kShiftOut = 0x0E;
constexpr uint8_t kShiftIn = 0x0F;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kAsciiEnd = 0x80;

// The designation of KS X 1001 to G1: ESC $ ) C.
bool IsDesignation(const uint8_t* b, int32_t at, int32_t count) {
  return at + 3 < count && b[at] == kEscape && b[at + 1] == '$' && b[at + 2] == ')' && b[at + 3] == 'C';
}

// The length of a well-formed UTF-8 multi-byte sequence at at, else 0.
int32_t Utf8Length(const uint8_t* b, int32_t at, int32_t count) {
  const uint8_t lead = b[at];
  // C0, C1 and F5 upward begin no valid sequence and give 0.
  int32_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (n == 0 || at + n > count) return 0;
  for (int32_t k = 1; k < n; k++)
    if ((b[at + k] & 0xC0) != 0x80) return 0;
  return n;
}

// Well-formed UTF-8 holding at least one multi-byte sequence.
bool IsUtf8(const uint8_t* b, int32_t count) {
  bool multi = false;
  for (int32_t i = 0; i < count;) {
    if (b[i] < kAsciiEnd) {
      i++;
      continue;
    }
    const int32_t n = Utf8Length(b, i, count);
    if (n == 0) return false;
    multi = true;
    i += n;
  }
  return multi;
}

}  // namespace

PlainTextDecode PlainTextCheckCp949(const uint8_t* b, int32_t count) {
  PlainTextDecode d;
  if (!b || count <= 0) return d;
  d.utf8 = IsUtf8(b, count);
  bool out = false;  // between shift-out and shift-in
  for (int32_t i = 0; i < count;) {
    const uint8_t c = b[i];
    d.sequences++;
    if (IsDesignation(b, i, count)) {
      d.shifted = true;
      i += 4;
      continue;
    }
    if (c == kShiftOut || c == kShiftIn) {
      out = c == kShiftOut;
      i++;
      continue;
    }
    if (out && c >= 0x21 && c < 0x7F) {
      // A KS X 1001 character in 7 bits: no CP949 character.
      d.nonAscii++;
      d.undecoded++;
      // Two bytes form one character; a first byte without a partner in range is counted alone.
      i += i + 1 < count && b[i + 1] >= 0x21 && b[i + 1] < 0x7F ? 2 : 1;
      continue;
    }
    // A line end closes an open shift-out, so a missing shift-in affects the rest of one line at
    // most.
    if (c == kLineFeed || c == kCarriageReturn) out = false;
    if (c < kAsciiEnd) {
      i++;
      continue;
    }
    d.nonAscii++;
    if (d.utf8) {
      d.undecoded++;
      // Never 0 here: IsUtf8 accepted the whole buffer, and the steps above consume ASCII bytes
      // only, so i stands on a lead byte. The bytes EA B0 80 count as one sequence.
      i += Utf8Length(b, i, count);
      continue;
    }
    if (i + 1 < count && Cp949IsDoubleByte(c, b[i + 1])) {
      if (Cp949TableToUnicode(uint16_t(c << 8 | b[i + 1])) == 0) d.undecoded++;
      i += 2;
      continue;
    }
    d.undecoded++;
    i++;
  }
  return d;
}

// More than half must fail: 3 of 5 gives true, 2 of 4 gives false.
bool PlainTextMostlyUndecoded(const PlainTextDecode& d) { return d.nonAscii > 0 && d.undecoded * 2 > d.nonAscii; }

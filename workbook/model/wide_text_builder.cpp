/*
 * Builds 16-bit text in a growable byte array, with edits in place and number output for the
 * formatter. The length counts units in use and is separate from capacity, so appends make room
 * first, write at the end and then advance it. Functions taking an EngineString by value release
 * it, while those taking a pointer leave it to the caller. Growing may move the buffer, so Units()
 * is read again afterwards.
 */
#include "workbook/model/wide_text_builder.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "workbook/numfmt/numfmt_reader.h"

void WideTextBuilder::Init() {
  DynArray::Init();
  length = 0;
  ResizeChars(25);
}

void WideTextBuilder::InitWithCapacity(int32_t n) {
  DynArray::Init();
  length = 0;
  ResizeChars((n > 0 ? n : 0) + 25);
}

void WideTextBuilder::InitFromStringRef(const EngineString* s) {
  DynArray::Init();
  length = 0;
  AssignStringRef(s);
}

void WideTextBuilder::InitFromString(EngineString s) {
  InitFromStringRef(&s);
  StrRelease(&s);
}

void WideTextBuilder::AssignString(EngineString s) {
  AssignStringRef(&s);
  StrRelease(&s);
}

int WideTextBuilder::EqualsString(EngineString s) const {
  int equal = EqualsStringRef(&s);
  StrRelease(&s);
  return equal;
}

void WideTextBuilder::AppendString(EngineString s) {
  AppendStringRef(&s);
  StrRelease(&s);
}

void WideTextBuilder::InitCopy(const WideTextBuilder& other) {
  DynArray::Init();
  length = 0;
  AssignUnits(other.Units(), other.length);
}

void WideTextBuilder::ResizeChars(int32_t chars) { Resize(2 * (chars > 0 ? chars : 0)); }

// Does nothing while the units fit. Otherwise it resizes to length plus the larger of length + n
// and one and a half lengths plus 25: length 10 with n 100 asks for 120 units.
void WideTextBuilder::GrowFor(int32_t n) {
  if (n <= 0 || length + n <= CapacityChars()) return;
  int32_t a = length + n, b = length + length / 2 + 25;
  ResizeChars(length + (a > b ? a : b));
}

void WideTextBuilder::ToString(EngineString* out) const { StrFromUnits(out, Units(), uint32_t(length)); }

void WideTextBuilder::AssignUnits(const uint16_t* units, int32_t n) {
  if (n < 0) n = 0;
  // Fits the buffer exactly to the text, so the next append will have to grow it.
  if (CapacityChars() != n) ResizeChars(n);
  if (n) std::memmove(Units(), units, size_t(n) * 2);
  length = n;
}

void WideTextBuilder::AssignStringRef(const EngineString* s) {
  if (!s || !s->header) {
    length = 0;
    return;
  }
  AssignUnits(StrData(s), StrLength(s));
}

void WideTextBuilder::AssignChar(uint16_t unit) {
  if (CapacityChars() != 1) ResizeChars(1);
  Units()[0] = unit;
  length = 1;
}

void WideTextBuilder::Reserve(int32_t n) {
  if (n > 0 && CapacityChars() < length + n) ResizeChars(length + n);
}

uint16_t WideTextBuilder::CharAt(int32_t n) const { return n >= 0 && n < length ? Units()[n] : 0; }

// Gives 0 for empty text and for a unit above 0xFF. Units from 0x80 to 0xFF come out negative:
// 0xE9 gives -23.
int8_t WideTextBuilder::LastChar() const {
  if (length == 0) return 0;
  uint16_t u = Units()[length - 1];
  return u > 0xFF ? 0 : int8_t(u);
}

int32_t WideTextBuilder::FindChar(int32_t start, uint16_t unit) const {
  for (int32_t i = start < 0 ? 0 : start; i < length; i++)
    if (Units()[i] == unit) return i;
  return -1;
}

int WideTextBuilder::EqualsStringRef(const EngineString* s) const {
  int32_t n = s && s->header ? StrLength(s) : 0;
  if (n != length) return 0;
  return n == 0 || std::memcmp(StrData(s), Units(), size_t(n) * 2) == 0;
}

int WideTextBuilder::EqualsCString(const char* text) const {
  int32_t n = int32_t(std::strlen(text));
  if (n != length) return 0;
  for (int32_t i = 0; i < n; i++)
    if (Units()[i] != uint8_t(text[i])) return 0;
  return 1;
}

void WideTextBuilder::AppendChar(uint16_t unit) {
  GrowFor(1);
  Units()[length++] = unit;
}

void WideTextBuilder::AppendRepeated(uint16_t unit, int32_t n) {
  if (n <= 0) return;
  GrowFor(n);
  for (int32_t i = 0; i < n; i++) Units()[length++] = unit;
}

void WideTextBuilder::Append(const WideTextBuilder& other) {
  if (other.length == 0) return;
  // Appending to itself needs the source address read after GrowFor, and the old length kept as
  // the count.
  if (&other == this) {
    int32_t n = length;
    GrowFor(n);
    std::memmove(Units() + n, Units(), size_t(n) * 2);
    length += n;
    return;
  }
  AppendRange(other.Units(), 0, other.length);
}

// The source must not lie in this builder's own buffer, because GrowFor may move it before the
// copy.
void WideTextBuilder::AppendRange(const uint16_t* source, int32_t start, int32_t n) {
  if (n < 1) return;
  GrowFor(n);
  std::memmove(Units() + length, source + start, size_t(n) * 2);
  length += n;
}

void WideTextBuilder::AppendFromCursor(NumFormatReader* reader, int32_t n) {
  if (n < 1) return;
  GrowFor(n);
  for (int32_t i = 0; i < n; i++) Units()[length++] = reader->CharAt(reader->position + i);
  // The cursor moves only after the loop, which reads relative to its old position.
  reader->position += n;
}

void WideTextBuilder::AppendBytes(const uint8_t* bytes, int32_t n) {
  if (n < 1) return;
  GrowFor(n);
  for (int32_t i = 0; i < n; i++) Units()[length++] = bytes[i];
}

void WideTextBuilder::AppendStringRef(const EngineString* s) {
  if (s && s->header) AppendRange(StrData(s), 0, StrLength(s));
}

void WideTextBuilder::AppendCString(const char* text) {
  int32_t n = int32_t(std::strlen(text));
  AppendBytes(reinterpret_cast<const uint8_t*>(text), n);
}

// Adds n units even when the string is shorter, as the copy fills the rest with zeros. The string
// is released even if n is below 1.
void WideTextBuilder::AppendStringRange(EngineString s, int32_t start, int32_t n) {
  if (n >= 1) {
    GrowFor(n);
    WideTextCopyFromString(&s, start, n, this, length);
    length += n;
  }
  StrRelease(&s);
}

void WideTextBuilder::AppendBool(int32_t flag) { AppendCString(flag ? "TRUE" : "FALSE"); }

// Writes the lowest digit first, and the caller reverses the result: 120 with a minimum of 5 gives
// 02100. Zero with a minimum of 0 writes nothing.
void WideTextBuilder::AppendDigitsReversed(uint32_t value, int32_t minimumDigits) {
  // Callers reserve the room.
  int32_t written = 0;
  while (value) {
    Units()[length++] = uint16_t('0' + value % 10);
    value /= 10;
    ++written;
  }
  while (written < minimumDigits) {
    Units()[length++] = '0';
    ++written;
  }
}

void WideTextBuilder::AppendInt(int32_t value) {
  // Room for a sign and ten digits.
  GrowFor(11);
  uint32_t v = uint32_t(value);
  if (value < 0) {
    Units()[length++] = '-';
    // Unsigned negation gives the right magnitude even for -2147483648, which has no positive
    // int32_t.
    v = 0u - v;
  }
  int32_t at = length;
  AppendDigitsReversed(v, 1);
  Reverse(at, length - at);
}

// The minimum counts digits without the sign: -7 with 3 gives -007. Higher digits are inserted at
// the same place, so no reversal is needed.
void WideTextBuilder::AppendIntPadded(int32_t value, int32_t minimumDigits) {
  GrowFor(2);
  uint32_t v = uint32_t(value);
  if (value < 0) {
    AppendChar('-');
    v = 0u - v;
  }
  int32_t at = length;
  AppendChar(uint16_t('0' + v % 10));
  int32_t digits = 1;
  for (v /= 10; v; v /= 10, ++digits) InsertChar(uint16_t('0' + v % 10), at);
  if (digits < minimumDigits) InsertRepeated('0', at, minimumDigits - digits);
}

void WideTextBuilder::AppendWholeNumber(double value) {
  // The range is tested first because converting a double outside it to int32_t is undefined.
  if (value >= -2147483648.0 && value < 2147483648.0 && double(int32_t(value)) == value) {
    AppendInt(int32_t(value));
    return;
  }
  GrowFor(20);
  if (value < 0) {
    Units()[length++] = '-';
    value = -value;
  }
  int32_t at = length;
  // Splits the number at 1e9 and writes the low part first, since the whole is reversed at the
  // end. For 12345678901 the parts are 12 and 345678901. The minimum of nine digits keeps inner
  // zeros, as in 5000000007.
  double high = double(int64_t(value * 1e-9));
  double low = value - high * 1e9;
  if (low < 0) low = 0;
  AppendDigitsReversed(uint32_t(low), 9);
  if (high >= 4294967296.0) {
    // Beyond 32 bits the high part is written digit by digit.
    GrowFor(12);
    while (high >= 1) {
      double q = double(int64_t(high / 10));
      Units()[length++] = uint16_t('0' + int32_t(high - q * 10));
      high = q;
    }
  } else {
    AppendDigitsReversed(uint32_t(high), 0);
  }
  Reverse(at, length - at);
}

// Shifts the tail and counts the gap in length at once; the gap holds leftover units until the
// caller fills it.
void WideTextBuilder::OpenGap(int32_t position, int32_t n) {
  if (position < 0) position = 0;
  if (position > length) position = length;
  GrowFor(n);
  WideTextMoveChars(this, position, this, position + n, length - position);
  length += n;
}

void WideTextBuilder::InsertChar(uint16_t unit, int32_t position) { InsertRepeated(unit, position, 1); }

void WideTextBuilder::InsertRepeated(uint16_t unit, int32_t position, int32_t n) {
  if (n <= 0) return;
  if (position > length) position = length;
  if (position < 0) position = 0;
  OpenGap(position, n);
  for (int32_t i = 0; i < n; i++) Units()[position + i] = unit;
}

void WideTextBuilder::InsertRange(const uint16_t* source, int32_t start, int32_t position, int32_t n) {
  if (n <= 0) return;
  if (position > length) position = length;
  if (position < 0) position = 0;
  if (source >= Units() && source < Units() + CapacityChars()) {
    // Source inside this builder: copy it aside before the gap moves it.
    auto* tmp = static_cast<uint16_t*>(MemAlloc(size_t(n) * 2));
    // Without memory for the copy the text stays unchanged.
    if (!tmp) return;
    std::memcpy(tmp, source + start, size_t(n) * 2);
    OpenGap(position, n);
    std::memcpy(Units() + position, tmp, size_t(n) * 2);
    MemFree(tmp);
    return;
  }
  OpenGap(position, n);
  std::memcpy(Units() + position, source + start, size_t(n) * 2);
}

void WideTextBuilder::MoveFrom(WideTextBuilder* other, int32_t start, int32_t position, int32_t n) {
  if (n <= 0) return;
  // Copied before Remove closes the gap over the source units.
  InsertRange(other->Units(), start, position, n);
  other->Remove(start, n);
}

// A range that is not wholly inside the text is ignored, not shortened.
void WideTextBuilder::Remove(int32_t position, int32_t n) {
  if (n <= 0 || position < 0 || position + n > length) return;
  WideTextMoveChars(this, position + n, this, position, length - position - n);
  length -= n;
}

// First makes the space fit, then overwrites it. Replacing 2 units at 1 by 4 opens a gap of 2 at 3
// and writes units 1 to 4. The source must lie outside this builder, since the tail moves before
// it is read.
void WideTextBuilder::Replace(const uint16_t* source, int32_t start, int32_t n, int32_t position, int32_t m) {
  if (position < 0 || m < 0 || position + m > length) return;
  if (n > m) {
    OpenGap(position + m, n - m);
  } else if (n < m) {
    Remove(position + n, m - n);
  }
  if (n > 0) std::memmove(Units() + position, source + start, size_t(n) * 2);
}

void WideTextBuilder::ReplaceWith(int32_t position, int32_t m, const WideTextBuilder& other) {
  if (position > length) position = length;
  if (position < 0) position = 0;
  if (m > length - position) m = length - position;
  if (m < 0) m = 0;
  // Replacing with its own text works on a copy, because Replace shifts the units it would read.
  if (&other == this) {
    WideTextBuilder copy;
    copy.InitCopy(other);
    Replace(copy.Units(), 0, copy.length, position, m);
    copy.Destroy();
    return;
  }
  Replace(other.Units(), 0, other.length, position, m);
}

void WideTextBuilder::Reverse(int32_t start, int32_t n) {
  if (start < 0 || n < 2 || start + n > length) return;
  uint16_t* u = Units();
  for (int32_t i = start, j = start + n - 1; i < j; i++, j--) {
    uint16_t t = u[i];
    u[i] = u[j];
    u[j] = t;
  }
}

// Drops leading and trailing spaces and reduces inner runs to one. A space is written only once a
// later character follows, so the write position never passes the read position.
void WideTextBuilder::RemoveSpaces() {
  uint16_t* u = Units();
  int32_t out = 0;
  bool pendingSpace = false;
  for (int32_t i = 0; i < length; i++) {
    if (u[i] == ' ') {
      pendingSpace = out > 0;
      continue;
    }
    if (pendingSpace) u[out++] = ' ';
    pendingSpace = false;
    u[out++] = u[i];
  }
  length = out;
}

// Grows the target buffer but leaves its length to the caller. The count is cut to the source's
// capacity, not its length, and memcpy requires separate buffers.
void WideTextCopyChars(WideTextBuilder* target, int32_t targetStart, const WideTextBuilder* source,
                       int32_t sourceStart, int32_t n) {
  if (n <= 0 || targetStart < 0 || sourceStart < 0) return;
  if (target->CapacityChars() < targetStart + n) target->Resize(2 * (targetStart + n));
  int32_t avail = source->CapacityChars() - sourceStart;
  if (n > avail) n = avail;
  if (n > 0) std::memcpy(target->Units() + targetStart, source->Units() + sourceStart, size_t(n) * 2);
}

void WideTextMoveChars(const WideTextBuilder* source, int32_t sourceStart, WideTextBuilder* target,
                       int32_t targetStart, int32_t n) {
  if (n <= 0) return;
  if (source != target) {
    WideTextCopyChars(target, targetStart, source, sourceStart, n);
    return;
  }
  if (target->CapacityChars() < targetStart + n) target->Resize(2 * (targetStart + n));
  // Both addresses are taken after Resize, and memmove allows the ranges to overlap.
  std::memmove(target->Units() + targetStart, target->Units() + sourceStart, size_t(n) * 2);
}

// Never grows the target: it stops at the capacity, so callers make room first. Positions outside
// the string are written as 0.
void WideTextCopyFromString(const EngineString* s, int32_t sourceStart, int32_t n, WideTextBuilder* target,
                            int32_t targetStart) {
  int32_t len = s && s->header ? StrLength(s) : 0;
  int32_t cap = target->CapacityChars();
  for (int32_t i = 0; i < n && targetStart + i < cap; i++) {
    int32_t k = sourceStart + i;
    target->Units()[targetStart + i] = k >= 0 && k < len ? StrData(s)[k] : 0;
  }
}

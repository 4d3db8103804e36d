/*
 * Produces new texts from engine strings: lowered, trimmed, with a numbered placeholder filled, or
 * written from an integer. StrToLower and StrArg begin with a reference to the source and then
 * edit the result. StrArgInt chains the other steps: the integer becomes a temporary string,
 * StrArg puts it at a marker, and InsertSpaces pads it to the width. Indices and lengths count
 * 16-bit units.
 */
#include "runtime/text/string_format.h"

#include <cstring>

#include "runtime/base/characters.h"

namespace {
constexpr uint16_t kSpace = 0x0020;
constexpr uint16_t kPercent = 0x0025;
constexpr uint16_t kMinus = 0x002D;

// Grows the string, moves the tail up and fills the gap. The length sum is taken in 64 bits, so a
// width near 2^31 cannot wrap before the capacity test. If the string cannot grow, the text stays
// unpadded.
void InsertSpaces(EngineString* s, uint32_t index, uint64_t count) {
  uint32_t len = uint32_t(StrLength(s));
  if (count == 0 || index > len || len + count > kStrCapacityMask) return;
  if (!StrResize(s, len + uint32_t(count))) return;
  uint16_t* d = s->header->data;
  std::memmove(d + index + count, d + index, size_t(len - index) * 2);
  for (uint64_t i = 0; i < count; ++i) d[index + i] = kSpace;
}
}  // namespace

uint16_t StrCharToUpper(uint16_t unit) { return (unit >> 8) == 0 ? uint16_t(AsciiToUpper(unit)) : unit; }

void StrToLower(const EngineString* source, EngineString* result) {
  StrAddRef(result, source);
  // Resizing to the same length parts the result from the source; the loop below writes in place
  // and would otherwise change both.
  if (!StrResize(result, uint32_t(StrLength(result)))) return;
  uint16_t* d = result->header->data;
  for (int32_t i = 0; i < StrLength(result); ++i)
    if ((d[i] >> 8) == 0) d[i] = uint16_t(AsciiToLower(d[i]));
}

int IsStrTrimSpace(uint16_t unit) { return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0xA0; }

void StrTrim(const EngineString* source, EngineString* result) {
  int32_t len = StrLength(source);
  const uint16_t* d = StrData(source);
  if (len == 0 || (!IsStrTrimSpace(d[0]) && !IsStrTrimSpace(d[len - 1]))) {
    StrAddRef(result, source);
    return;
  }
  int32_t first = 0;
  while (first < len && IsStrTrimSpace(d[first])) ++first;
  if (first == len) {
    StrFromCString(result, nullptr);  // a new null string
    return;
  }
  // Needs no lower bound, because d[first] is not a space and stops the scan.
  int32_t last = len - 1;
  while (IsStrTrimSpace(d[last])) --last;
  StrFromUnits(result, d + first, uint32_t(last - first + 1));
}

int StrFindArgMarker(const EngineString* s, int32_t* index, int32_t* length) {
  int32_t len = StrLength(s);
  const uint16_t* d = StrData(s);
  int32_t best = -1;
  uint16_t bestDigit = 0;
  for (int32_t i = 0; i + 1 < len; ++i) {
    if (d[i] != kPercent || d[i + 1] < '0' || d[i + 1] > '9') continue;
    // The strict comparison keeps the earlier of equal digits: in "%2 %1 %1" the marker at 3 wins.
    if (best < 0 || d[i + 1] < bestDigit) {
      best = i;
      bestDigit = d[i + 1];
    }
  }
  if (best < 0) return 0;
  *index = best;
  *length = 2;
  return 1;
}

void StrArg(const EngineString* source, EngineString* result, const EngineString* argument, int32_t width) {
  StrAddRef(result, source);
  uint32_t argLen = uint32_t(StrLength(argument));
  const uint16_t* arg = StrData(argument);
  int32_t at, markerLen;
  if (StrFindArgMarker(result, &at, &markerLen)) {
    StrReplaceUnits(result, uint32_t(at), uint32_t(markerLen), arg, argLen);
  } else {
    StrAppendChar(result, kSpace);
    // Taken after the added space, so padding falls between that space and the argument.
    at = StrLength(result);
    StrInsertUnits(result, uint32_t(at), arg, argLen);
  }
  // Widened because -(-2^31) does not fit 32 bits. For a two-unit argument, width 5 puts three
  // spaces before it and -5 three after it.
  int64_t w = width;
  if (w < 0 && -w > int64_t(argLen))
    InsertSpaces(result, uint32_t(at) + argLen, uint64_t(-w) - argLen);
  else if (w > 0 && w > int64_t(argLen))
    InsertSpaces(result, uint32_t(at), uint64_t(w) - argLen);
}

void StrFromInt(EngineString* s, int32_t value, int32_t radix) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // Radix 0 would divide by zero and radix 1 never end.
  if (radix < 2 || radix > 36) radix = 10;
  // The longest result is -2^31 in radix 2: 32 digits and the minus sign.
  uint16_t buffer[33];
  int pos = 33;
  // The magnitude in unsigned arithmetic, so that -2^31 needs no special case.
  uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
  // Digits come lowest first and fill the buffer from its end: -255 in radix 16 uses places 32, 31
  // and 30. Testing at the bottom gives 0 its one digit.
  do {
    buffer[--pos] = uint8_t(kDigits[magnitude % uint32_t(radix)]);
    magnitude /= uint32_t(radix);
  } while (magnitude != 0);
  if (value < 0) buffer[--pos] = kMinus;
  StrAssignUnits(s, buffer + pos, uint32_t(33 - pos));
}

void StrNewFromInt(EngineString* result, int32_t value, int32_t radix) {
  StrEmpty(result);
  StrFromInt(result, value, radix);
}

void StrArgInt(const EngineString* source, EngineString* result, int32_t value, int32_t width, int32_t radix) {
  EngineString number;
  StrNewFromInt(&number, value, radix);
  StrArg(source, result, &number, width);
  StrRelease(&number);
}

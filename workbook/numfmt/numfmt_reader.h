#pragma once
// NumFormatReader: a cursor over UTF-16 units with keyword matching and
// number parsing. It holds a format code while it compiles, replays a
// compiled section's tokens while a value is formatted, and holds the digit
// strings of one value. A unit read outside the held units is 0.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"
#include "runtime/text/engine_string.h"
#include "runtime/text/string_format.h"

class WideTextBuilder;

int IsAsciiDigit(uint16_t u);
int IsAsciiAlnum(uint16_t u);
int IsWordChar(uint16_t u);

class NumFormatReader : public DynArray {
 public:
  void Init();
  void Destroy() { DynArray::Destroy(); }
  void Reset() {
    length = 0;
    position = 0;
    loaded = 0;
  }

  void SetText(const WideTextBuilder& text);
  void SetTextFromString(const EngineString* s);
  void SetTextRange(const EngineString* s, int32_t pos, int32_t len);
  void SetUnits(const uint16_t* units, int32_t n);
  void SetCString(const char* text);

  void Advance() { ++position; }
  void Back() { --position; }
  void Skip(int32_t n) { position += n; }
  void Rewind() { position = 0; }
  void BackToMark() { position = mark; }
  int AtEnd() const { return position >= length; }
  int32_t Remaining() const { return length - position; }
  uint16_t Next() { return CharAt(position++); }
  uint16_t Peek() const { return CharAt(position); }
  uint16_t PeekAt(int32_t offset) const { return CharAt(position + offset); }
  uint16_t CharAt(int32_t index) const {
    return index >= 0 && index < length ? reinterpret_cast<const uint16_t*>(Data())[index] : 0;
  }
  int IsCharAtPos(uint16_t unit) const { return Peek() == unit; }
  // Consumes the unit when it is next.
  int MatchChar(uint16_t unit);
  int32_t FindChar(uint16_t unit) const;
  int MatchKeyword(const char* keyword);
  int MatchKeywordUnits(const uint16_t* units, int32_t n);
  int MatchText(const WideTextBuilder& text);
  int MatchWord(const char* keyword);
  int ReadInt();
  int ReadHex();
  int ReadHexInRange(int32_t low, int32_t high);
  int ReadNumber(uint16_t decimalSeparator);
  // The locale's decimal separator when the low byte of flags is set, else '.'.
  int ReadNumberLocale(int32_t flags);
  // A new string of the units from the read position on.
  void RestAsString(EngineString* out) const;

  double number = 0;
  int32_t mark = 0;
  int32_t integer = 0;
  int32_t length = 0;
  int32_t position = 0;
  uint8_t loaded = 0;
  uint8_t grouping = 0;
  uint8_t leftAligned = 0;
  int32_t placeholders = 0;
};

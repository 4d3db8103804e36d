#pragma once
// WideTextBuilder: the mutable UTF-16 text of the spreadsheet side (cell
// strings, format codes and their sections, formatted values). Characters
// live in the builder's own byte buffer, two bytes each; the capacity is
// the buffer's used size / 2 and the length is kept apart, so characters
// past the length are stale. Growth: adding n characters beyond the
// capacity resizes to length + max(length + n, length + length/2 + 25).
//
// Made in two steps like every buffer of the engine: Init*, then Destroy.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"
#include "runtime/text/engine_string.h"

class NumFormatReader;

class WideTextBuilder : public DynArray {
 public:
  void Init();
  void InitWithCapacity(int32_t n);
  void InitFromStringRef(const EngineString* s);
  // The by-value forms take the string over and release it.
  void InitFromString(EngineString s);
  void InitCopy(const WideTextBuilder& other);
  void Destroy() { DynArray::Destroy(); }

  int32_t Length() const { return length; }
  int32_t CapacityChars() const { return Size() / 2; }
  uint16_t* Units() const { return reinterpret_cast<uint16_t*>(Data()); }

  // A new engine string of the first Length() units.
  void ToString(EngineString* out) const;
  void Clear() { length = 0; }
  void AssignStringRef(const EngineString* s);
  void AssignString(EngineString s);
  void AssignUnits(const uint16_t* units, int32_t n);
  void AssignChar(uint16_t unit);
  void Reserve(int32_t n);

  uint16_t CharAt(int32_t n) const;
  int8_t LastChar() const;
  int32_t FindChar(int32_t start, uint16_t unit) const;
  int EqualsStringRef(const EngineString* s) const;
  int EqualsString(EngineString s) const;
  int EqualsCString(const char* text) const;

  void AppendChar(uint16_t unit);
  void AppendCode(int32_t value) { AppendChar(uint16_t(value & 0xFF)); }
  void AppendRepeated(uint16_t unit, int32_t n);
  void Append(const WideTextBuilder& other);
  void AppendRange(const uint16_t* source, int32_t start, int32_t n);
  void AppendFromCursor(NumFormatReader* reader, int32_t n);
  void AppendBytes(const uint8_t* bytes, int32_t n);
  void AppendStringRef(const EngineString* s);
  void AppendString(EngineString s);
  void AppendCString(const char* text);
  void AppendStringRange(EngineString s, int32_t start, int32_t n);
  void AppendBool(int32_t flag);
  void AppendInt(int32_t value);
  void AppendIntPadded(int32_t value, int32_t minimumDigits);
  void AppendWholeNumber(double value);
  void AppendDigitsReversed(uint32_t value, int32_t minimumDigits);

  void InsertChar(uint16_t unit, int32_t position);
  void InsertRepeated(uint16_t unit, int32_t position, int32_t n);
  void InsertRange(const uint16_t* source, int32_t start, int32_t position, int32_t n);
  void MoveFrom(WideTextBuilder* other, int32_t start, int32_t position, int32_t n);
  void Remove(int32_t position, int32_t n);
  void Replace(const uint16_t* source, int32_t start, int32_t n, int32_t position, int32_t m);
  void ReplaceWith(int32_t position, int32_t m, const WideTextBuilder& other);
  void Reverse(int32_t start, int32_t n);
  void RemoveSpaces();

  int32_t length = 0;

 private:
  void GrowFor(int32_t n);
  void ResizeChars(int32_t chars);
  // Opens a gap of n characters at position.
  void OpenGap(int32_t position, int32_t n);
};

// Grows the target to exactly targetStart + n characters when it is
// smaller, then copies up to n characters (never past the source's
// capacity).
void WideTextCopyChars(WideTextBuilder* target, int32_t targetStart, const WideTextBuilder* source,
                       int32_t sourceStart, int32_t n);
// The same within or between builders; overlapping ranges move correctly.
void WideTextMoveChars(const WideTextBuilder* source, int32_t sourceStart, WideTextBuilder* target,
                       int32_t targetStart, int32_t n);
// n units of a string into a buffer (U+0000 past the string's end); the
// target does not grow.
void WideTextCopyFromString(const EngineString* s, int32_t sourceStart, int32_t n, WideTextBuilder* target,
                            int32_t targetStart);

#pragma once
// The engine's font table: 94-byte font records, laid out like the system's
// logical-font record, whose face name (up to 32 UTF-16 units, 0-terminated
// when shorter) starts at byte 28. Cells name fonts by their index here.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"

constexpr int32_t kFontRecordSize = 94;
constexpr int32_t kFontRecordNameOffset = 28;
constexpr int32_t kFontRecordNameUnits = 32;

class DocFontTable {
 public:
  void InitTable();
  void DestroyTable();
  void Reset();
  int32_t Count() const { return bytes.Size() / kFontRecordSize; }
  // The record at index, or null.
  const uint8_t* At(int32_t index) const;
  // Appends a copy of the record: its index, or -1 when refused.
  int32_t Append(const uint8_t* record);
  // The index of the record with the same face name, a copy being appended
  // when there is none (-1 when that is refused).
  int32_t AddFont(const uint8_t* record);
  // The index of the face name (UTF-16, n units, compared up to its first 0
  // and at most 32 units), or -1.
  int32_t FontIndexByName(const uint16_t* name, int32_t n) const;
  // The face name of record index into out (0-terminated): its length, or
  // -1 when there is no such record.
  int32_t Name(int32_t index, uint16_t* out, int32_t capacity) const;

 private:
  ByteBuffer bytes;
};

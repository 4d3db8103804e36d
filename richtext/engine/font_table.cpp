/*
 * Keeps font records back to back in one byte buffer, where a record's index is its byte offset
 * divided by 94. AddFont reads the name out of a record, searches with FontIndexByName and appends
 * only on a miss, so it adds no second record of a name and leaves existing indexes unchanged.
 */
#include "richtext/engine/font_table.h"

#include <cstring>

namespace {

uint16_t NameUnit(const uint8_t* record, int32_t i) {
  const uint8_t* p = record + kFontRecordNameOffset + 2 * i;
  return uint16_t(p[0] | p[1] << 8);
}

int32_t NameLength(const uint8_t* record) {
  int32_t n = 0;
  while (n < kFontRecordNameUnits && NameUnit(record, n)) ++n;
  return n;
}

}  // namespace

void DocFontTable::InitTable() { bytes.Init(); }
void DocFontTable::DestroyTable() { bytes.Destroy(); }

void DocFontTable::Reset() {
  bytes.Destroy();
  bytes.Init();
}

const uint8_t* DocFontTable::At(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return bytes.At(index * kFontRecordSize);
}

int32_t DocFontTable::Append(const uint8_t* record) {
  int32_t n = Count();
  // The largest n let through is 22845568, whose new size of 2147483486 bytes still fits in 32
  // bits.
  if (n >= (0x7FFFFFFF - kFontRecordSize) / kFontRecordSize) return -1;
  if (!bytes.block) bytes.Init();
  if (!bytes.Resize((n + 1) * kFontRecordSize)) return -1;
  std::memcpy(bytes.At(n * kFontRecordSize), record, kFontRecordSize);
  return n;
}

int32_t DocFontTable::AddFont(const uint8_t* record) {
  uint16_t name[kFontRecordNameUnits];
  int32_t n = NameLength(record);
  for (int32_t i = 0; i < n; ++i) name[i] = NameUnit(record, i);
  int32_t found = FontIndexByName(name, n);
  // On a match the stored record wins, and the new one's first 28 bytes are ignored.
  return found >= 0 ? found : Append(record);
}

int32_t DocFontTable::FontIndexByName(const uint16_t* name, int32_t n) const {
  // A negative n gives length 0 here, which matches a record without a name.
  int32_t length = 0;
  while (length < n && length < kFontRecordNameUnits && name[length]) ++length;
  for (int32_t i = 0, count = Count(); i < count; ++i) {
    const uint8_t* record = bytes.At(i * kFontRecordSize);
    if (NameLength(record) != length) continue;
    int32_t k = 0;
    while (k < length && NameUnit(record, k) == name[k]) ++k;
    if (k == length) return i;
  }
  return -1;
}

int32_t DocFontTable::Name(int32_t index, uint16_t* out, int32_t capacity) const {
  const uint8_t* record = At(index);
  if (!record || capacity <= 0) return -1;
  int32_t n = NameLength(record);
  // One unit is kept for the closing 0: with capacity 5, "Arial" comes out as "Aria" and 4 is
  // returned.
  if (n > capacity - 1) n = capacity - 1;
  for (int32_t i = 0; i < n; ++i) out[i] = NameUnit(record, i);
  out[n] = 0;
  return n;
}

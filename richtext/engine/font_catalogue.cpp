/*
 * Finds fonts by face name in a catalogue of fixed-size records and adds records to a document's
 * font table. A searched name is first turned into a zeroed probe record, so that catalogue
 * searches go through FontRecordCompare and ignore the bytes before the name. A record found is a
 * pointer into the catalogue's own array, while FontDefaultRecord copies one out.
 */
#include "richtext/engine/font_catalogue.h"

#include <cstring>

const char16_t kDefaultFontFace[] = u"Times New Roman";
FontCatalogue* g_FontCatalogue = nullptr;

namespace {

constexpr uint16_t kVerticalFaceMark = '@';

// The zeroed record that stands in when a catalogue has nothing to offer.
const uint8_t kBlankRecord[kFontRecordSize] = {};

uint16_t NameUnit(const uint8_t* record, int32_t i) {
  const uint8_t* p = record + kFontRecordNameOffset + 2 * i;
  return uint16_t(p[0] | p[1] << 8);
}

// A record holding only the name, for comparing against.
void NameRecord(uint8_t out[kFontRecordSize], const uint16_t* name, int32_t n) {
  std::memset(out, 0, kFontRecordSize);
  FontRecordSetName(out, name, n);
}

const uint8_t* FindEqual(const FontCatalogue* catalogue, const uint8_t* probe) {
  if (!catalogue || !catalogue->records) return nullptr;
  for (int32_t i = 0; i < catalogue->count; i++) {
    // Widened before multiplying: 94 times an index past about 22.8 million would overflow 32
    // bits.
    const uint8_t* r = catalogue->records + int64_t(i) * kFontRecordSize;
    if (FontRecordCompare(r, probe) == 0) return r;
  }
  return nullptr;
}

const uint8_t* FindDefaultFace(const FontCatalogue* catalogue) {
  uint8_t probe[kFontRecordSize];
  NameRecord(probe, reinterpret_cast<const uint16_t*>(kDefaultFontFace), -1);
  return FindEqual(catalogue, probe);
}

}  // namespace

void PairRecordInit(FontCatalogue* record) {
  record->records = nullptr;
  record->count = 0;
}

void FontRecordSetName(uint8_t* record, const uint16_t* name, int32_t n) {
  uint8_t* field = record + kFontRecordNameOffset;
  // Clears 66 bytes, the 64 of the name and two beyond, so a full 32-unit name is still followed
  // by a 0 unit and no tail of a longer earlier name remains.
  std::memset(field, 0, size_t(kFontRecordSize - kFontRecordNameOffset));
  if (!name) return;
  for (int32_t i = 0; i < kFontRecordNameUnits && (n < 0 || i < n) && name[i]; i++) {
    field[2 * i] = uint8_t(name[i]);
    field[2 * i + 1] = uint8_t(name[i] >> 8);
  }
}

int32_t FontRecordNameLength(const uint8_t* record) {
  int32_t n = 0;
  while (n < kFontRecordNameUnits && NameUnit(record, n)) ++n;
  return n;
}

int FontRecordCompare(const uint8_t* a, const uint8_t* b) {
  int32_t na = FontRecordNameLength(a), nb = FontRecordNameLength(b);
  // Two nameless records compare equal, which is what lets FontLookup find a catalogue's nameless
  // entry by probing with kBlankRecord.
  if (!na || !nb) return na ? -1 : nb ? 1 : 0;
  bool va = NameUnit(a, 0) == kVerticalFaceMark, vb = NameUnit(b, 0) == kVerticalFaceMark;
  if (va != vb) return va ? 1 : -1;
  for (int32_t i = 0; i < kFontRecordNameUnits; i++) {
    uint16_t x = NameUnit(a, i), y = NameUnit(b, i);
    // When one name ends first, its 0 unit is the smaller, so "Arial" sorts before "Arial Black".
    // Units are compared as they are, so case matters.
    if (x != y) return x < y ? -1 : 1;
    if (!x) break;
  }
  return 0;
}

const uint8_t* FontLookup(const FontCatalogue* catalogue, const uint16_t* name, int32_t n) {
  if (name && n != 0 && name[0]) {
    uint8_t probe[kFontRecordSize];
    NameRecord(probe, name, n);
    if (const uint8_t* r = FindEqual(catalogue, probe)) return r;
  }
  if (const uint8_t* r = FindDefaultFace(catalogue)) return r;
  if (const uint8_t* r = FindEqual(catalogue, kBlankRecord)) return r;
  return kBlankRecord;
}

void FontDefaultRecord(const FontCatalogue* catalogue, uint8_t out[kFontRecordSize]) {
  const uint8_t* r = FindDefaultFace(catalogue);
  std::memcpy(out, r ? r : kBlankRecord, kFontRecordSize);
}

void FontTableReset(DocFontTable* table, const FontCatalogue* catalogue) {
  uint8_t record[kFontRecordSize];
  FontDefaultRecord(catalogue, record);
  // Appending to the emptied table gives the default record index 0, the index FontTableAdd falls
  // back to.
  table->Reset();
  table->Append(record);
}

int32_t FontTableAdd(DocFontTable* table, const uint8_t* record) {
  if (!record) return 0;
  int32_t i = table->AddFont(record);
  return i < 0 ? 0 : i;
}

int32_t FontTableAddByName(DocFontTable* table, const uint16_t* name, int32_t n) {
  uint8_t record[kFontRecordSize];
  NameRecord(record, name, n);
  return FontTableAdd(table, record);
}

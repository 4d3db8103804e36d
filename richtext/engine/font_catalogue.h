#pragma once
// Font records by name: the program-wide font catalogue, the order of font
// names, the lookup with its fallbacks ("Times New Roman", then the blank
// record) and the find-or-add of a document's font table.
#include <cstdint>

#include "richtext/engine/font_table.h"

// The face every lookup falls back to.
extern const char16_t kDefaultFontFace[];

// Font records back to back (kFontRecordSize bytes each), made empty by the
// converted-document cache and reached program-wide.
struct FontCatalogue {
  uint8_t* records = nullptr;
  int32_t count = 0;
};

extern FontCatalogue* g_FontCatalogue;

// Clears a {pointer, count} pair.
void PairRecordInit(FontCatalogue* record);

// A record's name into its field: at most 32 units (a longer name is cut,
// the field always ends in a 0 unit); n units, or up to the first 0 when n
// is negative.
void FontRecordSetName(uint8_t* record, const uint16_t* name, int32_t n);
// Units of the record's name (at most 32).
int32_t FontRecordNameLength(const uint8_t* record);

// Name order: a non-empty name before an empty one, a name beginning with
// '@' (a vertical face) after every one that does not, else unit by unit;
// -1, 0 or 1.
int FontRecordCompare(const uint8_t* a, const uint8_t* b);

// The catalogue's record named name (n units, cut to 32), else its
// "Times New Roman", else its blank record, else the program's blank record.
// Never null; catalogue may be null.
const uint8_t* FontLookup(const FontCatalogue* catalogue, const uint16_t* name, int32_t n);
// The catalogue's "Times New Roman" record into out, else the blank record.
void FontDefaultRecord(const FontCatalogue* catalogue, uint8_t out[kFontRecordSize]);
// The table becomes the default record alone.
void FontTableReset(DocFontTable* table, const FontCatalogue* catalogue);
// The index of the record with record's name, record being appended when
// there is none; 0 for no record (and when the table refuses to grow).
int32_t FontTableAdd(DocFontTable* table, const uint8_t* record);
// A zeroed record with that name (cut to 32 units), then FontTableAdd.
int32_t FontTableAddByName(DocFontTable* table, const uint16_t* name, int32_t n);

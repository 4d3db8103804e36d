#pragma once
// The Office Art properties of one shape: values and flags by property id,
// and a sorted map from id to the stream offset of its complex data.
#include <cstdint>

#include "runtime/containers/sorted_pair_map.h"
#include "runtime/formats/office_art_names.h"
#include "slides/ppt/ppt_stream.h"

constexpr int32_t kPropertyCount = 1024;

enum : uint8_t {
  kOptSet = 1,
  kOptComplex = 2,
  kOptBlip = 4,
  kOptDefault = 8,
};

// The map value of a property without complex data (a boolean group ORs in
// the booleans its own table set).
constexpr uint32_t kNoComplex = 0xFFFF0000u;

struct OfficeArtPropertySet {
  SortedPairMap complex;
  uint32_t values[kPropertyCount];
  uint8_t flags[kPropertyCount];
};

void PptPropertySetInit(OfficeArtPropertySet* set, bool clearFlags);
void PptPropertySetFree(OfficeArtPropertySet* set);
// Flags cleared, map emptied, the boolean defaults loaded.
void PptPropertySetReset(OfficeArtPropertySet* set);
// Reset, then the FOPT whose header is at the stream position; the stream
// is left at the record's end (within the stream).
void PptReadPropertySet(PptStream* s, OfficeArtPropertySet* set);
inline bool PptPropertyIsSet(const OfficeArtPropertySet* set, int32_t id) {
  return id >= 0 && id < kPropertyCount && (set->flags[id] & kOptSet);
}
uint32_t PptPropertyGet(const OfficeArtPropertySet* set, int32_t id, uint32_t fallback);
// The complex data offset, or 0 when the property has none.
uint32_t PptPropertyComplexOffset(const OfficeArtPropertySet* set, int32_t id);
// The byte length of a complex property's data, 0 when none.
uint32_t PptPropertyComplexLength(const OfficeArtPropertySet* set, int32_t id);
bool PptPropertySeekComplex(const OfficeArtPropertySet* set, int32_t id, PptStream* s);
// True when the shape's own table set the boolean (bit of the low 16) of a
// group with its use flag, to 1.
bool PptPropertyOwnBoolean(const OfficeArtPropertySet* set, int32_t groupId, uint32_t bit);
void PptMergeMasterProperties(OfficeArtPropertySet* set, OfficeArtPropertySet* master);

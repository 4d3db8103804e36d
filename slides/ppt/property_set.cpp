/*
 * Keeps the Office Art properties of one shape in two arrays indexed by id, with a sorted map
 * beside them that tells where complex data lies. Reading a record first loads the defaults, then
 * walks its table of six-byte entries. Merging comes after that: it walks the master's map and
 * fills in what the shape's own table left open, so a property without a pair in that map is not
 * inherited. The getters go by the flags, because a reset leaves old values in the array.
 */
#include "slides/ppt/property_set.h"

#include <cstring>

#include "runtime/containers/blocked_value_list.h"
#include "runtime/formats/office_art_names.h"
#include "slides/ppt/record_index.h"

namespace {

// The last id in a block of 64 holds that block's booleans: 447 is 6 * 64 + 63, so it is a group.
constexpr uint32_t kBooleanGroupMask = 63;
constexpr int32_t kMapInitialPairs = 32;
constexpr int32_t kMapGrowthPairs = 16;
constexpr uint32_t kVerticesHeader = 6;

struct BooleanDefault {
  int32_t id;
  uint32_t value;
};

// The upper halves of the boolean groups are zero, so a default never counts as a use flag and the
// master's booleans can still come through.
constexpr BooleanDefault kDefaults[] = {
    {OfficeArt::kProtectionBooleans, 0},   {OfficeArt::kTextBooleans, 0x10},
    {OfficeArt::kGeoTextBooleans, 0},      {OfficeArt::kBlipBooleans, 0},
    {OfficeArt::kGeometryBooleans, 0x39},  {OfficeArt::kFillBooleans, 0x1C},
    {OfficeArt::kLineBooleans, 0x1E},      {OfficeArt::kShadowBooleans, 0},
    {OfficeArt::kPerspectiveBooleans, 0},  {OfficeArt::kThreeDObjectBooleans, 1},
    {OfficeArt::kThreeDStyleBooleans, 0x16}, {OfficeArt::kShapeBooleans, 0},
    {OfficeArt::kCalloutBooleans, 0x10},   {OfficeArt::kGroupShapeBooleans, 1},
    {OfficeArt::kFillColor, 0xFFFFFF},
};
// The last boolean group has no default: it keeps its value but stays unset.
constexpr int32_t kLastBooleanGroup = kPropertyCount - 1;

bool IsBooleanGroup(int32_t id) { return (uint32_t(id) & kBooleanGroupMask) == kBooleanGroupMask; }

}  // namespace

void PptPropertySetInit(OfficeArtPropertySet* set, bool clearFlags) {
  SortedPairMapInit(&set->complex, kMapInitialPairs, kMapGrowthPairs);
  std::memset(set->values, 0, sizeof set->values);
  if (clearFlags) std::memset(set->flags, 0, sizeof set->flags);
}

void PptPropertySetFree(OfficeArtPropertySet* set) { SortedPairMapFree(&set->complex); }

void PptPropertySetReset(OfficeArtPropertySet* set) {
  std::memset(set->flags, 0, sizeof set->flags);
  SortedPairMapClear(&set->complex);
  for (const BooleanDefault& d : kDefaults) {
    set->values[d.id] = d.value;
    set->flags[d.id] = kOptSet | kOptDefault;
    // Without this pair a master's default would be passed over by PptMergeMasterProperties.
    SortedPairMapInsert(&set->complex, uint32_t(d.id), kNoComplex);
  }
}

void PptReadPropertySet(PptStream* s, OfficeArtPropertySet* set) {
  PptPropertySetReset(set);
  PptRecordHeader h;
  if (!PptReadRecordHeader(s, &h)) return;
  const uint32_t end = h.End() > s->size ? s->size : h.End();
  const uint32_t entries = h.instance;
  // Complex data follows the whole table in entry order: with the body at 100 and 3 entries it
  // begins at 118, and a first block of 10 bytes puts the second at 128. The sum has 64 bits so
  // that a large length cannot wrap past the test against end.
  uint64_t complexPos = uint64_t(h.Body()) + uint64_t(entries) * 6;
  for (uint32_t i = 0; i < entries && !s->error && s->Tell() + 6 <= end; i++) {
    const uint16_t word = s->U16();
    const uint32_t value = s->U32();
    const int32_t id = word & OfficeArt::kPropertyIdMask;
    if (id >= kPropertyCount) break;
    if (!IsBooleanGroup(id)) {
      uint8_t flags = (word & OfficeArt::kPropertyBlipFlag) ? kOptBlip : 0;
      uint32_t mapValue = kNoComplex;
      uint64_t complexLength = 0;
      if (word & OfficeArt::kPropertyComplexFlag) {
        flags |= kOptSet | kOptComplex;
        // An empty complex property counts as unset and takes no room, so complexPos stays where
        // it is.
        if (value == 0) {
          flags &= uint8_t(~kOptSet);
        } else {
          uint64_t length = value;
          if (id == OfficeArt::kVertices) {
            // The vertex array's length may leave out its 6-byte header.
            const uint32_t back = s->Tell();
            if (complexPos + kVerticesHeader <= end && s->Seek(uint32_t(complexPos))) {
              const uint16_t count = s->U16();
              s->U16();
              const int16_t elementSize = s->I16();
              // A negative element size stands for a quarter of its magnitude: -16 gives 4 bytes.
              // With 5 elements and a stated length of 20 the product equals the length, so the
              // header was left out and the data takes 26 bytes.
              const int32_t size = elementSize < 0 ? (-elementSize) / 4 : elementSize;
              if (uint64_t(size) * count == length) length += kVerticesHeader;
            }
            // A failed peek must not end the table; reading goes on at the next entry.
            s->error = false;
            s->Seek(back);
          }
          // Complex data must lie inside the record: what runs past its end
          // is not there, and the property counts as unset.
          if (complexPos + length > end) flags &= uint8_t(~kOptSet);
          else mapValue = uint32_t(complexPos);
          // This advances even when the data runs past the end, or the next property would be
          // given this one's bytes.
          complexPos += length;
          complexLength = length;
        }
      } else {
        flags |= kOptSet;
      }
      // A complex property's value is the length of its data (with the
      // vertex array's header when the file left it out).
      set->values[id] = (flags & kOptComplex) && mapValue != kNoComplex ? uint32_t(complexLength) : value;
      set->flags[id] = flags;
      SortedPairMapInsert(&set->complex, uint32_t(id), mapValue);
    } else {
      // The upper half says which booleans the table states, the lower half gives their values.
      // Over the default 0x1C, the value 0x00100000 turns bit 0x10 off: values gets 0x0010000C and
      // the map 0xFFFF0000.
      const uint32_t use = value >> 16;
      const uint32_t bits = value & 0xFFFF;
      const uint32_t old = set->values[id];
      set->values[id] = value | (old & 0xFFFF & ~use);
      set->flags[id] |= kOptSet;
      const uint32_t own = kNoComplex | (bits & use);
      if (!SortedPairMapInsert(&set->complex, uint32_t(id), own)) SortedPairMapSet(&set->complex, uint32_t(id), own);
      if (id == kLastBooleanGroup) set->flags[id] &= uint8_t(~kOptSet);
    }
  }
  s->error = false;
  s->Seek(end);
}

uint32_t PptPropertyGet(const OfficeArtPropertySet* set, int32_t id, uint32_t fallback) {
  return PptPropertyIsSet(set, id) ? set->values[id] : fallback;
}

uint32_t PptPropertyComplexOffset(const OfficeArtPropertySet* set, int32_t id) {
  if (!PptPropertyIsSet(set, id) || !(set->flags[id] & kOptComplex)) return 0;
  const uint32_t offset = SortedPairMapGet(&set->complex, uint32_t(id));
  // Values from kNoComplex up are marks, not offsets. 0 can mean none because complex data lies
  // behind a record header.
  return offset >= kNoComplex ? 0 : offset;
}

uint32_t PptPropertyComplexLength(const OfficeArtPropertySet* set, int32_t id) {
  return PptPropertyComplexOffset(set, id) ? set->values[id] : 0;
}

bool PptPropertySeekComplex(const OfficeArtPropertySet* set, int32_t id, PptStream* s) {
  const uint32_t offset = PptPropertyComplexOffset(set, id);
  if (!offset || offset >= s->size) return false;
  return s->Seek(offset);
}

bool PptPropertyOwnBoolean(const OfficeArtPropertySet* set, int32_t groupId, uint32_t bit) {
  int32_t at = 0;
  const int32_t found = SortedPairMapFind(&set->complex, uint32_t(groupId), &at);
  if (found < 0) return false;
  // The value follows its key in the flat list. The bit must be in the low half, since the upper
  // half of the mark is all ones.
  return (BlockedListGetAt(&set->complex.list, found + 1) & bit) != 0;
}

void PptMergeMasterProperties(OfficeArtPropertySet* set, OfficeArtPropertySet* master) {
  const int32_t pairs = master->complex.pairCount;
  for (int32_t p = 0; p < pairs; p++) {
    const uint32_t id = BlockedListGetAt(&master->complex.list, 2 * p);
    const uint32_t mapValue = BlockedListGetAt(&master->complex.list, 2 * p + 1);
    if (mapValue == 0) break;
    if (id >= uint32_t(kPropertyCount)) continue;
    if (!IsBooleanGroup(int32_t(id))) {
      const bool own = (set->flags[id] & kOptSet) != 0;
      bool keep = false;
      if (own) {
        // Below 48 an id is a property of its own. kOptDefault marks a value that came from the
        // defaults or an earlier merge, which this master may replace.
        if ((id & 63) < 48) {
          keep = (set->flags[id] & kOptDefault) == 0;
        } else {
          // From 48 to 62 an id names a single boolean, so its group decides. Id 443 belongs to
          // group 443 | 63 = 447 and has bit 15 - 11 = 4, mask 0x10; the shape's value stays if
          // its own table set that bit to 1.
          const uint32_t group = id | 63;
          int32_t at = 0;
          const int32_t found = SortedPairMapFind(&set->complex, group, &at);
          keep = found < 0 || (BlockedListGetAt(&set->complex.list, found + 1) & (1u << (15 - (id & 15)))) != 0;
        }
      }
      if (keep) continue;
      set->values[id] = master->values[id];
      set->flags[id] = uint8_t(master->flags[id] | kOptDefault);
      SortedPairMapSet(&set->complex, id, mapValue);
    } else {
      // Each boolean the master's table set and the shape's left takes the
      // master's bit (not its use flag).
      const uint32_t masterValue = master->values[id];
      // With master 0x00180010 and shape 0x0008000C, take is 0x10 and the shape becomes
      // 0x0008001C. The map is left alone, so PptPropertyOwnBoolean still answers for the shape's
      // own table.
      const uint32_t take = (masterValue >> 16) & ~(set->values[id] >> 16) & 0xFFFF;
      uint32_t v = (set->values[id] & ~take) | (masterValue & take);
      set->values[id] = v;
    }
  }
}

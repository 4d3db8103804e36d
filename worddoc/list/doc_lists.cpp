// List definitions, levels and overrides.
#include "worddoc/list/doc_lists.h"

#include <cstring>

#include "worddoc/file/doc_file.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kLstfSize = 28;
constexpr int32_t kLvlfSize = 28;
constexpr int32_t kLfoSize = 16;

// Returns null for a zero length, so a level without operations holds a null pointer that
// LevelFree passes on to MemFree.
uint8_t* CopyBytes(const uint8_t* from, int32_t n) {
  if (n <= 0) return nullptr;
  auto* p = static_cast<uint8_t*>(MemAlloc(size_t(n)));
  if (p) std::memcpy(p, from, size_t(n));
  return p;
}

void DocListDefRead(DocListDef* def, const uint8_t* b) {
  def->listId = int32_t(LoadLe32(b));
  def->templateCode = int32_t(LoadLe32(b + 4));
  // Nine 2-byte styles fill bytes 8 to 25, which puts the flag byte at 26.
  for (int32_t i = 0; i < 9; i++) def->styles[i] = LoadLe16(b + 8 + 2 * i);
  def->simple = b[26] & 1;
  def->restart = (b[26] >> 1) & 1;
}

// One level at p, ending before end: the position after it, or -1 when it
// does not fit.
int32_t DocLvlEntryRead(DocLvlEntry* lvl, const uint8_t* table, int32_t p, int32_t end) {
  if (end - p < kLvlfSize) return -1;
  const uint8_t* b = table + p;
  lvl->start = int32_t(LoadLe32(b));
  lvl->format = b[4];
  // Byte 5 is packed from the low bits up: 0x0D gives alignment 1, legal 1, noRestart 1 and zeros
  // for the rest.
  lvl->alignment = b[5] & 3;
  lvl->legal = (b[5] >> 2) & 1;
  lvl->noRestart = (b[5] >> 3) & 1;
  lvl->indentSaved = (b[5] >> 4) & 1;
  lvl->converted = (b[5] >> 5) & 1;
  lvl->tentative = (b[5] >> 6) & 1;
  std::memcpy(lvl->levelPositions, b + 6, 9);
  lvl->follow = b[15];
  lvl->savedIndent = int32_t(LoadLe32(b + 16));
  lvl->space = int32_t(LoadLe32(b + 20));
  lvl->chpxLength = b[24];
  lvl->papxLength = b[25];
  p += kLvlfSize;
  // The extra 2 is the text's unit count, which has to lie before end as well, since it is read
  // before the next check.
  if (end - p < lvl->papxLength + lvl->chpxLength + 2) return -1;
  // The paragraph bytes come first in the table, although their length byte follows the character
  // one.
  lvl->papx = CopyBytes(table + p, lvl->papxLength);
  p += lvl->papxLength;
  lvl->chpx = CopyBytes(table + p, lvl->chpxLength);
  p += lvl->chpxLength;
  int32_t units = LoadLe16(table + p);
  p += 2;
  if (end - p < 2 * units) return -1;
  if (units > 0) {
    lvl->numberText = static_cast<uint16_t*>(MemAlloc(size_t(units) * 2));
    if (lvl->numberText) {
      LoadLe16Units(lvl->numberText, table + p, uint32_t(units));
      lvl->numberLength = units;
    }
  }
  // With 4 paragraph bytes, 6 character bytes and 3 text units, a level takes 28 + 4 + 6 + 2 + 6 =
  // 46 bytes.
  return p + 2 * units;
}

// Frees what the level points to but not the record itself, which the caller or the list still
// holds.
void LevelFree(DocLvlEntry* lvl) {
  MemFree(lvl->papx);
  MemFree(lvl->chpx);
  MemFree(lvl->numberText);
  lvl->papx = lvl->chpx = nullptr;
  lvl->numberText = nullptr;
}

// Zeroing matters for levels: when DocLvlEntryRead stops early, LevelFree must find null in the
// pointers not yet set.
template <typename T>
T* NewZeroed() {
  auto* p = static_cast<T*>(MemAlloc(sizeof(T)));
  if (p) std::memset(static_cast<void*>(p), 0, sizeof(T));
  return p;
}

}  // namespace

void DocListsClear(DocFile* file) {
  // The arrays go first, while the list can still hand out its records.
  for (int32_t i = 0; i < file->listLevels.Size(); i++)
    if (auto* lvl = static_cast<DocLvlEntry*>(file->listLevels.Get(i))) LevelFree(lvl);
  file->listLevels.Clear();
  file->listDefs.Clear();
  file->listOverrides.Clear();
}

int DocFile::LoadLists() {
  int32_t fc = FibLong(kFibLists);
  int32_t lcb = FibLong(kFibLists + 4);
  // Without a list table the load succeeds with empty lists, and the overrides are not looked at.
  if (lcb <= 0) return 1;
  const uint8_t* head = TableRange(fc, 2);
  if (!head) return 0;
  int32_t count = LoadLe16(head);
  int32_t p = fc + 2;
  if (!TableRange(p, count * kLstfSize)) return 0;
  for (int32_t i = 0; i < count; i++, p += kLstfSize) {
    auto* def = NewZeroed<DocListDef>();
    if (!def) return 0;
    DocListDefRead(def, table + p);
    if (!listDefs.Append(def)) {
      MemFree(def);
      return 0;
    }
  }
  // The levels run up to the override table, which they must meet exactly.
  int32_t lfo = FibLong(kFibListOverrides);
  // This bounds the level loop, which reads through table directly instead of through TableRange.
  if (lfo < p || lfo > tableLength) return 0;
  while (p < lfo) {
    auto* lvl = NewZeroed<DocLvlEntry>();
    if (!lvl) return 0;
    int32_t next = DocLvlEntryRead(lvl, table, p, lfo);
    // A level that was not appended belongs to no list, so both its arrays and its record are
    // freed here.
    if (next < 0 || !listLevels.Append(lvl)) {
      LevelFree(lvl);
      MemFree(lvl);
      return 0;
    }
    p = next;
  }
  const uint8_t* lfoHead = TableRange(lfo, 4);
  if (!lfoHead) return 0;
  uint32_t overrides = LoadLe32(lfoHead);
  // The count is bounded before it is multiplied, so the product cannot exceed tableLength or
  // overflow.
  if (overrides > uint32_t(tableLength / kLfoSize) || !TableRange(lfo + 4, int32_t(overrides) * kLfoSize)) return 0;
  for (uint32_t i = 0; i < overrides; i++) {
    auto* o = NewZeroed<DocLfoEntry>();
    if (!o) return 0;
    const uint8_t* b = table + lfo + 4 + kLfoSize * int32_t(i);
    o->listId = int32_t(LoadLe32(b));
    o->overrideCount = b[12];
    if (!listOverrides.Append(o)) {
      MemFree(o);
      return 0;
    }
  }
  return 1;
}

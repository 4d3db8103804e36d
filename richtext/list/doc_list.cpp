/*
 * Creates, copies, compares and frees list definitions with their levels, and numbers them in a
 * table where equal definitions share an entry. A list owns its level structs and its strings, and
 * a copy gets levels of its own. Lists and levels come as raw memory from MemAlloc, so the init
 * functions must run before anything that assigns or releases their strings. A finished list is
 * handed to the table's Adopt, which takes it over whatever the outcome.
 */
#include "richtext/list/doc_list.h"

#include <new>

#include "richtext/engine/doc_engine.h"
#include "runtime/memory/heap.h"

namespace {

// dst must have been through DocListLevelInit, because its strings are assigned to, not set up.
void CopyLevel(DocListLevel* dst, const DocListLevel* src) {
  dst->firstIndent = src->firstIndent;
  dst->leftIndent = src->leftIndent;
  dst->bulletChar = src->bulletChar;
  dst->kind = src->kind;
  dst->levelFlag = src->levelFlag;
  StrAssign(&dst->prefix, &src->prefix);
  StrAssign(&dst->suffix, &src->suffix);
}

// Goes through all nine slots whatever levelCount says, since SetLevel also accepts a level beyond
// the count. The slots are nulled so that the list can be filled or freed again.
void FreeLevels(DocList* list) {
  for (int i = 0; i < kListLevels; i++) {
    DocListLevelFree(list->levels[i]);
    list->levels[i] = nullptr;
  }
}

// Strings compare by length and units: a null and an empty name are the same here.
int SameText(const EngineString* a, const EngineString* b) {
  int32_t n = StrLength(a);
  if (n != StrLength(b)) return 0;
  for (int32_t i = 0; i < n; i++)
    if (StrData(a)[i] != StrData(b)[i]) return 0;
  return 1;
}

}  // namespace

DocListLevel* DocListLevelNew() {
  DocListLevel* level = static_cast<DocListLevel*>(MemAlloc(sizeof(DocListLevel)));
  DocListLevelInit(level);
  return level;
}

// Meant for raw memory: on a level in use, the text of prefix and suffix would be dropped without
// being released.
void DocListLevelInit(DocListLevel* level) {
  level->firstIndent = 0;
  level->leftIndent = 0;
  level->bulletChar = 0;
  level->kind = 0;
  level->levelFlag = 0;
  StrEmpty(&level->prefix);
  StrEmpty(&level->suffix);
}

void DocListLevelFree(DocListLevel* level) {
  if (!level) return;
  StrRelease(&level->prefix);
  StrRelease(&level->suffix);
  MemFree(level);
}

int DocListLevelEqual(const DocListLevel* a, const DocListLevel* b) {
  return a->firstIndent == b->firstIndent && a->leftIndent == b->leftIndent &&
         a->bulletChar == b->bulletChar && a->kind == b->kind && a->levelFlag == b->levelFlag &&
         SameText(&a->prefix, &b->prefix) && SameText(&a->suffix, &b->suffix);
}

namespace {

// Leaves the names and levels alone, so it serves both DocListInit, where they are still raw
// memory, and DocListClear, where they are live.
void ClearHeader(DocList* list) {
  list->listFlags = 0;
  list->levelCount = 0;
  list->listKind = 0;
  list->listSpare = 0;
  list->setMask = 0;
  CharFormatInit(&list->charFormat);
}

}  // namespace

void DocListInit(DocList* list) {
  ClearHeader(list);
  StrEmpty(&list->eastAsianFontName);
  StrEmpty(&list->latinFontName);
  for (int i = 0; i < kListLevels; i++) list->levels[i] = nullptr;
}

void DocListDestroy(DocList* list) {
  FreeLevels(list);
  StrRelease(&list->eastAsianFontName);
  StrRelease(&list->latinFontName);
}

// Empties a list that stays in use. The font names hold live strings here, so they are assigned an
// empty one instead of being set up anew as in DocListInit.
void DocListClear(DocList* list) {
  FreeLevels(list);
  ClearHeader(list);
  EngineString empty;
  StrEmpty(&empty);
  StrAssign(&list->eastAsianFontName, &empty);
  StrAssign(&list->latinFontName, &empty);
  StrRelease(&empty);
}

// dst must be an initialised list. Copying a list to itself has to stop first, as the clearing
// would wipe the source. Levels are copied up to the first null slot: with levelCount 4 and slot 2
// null, only levels 0 and 1 go over, though the copied count is still 4.
void DocListCopy(DocList* dst, const DocList* src) {
  if (dst == src) return;
  DocListClear(dst);
  dst->listFlags = src->listFlags;
  dst->levelCount = src->levelCount;
  dst->listKind = src->listKind;
  dst->listSpare = src->listSpare;
  dst->setMask = src->setMask;
  CharFormatCopy(&dst->charFormat, &src->charFormat);
  StrAssign(&dst->eastAsianFontName, &src->eastAsianFontName);
  StrAssign(&dst->latinFontName, &src->latinFontName);
  int32_t n = src->levelCount < kListLevels ? src->levelCount : kListLevels;
  for (int32_t i = 0; i < n && src->levels[i]; i++) {
    DocListLevel* level = DocListLevelNew();
    CopyLevel(level, src->levels[i]);
    dst->levels[i] = level;
  }
}

int DocListEqual(const DocList* a, const DocList* b) {
  if (a->listFlags != b->listFlags || a->levelCount != b->levelCount || a->listKind != b->listKind ||
      a->listSpare != b->listSpare || a->setMask != b->setMask)
    return 0;
  if (!CharFormatEqual(&a->charFormat, &b->charFormat)) return 0;
  if (!StrEqual(&a->eastAsianFontName, &b->eastAsianFontName) ||
      !StrEqual(&a->latinFontName, &b->latinFontName))
    return 0;
  // Levels past levelCount are not compared. A null slot below it gives 0 even when both lists
  // have one there, so FindEqual cannot match such a list.
  int32_t n = a->levelCount < kListLevels ? a->levelCount : kListLevels;
  for (int32_t i = 0; i < n; i++) {
    if (!a->levels[i] || !b->levels[i]) return 0;
    if (!DocListLevelEqual(a->levels[i], b->levels[i])) return 0;
  }
  return 1;
}

DocList* DocListNew() {
  DocList* list = static_cast<DocList*>(MemAlloc(sizeof(DocList)));
  DocListInit(list);
  return list;
}

void DocListFree(DocList* list) {
  if (!list) return;
  DocListDestroy(list);
  MemFree(list);
}

// An index out of range leaves level with the caller. Setting the pointer already stored there
// does not free it, and null empties the slot. levelCount is not touched, and LevelAt returns
// nothing at or beyond it.
void DocList::SetLevel(int32_t index, DocListLevel* level) {
  if (index < 0 || index >= kListLevels) return;
  if (levels[index] != level) DocListLevelFree(levels[index]);
  levels[index] = level;
}

DocListLevel* DocList::LevelAt(int32_t index) const {
  if (index < 0 || index >= levelCount || index >= kListLevels) return nullptr;
  return levels[index];
}

void DocList::EastAsianFontName(EngineString* out) const { StrAddRef(out, &eastAsianFontName); }

void DocList::LatinFontName(EngineString* out) const { StrAddRef(out, &latinFontName); }

// The East Asian name sets both fonts and the Latin name then replaces the Latin one, so the order
// matters; with the first bit alone both fonts are the same. The two name bits are taken off
// before the rest of the mask goes to CharFormatApplyMasked. Without an engine cf stays unchanged.
void DocList::ApplyFonts(CharFormat* cf) const {
  DocEngine* engine = g_DocEngine;
  if (!engine) return;
  uint32_t mask = setMask;
  if (mask & kListSetEastAsianName) {
    uint16_t font = engine->FontIndexForName(&eastAsianFontName);
    cf->eastAsianFont = font;
    cf->latinFont = font;
    mask &= ~kListSetEastAsianName;
  }
  if (mask & kListSetLatinName) {
    cf->latinFont = engine->FontIndexForName(&latinFontName);
    mask &= ~kListSetLatinName;
  }
  if (mask) CharFormatApplyMasked(cf, &charFormat, mask, 0);
}

// Bit 0 of flags also frees the table object, which must then have come from the heap and not be
// used again.
void DocListTable::Dispose(int32_t flags) {
  DestroyTable();
  if (flags & 1) MemFree(this);
}

void DocListTable::DeleteItem(void* item) { DocListFree(static_cast<DocList*>(item)); }

void DocListTable::InitTable() {
  OwningPtrArray::Init();
  words[0] = -1;
  words[1] = 0;
  words[2] = 1;
}

// Numbers given out earlier no longer stand for the lists they named.
void DocListTable::Reset() {
  Clear();
  words[0] = -1;
  words[1] = 0;
  words[2] = 1;
}

void DocListTable::DestroyTable() { Clear(); }

// A paragraph's number less one is the index, so number 0 gives -1 and thus null.
DocList* DocListTable::At(int32_t index) const {
  if (index < 0 || index >= size) return nullptr;
  return static_cast<DocList*>(items[index]);
}

// The lowest matching number wins. Null entries are passed over but still take up a number.
int32_t DocListTable::FindEqual(const DocList* list) const {
  for (int32_t i = 0; i < size; i++)
    if (items[i] && DocListEqual(static_cast<DocList*>(items[i]), list)) return i + 1;
  return 0;
}

// With three lists in the table, a candidate equal to the second gives 2 and a new one gives 4.
// The caller must not use candidate afterwards, nor pass a list the table already holds: it could
// match itself and be freed while its entry remains.
int32_t DocListTable::Adopt(DocList* candidate) {
  if (!candidate) return 0;
  if (int32_t number = FindEqual(candidate)) {
    DocListFree(candidate);
    return number;
  }
  if (Append(candidate)) return size;
  DocListFree(candidate);
  return 0;
}

/*
 * Builds, copies and frees style records, and keeps them in a sheet that owns them. DocStyleNew
 * allocates and initialises a record, and DocStyleFree undoes both. The sheet starts from one
 * default style and grows through Add, which stores its own copy, so the caller keeps the record
 * it passed in. Lookups return pointers into the sheet, valid until that style is deleted.
 */
#include "richtext/style/style_sheet.h"

#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kStandardStyleId = 1;
constexpr uint32_t kEveryBit = 0xFFFFFFFF;

// Sets every mask bit, where DocStyleInit sets just the bits of kStyleCharMaskAll and
// kStyleParaMaskAll.
DocStyle* DefaultStyle() {
  DocStyle* style = DocStyleNew();
  style->charMask = kEveryBit;
  style->paraMask = kEveryBit;
  return style;
}

}  // namespace

// Meant for fresh memory: list is overwritten with null and not freed.
void DocStyleInit(DocStyle* style) {
  style->styleId = kStandardStyleId;
  StrFromCString(&style->name, "Standard");
  style->styleSpare = 0;
  StrEmpty(&style->eastAsianFontName);
  StrEmpty(&style->latinFontName);
  style->basedOn = kStandardStyleId;
  style->nextStyle = kStandardStyleId;
  style->styleFlags = 0;
  style->styleExtra = 0;
  style->list = nullptr;
  CharFormatInit(&style->charFormat);
  style->charMask = kStyleCharMaskAll;
  ParaFormatInitDefault(&style->paraFormat);
  style->paraMask = kStyleParaMaskAll;
}

void DocStyleDestroy(DocStyle* style) {
  StrRelease(&style->name);
  StrRelease(&style->eastAsianFontName);
  StrRelease(&style->latinFontName);
  DocListFree(style->list);
  style->list = nullptr;
  ParaFormatClear(&style->paraFormat);
}

// dst must be initialised already, because its old list pointer is read and then reused or freed.
void DocStyleCopy(DocStyle* dst, const DocStyle* src) {
  if (dst == src) return;
  dst->styleId = src->styleId;
  StrAssign(&dst->name, &src->name);
  dst->styleSpare = src->styleSpare;
  StrAssign(&dst->eastAsianFontName, &src->eastAsianFontName);
  StrAssign(&dst->latinFontName, &src->latinFontName);
  CharFormatCopy(&dst->charFormat, &src->charFormat);
  dst->charMask = src->charMask;
  ParaFormatCopy(&dst->paraFormat, &src->paraFormat);
  dst->paraMask = src->paraMask;
  dst->basedOn = src->basedOn;
  dst->nextStyle = src->nextStyle;
  dst->styleFlags = src->styleFlags;
  dst->styleExtra = src->styleExtra;
  if (src->list) {
    if (!dst->list) dst->list = DocListNew();
    DocListCopy(dst->list, src->list);
  } else {
    DocListFree(dst->list);
    dst->list = nullptr;
  }
}

DocStyle* DocStyleNew() {
  DocStyle* style = static_cast<DocStyle*>(MemAlloc(sizeof(DocStyle)));
  DocStyleInit(style);
  return style;
}

void DocStyleFree(DocStyle* style) {
  if (!style) return;
  DocStyleDestroy(style);
  MemFree(style);
}

void StyleSheet::Dispose(int32_t flags) {
  DestroySheet();
  if (flags & 1) MemFree(this);
}

void StyleSheet::DeleteItem(void* item) { DocStyleFree(static_cast<DocStyle*>(item)); }

void StyleSheet::InitSheet() {
  OwningPtrArray::Init();
  Reset();
}

void StyleSheet::Reset() {
  Clear();
  spare = 0;
  Append(DefaultStyle());
}

void StyleSheet::DestroySheet() { Clear(); }

DocStyle* StyleSheet::At(int32_t index) const {
  if (index < 0 || index >= size) return nullptr;
  return static_cast<DocStyle*>(items[index]);
}

DocStyle* StyleSheet::FindById(int32_t id) const {
  for (int32_t i = 0; i < size; i++) {
    DocStyle* s = At(i);
    if (s && s->styleId == id) return s;
  }
  return nullptr;
}

DocStyle* StyleSheet::FindByName(EngineString* name) const {
  DocStyle* found = nullptr;
  for (int32_t i = 0; i < size && !found; i++) {
    DocStyle* s = At(i);
    if (s && StrEqual(&s->name, name)) found = s;
  }
  // The loop ends through found instead of returning, so the caller's reference is released on a
  // miss as well.
  StrRelease(name);
  return found;
}

int32_t StyleSheet::Add(const DocStyle* style) {
  for (int32_t i = 0; i < size; i++) {
    DocStyle* s = At(i);
    if (s && StrEqual(&s->name, &style->name)) return 0;
  }
  // Looks for the first style numbered above its position: with numbers 1, 2, 4 the 4 at index 2
  // exceeds 3, so the copy goes to index 2 and becomes 3.
  int32_t at = size;
  for (int32_t i = 0; i < size; i++) {
    DocStyle* s = At(i);
    if (s && s->styleId > i + 1) {
      at = i;
      break;
    }
  }
  DocStyle* copy = DocStyleNew();
  DocStyleCopy(copy, style);
  if (at < size)
    InsertAt(at, copy);
  else
    Append(copy);
  copy->styleId = at + 1;
  // The copied base number may equal the newly given one, which would make the style its own base;
  // 0 breaks that loop.
  if (copy->basedOn == copy->styleId) copy->basedOn = 0;
  return copy->styleId;
}

/*
 * Holds the document's note items: a base record, derived records for comments, hyperlinks and
 * tags, and the list that owns them. A record owns its strings and, in labelCodes, a heap array
 * that is replaced together with labelCount. Cloning picks the class from noteKind and then lets
 * the virtual CopyFrom fill it. In the list an item's id comes from its position at insertion, so
 * Insert relies on ids in ascending order.
 */
#include "richtext/notes/note_items.h"

#include <cstring>

#include "graphics/text/cp949.h"
#include "richtext/format/wide_strings.h"
#include "runtime/memory/heap.h"
#include "runtime/text/string_search.h"

namespace {

uint16_t* CopyCodes(const uint16_t* codes, int32_t count) {
  // Empty input gives null rather than an empty array, which CopyFrom turns into a labelCount of
  // 0.
  if (!codes || count <= 0) return nullptr;
  uint16_t* copy = static_cast<uint16_t*>(MemAlloc(size_t(count + 1) * sizeof(uint16_t)));
  if (!copy) return nullptr;
  std::memcpy(copy, codes, size_t(count) * sizeof(uint16_t));
  copy[count] = 0;
  return copy;
}

}  // namespace

DocNoteBase::DocNoteBase() { StrEmpty(&label); }

DocNoteBase::~DocNoteBase() {
  MemFree(labelCodes);
  StrRelease(&label);
}

void DocNoteBase::CopyFrom(const DocNoteBase* src) {
  // Copying onto itself would free labelCodes before they were read.
  if (src == this) return;
  noteKind = src->noteKind;
  noteId = src->noteId;
  StrAssign(&label, &src->label);
  MemFree(labelCodes);
  labelCodes = CopyCodes(src->labelCodes, src->labelCount);
  // A failed allocation must not leave a count without codes.
  labelCount = labelCodes ? src->labelCount : 0;
}

DocNoteItem::DocNoteItem() {
  noteKind = kNoteKindItem;
  StrEmpty(&displayText);
  StrEmpty(&targetText);
  StrEmpty(&frameText);
}

DocNoteItem::~DocNoteItem() {
  StrRelease(&displayText);
  StrRelease(&targetText);
  StrRelease(&frameText);
}

void DocNoteItem::CopyFrom(const DocNoteBase* src) {
  DocNoteBase::CopyFrom(src);
  // noteKind guards the static_cast, so another kind of source gives only its base fields.
  if (src->noteKind != kNoteKindItem || src == this) return;
  const DocNoteItem* item = static_cast<const DocNoteItem*>(src);
  linkKind = item->linkKind;
  frameLink = item->frameLink;
  StrAssign(&displayText, &item->displayText);
  StrAssign(&targetText, &item->targetText);
}

namespace {

void SetLabelCodes(DocNoteBase* item, const char* display) {
  if (!display || !*display) return;
  // Pairs make one code each, so the display's byte count bounds the codes.
  const size_t bytes = std::strlen(display);
  uint16_t* codes = static_cast<uint16_t*>(MemAlloc((bytes + 1) * sizeof(uint16_t)));
  if (!codes) return;
  const int32_t n = KscToWide(codes, reinterpret_cast<const uint8_t*>(display));
  if (n <= 0) {
    MemFree(codes);
    return;
  }
  // The old codes are freed only now, so a failed allocation or conversion leaves the former label
  // whole.
  MemFree(item->labelCodes);
  item->labelCodes = codes;
  item->labelCount = n;
}

}  // namespace

void DocNoteItem::Set(int32_t kind, int32_t frame, const char* display, const char* target,
                      const char* frameName) {
  const int32_t targetBytes = target ? int32_t(std::strlen(target)) : 0;
  StrRelease(&targetText);  // the conversion makes a new handle
  Cp949ToUnicodeString(&targetText, reinterpret_cast<const uint8_t*>(target), targetBytes);
  // The count of -1 tells the other overload to leave targetText alone.
  Set(kind, frame, display, static_cast<const uint16_t*>(nullptr), -1, frameName);
}

void DocNoteItem::Set(int32_t kind, int32_t frame, const char* display, const uint16_t* target,
                      int32_t targetUnits, const char* frameName) {
  linkKind = kind;
  frameLink = frame;
  StrAssignCString(&displayText, display);
  // A negative count keeps the target the 8-bit form has just set.
  if (targetUnits >= 0) StrAssignUnits(&targetText, target, uint32_t(targetUnits));
  StrAssignCString(&frameText, frameName);
  SetLabelCodes(this, display);
}

int32_t NoteLinkKindForTarget(const EngineString* target) {
  if (!target) return kLinkOther;
  // A match at any position counts, and http is tested first, so a target holding both gives
  // kLinkHttp.
  if (StrFindCString(target, "http://", 0) >= 0) return kLinkHttp;
  if (StrFindCString(target, "mailto:", 0) >= 0) return kLinkMailto;
  return kLinkOther;
}

DocNoteTag::DocNoteTag() { StrEmpty(&tagText); }

DocNoteTag::~DocNoteTag() { StrRelease(&tagText); }

void DocNoteTag::CopyFrom(const DocNoteBase* src) {
  DocNoteBase::CopyFrom(src);
  // Only a tag carries tag fields; NoteItemCreate makes a tag only for ':'.
  const DocNoteTag* tag = dynamic_cast<const DocNoteTag*>(src);
  if (!tag || tag == this) return;
  tagValue = tag->tagValue;
  StrAssign(&tagText, &tag->tagText);
}

DocNoteBase* NoteItemCreate(int32_t kind) {
  if (kind == kNoteKindItem) return new DocNoteItem;
  if (kind == kNoteKindTag) return new DocNoteTag;
  return new DocNoteBase;
}

DocNoteBase* NoteItemClone(const DocNoteBase* item) {
  if (!item) return nullptr;
  DocNoteBase* copy = NoteItemCreate(item->noteKind);
  if (copy) copy->CopyFrom(item);
  return copy;
}

void NoteItemList::Dispose(int32_t flags) {
  DestroyList();
  // Bit 0 asks for the list's own memory to be freed as well, so nothing may touch the list after
  // that.
  if (flags & 1) MemFree(this);
}

void NoteItemList::DeleteItem(void* item) { delete static_cast<DocNoteBase*>(item); }

void NoteItemList::InitList() {
  OwningPtrArray::Init();
  // The plain item has id 0 and takes position 0, so inserted items get ids from 1.
  Append(new DocNoteBase);
}

void NoteItemList::Reset() {
  Clear();
  Append(new DocNoteBase);
}

void NoteItemList::DestroyList() { Clear(); }

DocNoteBase* NoteItemList::At(int32_t index) const {
  if (index < 0 || index >= size) return nullptr;
  return static_cast<DocNoteBase*>(items[index]);
}

DocNoteBase* NoteItemList::FindById(int32_t id) const {
  for (int32_t i = 0; i < size; i++)
    if (DocNoteBase* item = At(i))
      if (item->noteId == id) return item;
  return nullptr;
}

int32_t NoteItemList::MaxId() const {
  int32_t largest = 0;
  for (int32_t i = 0; i < size; i++)
    if (DocNoteBase* item = At(i))
      if (item->noteId > largest) largest = item->noteId;
  return largest;
}

int32_t NoteItemList::Insert(DocNoteBase* item) {
  if (!item) return -1;
  int32_t p = size;
  for (int32_t i = 0; i < size; i++) {
    DocNoteBase* at = At(i);
    // An id above its position marks a gap: ids 0, 1, 3 place the new item at 2 with id 2, while
    // 0, 1, 2 have no gap and append it with id 3.
    if (at && at->noteId > i) {
      p = i;
      break;
    }
  }
  // The id is set only once the item is in the list, so a failed insert leaves it unchanged.
  if (!InsertAt(p, item)) return -1;
  item->noteId = p;
  return p;
}

#include "richtext/notes/note_items.h"

#include <cstring>

#include "runtime/memory/heap.h"

namespace {

uint16_t* CopyCodes(const uint16_t* codes, int32_t count) {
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
  if (src == this) return;
  noteKind = src->noteKind;
  noteId = src->noteId;
  StrAssign(&label, &src->label);
  MemFree(labelCodes);
  labelCodes = CopyCodes(src->labelCodes, src->labelCount);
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
  if (src->noteKind != kNoteKindItem || src == this) return;
  const DocNoteItem* item = static_cast<const DocNoteItem*>(src);
  linkKind = item->linkKind;
  frameLink = item->frameLink;
  StrAssign(&displayText, &item->displayText);
  StrAssign(&targetText, &item->targetText);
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
  if (flags & 1) MemFree(this);
}

void NoteItemList::DeleteItem(void* item) { delete static_cast<DocNoteBase*>(item); }

void NoteItemList::InitList() {
  OwningPtrArray::Init();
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
    if (at && at->noteId > i) {
      p = i;
      break;
    }
  }
  if (!InsertAt(p, item)) return -1;
  item->noteId = p;
  return p;
}

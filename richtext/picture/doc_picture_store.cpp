/*
 * Stores pictures once each and hands out ids for them. A BufferTriple owns a picture's data as a
 * byte array or a bitmap block, an entry owns one BufferTriple with its type and counts, and the
 * store keeps the entries. AddPicture searches for an equal picture first and makes a new entry
 * when there is none. Ids are positive when the store assigns them, which leaves 0 free to mean no
 * picture.
 */
#include "richtext/picture/doc_picture_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "runtime/memory/heap.h"
#include "graphics/bitmap/dib_layout.h"

namespace {

constexpr int32_t kDibRowAlignment = 32;

enum { kFormNone = 0, kFormBytes = 1, kFormBitmap = 2 };

// The byte array wins when both pointers are set, and extra plays no part.
int FormOf(const BufferTriple* ref) {
  if (ref->object) return kFormBytes;
  if (ref->bitmap) return kFormBitmap;
  return kFormNone;
}

DynArray* NewSharedArray(const ByteBuffer* buffer) {
  DynArray* array = static_cast<DynArray*>(MemAlloc(sizeof(DynArray)));
  // MemAlloc gives raw memory, so the constructor has to be run in place before the array is
  // filled.
  new (array) DynArray;
  array->InitCopy(*buffer);
  return array;
}

}  // namespace

void BufferTripleClear(BufferTriple* ref) {
  ref->bitmap = nullptr;
  ref->object = nullptr;
  ref->extra = nullptr;
}

BufferTriple* BufferTripleNew() {
  BufferTriple* ref = static_cast<BufferTriple*>(MemAlloc(sizeof(BufferTriple)));
  BufferTripleClear(ref);
  return ref;
}

void BufferTriple::Free() {
  MemFree(bitmap);
  bitmap = nullptr;
  MemFree(extra);
  extra = nullptr;
  if (object) object->Dispose(1);
  object = nullptr;
}

void BufferTriple::SetObject(const ByteBuffer* buffer) {
  // The copy is made before the old array is disposed of, so buffer may be the array this object
  // already holds. A null buffer just drops the old one.
  DynArray* shared = buffer ? NewSharedArray(buffer) : nullptr;
  if (object) object->Dispose(1);
  object = shared;
}

void BufferTripleDelete(BufferTriple* ref) {
  if (!ref) return;
  ref->Free();
  MemFree(ref);
}

// Byte arrays are compared by content, bitmaps by address alone. Two empty triples are not equal,
// so they never match each other.
int BufferTripleEqual(const BufferTriple* a, const BufferTriple* b) {
  int form = FormOf(a);
  if (form != FormOf(b)) return 0;
  if (form == kFormBytes) {
    int32_t n = a->object->Size();
    if (n != b->object->Size()) return 0;
    return n == 0 || std::memcmp(a->object->Data(), b->object->Data(), size_t(n)) == 0;
  }
  if (form == kFormBitmap) return a->bitmap == b->bitmap;
  return 0;
}

BufferTriple* BufferTripleClone(const BufferTriple* src) {
  if (!src) return nullptr;
  BufferTriple* ref = BufferTripleNew();
  // A bitmap is cloned in preference to a byte array, and extra is not carried over. If the
  // bitmap's size is not positive or memory runs out, the clone comes back empty.
  if (src->bitmap) {
    int32_t n = BitmapDibSize(static_cast<const BITMAPINFOHEADER*>(src->bitmap), kDibRowAlignment);
    if (n > 0) {
      ref->bitmap = MemAlloc(size_t(n));
      if (ref->bitmap) std::memcpy(ref->bitmap, src->bitmap, size_t(n));
    }
  } else if (src->object) {
    ref->SetObject(src->object);
  }
  return ref;
}

PictureStoreEntry::~PictureStoreEntry() { BufferTripleDelete(picture); }

// Takes ownership of ref, which the destructor later deletes. A picture already held is not
// released here, so call it on a fresh entry.
void PictureStoreEntry::Set(int32_t id, BufferTriple* ref, uint16_t type) {
  pictureId = id;
  picture = ref;
  pictureType = type;
}

PictureStoreEntry* PictureStoreEntry::Clone() const {
  PictureStoreEntry* copy = new PictureStoreEntry;
  copy->picture = BufferTripleClone(picture);
  copy->pictureType = pictureType;
  copy->useCount = useCount;
  copy->pictureId = pictureId;
  // The clone keeps the id and use count but starts with a single reference of its own.
  copy->refCount = 1;
  return copy;
}

void PictureStore::Dispose(int32_t flags) {
  DestroyStore();
  // Bit 0 also gives back the store's own memory, so it is meant for a store that came from
  // MemAlloc.
  if (flags & 1) MemFree(this);
}

// The cast matters: deleting through the entry type runs the destructor that frees the picture.
void PictureStore::DeleteItem(void* item) { delete static_cast<PictureStoreEntry*>(item); }

void PictureStore::InitStore() { OwningPtrArray::Init(); }

void PictureStore::DestroyStore() { Clear(); }

void PictureStore::ClearStore() { Clear(); }

PictureStoreEntry* PictureStore::At(int32_t index) const {
  if (index < 0 || index >= size) return nullptr;
  return static_cast<PictureStoreEntry*>(items[index]);
}

int32_t PictureStore::FindEqual(const BufferTriple* ref, uint16_t pictureType) const {
  for (int32_t i = 0; i < size; i++) {
    PictureStoreEntry* e = At(i);
    if (e && e->pictureType == pictureType && e->picture && BufferTripleEqual(e->picture, ref))
      return e->pictureId;
  }
  return 0;
}

PictureStoreEntry* PictureStore::FindById(int32_t id) const {
  for (int32_t i = 0; i < size; i++) {
    PictureStoreEntry* e = At(i);
    if (e && e->pictureId == id) return e;
  }
  return nullptr;
}

namespace {

bool HasId(const PictureStore* store, int32_t id) { return store->FindById(id) != nullptr; }

}  // namespace

int32_t PictureStore::NextFreeId() const {
  if (size == 0) return 1;
  int32_t smallest = INT32_MAX;
  for (int32_t i = 0; i < size; i++)
    if (At(i) && At(i)->pictureId < smallest) smallest = At(i)->pictureId;
  if (smallest == INT32_MAX) return 1;
  // Ids grow downwards while there is room: with 5 and 7 held the next is 4, free because nothing
  // lies below 5.
  if (smallest >= 2) return smallest - 1;
  // The first number from 2 on that no entry holds: sorted ids when the heap
  // gives room for them, else one look-up per candidate.
  int32_t* ids = static_cast<int32_t*>(MemAlloc(size_t(size) * sizeof(int32_t)));
  int32_t result = 2;
  if (ids) {
    int32_t n = 0;
    for (int32_t i = 0; i < size; i++)
      if (At(i)) ids[n++] = At(i)->pictureId;
    std::sort(ids, ids + n);
    // The smallest id is at most 1 here and is passed over. For 1, 2, 2, 4 the result goes from 2
    // to 3, the second 2 is skipped as a duplicate, and 4 leaves a gap, so 3 is returned.
    for (int32_t i = 1; i < n; i++) {
      if (ids[i] < result) continue;
      if (ids[i] != result) break;
      result++;
    }
    MemFree(ids);
  } else {
    while (HasId(this, result)) result++;
  }
  return result;
}

int32_t PictureStore::AddEntry(PictureStoreEntry* entry) {
  if (!entry) return 0;
  // Any id the entry had is replaced, and no equal picture is looked for.
  entry->pictureId = NextFreeId();
  Append(entry);
  return entry->pictureId;
}

// Takes over ref unless it returns 0, in which case ref stays with the caller. After any other
// result the caller should go on with the id alone.
int32_t PictureStore::AddPicture(BufferTriple* ref, uint16_t pictureType, int countUse) {
  if (!ref || pictureType == 0) return 0;
  if (int32_t id = FindEqual(ref, pictureType)) {
    BufferTripleDelete(ref);
    PictureStoreEntry* e = FindById(id);
    // A match raises the reference count; countUse has an effect on a new entry only.
    e->refCount++;
    return id;
  }
  int32_t id = NextFreeId();
  PictureStoreEntry* entry = new PictureStoreEntry;
  entry->Set(id, ref, pictureType);
  if (countUse) entry->useCount++;
  entry->refCount++;
  Append(entry);
  return id;
}

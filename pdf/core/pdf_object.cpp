/*
 * Implements the tagged PDF value and the array and dictionary containers built on it. Strings and
 * names are duplicated when an object is copied, while arrays, dictionaries and streams are shared
 * by reference count. The getters write an independent object into out, and each such object needs
 * its own PdfObjectFree. Lookups resolve references through the container's table, except for the
 * NF variants, which return the reference itself.
 */
#include "pdf/core/pdf_object.h"

#include <cstring>
#include <new>

#include "pdf/core/pdf_stream.h"
#include "pdf/core/pdf_xref.h"
#include "runtime/memory/heap.h"

// The state PdfObjectFree leaves behind; it owns nothing.
void PdfObjectInitNone(PdfObject* obj) {
  obj->kind = PdfObjectKind::None;
  obj->real = 0;
}
void PdfObjectInitNull(PdfObject* obj) {
  obj->kind = PdfObjectKind::Null;
  obj->real = 0;
}
void PdfObjectInitBool(PdfObject* obj, int32_t value) {
  obj->kind = PdfObjectKind::Boolean;
  obj->real = 0;
  // Any nonzero value is stored as 1.
  obj->boolean = value ? 1 : 0;
}
void PdfObjectInitInt(PdfObject* obj, int32_t value) {
  obj->kind = PdfObjectKind::Integer;
  obj->real = 0;
  obj->integer = value;
}
void PdfObjectInitReal(PdfObject* obj, double value) {
  obj->kind = PdfObjectKind::Real;
  obj->real = value;
}
void PdfObjectInitError(PdfObject* obj) {
  obj->kind = PdfObjectKind::Error;
  obj->real = 0;
}
void PdfObjectInitEndOfInput(PdfObject* obj) {
  obj->kind = PdfObjectKind::EndOfInput;
  obj->real = 0;
}
void PdfObjectInitRef(PdfObject* obj, int32_t number, int32_t generation) {
  obj->kind = PdfObjectKind::Reference;
  obj->ref.number = number;
  obj->ref.generation = generation;
}
// Takes over text, which must come from the heap because PdfObjectFree deletes it.
void PdfObjectInitName(PdfObject* obj, char* text) {
  obj->kind = PdfObjectKind::Name;
  obj->name = text;
}
void PdfObjectInitCommand(PdfObject* obj, char* text) {
  obj->kind = PdfObjectKind::Command;
  obj->command = text;
}
// The object becomes the owner of string; no copy is made.
void PdfObjectInitString(PdfObject* obj, PdfString* string) {
  obj->kind = PdfObjectKind::String;
  obj->string = string;
}

// The new container starts with one reference, which belongs to the object being initialised.
static PdfContainer* NewContainer(PdfXrefTable* table) {
  PdfContainer* c = static_cast<PdfContainer*>(MemNew(sizeof(PdfContainer)));
  new (c) PdfContainer();
  PdfArrayInit(c, table);
  return c;
}
void PdfObjectInitArray(PdfObject* obj, PdfXrefTable* table) {
  obj->kind = PdfObjectKind::Array;
  obj->array = static_cast<PdfArray*>(NewContainer(table));
}
void PdfObjectInitDict(PdfObject* obj, PdfXrefTable* table) {
  obj->kind = PdfObjectKind::Dictionary;
  obj->dict = static_cast<PdfDictionary*>(NewContainer(table));
}
// Adds no reference: the object takes over the one the caller holds.
void PdfObjectInitStream(PdfObject* obj, PdfStream* stream) {
  obj->kind = PdfObjectKind::Stream;
  obj->stream = stream;
}

// Starts with a plain copy, then gives dst its own share of whatever the value owns.
PdfObject* PdfObjectCopy(const PdfObject* src, PdfObject* dst) {
  *dst = *src;
  switch (src->kind) {
    case PdfObjectKind::String:
      dst->string = PdfStringDuplicate(src->string);
      // A failed duplicate becomes null rather than leaving dst with no text behind a String kind.
      if (!dst->string) PdfObjectInitNull(dst);
      break;
    case PdfObjectKind::Name:
    case PdfObjectKind::Command:
      dst->name = MemStrDup(src->name);
      if (!dst->name) PdfObjectInitNull(dst);
      break;
    case PdfObjectKind::Array:
    case PdfObjectKind::Dictionary:
      // Dictionaries take this path too, relying on array and dict occupying the same storage.
      dst->array->refs++;
      break;
    case PdfObjectKind::Stream:
      dst->stream->refs++;
      break;
    default:
      break;
  }
  return dst;
}

// Without a table a reference cannot be followed and is copied as it is, so callers may still
// receive a Reference.
PdfObject* PdfObjectFetch(const PdfObject* src, PdfXrefTable* table, PdfObject* dst) {
  if (src->kind == PdfObjectKind::Reference && table)
    return PdfXrefFetch(table, src->ref.number, src->ref.generation, dst);
  return PdfObjectCopy(src, dst);
}

// Gives up this object's share. A container is destroyed only when its count reaches 0: with two
// holders, the first free brings it from 2 to 1 and leaves the contents intact.
void PdfObjectFree(PdfObject* obj) {
  switch (obj->kind) {
    case PdfObjectKind::String:
      PdfStringFree(obj->string);
      break;
    case PdfObjectKind::Name:
    case PdfObjectKind::Command:
      MemDelete(obj->name);
      break;
    case PdfObjectKind::Array:
      if (--obj->array->refs == 0) {
        PdfArrayDestroy(obj->array);
        MemFree(obj->array);
      }
      break;
    case PdfObjectKind::Dictionary:
      if (--obj->dict->refs == 0) {
        PdfDictDestroy(obj->dict);
        MemFree(obj->dict);
      }
      break;
    case PdfObjectKind::Stream:
      if (--obj->stream->refs == 0) obj->stream->Destroy(1);
      break;
    default:
      break;
  }
  // Resetting the kind makes a second call on the same object do nothing.
  PdfObjectInitNone(obj);
}

// Meaningful for integers and reals only, so test with PdfObjectIsNumber first.
double PdfObjectGetNumber(const PdfObject* obj) {
  if (obj->kind == PdfObjectKind::Integer) return double(obj->integer);
  return obj->real;
}

bool PdfObjectIsName(const PdfObject* obj, const char* text) {
  return obj->kind == PdfObjectKind::Name && std::strcmp(obj->name, text) == 0;
}
bool PdfObjectIsCommand(const PdfObject* obj, const char* text) {
  return obj->kind == PdfObjectKind::Command && std::strcmp(obj->command, text) == 0;
}
// The dictionary is lent from the stream, with no reference added; null for other kinds.
PdfDictionary* PdfObjectStreamDict(const PdfObject* obj) {
  return obj->kind == PdfObjectKind::Stream ? obj->stream->Dictionary() : nullptr;
}

// --- containers ---------------------------------------------------------

void PdfArrayInit(PdfContainer* array, PdfXrefTable* table) {
  array->table = table;
  array->refs = 1;
  new (&array->entries) ByteBuffer();
  array->entries.Init();
}

template <class T>
static T* Entries(const PdfContainer* c) {
  return reinterpret_cast<T*>(c->entries.Data());
}
template <class T>
static int32_t EntryCount(const PdfContainer* c) {
  // The buffer counts bytes, so the element type must match what was stored: PdfObject for arrays,
  // PdfDictEntry for dictionaries.
  return c->entries.Size() / int32_t(sizeof(T));
}
// Grows by one element of T (after cutting the used length to whole
// elements) and returns the new last element.
// The block grows by doubling so that a long array read element by element
// is not copied over and over. Null when the heap refused (the element is
// then dropped).
template <class T>
static T* AppendSlot(PdfContainer* c) {
  int32_t count = EntryCount<T>(c);
  int32_t need = (count + 1) * int32_t(sizeof(T));
  int32_t cap = c->entries.Capacity();
  // This first Resize enlarges the block and the next one sets the used length. With capacity 64
  // and 80 bytes needed, it asks for 128 and then for 80. Near the int32_t limit it asks just for
  // what is needed, since doubling would overflow.
  if (need > cap && cap > 0 && !c->entries.Resize(cap < (INT32_MAX - 100) / 2 ? cap * 2 : need))
    return nullptr;
  if (!c->entries.Resize(need)) return nullptr;
  return Entries<T>(c) + count;
}

int32_t PdfArrayLength(const PdfArray* a) { return EntryCount<PdfObject>(a); }

PdfObject* PdfArrayGet(const PdfArray* a, int32_t i, PdfObject* out) {
  // An index out of range reads as null, which lets callers treat missing and null elements alike.
  if (i < 0 || i >= PdfArrayLength(a)) {
    PdfObjectInitNull(out);
    return out;
  }
  return PdfObjectFetch(&Entries<PdfObject>(a)[i], a->table, out);
}
PdfObject* PdfArrayGetNF(const PdfArray* a, int32_t i, PdfObject* out) {
  if (i < 0 || i >= PdfArrayLength(a)) {
    PdfObjectInitNull(out);
    return out;
  }
  return PdfObjectCopy(&Entries<PdfObject>(a)[i], out);
}
// Ownership of *obj passes to the array by a bitwise move, so the caller must not free it after a
// successful add. If there is no room the object is freed here, so the caller has nothing to clean
// up in either case.
void PdfArrayAdd(PdfArray* a, PdfObject* obj) {
  PdfObject* slot = AppendSlot<PdfObject>(a);
  if (slot)
    *slot = *obj;
  else
    PdfObjectFree(obj);
}
// Frees the elements and the buffer, not the container block, which PdfObjectFree releases next.
void PdfArrayDestroy(PdfArray* a) {
  int32_t n = PdfArrayLength(a);
  for (int32_t i = 0; i < n; i++) PdfObjectFree(&Entries<PdfObject>(a)[i]);
  a->entries.Resize(0);
  a->entries.Destroy();
}

int32_t PdfDictLength(const PdfDictionary* d) { return EntryCount<PdfDictEntry>(d); }

// Scans from the front, so with duplicate keys the first entry wins. The pointer leads into the
// entry buffer and may go stale when an entry is added.
PdfDictEntry* PdfDictFind(const PdfDictionary* d, const char* key) {
  int32_t n = PdfDictLength(d);
  PdfDictEntry* e = Entries<PdfDictEntry>(d);
  for (int32_t i = 0; i < n; i++)
    if (std::strcmp(e[i].key, key) == 0) return &e[i];
  return nullptr;
}
PdfObject* PdfDictLookup(const PdfDictionary* d, const char* key, PdfObject* out) {
  PdfDictEntry* e = PdfDictFind(d, key);
  if (!e) {
    // An absent key gives null, the same result as an entry whose value is null.
    PdfObjectInitNull(out);
    return out;
  }
  return PdfObjectFetch(&e->value, d->table, out);
}
PdfObject* PdfDictLookupNF(const PdfDictionary* d, const char* key, PdfObject* out) {
  PdfDictEntry* e = PdfDictFind(d, key);
  if (!e) {
    PdfObjectInitNull(out);
    return out;
  }
  return PdfObjectCopy(&e->value, out);
}
int PdfDictIsType(const PdfDictionary* d, const char* text) {
  PdfDictEntry* e = PdfDictFind(d, "Type");
  // The stored value is tested without resolving it, so a Type given as a reference does not
  // match.
  return e && PdfObjectIsName(&e->value, text) ? 1 : 0;
}
// The index is not checked and must lie between 0 and PdfDictLength minus 1. The text still
// belongs to the dictionary.
const char* PdfDictGetKey(const PdfDictionary* d, int32_t i) {
  return Entries<PdfDictEntry>(d)[i].key;
}
PdfObject* PdfDictGetValNF(const PdfDictionary* d, int32_t i, PdfObject* out) {
  return PdfObjectCopy(&Entries<PdfDictEntry>(d)[i].value, out);
}
// Takes over both key and value, even on failure, when both are released. Keys are not checked for
// duplicates.
void PdfDictAdd(PdfDictionary* d, char* key, PdfObject* value) {
  PdfDictEntry* e = AppendSlot<PdfDictEntry>(d);
  if (!e) {
    MemDelete(key);
    PdfObjectFree(value);
    return;
  }
  e->key = key;
  e->value = *value;
}
void PdfDictDestroy(PdfDictionary* d) {
  int32_t n = PdfDictLength(d);
  PdfDictEntry* e = Entries<PdfDictEntry>(d);
  for (int32_t i = 0; i < n; i++) {
    // Each entry owns its key as well as its value, so both are released before the buffer goes.
    MemDelete(e[i].key);
    PdfObjectFree(&e[i].value);
  }
  d->entries.Resize(0);
  d->entries.Destroy();
}

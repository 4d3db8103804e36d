/*
 * Hashes key bytes to a bucket and chains entries there, newest first on Add. Add enlarges the
 * bucket array before linking the new entry; lookups and Remove share FindEntry. Values are handed
 * back but not freed, and keys are disposed of only when ownsKeys is set.
 */
#include "runtime/containers/string_hash.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"

void HashKey::Dispose(int32_t flags) {
  if (flags & 1) MemFree(this);
}

uint32_t StringHashOf(const char* bytes, int32_t length) {
  uint32_t h = 0;
  // "ab" gives 97 * 17 + 98 = 1747, which is bucket 4 of 7. The cast keeps bytes above 127
  // positive whatever the sign of char.
  for (int32_t i = 0; i < length; i++) h = h * 17 + uint8_t(bytes[i]);
  return h;
}

namespace {

StringHashEntry** NewBuckets(int32_t n) {
  auto** b = static_cast<StringHashEntry**>(MemAlloc(size_t(n) * sizeof(StringHashEntry*)));
  if (b) std::memset(b, 0, size_t(n) * sizeof(StringHashEntry*));
  return b;
}

}  // namespace

void StringHash::Init(int32_t ownsKeysFlag) {
  ownsKeys = ownsKeysFlag;
  bucketCount = 7;
  entryCount = 0;
  buckets = NewBuckets(bucketCount);
}

void StringHash::Add(HashKey* key, void* value) {
  // The eighth Add finds 7 entries in 7 buckets and grows to 15. The upper limit keeps 2 *
  // bucketCount + 1 within int32_t.
  if (entryCount >= bucketCount && bucketCount < (INT32_MAX - 1) / 2) {
    int32_t grown = 2 * bucketCount + 1;
    StringHashEntry** nb = NewBuckets(grown);
    if (nb) {
      for (int32_t i = 0; i < bucketCount; i++) {
        StringHashEntry* e = buckets[i];
        while (e) {
          // Entries are relinked, not copied; next is saved because the relinking overwrites it.
          StringHashEntry* next = e->next;
          uint32_t h = StringHashOf(e->key->bytes, e->key->length) % uint32_t(grown);
          e->next = nb[h];
          nb[h] = e;
          e = next;
        }
      }
      MemFree(buckets);
      buckets = nb;
      bucketCount = grown;
    } else {
      // A refused bucket array: the chains just get longer.
      TnTerminate();
    }
  }
  auto* e = static_cast<StringHashEntry*>(MemAlloc(sizeof(StringHashEntry)));
  uint32_t h = StringHashOf(key->bytes, key->length) % uint32_t(bucketCount);
  e->key = key;
  e->value = value;
  e->next = buckets[h];
  buckets[h] = e;
  entryCount++;
}

StringHashEntry* StringHash::FindEntry(const char* key, int32_t length, int32_t* bucket) const {
  // length must match the bytes before the 0: it selects the bucket, while the comparison runs to
  // the 0.
  uint32_t h = StringHashOf(key, length) % uint32_t(bucketCount);
  if (bucket) *bucket = int32_t(h);
  for (StringHashEntry* e = buckets[h]; e; e = e->next)
    if (std::strcmp(e->key->bytes, key) == 0) return e;
  return nullptr;
}

void* StringHash::Lookup(const HashKey* key) const {
  StringHashEntry* e = FindEntry(key, nullptr);
  return e ? e->value : nullptr;
}

void* StringHash::Lookup(const char* key) const {
  StringHashEntry* e = FindEntry(key, int32_t(std::strlen(key)), nullptr);
  return e ? e->value : nullptr;
}

void* StringHash::Remove(const HashKey* key) {
  int32_t b = 0;
  StringHashEntry* e = FindEntry(key, &b);
  if (!e) return nullptr;
  // link is the pointer that leads to e, so a bucket's head needs no special case.
  StringHashEntry** link = &buckets[b];
  while (*link != e) link = &(*link)->next;
  *link = e->next;
  void* value = e->value;
  // When key is the stored key itself, the caller must not use it after this.
  if (ownsKeys) e->key->Dispose(1);
  MemFree(e);
  entryCount--;
  return value;
}

void StringHash::Destroy() {
  // A second call does nothing; the table needs Init before further use.
  if (!buckets) return;
  for (int32_t i = 0; i < bucketCount; i++) {
    StringHashEntry* e = buckets[i];
    while (e) {
      StringHashEntry* next = e->next;
      if (ownsKeys) e->key->Dispose(1);
      MemFree(e);
      e = next;
    }
  }
  MemFree(buckets);
  buckets = nullptr;
  entryCount = 0;
}

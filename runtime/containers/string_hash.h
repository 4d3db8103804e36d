#pragma once
// Chained hash table keyed by byte strings (configuration tables, font and
// name maps). Buckets grow 7, 15, 31, 63, ... so that the table keeps at most
// one entry per bucket on average.
#include <cstdint>

// A key: the string objects of the callers derive from it. bytes hold length
// bytes followed by a 0 byte.
class HashKey {
 public:
  // Deleting destructor; the base frees nothing but itself (bit 0).
  virtual void Dispose(int32_t flags);

  int32_t length = 0;
  char* bytes = nullptr;
};

struct StringHashEntry {
  HashKey* key;
  void* value;
  StringHashEntry* next;
};

uint32_t StringHashOf(const char* bytes, int32_t length);

struct StringHash {
  int32_t ownsKeys;
  int32_t bucketCount;
  int32_t entryCount;
  StringHashEntry** buckets;

  void Init(int32_t ownsKeysFlag);
  // Adds {key, value} at the head of its bucket; an equal key already in the
  // table is not looked for, so later additions shadow earlier ones.
  void Add(HashKey* key, void* value);
  StringHashEntry* FindEntry(const char* key, int32_t length, int32_t* bucket) const;
  StringHashEntry* FindEntry(const HashKey* key, int32_t* bucket) const {
    return FindEntry(key->bytes, key->length, bucket);
  }
  void* Lookup(const HashKey* key) const;
  void* Lookup(const char* key) const;
  // Unlinks the entry and returns its value (0 when absent); the stored key is
  // disposed of when the table owns keys.
  void* Remove(const HashKey* key);
  // Frees every entry and the buckets (and the keys when it owns them).
  void Destroy();
};

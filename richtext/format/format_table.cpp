#include "richtext/format/format_table.h"

#include "runtime/memory/heap.h"

void CharFormatTable::Dispose(int32_t flags) {
  DestroyTable();
  if (flags & 1) MemFree(this);
}

void CharFormatTable::InitTable() {
  OwningPtrArray::Init();
  CharFormatInit(&defaults);
  lastIndex = 0;
  Reset();
}

void CharFormatTable::Reset() {
  Clear();
  lastIndex = 0;
  CharFormat* first = static_cast<CharFormat*>(MemAlloc(sizeof(CharFormat)));
  CharFormatInit(first);
  Append(first);
}

void CharFormatTable::DestroyTable() {
  Clear();
  lastIndex = 0;
}

uint16_t CharFormatTable::Intern(const CharFormat* cf) {
  int32_t n = size;
  int32_t k = lastIndex;
  if (k < n && items[k] && CharFormatEqual(static_cast<CharFormat*>(items[k]), cf)) return uint16_t(k);
  for (int32_t i = 0; i < n; i++) {
    if (i == k || !items[i]) continue;
    if (CharFormatEqual(static_cast<CharFormat*>(items[i]), cf)) {
      lastIndex = uint16_t(i);
      return lastIndex;
    }
  }
  // A 16-bit index cannot name a record beyond the last one; such formats
  // read as the default instead of wrapping onto record 0.
  if (n >= kMaxCharFormats) return 0;
  CharFormat* record = static_cast<CharFormat*>(MemAlloc(sizeof(CharFormat)));
  CharFormatInit(record);
  CharFormatCopy(record, cf);
  if (!Append(record)) return 0;
  lastIndex = uint16_t(n);
  return lastIndex;
}

void ParaFormatTable::Dispose(int32_t flags) {
  DestroyTable();
  if (flags & 1) MemFree(this);
}

void ParaFormatTable::InitTable() {
  OwningPtrArray::Init();
  ParaFormatInitDefault(&defaults);
  lastIndex = 0;
  Reset();
}

void ParaFormatTable::Reset() {
  Clear();
  lastIndex = 0;
  ParaFormat* first = static_cast<ParaFormat*>(MemAlloc(sizeof(ParaFormat)));
  ParaFormatInitDefault(first);
  Append(first);
}

void ParaFormatTable::DestroyTable() {
  Clear();
  lastIndex = 0;
}

int32_t ParaFormatTable::Intern(const ParaFormat* pf) {
  int32_t n = size;
  int32_t k = lastIndex;
  if (k >= 0 && k < n && items[k] && ParaFormatEqual(static_cast<ParaFormat*>(items[k]), pf)) return k;
  int32_t found = -1;
  for (int32_t i = 0; i < n; i++) {
    if (items[i] && ParaFormatEqual(static_cast<ParaFormat*>(items[i]), pf)) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    ParaFormat* record = static_cast<ParaFormat*>(MemAlloc(sizeof(ParaFormat)));
    ParaFormatInitDefault(record);
    ParaFormatCopy(record, pf);
    if (!Append(record)) return 0;
    found = n;
  }
  lastIndex = found;
  return found;
}

const CharFormat* FormatTableAt(const CharFormatTable* table, int32_t index) {
  if (index < 0 || index >= table->size || !table->items[index]) return &table->defaults;
  return static_cast<const CharFormat*>(table->items[index]);
}

const ParaFormat* FormatTableAt(const ParaFormatTable* table, int32_t index) {
  if (index < 0 || index >= table->size || !table->items[index]) return &table->defaults;
  return static_cast<const ParaFormat*>(table->items[index]);
}

/*
 * Stores distinct character and paragraph formats in an array and hands out their indexes. The
 * table code is shared between both kinds; the small InitRecord, CopyRecord, SameRecord and
 * RecordLimit overloads pick what each record type needs. InitTable must run before Intern, since
 * it fills the embedded defaults and puts the default record at index 0. Intern then searches or
 * appends, and FormatTableAt turns an index back into a record, falling back on the embedded
 * defaults.
 */
#include "richtext/format/format_table.h"

#include "runtime/memory/heap.h"

namespace {

// What differs between the two tables.
void InitRecord(CharFormat* r) { CharFormatInit(r); }
void InitRecord(ParaFormat* r) { ParaFormatInitDefault(r); }
void CopyRecord(CharFormat* dst, const CharFormat* src) { CharFormatCopy(dst, src); }
void CopyRecord(ParaFormat* dst, const ParaFormat* src) { ParaFormatCopy(dst, src); }
int SameRecord(const CharFormat* a, const CharFormat* b) { return CharFormatEqual(a, b); }
int SameRecord(const ParaFormat* a, const ParaFormat* b) { return ParaFormatEqual(a, b); }
int32_t RecordLimit(const CharFormat*) { return kMaxCharFormats; }
int32_t RecordLimit(const ParaFormat*) { return INT32_MAX; }

template <class Record>
Record* NewRecord(const Record* from) {
  // The record is set up as a fresh one first, so that the fillers are zero.
  Record* record = static_cast<Record*>(MemAlloc(sizeof(Record)));
  InitRecord(record);
  // The field copy leaves the zeroed fillers alone. ParaFormatEqual compares raw bytes and relies
  // on that to find the record again.
  if (from) CopyRecord(record, from);
  return record;
}

template <class Record>
const Record* RecordAt(const OwningPtrArray* table, int32_t index, const Record* defaults) {
  if (index < 0 || index >= table->size || !table->items[index]) return defaults;
  return static_cast<const Record*>(table->items[index]);
}

}  // namespace

template <class Record, class Index>
void FormatTableOf<Record, Index>::Dispose(int32_t flags) {
  DestroyTable();
  if (flags & 1) MemFree(this);
}

template <class Record, class Index>
void FormatTableOf<Record, Index>::InitTable() {
  OwningPtrArray::Init();
  InitRecord(&defaults);
  Reset();
}

template <class Record, class Index>
void FormatTableOf<Record, Index>::Reset() {
  // The order matters: with the array emptied first, the appended record lands at index 0, the
  // value Intern also gives when it cannot store a format.
  Clear();
  lastIndex = 0;
  Append(NewRecord<Record>(nullptr));
}

template <class Record, class Index>
void FormatTableOf<Record, Index>::DestroyTable() {
  Clear();
  lastIndex = 0;
}

template <class Record, class Index>
Index FormatTableOf<Record, Index>::Intern(const Record* record) {
  int32_t n = size;
  int32_t k = lastIndex;
  if (k >= 0 && k < n && items[k] && SameRecord(static_cast<Record*>(items[k]), record)) return Index(k);
  // Slot k has been compared already. A hit moves lastIndex, so a following run of the same format
  // is found without this search.
  for (int32_t i = 0; i < n; i++) {
    if (i == k || !items[i]) continue;
    if (SameRecord(static_cast<Record*>(items[i]), record)) {
      lastIndex = Index(i);
      return lastIndex;
    }
  }
  // A 16-bit index cannot name a record beyond the last one; such formats
  // read as the default instead of wrapping onto record 0.
  if (n >= RecordLimit(record)) return 0;
  if (!Append(NewRecord(record))) return 0;
  // n is the size from before the append, hence the new record's index.
  lastIndex = Index(n);
  return lastIndex;
}

template class FormatTableOf<CharFormat, uint16_t>;
template class FormatTableOf<ParaFormat, int32_t>;

const CharFormat* FormatTableAt(const CharFormatTable* table, int32_t index) {
  return RecordAt(table, index, &table->defaults);
}

const ParaFormat* FormatTableAt(const ParaFormatTable* table, int32_t index) {
  return RecordAt(table, index, &table->defaults);
}

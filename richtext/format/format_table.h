#pragma once
// The interned character and paragraph format tables of the DocEngine.
// Index 0 always holds the defaults; a format is stored once and referred to
// by its index; records are never changed in place once interned. Runs of
// one format intern in one comparison (the last index is tried first).
#include <cstdint>

#include "richtext/format/char_format.h"
#include "richtext/format/para_format.h"
#include "runtime/containers/owning_ptr_array.h"

// Character-format indexes are 16-bit.
constexpr int32_t kMaxCharFormats = 65535;

template <class Record, class Index>
class FormatTableOf : public OwningPtrArray {
 public:
  void Dispose(int32_t flags) override;

  void InitTable();
  // Frees every record and appends one default record.
  void Reset();
  void DestroyTable();
  // Index of an equal record, appending a copy when there is none. A full
  // character table (65,535 records) refuses new formats and gives 0, the
  // default.
  Index Intern(const Record* record);
  int32_t RecordCount() const { return size; }

  Record defaults;
  Index lastIndex = 0;
};

using CharFormatTable = FormatTableOf<CharFormat, uint16_t>;
using ParaFormatTable = FormatTableOf<ParaFormat, int32_t>;

// The record at index, or the table's embedded default when out of range.
const CharFormat* FormatTableAt(const CharFormatTable* table, int32_t index);
const ParaFormat* FormatTableAt(const ParaFormatTable* table, int32_t index);

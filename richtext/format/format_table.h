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

class CharFormatTable : public OwningPtrArray {
 public:
  void Dispose(int32_t flags) override;

  void InitTable();
  // Frees every record and appends one default record.
  void Reset();
  void DestroyTable();
  // Index of an equal record, appending a copy when there is none. A full
  // table (65,535 records) refuses new formats and gives 0, the default.
  uint16_t Intern(const CharFormat* cf);
  int32_t RecordCount() const { return size; }

  CharFormat defaults;
  uint16_t lastIndex = 0;
};

class ParaFormatTable : public OwningPtrArray {
 public:
  void Dispose(int32_t flags) override;

  void InitTable();
  void Reset();
  void DestroyTable();
  int32_t Intern(const ParaFormat* pf);
  int32_t RecordCount() const { return size; }

  ParaFormat defaults;
  int32_t lastIndex = 0;
};

// The record at index, or the table's embedded default when out of range.
const CharFormat* FormatTableAt(const CharFormatTable* table, int32_t index);
const ParaFormat* FormatTableAt(const ParaFormatTable* table, int32_t index);

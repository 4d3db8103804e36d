/*
 * Stores readings of embedded font programs on the document's PdfXrefTable, keyed by file
 * reference and by the font type they were read as. Keeping a reading checks the limits, makes the
 * table on first use and packs the reading into one block. Finding scans those blocks, and the
 * getters turn stored offsets into pointers inside them, which stay valid until the release
 * function frees the table. With the global switch at 0, nothing is found or added.
 */
#include "pdf/render/pdf_kept_encodings.h"

#include <cstring>

#include "pdf/core/pdf_xref.h"
#include "runtime/memory/heap.h"

int32_t g_PdfEncodingsKeptAcrossPages = 1;

namespace {

// The table's entries; each is one block holding its strings after it.
struct KeptEncodings {
  PdfKeptEncoding* entries[kPdfKeptEncodingsMost];
  int32_t count;
  int32_t bytes;
};

void ReleaseTable(void* kept) {
  auto* t = static_cast<KeptEncodings*>(kept);
  // One free per entry is enough, since its strings lie in the same block.
  for (int32_t i = 0; i < t->count; ++i) MemFree(t->entries[i]);
  MemFree(t);
}

KeptEncodings* TableOf(PdfXrefTable* table) {
  // The release function doubles as a type mark: only when it is this file's own may keptEncodings
  // be cast to KeptEncodings.
  if (!table || table->releaseKeptEncodings != ReleaseTable) return nullptr;
  return static_cast<KeptEncodings*>(table->keptEncodings);
}

KeptEncodings* MakeTable(PdfXrefTable* table) {
  if (KeptEncodings* t = TableOf(table)) return t;
  if (table->keptEncodings) return nullptr;  // another holder's
  auto* t = static_cast<KeptEncodings*>(MemAlloc(sizeof(KeptEncodings)));
  if (!t) return nullptr;
  t->count = 0;
  t->bytes = 0;
  table->keptEncodings = t;
  table->releaseKeptEncodings = ReleaseTable;
  return t;
}

// Strings total at most 0xFFFE bytes, so offsets that start at 1 fit uint16_t.
constexpr size_t kStringsMost = 0xFFFF;

// Where offset 1 lands on the first byte after the fixed part.
const char* Strings(const PdfKeptEncoding* e) { return reinterpret_cast<const char*>(e + 1) - 1; }
char* Strings(PdfKeptEncoding* e) { return reinterpret_cast<char*>(e + 1) - 1; }

// Copies s to the block's free end; its offset, or 0 for none.
uint16_t Place(PdfKeptEncoding* e, size_t* end, const char* s) {
  // The block must have been sized with the same strlen plus 1 for each string, as no bound is
  // checked here. "Abc" placed at 1 takes four bytes, so the next string goes to 5.
  if (!s) return 0;
  size_t n = std::strlen(s) + 1;
  const size_t at = *end;
  std::memcpy(Strings(e) + at, s, n);
  *end += n;
  return uint16_t(at);
}

}  // namespace

const char* PdfKeptEncodingName(const PdfKeptEncoding* kept) {
  return kept->nameAt ? Strings(kept) + kept->nameAt : nullptr;
}

const char* PdfKeptEncodingGlyph(const PdfKeptEncoding* kept, int32_t code) {
  return code >= 0 && code < kPdfSimpleCodes && kept->namesAt[code] ? Strings(kept) + kept->namesAt[code] : nullptr;
}

const PdfKeptEncoding* PdfKeptEncodingFind(PdfXrefTable* table, int32_t number, int32_t generation,
                                           PdfFontType typeRead) {
  if (!g_PdfEncodingsKeptAcrossPages) return nullptr;
  const KeptEncodings* t = TableOf(table);
  if (!t) return nullptr;
  for (int32_t i = 0; i < t->count; ++i) {
    const PdfKeptEncoding* e = t->entries[i];
    if (e->number == number && e->generation == generation && e->typeRead == typeRead) return e;
  }
  return nullptr;
}

void PdfKeptEncodingKeep(PdfXrefTable* table, int32_t number, int32_t generation, PdfFontType typeRead,
                         PdfFontType type, const char* name, int32_t encoded, char* const names[kPdfSimpleCodes]) {
  if (!g_PdfEncodingsKeptAcrossPages || !table || number < 0 || MemIsTight()) return;
  // The first reading under a key stands, so pointers already handed out from it stay valid.
  if (PdfKeptEncodingFind(table, number, generation, typeRead)) return;
  size_t strings = name ? std::strlen(name) + 1 : 0;
  for (int32_t i = 0; i < kPdfSimpleCodes; ++i)
    if (names[i]) strings += std::strlen(names[i]) + 1;
  if (strings >= kStringsMost) return;
  const size_t size = sizeof(PdfKeptEncoding) + strings;
  KeptEncodings* t = MakeTable(table);
  // bytes never passes the limit, so the difference is not negative when it is cast to size_t.
  // With 190 * 1024 bytes in use, 2048 are left.
  if (!t || t->count >= kPdfKeptEncodingsMost || size > size_t(kPdfKeptEncodingBytesMost - t->bytes)) return;
  auto* e = static_cast<PdfKeptEncoding*>(MemAlloc(size));
  if (!e) return;
  size_t end = 1;  // offsets count from 1, so that 0 means none
  e->number = number;
  e->generation = generation;
  e->typeRead = typeRead;
  e->type = type;
  e->encoded = encoded;
  e->nameAt = Place(e, &end, name);
  for (int32_t i = 0; i < kPdfSimpleCodes; ++i) e->namesAt[i] = Place(e, &end, names[i]);
  t->entries[t->count++] = e;
  t->bytes += int32_t(size);
}

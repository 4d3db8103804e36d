#pragma once
// What the embedded Type 1 and CFF programs of simple fonts say about
// themselves (their font name and built-in encoding), kept with the
// document: a page's fonts are made again on every page, and each would
// otherwise read, inflate and parse its whole program again only to learn
// the same names.
#include <cstdint>

#include "pdf/render/pdf_simple_font.h"

struct PdfXrefTable;

// At most this many programs, and this many bytes of them, are kept.
constexpr int32_t kPdfKeptEncodingsMost = 128;
constexpr int32_t kPdfKeptEncodingBytesMost = 192 * 1024;

// A benchmark's baseline: 0 reads every page's programs again, the way it
// went before their encodings were kept; 1 (the default) keeps them.
extern int32_t g_PdfEncodingsKeptAcrossPages;

// One program's reading, kept in one block: the strings follow it, and each
// is found by its offset past the block's fixed part (0: none), which keeps
// a reading near the size of its names.
struct PdfKeptEncoding {
  int32_t number, generation;  // the embedded file's reference
  PdfFontType typeRead;        // the font's type when the program was read
  PdfFontType type;            // its type afterwards (CFF bytes that begin "%!" are Type 1)
  int32_t encoded;             // 1 when the program has an encoding
  uint16_t nameAt;             // the program's own font name
  uint16_t namesAt[kPdfSimpleCodes];  // that encoding's glyph names
};

// The program's font name, or null.
const char* PdfKeptEncodingName(const PdfKeptEncoding* kept);
// The glyph name of a code in the program's encoding, or null.
const char* PdfKeptEncodingGlyph(const PdfKeptEncoding* kept, int32_t code);

// The kept reading of the embedded file (number, generation) read as a
// font of this type, or null.
const PdfKeptEncoding* PdfKeptEncodingFind(PdfXrefTable* table, int32_t number, int32_t generation,
                                           PdfFontType typeRead);
// Keeps a successful reading (names null where none). Nothing is kept when
// the table is full, the heap is tight or the strings pass 64 KB.
void PdfKeptEncodingKeep(PdfXrefTable* table, int32_t number, int32_t generation, PdfFontType typeRead,
                         PdfFontType type, const char* name, int32_t encoded, char* const names[kPdfSimpleCodes]);

#pragma once
// Simple fonts kept with the document as they were made: every page makes
// its fonts again from their dictionaries (descriptor, widths, encoding,
// names, Unicode), and a font dictionary a page shares with earlier pages
// is copied from the first making instead. Type 3 fonts (whose glyph
// procedures belong to the page that runs them), composite fonts and inline
// font dictionaries are made every time.
#include <cstdint>

class PdfFont;
struct PdfXrefTable;

// At most this many fonts are kept for a document.
constexpr int32_t kPdfKeptSimpleFontsMost = 32;

// A benchmark's baseline: 0 makes every page's fonts from their
// dictionaries, the way it went before; 1 (the default) keeps them.
extern int32_t g_PdfSimpleFontsKeptAcrossPages;

// A copy of the kept font of the font dictionary (number, generation),
// under the tag; null when none is kept.
PdfFont* PdfKeptSimpleFontCopy(PdfXrefTable* table, const char* tag, int32_t number, int32_t generation);
// Keeps a copy of a font just made (one whose ok flag is 1); nothing when
// it is not a simple font that may be kept, the table is full or the heap
// is tight.
void PdfKeptSimpleFontKeep(PdfXrefTable* table, PdfFont* font);

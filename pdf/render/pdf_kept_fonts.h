#pragma once
// The raster font engines kept with a document from one page to the next:
// its font programs are read, converted and loaded once, not once a page,
// and their instances keep the glyphs they rendered.
#include <cstdint>

struct PdfRasterFontEngines;
struct PdfXrefTable;

// At most this many loaded programs are kept past a page.
constexpr int32_t kPdfKeptProgramsMost = 64;

// A benchmark's baseline: 0 loads every page's programs again, the way it
// went before they were kept; 1 (the default) keeps them.
extern int32_t g_PdfFontsKeptAcrossPages;

// The engines the document kept, when they were started with these control
// levels (taken from the table: one device uses them at a time), else null.
PdfRasterFontEngines* PdfKeptFontsTake(PdfXrefTable* table, int32_t type1Level, int32_t freetypeLevel);
// Hands a page's engines to the table for the next page, or frees them:
// freed when the table keeps others already, the heap is tight, more than
// kPdfKeptProgramsMost programs are loaded, or one of them belongs to an
// inline font dictionary (whose key another page's may share).
void PdfKeptFontsKeep(PdfXrefTable* table, PdfRasterFontEngines* engines);

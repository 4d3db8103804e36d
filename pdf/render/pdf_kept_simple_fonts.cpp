/*
 * Holds copies of finished simple fonts on the document's table and gives out further copies, so a
 * page's font and the kept one can be destroyed independently. Keeping copies the font in, and a
 * later page's request finds it by reference number and generation and copies it again under its
 * own tag. The table owns its copies until the release function destroys them.
 */
#include "pdf/render/pdf_kept_simple_fonts.h"

#include "pdf/core/pdf_xref.h"
#include "pdf/render/pdf_simple_font.h"
#include "runtime/memory/heap.h"

int32_t g_PdfSimpleFontsKeptAcrossPages = 1;

namespace {

struct KeptFonts {
  PdfSimpleFont* fonts[kPdfKeptSimpleFontsMost];
  int32_t count;
};

void ReleaseTable(void* kept) {
  auto* t = static_cast<KeptFonts*>(kept);
  for (int32_t i = 0; i < t->count; ++i) t->fonts[i]->Destroy(1);
  MemFree(t);
}

KeptFonts* TableOf(PdfXrefTable* table) {
  if (!table || table->releaseKeptFonts != ReleaseTable) return nullptr;
  return static_cast<KeptFonts*>(table->keptFonts);
}

const PdfSimpleFont* Find(const KeptFonts* t, int32_t number, int32_t generation) {
  // A null table, as when nothing was kept yet, finds nothing.
  for (int32_t i = 0; t && i < t->count; ++i)
    if (t->fonts[i]->refNumber == number && t->fonts[i]->refGeneration == generation) return t->fonts[i];
  return nullptr;
}

}  // namespace

PdfFont* PdfKeptSimpleFontCopy(PdfXrefTable* table, const char* tag, int32_t number, int32_t generation) {
  if (!g_PdfSimpleFontsKeptAcrossPages) return nullptr;
  const PdfSimpleFont* kept = Find(TableOf(table), number, generation);
  return kept ? PdfSimpleFontCopy(kept, tag) : nullptr;
}

void PdfKeptSimpleFontKeep(PdfXrefTable* table, PdfFont* font) {
  // Turning composite and Type 3 fonts away here is also what lets the font be cast to
  // PdfSimpleFont below.
  if (!g_PdfSimpleFontsKeptAcrossPages || !table || !font || font->ok != 1 || font->IsCidFont() ||
      font->type == kPdfFontType3 || font->refGeneration == kPdfInlineFontGeneration || MemIsTight())
    return;
  KeptFonts* t = TableOf(table);
  if (!t) {
    if (table->keptFonts) return;  // another holder's
    t = static_cast<KeptFonts*>(MemAlloc(sizeof(KeptFonts)));
    if (!t) return;
    t->count = 0;
    table->keptFonts = t;
    table->releaseKeptFonts = ReleaseTable;
  }
  if (t->count >= kPdfKeptSimpleFontsMost || Find(t, font->refNumber, font->refGeneration)) return;
  const auto* simple = static_cast<const PdfSimpleFont*>(font);
  // A failed copy leaves count as it was, so no null pointer gets into the entries that Find
  // reads.
  if (PdfSimpleFont* copy = PdfSimpleFontCopy(simple, simple->tag ? simple->tag->buffer : "")) t->fonts[t->count++] = copy;
}

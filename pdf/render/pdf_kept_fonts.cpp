/*
 * Passes one set of raster font engines from page to page through the table's kept slot. Taking
 * empties the slot and makes the caller the owner; keeping fills it again or frees the engines, so
 * the caller must not use them afterwards.
 */
#include "pdf/render/pdf_kept_fonts.h"

#include "pdf/core/pdf_xref.h"
#include "pdf/render/pdf_char_draw.h"
#include "pdf/render/pdf_font.h"
#include "runtime/memory/heap.h"

int32_t g_PdfFontsKeptAcrossPages = 1;

namespace {

void ReleaseKept(void* kept) { PdfRasterFontEnginesFree(static_cast<PdfRasterFontEngines*>(kept)); }

bool AnyInline(const PtrList& loaded) {
  for (int32_t i = 0; i < loaded.count; ++i)
    if (static_cast<const PdfLoadedFontEntry*>(loaded.Get(i))->key.refGeneration == kPdfInlineFontGeneration)
      return true;
  return false;
}

// Both program lists and the instance cache are searched, since an inline font's key in any of
// them rules the whole set out.
bool WorthKeeping(const PdfRasterFontEngines* e) {
  if (!g_PdfFontsKeptAcrossPages) return false;
  if (e->type1Loaded.count + e->freetypeLoaded.count > kPdfKeptProgramsMost) return false;
  if (AnyInline(e->type1Loaded) || AnyInline(e->freetypeLoaded)) return false;
  for (int32_t i = 0; i < e->cached; ++i)
    if (e->cache[i]->key.refGeneration == kPdfInlineFontGeneration) return false;
  return !MemIsTight();
}

}  // namespace

PdfRasterFontEngines* PdfKeptFontsTake(PdfXrefTable* table, int32_t type1Level, int32_t freetypeLevel) {
  // A matching release function shows that the slot holds engines, which the cast relies on.
  if (!table || !table->kept || table->releaseKept != ReleaseKept) return nullptr;
  auto* e = static_cast<PdfRasterFontEngines*>(table->kept);
  // On a mismatch the engines stay in the slot, still owned by the table.
  if (e->type1Level != type1Level || e->freetypeLevel != freetypeLevel) return nullptr;
  table->kept = nullptr;
  table->releaseKept = nullptr;
  return e;
}

void PdfKeptFontsKeep(PdfXrefTable* table, PdfRasterFontEngines* engines) {
  if (!engines) return;
  if (!table || table->kept || !WorthKeeping(engines)) {
    PdfRasterFontEnginesFree(engines);
    return;
  }
  PdfRasterFontEnginesStartPage(engines);
  table->kept = engines;
  table->releaseKept = ReleaseKept;
}

/*
 * Turns the interpreter's calls into page-model records. StartDocument chooses the target document
 * and creates the text collector, AttachXref provides the font engines, and StartPage resets what
 * belongs to one page. Characters pass through DrawChar while the collector gathers words, which
 * EndPage or Flush write out as records; saves, restores and clips become graphics records on the
 * current page. Pages go either into a document the device owns and saves to its file, or, with
 * separatePages set, to the caller.
 */
#include "pdf/render/pdf_page_model_device.h"

#include <cstring>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_layout.h"
#include "graphics/bitmap/page_bitmap.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/stream/engine_stream.h"
#include "pdf/core/pdf_config.h"
#include "pdf/render/pdf_char_draw.h"
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_glyph_cache.h"
#include "pdf/render/pdf_kept_fonts.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_text_collect.h"
#include "runtime/memory/heap.h"

// First and last page of the run, both included: 3 and 7 make five pages. SetupDocument reads
// them, so they must be set before StartDocument.
int32_t g_PdfFirstPage = 0;
int32_t g_PdfLastPage = 0;

namespace {

constexpr uint16_t kPdfPageModelDpi = 96;
constexpr char kPdfEncodingName[] = "UNICODE";

// Whether a page file may be written at path: nothing is there yet, an
// empty file, or a page file. The name a device is started with is the
// PDF's own path where the engine converts pages, and a document written
// there would take the PDF's place.
bool MayWritePageFile(const EngineString* path) {
  FileStream existing(path);
  // A file that cannot be opened for reading is treated as absent.
  if (!existing.Open("rb")) return true;
  uint8_t head[kPageFileHeaderBytes];
  const uint32_t got = existing.ReadBytes(head, kPageFileHeaderBytes);
  existing.Close();
  return got == 0 || PageFileHeaderMatches(head, got);
}

// The result is null when no record could be added, so a caller that fills in more fields has to
// check it.
GraphicsRecord* AddStateRecord(PageModelPage* page, uint8_t kind) {
  auto* rec = static_cast<GraphicsRecord*>(PageAddRecord(page, kTagGraphics));
  if (rec) rec->kind = kind;
  return rec;
}

}  // namespace

// Gives the name a valid empty value, since StartDocument and Destroy release it whether or not a
// name was ever set.
PdfPageModelDevice::PdfPageModelDevice() { StrEmpty(&fileName); }

void PdfPageModelDevice::Destroy(int32_t flags) {
  // Pages appended to the device's own document are kept in its file.
  if (ready && !saveRequested && !separatePages) SaveEmbedded();
  // Released after the save above, which still needs both the name and the embedded document. The
  // base's Destroy comes last because it may free the device itself.
  StrRelease(&fileName);
  PdfTextCollectorDestroy(text);
  text = nullptr;
  PdfRasterFontEnginesFree(rasterFonts);
  rasterFonts = nullptr;
  PdfDeviceDropTextClip(this);
  delete embedded;
  embedded = nullptr;
  PdfOutputDevice::Destroy(flags);
}

int32_t PdfPageModelDevice::StartDocument(const char* name, int32_t, int32_t separate, PdfConversionResult* result) {
  xref = nullptr;
  ready = 1;
  // The caller's document is a first choice; SetupDocument replaces it with the device's own
  // unless pages are kept separate.
  target = result ? result->document : nullptr;
  separatePages = separate;
  if (!name || !SetupDocument()) {
    ready = 0;
    return 0;
  }
  StrRelease(&fileName);
  StrFromCString(&fileName, name);
  saveRequested = 0;
  fontChanged = 0;
  currentFont = nullptr;
  saveDepth = 0;
  // The collector is created for a particular target, so a new start cannot go on using the old
  // one.
  PdfTextCollectorDestroy(text);
  text = PdfTextCollectorCreate(1, target, separatePages);
  return 1;
}

int32_t PdfPageModelDevice::SetupDocument() {
  pageCount = g_PdfLastPage - g_PdfFirstPage + 1;
  if (pageCount < 1) return 0;
  if (!separatePages) {
    // Kept from an earlier start, so a second run adds its pages to the same document.
    if (!embedded) embedded = DocumentObjectInit(nullptr);
    target = embedded;
  } else if (!target) {
    target = DocumentObjectInit(nullptr);
  }
  if (!target) return 0;
  target->info.sourceKind = kSourcePdf;
  target->info.pageCount = uint16_t(pageCount);
  target->info.dpi = kPdfPageModelDpi;
  StrRelease(&target->info.encoding);
  StrFromCString(&target->info.encoding, kPdfEncodingName);
  return 1;
}

void PdfPageModelDevice::AttachXref(PdfXrefTable* table) {
  xref = table;
  // Engines the device already holds stay. Otherwise those kept for this table are preferred,
  // which saves loading the fonts again, and new ones are made if there are none.
  if (!rasterFonts && g_PdfConfig) {
    rasterFonts = PdfKeptFontsTake(table, PdfConfigGetT1libControl(g_PdfConfig),
                                   PdfConfigGetFreetypeControl(g_PdfConfig));
    // Kept engines were started when they were made, so the start below is skipped.
    if (rasterFonts) return;
  }
  if (!rasterFonts) rasterFonts = PdfRasterFontEnginesNew();
  if (rasterFonts && g_PdfConfig)
    PdfRasterFontEnginesStart(rasterFonts, PdfConfigGetT1libControl(g_PdfConfig),
                              PdfConfigGetFreetypeControl(g_PdfConfig));
}

void PdfPageModelDevice::KeepFontsForNextPage() {
  PdfKeptFontsKeep(xref, rasterFonts);
  // Cleared because the engines have been given away; Destroy would otherwise free them too. The
  // null also tells the page display to attach again.
  rasterFonts = nullptr;
}

int32_t PdfPageModelDevice::ReleaseMemory() { return PdfRasterFontEnginesTrim(rasterFonts); }

PageModelDocument* PdfPageModelDevice::GetTargetDocument() { return target; }

void PdfPageModelDevice::StartPage(int32_t, PdfGraphicsState* state) {
  flatness = 0;
  stripTop = stripTopBefore = kNoStrip;
  stripHeight = 0;
  // Remembered for Flush, which has no graphics state to ask.
  pageWidth = state->pageWidth;
  pageHeight = state->pageHeight;
  currentFont = nullptr;
  PdfDeviceDropTextClip(this);
  if (rasterFonts) PdfRasterFontEnginesStartPage(rasterFonts);
  PdfGlyphReuseTablesReset();
  if (text) PdfTextCollectorStartPage(text, state);
}

// Text collected before a drawing record is written ahead of it.
void PdfPageModelDevice::EndPage() {
  if (!text || !PdfTextCollectorHasWords(text)) return;
  // Coalescing comes before writing so that the records hold the joined words. Clearing afterwards
  // keeps a later Flush from writing the same text twice.
  PdfTextCollectorCoalesce(text, 1);
  PdfTextCollectorWriteRecords(text, GetTargetDocument(), currentPage, 1);
  PdfTextCollectorClear(text);
}

int32_t PdfPageModelDevice::Flush() {
  int32_t result = 1;
  if (text) {
    PdfTextCollectorCoalesce(text, 1);
    result = PdfTextCollectorWriteRecords(text, GetTargetDocument(), currentPage, 1);
    PdfTextCollectorClear(text);
  }
  if (currentPage) {
    currentPage->header.width = uint32_t(PixelsToTwips(int32_t(pageWidth)));
    currentPage->header.height = uint32_t(PixelsToTwips(int32_t(pageHeight)));
  }
  // When a save was requested, its outcome replaces that of writing the text.
  if (saveRequested) result = SaveEmbedded();
  return result;
}

int32_t PdfPageModelDevice::SaveEmbedded() {
  // Refusing counts as a failed save; the file at that path stays as it was.
  if (!embedded || !MayWritePageFile(&fileName)) return 0;
  return DocSaveToFile(embedded, &fileName);
}

// Returns a new block that the caller owns. On failure the result is null and the length is
// unchanged, so the caller can still use the original bytes.
uint8_t* PdfPageModelDevice::CompressBuffer(const uint8_t* bytes, int32_t* length) {
  if (!bytes || !length || *length <= 0) return nullptr;
  const uint32_t n = uint32_t(*length);
  // The engine lends its page bitmap as scratch memory: its pixels take the
  // output when they are large enough.
  uint8_t* scratch = nullptr;
  BitmapHolder* page = CurrentPageBitmap();
  if (page && page->dib && !BitmapSurfaceInfo(page->dib) && page->dib->biSizeImage >= n)
    scratch = BitmapGetBits(page);
  uint8_t* made = nullptr;
  if (!scratch) scratch = made = static_cast<uint8_t*>(MemAlloc(n));
  if (!scratch) return nullptr;
  uint32_t packed = 0;
  uint8_t* out = nullptr;
  // The output may take at most n bytes, the size of the input, so data that would grow is not
  // packed.
  if (PageFileCompress(bytes, n, scratch, n, &packed)) {
    // The scratch memory is borrowed or larger than needed, so the result is copied into a block
    // of its exact size.
    out = static_cast<uint8_t*>(MemAlloc(packed));
    if (out) {
      std::memcpy(out, scratch, packed);
      *length = int32_t(packed);
    }
  }
  // Still null when the page bitmap was lent, so its pixels are not freed here.
  MemFree(made);
  return out;
}

int32_t PdfPageModelDevice::SaveState(PdfGraphicsState*) {
  AddStateRecord(currentPage, kPathPushClip);
  ++saveDepth;
  return 1;
}

int32_t PdfPageModelDevice::RestoreState(PdfGraphicsState*) {
  // A restore without a save writes no record and returns 0, the answer that "Q" is counted by.
  // After two saves, a third restore ends here, which keeps clip pushes and pops balanced.
  if (saveDepth == 0) return 0;
  // The restored state may carry another font, so it is looked up again at the next character.
  fontChanged = 1;
  AddStateRecord(currentPage, kPathPopClip);
  --saveDepth;
  return 1;
}

// Unlike the base, this does not update the font at once but marks it; DrawChar does the work when
// a character needs it.
void PdfPageModelDevice::UpdateAll(PdfGraphicsState* state) {
  UpdateFlatness(state);
  fontChanged = 1;
}

void PdfPageModelDevice::UpdateFlatness(PdfGraphicsState* state) { flatness = state->flatness; }

void PdfPageModelDevice::UpdateFont(PdfGraphicsState* state, int32_t) {
  // Cleared here, so a direct call also settles an update that was pending.
  fontChanged = 0;
  if (text) {
    // Said before the style is chosen, so that no style goes unused.
    PdfFont* font = state->font;
    // True for Type 3 fonts and for fonts the raster engines can supply.
    text->inkElsewhere = font && (font->type == kPdfFontType3 ||
                                  (rasterFonts && PdfRasterFontForState(rasterFonts, this, state)));
    PdfTextCollectorUpdateFont(text, state, GetTargetDocument());
  }
  currentFont = state->font;
}

void PdfPageModelDevice::EndTextObject(PdfGraphicsState* state) {
  if (!textClip) return;
  PdfPath* saved = state->path;
  // WriteClip works on the state's path, so the collected text outline is lent to it. The real
  // path must be back before the outline is dropped, or the state would point at freed memory.
  state->path = textClip;
  WriteClip(state, 0);
  state->path = saved;
  PdfDeviceDropTextClip(this);
}

void PdfPageModelDevice::BeginString(PdfGraphicsState* state, const PdfString*) {
  if (!text) return;
  // A word needs a style to belong to; this covers text shown before any font update reached the
  // collector.
  if (!text->info) PdfTextCollectorUpdateFont(text, state, GetTargetDocument());
  PdfTextCollectorBeginWord(text, state, state->curX, state->curY);
}

void PdfPageModelDevice::EndString(PdfGraphicsState*) {
  if (text) PdfTextCollectorEndWord(text);
}

void PdfPageModelDevice::DrawChar(PdfGraphicsState* state, double x, double y, double dx, double dy, double originX,
                                  double originY, uint32_t code, const uint32_t* unicode, int32_t unicodeCount) {
  // Settles a change left by a restore or UpdateAll before the glyph is drawn, so it does not
  // appear in the previous font.
  if (fontChanged) UpdateFont(state, 0);
  PdfDeviceDrawCharHook(this, state, x, y, dx, dy, originX, originY, code, unicode, unicodeCount);
}

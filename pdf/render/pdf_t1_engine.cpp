/*
 * Loads Type 1 programs through one FreeType library shared by all engines, and renders their
 * glyphs at a given size and matrix. An engine keeps the library open, an engine font holds a face
 * with its code-to-glyph table, and an instance adds a size, a matrix and a glyph cache. Drawing
 * passes Render as a callback, while glyph paths go straight to the face. Constructors may return
 * an object whose ok is 0, which must still be destroyed. Destroy instances before their font, and
 * fonts before the last engine, since each uses the FreeType objects of the one above.
 */
#include "pdf/render/pdf_t1_engine.h"

#include <cmath>
#include <cstring>

#include "pdf/core/pdf_alloc.h"
#include "runtime/memory/heap.h"

namespace {

constexpr double kBoxScale = 0.001;
constexpr double kDefaultBox[4] = {-0.5, -0.5, 1.5, 1.5};
constexpr double kLineHeight = 1.2;
constexpr int32_t kMaxBox = 5000;
constexpr int32_t kSlotMargin = 3;
constexpr float kMaxPixelSize = 4096;
constexpr const char* kNotdef = ".notdef";
constexpr const char* kEncodingName = "custom";

FT_Library g_Type1Library = nullptr;
int32_t g_Type1Engines = 0;
// One counter numbers both engine fonts and instances, so an id is not repeated between the two
// kinds.
int32_t g_Type1FontIds = 0;
// Rows of the last rendered glyph, least significant bit first.
uint8_t* g_ReversedRows = nullptr;
// Capacity in bytes; the buffer only grows until CloseLibrary frees it.
size_t g_ReversedSize = 0;

// The pixels handed back for one-bit glyphs lie in the shared buffer, so the next such call
// overwrites them and they must be used or copied before it.
bool Render(void* instance, uint32_t code, uint32_t, PdfGlyphPhase phase, PdfGlyphBitmap* out) {
  auto* font = static_cast<PdfType1FontInstance*>(instance);
  PdfType1EngineFont* f = font->file;
  // A code outside the encoding draws glyph 0, the face's missing-glyph shape.
  uint32_t glyph = code < uint32_t(kPdfEncodingSize) ? f->glyphs[code] : 0;
  int32_t antiAlias = f->engine->antiAlias;
  if (!PdfFtRenderGlyph(f->face, font->size, &font->matrix, glyph, antiAlias, phase, &font->outlines, out)) return false;
  // Only one-bit rows have a bit order to reverse; anti-aliased output and empty glyphs pass
  // through unchanged.
  if (antiAlias || !out->pixels) return true;
  // Bits are rounded up to whole bytes: a width of 10 takes 2 bytes per row.
  int32_t rowBytes = (out->width + 7) / 8;
  size_t need = size_t(rowBytes) * size_t(out->height);
  if (need > g_ReversedSize) {
    auto* grown = static_cast<uint8_t*>(MemRealloc(g_ReversedRows, need));
    if (!grown) return false;
    g_ReversedRows = grown;
    g_ReversedSize = need;
  }
  // Source rows are stepped by the bitmap's own pitch but stored without padding, which is why the
  // pitch is replaced below.
  for (int32_t row = 0; row < out->height; ++row)
    for (int32_t i = 0; i < rowBytes; ++i)
      g_ReversedRows[size_t(row) * size_t(rowBytes) + size_t(i)] = PdfGlyphReverseBits(out->pixels[int64_t(row) * out->pitch + i]);
  out->pixels = g_ReversedRows;
  out->pitch = rowBytes;
  return true;
}

void CloseLibrary() {
  if (g_Type1Library) FT_Done_FreeType(g_Type1Library);
  g_Type1Library = nullptr;
  MemFree(g_ReversedRows);
  g_ReversedRows = nullptr;
  g_ReversedSize = 0;
}

}  // namespace

int32_t PdfType1EngineCount() { return g_Type1Engines; }

PdfType1FontEngine* PdfType1FontEngineNew(int32_t context, int32_t antiAlias, int32_t high) {
  auto* e = PdfNew<PdfType1FontEngine>();
  if (!e) return nullptr;
  e->context = context;
  e->antiAlias = antiAlias;
  e->high = high;
  // A failed start leaves the count at 0 and ok unset, so Destroy won't count this engine down and
  // the next engine tries again.
  if (g_Type1Engines == 0 && !g_Type1Library && FT_Init_FreeType(&g_Type1Library)) {
    g_Type1Library = nullptr;
    return e;
  }
  ++g_Type1Engines;
  e->ok = 1;
  return e;
}

void PdfType1FontEngine::Destroy(int32_t flags) {
  // Only an engine that was counted is counted down, and clearing ok keeps it from happening
  // twice. The test above 0 covers an engine destroyed after PdfType1EngineReset.
  if (ok && g_Type1Engines > 0 && --g_Type1Engines == 0) CloseLibrary();
  ok = 0;
  PdfFontEngine::Destroy(flags);
}

void PdfType1EngineReset() {
  g_Type1Engines = 0;
  CloseLibrary();
}

// The face goes before the program, because FreeType reads from that memory for as long as the
// face is open. Bit 0 of flags also frees the object itself.
void PdfType1EngineFont::Destroy(int32_t flags) {
  if (face) FT_Done_Face(face);
  face = nullptr;
  MemFree(names);
  MemFree(program);
  names = nullptr;
  program = nullptr;
  if (flags & 1) MemFree(this);
}

PdfType1EngineFont* PdfType1EngineFontNew(PdfType1FontEngine* engine, const uint8_t* program, int32_t length,
                                          char* const* pdfNames, const double box[4]) {
  auto* f = PdfNew<PdfType1EngineFont>();
  if (!f) return nullptr;
  f->engine = engine;
  if (box)
    for (int32_t i = 0; i < 4; ++i) f->fontBox[i] = box[i];
  if (!engine || !engine->ok || !g_Type1Library || !program || length <= 0) return f;
  // FreeType doesn't copy a memory face's data, so the font keeps its own copy and the caller may
  // release the original.
  f->program = static_cast<uint8_t*>(MemAlloc(size_t(length)));
  if (!f->program) return f;
  std::memcpy(f->program, program, size_t(length));
  f->programLength = length;
  if (FT_New_Memory_Face(g_Type1Library, f->program, length, 0, &f->face)) {
    f->face = nullptr;
    return f;
  }
  // The encoding: each name copied into one block, ".notdef" for none.
  size_t total = 0;
  // This pass must choose names exactly as the copying pass does, or the block would be too small.
  // Each name counts its terminating zero: ".notdef" takes 8 bytes.
  for (int32_t c = 0; c < kPdfEncodingSize; ++c)
    total += std::strlen(pdfNames && pdfNames[c] ? pdfNames[c] : kNotdef) + 1;
  f->names = static_cast<char*>(MemAlloc(total));
  if (!f->names) return f;
  char* at = f->names;
  for (int32_t c = 0; c < kPdfEncodingSize; ++c) {
    const char* n = pdfNames && pdfNames[c] ? pdfNames[c] : kNotdef;
    size_t len = std::strlen(n) + 1;
    std::memcpy(at, n, len);
    f->encoding[c] = at;
    // A name the face lacks gives index 0, so that code draws the missing glyph.
    f->glyphs[c] = FT_Get_Name_Index(f->face, at);
    at += len;
  }
  f->encoding[kPdfEncodingSize] = kEncodingName;
  f->fontId = ++g_Type1FontIds;
  f->ok = 1;
  return f;
}

// Must run while the file's face is still open, as closing a face also discards its sizes.
void PdfType1FontInstance::Destroy(int32_t flags) {
  PdfGlyphCacheDestroy(&cache);
  PdfFtOutlinesClear(&outlines);
  if (size) FT_Done_Size(size);
  size = nullptr;
  if (flags & 1) MemFree(this);
}

PdfType1FontInstance* PdfType1FontInstanceNew(PdfType1EngineFont* file, const double m[4]) {
  auto* font = PdfNew<PdfType1FontInstance>();
  if (!font) return nullptr;
  font->file = file;
  if (!file || !file->ok) return font;
  FT_Face face = file->face;
  font->fontId = ++g_Type1FontIds;
  // The pixel size is the length of the matrix's second row: {12, 0, 0, 12} gives 12, and a
  // rotation leaves it unchanged.
  float s = std::sqrt(float(m[2] * m[2] + m[3] * m[3]));
  font->pixelSize = s;
  // Written as a negated range so that NaN is refused too.
  if (!(s >= 1 && s <= kMaxPixelSize)) return font;
  if (FT_New_Size(face, &font->size)) {
    font->size = nullptr;
    return font;
  }
  // Instances of one font share its face, so this instance's size object has to be active before
  // the pixel size is set on it.
  if (FT_Activate_Size(font->size) || !PdfFtSetSize(face, s)) return font;
  if (!PdfFtMatrix(m, s, &font->matrix)) return font;

  double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  // Comes to 1 / unitsPerEm: with 1000 units, an xMax of 1200 becomes 1.2 em.
  double scale = kBoxScale * 1000 / unitsPerEm;
  double box[4] = {face->bbox.xMin * scale, face->bbox.yMin * scale, face->bbox.xMax * scale,
                   face->bbox.yMax * scale};
  // Takes the union of the face's box and the PDF font's, so a box too small in one is widened by
  // the other. A font made without a PDF box has zeros here, which only extend the union to the
  // origin.
  for (int32_t i = 0; i < 2; ++i) {
    if (file->fontBox[i] < box[i]) box[i] = file->fontBox[i];
    if (file->fontBox[i + 2] > box[i + 2]) box[i + 2] = file->fontBox[i + 2];
  }
  if (box[0] == 0 && box[1] == 0 && box[2] == 0 && box[3] == 0) std::memcpy(box, kDefaultBox, sizeof box);
  int64_t w = 0, h = 0;
  PdfFtDeviceBox(box, m, &w, &h);
  // An empty or oversized extent falls back to the pixel size: at 12 pixels the width becomes 12
  // and the height 14, giving slots of 15 by 17 with the margin.
  if (w == 0 || w > kMaxBox || w < 0) w = int64_t(s);
  if (h == 0 || h > kMaxBox || h < 0) h = int64_t(kLineHeight * s);
  if (!PdfGlyphCacheInit(&font->cache, int32_t(w) + kSlotMargin, int32_t(h) + kSlotMargin, file->engine->antiAlias))
    return font;
  font->ok = 1;
  return font;
}

int32_t PdfType1FontInstanceDrawChar(PdfType1FontInstance* font, PdfPageModelDevice* device,
                                     PdfGraphicsState* state, int32_t clipWidth, int32_t clipHeight, int32_t x,
                                     int32_t y, int32_t red, int32_t green, int32_t blue, uint32_t code,
                                     uint32_t unicode, int32_t halfSize, PdfGlyphPhase phase, double fractionX,
                                     double fractionY) {
  // An instance that isn't ok may have no cache set up, so nothing is drawn.
  if (!font->ok) return 0;
  PdfGlyphDraw draw = {&font->cache, &g_PdfType1GlyphReuse, font->fontId, int32_t(font->pixelSize), 1, Render,
                       font};
  return PdfGlyphDrawChar(&draw, device, state, clipWidth, clipHeight, x, y, red, green, blue, code, unicode,
                          halfSize, phase, fractionX, fractionY);
}

// Chooses the glyph by the same rule as Render, so a character's path and its bitmap show the same
// glyph.
bool PdfType1FontInstanceGlyphPath(PdfType1FontInstance* font, uint32_t code, PdfGraphicsState* state) {
  if (!font->ok) return false;
  uint32_t glyph = code < uint32_t(kPdfEncodingSize) ? font->file->glyphs[code] : 0;
  return PdfFtGlyphPath(font->file->face, font->size, &font->matrix, glyph, state);
}

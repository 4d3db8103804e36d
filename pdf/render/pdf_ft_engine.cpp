/*
 * Turns font programs and installed font files into FreeType faces, maps character codes to glyph
 * numbers, and draws glyphs through a per-instance cache. Control runs from engine to file to
 * instance: the file constructors pick a code mode, the instance constructor sizes the face and
 * its cache, and drawing then calls back into Render for a glyph's bitmap. Constructors return
 * null when the object itself cannot be allocated; later failures give an object whose ok stays 0,
 * so callers test ok before use. Instances share their file's face and files share the engine's
 * library, so they are destroyed in the order instance, file, engine.
 */
#include "pdf/render/pdf_ft_engine.h"

#include <cmath>
#include <cstring>
#include <new>

#include FT_ADVANCES_H
#include FT_CID_H
#include FT_FONT_FORMATS_H

#include "pdf/core/pdf_alloc.h"
#include "runtime/memory/heap.h"
#include "runtime/port/port.h"

namespace {

constexpr int32_t kMacPlatform = 1, kMacRoman = 0;
constexpr int32_t kWindowsPlatform = 3, kWindowsSymbol = 0, kWindowsUnicode = 1;
constexpr int32_t kUnicodePlatform = 0;
// A face whose bbox.xMax exceeds this is taken to give its box in 16.16 units rather than plain
// font units.
constexpr double kFixedBoxLimit = 20000;
constexpr double kFixedOne = 65536.0;
constexpr double kLineHeight = 1.2;
// Larger text is not rasterized: it goes to the text collector instead.
constexpr float kMaxPixelSize = 4096;
constexpr int32_t kMaxBox = 5000;
constexpr int32_t kCidCount = 65536;
constexpr int32_t kPdfFtWidthCodes = 256;
// Scales this near 1 are left alone: the face's own glyph is the width.
constexpr double kWidthScaleSlack = 0.01;

// FreeType may have no format name for a face; a null answer counts as no match.
bool IsFormat(FT_Face face, const char* name) {
  const char* format = FT_Get_Font_Format(face);
  return format && std::strcmp(format, name) == 0;
}

// The map search shared by both constructors: Macintosh Roman, else Windows
// symbol, else the face's default map.
void ChooseMap(PdfFreeTypeFontFile* f) {
  // The first map of each kind wins, and Macintosh Roman beats Windows symbol whatever order the
  // face lists them in.
  FT_CharMap roman = nullptr, symbol = nullptr;
  for (int32_t i = 0; i < f->face->num_charmaps; ++i) {
    FT_CharMap map = f->face->charmaps[i];
    if (map->platform_id == kUnicodePlatform) continue;
    if (map->platform_id == kWindowsPlatform && map->encoding_id == kWindowsUnicode) continue;
    if (!roman && map->platform_id == kMacPlatform && map->encoding_id == kMacRoman) roman = map;
    if (!symbol && map->platform_id == kWindowsPlatform && map->encoding_id == kWindowsSymbol) symbol = map;
  }
  if (roman) {
    f->mode = kPdfFtModeMacRoman;
    FT_Set_Charmap(f->face, roman);
  } else if (symbol) {
    f->mode = kPdfFtModeSymbol;
    f->codeOffset = kPdfFtSymbolOffset;
    FT_Set_Charmap(f->face, symbol);
  } else {
    // No map is set here, so the one FreeType selected when it opened the face stays active, and
    // lookups go by Unicode value instead of code.
    f->mode = kPdfFtModeUnicode;
  }
}

// The codes (CIDs, or glyph numbers of a font without CIDs) a CFF face's
// charset holds.
void MarkCharset(PdfFreeTypeFontFile* f) {
  f->cidPresent = static_cast<uint8_t*>(MemAlloc(kCidCount / 8));
  // Without the bitmap Present answers false for every code, so the whole font maps to glyph 0
  // instead of failing to load.
  if (!f->cidPresent) return;
  std::memset(f->cidPresent, 0, kCidCount / 8);
  FT_Bool isCid = 0;
  // A nonzero return is an error, and the face is then treated as having no CIDs.
  if (FT_Get_CID_Is_Internally_CID_Keyed(f->face, &isCid)) isCid = 0;
  for (FT_Long g = 0; g < f->face->num_glyphs && g < kCidCount; ++g) {
    // The glyph number stands in as the code unless the face is CID-keyed, when the call below
    // replaces it; glyphs whose CID cannot be read are skipped.
    FT_UInt cid = FT_UInt(g);
    if (isCid && FT_Get_CID_From_Glyph_Index(f->face, FT_UInt(g), &cid)) continue;
    // Bit cid & 7 of byte cid >> 3: CID 10 sets bit 2 of byte 1. Present reads the same layout.
    if (cid < FT_UInt(kCidCount)) f->cidPresent[cid >> 3] = uint8_t(f->cidPresent[cid >> 3] | (1 << (cid & 7)));
  }
}

// Shared first step of both embedded-program constructors. Null means the file object could not be
// allocated; any other failure returns an object with a null face, which the caller passes on with
// ok still 0.
PdfFreeTypeFontFile* OpenFace(PdfFreeTypeFontEngine* engine, const uint8_t* program, int32_t length) {
  auto* f = PdfNew<PdfFreeTypeFontFile>();
  if (!f) return nullptr;
  f->engine = engine;
  if (!engine || !engine->ok || !program || length <= 0) return f;
  f->program = static_cast<uint8_t*>(MemAlloc(size_t(length)));
  if (!f->program) return f;
  // FT_New_Memory_Face does not copy its input, so the face must be opened on this private copy
  // and not on the caller's buffer.
  std::memcpy(f->program, program, size_t(length));
  f->programLength = length;
  if (FT_New_Memory_Face(engine->library, f->program, length, 0, &f->face)) f->face = nullptr;
  return f;
}

// FreeType's reads of an installed face: a seek then a read of the port's
// file; a read of count 0 is a seek alone and answers 0 when it succeeds.
unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto* file = static_cast<FILE*>(stream->descriptor.pointer);
  // The failure value depends on the request: a read reports 0 bytes, while a pure seek must
  // report something nonzero.
  if (!file || offset > stream->size) return count ? 0 : 1;
  if (PortFileSeek(file, long(offset), SEEK_SET) != 0) return count ? 0 : 1;
  if (count == 0) return 0;
  return PortFileRead(buffer, 1, count, file);
}

// Clearing the pointer makes a second close harmless and makes ReadStream fail cleanly afterwards.
void CloseStream(FT_Stream stream) {
  if (auto* file = static_cast<FILE*>(stream->descriptor.pointer)) PortFileClose(file);
  stream->descriptor.pointer = nullptr;
}

bool Present(const PdfFreeTypeFontFile* f, uint32_t code) {
  return f->cidPresent && code < uint32_t(kCidCount) && (f->cidPresent[code >> 3] & (1 << (code & 7)));
}

// Callback that DrawChar hands to the glyph cache, with the font as instance. The width scale is
// taken from the code, not just the glyph, because two codes may share a glyph and still have
// different widths.
bool Render(void* instance, uint32_t code, uint32_t unicode, PdfGlyphPhase phase, PdfGlyphBitmap* out) {
  auto* font = static_cast<PdfFreeTypeFont*>(instance);
  PdfFreeTypeFontFile* f = font->file;
  const uint32_t glyph = PdfFreeTypeGlyphIndex(f, code, unicode);
  return PdfFtRenderGlyph(f->face, font->size, &font->matrix, glyph, f->engine->antiAlias, phase, &font->outlines, out,
                          PdfFreeTypeWidthScale(f, code, glyph));
}

// The largest width scale of the file's codes, for the instance's box.
double WidestScale(PdfFreeTypeFontFile* f) {
  if (!f->codeWidths) return 1;
  // The result is kept on the file after the first instance asks for it. Widths changed later have
  // no effect on the box until widestScale is set back to 0; with no widths at all nothing is
  // stored, so they may still be added.
  if (f->widestScale > 0) return f->widestScale;
  double most = 1;
  for (uint32_t c = 0; c < uint32_t(kPdfFtWidthCodes); ++c) {
    // Codes are looked up with Unicode value 0, so what counts here is a mapping that works from
    // the code alone, such as the table.
    const double s = PdfFreeTypeWidthScale(f, c, PdfFreeTypeGlyphIndex(f, c, 0));
    if (s > most) most = s;
  }
  f->widestScale = most;
  return most;
}

}  // namespace

// Bit 0 of flags frees the object's own memory. Overrides release what they own first and call
// this last, since the object may be gone when it returns.
void PdfFontEngine::Destroy(int32_t flags) {
  if (flags & 1) MemFree(this);
}

void PdfFontEngine::SetTrueColor(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  trueColor = 1;
  int32_t v[6] = {a, b, c, d, e, f};
  std::memcpy(colourFormat, v, sizeof v);
}

void PdfFontEngine::SetPalette(const uint32_t* p, int32_t size) {
  // The pointer is kept, not the entries, so the caller's palette has to outlive its use here.
  palette = p;
  paletteSize = size;
  // The first three entries get the highest palette index, for example 255 for 256 colours; the
  // other three keep their earlier values.
  colourFormat[0] = colourFormat[1] = colourFormat[2] = size - 1;
  trueColor = 0;
}

void PdfFreeTypeFontEngine::Destroy(int32_t flags) {
  // FT_Done_FreeType also destroys the faces still open in the library, so every font file must be
  // destroyed before its engine.
  if (library) FT_Done_FreeType(library);
  library = nullptr;
  PdfFontEngine::Destroy(flags);
}

PdfFreeTypeFontEngine* PdfFreeTypeFontEngineNew(int32_t context, int32_t antiAlias) {
  auto* e = PdfNew<PdfFreeTypeFontEngine>();
  if (!e) return nullptr;
  e->context = context;
  e->antiAlias = antiAlias;
  // A failed start leaves an engine with ok 0, which the file constructors check before touching
  // library.
  e->ok = FT_Init_FreeType(&e->library) == 0;
  if (!e->ok) e->library = nullptr;
  return e;
}

void PdfFreeTypeFontFile::Destroy(int32_t flags) {
  // The face goes first because it still uses the program bytes or the stream. FT_Done_Face calls
  // the stream's close function but leaves the caller's FT_StreamRec allocated, so the record is
  // freed below.
  if (face) FT_Done_Face(face);
  else if (stream && stream->close) stream->close(stream);
  face = nullptr;
  MemFree(stream);
  stream = nullptr;
  MemFree(program);
  MemFree(codeTable);
  MemFree(cidPresent);
  MemFree(codeWidths);
  program = nullptr;
  codeTable = nullptr;
  cidPresent = nullptr;
  codeWidths = nullptr;
  if (flags & 1) MemFree(this);
}

PdfFreeTypeFontFile* PdfFreeTypeFontFileNew(PdfFreeTypeFontEngine* engine, const uint8_t* program, int32_t length,
                                            const uint16_t* codeTable, int32_t tableLength, int32_t embeddedMap) {
  PdfFreeTypeFontFile* f = OpenFace(engine, program, length);
  if (!f || !f->face) return f;
  if (codeTable && tableLength > 0) {
    f->codeTable = static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * size_t(tableLength)));
    // ok is still 0 here, so a font without its table is refused rather than drawn with wrong
    // glyphs.
    if (!f->codeTable) return f;
    std::memcpy(f->codeTable, codeTable, sizeof(uint16_t) * size_t(tableLength));
    f->codeTableLength = tableLength;
  }
  // The face's real format decides before embeddedMap does: a CID Type 1 or CFF program never uses
  // the table mode, even when a table was passed and copied.
  if (IsFormat(f->face, "CID Type 1")) {
    f->mode = kPdfFtModeCid;
  } else if (IsFormat(f->face, "CFF")) {
    f->mode = kPdfFtModeCffCharset;
    MarkCharset(f);
  } else if (embeddedMap == 1) {
    f->mode = kPdfFtModeTable;
  } else {
    ChooseMap(f);
  }
  f->ok = 1;
  return f;
}

// Opens the face over a file handle. Ownership moves in steps: the handle belongs to this function
// until the stream record holds it, then to the stream, whose close function releases it.
PdfFreeTypeFontFile* PdfFreeTypeInstalledFileNew(PdfFreeTypeFontEngine* engine, const char* path, int32_t faceIndex) {
  auto* f = PdfNew<PdfFreeTypeFontFile>();
  if (!f) return nullptr;
  f->engine = engine;
  if (!engine || !engine->ok || !path || faceIndex < 0) return f;
  uint32_t size = 0, time = 0;
  PortFileSizeAndTime(path, &size, &time);
  // A reported size of 0 is treated as no file, and the object is returned with ok 0.
  FILE* file = size ? PortFileOpen(path, "rb") : nullptr;
  if (!file) return f;
  f->stream = static_cast<FT_StreamRec*>(MemAlloc(sizeof(FT_StreamRec)));
  if (!f->stream) {
    PortFileClose(file);
    return f;
  }
  // FreeType looks at other fields of the record too, so they must start at zero.
  std::memset(f->stream, 0, sizeof(FT_StreamRec));
  f->stream->size = size;
  f->stream->descriptor.pointer = file;
  f->stream->read = ReadStream;
  f->stream->close = CloseStream;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = f->stream;
  // FreeType closes the stream itself when the open fails.
  if (FT_Open_Face(engine->library, &args, faceIndex, &f->face)) {
    f->face = nullptr;
    // Destroy calls close on a stream that has no face; clearing it keeps that path from closing a
    // second time.
    f->stream->close = nullptr;
    return f;
  }
  // Symbol fonts may have no Unicode map, so the Microsoft symbol map is the second choice. The
  // mode stays Unicode either way, and the Unicode value is what gets looked up.
  if (FT_Select_Charmap(f->face, FT_ENCODING_UNICODE)) FT_Select_Charmap(f->face, FT_ENCODING_MS_SYMBOL);
  f->mode = kPdfFtModeUnicode;
  f->ok = 1;
  return f;
}

// Here the caller's cff flag selects the charset mode, not the format name, but a CID Type 1 face
// still takes precedence over it.
PdfFreeTypeFontFile* PdfFreeTypeCidFontFileNew(PdfFreeTypeFontEngine* engine, const uint8_t* program,
                                               int32_t length, int32_t cff) {
  PdfFreeTypeFontFile* f = OpenFace(engine, program, length);
  if (!f || !f->face) return f;
  if (IsFormat(f->face, "CID Type 1")) {
    f->mode = kPdfFtModeCid;
  } else if (cff) {
    f->mode = kPdfFtModeCffCharset;
    MarkCharset(f);
  } else {
    ChooseMap(f);
  }
  f->ok = 1;
  return f;
}

// Glyph 0 is the missing glyph and doubles as the answer for codes that map to nothing. Which of
// code and unicode matters depends on the mode set when the file was opened.
uint32_t PdfFreeTypeGlyphIndex(const PdfFreeTypeFontFile* f, uint32_t code, uint32_t unicode) {
  switch (f->mode) {
    case kPdfFtModeUnicode: return FT_Get_Char_Index(f->face, unicode);
    case kPdfFtModeMacRoman: return FT_Get_Char_Index(f->face, code & 0xFFFF);
    // Code 0x41 is looked up as 0xF041.
    case kPdfFtModeSymbol: return FT_Get_Char_Index(f->face, (code + kPdfFtSymbolOffset) & 0xFFFF);
    case kPdfFtModeTable:
      // Table mode with no table means identity, so code 36 is glyph 36. With a table, codes past
      // its end give glyph 0.
      if (f->codeTableLength == 0) return code;
      return code < uint32_t(f->codeTableLength) ? f->codeTable[code] : 0;
    // The charset bitmap is just a filter: a code that passes is itself used as the glyph number.
    case kPdfFtModeCffCharset: return Present(f, code) ? code : 0;
    case kPdfFtModeCid: return code;
    case kPdfFtModeTableThenUnicode:
      // An entry of 0 counts as unmapped and falls through to the Unicode map, unlike plain table
      // mode, where it is the final answer.
      if (code < uint32_t(f->codeTableLength) && f->codeTable[code]) return f->codeTable[code];
      return unicode ? FT_Get_Char_Index(f->face, unicode) : 0;
    default: return 0;
  }
}

double PdfFreeTypeWidthScale(const PdfFreeTypeFontFile* f, uint32_t code, uint32_t glyph) {
  if (!f->codeWidths || code >= uint32_t(kPdfFtWidthCodes) || glyph == 0 || !f->face) return 1;
  const double width = f->codeWidths[code];
  FT_Fixed advance = 0;
  // The negated comparison also rejects a NaN width. FT_LOAD_NO_SCALE gives the advance in font
  // units, so the result does not depend on the active size.
  if (!(width > 0) || f->face->units_per_EM <= 0 || FT_Get_Advance(f->face, glyph, FT_LOAD_NO_SCALE, &advance) ||
      advance <= 0)
    return 1;
  // A width of 0.6 em on a face of 1000 units with an advance of 500 gives 0.6 * 1000 / 500 = 1.2.
  // A width of 1.5 em would give 3 and is held to 2 below.
  const double s = width * f->face->units_per_EM / double(advance);
  if (std::fabs(s - 1) < kWidthScaleSlack) return 1;
  return s < kPdfFtLeastWidthScale ? kPdfFtLeastWidthScale : s > kPdfFtMostWidthScale ? kPdfFtMostWidthScale : s;
}

void PdfFreeTypeFont::Destroy(int32_t flags) {
  PdfGlyphCacheDestroy(&cache);
  PdfFtOutlinesClear(&outlines);
  // The size belongs to the face and dies with it, so the instance has to be destroyed while its
  // file is still open.
  if (size) FT_Done_Size(size);
  size = nullptr;
  if (flags & 1) MemFree(this);
}

// Builds the face at one matrix. The length of the second matrix row becomes the pixel size, and
// the rest of the matrix, divided by it, becomes the FreeType transform. ok is set last, after the
// cache exists.
PdfFreeTypeFont* PdfFreeTypeFontNew(PdfFreeTypeFontFile* file, int32_t fontReference, const double m[4]) {
  auto* font = PdfNew<PdfFreeTypeFont>();
  if (!font) return nullptr;
  font->file = file;
  font->fontReference = fontReference;
  font->instanceId = PdfFtNextInstanceId();
  if (!file || !file->ok || !file->face) return font;
  FT_Face face = file->face;
  float s = std::sqrt(float(m[2] * m[2] + m[3] * m[3]));
  // Written as a negated range so that a NaN size is refused too.
  if (!(s >= 1 && s <= kMaxPixelSize)) return font;
  if (FT_New_Size(face, &font->size)) {
    font->size = nullptr;
    return font;
  }
  // Truncated, so 12.2 and 12.7 both give 12; the instance id is what tells such instances apart
  // in the cache. The face itself gets the fractional size.
  font->pixelSize = int32_t(s);
  // FT_Set_Char_Size changes the face's active size object, so this instance's own one must be
  // made active first.
  if (FT_Activate_Size(font->size) || !PdfFtSetSize(face, s)) return font;
  if (!PdfFtMatrix(m, s, &font->matrix)) return font;

  double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  double div = face->bbox.xMax > kFixedBoxLimit ? kFixedOne * unitsPerEm : unitsPerEm;
  const double box[4] = {face->bbox.xMin / div, face->bbox.yMin / div, face->bbox.xMax / div, face->bbox.yMax / div};
  // Glyphs drawn wider than the face draws them need a wider slot.
  const double widest = WidestScale(file);
  // Just the x extents grow, as the width scale stretches glyphs across and not upward.
  const double wideBox[4] = {box[0] * widest, box[1], box[2] * widest, box[3]};
  int64_t w = 0, h = 0;
  PdfFtDeviceBox(wideBox, m, &w, &h);
  // A box that comes out empty falls back to the pixel size across and 1.2 times it in height, so
  // size 12 gives 12 by 14.
  if (w == 0) w = int64_t(s);
  if (h == 0) h = int64_t(kLineHeight * s);
  // A box the font's own numbers make enormous would size the cache by it.
  if (w > kMaxBox || w < 0) w = int64_t(s);
  if (h > kMaxBox || h < 0) h = int64_t(kLineHeight * s);
  // Each slot is the box plus about half again and 3 pixels: a 14 by 12 box gives 14 + 8 + 3 = 25
  // by 12 + 7 + 3 = 22.
  int32_t sw = int32_t(w + (w + 3) / 2 + 3), sh = int32_t(h + (h + 3) / 2 + 3);
  if (!PdfGlyphCacheInit(&font->cache, sw, sh, file->engine->antiAlias)) return font;
  font->ok = 1;
  return font;
}

int32_t PdfFreeTypeFontDrawChar(PdfFreeTypeFont* font, PdfPageModelDevice* device, PdfGraphicsState* state,
                                int32_t clipWidth, int32_t clipHeight, int32_t x, int32_t y, int32_t red,
                                int32_t green, int32_t blue, uint32_t code, uint32_t unicode, int32_t halfSize,
                                PdfGlyphPhase phase, double fractionX, double fractionY) {
  if (!font->ok) return 0;
  // In Unicode mode the code is not consulted, so without a Unicode value there is nothing to look
  // up. The other modes go on with unicode 0.
  if (font->file->mode == kPdfFtModeUnicode && unicode == 0) return 0;
  // Keyed by instance, not by font and size alone: two matrices of one
  // size (a rotated and an upright line) must not share glyphs.
  PdfGlyphDraw draw = {&font->cache, &g_PdfFreeTypeGlyphReuse, font->instanceId, font->pixelSize, 0, Render, font};
  return PdfGlyphDrawChar(&draw, device, state, clipWidth, clipHeight, x, y, red, green, blue, code, unicode,
                          halfSize, phase, fractionX, fractionY);
}

// Bypasses the glyph cache but uses the same glyph lookup, matrix and width scale as Render, so
// the path has the proportions of the drawn glyph.
bool PdfFreeTypeFontGlyphPath(PdfFreeTypeFont* font, uint32_t code, uint32_t unicode, PdfGraphicsState* state) {
  if (!font->ok) return false;
  const uint32_t glyph = PdfFreeTypeGlyphIndex(font->file, code, unicode);
  return PdfFtGlyphPath(font->file->face, font->size, &font->matrix, glyph, state,
                        PdfFreeTypeWidthScale(font->file, code, glyph));
}

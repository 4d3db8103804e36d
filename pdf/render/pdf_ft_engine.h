#pragma once
// The FreeType font engine of the page-model device: the engine (one
// FreeType library), the font file (one face over an owned program) and
// the instance (the face at one matrix, with its glyph cache).
#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_GLYPH_H

#include "pdf/render/pdf_glyph_cache.h"

struct PdfGraphicsState;
class PdfPageModelDevice;

// The colour format handed to the engines; nothing reads it.
class PdfFontEngine {
 public:
  virtual void Destroy(int32_t flags);
  virtual void SetTrueColor(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
  virtual void SetPalette(const uint32_t* palette, int32_t size);

  int32_t context = 0;
  int32_t trueColor = 0;
  int32_t colourFormat[6] = {};
  const uint32_t* palette = nullptr;
  int32_t paletteSize = 0;
};

class PdfFreeTypeFontEngine : public PdfFontEngine {
 public:
  void Destroy(int32_t flags) override;

  FT_Library library = nullptr;
  int32_t antiAlias = 0;
  int32_t ok = 0;
};

// Ways from a character code to a glyph index.
enum PdfFtCodeMode : int32_t {
  kPdfFtModeUnicode = 0,    // the face's own map applied to the Unicode value
  kPdfFtModeMacRoman = 1,   // the (1, 0) map applied to the code
  kPdfFtModeSymbol = 2,     // the (3, 0) map applied to code + 0xF000
  kPdfFtModeTable = 4,      // the font's code-to-glyph table
  kPdfFtModeCffCharset = 5, // the code, when the CFF charset holds it
  kPdfFtModeCid = 6,        // the code is the glyph (CID-keyed Type 1)
  kPdfFtModeTableThenUnicode = 7,  // the table, else the face's Unicode map
};
constexpr int32_t kPdfFtSymbolOffset = 0xF000;

class PdfFreeTypeFontFile {
 public:
  void Destroy(int32_t flags);

  PdfFreeTypeFontEngine* engine = nullptr;
  FT_Face face = nullptr;
  int32_t mode = kPdfFtModeUnicode;
  int32_t codeOffset = 0;
  uint16_t* codeTable = nullptr;
  int32_t codeTableLength = 0;
  uint8_t* program = nullptr;  // owned: the face reads it for its whole life
  int32_t programLength = 0;
  uint8_t* cidPresent = nullptr;  // mode 5: one bit per code the charset holds
  FT_StreamRec* stream = nullptr;  // owned: an installed face read from its file
  // Owned, an installed face standing in for a simple font: each code's width
  // (em) as the file lays its text out, to which the glyph is scaled across.
  float* codeWidths = nullptr;
  double widestScale = 0;  // the codes' largest width scale, 0 until known
  int32_t ok = 0;
};

// How much wider (or narrower) the glyph is drawn than the face draws it:
// the file's width over the face's advance, within [0.5, 2] (1 without
// widths, for a width of 0 and for the missing glyph).
double PdfFreeTypeWidthScale(const PdfFreeTypeFontFile* file, uint32_t code, uint32_t glyph);
constexpr double kPdfFtLeastWidthScale = 0.5;
constexpr double kPdfFtMostWidthScale = 2;

// The outlines an instance has loaded, direct-mapped by glyph index, so
// that every phase of a glyph is rendered from one load; and the rows of
// the last bitmap rendered (engine heap), reused by the next.
constexpr int32_t kPdfFtOutlineSlots = 64;
struct PdfFtOutlines {
  uint32_t glyph[kPdfFtOutlineSlots];
  double widthScale[kPdfFtOutlineSlots];
  FT_Glyph outline[kPdfFtOutlineSlots];  // null: the slot is empty
  uint8_t* rows;
  size_t rowsSize;
};
void PdfFtOutlinesClear(PdfFtOutlines* outlines);

class PdfFreeTypeFont {
 public:
  void Destroy(int32_t flags);

  PdfFreeTypeFontFile* file = nullptr;
  FT_Size size = nullptr;
  FT_Matrix matrix = {0, 0, 0, 0};
  PdfGlyphCache cache;
  PdfFtOutlines outlines = {};
  int32_t fontReference = 0;
  int32_t instanceId = 0;
  int32_t pixelSize = 0;
  int32_t ok = 0;
};

PdfFreeTypeFontEngine* PdfFreeTypeFontEngineNew(int32_t context, int32_t antiAlias);
// Simple and CIDType2 fonts: the program is copied; the code table (16-bit
// glyph numbers) too. embeddedMap 1 selects the table.
PdfFreeTypeFontFile* PdfFreeTypeFontFileNew(PdfFreeTypeFontEngine* engine, const uint8_t* program, int32_t length,
                                            const uint16_t* codeTable, int32_t tableLength, int32_t embeddedMap);
// An installed face (member faceIndex of the file) read through the port's
// files as FreeType asks for it, never whole into memory; codes go through
// its Unicode map until the caller gives it a table.
PdfFreeTypeFontFile* PdfFreeTypeInstalledFileNew(PdfFreeTypeFontEngine* engine, const char* path, int32_t faceIndex);
// Other CID fonts.
PdfFreeTypeFontFile* PdfFreeTypeCidFontFileNew(PdfFreeTypeFontEngine* engine, const uint8_t* program,
                                               int32_t length, int32_t cff);
PdfFreeTypeFont* PdfFreeTypeFontNew(PdfFreeTypeFontFile* file, int32_t fontReference, const double m[4]);
uint32_t PdfFreeTypeGlyphIndex(const PdfFreeTypeFontFile* file, uint32_t code, uint32_t unicode);
// Instance DrawChar of the glyph-record writer.
int32_t PdfFreeTypeFontDrawChar(PdfFreeTypeFont* font, PdfPageModelDevice* device, PdfGraphicsState* state,
                                int32_t clipWidth, int32_t clipHeight, int32_t x, int32_t y, int32_t red,
                                int32_t green, int32_t blue, uint32_t code, uint32_t unicode, int32_t halfSize,
                                PdfGlyphPhase phase = 0, double fractionX = 0, double fractionY = 0);
// Appends the glyph's outline (device pixels from the glyph origin) to the
// state's path; false when there is none.
bool PdfFreeTypeFontGlyphPath(PdfFreeTypeFont* font, uint32_t code, uint32_t unicode, PdfGraphicsState* state);

// Shared by both engines' instances: renders glyph at the active size and
// transform (the glyph first scaled across by widthScale), shifted right
// and down by the phase's steps of a pixel, into the face's slot (mono
// unless antiAlias). The bitmap stays valid until the next render with the
// same outlines.
bool PdfFtRenderGlyph(FT_Face face, FT_Size size, const FT_Matrix* matrix, uint32_t glyph, int32_t antiAlias,
                      PdfGlyphPhase phase, PdfFtOutlines* outlines, PdfGlyphBitmap* out, double widthScale = 1);
bool PdfFtGlyphPath(FT_Face face, FT_Size size, const FT_Matrix* matrix, uint32_t glyph, PdfGraphicsState* state,
                    double widthScale = 1);
// The matrix with the glyph scaled across by s first.
FT_Matrix PdfFtWidened(const FT_Matrix& matrix, double s);
// The matrix m (device space, y down) divided by s in 16.16 for FreeType's
// y-up space (xx m0, xy m2, yx -m1, yy -m3); false when an entry does not fit.
bool PdfFtMatrix(const double m[4], float s, FT_Matrix* out);
// Sets the active size to s pixels per em, fraction kept (a whole-pixel size
// under a matrix divided by s drew every glyph up to a pixel too small).
bool PdfFtSetSize(FT_Face face, float s);
// Sees every glyph the engines rasterize (a benchmark gathers them to time
// FreeType alone on the same glyphs); null otherwise.
using PdfFtRenderObserver = void (*)(FT_Face face, const FT_Matrix* matrix, uint32_t glyph);
extern PdfFtRenderObserver g_PdfFtRenderObserver;
// The device box of a glyph box (x min, y min, x max, y max) through the
// matrix: the extremes of its corners, truncated, as width and height.
void PdfFtDeviceBox(const double box[4], const double m[4], int64_t* width, int64_t* height);
// A process-wide number for each new instance (the key of reuse entries).
int32_t PdfFtNextInstanceId();

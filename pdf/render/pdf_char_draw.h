#pragma once
// Character drawing of the page-model device: the rule that sends a
// character to the text collector or draws it as a glyph image, the raster
// font engines (Type 1 and FreeType), the 64-entry cache of raster fonts
// (one PDF font at one matrix) and the loading of embedded programs into
// the engines.
#include <cstdint>

#include "runtime/containers/ptr_list.h"

class PdfFont;
class PdfPageModelDevice;
class PdfType1FontEngine;
class PdfFreeTypeFontEngine;
class PdfType1FontInstance;
class PdfFreeTypeFont;
struct PdfGraphicsState;

constexpr int32_t kPdfRasterFontCacheSize = 64;

// Which PDF font and program a raster font or a loaded program belongs to.
// The program's object is part of it: inline font dictionaries of two
// resource levels can share a reference (entry index, 999999).
struct PdfRasterFontKey {
  int32_t refNumber;
  int32_t refGeneration;
  int32_t fileNumber;
  int32_t fileGeneration;
};

// One loaded program: a PdfType1EngineFont or a PdfFreeTypeFontFile.
struct PdfLoadedFontEntry {
  PdfRasterFontKey key;
  int32_t reserved;  // entries are found only while it is 0
  void* file;
  int32_t reserved2;
};

class PdfDeviceFont {
 public:
  virtual void Destroy(int32_t flags);
  virtual int32_t IsOk() = 0;
  // Draws one glyph record at device pixel (x, y); rgb in 0..1.
  virtual int32_t DrawGlyph(PdfPageModelDevice* device, PdfGraphicsState* state, int32_t clipWidth,
                            int32_t clipHeight, const double rgb[3], double x, double y, uint32_t code,
                            const uint32_t* unicode, int32_t unicodeCount) = 0;
  virtual int32_t Answers() { return 0; }
  virtual bool GetGlyphPath(uint32_t code, const uint32_t* unicode, PdfGraphicsState* state) = 0;
  virtual int32_t IsType1() { return 0; }
  virtual int32_t IsTrueType() { return 0; }

  PdfRasterFontKey key = {0, 0, -1, -1};
  float m[4] = {0, 0, 0, 0};
  double matrix[4] = {0, 0, 0, 0};
  // Glyphs rendered at twice the size into records of the normal size. Part
  // of the cache key: a doubled lookup never hands its font to a direct one.
  int32_t halfSize = 0;
  void* file = nullptr;  // not owned
};

struct PdfRasterFontEngines {
  int32_t context = 0;
  PdfDeviceFont* cache[kPdfRasterFontCacheSize] = {};
  int32_t cached = 0;
  int32_t type1Level = 0;
  PdfType1FontEngine* type1 = nullptr;
  PtrList type1Loaded;
  int32_t freetypeLevel = 0;
  PdfFreeTypeFontEngine* freetype = nullptr;
  PtrList freetypeLoaded;
  // The raster font of the current font and matrix.
  const PdfFont* font = nullptr;
  PdfRasterFontKey fontKey = {0, 0, -1, -1};
  double fontMatrix[4] = {0, 0, 0, 0};
  PdfDeviceFont* current = nullptr;
};

// A benchmark's baseline: 1 sends device text and fonts without a program
// to the text collector only, the way they went before they were drawn by
// their own program or an installed face; 0 (the default) draws them.
extern int32_t g_PdfTextFontsAsTextOnly;
// A benchmark's baseline: 1 places glyphs to whole pixels, the way they
// went before they were placed to fractions of a pixel; 0 (the default) to
// fractions (pdf_glyph_cache.h).
extern int32_t g_PdfGlyphsToWholePixels;
// A benchmark's baseline: 1 renders small text at its own size, the way it
// went before the view blended glyph images by their share of each pixel;
// 0 (the default) renders it at twice its size (pdf_glyph_cache.h).
extern int32_t g_PdfSmallTextAtItsOwnSize;

// A device's engines record (no engine yet), and its release with Close.
PdfRasterFontEngines* PdfRasterFontEnginesNew();
void PdfRasterFontEnginesFree(PdfRasterFontEngines* engines);
// Closes what is open and makes the engines of the two control levels
// (0 none, 1 plain, 2 low, 3 high).
void PdfRasterFontEnginesStart(PdfRasterFontEngines* engines, int32_t type1Level, int32_t freetypeLevel);
// Deletes every cached font, every loaded program and both engines.
void PdfRasterFontEnginesClose(PdfRasterFontEngines* engines);
// Frees every raster font but the current one and every program it does
// not use, to be loaded again when drawn again; 1 when something was freed.
int32_t PdfRasterFontEnginesTrim(PdfRasterFontEngines* engines);
// Forgets the current raster font (a page starts).
void PdfRasterFontEnginesStartPage(PdfRasterFontEngines* engines);

PdfDeviceFont* PdfRasterFontCacheFind(PdfRasterFontEngines* engines, PdfPageModelDevice* device, PdfFont* font,
                                      const double m[4], int32_t halfSize);
PdfDeviceFont* PdfDeviceLoadType1Font(PdfRasterFontEngines* engines, PdfPageModelDevice* device, PdfFont* font,
                                      const double m[4]);
PdfDeviceFont* PdfDeviceLoadTrueTypeFont(PdfRasterFontEngines* engines, PdfPageModelDevice* device, PdfFont* font,
                                         const double m[4]);
// The raster font for the state's font and matrix (doubled below 20 pixels,
// with the half-size flag); null when the font has no usable program.
PdfDeviceFont* PdfRasterFontForState(PdfRasterFontEngines* engines, PdfPageModelDevice* device,
                                     PdfGraphicsState* state);

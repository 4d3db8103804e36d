#pragma once
// The glyph font engine: turns UTF-16 codes of the opened fonts into coverage
// images and advance widths. Free functions over explicit records; setters
// return 0, or 1 for a null instance.
#include <cstdint>

#include "fonts/engine/engine_context.h"
#include "fonts/engine/font_records.h"

// Glyph image kinds.
enum : int32_t {
  kGlyphNone = 0,
  kGlyphBlank = 1,
  kGlyphCoverage = 2,    // one byte per pixel, 0..64
  kGlyphCoverageX3 = 4,  // three bytes per pixel (horizontal subpixels)
  kGlyphMono = 7,        // one bit per pixel, most significant bit first
};
constexpr int32_t kFullCoverage = 64;
constexpr uint16_t kMissingGlyphCode = 0x25A1;  // white square
constexpr uint16_t kNoBreakSpace = 0x00A0;
constexpr uint16_t kNoCode = 0xFFFF;

// Loader errors.
enum : int32_t {
  kGlyphErrorOutline = 20,
  kGlyphErrorComposite = 21,
  kGlyphErrorInstructions = 22,
  kGlyphErrorZeroPpem = 151,
};

struct GlyphRecord {
  uint8_t* image;  // bottom row first
  int16_t left;
  int16_t bottom;
  uint16_t width;
  uint16_t height;
  int32_t advance;
  int32_t reference;
  int32_t pitch;
  int32_t length;
  int32_t kind;
  int32_t effectTag;
  int32_t xStep;
  int32_t yStep;
};

struct GlyphEngine {
  int32_t xSize;
  int32_t ySize;
  int32_t italic;
  int32_t bold;
  int32_t angle;
  int32_t effectNumber;
  int32_t renderMode;
  int32_t gridLevelX;
  int32_t gridLevelY;
  int32_t levelOverrideSwitch;
  int32_t levelOverrideValue;
  int32_t subpixelInEffect;
  int32_t subpixelRequested;
  int32_t reserved1[2];
  int32_t hintingMode;
  int32_t stemHintingOff;
  int32_t reserved2;
  int32_t outlinesOnly;
  int32_t monospaceCode;
  int32_t monospaceAdvance;
  GlyphEngineContext* context0;
  FontVariant* family;
  FontHeader header;
  FontStream slots[3];
  uint8_t* dataPool;
  int32_t dataPoolSize;
  int32_t dataPoolOwned;
  uint8_t* fixedData;
  int32_t fixedDataSize;
  int32_t autoHintMin;  // auto-hint size range of the block last looked up
  int32_t autoHintMax;
  // ---- kept past creation ----
  GlyphFontStore* store;
  GlyphEngineContext* context;
  GlyphRecord glyph;
  uint32_t textColor;
  int32_t renderParam1;
  int32_t renderParam2;
  int32_t flags;
};

GlyphCacheBlock* GlyphEngineInitGlobals();
void GlyphEngineReleaseGlobals();
GlyphEngine* GlyphEngineCreate(void* block);
int GlyphEngineDestroy(GlyphEngine* engine);
// data: a zero-terminated path, or (size > 0) a font image in memory that the
// store keeps pointing into while it holds its fonts. 1 on success.
int GlyphEngineOpenFont(GlyphEngine* engine, const void* data, uint32_t size = 0);
// Reads the fonts of a file into the store beside those already open,
// leaving the engine's family, size and style alone; 1 when one was read.
int GlyphEngineAddFontFile(GlyphEngine* engine, const char* path);
// Draws with the family of the face file at path from now on (the file is
// read into the store on first use), in the engine's size, weight and
// slant; a null or empty path, or a file that cannot be read, returns to
// the default family (the first opened). 1 when the file's family is drawn.
int GlyphEngineSelectFaceFile(GlyphEngine* engine, const char* path);
// The same, with the very variant the file holds (its own weight and slant)
// whatever the engine's weight and slant, which are synthesised where the
// file lacks them: a fallback face chosen because that file maps a
// character (the upright DejaVu Sans for Arabic in italic text, whose
// oblique file has no Arabic). A later size, weight or slant change chooses
// the variant by the engine's settings again.
int GlyphEngineSelectFaceFileVariant(GlyphEngine* engine, const char* path);
// Reads the face file at path into the store now (once, as the two calls
// above do on first use), keeping the engine's family, size and style: a
// file that shares a family's name joins it as a variant, so that family's
// requests in the file's weight and slant draw it from the first on. 1 when
// the file's family is in the store.
int GlyphEngineJoinFaceFile(GlyphEngine* engine, const char* path);
// 1 when the face file at path gives a glyph with an image for code: a file
// that opens is not enough, since a face whose tables cannot be loaded, or
// that lacks the script, would draw nothing. The engine's family and size
// are kept.
int GlyphEngineFaceFileDraws(GlyphEngine* engine, const char* path, uint16_t code);
int GlyphEngineSetSize(GlyphEngine* engine, int32_t xSize, int32_t ySize);
int GlyphEngineSetBold(GlyphEngine* engine, int32_t on);
int GlyphEngineSetItalic(GlyphEngine* engine, int32_t on);
int GlyphEngineSetSubpixel(GlyphEngine* engine, int32_t on);
int GlyphEngineSetBitmaps(GlyphEngine* engine, int32_t on);
int GlyphEngineSetRenderParams(GlyphEngine* engine, uint32_t colour, int32_t p1, int32_t p2);
int GlyphEngineSetAngle(GlyphEngine* engine, int32_t degrees);
int32_t GlyphEngineGetAscent(const GlyphEngine* engine);
int32_t GlyphEngineGetDescent(const GlyphEngine* engine);
// The same for a face's header at a pixel size, whichever face is selected.
int32_t GlyphEngineAscentOf(const FontHeader& header, int32_t ySize);
int32_t GlyphEngineDescentOf(const FontHeader& header, int32_t ySize);
int32_t GlyphEngineGetSize(const GlyphEngine* engine);
int GlyphEngineTextWidth(GlyphEngine* engine, int32_t* width, int32_t* size, int32_t count,
                         const uint16_t* text);
GlyphRecord* GlyphEngineGetGlyph(GlyphEngine* engine, uint16_t code);

// Recomputes subpixel in effect from the stored request.
void GlyphEngineUpdateSubpixel(GlyphEngine* engine);
// Forgets the pixel sizes cached by the face size and the auto-hinter.
void GlyphEngineForgetSize(GlyphEngine* engine);

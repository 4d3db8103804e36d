#pragma once
// Two levels of glyph reuse: each engine instance (one font at one matrix)
// keeps an 8-way set-associative cache of rendered glyph bitmaps, and each
// engine a page-wide table mapping a glyph in a colour to the 1-bit image
// it already put on the page, so that a repeated character costs one '8'
// record.
#include <cstdint>

class PageModelPage;
class PdfPageModelDevice;
struct PdfGraphicsState;

constexpr int32_t kPdfGlyphWays = 8;
constexpr uint16_t kPdfGlyphTagValid = 0x8000;
constexpr uint16_t kPdfGlyphTagAge = 0x7FFF;
constexpr int32_t kPdfGlyphReuseEntries = 256;

// Glyphs are placed to a quarter of a pixel across and half a pixel down:
// a glyph origin's position splits into a whole pixel and a phase (the
// steps past it, x plus kPdfGlyphStepsX times y), and the glyph is rendered
// shifted by the phase. Placed only to whole pixels, strokes under two
// pixels wide fall on the wrong side of a pixel's centre for half the
// glyphs. Lines mostly share their base line's phase, so fewer steps down
// cost fewer renders.
constexpr int32_t kPdfGlyphStepsX = 4;
constexpr int32_t kPdfGlyphStepsY = 2;
// Text under this many pixels to the em is rendered at kPdfHalfSizeScale
// times its size into records of its own size (the half-size flag). Such
// glyphs take no phase: the record's box goes where the origin falls, to
// the twip, and the view blends the bitmap there, so each glyph is
// rendered once a page instead of once for each phase.
constexpr double kPdfSmallTextPixels = 20;
constexpr double kPdfHalfSizeScale = 2;
using PdfGlyphPhase = uint8_t;

// The whole pixel at or left of (above) v rounded to 1/steps, and the steps
// past it.
void PdfGlyphPlace(double v, int32_t steps, int32_t* pixel, int32_t* step);
// The whole pixel at or left of (above) v and the fraction past it (0 when
// v is far or not a number).
void PdfGlyphSplit(double v, int32_t* pixel, double* fraction);
inline PdfGlyphPhase PdfGlyphPhaseOf(int32_t xSteps, int32_t ySteps) {
  return PdfGlyphPhase(xSteps + kPdfGlyphStepsX * ySteps);
}

struct PdfGlyphTag {
  uint32_t code;      // the full code: wide codes must not alias
  uint16_t validAge;  // bit 15 valid, low 15 bits the age within the set
  PdfGlyphPhase phase;
  int32_t xOffset, yOffset, width, height;
};

struct PdfGlyphCache {
  int32_t slotWidth = 0, slotHeight = 0, slotSize = 0;
  int32_t sets = 0, ways = kPdfGlyphWays;
  int32_t antiAlias = 0;
  uint8_t* data = nullptr;
  PdfGlyphTag* tags = nullptr;
};

// What an engine renders on a cache miss: rows of pitch bytes (1 bit per
// pixel, most significant first, or 1 byte per pixel when anti-aliased).
struct PdfGlyphBitmap {
  const uint8_t* pixels;
  int32_t pitch;
  int32_t xOffset, yOffset, width, height;
};
using PdfGlyphRenderFn = bool (*)(void* instance, uint32_t code, uint32_t unicode, PdfGlyphPhase phase,
                                  PdfGlyphBitmap* out);

// A glyph from the cache (rows of rowBytes); temporary ones are freed by
// the caller with MemFree.
struct PdfCachedGlyph {
  uint8_t* pixels;
  int32_t rowBytes;
  int32_t xOffset, yOffset, width, height;
  int32_t temporary;
};

// Lookups and hits of both levels since the process started (a benchmark
// reads them for the hit rate): the instances' bitmap caches, and the pages'
// reuse tables, whose hits cost no bitmap at all.
struct PdfGlyphCacheCounts {
  int64_t lookups = 0;
  int64_t hits = 0;
  int64_t reuseLookups = 0;
  int64_t reuseHits = 0;
};
extern PdfGlyphCacheCounts g_PdfGlyphCacheCounts;

// The bits of a byte in the opposite order.
uint8_t PdfGlyphReverseBits(uint8_t b);

// Slot size from the box; false when the heap refused the cache (an
// oversized box gets no slots: its glyphs are all temporary).
bool PdfGlyphCacheInit(PdfGlyphCache* cache, int32_t slotWidth, int32_t slotHeight, int32_t antiAlias);
void PdfGlyphCacheDestroy(PdfGlyphCache* cache);
int32_t PdfGlyphRowBytes(int32_t width, int32_t antiAlias);
bool PdfGlyphCacheLookup(PdfGlyphCache* cache, uint32_t code, uint32_t unicode, PdfGlyphPhase phase,
                         PdfGlyphRenderFn render, void* instance, PdfCachedGlyph* out);

struct PdfGlyphReuseEntry {
  uint32_t code;
  PdfGlyphPhase phase;
  int32_t fontKey;
  int32_t pixelSize;
  int32_t imageIndex;
  int32_t xOffset, yOffset, width, height;
  double red, green, blue;
  uint32_t dataSize;
};

struct PdfGlyphReuseTable {
  PdfGlyphReuseEntry entries[kPdfGlyphReuseEntries];
  int32_t count;
  int32_t next;
  const PageModelPage* page;  // the page whose image indexes the entries hold
};

// The Type 1 and the FreeType engine's tables, emptied at every page start.
extern PdfGlyphReuseTable g_PdfType1GlyphReuse;
extern PdfGlyphReuseTable g_PdfFreeTypeGlyphReuse;
void PdfGlyphReuseTablesReset();

// One glyph of an instance to draw at pixel (x, y) of the page.
struct PdfGlyphDraw {
  PdfGlyphCache* cache;
  PdfGlyphReuseTable* reuse;
  int32_t fontKey;
  int32_t pixelSize;
  int32_t reverseBits;  // rows come least significant bit first
  PdfGlyphRenderFn render;
  void* instance;
};

// Writes the glyph's '8' record (and its image the first time on the page)
// for the origin at pixel (x, y) plus the phase's steps, in pixels of the
// glyph's bitmap: with the half-size flag those are half the page's, and
// the record's box is the bitmap's box at half its size, moved by the
// origin's fraction of a bitmap pixel (0 to 1 each way), to the twip.
// 1 when handled (also when clipped away), 0 when nothing could be rendered.
int32_t PdfGlyphDrawChar(const PdfGlyphDraw* glyph, PdfPageModelDevice* device, PdfGraphicsState* state,
                         int32_t clipWidth, int32_t clipHeight, int32_t x, int32_t y, int32_t red, int32_t green,
                         int32_t blue, uint32_t code, uint32_t unicode, int32_t halfSize, PdfGlyphPhase phase = 0,
                         double fractionX = 0, double fractionY = 0);

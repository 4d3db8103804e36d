#pragma once
// The engine's own scan converter: draws an outline into a 1-bit work bitmap
// at 1, 2, 4 or 8 samples per pixel and axis, fills it by the nonzero
// winding rule (optionally with dropout control) and converts it into a
// 1-bit image, bytes from bits, or grey levels 0..64.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

struct GlyphRecord;

// Image kinds the converter produces besides blank, coverage and subpixel.
enum ScanImageKind : int32_t {
  kScanBlank = 1,
  kScanCoverage = 2,
  kScanMonoPadded = 3,  // one bit per pixel, rows padded to 4 bytes
  kScanCoverageX3 = 4,
  kScanFailure = 6,
};

struct CrossingRecord {
  int16_t index;      // first sample centre at or right of the crossing
  int16_t direction;  // +1 edge going up, -1 going down
  CrossingRecord* next;
};

struct ScanRowHead {
  int32_t count;
  CrossingRecord* first;
};

struct ScanAxis {
  int32_t factor;  // samples per device pixel: 1, 2, 4 or 8 (0 fails)
  int32_t shift;   // coordinates are shifted left by it before drawing
  int32_t triple;  // coordinates are multiplied by 3 (subpixel mode)
};

struct ScanConverter {
  // The outline; points are moved in place into the sample grid.
  int32_t contours;
  const short* contourEnds;
  int32_t points;
  FT_Vector* point;
  const char* tags;
  int32_t cubic;

  // Settings.
  int32_t dropout;
  int32_t boldExtension;  // non-zero asks for it; becomes samples
  int32_t mono;
  int32_t exponent;       // log2 of the sample factor, both axes
  ScanAxis x, y;

  // Prepared geometry (samples).
  int32_t width;
  int32_t height;
  int32_t wordsPerRow;
  int32_t bitmapWords;
  int32_t rowMemory;  // bytes for row heads and crossing records

  // The work block: bitmap, row heads, crossing records.
  uint32_t* bitmap;
  ScanRowHead* rows;
  CrossingRecord* freeRecord;
  CrossingRecord* recordLimit;
  int32_t droppedRecords;  // crossings past the reserved memory (never written)

  // Drawing state.
  FT_Pos fromX, fromY;  // start of the current segment
  FT_Pos curX, curY;    // current point
  FT_Pos firstEndX, firstEndY;
  int32_t firstPending;  // the next line is the contour's first segment
  int32_t firstDrawn;
};

// Largest work block the converter asks for, and the largest box side in
// samples (pixel indices are 16-bit).
constexpr int32_t kScanMaxWorkBytes = 1 << 22;
constexpr int32_t kScanMaxSamples = 16384;

// Validates the outline, moves it into the sample grid and computes the box
// and the work sizes; writes kind, offsets and sizes into the record. 0 for
// kind 6, else 1 (blank or refused outlines come back as kind 1).
int ScanPrepareGlyph(ScanConverter* s, GlyphRecord* r);
void ScanCountCrossings(ScanConverter* s);
// Bytes of the one work block that preparation sized.
int32_t ScanWorkBytes(const ScanConverter* s);
// Places the work arrays in a block of ScanWorkBytes bytes and clears the
// bitmap.
void ScanAttachWork(ScanConverter* s, void* block);
void ScanDrawOutline(ScanConverter* s, int initialise);
void ScanFill(ScanConverter* s);
// Stores every bitmap word most significant byte first.
void ScanStoreBytes(ScanConverter* s);
// Writes the glyph image into r->image (or points it at the work bitmap for
// 1-bit output at one sample per pixel).
void ScanConvertBitmap(ScanConverter* s, GlyphRecord* r);

// Internal steps, exposed for tests.
void ScanAddRowCrossing(ScanConverter* s, int32_t row, int32_t index, int32_t direction);
void ScanLine(ScanConverter* s, FT_Pos x0, FT_Pos y0, FT_Pos x1, FT_Pos y1);
void ScanVertexOnCentre(ScanConverter* s, FT_Pos nextX, FT_Pos nextY);

#pragma once
// The colour sums of one reduced bitmap row: each output pixel (a cell)
// sums the colours of its block of fx x fy source samples, fed one source
// line at a time. Images of one component take their colours from a table
// of every sample value; 1-bit ones only count the set samples of each
// cell, so a scan reduced by a large factor costs a population count per
// cell and line, not a colour per sample. Other images convert each pixel
// through the colour map, skipping runs of equal samples.
#include <cstdint>

struct PdfImageColorMap;
struct PdfImageLineReader;

enum class PdfImageSumPath : int32_t {
  BySamples = 0,  // the colour map per pixel, one pixel of memo
  ByTable = 1,    // one component: a colour per sample value
  ByBits = 2,     // one component of 1 bit: set samples counted per cell
};

struct PdfImageRowSums {
  PdfImageColorMap* map;  // not owned
  PdfImageSumPath path;
  int32_t width;          // samples per source line
  int32_t reduction;      // fx: source columns per cell
  int32_t cells;          // output pixels of the row
  bool rightToLeft;       // the line's last sample lands in the first cell
  uint64_t* sums;         // owned, not ByBits: cells x 3 (red, green, blue)
  uint64_t* ones;         // owned, ByBits: set samples per cell
  uint8_t* packed;        // owned, ByBits: one stored line and 8 bytes of slack
  uint16_t* shades;       // owned, ByBits: the pixel of each count of set samples
  uint64_t shadeSamples, shadeBlock;  // what shades was made for
  uint64_t lines;         // source lines added since Start
  uint8_t colours[256 * 3];  // ByTable and ByBits: red, green, blue per sample value
  uint8_t memo[4];           // BySamples
  bool haveMemo;
  int32_t memoRed, memoGreen, memoBlue;
};

// False (nothing held) when the heap refuses the buffers. bySamples keeps
// every image on the per-pixel path.
bool PdfImageRowSumsInit(PdfImageRowSums* s, PdfImageColorMap* map, int32_t width, int32_t reduction,
                         int32_t cells, bool rightToLeft, bool bySamples);
// Starts a row whose cells each take blockPixels samples (fx x fy).
void PdfImageRowSumsStart(PdfImageRowSums* s, uint64_t blockPixels);
// Reads the next source line from the reader and adds it to the cells.
void PdfImageRowSumsAddLine(PdfImageRowSums* s, PdfImageLineReader* reader);
// Each cell's rounded mean colour as 16-bit pixels, cells of them.
void PdfImageRowSumsWrite(PdfImageRowSums* s, uint64_t blockPixels, uint16_t* out);
void PdfImageRowSumsFree(PdfImageRowSums* s);

// sum / block rounded down, by a multiplication where that is exact:
// (sum + 1/2) / block lies at least 1/(2 block) from a whole number, farther
// than the product's rounding error while sum < 2^50 (sums of bytes over
// blocks below 2^40 samples). inverse is 1.0 / block.
inline uint64_t PdfImageBlockMean(uint64_t sum, uint64_t block, double inverse) {
  constexpr uint64_t kExactSums = uint64_t(1) << 50;
  if (sum >= kExactSums) return sum / block;
  return uint64_t((double(sum) + 0.5) * inverse);
}

/*
 * Turns two kinds of JBIG2 segment into bitmaps: a dictionary of equally sized patterns, and a
 * region tiled with those patterns by gray value. The dictionary is decoded as one wide strip and
 * cut into pieces, which the dictionary object then owns. The region reader takes the dictionary
 * from its single referred segment, builds a gray value per grid cell from successive bit planes,
 * and draws the pattern with that index at the cell's place. Both read their header fields first
 * and, unless the data is MMR, reset the statistics and start the arithmetic decoder before any
 * generic decoding.
 */
#include "pdf/core/jbig2/jbig2_halftone.h"

#include <memory>

#include "pdf/core/jbig2/jbig2_generic.h"
#include "pdf/core/jbig2/jbig2_input.h"
#include "pdf/core/jbig2/jbig2_text.h"
#include "runtime/memory/heap.h"

PdfJbig2PatternDictionary::~PdfJbig2PatternDictionary() {
  for (uint32_t i = 0; i < count; ++i) delete patterns[i];
  MemFree(patterns);
}

PdfJbig2PatternDictionary* Jbig2ReadPatternDictionary(PdfJbig2Coders* coders, uint32_t number, int64_t dataLength) {
  Jbig2Input* in = coders->input;
  uint32_t flags, width, height, grayMax;
  if (!in->ReadU8(&flags) || !in->ReadU8(&width) || !in->ReadU8(&height) || !in->ReadU32(&grayMax)) return nullptr;
  const bool mmr = flags & 1;
  const int32_t templ = int32_t(flags >> 1) & 3;
  const uint64_t patterns = uint64_t(grayMax) + 1;
  // With at most 65536 patterns of at most 255 pixels, the strip is no wider than 16711680, so the
  // int32_t offsets i * width further down cannot overflow.
  if (width == 0 || height == 0 || patterns > kJbig2MaxPatterns || !Jbig2SizeAcceptable(int64_t(patterns * width), height)) return nullptr;
  if (!mmr) {
    if (!coders->ResetGenericStats(templ)) return nullptr;
    coders->arith.Start();
  }
  Jbig2GenericParams g;
  g.mmr = mmr;
  g.width = int64_t(patterns * width);
  g.height = height;
  g.templ = templ;
  // The first adaptive pixel looks one pattern width to the left, at the same spot in the previous
  // pattern of the strip.
  const int32_t atX[4] = {-int32_t(width), -3, 2, -2}, atY[4] = {0, -1, -2, -2};
  for (int k = 0; k < 4; ++k) {
    g.atX[k] = atX[k];
    g.atY[k] = atY[k];
  }
  // dataLength includes the 7 header bytes read above (three single bytes and one of four). A
  // shorter length becomes 0, because a negative one would mean that no length is known.
  g.mmrDataLength = mmr ? (dataLength >= 7 ? dataLength - 7 : 0) : -1;
  std::unique_ptr<PdfJbig2Bitmap> collective(Jbig2DecodeGeneric(coders, g));
  if (!collective || !collective->data) return nullptr;
  auto* list = static_cast<PdfJbig2Bitmap**>(MemAlloc(size_t(patterns) * sizeof(PdfJbig2Bitmap*)));
  if (!list) return nullptr;
  auto* dictionary = new PdfJbig2PatternDictionary(number);
  dictionary->patterns = list;
  for (uint64_t i = 0; i < patterns; ++i) {
    // count grows only with stored bitmaps, so a failed copy leaves a shorter dictionary and the
    // destructor never touches an unset slot.
    PdfJbig2Bitmap* p = Jbig2BitmapCopyRect(*collective, int32_t(i * width), 0, int32_t(width), int32_t(height));
    if (!p) break;
    list[dictionary->count++] = p;
  }
  return dictionary;
}

namespace {

// Placing patterns touches at most this many bytes of the region: a grid
// whose cells all land on one spot does not run on without end.
constexpr uint64_t kDrawBudgetBytes = uint64_t(1) << 28;

}  // namespace

PdfJbig2Bitmap* Jbig2ReadHalftoneRegion(PdfJbig2Coders* coders, const Jbig2Referred& referred, Jbig2RegionInfo* info) {
  Jbig2Input* in = coders->input;
  uint32_t flags, gridWidth, gridHeight, stepX, stepY;
  int32_t gridX, gridY;
  if (!Jbig2ReadRegionInfo(in, info) || !in->ReadU8(&flags) || !in->ReadU32(&gridWidth) ||
      !in->ReadU32(&gridHeight) || !in->ReadS32(&gridX) || !in->ReadS32(&gridY) || !in->ReadU16(&stepX) ||
      !in->ReadU16(&stepY))
    return nullptr;
  // The count is tested before segments[0] is touched, and the kind before the static_cast relies
  // on it.
  if (referred.count != 1 || referred.segments[0]->Kind() != Jbig2SegmentKind::kPatternDictionary) return nullptr;
  const auto* dictionary = static_cast<const PdfJbig2PatternDictionary*>(referred.segments[0]);
  if (dictionary->count == 0) return nullptr;
  const bool mmr = flags & 1;
  const int32_t templ = int32_t(flags >> 1) & 3;
  const bool skipping = flags & 8;
  const int32_t op = int32_t(flags >> 4) & 7;
  const int32_t defaultPixel = int32_t(flags >> 7) & 1;
  const int32_t bits = Jbig2CodeLength(dictionary->count);
  // The patterns were all cut to one size, so the first stands for the rest.
  const int64_t patternWidth = dictionary->patterns[0]->width;
  const int64_t patternHeight = dictionary->patterns[0]->height;

  std::unique_ptr<PdfJbig2Bitmap> region(Jbig2BitmapCreatePaid(coders, info->width, info->height));
  if (!region || !region->data) return nullptr;
  Jbig2BitmapFill(region.get(), defaultPixel);
  // From here on the region itself is the answer: an empty grid, a refused size or a failed
  // allocation returns it filled with the default pixel, not null.
  if (gridWidth == 0 || gridHeight == 0) return region.release();
  // More cells than region pixels cannot show: a real grid has far fewer.
  constexpr uint64_t kSpareCells = 1 << 16;
  const uint64_t cellCount = uint64_t(gridWidth) * gridHeight;
  if (!Jbig2SizeAcceptable(gridWidth, gridHeight) ||
      cellCount > uint64_t(region->width) * uint64_t(region->height) + kSpareCells || !coders->Spend(cellCount))
    return region.release();
  // Done once for all planes, which share the statistics and one run of the arithmetic decoder.
  if (!mmr) {
    if (!coders->ResetGenericStats(templ)) return region.release();
    coders->arith.Start();
  }

  // Cell (m, n) lies at x = (gridX + m stepY + n stepX) >> 8,
  // y = (gridY + m stepX - n stepY) >> 8 (T.88 6.6.5.2).
  auto cellX = [&](int64_t m, int64_t n) { return (int64_t(gridX) + m * stepY + n * stepX) >> 8; };
  // Grid positions are in 1/256 pixel. With gridY 512, stepX 2048 and stepY 0, row 3 lies at (512
  // + 6144) >> 8 = 26.
  auto cellY = [&](int64_t m, int64_t n) { return (int64_t(gridY) + m * stepX - n * stepY) >> 8; };

  std::unique_ptr<PdfJbig2Bitmap> skip;
  if (skipping) {
    skip.reset(Jbig2BitmapCreatePaid(coders, gridWidth, gridHeight));
    if (!skip || !skip->data) return region.release();
    for (int64_t m = 0; m < gridHeight; ++m) {
      for (int64_t n = 0; n < gridWidth; ++n) {
        int64_t x = cellX(m, n), y = cellY(m, n);
        // Marks cells whose pattern falls wholly outside the region. A pattern 8 wide at x = -8
        // ends at 0 and is skipped; at x = -7 one column still shows.
        if (x + patternWidth <= 0 || x >= region->width || y + patternHeight <= 0 || y >= region->height)
          skip->SetPixel(int32_t(n), int32_t(m));
      }
    }
  }

  const size_t cells = size_t(gridWidth) * size_t(gridHeight);
  auto* gray = static_cast<uint32_t*>(MemAlloc(cells * sizeof(uint32_t)));
  if (!gray) return region.release();
  for (size_t k = 0; k < cells; ++k) gray[k] = 0;
  for (int32_t plane = bits - 1; plane >= 0; --plane) {
    Jbig2GenericParams g;
    g.mmr = mmr;
    g.width = gridWidth;
    g.height = gridHeight;
    g.templ = templ;
    g.skip = skip.get();
    const int32_t atX[4] = {templ <= 1 ? 3 : 2, -3, 2, -2}, atY[4] = {-1, -1, -2, -2};
    for (int k = 0; k < 4; ++k) {
      g.atX[k] = atX[k];
      g.atY[k] = atY[k];
    }
    std::unique_ptr<PdfJbig2Bitmap> bitplane(Jbig2DecodeGeneric(coders, g));
    // Leaves the loop instead of returning, so that drawing still happens and gray is freed.
    if (!bitplane || !bitplane->data || coders->Starved()) break;
    // Gray-coded planes: each plane's bit is XORed with the bit above it.
    for (int64_t m = 0; m < gridHeight; ++m) {
      for (int64_t n = 0; n < gridWidth; ++n) {
        uint32_t& v = gray[size_t(m) * gridWidth + size_t(n)];
        uint32_t bit = uint32_t(bitplane->GetPixel(int32_t(n), int32_t(m)));
        // Planes come most significant first, and v starts at 0 so the top bit passes unchanged.
        // Plane bits 1, 1, 0 take v to 1, then 2 (1 XOR 1 = 0), then 4.
        v = (v << 1) | (bit ^ (v & 1));
      }
    }
  }
  uint64_t drawn = 0;
  // The budget is tested once per row, so the row that exceeds it is still finished.
  for (int64_t m = 0; m < gridHeight && drawn <= kDrawBudgetBytes; ++m) {
    for (int64_t n = 0; n < gridWidth; ++n) {
      if (skip && skip->GetPixel(int32_t(n), int32_t(m))) continue;
      uint32_t v = gray[size_t(m) * gridWidth + size_t(n)];
      // A gray value beyond the patterns places nothing.
      if (v >= dictionary->count) continue;
      const PdfJbig2Bitmap* pattern = dictionary->patterns[v];
      if (!pattern) continue;
      // The extra 1 charges for the cell itself, even if drawing it adds nothing.
      drawn += Jbig2BitmapCombine(region.get(), *pattern, cellX(m, n), cellY(m, n), op) + 1;
    }
  }
  MemFree(gray);
  return region.release();
}

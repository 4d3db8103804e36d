#include "pdf/render/pdf_image_row_sums.h"

#include <bit>
#include <cstring>

#include "graphics/bitmap/pixel.h"
#include "pdf/core/pdf_image_line_reader.h"
#include "pdf/render/pdf_image_color_map.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kPixelMemo = 4;
constexpr int32_t kChannels = 3;
constexpr int32_t kTableEntries = 256;
// A 64-bit window shifted into place holds at least this many whole bits.
constexpr int32_t kWindowBits = 56;
constexpr int32_t kWindowSlack = 8;
// Largest block of 1-bit samples whose pixel per count is tabled.
constexpr uint64_t kShadeLimit = 4096;

// Bits first .. first + 63 of a packed line, most significant first; the
// line has kWindowSlack bytes after its end.
inline uint64_t WindowAt(const uint8_t* line, int64_t first) {
  uint64_t word;
  std::memcpy(&word, line + (first >> 3), sizeof(word));
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word << (first & 7);
}

// Set bits among count bits of a packed line from bit first.
__attribute__((always_inline)) inline uint64_t OnesIn(const uint8_t* line, int64_t first, int64_t count) {
  uint64_t ones = 0;
  while (count > 0) {
    const int32_t take = count < kWindowBits ? int32_t(count) : kWindowBits;
    ones += uint64_t(__builtin_popcountll(WindowAt(line, first) >> (64 - take)));
    first += take;
    count -= take;
  }
  return ones;
}

// The first source sample of a cell: cells run right to left over the line
// when it is written mirrored, and the columns past the last whole cell are
// left out on the side where the line ends.
inline int64_t CellStart(const PdfImageRowSums* s, int32_t cell) {
  const int64_t fx = s->reduction;
  return s->rightToLeft ? int64_t(s->width) - (int64_t(cell) + 1) * fx : int64_t(cell) * fx;
}

void AddBySamples(PdfImageRowSums* s, const uint8_t* samples) {
  PdfImageColorMap* map = s->map;
  const int32_t width = s->width, fx = s->reduction;
  const bool rightToLeft = s->rightToLeft;
  const int32_t components = map->componentCount;
  const int32_t memoCount = components < kPixelMemo ? components : kPixelMemo;
  const int32_t covered = s->cells * fx;  // source columns that reach an output pixel
  // The column's output pixel (column / fx) kept by counting, not divided
  // per sample.
  int32_t cell = rightToLeft ? (width - 1) / fx : 0, within = rightToLeft ? (width - 1) % fx : 0;
  // The current cell's sums stay in registers until the cell changes.
  int32_t open = -1;
  uint64_t red = 0, green = 0, blue = 0;
  auto flush = [&]() {
    if (open < 0) return;
    uint64_t* sum = s->sums + size_t(open) * kChannels;
    sum[0] += red;
    sum[1] += green;
    sum[2] += blue;
    red = green = blue = 0;
  };
  for (int32_t x = 0; x < width; x++, samples += components) {
    const int32_t column = rightToLeft ? width - 1 - x : x;
    const int32_t here = cell;
    if (rightToLeft) {
      if (within == 0) {
        within = fx - 1;
        cell--;
      } else {
        within--;
      }
    } else if (++within == fx) {
      within = 0;
      cell++;
    }
    if (column >= covered) {
      if (!rightToLeft) break;  // every later column lies further right
      continue;
    }
    // One pixel of memo: runs of equal samples skip the colour map.
    bool same = s->haveMemo && components <= kPixelMemo;
    for (int32_t i = 0; same && i < memoCount; i++) same = samples[i] == s->memo[i];
    if (!same) {
      PdfRgbBytes colour;
      PdfImageColorMapGetRgbBytes(map, samples, &colour);
      std::memcpy(s->memo, samples, size_t(memoCount));
      s->haveMemo = true;
      s->memoRed = uint8_t(colour.r);
      s->memoGreen = uint8_t(colour.g);
      s->memoBlue = uint8_t(colour.b);
    }
    if (here != open) {
      flush();
      open = here;
    }
    red += uint32_t(s->memoRed);
    green += uint32_t(s->memoGreen);
    blue += uint32_t(s->memoBlue);
  }
  flush();
}

void AddByTable(PdfImageRowSums* s, const uint8_t* samples) {
  const int32_t fx = s->reduction;
  const uint8_t* colours = s->colours;
  for (int32_t cell = 0; cell < s->cells; cell++) {
    const uint8_t* p = samples + CellStart(s, cell);
    uint64_t red = 0, green = 0, blue = 0;
    for (int32_t i = 0; i < fx; i++) {
      const uint8_t* c = colours + size_t(p[i]) * kChannels;
      red += c[0];
      green += c[1];
      blue += c[2];
    }
    uint64_t* sum = s->sums + size_t(cell) * kChannels;
    sum[0] += red;
    sum[1] += green;
    sum[2] += blue;
  }
}

// The same loop twice: with the processor's population count where it has
// one (chosen at load time), else the compiler's bit arithmetic.
__attribute__((target("popcnt"))) void AddByBitsCounted(PdfImageRowSums* s, const uint8_t* line) {
  const int64_t fx = s->reduction;
  for (int32_t cell = 0; cell < s->cells; cell++) s->ones[cell] += OnesIn(line, CellStart(s, cell), fx);
}

void AddByBitsPlain(PdfImageRowSums* s, const uint8_t* line) {
  const int64_t fx = s->reduction;
  for (int32_t cell = 0; cell < s->cells; cell++) s->ones[cell] += OnesIn(line, CellStart(s, cell), fx);
}

void AddByBits(PdfImageRowSums* s, const uint8_t* line) {
  static const bool counts = __builtin_cpu_supports("popcnt");
  if (counts) {
    AddByBitsCounted(s, line);
  } else {
    AddByBitsPlain(s, line);
  }
}

}  // namespace

bool PdfImageRowSumsInit(PdfImageRowSums* s, PdfImageColorMap* map, int32_t width, int32_t reduction,
                         int32_t cells, bool rightToLeft, bool bySamples) {
  std::memset(s, 0, sizeof(*s));
  s->map = map;
  s->width = width;
  s->reduction = reduction > 0 ? reduction : 1;
  s->cells = cells;
  s->rightToLeft = rightToLeft;
  s->path = PdfImageSumPath::BySamples;
  // Samples above the table take its last entry in the colour map, so
  // every byte value has a colour.
  if (!bySamples && map->componentCount == 1 && map->bits >= 1 && map->bits <= 8) {
    const int32_t values = 1 << map->bits;
    for (int32_t v = 0; v < kTableEntries; v++) {
      const uint8_t sample = uint8_t(v < values ? v : values - 1);
      PdfRgbBytes colour;
      PdfImageColorMapGetRgbBytes(map, &sample, &colour);
      s->colours[v * kChannels] = uint8_t(colour.r);
      s->colours[v * kChannels + 1] = uint8_t(colour.g);
      s->colours[v * kChannels + 2] = uint8_t(colour.b);
    }
    s->path = map->bits == 1 ? PdfImageSumPath::ByBits : PdfImageSumPath::ByTable;
  }
  bool ok = true;
  if (s->path != PdfImageSumPath::ByBits) {
    s->sums = static_cast<uint64_t*>(MemAlloc(size_t(cells) * kChannels * sizeof(uint64_t)));
    ok = s->sums != nullptr;
  } else {
    const int64_t bytes = (int64_t(width) + 7) / 8 + kWindowSlack;
    s->ones = static_cast<uint64_t*>(MemAlloc(size_t(cells) * sizeof(uint64_t)));
    s->packed = static_cast<uint8_t*>(MemAlloc(size_t(bytes)));
    ok = ok && s->ones && s->packed;
    if (s->packed) std::memset(s->packed, 0, size_t(bytes));
  }
  if (!ok) PdfImageRowSumsFree(s);
  return ok;
}

void PdfImageRowSumsStart(PdfImageRowSums* s, uint64_t blockPixels) {
  if (s->path == PdfImageSumPath::ByBits) {
    std::memset(s->ones, 0, size_t(s->cells) * sizeof(uint64_t));
  } else {
    const size_t count = size_t(s->cells) * kChannels;
    for (size_t i = 0; i < count; i++) s->sums[i] = blockPixels / 2;
  }
  s->lines = 0;
}

void PdfImageRowSumsAddLine(PdfImageRowSums* s, PdfImageLineReader* reader) {
  s->lines++;
  switch (s->path) {
    case PdfImageSumPath::ByBits:
      PdfImageLineReaderReadPacked(reader, s->packed);
      AddByBits(s, s->packed);
      return;
    case PdfImageSumPath::ByTable:
      AddByTable(s, PdfImageLineReaderReadLine(reader));
      return;
    case PdfImageSumPath::BySamples:
      AddBySamples(s, PdfImageLineReaderReadLine(reader));
      return;
  }
}

void PdfImageRowSumsWrite(PdfImageRowSums* s, uint64_t blockPixels, uint16_t* out) {
  if (s->path == PdfImageSumPath::ByBits) {
    // A cell's sum: its set samples in colour 1, the rest in colour 0. For
    // blocks of up to kShadeLimit samples the pixel of every count is made
    // once, so a cell costs one lookup.
    const uint64_t samples = uint64_t(s->reduction) * s->lines;
    const uint8_t* zero = s->colours;
    const uint8_t* one = s->colours + kChannels;
    const double inverse = 1.0 / double(blockPixels);
    auto pixelOf = [&](uint64_t set) {
      const uint64_t clear = samples - set;
      uint8_t mean[kChannels];
      for (int32_t c = 0; c < kChannels; c++)
        mean[c] = uint8_t(PdfImageBlockMean(blockPixels / 2 + set * one[c] + clear * zero[c], blockPixels, inverse));
      return PixelFromBytes(mean[0], mean[1], mean[2]);
    };
    if (samples <= kShadeLimit && (s->shadeSamples != samples || s->shadeBlock != blockPixels)) {
      if (!s->shades) s->shades = static_cast<uint16_t*>(MemAlloc((kShadeLimit + 1) * sizeof(uint16_t)));
      if (s->shades) {
        for (uint64_t set = 0; set <= samples; set++) s->shades[set] = pixelOf(set);
        s->shadeSamples = samples;
        s->shadeBlock = blockPixels;
      }
    }
    if (s->shades && s->shadeSamples == samples && s->shadeBlock == blockPixels) {
      for (int32_t cell = 0; cell < s->cells; cell++) out[cell] = s->shades[s->ones[cell]];
    } else {
      for (int32_t cell = 0; cell < s->cells; cell++) out[cell] = pixelOf(s->ones[cell]);
    }
    s->lines = 0;
    return;
  }
  const double inverse = 1.0 / double(blockPixels);
  for (int32_t i = 0; i < s->cells; i++) {
    const uint64_t* sum = s->sums + size_t(i) * kChannels;
    out[i] = PixelFromBytes(uint8_t(PdfImageBlockMean(sum[0], blockPixels, inverse)),
                            uint8_t(PdfImageBlockMean(sum[1], blockPixels, inverse)),
                            uint8_t(PdfImageBlockMean(sum[2], blockPixels, inverse)));
  }
}

void PdfImageRowSumsFree(PdfImageRowSums* s) {
  MemFree(s->sums);
  MemFree(s->ones);
  MemFree(s->packed);
  MemFree(s->shades);
  s->shades = nullptr;
  s->sums = nullptr;
  s->ones = nullptr;
  s->packed = nullptr;
}

/*
 * Turns raw image samples into RGB through a table computed once per image. Initialisation checks
 * the bit depth, settles the decode minimum and range of each component, then fills the table by
 * one of three routes: palette colours, tint results or plain decoded components. The first two
 * set a base space, and that pointer alone tells the per-pixel conversion how to read the table. A
 * map must have ok set before pixels are converted, and must be freed in either case because it
 * owns the colour space.
 */
#include "pdf/render/pdf_image_color_map.h"

#include <cstring>

#include "pdf/render/pdf_function.h"
#include "runtime/memory/heap.h"

namespace {

constexpr double kOneOver255 = 1.0 / 255.0;

bool SupportedBits(int32_t bits) { return bits == 1 || bits == 2 || bits == 4 || bits == 8; }

// Fills the decode arrays from a Decode array; false when it does not fit.
bool ReadDecode(PdfImageColorMap* map, const PdfObject* decode) {
  int32_t n = PdfArrayLength(decode->array);
  // Checked before anything is stored, since the decode arrays have room for
  // kPdfMaxColorComponents pairs.
  if (n % 2 != 0 || n / 2 != map->space->ComponentCount() || n / 2 > kPdfMaxColorComponents) return false;
  map->componentCount = n / 2;
  for (int32_t i = 0; i < map->componentCount; i++) {
    PdfObject lo, hi;
    PdfArrayGet(decode->array, 2 * i, &lo);
    PdfArrayGet(decode->array, 2 * i + 1, &hi);
    bool numbers = PdfObjectIsNumber(&lo) && PdfObjectIsNumber(&hi);
    if (numbers) {
      map->decodeMinimums[i] = PdfObjectGetNumber(&lo);
      // The pair is kept as minimum and span, so a reversed pair such as [1 0] gives minimum 1 and
      // range -1.
      map->decodeRanges[i] = PdfObjectGetNumber(&hi) - map->decodeMinimums[i];
    }
    // Both objects are released before the type test can leave the loop.
    PdfObjectFree(&lo);
    PdfObjectFree(&hi);
    if (!numbers) return false;
  }
  return true;
}

// Zeroed, so rows that a filler skips read as 0 in each component. Returns null when the
// allocation fails.
double* NewTable(int32_t entries, int32_t perEntry) {
  size_t bytes = sizeof(double) * size_t(entries) * size_t(perEntry > 0 ? perEntry : 1);
  auto* table = static_cast<double*>(MemAlloc(bytes));
  if (table) std::memset(table, 0, bytes);
  return table;
}

// Stores the palette already scaled to the base space's ranges, one row per palette entry.
void FillIndexed(PdfImageColorMap* map, const PdfIndexedColorSpace* indexed, int32_t maxPixel) {
  map->base = indexed->base;
  map->baseComponentCount = map->base->ComponentCount();
  int32_t n = map->baseComponentCount;
  double minimums[kPdfMaxColorComponents] = {}, ranges[kPdfMaxColorComponents] = {};
  map->base->GetDefaultRanges(minimums, ranges, indexed->highIndex);
  map->entries = indexed->highIndex + 1;
  map->lookup = NewTable(map->entries, n);
  if (!map->lookup) {
    map->ok = 0;
    return;
  }
  for (int32_t i = 0; i <= indexed->highIndex; i++) {
    // Adding 0.5 before truncation rounds to the nearest row. With 4 bits, Decode [15 0] and
    // highIndex 15, i = 3 gives -3 + 15 + 0.5 = 12.5, so palette entry 3 goes to row 12.
    int32_t slot = int32_t(i * map->decodeRanges[0] / maxPixel + map->decodeMinimums[0] + 0.5);
    // A Decode array that sends an index outside the palette fills nothing.
    if (slot < 0 || slot > indexed->highIndex) continue;
    for (int32_t j = 0; j < n && j < kPdfMaxColorComponents; j++)
      map->lookup[slot * n + j] = indexed->lookup[i * n + j] * kOneOver255 * ranges[j] + minimums[j];
  }
}

// Runs the tint function once per possible sample, at most 256 times, instead of once per pixel.
void FillSeparation(PdfImageColorMap* map, const PdfSeparationColorSpace* separation, int32_t maxPixel) {
  map->base = separation->alternate;
  map->baseComponentCount = map->base->ComponentCount();
  int32_t n = map->baseComponentCount;
  map->entries = maxPixel + 1;
  map->lookup = NewTable(map->entries, n);
  if (!map->lookup) {
    map->ok = 0;
    return;
  }
  for (int32_t i = 0; i <= maxPixel; i++) {
    // With 8 bits and Decode [1 0], sample 255 gives 255 * -1 / 255 + 1 = 0.
    double x = i * map->decodeRanges[0] / maxPixel + map->decodeMinimums[0];
    double out[kPdfMaxColorComponents] = {};
    separation->function->Transform(&x, out);
    for (int32_t j = 0; j < n && j < kPdfMaxColorComponents; j++) map->lookup[i * n + j] = out[j];
  }
}

}  // namespace

void PdfImageColorMapInit(PdfImageColorMap* map, int32_t bits, const PdfObject* decode,
                          PdfColorSpace* space) {
  // Drops any earlier pointers without freeing them, so a used map must go through
  // PdfImageColorMapFree first.
  std::memset(map, 0, sizeof(*map));
  map->ok = 1;
  // Stored before the checks so that a rejected map still releases the space when it is freed.
  map->space = space;
  map->bits = bits;
  if (!space || !SupportedBits(bits)) {
    map->ok = 0;
    return;
  }
  int32_t maxPixel = (1 << bits) - 1;
  if (decode->kind == PdfObjectKind::Null || decode->kind == PdfObjectKind::None) {
    map->componentCount = space->ComponentCount();
    // Must precede GetDefaultRanges, which fills the fixed-size decode arrays.
    if (map->componentCount < 1 || map->componentCount > kPdfMaxColorComponents) {
      map->ok = 0;
      return;
    }
    space->GetDefaultRanges(map->decodeMinimums, map->decodeRanges, maxPixel);
  } else if (decode->kind != PdfObjectKind::Array || !ReadDecode(map, decode)) {
    map->ok = 0;
    return;
  }
  switch (space->Mode()) {
    case PdfColorSpaceMode::Indexed:
      FillIndexed(map, static_cast<const PdfIndexedColorSpace*>(space), maxPixel);
      return;
    case PdfColorSpaceMode::Separation:
      FillSeparation(map, static_cast<const PdfSeparationColorSpace*>(space), maxPixel);
      return;
    default:
      break;
  }
  int32_t n = map->componentCount;
  map->entries = maxPixel + 1;
  map->lookup = NewTable(map->entries, n);
  if (!map->lookup) {
    map->ok = 0;
    return;
  }
  // One row per sample value, one column per component. With 2 bits and a decode range from 0 to
  // 1, sample 2 becomes 2 / 3.
  for (int32_t i = 0; i <= maxPixel; i++)
    for (int32_t j = 0; j < n; j++)
      map->lookup[i * n + j] = map->decodeMinimums[j] + i * map->decodeRanges[j] / maxPixel;
}

// Writes its intermediate colour into the map's scratch field, so one map must not serve two
// threads at once.
void PdfImageColorMapGetRgbBytes(PdfImageColorMap* map, const uint8_t* samples, PdfRgbBytes* out) {
  if (map->base) {
    int32_t n = map->baseComponentCount;
    // Samples beyond the palette take its last entry.
    int32_t s = samples[0] < map->entries ? samples[0] : map->entries - 1;
    // A single sample selects a whole row of base components here; without a base, each component
    // below picks its own row.
    for (int32_t j = 0; j < n && j < kPdfMaxColorComponents; j++) map->scratch.c[j] = map->lookup[s * n + j];
    map->base->GetRgbBytes(&map->scratch, out);
    return;
  }
  int32_t n = map->componentCount;
  for (int32_t j = 0; j < n; j++) {
    // Unpacked samples are bytes and could exceed a short table, so the row is limited: with 4
    // bits, 200 reads row 15.
    int32_t s = samples[j] < map->entries ? samples[j] : map->entries - 1;
    map->scratch.c[j] = map->lookup[s * n + j];
  }
  map->space->GetRgbBytes(&map->scratch, out);
}

void PdfImageColorMapFree(PdfImageColorMap* map) {
  PdfColorSpaceFree(map->space);
  MemFree(map->lookup);
  map->space = nullptr;
  // The base came from the space just freed, so it is cleared and not freed separately.
  map->base = nullptr;
  map->lookup = nullptr;
}

#pragma once
// Source kinds: which reader made a page-model document (the first byte of
// its document record). The rich-text readers store their document engine's
// file kind there; of those kinds, 1 and 14 are flowing text the viewer shows
// as one long sheet-like page, and 2, 3, 5 and 15 are flowing text whose
// pages the converted-document cache lays out.
#include <cstdint>

enum : uint8_t {
  kSourcePicture = 0,
  kSourceSheet = 10,
  kSourceSlides = 11,
  kSourcePdf = 12,
};

// Flowing text shown as one long sheet-like page (kinds 1 and 14).
constexpr bool SourceShownAsSheet(uint8_t kind) { return kind == 1 || kind == 14; }
// Flowing text laid out page by page by the converted-document cache.
constexpr bool SourceLaidOutByCache(uint8_t kind) {
  return kind == 2 || kind == 3 || kind == 5 || kind == 15;
}
// Pages laid out as a grid of cells: sheets, and sheet-like flowing text.
constexpr bool SourceHasGrid(uint8_t kind) {
  return kind == kSourceSheet || SourceShownAsSheet(kind);
}

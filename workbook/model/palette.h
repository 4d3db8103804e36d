#pragma once
// The workbook's indexed colour table, colours packed 0x00RRGGBB: 73
// entries for an .xls workbook, 66 for an .xlsx one; the PALETTE record
// rewrites entries from 8 on.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"

// Entries beyond this are not appended (Append gives entry 0, black).
constexpr int32_t kPaletteMaxEntries = 0x1000000;

class XlsPalette : public DynArray {
 public:
  void Init(uint8_t variantXlsx);
  void Destroy() { DynArray::Destroy(); }
  uint32_t GetColour(int32_t n) const;
  // 0x00BBGGRR, the order of the canvas and the page model.
  uint32_t GetColourSwapped(int32_t n) const;
  void SetEntry(int32_t n, uint8_t red, uint8_t green, uint8_t blue);
  // The new entry's index; 0 when the palette cannot grow.
  int32_t Append(uint32_t colour);
  int32_t FindNearest(uint32_t colour, int32_t preferred) const;

  int32_t count = 0;
  uint8_t variant = 0;
};

// New entry 0x00RRGGBB; its index.
int32_t XlsPaletteAppendRgb(XlsPalette* palette, uint8_t red, uint8_t green, uint8_t blue);

inline uint8_t RgbGetRed(uint32_t c) { return uint8_t(c); }
inline uint8_t RgbGetGreen(uint32_t c) { return uint8_t(c >> 8); }
inline uint8_t RgbGetBlue(uint32_t c) { return uint8_t(c >> 16); }

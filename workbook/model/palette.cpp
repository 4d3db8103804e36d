/*
 * Holds a growable table of packed colours, filled from built-in defaults, and maps colours to
 * indexes. Init picks the table size by variant; afterwards entries are rewritten in place or
 * appended at the end. Lookups outside the table give 0, and writes outside it are ignored.
 */
#include "workbook/model/palette.h"

namespace {

const uint32_t kDefaults[73] = {
    0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,  // 0-7
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  // 8-15
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,  // 16-23
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,  // 24-31
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,  // 32-39
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,  // 40-47
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,  // 48-55
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,  // 56-63
    0x0000FF, 0x808080, 0xC0C0C0, 0x404040, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x404040, 0x404040,  // 64-72 (.xls)
};

}  // namespace

void XlsPalette::Init(uint8_t variantXlsx) {
  DynArray::Init();
  variant = variantXlsx;
  count = variantXlsx ? 66 : 73;
  Resize(4 * count);
  for (int32_t i = 0; i < count; i++) Item<uint32_t>(i) = kDefaults[i];
  // The shared defaults for these two entries apply to the other variant, so they are replaced
  // after the copy.
  if (variantXlsx) {
    Item<uint32_t>(64) = 0x000000;
    Item<uint32_t>(65) = 0xFFFFFF;
  }
}

uint32_t XlsPalette::GetColour(int32_t n) const { return n >= 0 && n < count ? Item<uint32_t>(n) : 0; }

uint32_t XlsPalette::GetColourSwapped(int32_t n) const {
  uint32_t c = GetColour(n);
  // Swaps the outer bytes and keeps green: 0x993366 becomes 0x663399.
  return (c & 0x00FF00) | (c >> 16 & 0xFF) | (c & 0xFF) << 16;
}

void XlsPalette::SetEntry(int32_t n, uint8_t red, uint8_t green, uint8_t blue) {
  if (n < 0 || n >= count) return;
  Item<uint32_t>(n) = uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

int32_t XlsPalette::Append(uint32_t colour) {
  // The capacity doubles, so a styles part with many colours appends in
  // linear time; a refused block leaves the palette as it was.
  if (count >= kPaletteMaxEntries) return 0;
  int64_t needed = int64_t(count + 1) * 4;
  // The first Resize asks for twice the bytes to gain room, the second sets the size to exactly
  // what is used. Growing from 66 entries needs 268 bytes, so a smaller block is first resized to
  // 536.
  if (needed > Capacity() && !Resize(int32_t(needed * 2))) return 0;
  if (!Resize(int32_t(needed))) return 0;
  Item<uint32_t>(count) = colour & 0xFFFFFF;
  return count++;
}

// Entries outside 8 to 63 are returned only when preferred names one that matches exactly.
// Otherwise the smallest squared RGB distance within 8 to 63 wins, and the lowest index on a tie.
// With the defaults, 0xFF0000 gives 6 if preferred is 6, but 10 if preferred is 5.
int32_t XlsPalette::FindNearest(uint32_t colour, int32_t preferred) const {
  if (((preferred >= 0 && preferred <= 7) || (preferred > 63 && preferred < count)) &&
      GetColour(preferred) == (colour & 0xFFFFFF))
    return preferred;
  int32_t best = 8;
  int64_t bestDistance = -1;
  for (int32_t i = 8; i <= 63 && i < count; i++) {
    uint32_t e = GetColour(i);
    int64_t dr = int64_t(e >> 16 & 0xFF) - int64_t(colour >> 16 & 0xFF);
    int64_t dg = int64_t(e >> 8 & 0xFF) - int64_t(colour >> 8 & 0xFF);
    int64_t db = int64_t(e & 0xFF) - int64_t(colour & 0xFF);
    int64_t d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

int32_t XlsPaletteAppendRgb(XlsPalette* palette, uint8_t red, uint8_t green, uint8_t blue) {
  return palette->Append(uint32_t(red) << 16 | uint32_t(green) << 8 | blue);
}

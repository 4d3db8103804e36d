// Table-row operations (group 5).
#include <algorithm>

#include "worddoc/props/sprm.h"

namespace {

// Applies one table-row operation to a TapProps record and returns the length of its operand.
// ApplyTapSprm picks the field by operation number, and helpers decode the larger operands such as
// the row definition, cell descriptors and borders. Reads go through SprmOperand, which gives 0
// past the end of the list, and counts found in an operand are cut to the record's limits before
// they drive a loop.
constexpr int32_t kTcSize = 20;
constexpr int32_t kOldShading = 2;
constexpr int32_t kLongShading = 10;
constexpr int32_t kOldBorder = 4;
constexpr int32_t kLongBorder = 8;

BrcProps OldBorderAt(SprmOperand op, int32_t at) {
  uint8_t b[kOldBorder];
  op.Copy(at, b, kOldBorder);
  return BrcFromOld(b);
}

// Unpacks a 20-byte cell descriptor: a flag word, a width, then four borders at offsets 4, 8, 12
// and 16. A flag word of 0x0081 gives firstMerged 1 and verticalAlignment 1, since the alignment
// takes bits 7 and 8.
void ReadTc(TcProps* tc, SprmOperand op, int32_t at) {
  uint16_t flags = op.U16(at);
  tc->firstMerged = flags & 1;
  tc->merged = (flags >> 1) & 1;
  tc->vertical = (flags >> 2) & 1;
  tc->backward = (flags >> 3) & 1;
  tc->rotateFont = (flags >> 4) & 1;
  tc->verticalMerged = (flags >> 5) & 1;
  tc->verticalMergeStart = (flags >> 6) & 1;
  tc->verticalAlignment = (flags >> 7) & 3;
  tc->restBits = flags >> 9;
  tc->width = op.S16(at + 2);
  for (int32_t s = 0; s < 4; s++) tc->borders[s] = OldBorderAt(op, at + 4 + 4 * s);
}

// Gives the cell its defaults the first time it is asked for, so that writing one border does not
// leave the other fields unset. The index is not checked here; callers keep it below kMaxCells.
TcProps* Cell(TapProps* tap, int32_t i) {
  if (!tap->hasCell[i]) {
    TcPropsInit(&tap->cells[i]);
    tap->hasCell[i] = 1;
  }
  return &tap->cells[i];
}

// A cell range [from, to) of an operand, cut to the record's cells.
void CellRange(int32_t from, int32_t to, int32_t* a, int32_t* b) {
  *a = std::max(0, from);
  *b = std::min(to, kMaxCells);
}

void RowDefinition(TapProps* tap, SprmOperand op) {
  int32_t size = op.U16(0);
  int32_t cells = std::min<int32_t>(op.U8(2), kMaxCells);
  tap->cellCount = uint16_t(cells);
  for (int32_t i = 0; i <= cells; i++) tap->boundaries[i] = op.S16(3 + 2 * i);
  if (2 * cells + 2 < size) {
    // Besides the boundaries and descriptors, size carries 4 more, which the division drops: two
    // cells with two descriptors have size 48, and (48 - 4) / 20 gives 2.
    int32_t descriptors = std::min((size - 2 * cells) / kTcSize, cells);
    // Uses the count as stored, not the limited one, because the descriptors start after all the
    // stored boundaries; with two cells that is byte 9.
    int32_t at = 3 + 2 * (op.U8(2) + 1);
    for (int32_t i = 0; i < descriptors; i++) ReadTc(Cell(tap, i), op, at + kTcSize * i);
  }
}

}  // namespace

int32_t ApplyTapSprm(TapProps* tap, uint16_t code, SprmOperand op) {
  if (SprmGroupOf(code) != kSprmTable) return 0;
  // Worked out before the switch, so that an operation with no case still returns its length and
  // the walk can step over it.
  int32_t length = SprmOperandLength(code, op.bytes, op.available);
  uint8_t f0 = op.U8(0);
  int32_t a = 0, b = 0;
  switch (SprmNumber(code)) {
    case 0: tap->alignment = f0; break;
    case 1:
    case 34: tap->boundaries[0] = op.S16(0); break;
    case 2: tap->gapHalf = op.S16(0); break;
    case 3: tap->cantSplit = f0; break;
    case 4: tap->headerRow = f0; break;
    case 5:
      // Byte 0 is the length of the data after it, so 24 stands for six borders, at bytes 1, 5 and
      // so on up to 21.
      for (int32_t i = 0; i < std::min(f0 / kOldBorder, kTableBorderCount); i++) {
        tap->tableBorders[i] = OldBorderAt(op, 1 + kOldBorder * i);
        tap->hasTableBorder[i] = 1;
      }
      break;
    case 7: tap->rowHeight = op.S16(0); break;
    case 8: RowDefinition(tap, op); break;
    case 9:
      for (int32_t i = 0; i < std::min(f0 / kOldShading, kMaxCells); i++) {
        tap->cellShading[i] = ShdFromOld(op.U16(1 + kOldShading * i));
        tap->hasCellShading[i] = 1;
      }
      break;
    case 10:
      tap->look.format = op.U16(0);
      {
        uint16_t bits = op.U16(2);
        uint8_t* flags[] = {&tap->look.borders, &tap->look.shading,    &tap->look.font,
                            &tap->look.colour,  &tap->look.bestFit,    &tap->look.headerRows,
                            &tap->look.lastRow, &tap->look.headerColumns, &tap->look.lastColumn};
        for (int32_t i = 0; i < 9; i++) *flags[i] = (bits >> i) & 1;
      }
      tap->hasLook = 1;
      break;
    case 11: tap->rightToLeft = op.U16(0); break;
    case 12: tap->htmlProps = op.S32(0); break;
    case 13: tap->positionCode = f0; break;
    case 14: tap->positionX = op.S16(0); break;
    case 15: tap->positionY = op.S16(0); break;
    case 16: tap->distanceX = op.S16(0); break;
    case 17: tap->distanceY = op.S16(0); break;
    case 18:
      for (int32_t i = 0; i < std::min(f0 / kLongShading, kMaxCells); i++) {
        uint8_t bytes[kLongShading];
        op.Copy(1 + kLongShading * i, bytes, kLongShading);
        tap->cellShading[i] = ShdFromLong(bytes);
        tap->hasCellShading[i] = 1;
      }
      tap->shadingRgb = 1;
      break;
    case 19:
      for (int32_t i = 0; i < std::min(f0 / kLongBorder, kTableBorderCount); i++) {
        uint8_t bytes[kLongBorder];
        op.Copy(1 + kLongBorder * i, bytes, kLongBorder);
        tap->tableBorders[i] = BrcFromLong(bytes);
        tap->hasTableBorder[i] = 1;
      }
      tap->bordersRgb = 1;
      break;
    case 26:
    case 27:
    case 28:
    case 29: {
      int32_t side = SprmNumber(code) - 26;
      for (int32_t i = 0; i < std::min(f0 / 4, kMaxCells); i++)
        Cell(tap, i)->borders[side].colour = op.U32(1 + 4 * i);
      break;
    }
    case 30: tap->distanceRight = op.S16(0); break;
    case 31: tap->distanceBottom = op.S16(0); break;
    case 32: {
      CellRange(op.U8(1), op.U8(2), &a, &b);
      uint8_t which = op.U8(3);
      // Border slot s is written when bit 0x80 >> s is set: 0xC0 writes slots 0 and 1 of each cell
      // in the range.
      for (int32_t i = a; i < b; i++)
        for (int32_t s = 0; s < kCellBorderSlots; s++)
          if (which & (0x80 >> s)) tap->cellBorders[i][s] = OldBorderAt(op, 4);
      break;
    }
    case 35: {
      int32_t from = f0, to = op.U8(1);
      // One boundary is placed relative to another, so the row must have cells already: with
      // boundary from at 100 and an offset of 50, boundary to becomes 150.
      if (tap->cellCount > 0 && from < kMaxCellBoundaries && to < kMaxCellBoundaries)
        tap->boundaries[to] = int16_t(tap->boundaries[from] + op.S16(2));
      break;
    }
    case 38:
      if (f0 < kMaxCells) Cell(tap, f0)->borders[0] = OldBorderAt(op, 1);
      break;
    case 39:
      CellRange(f0, op.U8(1), &a, &b);
      for (int32_t i = a; i < b; i++) {
        tap->cellShading[i] = ShdFromOld(op.U16(2));
        tap->hasCellShading[i] = 1;
      }
      break;
    case 50: {
      CellRange(op.U8(1), op.U8(2), &a, &b);
      uint8_t which = op.U8(3);
      for (int32_t i = a; i < b; i++)
        for (int32_t bit = 0; bit < 4; bit++)
          if (which & (1 << bit)) tap->cellBorders[i][3 - bit].space = op.S16(5);
      break;
    }
    case 52: {
      uint8_t which = op.U8(3);
      for (int32_t bit = 0; bit < 4; bit++)
        if (which & (1 << bit)) tap->tableBorders[bit].space = op.S16(5);
      break;
    }
    default: break;
  }
  return length;
}

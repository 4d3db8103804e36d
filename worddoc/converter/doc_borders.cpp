/*
 * Decides which border wins on each side of one table cell and converts the winner to an engine
 * line. DocCellBorders sets the cell's own border against the table's outer or inside one,
 * depending on where the cell stands, then passes each winner to DocBorderFromBrc for colour,
 * style and width. DocCellBordersInto does the same for callers that fill a table cell directly.
 * Nothing is kept between calls.
 */
#include "worddoc/converter/doc_borders.h"

#include "worddoc/converter/doc_colours.h"

namespace {

struct StyleOfKind {
  uint8_t kind;
  uint16_t style;
};
constexpr StyleOfKind kStyles[] = {
    {0, 256},  {3, 513},   {6, 258},   {7, 260},   {22, 260},  {8, 261},   {23, 261},  {9, 265},
    {10, 1281}, {13, 1281}, {16, 1281}, {19, 1281}, {11, 769},  {14, 769},  {17, 769},  {12, 1025},
    {15, 1025}, {18, 1025},
};
// A kind missing from the table becomes a single line: 257 is 0x0101, so the high byte is 1.
constexpr int32_t kOtherStyle = 257;
constexpr uint16_t kNoBorderKind = 255;
constexpr int32_t kEighthsToTwips = 20;

void Clear(DocBorderLine* out, int32_t width) {
  out->color = -1;
  out->style = 0;
  out->secondStyle = 0;
  out->width = width;
}

// The cell's own border wins an outer side when it has a kind at least the table's.
const BrcProps* Outer(const TapProps* tap, int32_t side, const BrcProps* own) {
  // With no table border on this side the cell's own is returned even when null, which
  // DocBorderFromBrc turns into a line without style.
  if (!tap->hasTableBorder[side]) return own;
  const BrcProps* table = &tap->tableBorders[side];
  return own && own->kind >= table->kind ? own : table;
}
// The cell's border wins an inside side when its kind is greater, or equal
// with a greater width.
const BrcProps* Inner(const TapProps* tap, int32_t inside, const BrcProps* own) {
  if (!tap->hasTableBorder[inside]) return own;
  const BrcProps* in = &tap->tableBorders[inside];
  if (!own) return in;
  return own->kind > in->kind || (own->kind == in->kind && own->width > in->width) ? own : in;
}
// These index hasTableBorder and tableBorders, so their order must match those arrays.
enum { kTop, kLeft, kBottom, kRight, kInsideH, kInsideV };

}  // namespace

int32_t DocBorderStyle(int32_t brcKind) {
  for (const StyleOfKind& s : kStyles)
    if (s.kind == brcKind) return s.style;
  return kOtherStyle;
}

int DocBorderFromBrc(const BrcProps* brc, DocBorderLine* out, int rgb) {
  if (!brc) {
    Clear(out, 5);
    return 1;
  }
  if (brc->kind == 0) {
    Clear(out, 0);
    return 1;
  }
  // With rgb set the colour is taken as it is; otherwise a true colour of 5, say, would be read as
  // palette entry 5.
  out->color = int32_t(rgb || brc->colour > 16 ? brc->colour : DocIcoColour(brc->colour));
  int32_t style = brc->kind == kNoBorderKind ? 0 : DocBorderStyle(brc->kind);
  // Adding 4 before dividing by 8 rounds to the nearest twip: width 1 gives 24 / 8 = 3, width 4
  // gives 84 / 8 = 10.
  out->width = brc->kind == kNoBorderKind ? -1 : (brc->width * kEighthsToTwips + 4) / 8;
  if (style == 0) {
    Clear(out, 0);
    return 1;
  }
  out->style = uint8_t(style);
  out->secondStyle = uint8_t(style >> 8);
  int32_t lines = style >> 8;
  // More lines need a greater least width: kind 3 (513, two lines) at width 6 comes to 15 twips
  // and is raised to 50.
  int32_t least = lines == 2 ? 50 : (lines == 3 || lines == 4) ? 90 : lines == 5 ? 120 : 0;
  if (out->width < least) out->width = least;
  return 1;
}

int32_t DocCellBorders(const TapProps* tap, int32_t cell, bool lastCell, bool firstRow, bool lastRow,
                       BorderSet* borders, DocBorderLine diagonals[2]) {
  // Nothing is written for an index out of range, so the caller must have initialised borders
  // beforehand.
  if (cell < 0 || cell >= kMaxCells) return 0;
  const BrcProps* own = tap->hasCell[cell] ? tap->cells[cell].borders : nullptr;
  auto side = [own](int32_t i) { return own ? &own[i] : nullptr; };
  // TC borders are top, left, bottom, right.
  const BrcProps* left = cell == 0 ? Outer(tap, kLeft, side(1)) : Inner(tap, kInsideV, side(1));
  if (cell != 0 && tap->hasTableBorder[kInsideV] && own) {
    // Inside vertical against the cell's left: the inside border wins on a
    // greater kind, or an equal kind with a width at least the cell's.
    const BrcProps* in = &tap->tableBorders[kInsideV];
    // This replaces Inner's choice: a full tie goes to the inside border here, but to the cell on
    // its right side.
    left = in->kind > own[1].kind || (in->kind == own[1].kind && in->width >= own[1].width) ? in : &own[1];
  }
  const BrcProps* top = firstRow ? Outer(tap, kTop, side(0)) : Inner(tap, kInsideH, side(0));
  const BrcProps* right = lastCell ? Outer(tap, kRight, side(3)) : Inner(tap, kInsideV, side(3));
  const BrcProps* bottom = lastRow ? Outer(tap, kBottom, side(2)) : Inner(tap, kInsideH, side(2));
  const BrcProps* sides[4] = {left, top, right, bottom};
  for (int32_t i = 0; i < 4; i++) DocBorderFromBrc(sides[i], &borders->lines[i], tap->bordersRgb);
  int32_t diagonal = 0;
  // With kind 0 the caller's diagonal entry keeps its old value, so only the mask tells whether it
  // counts.
  if (tap->cellBorders[cell][2].kind > 0) {
    DocBorderFromBrc(&tap->cellBorders[cell][2], &diagonals[1], tap->bordersRgb);
    diagonal |= kCellDiagonalRising;
  }
  if (tap->cellBorders[cell][3].kind > 0) {
    DocBorderFromBrc(&tap->cellBorders[cell][3], &diagonals[0], tap->bordersRgb);
    diagonal |= kCellDiagonalFalling;
  }
  return diagonal;
}

int32_t DocCellBordersInto(const TapProps* tap, int32_t cell, bool lastCell, bool firstRow, bool lastRow,
                           DocTableCell* into) {
  if (!into) return 0;
  BorderSet set;
  BorderSetInit(&set);
  const int32_t mask = DocCellBorders(tap, cell, lastCell, firstRow, lastRow, &set, into->diagonals);
  for (int32_t i = 0; i < 4; i++) into->borders[i] = set.lines[i];
  into->diagonalMask = uint8_t(mask);
  return mask;
}

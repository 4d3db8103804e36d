#pragma once
// .doc borders as the document engine's border lines.
#include <cstdint>

#include "doc/props/prop_records.h"
#include "richtext/draw/draw_element.h"
#include "richtext/tree/doc_table.h"

// The engine border style code of a .doc border kind; its high byte is the
// number of lines.
int32_t DocBorderStyle(int32_t brcKind);
// An engine border from a .doc border (null: none). The 16-bit style code
// goes into style (low byte) and secondStyle (high byte). 1.
int DocBorderFromBrc(const BrcProps* brc, DocBorderLine* out, int rgb);
inline int32_t DocBorderLineStyle(const DocBorderLine& line) { return line.style | line.secondStyle << 8; }

// The four borders (left, top, right, bottom) of a cell of a row: the cell's
// own against the table's outer or inside borders. The diagonal borders
// (per-cell slots 2 and 3) go to the pair's lines 0 and 1 when they have a
// kind, and its mask (also returned) says which (bit 1: slot 2, bit 0: slot 3).
int32_t DocCellBorders(const TapProps* tap, int32_t cell, bool lastCell, bool firstRow, bool lastRow,
                       BorderSet* borders, DocBorderPair* diagonals);

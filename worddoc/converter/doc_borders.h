#pragma once
// .doc borders as the document engine's border lines.
#include <cstdint>

#include "worddoc/props/prop_records.h"
#include "richtext/draw/frame_elements.h"
#include "richtext/tree/doc_table.h"

// The engine border style code of a .doc border kind; its high byte is the
// number of lines.
int32_t DocBorderStyle(int32_t brcKind);
// An engine border from a .doc border (null: none). The 16-bit style code
// goes into style (low byte) and secondStyle (high byte). 1.
int DocBorderFromBrc(const BrcProps* brc, DocBorderLine* out, int rgb);
inline int32_t DocBorderLineStyle(const DocBorderLine& line) { return line.style | line.secondStyle << 8; }

// The four borders (left, top, right, bottom) of a cell of a row: the cell's
// own against the table's outer or inside borders. The diagonal borders go
// to diagonals in the cells' order when they have a kind: [0] falling (the
// cell's slot 3), [1] rising (slot 2); the returned mask says which
// (kCellDiagonalFalling, kCellDiagonalRising).
int32_t DocCellBorders(const TapProps* tap, int32_t cell, bool lastCell, bool firstRow, bool lastRow,
                       BorderSet* borders, DocBorderLine diagonals[2]);
// The same into a table cell's borders, diagonals and mask.
int32_t DocCellBordersInto(const TapProps* tap, int32_t cell, bool lastCell, bool firstRow, bool lastRow,
                           DocTableCell* into);

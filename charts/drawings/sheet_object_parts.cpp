/*
 * Fills the parts that drawing objects share, from one of two sources. In Office Art mode the
 * anchor, fill and line come from state the reader already holds; otherwise they are taken from
 * the record's bytes, so the common part, the fill and the line have to be read in that order.
 * Other helpers here turn option and style bytes into workbook values, load coordinate lists and
 * picture bytes, and reset a shadow.
 */
#include "charts/drawings/sheet_object_parts.h"

#include "charts/drawings/office_art_reader.h"
#include "runtime/memory/heap.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_drawing_object.h"
#include "workbook/model/xls_pen.h"
#include "workbook/input/xls_reader.h"

namespace {

constexpr int32_t kMacroSkip = 6;
constexpr int16_t kPresetShadowNone = 4095;
constexpr uint8_t kShadowHighlight = 190;
constexpr uint16_t kShadowTrailingNone = 255;

// Both ends count: 8 and 63 pass, 7 and 64 do not. The fill and line readers put a fixed index in
// place of a colour outside the range.
bool InCustomRange(int32_t v) { return v >= 8 && v <= 63; }

constexpr int32_t kPictureChunk = 1 << 16;

}  // namespace

bool SheetOfficeArtMode(const XlsReader* r) { return r && r->biff8 && r->drawingPresent && r->drawing; }

void SheetAnchorSet(SheetCellAnchor* a, int32_t firstRow, int32_t topOffset, int32_t firstColumn, int32_t leftOffset,
                    int32_t lastRow, int32_t bottomOffset, int32_t lastColumn, int32_t rightOffset) {
  a->firstRow = firstRow;
  a->firstRowOffset = int16_t(topOffset);
  a->firstColumn = firstColumn;
  a->firstColumnOffset = int16_t(leftOffset);
  a->lastRow = lastRow;
  a->lastRowOffset = int16_t(bottomOffset);
  a->lastColumn = lastColumn;
  a->lastColumnOffset = int16_t(rightOffset);
}

void SheetAnchorCopy(SheetCellAnchor* d, const SheetCellAnchor* s) { *d = *s; }

int32_t SheetReadCommon(SheetDrawingObject* o, XlsReader* r) {
  // These two words are consumed in both modes and their values dropped.
  r->ReadUInt16();
  r->ReadUInt16();
  if (SheetOfficeArtMode(r)) {
    const EngineRect& c = r->childAnchor;
    o->childRect[0] = c.left, o->childRect[1] = c.top, o->childRect[2] = c.right, o->childRect[3] = c.bottom;
    SheetAnchorSet(&o->anchor, r->anchorFirstRow, r->anchorFirstRowOffset, r->anchorFirstColumn,
                   r->anchorFirstColumnOffset, r->anchorLastRow, r->anchorLastRowOffset, r->anchorLastColumn,
                   r->anchorLastColumnOffset);
    return 0;
  }
  // The record holds columns before rows, while SheetAnchorSet takes rows first. Declarators are
  // evaluated left to right, which keeps the reads in stream order.
  int32_t firstColumn = r->ReadUInt16(), left = r->ReadInt16(), firstRow = r->ReadUInt16(), top = r->ReadInt16();
  int32_t lastColumn = r->ReadUInt16(), right = r->ReadInt16(), lastRow = r->ReadUInt16(), bottom = r->ReadInt16();
  SheetAnchorSet(&o->anchor, firstRow, top, firstColumn, left, lastRow, bottom, lastColumn, right);
  int32_t macro = r->ReadUInt16();
  r->Skip(kMacroSkip);
  return macro;
}

void SheetReadFill(XlsReader* r, XlsBrush* b) {
  if (SheetOfficeArtMode(r)) {
    OfficeArtApplyFill(r->drawing, b, 0);
    return;
  }
  uint8_t back = r->ReadUInt8(), fore = r->ReadUInt8(), kind = r->ReadUInt8(), option = r->ReadUInt8();
  b->SetBackColour(InCustomRange(back) ? back : 0);
  b->SetForeColour(InCustomRange(fore) ? fore : 1);
  b->SetKind(kind);
  if (option & 1) b->SetDefault(1);
  b->SwapPatternColours();
}

int16_t SheetLineStyleFromByte(uint8_t style) {
  switch (style) {
    case 0: return 1;
    case 1: return 4;
    case 2: return 3;
    case 3: return 5;
    case 4: return 9;
    case 5: return kXlsPenNone;
    case 6: return 6;
    case 7: return 7;
    case 8: return 8;
    case 255: return kXlsPenNone;
    default: return 1;
  }
}

// Weights 0 to 3 give 0, 20, 40 and 60; from 4 up, the -1 makes SheetReadLine leave the pen's
// width alone.
int32_t SheetLineWidthFromByte(uint8_t weight) { return weight <= 3 ? weight * 20 : -1; }

void SheetReadLine(XlsReader* r, XlsPen* p) {
  if (SheetOfficeArtMode(r)) {
    OfficeArtApplyLine(r->drawing, p);
    return;
  }
  uint8_t colour = r->ReadUInt8(), style = r->ReadUInt8(), weight = r->ReadUInt8(), option = r->ReadUInt8();
  p->SetColour(InCustomRange(colour) ? colour : 0);
  p->SetStyle(SheetLineStyleFromByte(style));
  int32_t width = SheetLineWidthFromByte(weight);
  if (width >= 0) p->SetWidth(width);
  if (option & 1) p->SetDefault(1);
}

void SheetReadPolygonPoints(SheetDrawingObject* o, XlsReader* r) {
  int32_t n = o->points.Count();
  if (n <= 0) return;
  for (int32_t i = 0; i + 1 < n; i++) {
    int32_t* xy = o->points.At(i);
    // A short record ends the loop early, and points not reached keep their old values. A null
    // entry still consumes its four bytes, so later points stay aligned.
    if (r->BytesLeft() < 4) break;
    int32_t x = r->ReadUInt16(), y = r->ReadUInt16();
    if (xy) xy[0] = x, xy[1] = y;
  }
  const int32_t* first = o->points.At(0);
  if (int32_t* last = o->points.At(n - 1); last && first) last[0] = first[0], last[1] = first[1];
}

// The two-bit tests come first because 6 and 0x30 would also pass the single-bit ones. Options
// 0x24 give 2 | 0x110 = 0x112; options 0 give 0x101.
uint16_t SheetTextAlignFromOptions(uint16_t options) {
  uint16_t h = (options & 6) == 6 ? 3 : (options & 4) ? 2 : 1;
  if ((options & 0x30) == 0x30) return h | 0x120;
  return h | ((options & 0x20) ? 0x110 : 0x100);
}

void SheetShadowSetDefaults(SheetShadow* s) {
  *s = SheetShadow{};
  s->kind = -1;
  s->flags = uint16_t(kPresetShadowNone);
  s->highlight[0] = s->highlight[1] = s->highlight[2] = kShadowHighlight;
  s->opacity = 255;
  s->finalWord = kShadowTrailingNone;
}

uint8_t* SheetReadPictureBytes(XlsReader* r, int64_t length, uint32_t* got) {
  *got = 0;
  uint8_t* data = nullptr;
  int64_t have = 0;
  while (have < length) {
    int32_t n = int32_t(length - have < kPictureChunk ? length - have : kPictureChunk);
    // The separate pointer keeps the earlier chunks reachable when growth fails. A length of
    // 150000 is read as 65536, 65536 and 18928 bytes; if the last read fails, 131072 are reported.
    // The caller owns the returned block.
    auto* grown = static_cast<uint8_t*>(MemRealloc(data, size_t(have + n)));
    if (!grown) break;
    data = grown;
    r->ReadBytes(data + have, n);
    if (r->readFailed) break;
    have += n;
  }
  if (have == 0) {
    MemFree(data);
    return nullptr;
  }
  *got = uint32_t(have);
  return data;
}

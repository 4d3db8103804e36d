// What lies under and around a cell's text: its fill (solid or one of the
// 8x8 fill patterns), its borders in the sheet border styles, diagonals,
// the grey grid line restored where a span repaints, and merged ranges.
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_mono.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page_view.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "sheet/view/sheet_view_cells.h"

namespace {

constexpr uint8_t kBorderDouble = 6;
constexpr uint32_t kGridGrey = 0xC8C8C8;
constexpr uint32_t kWhite = 0xFFFFFF;

// Pen style and width per border style 1-13.
struct BorderPen {
  int32_t style, width;
};
constexpr BorderPen kBorderPens[14] = {
    {1, 1},  // none: callers never draw it
    {1, 1}, {1, 2}, {4, 1}, {2, 1}, {1, 3}, {1, 1}, {2, 1}, {4, 2}, {5, 1}, {5, 2}, {9, 1}, {9, 2}, {5, 2},
};

constexpr uint8_t kSheetFillPatterns[17][8] = {
    {0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}, {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88},
    {0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77, 0xdd, 0x77}, {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33},
    {0xff, 0xff, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00}, {0x7c, 0xf8, 0xf1, 0xe3, 0xc7, 0x8f, 0x1f, 0x3e},
    {0x3e, 0x1f, 0x8f, 0xc7, 0xe3, 0xf1, 0xf8, 0x7c}, {0x66, 0x00, 0x99, 0x00, 0x66, 0x00, 0x99, 0x00},
    {0xee, 0xdd, 0xbb, 0x77, 0xee, 0xdd, 0xbb, 0x77}, {0x77, 0xbb, 0xdd, 0xee, 0x77, 0xbb, 0xdd, 0xee},
    {0x77, 0x77, 0x77, 0x00, 0x77, 0x77, 0x77, 0x00}, {0x66, 0xcc, 0x99, 0x33, 0x66, 0xcc, 0x99, 0x33},
    {0x66, 0x33, 0x99, 0xcc, 0x66, 0x33, 0x99, 0xcc}, {0x66, 0x99, 0x99, 0x66, 0x66, 0x99, 0x99, 0x66},
    {0xee, 0x55, 0xbb, 0x55, 0xee, 0x55, 0xbb, 0x55}, {0xff, 0xdd, 0xff, 0x77, 0xff, 0xdd, 0xff, 0x77},
    {0xff, 0xf7, 0xff, 0x7f, 0xff, 0xf7, 0xff, 0x7f},
};

Canvas* CanvasOf(SheetViewState* s) { return s->view ? s->view->canvas : nullptr; }

// A border pixel metric along one axis: 100 x dpi / 7200 and / 14400, rounded.
int32_t P1(SheetViewState* s) { return MulDivRound7200(100, SheetViewDpi(s)); }
int32_t Ph(SheetViewState* s) { return MulDivRound14400(100, SheetViewDpi(s)); }

void LineWith(Canvas* c, PenRecord* pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  PenRecord* previous = c->SelectPen(pen);
  c->Line(x1, y1, x2, y2);
  c->SelectPen(previous);
}

// The colour of the gap inside a double border: the cell's fill, white when
// it has none.
uint32_t GapColour(const CellFormatRecord* f) { return f && f->fillPattern != 0 ? f->fillColour : kWhite; }

void DrawDouble(SheetViewState* s, bool horizontal, bool outerEdge, int32_t at, int32_t start, int32_t end,
                uint32_t colour, const CellFormatRecord* f, bool drawOuter, bool lowSide, bool lowDouble,
                bool highSide, bool highDouble) {
  Canvas* c = CanvasOf(s);
  PenRecord pen;
  pen.Set(kPenSolid, 1, colour);
  PenRecord gap;
  gap.Set(kPenSolid, 1, GapColour(f));
  auto line = [&](PenRecord* p, int32_t offset, int32_t a, int32_t b) {
    if (horizontal)
      LineWith(c, p, a, at + offset, b, at + offset);
    else
      LineWith(c, p, at + offset, a, at + offset, b);
  };
  int32_t innerFrom = lowDouble ? start + 2 : start, innerTo = highDouble ? end - 2 : end;
  int32_t gapFrom = lowSide ? start + 1 : start;
  if (outerEdge) {
    // Top or left edge: outer line first, then the gap, then the inner line.
    if (drawOuter) line(&pen, 0, start, end);
    line(&gap, 1, gapFrom, end - 1);
    line(&pen, 2, innerFrom, innerTo);
  } else {
    line(&pen, 0, innerFrom, innerTo);
    line(&gap, 1, gapFrom, highSide ? end - 1 : end);
    line(&pen, 2, start, end);
  }
}

}  // namespace

void BorderStyleToPen(PenRecord* pen, int32_t style, uint32_t colour) {
  BorderPen p = style >= 1 && style <= 13 ? kBorderPens[style] : BorderPen{1, 1};
  pen->Set(p.style, p.width, colour);
}

bool BorderStyleIsHeavy(int32_t style) {
  return style == 2 || style == 5 || style == 6 || style == 8 || style == 10 || style == 12 || style == 13;
}

const uint8_t* SheetFillPattern(int32_t pattern) {
  return pattern >= 2 && pattern <= 18 ? kSheetFillPatterns[pattern - 2] : nullptr;
}

void SheetViewFillCellBackground(SheetViewState* s, EngineRect box, const CellFormatRecord* f) {
  Canvas* c = CanvasOf(s);
  if (!c || !f || f->fillPattern == 0) return;
  EngineRect r;
  RectSet(&r, box.left - s->offsetX, box.top - s->offsetY, box.right - s->offsetX, box.bottom - s->offsetY);
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (const uint8_t* bytes = SheetFillPattern(f->fillPattern)) {
    DibImage* tile = DibFromPattern8x8(bytes, f->fillColour, f->fillBackground);
    if (!tile) return;
    c->DrawDibPercent(tile, &r, 100);
    MemFree(tile);
    return;
  }
  ColorValue colour(f->fillColour);
  ColorValue* previous = c->SelectBrush(&colour);
  c->FillRect(r.left, r.top, r.right, r.bottom);
  c->SelectBrush(previous);
}

void SheetViewDrawHorizontalBorder(SheetViewState* s, bool top, int32_t y, int32_t x1, int32_t x2, int32_t style,
                                   uint32_t colour, const CellFormatRecord* f, const CellNeighbours* n) {
  Canvas* c = CanvasOf(s);
  if (!c) return;
  int32_t p1 = P1(s), ph = Ph(s);
  int32_t x0 = x1 + (p1 - ph) / 2 - s->offsetX - p1;
  int32_t length = x2 - x1 + p1;
  int32_t yy = y + (p1 - ph) / 2 - s->offsetY - p1;
  PenRecord pen;
  BorderStyleToPen(&pen, style, colour);
  if (style == kBorderDouble) {
    bool left = f && f->borderStyles[0] != 0, right = f && f->borderStyles[2] != 0;
    bool leftDouble = f && f->borderStyles[0] == kBorderDouble, rightDouble = f && f->borderStyles[2] == kBorderDouble;
    DrawDouble(s, true, top, yy, x0, x0 + length, colour, f, n && n->topStyle == 0, left, leftDouble, right,
               rightDouble);
  } else if (BorderStyleIsHeavy(style)) {
    LineWith(c, &pen, x0, yy, x0 + length, yy);
  } else {
    LineWith(c, &pen, x0, yy + 1, x0 + length, yy + 1);
  }
}

void SheetViewDrawVerticalBorder(SheetViewState* s, bool left, int32_t x, int32_t y1, int32_t y2, int32_t style,
                                 uint32_t colour, const CellFormatRecord* f, const CellNeighbours* n) {
  Canvas* c = CanvasOf(s);
  if (!c) return;
  int32_t p1 = P1(s), ph = Ph(s);
  int32_t xx = x + (p1 - ph) / 2 - s->offsetX - p1;
  int32_t y0 = y1 + (p1 - ph) / 2 - s->offsetY - p1 + 1;
  int32_t length = y2 - y1 + 1;
  PenRecord pen;
  BorderStyleToPen(&pen, style, colour);
  if (style == kBorderDouble) {
    bool topSide = f && f->borderStyles[1] != 0, bottom = f && f->borderStyles[3] != 0;
    bool topDouble = f && f->borderStyles[1] == kBorderDouble, bottomDouble = f && f->borderStyles[3] == kBorderDouble;
    DrawDouble(s, false, left, xx, y0, y0 + length, colour, f, n && n->leftStyle == 0, topSide, topDouble, bottom,
               bottomDouble);
  } else if (BorderStyleIsHeavy(style)) {
    LineWith(c, &pen, xx, y0, xx, y0 + length);
  } else {
    LineWith(c, &pen, xx + 1, y0, xx + 1, y0 + length);
  }
}

void SheetViewDrawDiagonalBorder(SheetViewState* s, EngineRect box, const CellFormatRecord* f) {
  Canvas* c = CanvasOf(s);
  if (!c || !f || f->diagonalStyle == 0) return;
  PenRecord pen;
  BorderStyleToPen(&pen, f->diagonalStyle, f->diagonalColour);
  int32_t l = box.left - s->offsetX, t = box.top - s->offsetY, r = box.right - s->offsetX, b = box.bottom - s->offsetY;
  bool down = f->diagonalFlags == 1 || f->diagonalFlags == 3, up = f->diagonalFlags == 2 || f->diagonalFlags == 3;
  if (f->diagonalStyle == kBorderDouble) {
    if (down) {
      LineWith(c, &pen, l + 2, t, r, b - 2);
      LineWith(c, &pen, l, t + 2, r - 2, b);
    }
    if (up) {
      LineWith(c, &pen, r - 2, t, l, b - 2);
      LineWith(c, &pen, r, t + 2, l + 2, b);
    }
    return;
  }
  if (down) LineWith(c, &pen, l, t, r, b);
  if (up) LineWith(c, &pen, r, t, l, b);
}

void SheetViewDrawCellBorders(SheetViewState* s, EngineRect box, const CellFormatRecord* format,
                              const CellNeighbours* n, bool gridLines) {
  Canvas* c = CanvasOf(s);
  if (!c || !format) return;
  CellFormatRecord f;
  CellFormatCopy(&f, format);
  // A neighbour's border on the shared edge wins over none or another.
  if (n && n->topStyle != 0 && n->topStyle != f.borderStyles[1]) {
    f.borderStyles[1] = n->topStyle;
    f.borderColours[1] = n->topColour;
  }
  if (n && n->leftStyle != 0 && n->leftStyle != f.borderStyles[0]) {
    f.borderStyles[0] = n->leftStyle;
    f.borderColours[0] = n->leftColour;
  }
  PenRecord grey;
  grey.Set(kPenSolid, 1, kGridGrey);
  if (box.top != 1) {
    if (f.borderStyles[1] != 0)
      SheetViewDrawHorizontalBorder(s, true, box.top, box.left + 1, box.right, f.borderStyles[1], f.borderColours[1],
                                    &f, n);
    else if (gridLines && f.fillPattern == 0 && (!n || n->topPattern == 0))
      LineWith(c, &grey, box.left - s->offsetX, box.top - s->offsetY, box.right - s->offsetX, box.top - s->offsetY);
  }
  if (f.borderStyles[3] != 0)
    SheetViewDrawHorizontalBorder(s, false, box.bottom, box.left + 1, box.right, f.borderStyles[3], f.borderColours[3],
                                  &f, nullptr);
  else if (gridLines && f.fillPattern == 0 && (!n || n->leftPattern == 0))
    LineWith(c, &grey, box.left - s->offsetX, box.bottom - s->offsetY, box.right - s->offsetX,
             box.bottom - s->offsetY);
  int32_t h = BorderStyleIsHeavy(f.borderStyles[1]) ? 1 : 0;
  if (box.left != 1 && f.borderStyles[0] != 0)
    SheetViewDrawVerticalBorder(s, true, box.left, box.top - h, box.bottom - 1, f.borderStyles[0], f.borderColours[0],
                                &f, n);
  if (f.borderStyles[2] != 0)
    SheetViewDrawVerticalBorder(s, false, box.right, box.top - h, box.bottom - 1, f.borderStyles[2],
                                f.borderColours[2], &f, nullptr);
  if (f.diagonalStyle != 0) SheetViewDrawDiagonalBorder(s, box, &f);
}

void SheetViewNeighbourBorders(SheetViewState* s, const CellFormatRecord* f, CellNeighbours* out, int32_t row,
                               int32_t column, int32_t which) {
  *out = CellNeighbours();
  const CellFormatRecord* left = (which & kNeighbourLeft) && column > 0 ? SheetViewFormatAt(s, row, column - 1) : f;
  if (left == f && f) {
    out->leftStyle = f->borderStyles[0];
    out->leftColour = f->borderColours[0];
    out->leftPattern = f->fillPattern;
  } else if (left) {
    out->leftStyle = left->borderStyles[2];
    out->leftColour = left->borderColours[2];
    out->leftPattern = left->fillPattern;
  }
  const CellFormatRecord* up = (which & kNeighbourTop) && row > 0 ? SheetViewFormatAt(s, row - 1, column) : f;
  if (up == f && f) {
    out->topStyle = f->borderStyles[1];
    out->topColour = f->borderColours[1];
    out->topPattern = f->fillPattern;
  } else if (up) {
    out->topStyle = up->borderStyles[3];
    out->topColour = up->borderColours[3];
    out->topPattern = up->fillPattern;
  }
}

void SheetViewDrawCellFrame(SheetViewState* s, const CellFormatRecord* f, EngineRect box, int32_t row,
                            int32_t column) {
  CellNeighbours n;
  SheetViewNeighbourBorders(s, f, &n, row, column, kNeighbourLeft | kNeighbourTop);
  SheetViewFillCellBackground(s, box, f);
  if (!SheetViewIsHitCell(s, row, column)) SheetViewDrawCellBorders(s, box, f, &n, false);
}

void SheetViewDrawMergedRange(SheetViewState* s, GridMergedRange* m) {
  Canvas* c = CanvasOf(s);
  GridRecord* g = SheetViewGrid(s);
  if (!c || !g || !m) return;
  if (m->lastColumn == 255 || m->lastColumn == 0x3FFF) m->box[2] = s->width;
  if (m->lastRow == 0xFFFF || m->lastRow == 0xFFFFF) m->box[3] = s->height;
  int32_t fr = int32_t(m->firstRow), fc = int32_t(m->firstColumn);
  const CellFormatRecord* f0 = SheetViewFormatAt(s, fr, fc);
  const CellFormatRecord* b = SheetViewFormatAt(s, int32_t(m->lastRow), fc);
  const CellFormatRecord* r = SheetViewFormatAt(s, fr, int32_t(m->lastColumn));
  CellFormatRecord f;
  if (f0)
    CellFormatCopy(&f, f0);
  else
    CellFormatInitDefault(&f);
  int32_t fillLeft = m->box[0], fillTop = m->box[1];
  // The upper neighbour's bottom border shares the top edge.
  if (fr > 0) {
    const CellFormatRecord* up = SheetViewFormatAt(s, fr - 1, fc);
    uint8_t style = up ? up->borderStyles[3] : 0;
    if (f.borderStyles[1] == 0) {
      fillTop += style == kBorderDouble ? 2 : style != 0 ? 1 : f.fillPattern == 0 ? 1 : 0;
    } else if (style != 0 && style != f.borderStyles[1]) {
      f.borderStyles[1] = style;
      f.borderColours[1] = up->borderColours[3];
    }
  }
  uint8_t leftStyle = f.borderStyles[0];
  uint32_t leftColour = f.borderColours[0];
  if (fc > 0) {
    const CellFormatRecord* left = SheetViewFormatAt(s, fr, fc - 1);
    if (f.borderStyles[0] == 0 && f.fillPattern == 0) fillLeft += 1;
    if (f.borderStyles[0] == 0 && left && left->borderStyles[2] != 0) {
      leftStyle = left->borderStyles[2];
      leftColour = left->borderColours[2];
    }
  }
  int32_t fillRight = m->box[2] - (b && b->borderStyles[2] ? 0 : 1);
  int32_t fillBottom = m->box[3] - (b && b->borderStyles[3] ? 0 : 1);
  c->FillRectRgb(fillLeft - s->offsetX, fillTop - s->offsetY, fillRight - s->offsetX, fillBottom - s->offsetY, 255, 255,
                 255);
  EngineRect fill;
  RectSet(&fill, fillLeft, fillTop, fillRight, fillBottom);
  SheetViewFillCellBackground(s, fill, &f);
  // The top-left cell's text over the whole range.
  CellRecord* cell = SheetViewCellAt(s, fr, fc);
  const TextStyleRecord* style = SheetViewStyleAt(s, f.numberFormat);
  if (cell && StrLength(&cell->text) > 0 && style && SheetViewPx(s, style->size) > 2) {
    SheetViewSelectStyleFont(c, style, SheetViewZoom(s), SheetViewDpi(s));
    uint32_t saved = c->SetTextColor(style->colour);
    EngineRect box;
    RectSet(&box, m->box[0] - s->offsetX, m->box[1] - s->offsetY, m->box[2] - s->offsetX, m->box[3] - s->offsetY);
    SheetViewDrawCellText(s, box, box, SheetViewAlignFlags(&f, cell, true), cell);
    c->SetTextColor(saved);
  }
  // The side borders run over the part of the range inside the pass.
  int32_t top = m->box[1] < 0 ? 0 : m->box[1], bottom = m->box[3];
  int32_t left = m->box[0] < 0 ? 0 : m->box[0], right = m->box[2];
  if (bottom > s->height) bottom = s->height;
  if (right > s->width) right = s->width;
  bool hit = s->document && s->document->search.row >= 0 && s->document->search.col >= 0 &&
             CellRangeContains(m, uint32_t(s->document->search.col), uint32_t(s->document->search.row));
  if (hit) {
    for (int i = 0; i < 4; i++) s->frame[i] = m->box[i];
  } else {
    if (f.borderStyles[1])
      SheetViewDrawHorizontalBorder(s, true, m->box[1], left + 1, right, f.borderStyles[1], f.borderColours[1], &f,
                                    nullptr);
    if (b && b->borderStyles[3])
      SheetViewDrawHorizontalBorder(s, false, m->box[3], left + 1, right, b->borderStyles[3], b->borderColours[3], b,
                                    nullptr);
    int32_t h = BorderStyleIsHeavy(f.borderStyles[1]) ? 1 : 0;
    if (leftStyle) SheetViewDrawVerticalBorder(s, true, m->box[0], top - h, bottom - 1, leftStyle, leftColour, &f, nullptr);
    if (r && r->borderStyles[2])
      SheetViewDrawVerticalBorder(s, false, m->box[2], top - h, bottom - 1, r->borderStyles[2], r->borderColours[2], r,
                                  nullptr);
  }
  EngineRect box;
  RectSet(&box, m->box[0], m->box[1], m->box[2], m->box[3]);
  SheetViewDrawDiagonalBorder(s, box, &f);
}

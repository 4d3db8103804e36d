// DrawingML tables as slide shapes: a rectangle per shown cell with its
// fill and text, and a line per cell side.
#include <cstdint>
#include <vector>

#include "runtime/base/numbers.h"
#include "runtime/formats/office_art_names.h"
#include "slides/decode/office_art.h"
#include "slides/pptx/pptx_convert.h"
#include "slides/pptx/pptx_document.h"

namespace {

constexpr int32_t kSides = 4;
// tcPr line slots: lnB, lnT, lnL, lnR; sides in drawing order left, top, right, bottom.
constexpr int32_t kOwnLineSlot[kSides] = {2, 1, 3, 0};

struct Grid {
  std::vector<int64_t> colStart, rowStart;  // cumulative, one past the last
  int32_t cols = 0, rows = 0;
};

// A column or row no wider than the largest slide: a row fitted to text of
// absurd size ends past the slide's edge, as it would at this bound.
int32_t Extent(int32_t v) { return v < 0 ? 0 : v > kPptxMaxSlideTwips ? kPptxMaxSlideTwips : v; }

Grid MakeGrid(const DmlTable* t, int32_t x0, int32_t y0) {
  Grid g;
  g.cols = int32_t(t->gridColumns.size());
  g.rows = t->rows.Count();
  g.colStart.push_back(x0);
  for (int32_t w : t->gridColumns) g.colStart.push_back(g.colStart.back() + Extent(w));
  g.rowStart.push_back(y0);
  for (const DmlTableRow* r : t->rows.items) g.rowStart.push_back(g.rowStart.back() + Extent(r->height));
  return g;
}

// One past the last column (row) of a span that starts at first: it covers at
// least one and at most those the grid has left.
int32_t SpanEnd(int32_t first, int32_t span, int32_t lines) {
  const int32_t left = lines - first;
  return first + (span < 1 ? 1 : span > left ? left : span);
}

// The box of the cell at (row, col) over its spans, clipped to the grid.
void CellBox(const Grid& g, int32_t row, int32_t col, const DmlTableCell* cell, int32_t box[4]) {
  const int32_t c1 = SpanEnd(col, cell->gridSpan, g.cols);
  const int32_t r1 = SpanEnd(row, cell->rowSpan, g.rows);
  box[0] = SaturateInt32(g.colStart[size_t(col)]);
  box[1] = SaturateInt32(g.rowStart[size_t(row)]);
  box[2] = SaturateInt32(g.colStart[size_t(c1)] - g.colStart[size_t(col)]);
  box[3] = SaturateInt32(g.rowStart[size_t(r1)] - g.rowStart[size_t(row)]);
}

QbShape* NewCellShape(PptxSlide* slide, int32_t type, int32_t x, int32_t y, int32_t w, int32_t h) {
  slide->NewShape(&slide->shapes, type);
  QbShape* s = slide->currentShape;
  if (!s) return nullptr;
  s->fromDrawingML = 1;
  s->shapeType = type;
  s->x = x, s->y = y, s->width = w, s->height = h;
  s->Recenter();
  return s;
}

void Cells(PptxSlide* slide, const DmlTable* t, const Grid& g, const DmlListStyle* listStyle) {
  for (int32_t r = 0; r < g.rows; r++) {
    const DmlTableRow* row = t->rows[r];
    for (int32_t c = 0; c < row->cells.Count() && c < g.cols; c++) {
      const DmlTableCell* cell = row->cells[c];
      if (cell->hMerge || cell->vMerge) continue;
      DmlFill* own = cell->props ? cell->props->fill : nullptr;
      DmlFill* style = own ? nullptr : DmlTableGetCellFill(t, r, c, g.rows, g.cols);
      if (!own && !style) style = DmlTableGetBackground(t);
      DmlFill* fill = own ? own : style;
      QbRgb colour{};
      uint8_t alpha = 255;
      const bool filled = fill && PptxResolveFill(fill, nullptr, slide, own != nullptr, &colour, &alpha);
      if (!filled && !cell->textBody) continue;
      int32_t box[4];
      CellBox(g, r, c, cell, box);
      QbShape* s = NewCellShape(slide, kQbShapeRectangle, box[0], box[1], box[2], box[3]);
      if (!s) return;
      if (filled) {
        OfficeArtFillProp(s, OfficeArt::kFillType, 0);
        OfficeArtFillProp(s, OfficeArt::kFillColor,
                          uint32_t(colour.r) | uint32_t(colour.g) << 8 | uint32_t(colour.b) << 16);
        if (s->fill) s->fill->opacity = alpha;
      }
      if (cell->textBody)
        PptxConvertCellText(s, slide, cell, listStyle, DmlTableGetCellText(t, r, c, g.rows, g.cols));
    }
  }
}

void Borders(PptxSlide* slide, const DmlTable* t, const Grid& g) {
  for (int32_t r = 0; r < g.rows; r++) {
    const DmlTableRow* row = t->rows[r];
    for (int32_t c = 0; c < row->cells.Count() && c < g.cols; c++) {
      const DmlTableCell* cell = row->cells[c];
      if (cell->hMerge || cell->vMerge) continue;
      int32_t box[4];
      CellBox(g, r, c, cell, box);
      for (int32_t side = 0; side < kSides; side++) {
        const DmlLine* own = cell->props ? cell->props->lines[kOwnLineSlot[side]] : nullptr;
        const DmlLine* line = own;
        const DmlStyleRef* ref = nullptr;
        if (!line) {
          const DmlTableBorder* b = DmlTableGetCellBorder(t, r, c, g.rows, g.cols, side + 1);
          if (b) line = b->line, ref = b->ref;
        }
        if (!line && !ref) continue;
        if (line && line->noFill) continue;
        const int32_t x = side == 2 ? SaturatingAdd(box[0], box[2]) : box[0];
        const int32_t y = side == 3 ? SaturatingAdd(box[1], box[3]) : box[1];
        const bool vertical = side == 0 || side == 2;
        QbShape* s = NewCellShape(slide, kQbShapeLine, x, y, vertical ? 0 : box[2], vertical ? box[3] : 0);
        if (!s) return;
        PptxApplyLine(s, line, ref, slide, own != nullptr);
      }
    }
  }
}

}  // namespace

bool PptxTable(PptxSlide* slide, DmlGraphicFrameNode* frame) {
  DmlTable* t = frame->data ? frame->data->table : nullptr;
  if (!t) return false;
  t->styles = &slide->document->tableStyles.styles;
  t->defaultStyleId = &slide->document->tableStyles.defaultId;
  if (t->gridColumns.empty()) return true;
  const PptxSlideEntry* m = slide->MasterEntry();
  const DmlListStyle* listStyle = m && m->textStyles && m->textStyles->other ? m->textStyles->other
                                                                            : slide->document->defaultTextStyle;
  DmlTableFitRowHeights(t, listStyle, slide->document->defaultTextStyle);
  const DmlXfrmValues* x = frame->Xfrm();
  const Grid g = MakeGrid(t, x && x->offX >= 0 ? x->offX : 0, x && x->offY >= 0 ? x->offY : 0);
  Cells(slide, t, g, listStyle);
  Borders(slide, t, g);
  return true;
}

// Tables, built: the collected rows become a table frame of rows and cells
// with their heights, paddings, shadings, borders, vertical merges and the
// filler cells that square the table off.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "worddoc/converter/doc_borders.h"
#include "worddoc/converter/doc_colours.h"
#include "worddoc/converter/doc_shading_shape.h"
#include "worddoc/converter/converter_shape_common.h"
#include "worddoc/converter/converter_table_records.h"
#include "worddoc/converter/doc_converter.h"
#include "autoshapes/auto_shape.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/char_format.h"
#include "richtext/format/para_format.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_table.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kEmptyRowHeight = 360;
constexpr int32_t kDefaultSideInset = 108;
constexpr uint16_t kNoBorderKind = 255;
// Border widths are stored in eighths of a point, and a point has 20 twips. TopBorderWidth adds 4
// before dividing by 8, so that it rounds to the nearest twip: width 6 gives (120 + 4) / 8 = 15,
// width 1 gives 24 / 8 = 3.
constexpr int32_t kEighthsToTwips = 20;
constexpr uint16_t kLineEnd = 10;
constexpr uint16_t kLineBreak = 11;
constexpr uint32_t kFrameVerticalMask = 0xC;
constexpr int32_t kFrameVerticalShift = 2;
constexpr int32_t kSharedRightBorder = 255;
constexpr int32_t kNoLineWidth = 5;
constexpr uint8_t kTableJoin = 1;

// This order indexes tableBorders and kPaddingSlot. The kLine constants below run left, top,
// right, bottom, so an index of one kind must not be used with the other's arrays.
enum Side { kTop, kLeft, kBottom, kRight };
// The per-cell border slot whose space field holds a side's padding.
constexpr int32_t kPaddingSlot[4] = {3, 2, 1, 0};

const DocTableRowRecord* RowAt(DocObjectList* rows, int32_t i) {
  return i >= 0 && i < rows->Size() ? static_cast<const DocTableRowRecord*>(rows->Get(i)) : nullptr;
}
DocTableRowRecord* MutableRowAt(DocObjectList* rows, int32_t i) {
  return i >= 0 && i < rows->Size() ? static_cast<DocTableRowRecord*>(rows->Get(i)) : nullptr;
}

// The clamp keeps a count from the record inside the per-cell arrays. Loops also read boundaries[c
// + 1], so that array needs one entry more than there are cells.
int32_t CellCount(const TapProps* t) { return std::min<int32_t>(t->cellCount, kMaxCells); }

// A cell's padding on a side: its own, else the row's default; -1 unset.
int32_t Padding(const TapProps* t, int32_t cell, Side side) {
  // An own padding of 0 counts as set and is returned, while a row default of 0 counts as unset
  // and gives -1. Callers therefore have to treat a negative result as "use the default", not as a
  // width.
  int32_t own = cell >= 0 && cell < kMaxCells ? t->cellBorders[cell][kPaddingSlot[side]].space : -1;
  if (own != -1) return own;
  int32_t row = t->tableBorders[side].space;
  return row > 0 ? row : -1;
}

// The top border width (twips) that a row puts above its cells.
int32_t TopBorderWidth(const TapProps* t) {
  // Cell 0 speaks for the whole row. The row's own border is looked at only when that cell has no
  // border kind; a cell kind of 255 gives 0 without falling back.
  const BrcProps* b = nullptr;
  if (t->hasCell[0] && t->cells[0].borders[0].kind) b = &t->cells[0].borders[0];
  else if (t->hasTableBorder[0]) b = &t->tableBorders[0];
  if (!b || b->kind == kNoBorderKind || b->kind == 0) return 0;
  return (b->width * kEighthsToTwips + 4) / 8;
}

bool MergeStart(const TapProps* t, int32_t c) {
  return c >= 0 && c < kMaxCells && t->hasCell[c] && t->cells[c].verticalMerged && t->cells[c].verticalMergeStart;
}
// An index out of range is simply not a continuation, so the -1 of CellAtBoundary can be passed
// straight in and ends a merge.
bool MergeContinues(const TapProps* t, int32_t c) {
  return c >= 0 && c < kMaxCells && t->hasCell[c] && t->cells[c].verticalMerged && !t->cells[c].verticalMergeStart;
}
// The cell of row t starting at boundary x, or -1.
int32_t CellAtBoundary(const TapProps* t, int32_t x) {
  // Merged cells are matched by their left boundary and not by their index, since rows may be
  // divided differently: a cell with index 2 can be continued by index 1 in the next row. The
  // boundaries must be exactly equal.
  for (int32_t c = 0; c < CellCount(t); c++)
    if (t->boundaries[c] == x) return c;
  return -1;
}

bool EastAsian(uint16_t ch) { return (ch >= 0x8141 && ch <= 0xC9C8) || (ch >= 0xCAA1 && ch <= 0xFDFE); }

// Cell border lines kept beside the tree's cells while they are worked out.
struct CellLines {
  DocBorderLine lines[4];  // left, top, right, bottom
};
enum { kLineLeft, kLineTop, kLineRight, kLineBottom };

void StoreCellLines(DocTableCell* cell, const CellLines& lines) {
  for (int32_t i = 0; i < 4; i++) cell->borders[i] = lines.lines[i];
}

// The diagonals of DocCellBorders (bit 1: rising, bit 0: falling) as the
// cell keeps them (falling first).
void StoreDiagonals(DocTableCell* cell, int32_t which, const DocBorderLine lines[2]) {
  // The mask is rebuilt from zero, but a diagonal whose bit stays clear keeps its former contents.
  // Readers have to go by the mask.
  cell->diagonalMask = 0;
  if (which & 1) {
    cell->diagonals[0] = lines[1];
    cell->diagonalMask |= 0x1;
  }
  if (which & 2) {
    cell->diagonals[1] = lines[0];
    cell->diagonalMask |= 0x2;
  }
}

// In-line pictures of a cell wider than its text area are cut to it.
void FitPicturesToCell(DocFrame* cell) {
  DocNodeList* list = cell->NodeList();
  // The insets must already be set when this runs, which is why FillTableCells sets them first. A
  // cell 2000 wide with insets of 108 on both sides leaves 1784, and a picture 3000 wide has its
  // right edge moved to left + 1784; its height is untouched.
  int32_t room = cell->rect.right - cell->rect.left - cell->insets.left - cell->insets.right;
  if (!list || room <= 0 || !g_DocEngine) return;
  for (DocNode* n = list->First(); n; n = list->Next(n)) {
    for (int32_t i = 0; i < n->CellCount(); i++) {
      DocFrame* f = DocCellFormat(n->CellAt(i))->kind == kCellAnchor ? DocCellAnchorFrame(n->CellAt(i), g_DocEngine)
                                                                        : nullptr;
      if (f && (f->flags & kFramePicture) && f->rect.right - f->rect.left > room) f->rect.right = f->rect.left + room;
    }
  }
}

void RemoveCellAt(DocTableRow* row, int32_t i) {
  DocTableCellArray& cells = row->cells;
  if (i < 0 || i >= cells.size) return;
  // The array may hold null slots, counted apart from the size: the size drops in either case,
  // nonNull only when a real cell goes. That cell is freed through the array's own DeleteItem.
  void* old = cells.items[i];
  for (int32_t k = i; k + 1 < cells.size; k++) cells.items[k] = cells.items[k + 1];
  cells.items[--cells.size] = nullptr;
  if (old) {
    cells.nonNull--;
    cells.DeleteItem(old);
  }
}

void DeleteRow(DocTable* table, DocTableRow* row) {
  // The row is freed only once the table has let go of it; if the removal is refused, the table
  // still refers to it.
  if (table->RemoveRow(row)) delete row;
}

}  // namespace

int32_t DocConverter::CellContentHeight(DocObjectList* rows, int32_t r, int32_t c) {
  // Estimates the height by adding character sizes as if they were widths, without real layout. It
  // also changes the records: text on dark cells is recoloured, and a tall merge start leaves
  // growth in a later row. BuildTableFrame must therefore call it in row order, before
  // FillTableCells moves the nodes out.
  DocTableRowRecord* row = MutableRowAt(rows, r);
  if (!row || c < 0 || c >= row->cells.Size() || c >= CellCount(&row->tap) || !engine) return 0;
  auto* text = static_cast<DocCellText*>(row->cells.Get(c));
  if (!text) return 0;
  const TapProps* t = &row->tap;
  int32_t left = std::max(0, Padding(t, c, kLeft)), right = std::max(0, Padding(t, c, kRight));
  int32_t top = Padding(t, c, kTop), bottom = Padding(t, c, kBottom);
  // The text runs between both paddings.
  int32_t available = t->boundaries[c + 1] - t->boundaries[c] - left - right;
  // Paddings wider than the cell would leave zero or less, and taking a negative width off
  // lineWidth at each wrap would make the rest grow instead of shrink.
  if (available < 1) available = 1;
  int32_t height = top >= 0 && bottom >= 0 ? top + bottom : 0;
  bool topAligned = !t->hasCell[c] || t->cells[c].verticalAlignment == 0;
  DocNode* first = text->nodes.First();
  if (topAligned && first) height += FormatTableAt(&engine->paraFormats, first->paraFormat)->spaceBefore;
  bool dark = t->hasCellShading[c] && DocShadingIsDark(&t->cellShading[c], t->shadingRgb);
  int32_t lineWidth = 0, largest = 0;
  const ParaFormat* pf = nullptr;
  for (DocNode* n = first; n; n = text->nodes.Next(n)) {
    pf = FormatTableAt(&engine->paraFormats, n->paraFormat);
    for (int32_t i = 0; i < n->CellCount(); i++) {
      DocCell* cell = n->CellAt(i);
      const CharFormat* cf = FormatTableAt(&engine->charFormats, cell->format);
      if (dark && cf->color == 0 && cf->kind == kCellText) {
        // Black text on a dark cell is shown white.
        CharFormat white;
        // The format table is indexed, so other characters can share this entry. A changed copy is
        // interned and only this character is pointed at it; the change stays with the node when
        // it moves into the table.
        CharFormatCopy(&white, cf);
        white.color = 0xFFFFFF;
        cell->format = engine->charFormats.Intern(&white);
        cf = FormatTableAt(&engine->charFormats, cell->format);
      }
      int32_t size;
      if (cf->kind == kCellAnchor) size = DocCellAnchorFrame(cell, engine) ? 1 : 0;
      else if (cell->code == kLineEnd || cell->code == kLineBreak) size = 0;
      else size = EastAsian(cell->code) ? cf->eastAsianSize : cf->latinSize;
      largest = std::max(largest, size);
      lineWidth += size;
      bool hardEnd = cell->code == kLineEnd || cell->code == kLineBreak;
      // A full line carries its excess into the next one. With 1000 available and characters of
      // 240, the fifth reaches 1200, closes a line and leaves 200, with 240 as the new line's
      // largest size. A hard end closes the line and carries nothing.
      if (lineWidth >= available || hardEnd) {
        // For proportional spacing the largest size is first cut to a multiple of 10: 245 at 120
        // percent gives 240 * 120 / 100 = 288. Under the other rules lineSpacing itself is the
        // line's height.
        int32_t line = pf->lineRule == kLineRuleProportional ? (largest / 10 * 10) * pf->lineSpacing / 100
                                                               : pf->lineSpacing;
        height += line + pf->spaceBefore + pf->spaceAfter;
        lineWidth = hardEnd ? 0 : lineWidth - available;
        largest = lineWidth > 0 ? size : 0;
      }
    }
  }
  // Text that stops without a line end still has an open line to count.
  if (lineWidth > 0 && pf) {
    height += largest + (pf->lineRule == kLineRuleProportional ? largest * (pf->lineSpacing - 100) / 100
                                                               : pf->lineSpacing);
  }
  if (!MergeStart(t, c)) return height;
  // A merge start's text may run down over the rows it covers.
  int32_t sum = std::max(row->words[kRowHeight], std::abs(t->rowHeight));
  int32_t last = r;
  for (int32_t k = r + 1; k < rows->Size(); k++) {
    const DocTableRowRecord* next = RowAt(rows, k);
    int32_t nc = CellAtBoundary(&next->tap, t->boundaries[c]);
    if (!MergeContinues(&next->tap, nc)) break;
    sum += std::max(next->words[kRowHeight], std::abs(next->tap.rowHeight));
    last = k;
  }
  if (last == r) return height;
  if (sum < height) MutableRowAt(rows, last)->words[kRowGrowth] = std::max(MutableRowAt(rows, last)->words[kRowGrowth], height - sum);
  return std::abs(t->rowHeight);
}

// Works in two passes. The first settles each row's height and the table's outer edges in the
// records; the second lays out cells from them. FillTableCells then moves in the texts and removes
// merged cells, and only after that can the fillers see which gaps are left. Returns null when
// there are no rows or the frame has no table.
DocFrame* DocConverter::BuildTableFrame(DocObjectList* rows) {
  int32_t n = rows ? rows->Size() : 0;
  if (n == 0 || !engine) return nullptr;
  bool merges = false;
  int32_t leftEdge = 0x7FFFFFFF, rightEdge = -0x7FFFFFFF - 1;
  for (int32_t r = 0; r < n; r++) {
    DocTableRowRecord* row = MutableRowAt(rows, r);
    TapProps* t = &row->tap;
    int32_t cells = CellCount(t);
    for (int32_t c = 0; c < cells; c++) merges = merges || MergeStart(t, c);
    int32_t height = 0, padding = 0;
    for (int32_t c = 0; c < cells; c++) {
      int32_t h = CellContentHeight(rows, r, c);
      if (c == 0 || h > height || (merges && h < height)) height = h;
      else if (t->rowHeight == 0 && h == 0) height = kEmptyRowHeight;
      padding = std::max(padding, std::max(0, Padding(t, c, kTop)) + std::max(0, Padding(t, c, kBottom)));
    }
    // The sign of rowHeight chooses the rule: positive is a minimum, negative an exact height,
    // zero automatic. A minimum of 400 with padding 100 and content 350 gives 500, while -400
    // gives 400 whatever the content. The padded minimum is written back to the record, so
    // building the same rows twice would add the padding twice.
    if (t->rowHeight > 0) {
      t->rowHeight += padding;
      height = std::max(height, t->rowHeight);
    } else if (t->rowHeight < 0) {
      height = -t->rowHeight;
    }
    // The growth comes from merge starts in rows above, already visited by now. Exact rows ignore
    // it.
    if (t->rowHeight >= 0) height += row->words[kRowGrowth];
    row->words[kRowHeight] = height;
    if (cells > 0) {
      leftEdge = std::min<int32_t>(leftEdge, t->boundaries[0]);
      rightEdge = std::max<int32_t>(rightEdge, t->boundaries[cells]);
    }
  }
  // Holds only when no row had a cell and both edges still have their starting values.
  if (leftEdge > rightEdge) leftEdge = rightEdge = 0;
  int32_t dx = DocSectionLeft();
  const TapProps* firstTap = &RowAt(rows, 0)->tap;
  int32_t firstBorder = firstTap->rowHeight >= 1 ? TopBorderWidth(firstTap) : 0;
  int32_t top = DocSectionTop() + firstBorder;
  int32_t sum = 0;
  for (int32_t r = 0; r < n; r++) sum += RowAt(rows, r)->words[kRowHeight];
  EngineRect rect;
  RectSet(&rect, leftEdge + dx, top, rightEdge + dx, DocSectionTop() + sum);
  DocFrame* f = DocNewFrame(this, kFrameTable, rect, true, frame ? frame->sourceId : 0, true);
  DocTable* table = f->Table();
  if (!table) {
    DocFrameDelete(f);
    return nullptr;
  }
  table->frame = f;
  table->id = engine->NextTableId();
  table->outerRect = rect;
  int32_t y = top;
  for (int32_t r = 0; r < n; r++) {
    const DocTableRowRecord* row = RowAt(rows, r);
    const TapProps* t = &row->tap;
    DocTableRow* tr = table->AppendRow();
    if (!tr) break;
    int32_t rowHeight = row->words[kRowHeight];
    int32_t border = TopBorderWidth(t);
    bool exact = t->rowHeight < 0;
    for (int32_t c = 0; c < CellCount(t); c++) {
      DocTableCell* cell = tr->AppendCell();
      if (!cell || !cell->frame) break;
      int32_t minimum = std::abs(t->rowHeight);
      int32_t h = std::max(rowHeight, minimum);
      // The cell is made taller by the border while y moves on by rowHeight alone. With a height
      // of 500 and a border of 10, the cell ends at y + 510 and the next row starts at y + 500.
      if (border >= 1 && t->rowHeight >= 1) {
        h += border;
        minimum += border + (r == 0 ? firstBorder : 0);
      }
      cell->minHeight = minimum;
      // The first cell starts at the table's left edge even if its row begins further right, so
      // the left side needs no fillers.
      int32_t l = c == 0 ? rect.left : t->boundaries[c] + dx;
      cell->frame->SetRect(l, y, t->boundaries[c + 1] + dx, y + h, 0);
      cell->frame->SetPage(page, 0);
      if (exact) {
        cell->cellFlags |= kCellExactHeight;
        cell->frame->flags |= kFrameMayOverrun;
      }
    }
    y += rowHeight;
  }
  FillTableCells(table, rows);
  // Filler cells square off rows that end left of the table's right edge.
  for (int32_t r = 0; r < table->RowCount(); r++) {
    DocTableRow* tr = table->RowAt(r);
    DocTableCell* last = tr->CellAt(tr->cells.Size() - 1);
    if (!last || !last->frame || last->frame->rect.right >= rect.right) continue;
    const EngineRect& lr = last->frame->rect;
    // A cell from a row above that reaches down past this row's top and further right, such as a
    // merged one, already fills the gap. A filler would lie over it.
    bool covered = false;
    for (int32_t k = 0; k < r && !covered; k++) {
      DocTableRow* above = table->RowAt(k);
      for (int32_t i = 0; i < above->cells.Size() && !covered; i++) {
        DocTableCell* a = above->CellAt(i);
        covered = a && a->frame && a->frame->rect.bottom > lr.top && a->frame->rect.right > lr.right;
      }
    }
    if (covered) continue;
    DocTableCell* filler = tr->AppendCell();
    if (!filler || !filler->frame) continue;
    filler->frame->SetRect(lr.right, lr.top, rect.right, lr.bottom, 0);
    filler->frame->SetPage(page, 0);
    if (DocNodeList* list = filler->frame->NodeList()) {
      DocNode* node = new DocNode;
      node->paraWord = kTableJoin;
      DocCell end;
      DocCellMake(&end, kLineEnd, 0, kCellText, 0);
      DocCellArrayAppend(node->EnsureCells(), &end);
      list->Append(node);
    }
    // The filler continues the last cell's right line and draws no other,
    // but closes off a later row's cell that starts at its bottom.
    CellLines lines;
    for (DocBorderLine& l : lines.lines) l = {-1, 0, 0, kNoLineWidth};
    lines.lines[kLineLeft] = last->borders[kLineRight];
    for (int32_t k = r + 1; k < table->RowCount(); k++) {
      DocTableRow* later = table->RowAt(k);
      DocTableCell* end = later->CellAt(later->cells.Size() - 1);
      if (end && end->frame && end->frame->rect.top == lr.bottom && end->frame->rect.right == rect.right) {
        lines.lines[kLineBottom] = end->borders[kLineTop];
        break;
      }
    }
    StoreCellLines(filler, lines);
  }
  // The rows start below the section top by the first border, which the frame's bottom left out.
  // With a section top of 1440, a border of 10 and rows of 900, the bottom moves from 2340 to
  // 2350. outerRect keeps the earlier value.
  if (y > f->rect.bottom) f->rect.bottom = y;
  if (engine->anchoredFrames) engine->anchoredFrames->Append(f);
  return f;
}

int DocConverter::FillTableCells(DocTable* table, DocObjectList* rows) {
  // Borders are worked out in a grid beside the table, because a cell can still change the lines
  // of its left and upper neighbours. Merged cells are only marked at first and removed at the
  // end. A result of 0 means that memory ran out or that some row or cell could not be filled; in
  // the second case the others still are.
  int result = 1;
  int32_t n = std::min(table->RowCount(), rows->Size());
  // The widest row sets the stride, so that slot r * stride + c is unique. Rows of 3, 5 and 4
  // cells give a stride of 5, and cell 1 of row 2 has slot 11.
  int32_t stride = 1;
  for (int32_t r = 0; r < n; r++) stride = std::max(stride, table->RowAt(r)->cells.Size());
  stride = std::min(stride, kMaxCells);
  // Border lines of every cell, row by row.
  size_t slots = size_t(n) * size_t(stride);
  CellLines* lines = static_cast<CellLines*>(MemAlloc(sizeof(CellLines) * slots + 1));
  if (!lines) return 0;
  std::memset(static_cast<void*>(lines), 0, sizeof(CellLines) * slots);
  auto At = [&](int32_t r, int32_t c) -> CellLines& { return lines[r * stride + c]; };
  // Cells merged into one above them.
  auto* gone = static_cast<uint8_t*>(MemAlloc(slots + 1));
  if (!gone) {
    MemFree(lines);
    return 0;
  }
  std::memset(gone, 0, slots);
  for (int32_t r = 0; r < n; r++) {
    DocTableRowRecord* row = MutableRowAt(rows, r);
    DocTableRow* tr = table->RowAt(r);
    const TapProps* t = &row->tap;
    int32_t cells = std::min<int32_t>({CellCount(t), tr->cells.Size(), stride});
    // A row without texts is left as its cells were made: the rest still fill.
    if (row->cells.Size() == 0) result = 0;
    for (int32_t c = 0; c < cells; c++) {
      DocTableCell* cell = tr->CellAt(c);
      DocFrame* cf = cell ? cell->frame : nullptr;
      if (!cf) {
        result = 0;
        continue;
      }
      uint32_t align = row->value || !t->hasCell[c] ? 0 : t->cells[c].verticalAlignment & 3;
      // The alignment sits in bits 2 and 3 of the frame flags: a value of 2 is stored as 8. The
      // old bits are cleared first, as they would otherwise mix with the new ones.
      cf->flags = (cf->flags & ~kFrameVerticalMask) | (align << kFrameVerticalShift);
      if (c < row->cells.Size()) {
        auto* text = static_cast<DocCellText*>(row->cells.Get(c));
        DocNodeList* list = cf->NodeList();
        // Nodes are moved, not copied: each is unlinked before the cell's list takes it, so it has
        // one owner at a time. Empty nodes are deleted. The row record has no text left for this
        // cell afterwards.
        while (text && list && !text->nodes.IsEmpty()) {
          DocNode* node = text->nodes.First();
          text->nodes.Unlink(node);
          if (node->CellCount() > 0) list->Append(node);
          else delete node;
        }
        // A side the row leaves unset takes the document's defaults: half the
        // gap between cells left and right (the stored gap, else 108 twips),
        // nothing above and below.
        const int32_t side = t->gapHalf > 0 ? t->gapHalf : kDefaultSideInset;
        int32_t pad[4] = {Padding(t, c, kLeft), Padding(t, c, kTop), Padding(t, c, kRight), Padding(t, c, kBottom)};
        for (int32_t k = 0; k < 4; k++)
          if (pad[k] < 0) pad[k] = (k % 2 == 0) ? side : 0;
        RectSet(&cf->insets, pad[0], pad[1], pad[2], pad[3]);
        FitPicturesToCell(cf);
      }
      if (t->hasCellShading[c]) {
        AutoShape* shade = DocShadingShape(&t->cellShading[c], t->shadingRgb, cf->rect);
        if (shade) {
          // The frame holds one outline, so the old one is freed before it is replaced. Without a
          // new shape the old one stays.
          delete cf->outline;
          cf->outline = shade;
        }
      }
      BorderSet set;
      DocBorderLine diagonals[2];
      StoreDiagonals(cell, DocCellBorders(t, c, c == cells - 1, r == 0, r == n - 1, &set, diagonals), diagonals);
      std::memcpy(At(r, c).lines, set.lines, sizeof set.lines);
      // Borders shared with the neighbours.
      CellLines& me = At(r, c);
      // Cells are visited left to right and top to bottom, so the left and upper neighbours
      // already have their lines. A neighbour with no line on the shared edge takes this cell's
      // line; one it already has is kept.
      if (c > 0) {
        CellLines& before = At(r, c - 1);
        if (t->hasCell[c - 1] && t->cells[c - 1].borders[3].kind > kSharedRightBorder)
          me.lines[kLineLeft] = before.lines[kLineRight];
        if (before.lines[kLineRight].style == 0 && me.lines[kLineLeft].style > 0)
          before.lines[kLineRight] = me.lines[kLineLeft];
      }
      if (r > 0 && c < table->RowAt(r - 1)->cells.Size()) {
        DocTableCell* up = table->RowAt(r - 1)->CellAt(c);
        // The upper cell must have the same left and right edges and end exactly where this one
        // starts. With differently divided rows, the same index alone could be a cell that touches
        // only part of this edge.
        if (up && up->frame && up->frame->rect.left == cf->rect.left && up->frame->rect.right == cf->rect.right &&
            up->frame->rect.bottom == cf->rect.top && At(r - 1, c).lines[kLineBottom].style == 0 &&
            me.lines[kLineTop].style > 0)
          At(r - 1, c).lines[kLineBottom] = me.lines[kLineTop];
      }
    }
  }
  // Vertical merges: a merge start reaches down over the cells that continue it.
  for (int32_t r = 0; r < n; r++) {
    const TapProps* t = &RowAt(rows, r)->tap;
    DocTableRow* tr = table->RowAt(r);
    for (int32_t c = 0; c < std::min<int32_t>({CellCount(t), tr->cells.Size(), stride}); c++) {
      if (!MergeStart(t, c) || gone[r * stride + c]) continue;
      DocTableCell* head = tr->CellAt(c);
      if (!head || !head->frame) continue;
      for (int32_t k = r + 1; k < n; k++) {
        const TapProps* below = &RowAt(rows, k)->tap;
        int32_t bc = CellAtBoundary(below, t->boundaries[c]);
        DocTableCell* next = bc >= 0 && bc < stride ? table->RowAt(k)->CellAt(bc) : nullptr;
        if (!next || !next->frame || !MergeContinues(below, bc)) break;
        // The start cell grows to the bottom of each continuing cell in turn, up to the first row
        // that doesn't continue it. Minimum heights add up, 300 over three rows giving 900, but a
        // start cell with a minimum of 0 keeps 0.
        head->frame->rect.bottom = next->frame->rect.bottom;
        if (head->minHeight) head->minHeight += next->minHeight;
        // Removing the cell here would shift its row, and the indexes of the row record and the
        // border grid would no longer match the table's cells.
        gone[k * stride + bc] = 1;
      }
    }
  }
  for (int32_t r = n - 1; r >= 0; r--) {
    DocTableRow* tr = table->RowAt(r);
    for (int32_t c = tr->cells.Size() - 1; c >= 0; c--) {
      DocTableCell* cell = tr->CellAt(c);
      if (c < stride && cell && !gone[r * stride + c]) StoreCellLines(cell, At(r, c));
    }
  }
  // Runs from the last row and cell backwards, so that a removal shifts only places already
  // visited. Rows above still have all their cells, which keeps their index i valid in the grid.
  for (int32_t r = n - 1; r >= 0; r--) {
    DocTableRow* tr = table->RowAt(r);
    for (int32_t c = std::min<int32_t>(tr->cells.Size(), stride) - 1; c >= 0; c--) {
      if (!gone[r * stride + c]) continue;
      DocTableCell* cell = tr->CellAt(c);
      // The merged cell's bottom line goes to the cell that now reaches its bottom.
      for (int32_t k = r - 1; k >= 0 && cell && cell->frame; k--) {
        DocTableRow* above = table->RowAt(k);
        for (int32_t i = 0; i < above->cells.Size(); i++) {
          DocTableCell* a = above->CellAt(i);
          if (a && a->frame && a->frame->rect.left == cell->frame->rect.left &&
              a->frame->rect.right == cell->frame->rect.right && a->frame->rect.bottom == cell->frame->rect.bottom &&
              i < stride) {
            // The start cell was stretched to the last merged cell's bottom, so in a merge over
            // rows 0 to 2 it is the cell of row 2 that passes on its line. Lines were already
            // stored above, hence the second store.
            At(k, i).lines[kLineBottom] = At(r, c).lines[kLineBottom];
            StoreCellLines(a, At(k, i));
          }
        }
      }
      RemoveCellAt(tr, c);
    }
    // A row whose cells were all merged away is dropped. From then on table rows and row records
    // no longer share their indexes.
    if (tr->cells.Size() == 0) DeleteRow(table, tr);
  }
  MemFree(gone);
  MemFree(lines);
  return result;
}

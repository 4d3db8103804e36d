// Tables: a table record becomes a table frame of rows and cell frames laid
// over the table's grid, with the cells' paragraphs, insets, shading,
// borders and vertical merges, and an anchor paragraph that places it in
// the text.
#include <cstring>

#include "autoshapes/auto_shape.h"
#include "docx/handlers/docx_formats.h"
#include "docx/handlers/docx_handlers.h"
#include "docx/props/docx_table_props.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/para_format.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kDefaultTableWidth = 360;
constexpr int32_t kDefaultRowHeight = 360;
constexpr uint16_t kCodeParagraphEnd = 10;
constexpr uint32_t kFrameVerticalMask = 0xC;
constexpr uint32_t kFrameWrapped = 0x10;
constexpr uint32_t kFloatingCleared = 0x20 | 0x300;
constexpr uint8_t kTableJoin = 1;
// Widths and heights from the file are kept within two page lengths.
constexpr int32_t kMaxExtent = 31680 * 2;

int32_t Extent(int64_t v) { return v < 0 ? 0 : v > kMaxExtent ? kMaxExtent : int32_t(v); }

int32_t Clamp32(int64_t v) {
  if (v > 0x3FFFFFFF) return 0x3FFFFFFF;
  if (v < -0x3FFFFFFF) return -0x3FFFFFFF;
  return int32_t(v);
}

// The tree's border line of a file's border: "auto" is black; no line (the
// dash 0) draws nothing.
DocBorderLine TreeLine(const BorderLine& l) {
  DocBorderLine out;
  out.color = l.color == kDocxColorAuto ? 0 : int32_t(l.color);
  out.style = l.dash;
  out.secondStyle = l.width < 0 || l.dash == 0 ? 0 : l.compound;
  out.width = l.width < 0 ? 0 : l.width;
  if (l.width < 0 || l.dash == 0) out.style = 0;
  return out;
}

BorderLine DefaultLine(const DocxTable* t) {
  if (!t->styleId.Empty()) return BorderLine{0xFF000000u, 1, 1, 1};
  return BorderLine{0xFFFFFFu, 0, 1, -1};
}

// line takes the border when there is one.
void Over(BorderLine* line, const BorderSpec* b) {
  if (b) DocxBorderLine(b, line);
}

// The first defined of a and b, else the default.
BorderLine FirstOf(const BorderSpec* a, const BorderSpec* b, const BorderLine& d) {
  BorderLine l = d;
  if (a) DocxBorderLine(a, &l);
  else if (b) DocxBorderLine(b, &l);
  return l;
}

}  // namespace

// The four sides of a cell from its own borders, the table's and the
// default line, by the cell's place in the table; and its diagonals.
static void CellBorderSides(const DocxTableCell* dc, DocTableCell* cell, int rowPos, int colPos, const DocxTable* t,
                            bool singleRow, bool singleCellRow) {
  const BorderLine d = DefaultLine(t);
  BorderSpec* const* tb = t->borders;
  BorderSpec* const* cb = dc->borders;
  BorderLine none = {0xFFFFFFu, 0, 1, -1};
  BorderLine top, bottom, left, right;
  if (rowPos == 0) {
    top = FirstOf(cb[DocxTableCell::kTop], tb[DocxTable::kTop], d);
    if (singleRow) {
      bottom = none;
      if (tb[DocxTable::kBottom] || !t->styleId.Empty()) bottom = FirstOf(cb[DocxTableCell::kBottom], tb[DocxTable::kBottom], d);
    } else {
      bottom = FirstOf(tb[DocxTable::kInsideH], nullptr, d);
      Over(&bottom, cb[DocxTableCell::kBottom]);
    }
  } else if (rowPos == 1) {
    top = FirstOf(tb[DocxTable::kInsideH], nullptr, d);
    Over(&top, cb[DocxTableCell::kTop]);
    bottom = FirstOf(tb[DocxTable::kInsideH], nullptr, d);
    Over(&bottom, cb[DocxTableCell::kBottom]);
  } else {
    top = FirstOf(tb[DocxTable::kInsideH], nullptr, d);
    Over(&top, cb[DocxTableCell::kTop]);
    bottom = FirstOf(cb[DocxTableCell::kBottom], tb[DocxTable::kBottom], d);
  }
  if (colPos == 0) {
    left = FirstOf(cb[DocxTableCell::kLeft], tb[DocxTable::kLeft], d);
    if (singleCellRow) {
      right = none;
      if (tb[DocxTable::kRight] || !t->styleId.Empty()) right = FirstOf(cb[DocxTableCell::kRight], tb[DocxTable::kRight], d);
    } else {
      right = FirstOf(tb[DocxTable::kInsideV], nullptr, d);
      Over(&right, cb[DocxTableCell::kRight]);
    }
  } else if (colPos == 1) {
    left = FirstOf(tb[DocxTable::kInsideV], nullptr, d);
    Over(&left, cb[DocxTableCell::kLeft]);
    right = FirstOf(tb[DocxTable::kInsideV], nullptr, d);
    Over(&right, cb[DocxTableCell::kRight]);
  } else {
    left = FirstOf(tb[DocxTable::kInsideV], nullptr, d);
    Over(&left, cb[DocxTableCell::kLeft]);
    right = FirstOf(cb[DocxTableCell::kRight], tb[DocxTable::kRight], d);
  }
  // The tree's sides are left, top, right, bottom.
  cell->borders[0] = TreeLine(left);
  cell->borders[1] = TreeLine(top);
  cell->borders[2] = TreeLine(right);
  cell->borders[3] = TreeLine(bottom);
  cell->diagonalMask = 0;
  if (const BorderSpec* up = cb[DocxTableCell::kDiagUp]) {
    BorderLine l = d;
    DocxBorderLine(up, &l);
    cell->diagonals[1] = TreeLine(l);
    cell->diagonalMask |= kCellDiagonalRising;
  }
  if (const BorderSpec* down = cb[DocxTableCell::kDiagDown]) {
    BorderLine l = d;
    DocxBorderLine(down, &l);
    cell->diagonals[0] = TreeLine(l);
    cell->diagonalMask |= kCellDiagonalFalling;
  }
}

// The cells' paragraphs become their frames' content, with the table's
// insets, the cell's shading, vertical alignment and border sides. 0 when
// a cell has no frame.
// The nodes of a cell's last paragraph from index first on take their
// format without its space after.
static void NoSpaceAfterLastParagraph(DocxBodyHandler* body, DocNodeList* list, int32_t first) {
  if (!body || !body->engine || !list || first < 0) return;
  int32_t i = 0;
  int32_t index = -1, replaced = -1;
  for (DocNode* n = list->First(); n; n = list->Next(n), i++) {
    if (i < first) continue;
    if (n->paraFormat != index) {
      const ParaFormat* own = FormatTableAt(&body->engine->paraFormats, n->paraFormat);
      if (!own) continue;
      ParaFormat pf;
      ParaFormatClear(&pf);
      ParaFormatCopy(&pf, own);
      pf.spaceAfter = 0;
      index = n->paraFormat;
      replaced = DocxInternParaFormat(body, &pf);
    }
    if (replaced >= 0) n->paraFormat = replaced;
  }
}

void DocxBodyHandler::EndNestedCell(DocxTableCell* cell) {
  if (!cell) return;
  cell->nestedCellStart = 0;
  if (cell->autoSpaceAfterFrom < 0) return;
  NoSpaceAfterLastParagraph(this, cell->content, cell->autoSpaceAfterFrom);
  cell->autoSpaceAfterFrom = -1;
  // Nothing is left to collapse with the next paragraph's space before.
  if (autoSpaceList == cell->content) autoSpaceAfter = -1;
}

static int FillCells(DocTable* table, DocxTable* t) {
  // Cell margins: the defaults, then the table style's, the table's own and
  // each cell's. Only the table's own had been read, so the margins a style
  // or a cell gave (100 twips above and below) were lost and rows stood
  // shorter than their text.
  int32_t margins[DocxCellMarginSet::kSides] = {99, 0, 99, 0};
  DocxBodyHandler* body = t->bodyHandler;
  if (const DocxStyleRecord* style = body && body->partHandler && !t->styleId.Empty()
                                         ? DocxFindStyleById(body->partHandler, t->styleId)
                                         : nullptr)
    style->cellMargins.Apply(margins);
  t->ownMargins.Apply(margins);
  int32_t rows = table->RowCount();
  bool singleRow = rows == 1;
  int result = 1;
  for (int32_t r = 0; r < rows && r < t->rowCount; r++) {
    DocTableRow* row = table->RowAt(r);
    DocxTableRow* dr = t->RowAt(r);
    int rowPos = r == 0 ? 0 : r == rows - 1 ? 2 : 1;
    int32_t n = row->cells.Size();
    for (int32_t k = 0; k < n && k < dr->cellCount; k++) {
      DocTableCell* cell = row->CellAt(k);
      DocxTableCell* dc = dr->CellAt(k);
      DocFrame* f = cell ? cell->frame : nullptr;
      if (!f) {
        result = 0;
        break;
      }
      f->flags = (f->flags & ~kFrameVerticalMask) | (uint32_t(dc->vertAlign & 3) << 2);
      f->ClearContent();
      DocNodeList* list = dc->content;
      dc->content = nullptr;
      NoSpaceAfterLastParagraph(body, list, dc->autoSpaceAfterFrom);
      list->ownerFrame = f;
      f->content = list;
      for (DocNode* node = list->First(); node; node = list->Next(node)) node->owner = list;
      int32_t cellMargins[DocxCellMarginSet::kSides] = {margins[0], margins[1], margins[2], margins[3]};
      dc->ownMargins.Apply(cellMargins);
      f->insets = {cellMargins[DocxCellMarginSet::kLeft], cellMargins[DocxCellMarginSet::kTop],
                   cellMargins[DocxCellMarginSet::kRight], cellMargins[DocxCellMarginSet::kBottom]};
      if (dc->shading) {
        if (AutoShape* shade = DocxShadingToAutoShape(dc->shading)) {
          delete f->outline;
          f->outline = shade;
        }
      }
      int colPos = 0;
      if (k > 0) colPos = (k != n - 1 || f->rect.right != table->frame->rect.right) ? 1 : 2;
      CellBorderSides(dc, cell, rowPos, colPos, t, singleRow, n == 1);
    }
  }
  return result;
}

// Vertical merges: the cells below that continue a merge join its first
// cell, which reaches down to the last of them; the joined cells leave
// their rows, and rows left without cells go.
static void JoinVerticalMerges(DocTable* table, DocxTable* t) {
  int32_t rows = table->RowCount();
  auto* gone = static_cast<DocTableCell**>(MemAlloc(sizeof(DocTableCell*) * size_t(t->rowCount) * kDocxMaxCellsPerRow + 1));
  int32_t goneCount = 0;
  for (int32_t r = 0; r < rows && r < t->rowCount; r++) {
    DocTableRow* row = table->RowAt(r);
    DocxTableRow* dr = t->RowAt(r);
    for (int32_t k = 0; k < row->cells.Size() && k < dr->cellCount; k++) {
      DocTableCell* cell = row->CellAt(k);
      DocxTableCell* dc = dr->CellAt(k);
      if (!cell || !cell->frame || !dc->vertMerge || !dc->mergeRestart) continue;
      DocFrame* f = cell->frame;
      DocNodeList* list = f->NodeList();
      for (int32_t below = r + 1; below < rows && below < t->rowCount; below++) {
        DocTableRow* next = table->RowAt(below);
        DocxTableRow* dnext = t->RowAt(below);
        DocTableCell* match = nullptr;
        DocxTableCell* dmatch = nullptr;
        for (int32_t m = 0; m < next->cells.Size() && m < dnext->cellCount; m++) {
          DocTableCell* c2 = next->CellAt(m);
          if (c2 && c2->frame && c2->frame->rect.left == f->rect.left) {
            match = c2;
            dmatch = dnext->CellAt(m);
            break;
          }
        }
        if (!match) continue;
        if (!dmatch->vertMerge || dmatch->mergeRestart) break;
        f->rect.bottom = match->frame->rect.bottom;
        if (cell->minHeight) cell->minHeight += match->minHeight;
        cell->borders[3] = match->borders[3];
        // Text in a continuing cell follows the first cell's.
        DocNodeList* more = match->frame->NodeList();
        while (more && list && more->First()) {
          DocNode* node = more->First();
          more->Unlink(node);
          if (node->CellCount() > 1) {
            list->Append(node);
          } else {
            delete node;
          }
        }
        if (gone && goneCount < t->rowCount * kDocxMaxCellsPerRow) gone[goneCount++] = match;
      }
    }
  }
  for (int32_t i = 0; i < goneCount; i++) {
    DocTableCell* c = gone[i];
    DocTableRow* row = c->row;
    if (row && row->RemoveCell(c)) delete c;
  }
  MemFree(gone);
  table->DropEmptyRows();
}

// The table frame at the section's left margin, as wide as the table says
// (360 twips when it says nothing in twips) and one row high, among the
// engine's anchored frames; null when it cannot be made.
static DocFrame* NewTableFrame(DocxBodyHandler* b, DocxTable* t, EngineRect* start) {
  DocEngine* e = b->engine;
  const DocxSectionProps* s = b->currentSection;
  int32_t left = s ? Clamp32(int64_t(s->leftMargin) + s->gutter) : 1440;
  bool twips = t->widthUnit[0] == 0 || XmlIs(t->widthUnit, "dxa");
  int32_t width = twips && t->width > 0 ? t->width : kDefaultTableWidth;
  *start = {left, 0, Clamp32(int64_t(left) + width), kDefaultRowHeight};
  int32_t pageNumber = b->currentFrame ? b->currentFrame->sourceId : 0;
  DocFrame* frame = DocxCreateFrame(b, kFrameTable, *start, 1, pageNumber, 1);
  if (!frame) return nullptr;
  DocTable* table = frame->Table();
  if (!table) {
    DocFrameDelete(frame);
    return nullptr;
  }
  e->anchoredFrames->InsertSorted(frame, kNoOrderKey);
  table->frame = frame;
  table->id = e->NextTableId();
  table->outerRect = *start;
  return frame;
}

// Rows of cell frames laid over the grid from the frame's left edge: a cell
// spans its grid columns (its own width when the row runs past the grid), a
// row is as high as it says (360 twips when it says nothing). The frame and
// the table's outer rectangle grow to what the cells cover. 0 when a row or
// cell cannot be made.
static int LayCellsOverTheGrid(DocxBodyHandler* b, DocxTable* t, DocFrame* frame, const EngineRect& start) {
  DocEngine* e = b->engine;
  DocTable* table = frame->Table();
  const int32_t left = start.left;
  const int32_t pageNumber = b->currentFrame ? b->currentFrame->sourceId : 0;
  int32_t rowTop = 0;
  EngineRect bounds = start;
  for (int32_t r = 0; r < t->rowCount; r++) {
    DocxTableRow* dr = t->RowAt(r);
    DocTableRow* row = table->AppendRow();
    if (!row) break;
    int32_t rowHeight = dr->height > 0 ? Extent(dr->height) : kDefaultRowHeight;
    int32_t x = left, grid = 0, lastBottom = Clamp32(int64_t(rowTop) + rowHeight);
    for (int32_t k = 0; k < dr->cellCount; k++) {
      DocxTableCell* dc = dr->CellAt(k);
      DocTableCell* cell = row->AppendCell();
      if (!cell || !cell->frame) return 0;
      if (dr->heightGiven) cell->minHeight = Extent(dr->height);
      if (dr->exactHeight) cell->cellFlags |= kCellExactHeight;
      int64_t w = 0;
      for (int32_t g = 0; g < dc->gridSpan && grid < t->gridCount; g++) w += Extent(t->gridColumns[grid++]);
      // A row that runs past the grid keeps the cell's own width.
      if (w == 0) w = dc->width > 0 && (dc->widthUnit[0] == 0 || XmlIs(dc->widthUnit, "dxa")) ? dc->width : 0;
      w = Extent(w);
      EngineRect box = {x, rowTop, Clamp32(x + w), Clamp32(int64_t(rowTop) + rowHeight)};
      cell->frame->id = e->NextFrameId();
      cell->frame->sourceId = pageNumber;
      cell->frame->SetRect(box.left, box.top, box.right, box.bottom, 0);
      cell->frame->SetPage(b->currentPage, 0);
      if (b->inHeaderFooter) cell->frame->flags |= kDocxHeaderFooterFrameBit;
      x = box.right;
      lastBottom = box.bottom;
      if (box.right > bounds.right) bounds.right = box.right;
      if (box.bottom > bounds.bottom) bounds.bottom = box.bottom;
    }
    rowTop = lastBottom;
  }
  frame->SetRect(bounds.left, bounds.top, bounds.right, bounds.bottom, 0);
  table->outerRect = bounds;
  return 1;
}

// An in-line table's anchor paragraph ends in a paragraph end and takes the
// format of the paragraph before it with the table's indent and
// justification and no spacing.
static void FormatInlineAnchor(DocxBodyHandler* b, DocxTable* t, DocNode* node, const DocNode* before) {
  DocEngine* e = b->engine;
  DocCell end = {0, kCodeParagraphEnd};
  DocCellArrayAppend(node->cells, &end);
  ParaFormat pf;
  const ParaFormat* prior = before && before->paraFormat >= 0 ? FormatTableAt(&e->paraFormats, before->paraFormat) : nullptr;
  ParaFormatCopy(&pf, prior ? prior : &e->paraFormats.defaults);
  if (t->indent > 0) pf.firstIndent = t->indent;
  pf.flags = uint8_t((pf.flags & ~kParaAlignMask) | (t->justification & kParaAlignMask));
  pf.spaceBefore = pf.spaceAfter = 0;
  node->paraFormat = DocxInternParaFormat(b, &pf);
}

// A floating table wraps the text around it at its position: the
// horizontal one from its alignment against the page or the margins, or
// its offset; the vertical one against the text, margin or page.
static void PlaceFloatingTable(DocxBodyHandler* b, DocxTable* t, DocFrame* frame) {
  frame->flags = (frame->flags & ~kFloatingCleared) | kFrameWrapped;
  const DocPage* page = b->currentPage;
  int32_t W = page ? page->pageSize.width : 11906;
  int32_t L = page ? page->setup.leftMargin : 1440, R = page ? page->setup.rightMargin : 1440;
  int32_t w = frame->rect.right - frame->rect.left;
  int32_t x = t->horzOffset;
  switch (t->horzPosition) {
    case 0: x = XmlIs(t->horzAnchor, "page") ? 0 : L; break;
    case 1: x = XmlIs(t->horzAnchor, "page") ? W - w : W - R - w; break;
    // Centred on the page, or on the text area.
    case 2: x = XmlIs(t->horzAnchor, "page") ? (W - w) / 2 : L + (W - L - R - w) / 2; break;
    case 5:
    case 6: x = XmlIs(t->horzAnchor, "page") ? W - w - L : W - w - R - L; break;
    default: break;
  }
  frame->offsetX = x;
  frame->offsetY = t->vertOffset;
  frame->padLeft = t->leftFromText;
  frame->padRight = t->rightFromText;
  if (XmlIs(t->vertAnchor, "text")) frame->placement = 2;
  else if (XmlIs(t->vertAnchor, "margin")) frame->placement = 1;
  else if (XmlIs(t->vertAnchor, "page")) frame->placement = 0;
}

// The anchor paragraph that places the table in the flow: one anchor cell
// naming the frame, appended to list. 0 when the list refuses it.
static int AnchorTable(DocxBodyHandler* b, DocxTable* t, DocFrame* frame, DocNodeList* list) {
  auto* node = new DocNode;
  DocCell anchor = {0, 0};
  DocCellSetKind(&anchor, kCellAnchor, 0);
  anchor.code = uint16_t(frame->id);
  DocCellArrayAppend(node->EnsureCells(), &anchor);
  node->paraWord = kTableJoin;
  frame->anchorNode = node;
  frame->anchorIndex = 0;
  DocNode* before = list->Last();
  if (t->inlineTable) {
    FormatInlineAnchor(b, t, node, before);
  } else {
    node->paraFormat = before && before->paraFormat >= 0 ? before->paraFormat : 0;
    PlaceFloatingTable(b, t, frame);
  }
  if (!list->Append(node)) {
    delete node;
    return 0;
  }
  b->nodesBefore = list->Count();
  return 1;
}

int DocxBuildTable(DocxBodyHandler* b, DocxTable* t, DocNodeList* list) {
  if (!b || !b->engine || !t || !list || t->rowCount == 0) return 0;
  EngineRect start;
  DocFrame* frame = NewTableFrame(b, t, &start);
  if (!frame) return 0;
  if (!LayCellsOverTheGrid(b, t, frame, start)) return 0;
  FillCells(frame->Table(), t);
  JoinVerticalMerges(frame->Table(), t);
  return AnchorTable(b, t, frame, list);
}

/*
 * Builds tables from rectangles, from the outside in. DocTableNewTableFrame trims the rectangle
 * and has DocTableCreateGrid add the rows, whose cells get their frames from DocTableNewCellFrame.
 * The grid writes its real extent back into the working rectangle, so the table frame is sized
 * once before and once after it. Failure travels up as 0 or null, and the grid and table frame
 * functions delete the object they had begun.
 */
#include "richtext/table/table_build.h"

#include <algorithm>

#include "autoshapes/auto_shape.h"
#include "richtext/engine/doc_defaults.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/ops/node_copy.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_table.h"

namespace {

constexpr uint16_t kParagraphEndCode = 10;
constexpr uint32_t kFrameFlagBit0 = 0x1;
constexpr uint32_t kFrameTemplateBits = 0x3;
constexpr uint32_t kFrameVerticalAlignBits = 0xC;
constexpr uint32_t kFrameCentred = 0x4;
constexpr int32_t kGenericShape = -1;

// Fallback for a frame that got no first node from the engine. The single node carries both the
// start and the end flag, so it forms a whole paragraph by itself.
void AddEmptyParagraph(DocFrame* frame) {
  DocNodeList* list = frame->NodeList();
  if (!list) return;
  DocNode* node = new DocNode;
  node->EnsureCells();
  DocCell end = {0, kParagraphEndCode};
  DocCellArrayAppend(node->cells, &end);
  node->flags |= kNodeStartsParagraph | kNodeEndsParagraph;
  list->Append(node);
}

}  // namespace

DocFrame* DocTableNewCellFrame(DocEngine* engine, DocPage* page, int32_t left, int32_t top, int32_t right,
                               int32_t bottom) {
  DocFrame* frame = DocFrameNew(kFrameCell);
  if (engine) frame->id = engine->NextFrameId();
  frame->SetPage(page, 0);
  // The paragraph takes the engine's default format with the document
  // defaults' cell flag bits.
  if (!engine || !DocFrameEnsureFirstNode(engine, frame, 0)) AddEmptyParagraph(frame);
  const DocDefaults* defaults = g_DocDefaults;
  frame->flags &= ~kFrameVerticalAlignBits;
  if (defaults && defaults->cellCentred) frame->flags |= kFrameCentred;
  // The corners may come in either order; the outline below reads frame->rect, so it has to be
  // made after this call.
  frame->SetRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom), 0);
  frame->flags &= ~kFrameFlagBit0;
  if (engine) {
    // Replaces just the wrap bits, which leaves the centring chosen above as it is if the masks do
    // not overlap.
    frame->flags = (frame->flags & ~kEngineWrapBits) | (engine->flags & kEngineWrapBits);
    frame->padLeft = engine->cellPadding[0];
    frame->padTop = engine->cellPadding[1];
    frame->padRight = engine->cellPadding[2];
    frame->padBottom = engine->cellPadding[3];
  }
  // Without document defaults the built-in cell margins keep the text off
  // the cell's borders.
  frame->insets = defaults ? defaults->cellInsets : kDefaultCellInsets;
  if (defaults) {
    if (defaults->cellOutlines)
      frame->outline = AutoShapeFactory(kGenericShape, frame->rect.left, frame->rect.top, frame->rect.right,
                                        frame->rect.bottom, 0, 0);
  }
  return frame;
}

int DocTableRowCreateCellFrames(DocEngine* engine, DocPage* page, DocTableRow* row, int32_t top, int32_t left,
                                int32_t rowHeight, int32_t columnWidth, int setMinHeight) {
  if (!row) return 0;
  // Kept in 64 bits so that adding up column widths cannot overflow. Empty slots do not advance x,
  // so they leave no gap between frames.
  int64_t x = left;
  for (int32_t i = 0; i < row->cells.Size(); i++) {
    DocTableCell* cell = row->CellAt(i);
    if (!cell) continue;
    DocFrame* frame = DocTableNewCellFrame(engine, page, int32_t(x), top, int32_t(x + columnWidth), top + rowHeight);
    if (!frame) return 0;
    // The old frame goes once its replacement exists, so a failure leaves this cell as it was;
    // cells before it keep their new frames.
    delete cell->frame;
    cell->frame = frame;
    frame->cell = cell;
    if (setMinHeight) cell->minHeight = rowHeight;
    x += columnWidth;
  }
  return 1;
}

DocTable* DocTableCreateGrid(DocEngine* engine, DocPage* page, EngineRect* rect, int32_t rows, int32_t columns) {
  DocTable* table = new DocTable;
  if (!rect || rows <= 0 || columns <= 0) return table;
  // Widened before subtracting, since the difference of two 32-bit edges may not fit in 32 bits.
  const int64_t height = int64_t(rect->bottom) - rect->top;
  const int64_t width = int64_t(rect->right) - rect->left;
  // A grid no cell of which could be seen is mended to one that can.
  rows = int32_t(std::min<int64_t>({rows, kMaxGridRows, std::max<int64_t>(height, 1)}));
  // A width of 40 with 100 columns asked gives min(100, 63, 40) = 40 columns of width 1; a width
  // of 0 still gives one column.
  columns = int32_t(std::min<int64_t>({columns, kMaxGridColumns, std::max<int64_t>(width, 1)}));
  const int32_t rowHeight = int32_t(height / rows);
  const int32_t columnWidth = int32_t(width / columns);
  int32_t top = rect->top;
  for (int32_t r = 0; r < rows; r++) {
    DocTableRow* row = table->AppendRow();
    for (int32_t c = 0; c < columns; c++) row->AppendCell();
    if (!DocTableRowCreateCellFrames(engine, page, row, top, rect->left, rowHeight, columnWidth, 0)) {
      delete table;
      return nullptr;
    }
    top += rowHeight;
  }
  // Division drops the remainder, so the extent is recomputed from the cells: a width of 1000 in 3
  // columns gives 333 each and a right edge at left + 999.
  rect->bottom = rect->top + rows * rowHeight;
  rect->right = rect->left + columns * columnWidth;
  return table;
}

DocFrame* DocTableNewTableFrame(DocEngine* engine, DocPage* page, const DocFrame* templ, int32_t tableId,
                                const EngineRect* rect, int32_t rows, int32_t columns, int32_t headingRows) {
  if (!rect) return nullptr;
  EngineRect r = *rect;
  // Cuts off the part left of zero instead of shifting the rectangle: -100..50 becomes 0..50, and
  // -100..-20 becomes 0..0.
  if (r.left < 0) {
    r.right = std::max(r.right, 0);
    r.left = 0;
  }
  if (r.top < 0) {
    r.bottom = std::max(r.bottom, 0);
    r.top = 0;
  }
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  DocFrame* frame = new DocFrame;
  frame->kind = kFrameTable;
  frame->SetRect(r.left, r.top, r.right, r.bottom, 0);
  frame->SetPage(page, 0);
  if (templ) {
    frame->vertical = templ->vertical;
    frame->flags = (frame->flags & ~kFrameTemplateBits) | (templ->flags & kFrameTemplateBits);
    frame->padLeft = templ->padLeft;
    frame->padTop = templ->padTop;
    frame->padRight = templ->padRight;
    frame->padBottom = templ->padBottom;
  }
  // Comes after the template's flags, so the engine's setting wins for any bit in both masks.
  if (engine) frame->flags = (frame->flags & ~kEngineWrapBits) | (engine->flags & kEngineWrapBits);
  DocTable* table = DocTableCreateGrid(engine, page, &r, rows, columns);
  if (!table) {
    delete frame;
    return nullptr;
  }
  // r now holds the grid's exact extent, or is unchanged when the table is empty.
  frame->SetRect(r.left, r.top, r.right, r.bottom, 0);
  table->id = tableId;
  table->headingRows = std::max(headingRows, 0);
  // Table and frame point at each other; both links are set once the grid has succeeded.
  table->frame = frame;
  frame->content = table;
  return frame;
}

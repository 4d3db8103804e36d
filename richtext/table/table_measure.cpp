/*
 * Works out how high table cells need to be and adjusts rows to match. The natural height comes
 * from really laying the text out in a frame made very deep for the moment, while the cheaper
 * figures are added up from stored line heights, fonts, spacing and minimum heights. The refit
 * ties these together: it measures a cell, caps the result by the page, and has a row cursor move
 * the row's bottom line. Measuring changes the frame while it runs, so the frame's depth also
 * serves as the mark that a measurement is under way.
 */
#include "richtext/table/table_measure.h"

#include <algorithm>

#include "richtext/engine/doc_engine.h"
#include "richtext/layout/content_align.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/page/page_size.h"
#include "richtext/table/table_parts.h"
#include "richtext/table/table_row_cursor.h"
#include "richtext/format/char_format.h"
#include "richtext/format/format_table.h"
#include "richtext/format/para_format.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

constexpr uint32_t kFrameAlignBits = 0xC;

// Both the base line and the cell x positions must be valid, so a node whose cells have changed
// since does not count.
bool LaidOut(const DocNode* n) { return n->baseLine != kNotLaidOut && (n->flags & kNodeCellXValid); }

}  // namespace

int32_t DocTableCellMeasureFrame(DocEngine* engine, DocPage*, DocFrame* tableFrame, DocFrame* cellFrame,
                                 int withMinHeight) {
  DocNodeList* list = cellFrame ? cellFrame->NodeList() : nullptr;
  if (!list || list->IsEmpty()) return 0;
  const int64_t height = int64_t(cellFrame->rect.bottom) - cellFrame->rect.top;
  // A frame this deep is already being measured further up the call chain; -1 keeps a nested call
  // from overwriting the saved bottom.
  if (height >= kMeasureDepth) return -1;
  if (tableFrame && !(tableFrame->flags & kFrameAnchoredMask) && tableFrame->rect.bottom >= kMeasureDepth)
    return -1;
  const int32_t top = cellFrame->rect.top;
  const int32_t oldBottom = cellFrame->rect.bottom;
  const int64_t deep = int64_t(top) + kMeasureDepth;
  // Near the top of the integer range the deep bottom would overflow: 2000000000 plus the depth
  // exceeds INT32_MAX, so the frame gets no height instead.
  cellFrame->rect.bottom = deep > INT32_MAX ? top : int32_t(deep);
  const uint32_t align = cellFrame->flags & kFrameAlignBits;
  // Alignment is switched off during the layout, as centred or bottom-aligned text would be placed
  // against the artificial depth. The bits and the old bottom are put back here, but the text is
  // not laid out again for the old size.
  cellFrame->flags &= ~kFrameAlignBits;
  DocEngineLayoutCellInPlace(engine ? engine : g_DocEngine, cellFrame);
  cellFrame->flags |= align;
  int32_t natural = 0;
  // Trailing nodes that did not get laid out are skipped; if none was, the text contributes 0.
  DocNode* last = list->Last();
  while (last && !LaidOut(last)) last = list->Prev(last);
  if (last) natural = std::max(0, DocFrameNodeBottom(cellFrame, last)) + cellFrame->insets.bottom;
  cellFrame->rect.bottom = oldBottom;
  if (withMinHeight && cellFrame->cell) natural = std::max(natural, cellFrame->cell->minHeight);
  return natural;
}

int32_t DocTableCellRequiredHeight(const DocTableCell* cell, DocEngine* engine, int fromFirst, int byFontSize) {
  const DocFrame* frame = cell ? cell->frame : nullptr;
  if (!frame) return 0;
  if (!engine) engine = g_DocEngine;
  int64_t limit = cell->minHeight;
  const DocTable* table = cell->row ? cell->row->table : nullptr;
  const DocFrame* tableFrame = table ? table->frame : nullptr;
  // For an anchored table, minHeight counts only as far as the frame around the table has room;
  // the text's own need is not capped.
  if (tableFrame && (tableFrame->flags & kFrameAnchoredMask) && tableFrame->anchorNode &&
      tableFrame->anchorNode->owner && tableFrame->anchorNode->owner->ownerFrame) {
    const DocFrame* host = tableFrame->anchorNode->owner->ownerFrame;
    int64_t room = int64_t(host->rect.bottom) - host->rect.top;
    if (host->kind == kFrameColumn && host->page) {
      EngineRect area;
      host->page->TextArea(host, &area, 1);
      room = int64_t(area.bottom) - area.top - host->insets.top - host->insets.bottom - tableFrame->padTop -
             tableFrame->padBottom;
    }
    limit = std::min(limit, room);
  }
  DocNode* node = fromFirst ? frame->FirstNode() : frame->LastNode();
  // A cell without text needs 0 here, even when it has a minHeight.
  if (!node) return 0;
  const int32_t gap = DocEngineNodeGap(engine, node, 1);
  int64_t h;
  if (byFontSize) {
    // Without a first cell or its format, the font adds nothing and the gap, insets and spacing
    // remain.
    const CharFormat* cf = node->CellCount() > 0 ? DocCellFormat(node->CellAt(0)) : nullptr;
    h = int64_t(gap) + (cf ? cf->eastAsianSize : 0) + frame->insets.top;
  } else {
    h = int64_t(node->extraDepth) + node->textHeight + frame->insets.top + gap;
  }
  if (const ParaFormat* pf = engine ? FormatTableAt(&engine->paraFormats, node->paraFormat) : nullptr)
    h += int64_t(pf->spaceBefore) + pf->spaceAfter;
  h += frame->insets.bottom;
  // The larger of the two wins: a minHeight of 3000 capped to a room of 2500, with a line needing
  // 400, gives 2500.
  return int32_t(std::clamp<int64_t>(std::max(h, limit), INT32_MIN, INT32_MAX));
}

int32_t DocTableMinFirstRowHeight(const DocTable* table, DocEngine* engine) {
  const DocTableRow* row = table ? table->RowAt(0) : nullptr;
  int32_t least = 0;
  for (int32_t c = 0; row && c < row->cells.Size(); c++) {
    const int32_t h = DocTableCellRequiredHeight(row->CellAt(c), engine, 1, 0);
    // Zero stands for nothing found yet, so cells needing 0 are ignored: 0, 500 and 300 give 300.
    if (h > 0 && (least == 0 || h < least)) least = h;
  }
  return least;
}

int DocTableCanRefit(const DocTable* table, const DocTableCell* cell) {
  if (!cell || !table) return 0;
  if (table->tableFlags & kTableNoRefit) return 0;
  return (cell->cellFlags & kCellExactHeight) ? 0 : 1;
}

int32_t DocTableFirstRowMinHeight(const DocTable* table) {
  const DocTableRow* row = table ? table->RowAt(0) : nullptr;
  int32_t least = 0;
  for (int32_t c = 0; row && c < row->cells.Size(); c++) {
    const DocTableCell* cell = row->CellAt(c);
    if (cell && cell->minHeight > 0 && (least == 0 || cell->minHeight < least)) least = cell->minHeight;
  }
  // Never as much as the frame holding the table offers: a row that asks
  // more is cut all the same.
  int32_t extra = 0;
  const DocFrame* host = least > 0 ? DocTableHostFrame(const_cast<DocTable*>(table), &extra) : nullptr;
  if (host) {
    int64_t available = int64_t(host->rect.bottom) - host->rect.top;
    if (host->kind == kFrameColumn && host->page) {
      EngineRect area;
      if (host->page->TextArea(host, &area, 1)) available = int64_t(area.bottom) - area.top;
    }
    // The space left for rows is what the host offers less the extra amount it reported and the
    // table's own padding.
    available -= int64_t(extra) + table->frame->padTop + table->frame->padBottom;
    // Stays one unit under the space on offer: a least height of 5000 in a space of 4000 becomes
    // 3999. With a space of 1 or less the value is left alone.
    if (available > 1 && least >= available) least = int32_t(available - 1);
  }
  return least;
}

int32_t DocTableHeadingHeight(DocEngine* engine, const DocTable* part) {
  // The heading rows are those of the table's first part (whose count
  // every later part carries).
  if (!part || part->headingRows <= 0) return 0;
  const DocTable* table = DocTableFirstPart(engine ? engine : g_DocEngine, const_cast<DocTable*>(part));
  if (!table || table->headingRows <= 0 || table->RowCount() < table->headingRows) return 0;
  const DocTableCell* first = table->RowAt(0)->CellAt(0);
  if (!first || !first->frame) return 0;
  // Measured from the top of the first cell to the lowest cell bottom in the heading rows, since
  // cells may end at different heights: a top of 100 with bottoms at 400 and 700 gives 600.
  int32_t bottom = first->frame->rect.top;
  for (int32_t r = 0; r < table->headingRows; r++) {
    const DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; c < row->cells.Size(); c++)
      if (const DocTableCell* cell = row->CellAt(c))
        if (cell->frame) bottom = std::max(bottom, cell->frame->rect.bottom);
  }
  return int32_t(std::min<int64_t>(int64_t(bottom) - first->frame->rect.top, INT32_MAX));
}

void DocTableRelayoutCellText(DocEngine* engine, DocFrame* frame) {
  if (!frame || !frame->FirstNode()) return;
  if (!engine) engine = frame->Engine() ? frame->Engine() : g_DocEngine;
  // The text has to be marked from its first node before the layout call. Cell frames and other
  // frames then take different layout routes.
  DocEngineMarkForReflow(engine, frame, frame->FirstNode());
  if (frame->kind == kFrameCell)
    DocEngineLayoutCellInPlace(engine, frame);
  else
    DocEngineLayoutFrameContent(engine, frame);
}

int32_t DocTableCellHeightLimit(const DocTable* table) {
  const DocPage* page = table && table->frame ? table->frame->page : nullptr;
  // A4 height stands in when the table has no page or the page's height is not positive.
  const int32_t height = page ? page->pageSize.height : kA4HeightTwips;
  return height > 0 ? height : kA4HeightTwips;
}

void DocTableCellRefit(DocEngine* engine, DocTableCell* cell) {
  DocTable* table = cell && cell->row ? cell->row->table : nullptr;
  if (!DocTableCanRefit(table, cell) || !cell->frame) return;
  TableRowCursor cursor;
  cursor.Init();
  cursor.Bind(cell);
  // The cursor has to find the cell's place before its engine, table frame and line operations are
  // used; each way out destroys it.
  if (!cursor.Locate()) {
    cursor.Destroy();
    return;
  }
  DocFrame* frame = cell->frame;
  if (!engine) engine = cursor.engine;
  const int32_t current = frame->Height(0, 0);
  int32_t natural = DocTableCellMeasureFrame(engine, frame->page, cursor.tableFrame, frame, 1);
  // Nothing to fit: 0 comes from a cell without text or measured height, -1 from a measurement
  // already running.
  if (natural == 0 || natural == -1) {
    cursor.Destroy();
    return;
  }
  // The cap never falls below the current height, so a cell already taller than the page is not
  // cut down by the cap alone. With a limit of 16000 and a height of 18000, a need of 20000
  // becomes 18000 and the line stays.
  natural = std::min(natural, std::max(current, DocTableCellHeightLimit(table)));
  bool moved = false;
  if (natural > current) {
    cursor.AdjustLine(frame->rect.bottom, natural - current, 0, 0, 0);
    moved = true;
  } else if (natural < current) {
    int32_t lineSlack = 0;
    // The step up is what the cursor allows for the row, not the plain difference between the two
    // heights. With a room of 120 and a slack of 200, the line moves up by 120 and the remaining
    // 80 is passed on; with no room, the slack is passed on alone.
    const int32_t room = cursor.ShrinkRoom(1, &lineSlack);
    if (room >= 1) {
      cursor.AdjustLine(frame->rect.bottom, -room, 0, 0, std::max(0, lineSlack - room));
      moved = true;
    } else if (lineSlack > 0) {
      cursor.AdjustLine(frame->rect.bottom, 0, 0, 0, lineSlack);
      moved = true;
    }
  }
  // When the line did not move, the text still stands as measured, in a deep frame without
  // alignment. Vertical text is therefore laid out again and aligned content is put back in place.
  if (!moved) {
    if (frame->vertical) DocTableRelayoutCellText(engine, frame);
    if (frame->flags & kFrameAlignBits) DocFrameAlignContent(engine, frame);
  }
  cursor.Destroy();
}

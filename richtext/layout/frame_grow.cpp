/*
 * Lets a frame take the height of its page while its text is laid out, then cuts it back to the
 * end of its last node and has the affected text laid out again. The flag kFrameGrownToPage links
 * the two steps: growing sets it, and fitting does nothing without it. Cell rows take a separate
 * path that lays out the cell's text, refits the row and then replaces an anchored table.
 */
#include "richtext/layout/frame_grow.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/anchored_frames.h"
#include "richtext/layout/free_spans.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/layout/layout_pages.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/table/table_row_cursor.h"
#include "richtext/table/table_tracker.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

constexpr uint32_t kFrameAlignBits = 0xC;
constexpr uint32_t kFrameWraps = 0x30;

bool LaidOut(const DocNode* n) { return n && n->baseLine != kNotLaidOut; }

// Cell rows refitted inside cell rows: a table anchored in its own cell
// would refit without end.
int32_t g_cellRowDepth = 0;

}  // namespace

int DocFrameGrowToPage(DocEngine* engine, DocFrame* frame) {
  if (!engine || !frame || !frame->page) return 0;
  // Compacting is tried before growing an aligned frame; when it gets the last node laid out, the
  // frame keeps its size and 0 is returned.
  if ((frame->flags & kFrameAlignBits) && !LaidOut(frame->LastNode())) {
    DocEngineCompactFrame(engine, frame);
    if (LaidOut(frame->LastNode())) return 0;
  }
  const int32_t height = frame->page->pageSize.height;
  if (frame->vertical) {
    // Lines of a vertical frame advance leftwards, so it grows by moving its left edge to 0.
    if (frame->rect.left <= 0) return 0;
    frame->rect.left = 0;
  } else {
    if (frame->rect.bottom >= height) return 0;
    frame->rect.bottom = height;
  }
  frame->flags |= kFrameGrownToPage;
  return 1;
}

void DocFrameFitHeight(DocEngine* engine, DocFrame* frame) {
  if (!engine || !frame || !(frame->flags & kFrameGrownToPage)) return;
  DocNode* last = frame->LastNode();
  if (!last) return;
  // Cleared before the relayouts below, so that a further call for this frame returns at once. A
  // frame without nodes has already returned and stays flagged.
  frame->flags &= ~kFrameGrownToPage;
  const EngineRect before = frame->rect;
  const int32_t bottom = DocFrameNodeBottom(frame, last);
  if (frame->vertical)
    frame->rect.left = WrapSub(WrapSub(frame->rect.right, bottom), frame->insets.left);
  else
    frame->rect.bottom = WrapAdd(WrapAdd(frame->rect.top, bottom), frame->insets.bottom);
  if (frame->rect.left == before.left && frame->rect.bottom == before.bottom) return;
  if (frame->flags & kFrameAnchoredMask) DocEngineRelayoutAroundFrame(engine, frame, 1);
  if ((frame->flags & kFrameWraps) && frame->page &&
      (engine->relayoutPage == 0 || frame->page->pageNumber < engine->relayoutPage)) {
    // The wrap list comes first because the page's lines read their obstacles from it.
    DocPageRebuildWrapList(frame->page);
    DocEngineRelayoutPage(engine, frame->page);
  }
}

void DocEngineRelayoutCellRow(DocEngine* engine, DocFrame* frame, DocNode* start, DocNode* stop, int mode) {
  if (!engine || !frame || g_cellRowDepth >= kMaxTableNesting) return;
  // Add no return between here and the decrement, or the depth stays raised for later calls.
  g_cellRowDepth++;
  DocEngineLayoutRange(engine, start, stop);
  TableRowFitAfterLayout(engine, frame, mode);
  DocTable* table = frame->cell && frame->cell->row ? frame->cell->row->table : nullptr;
  DocFrame* tableFrame = table ? table->frame : nullptr;
  if (tableFrame && tableFrame->page && (tableFrame->flags & kFrameAnchoredMask) && tableFrame->anchorNode)
    DocEngineRelayoutAroundFrame(engine, tableFrame, 0);
  g_cellRowDepth--;
}

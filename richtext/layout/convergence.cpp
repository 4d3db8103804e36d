// Whether the layout after a finished line can be kept: the line and the
// node after it are what they were before, so the loop may stop (8), skip
// over unchanged nodes (3) or must go on (4).
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/layout/line_layout.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

int LineLayout::CheckConverged() {
  DocNode* next = node->NextInFlow();
  while (next && next->CellCount() == 0) next = next->NextInFlow();
  const bool column = frame->kind == kFrameColumn;
  if (!next) {
    if (column) engine->pageTarget = 0;
    return kLineStop;
  }
  if (g_LayoutMetrics && g_LayoutMetrics->inNotePlacement && frame->kind == kFrameNoteArea)
    return g_LayoutMetrics->noteLimit < next->noteNumber ? kLineStop : kLineGoOn;
  // The old successor is compared by address before anything of it is read:
  // the line may have joined it away.
  const bool sameNext = next == nextNode && (next->flags & kNodeCellXValid) && !(next->flags & kNodeNeedsLayout) &&
                        next->CellCount() == nextCellCount;
  if (node->baseLine == oldBaseY && node->textHeight + node->extraDepth == oldHeight &&
      (node->flags & kNodeEndsParagraph) && node->extraDepth == 0 && sameNext) {
    if (!column) return kLineStop;
    if (engine->pageTarget >= page->pageNumber) return kLineGoOn;
    engine->pageTarget = 0;
    return kLineStop;
  }
  if (node->CellCount() == oldCellCount && sameNext) return kLineUnchangedAfter;
  return kLineGoOn;
}

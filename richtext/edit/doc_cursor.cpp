/*
 * Keeps the insertion point consistent with the document tree. SetPosition places it on a node and
 * derives the frame fields from that node, Validate clamps and completes the position against the
 * page the view shows, and NodeEnded carries positions over to the next node. Changes of frame
 * pass through FrameChanged, which keeps the engine's current table in step with the cursor.
 */
#include "richtext/edit/doc_cursor.h"

#include <new>

#include "richtext/edit/doc_view.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/char_format.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"
#include "runtime/memory/heap.h"

namespace {

// Frames met going up from a node to its page; a bound on the walk so that a
// damaged tree cannot hold it forever.
constexpr int32_t kMaxFrameDepth = 4096;

// The frame that holds frame: the owner of its list, or the table frame of
// its table cell.
DocFrame* Holder(const DocFrame* frame) {
  if (frame->owner) return frame->owner->OwnerFrame();
  if (frame->cell && frame->cell->row && frame->cell->row->table) return frame->cell->row->table->frame;
  return nullptr;
}

// The node lies in one of the page's two frame lists, at any depth.
bool OnPage(const DocNode* node, const DocPage* page) {
  const DocFrame* frame = node->Frame();
  // Nested frames are climbed holder by holder until one sits directly in a page list; a chain
  // that reaches the bound counts as not on the page.
  for (int32_t depth = 0; frame && depth < kMaxFrameDepth; depth++) {
    if (frame->owner && (frame->owner == page->flowFrames || frame->owner == page->marginFrames)) return true;
    frame = Holder(frame);
  }
  return false;
}

}  // namespace

void DocCursorInit(DocCursor* cursor, DocView* view) {
  cursor->view = view;
  cursor->cursorSpare = 0;
  cursor->Reset();
  // The format is built in a block from MemAlloc because DocCursorDestroy releases it with
  // MemFree; without memory the cursor simply has no typing format.
  void* block = MemAlloc(sizeof(CharFormat));
  cursor->typingFormat = block ? CharFormatInit(new (block) CharFormat) : nullptr;
}

void DocCursorDestroy(DocCursor* cursor) {
  MemFree(cursor->typingFormat);
  cursor->typingFormat = nullptr;
}

DocEngine* DocCursor::Engine() const { return view ? view->engine : nullptr; }

void DocCursor::Reset() {
  index = 0;
  index2 = 0;
  for (int32_t& w : words) w = 0;
  frame = nullptr;
  node = nullptr;
  node2 = nullptr;
  mode = kCursorNone;
  modeSpare = 0;
  for (uint8_t& b : bytes) b = 0;
  frameKind = 0;
  frameId = 0;
  nodeNumber = 0;
  for (int32_t& w : moreWords) w = 0;
  lastWord = 0;
}

DocFrame* DocCursor::SetPosition(DocNode* atNode, int32_t atIndex, uint8_t newMode, int32_t, int notify,
                                 DocFrame** oldFrame) {
  // Saved first, because both Reset and the assignment below overwrite frame.
  DocFrame* previous = frame;
  if (oldFrame) *oldFrame = previous;
  DocFrame* owner = atNode ? atNode->Frame() : nullptr;
  if (!owner) {
    Reset();
    return nullptr;
  }
  node = atNode;
  frame = owner;
  index = atIndex;
  frameKind = owner->kind;
  frameId = owner->id & 0xFFFF;
  // A provisional number; Validate looks up the real place in the list.
  nodeNumber = 1;
  if (newMode != kCursorKeepMode) mode = newMode;
  // This comes after the fields are set because FrameChanged reads the new mode and frame.
  if (notify && frame != previous) FrameChanged(previous);
  return frame;
}

int DocCursor::Validate() {
  DocEngine* engine = Engine();
  if (!node || !engine || !view) return 0;
  // Page 1 of the list the view shows.
  DocPage* first = view->FirstPage();
  // Up to here nothing has changed, so a position that fails these checks is left as it was.
  if (!first || !OnPage(node, first)) return 0;
  int32_t count = node->CellCount();
  // A paragraph's last cell keeps the cursor in front of it or on it, never behind: with 5 cells,
  // index 7 becomes 4 in a node that ends a paragraph and 5 in another. An empty node gives 0.
  if (index >= count) index = (node->flags & kNodeEndsParagraph) && count > 0 ? count - 1 : count;
  if (index < 0) index = 0;
  DocFrame* owner = node->Frame();
  if (!owner) return 0;
  frame = owner;
  frameKind = owner->kind;
  frameId = owner->id & 0xFFFF;
  int32_t place = 0;
  nodeNumber = node->owner->IndexOf(node, &place) ? place : 0;
  if (frameKind == kFrameCell) engine->Tables()->SetCurrentFromCellFrame(owner);
  // A cursor with two positions becomes one with a single position here.
  mode = kCursorPosition;
  return 1;
}

int32_t DocCursor::CellBytes() const {
  if (mode == kCursorNone || !node || !node->cells) return 0;
  return node->cells->Size();
}

void DocCursor::FrameChanged(DocFrame*) {
  // The table that holds the insertion point follows the cursor.
  DocEngine* engine = Engine();
  if (!engine) return;
  TableTracker* tables = engine->Tables();
  // The current table is also cleared when the tracker does not accept the cell frame, so no
  // earlier table stays current.
  if (!(mode != kCursorNone && frame && frame->kind == kFrameCell && tables->SetCurrentFromCellFrame(frame)))
    tables->ClearCurrent();
}

int32_t DocCursor::NodeEnded(DocNode* ended) {
  if (!ended) return 0;
  int32_t count = ended->CellCount();
  DocNode* following = ended->owner ? ended->owner->Next(ended) : nullptr;
  // Only a position exactly behind the last cell moves; one inside the node stays. Without a next
  // node, index 5 of 5 cells becomes 4.
  if (node == ended && index == count) {
    if (following)
      SetPosition(following, 0, kCursorKeepMode, 0, 1);
    else
      index = count > 0 ? count - 1 : 0;
  }
  // Unlike the first position, the second stays at the end when there is no next node.
  if ((mode & kCursorTwoPositions) && node2 == ended && index2 == count && following) {
    node2 = following;
    index2 = 0;
  }
  DocEngine* engine = Engine();
  if (engine && engine->marked.node == ended && engine->marked.index == count) {
    // Without a next node the mark is cleared to a null node.
    engine->marked.node = following;
    engine->marked.index = 0;
  }
  return count;
}

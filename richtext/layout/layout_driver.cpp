// The layout driver: the per-node step and the walks over the flow.
#include "richtext/layout/layout_driver.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/layout/anchored_frames.h"
#include "richtext/layout/content_align.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/layout/header_footer_fit.h"
#include "richtext/layout/layout_pages.h"
#include "richtext/layout/section_bands.h"
#include "richtext/layout/frame_grow.h"
#include "richtext/layout/line_layout.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/ops/node_split.h"
#include "richtext/notes/note_numbering.h"
#include "richtext/ops/paragraph.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

// Tested only for table and text box frames in AfterWalk. When it is set the growing branch is
// taken, so the same frame is never aligned by kFrameVerticalAlign.
constexpr uint32_t kFrameGrowsToPage = 0x1000;
// A mask of two bits: either one set is enough to send the frame through DocFrameAlignContent.
constexpr uint32_t kFrameVerticalAlign = 0xC;
constexpr int32_t kOnwardYieldNodes = 1000;
constexpr int64_t kMaxKeepSteps = int64_t(1) << 24;
constexpr int32_t kStatusCutShort = 32;  // success, but not all of the document is shown

// Keep bits of a paragraph format.
enum : uint16_t {
  kKeepWidows = 0x2,
  kKeepWithNext = 0x4,
  kKeepTogether = 0x8,
};

// Without layout metrics this answers false, so callers behave as in ordinary layout.
bool InNotePlacement() { return g_LayoutMetrics && g_LayoutMetrics->inNotePlacement; }

DocFrame* FrameOf(const DocNode* node) {
  return node && node->owner ? node->owner->ownerFrame : nullptr;
}

// A node outside any page gives 0, so a test against a positive lastPage never ends a walk there.
int32_t PageNumberOf(const DocNode* node) {
  DocFrame* f = FrameOf(node);
  return f && f->page ? f->page->pageNumber : 0;
}

// One layout step: the counter, the yield every 50 steps and the progress
// every 1000.
void CountStep(DocEngine* engine) {
  // Counted unsigned, so the increment wraps instead of overflowing a signed integer. The yield
  // tests the old value (0, 50, 100 and so on), the progress step the new one, so the first
  // progress step comes with old = 999.
  uint32_t old = uint32_t(engine->layoutSteps);
  engine->layoutSteps = int32_t(old + 1);
  if (old % kYieldSteps == 0) SchedulerYield(&g_Scheduler);
  if ((old + 1) % kProgressSteps == 0) {
    LoadProgressStep();
    SchedulerYield(&g_Scheduler);
  }
}

// Builds the line of one node. Each continue starts a new pass, either because the node now sits
// in another frame or because the line asked for a restart. The same LineLayout serves all passes,
// and the return value is the code that the walks act on.
int RunPasses(DocEngine* engine, DocNode* node, int allowMove, LineLayout* line) {
  for (int32_t pass = 0; pass < kMaxNodePasses; pass++) {
    CountStep(engine);
    if (node->CellCount() == 0) return kLineDone;
    // Read again in every pass, because a move in the pass before may have put the node into
    // another column or page.
    DocFrame* frame = FrameOf(node);
    if (!frame) return kLineFailed;
    DocPage* page = frame->page;
    if (!line->Begin(engine, page, frame, node)) return kLineStop;
    if (g_LayoutMetrics) g_LayoutMetrics->layoutPage = page->pageNumber;
    if (!line->Measure()) return kLineStop;
    int fit = line->FitVertically();
    if (fit == kLineFailed) return kLineFailed;
    if (fit == kLineNoRoom) {
      // Set before any move is tried, so that the following pass already runs with it. Only page
      // columns have a continuation; in other frames the lack of room ends the work on this node.
      line->tableSplitAllowed = 1;
      if (frame->kind != kFrameColumn) return kLineStop;
      if (int32_t note = DocEngineFirstNoteRef(engine, frame, node))
        if (DocEngineMoveNoteWithText(engine, page, frame, note)) continue;
      // Tried only after the note move has not helped. On success the node is the first one of the
      // next column or of a later page, and the next pass measures it against that frame.
      if (DocEngineMoveToNextColumn(engine, page, frame, node)) continue;
      return kLineStop;
    }
    if (fit == kLineRestart) continue;
    if (fit == kLineStop) return kLineStop;
    line->Prepare();
    int placed = line->PlaceRuns(allowMove);
    if (placed == kLineFailed) return kLineFailed;
    if (placed == kLineRestart) {
      // Stays off for the remaining passes of this node, so a restarted line can't push text on
      // again and ask for the same restart.
      allowMove = 0;
      line->tableSplitAllowed = 0;
      continue;
    }
    if (placed != kLineDone) return kLineStop;
    if (!line->Finish()) return kLineDone;
    int next = line->NextStep();
    if (next == kLineRestart) continue;
    return next;
  }
  // Moves, pulls and splits that keep undoing each other: the node stays
  // unplaced and is counted rather than tried for ever.
  if (DocFrame* frame = FrameOf(node)) DocEngineMarkForReflow(engine, frame, node);
  // The mark just made sets the base line to kNotLaidOut, which is how the walks recognise the
  // node as unplaced and pass it to DocEngineCountUnplaced.
  return kLineStop;
}

// Steps 1 and 2 of the walks: the start node, or the first node with cells
// after it (the empty ones deleted); null when there is none.
DocNode* WalkStart(DocEngine* engine, DocNode* start) {
  DocFrame* frame = FrameOf(start);
  if (!engine || !frame || !frame->page) return nullptr;
  if (start->CellCount() > 0) return start;
  // Looked up before the deletion, which frees start and the empty nodes behind it. The caller
  // must go on with the returned node and not with the one it passed in.
  DocNode* first = DocNodeNextWithCells(start);
  DocEngineDeleteEmptyNodes(engine, start, 1);
  return first;
}

// A node left without cells by its own line (its text went to the next
// node) goes; the walk goes on with what follows it.
DocNode* DropIfEmptied(DocEngine* engine, DocNode* node) {
  if (node->CellCount() > 0) return node;
  // Must be read while the node still exists; the next line deletes it.
  DocNode* next = node->NextInFlow();
  DocEngineDeleteEmptyNode(engine, node, 0);
  return next;
}

// Finishing work after a walk, chosen by the frame the walk began in: columns get keep rules and
// note numbering, growing frames take the height of their text, and other boxes are aligned. The
// returned node replaces the walk's own result, since these steps may lay out more text or move
// it.
DocNode* AfterWalk(DocEngine* engine, DocFrame* frame, DocNode* start, DocNode* result, int32_t lastPage,
                   bool keepRules) {
  if (!frame) return result;
  if (frame->kind == kFrameColumn) {
    if (keepRules && engine->documentKind != 1 && engine->documentKind != 14)
      result = DocEngineApplyKeepRules(engine, start, result, lastPage);
    // Runs only when the walk stopped at a node other than start. The range is widened to whole
    // pages, from the first node on start's page to the last node on result's page, and that last
    // node becomes the new result.
    if (!InNotePlacement() && engine->footnotesOn && engine->footnoteNumbering && result != start && result) {
      DocPage* first = start->Page();
      DocPage* last = result->Page();
      DocNode* from = first ? first->FirstNode() : nullptr;
      DocNode* to = last ? last->LastNode() : nullptr;
      if (from && to) {
        DocEngineRenumberNoteRefs(engine, from, to, 0, 0);
        result = to;
      }
    }
  } else if ((frame->kind == kFrameTable || frame->kind == kFrameTextBox) && (frame->flags & kFrameGrowsToPage)) {
    // A growing text frame (a framed paragraph without a height) takes its
    // text whole, as a growing table does.
    if (DocNode* open = DocFrameFirstUnplacedNode(frame)) {
      // DocEngineLayoutOnward ends in AfterWalk again for this frame, so growing and laying out
      // alternate until no node is unplaced or the frame can't grow further. In the first case the
      // innermost call fits the height.
      if (DocFrameGrowToPage(engine, frame)) result = DocEngineLayoutOnward(engine, open);
    } else {
      DocFrameFitHeight(engine, frame);
    }
  } else if ((frame->kind == kFrameTable || frame->kind == kFrameCell || frame->kind == kFrameTextBox) &&
             (frame->flags & kFrameVerticalAlign)) {
    // A text box centred or aligned to its foot takes its share of the free
    // room as a cell does, once its lines are laid out.
    DocNodeList* list = frame->NodeList();
    // Also protects the Last() call below, which needs a node to look at.
    if (!list || list->IsEmpty()) return nullptr;
    // Compacting comes before aligning: closing the gap above the first line may make room for the
    // lines that did not fit, and the alignment needs the final positions.
    if (list->Last()->baseLine == kNotLaidOut) result = DocEngineCompactFrame(engine, frame);
    DocFrameAlignContent(engine, frame);
  }
  return result;
}

// Both conditions are needed: a base line alone doesn't say that the x positions of the cells are
// still valid.
bool IsLaidOut(const DocNode* n) { return n->baseLine != kNotLaidOut && (n->flags & kNodeCellXValid); }

// The keep rules use this to refuse a move. DocNodeMoveToFrame takes a node with all its
// followers, so moving the first one would leave the frame empty.
bool FirstOfFrame(const DocNode* n) { return n->owner && n->owner->First() == n; }

}  // namespace

int DocEngineLayoutNode(DocEngine* engine, DocNode* node, int allowMove, int allowPullBack) {
  // The spans of the line live in the layout metrics; without them nothing
  // can be placed.
  if (!engine || !node || !g_LayoutMetrics) return kLineFailed;
  (void)allowPullBack;  // the hand-over at a frame's end is for page columns and note areas only
  LineLayout line;
  line.Init();
  // Starts as failed and is overwritten only when RunPasses returns, so an error that leaves the
  // try block early is reported as kLineFailed. It is volatile because it is written inside the
  // block and read after it.
  volatile int result = kLineFailed;
  KelTryFrame scope;
  kel_try(scope) { result = RunPasses(engine, node, allowMove, &line); }
  // The line is destroyed on the normal and on the error path, and before KelTryFinish ends the
  // scope.
  kel_always(scope) { line.Destroy(); }
  KelTryFinish(&scope);
  return result;
}

DocNode* DocEngineLayoutFrom(DocEngine* engine, DocNode* start, DocNode* watch, int skipClean, int32_t lastPage) {
  start = WalkStart(engine, start);
  if (!start) return nullptr;
  // Noted before the loop, because laying out start may move it to another frame, while AfterWalk
  // has to finish the frame in which the walk began.
  DocFrame* startFrame = FrameOf(start);
  bool stopsOn = false;
  DocNode* result = nullptr;
  DocNode* node = start;
  while (node) {
    LoadProgressStep();
    SchedulerYield(&g_Scheduler);
    if (node->CellCount() == 0) {
      result = nullptr;
      break;
    }
    if (lastPage != 0 && PageNumberOf(node) > lastPage) {
      result = node;
      break;
    }
    int code;
    // Clean nodes are passed over only up to the first one that needs work. That node clears
    // skipClean, and from then on each node is laid out even if its own flags are clean, since the
    // lines above it may have changed.
    if (skipClean && !(node->flags & kNodeNeedsLayout) && node->cellX.Size() > 0) {
      code = kLineClean;
    } else {
      code = DocEngineLayoutNode(engine, node, 1, 1);
      skipClean = 0;
    }
    // Compared before an emptied node is dropped: if watch itself loses its cells it is deleted
    // below, and the walk could no longer recognise it.
    if (node == watch) stopsOn = true;
    // An emptied start is kept, because AfterWalk still reads its page and compares it with the
    // result.
    if (node->CellCount() == 0 && node != start) {
      node = DropIfEmptied(engine, node);
      continue;
    }
    // Ends the walk whether or not watch was reached: text behind an unplaced node can't be placed
    // before it.
    if (node->baseLine == kNotLaidOut) {
      DocEngineCountUnplaced(engine, node);
      result = node;
      break;
    }
    if (stopsOn) {
      // Until watch has been passed this code has no effect and the following nodes are laid out
      // one by one, as they may still hold changes. After it, they are only shifted.
      if (code == kLineUnchangedAfter) {
        node = DocEngineSkipUnchanged(node);
        continue;
      }
      if (code == kLineClean || code == kLineStop) {
        result = node;
        break;
      }
    }
    node = node->NextInFlow();
  }
  return AfterWalk(engine, startFrame, start, result, lastPage, true);
}

namespace {

// Lays nodes out from start until one stops (8), a node has no cells, or
// (lastPage not 0) a node lies on a later page; 3 skips the unchanged nodes
// after it. With yieldNodes the yield point runs every that many nodes.
DocNode* WalkUntilStop(DocEngine* engine, DocNode* start, int32_t lastPage, int32_t yieldNodes) {
  // With yieldNodes 1000 the yield comes before the 1st, 1001st and 2001st node; 0 turns it off
  // here, and CountStep still yields during layout.
  int32_t count = 0;
  for (DocNode* node = start; node;) {
    if (yieldNodes && count++ % yieldNodes == 0) SchedulerYield(&g_Scheduler);
    if (node->CellCount() == 0) return nullptr;
    if (lastPage != 0 && PageNumberOf(node) > lastPage) return node;
    int code = DocEngineLayoutNode(engine, node, 1, 1);
    if (node->CellCount() == 0 && node != start) {
      node = DropIfEmptied(engine, node);
      continue;
    }
    // Unlike in DocEngineLayoutFrom, a stop counts from the first node on. The node may well be
    // placed, so unplaced nodes are counted only after checking its base line.
    if (code == kLineStop) {
      if (node->baseLine == kNotLaidOut) DocEngineCountUnplaced(engine, node);
      return node;
    }
    node = code == kLineUnchangedAfter ? DocEngineSkipUnchanged(node) : node->NextInFlow();
  }
  return nullptr;
}

}  // namespace

// Leaves the keep rules out but still does the rest of AfterWalk, which in turn calls this
// function for the part of a growing frame that was still open.
DocNode* DocEngineLayoutOnward(DocEngine* engine, DocNode* start) {
  start = WalkStart(engine, start);
  if (!start) return nullptr;
  DocFrame* startFrame = FrameOf(start);
  DocNode* result = WalkUntilStop(engine, start, 0, kOnwardYieldNodes);
  return AfterWalk(engine, startFrame, start, result, 0, false);
}

// Neither skips an empty start nor runs AfterWalk. DocEngineApplyKeepRules relies on the latter:
// it can lay out moved text from here without entering the keep rules a second time.
DocNode* DocEngineLayoutUntilPage(DocEngine* engine, DocNode* start, int32_t lastPage) {
  if (!engine) return nullptr;
  return WalkUntilStop(engine, start, lastPage, 0);
}

DocNode* DocEngineLayoutRange(DocEngine* engine, DocNode* start, DocNode* stop) {
  // With a single node given, the walk may stop at the first stop code. With two different nodes
  // everything up to stop is laid out first, and stop codes count only from there.
  if (start == stop) return DocEngineLayoutOnward(engine, start);
  return DocEngineLayoutFrom(engine, start, stop, 0, 0);
}

void DocEngineRelayoutRange(DocEngine* engine, DocNode* start, DocNode* stop, int mode) {
  DocFrame* frame = FrameOf(start);
  if (!engine || !frame) return;
  // Cells are handled by row and leave here, so the steps below for anchored frames, headers and
  // footers don't apply to them.
  if (frame->kind == kFrameCell) {
    DocEngineRelayoutCellRow(engine, frame, start, stop, mode);
    return;
  }
  if (start->CellCount() == 0 && !DocNodeNextWithCells(start)) return;
  DocEngineLayoutRange(engine, start, stop);
  // Follows the layout of the frame's own text, so that its surroundings are laid out against the
  // finished content. The header and footer fit also reads line positions, and it lays content out
  // through DocEngineLayoutFrameContent, which doesn't lead back here.
  if (frame->flags & kFrameAnchoredMask) DocEngineRelayoutAroundFrame(engine, frame, 0);
  if ((frame->kind == kFrameHeader || frame->kind == kFrameFooter) && frame->FirstNode())
    DocFrameFitHeaderFooter(engine, frame);
}

DocNode* DocEngineLayoutFrameContent(DocEngine* engine, DocFrame* frame) {
  if (!frame || !frame->NodeList() || !frame->FirstNode()) return nullptr;
  // There is no watch node, so stop codes are ignored and the walk runs until a node is unplaced,
  // has no cells or is the last of the flow.
  return DocEngineLayoutFrom(engine, frame->FirstNode(), nullptr, 0, 0);
}

DocNode* DocEngineSkipUnchanged(DocNode* node) {
  if (!node) return nullptr;
  DocNode* n = node->NextInFlow();
  if (!n) return nullptr;
  DocFrame* frame = FrameOf(n);
  if (!frame) return n;
  const int64_t height = int64_t(frame->rect.bottom) - frame->rect.top;
  // With wrap areas on the page, the room of a line depends on its height on the page. A shifted
  // line could need other breaks, so nothing is skipped there.
  const bool wrapped = frame->kind == kFrameColumn && frame->page && frame->page->wrapAreas &&
                       frame->page->wrapAreas->Size() > 0;
  const uint32_t blocking = kNodeNeedsLayout | kNodeHoldsAnchor | kNodeHoldsFootnoteRef | 0x600;
  bool first = true;
  int32_t shift = 0;
  while (n) {
    DocNodeList* list = n->owner;
    // The first and last node of a frame are never just shifted, and neither is a node holding an
    // anchor or a footnote reference. The walk therefore ends at the frame's last node at the
    // latest and hands it back for real layout.
    bool valid = (n->flags & kNodeCellXValid) && !(n->flags & blocking) && !wrapped && list &&
                 list->ownerFrame == frame && list->First() != n && list->Last() != n;
    if (!valid) return n;
    int32_t base;
    // Only the first node's position is computed anew; the others keep their distances to it. If
    // the next line may begin at 1000 and the node is 200 high, its base is 1200. With an old base
    // line of 900 the shift is 300, and a follower at 1150 goes to 1450.
    if (first) {
      base = DocEngineNextBaseLine(n) + n->textHeight;
      shift = base - n->baseLine;
      first = false;
    } else {
      base = n->baseLine + shift;
    }
    // Below the frame, or (negative spacing) above its top, where a line of
    // its own would stand at the top instead: laid out again.
    if (base > height || base < n->textHeight) return n;
    n->flags &= ~kNodeNeedsLayout;
    n->baseLine = base;
    n = list->Next(n);
  }
  return nullptr;
}

void DocEngineMarkForReflow(DocEngine* engine, DocFrame* frame, DocNode* node) {
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  // Does nothing unless node is in this very frame's list; a node that has moved elsewhere is left
  // as it is.
  if (!list || !node || node->owner != list) return;
  for (DocNode* n = node; n;) {
    DocNode* next = list->Next(n);
    int32_t count = n->CellCount();
    if (count == 0) {
      DocEngineDeleteEmptyNode(engine, n, 0);
      n = next;
      continue;
    }
    // The paragraph flags are rebuilt from the cells. Nodes are taken in order, so the end flag of
    // the previous node is already renewed when it decides whether this one starts a paragraph.
    n->flags &= ~(kNodeStartsParagraph | kNodeEndsParagraph | kNodeCellXValid);
    n->flags |= kNodeNeedsLayout;
    n->baseLine = kNotLaidOut;
    DocNode* prev = list->Prev(n);
    if (!prev || (prev->flags & kNodeEndsParagraph)) n->flags |= kNodeStartsParagraph;
    for (int32_t i = 0; i < count; i++) {
      const DocCell* c = n->CellAt(i);
      if (c->code != '\n' || !DocCellCountsAsText(c)) continue;
      n->flags |= kNodeEndsParagraph;
      // A node holds at most one paragraph end, as its last cell. With 10 cells and a line feed at
      // index 4, cells 5 to 9 are split off.
      if (i < count - 1) DocNodeSplitInto(n, i + 1, next, engine);
      break;
    }
    // Asked from the list again instead of using next, because the split may have put a new node
    // between the two, and that one must be marked too.
    n = list->Next(n);
  }
}

namespace {

// A position on a node that goes moves to the next node's start, else to
// the previous node's last cell; with neither it is cleared.
void MovePosition(DocNode** slot, int32_t* index, const DocNode* gone, DocNode* next, DocNode* prev) {
  if (*slot != gone) return;
  if (next) {
    *slot = next;
    *index = 0;
  } else if (prev) {
    *slot = prev;
    *index = prev->CellCount() > 0 ? prev->CellCount() - 1 : 0;
  } else {
    *slot = nullptr;
    *index = 0;
  }
}

}  // namespace

void DocEngineDeleteEmptyNode(DocEngine* engine, DocNode* node, int pullBack) {
  // A node that still has cells is never deleted, so callers may pass one without checking first.
  if (!node || node->CellCount() > 0) return;
  DocFrame* frame = FrameOf(node);
  if (!frame) return;
  DocNode* next = node->NextInFlow();
  DocNode* prev = node->PrevInFlow();
  // Selection, marked position and cursor are moved off the node before it is freed; otherwise
  // they would point at deleted memory.
  if (engine) {
    DocSelection& s = engine->selection;
    MovePosition(&s.start.node, &s.start.index, node, next, prev);
    MovePosition(&s.end.node, &s.end.index, node, next, prev);
    if (!s.start.node) s.state = kSelectionNone;
    MovePosition(&engine->marked.node, &engine->marked.index, node, next, prev);
    DocCursor& c = engine->cursor;
    MovePosition(&c.node2, &c.index2, node, next, prev);
    // The cursor goes through SetPosition instead of having its fields overwritten, and only to a
    // node that lies in a frame. Going back to a previous node of 5 cells puts it at index 4.
    if (c.node == node) {
      DocNode* to = next ? next : prev;
      int32_t at = next ? 0 : (prev && prev->CellCount() > 0 ? prev->CellCount() - 1 : 0);
      if (to && to->Frame())
        c.SetPosition(to, at, kCursorKeepMode, c.cursorSpare, 0);
      else
        c.Reset();
    }
  }
  // Only the loss of a frame's last node opens room for text from the next frame. In a note area
  // this happens just during note placement, and only for notes up to noteLimit.
  if (pullBack && next && node->owner->Last() == node) {
    DocFrame* nextFrame = FrameOf(next);
    if (frame->kind == kFrameColumn) {
      DocFramePullContentBack(frame, nextFrame);
    } else if (frame->kind == kFrameNoteArea && InNotePlacement() && engine && next->noteNumber <= engine->noteLimit) {
      DocFramePullContentBack(frame, nextFrame);
    }
  }
  // Comes last, as the pull above still reads the node's owner.
  DocNodeDelete(node);
}

void DocEngineDeleteEmptyNodes(DocEngine* engine, DocNode* node, int pullBack) {
  if (!node) return;
  // A node with cells is kept and the search begins behind it; the run ends at the first node that
  // has cells.
  DocNode* n = node->CellCount() > 0 ? node->NextInFlow() : node;
  while (n && n->CellCount() == 0) {
    DocNode* next = n->NextInFlow();
    DocEngineDeleteEmptyNode(engine, n, pullBack);
    n = next;
  }
}

void DocNodeMoveToFrame(DocNode* node, DocFrame* frame) {
  DocNodeList* from = node ? node->owner : nullptr;
  if (!from || !frame || !DocFrameIsText(frame->kind)) return;
  if (!frame->content) frame->content = frame->CreateContent(frame->kind);
  DocNodeList* to = frame->NodeList();
  // Moving within one list would put the nodes in front of themselves, so it is refused. The
  // return is silent, which is why callers check node->owner afterwards.
  if (!to || to == from) return;
  // Fixed once, so every moved node goes in front of the same one and the order is kept: A, B
  // moved to a frame with X, Y gives A, B, X, Y.
  DocNode* before = to->First();
  for (DocNode* n = node; n;) {
    DocNode* next = from->Next(n);
    from->Unlink(n);
    n->baseLine = 0;
    n->flags |= kNodeNeedsLayout;
    if (before)
      to->InsertBefore(before, n);
    else
      to->Append(n);
    n = next;
  }
}

DocNode* DocNodeNextWithCells(const DocNode* node) {
  if (!node) return nullptr;
  for (DocNode* n = node->NextInFlow(); n; n = n->NextInFlow())
    if (n->CellCount() > 0) return n;
  return nullptr;
}

int DocFramePullContentBack(DocFrame* frame, DocFrame* from) {
  if (!frame || !from || frame == from || !DocFrameIsText(frame->kind)) return 0;
  if (!frame->content) frame->content = frame->CreateContent(frame->kind);
  int moved = 0;
  DocFrame* to = frame;
  // Each step fills the frame that the step before emptied, so the walk
  // only moves forward and ends.
  while (to && from && to != from) {
    DocNodeList* src = from->NodeList();
    DocNodeList* dst = to->NodeList();
    DocNode* n = src ? src->First() : nullptr;
    if (!n || !dst) break;
    src->Unlink(n);
    dst->Append(n);
    n->flags |= kNodeNeedsLayout;
    moved = 1;
    // Only a column that has just given away its sole node goes on. If A takes the one node of B,
    // then B takes the first node of C, and so on until a column still has text left.
    if (from->kind != kFrameColumn || !src->IsEmpty()) break;
    if (DocNodeBreakKind(n) == 2 && to->page == from->page) break;
    // Asked after the move, so it finds the text behind the emptied column. That text may be
    // several columns away, if empty ones lie between.
    DocNode* after = n->NextInFlow();
    DocFrame* next = FrameOf(after);
    if (!after || next == from || next == to) break;
    // A later section's text (a band below, or a page that continues this
    // one in bands of its own) is never pulled into an earlier section.
    if (DocFrameInLaterBand(from, next) || (next->page && next->page != from->page && next->page->pageFlags & kPageContinuesSection))
      break;
    to = from;
    from = next;
  }
  return moved;
}

int DocEngineMoveToNextColumn(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* node) {
  if (!frame || !node || frame->kind != kFrameColumn) return 0;
  if (DocFrame* next = frame->NextInFlow()) {
    if (!next->content) next->content = next->CreateContent(next->kind);
    DocNodeMoveToFrame(node, next);
    // Success means that the node really changed lists. Returning 1 without a move would make
    // RunPasses try the same column again.
    return node->owner == next->NodeList();
  }
  return DocEngineMoveToNewPage(engine, page, frame, node);
}

int DocEngineMoveToNewPage(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* node) {
  if (!engine || !page || !frame || !node || frame->kind != kFrameColumn || InNotePlacement()) return 0;
  if (frame->owner != page->flowFrames) return 0;
  DocFrame* last = page->flowFrames->Last();
  // The frame that follows the page's last column is used if there is one; a page is inserted only
  // at the end of the flow.
  DocFrame* target = last ? last->NextInFlow() : nullptr;
  if (!target) target = DocEngineInsertPage(engine, page->pageNumber, 0);
  if (!target || !DocFrameIsText(target->kind)) {
    // Without a target the text stays in its frame, marked as unplaced so that it is not taken for
    // finished lines.
    DocEngineMarkForReflow(engine, frame, node);
    return 0;
  }
  // Goes from the last column backwards because each move puts its nodes in front. With node in
  // column 1 of 3, the text of column 3 moves first, then that of column 2, then node with its
  // followers, and the target reads in the right order.
  for (DocFrame* c = page->flowFrames->Last(); c && c != frame; c = page->flowFrames->Prev(c))
    if (DocNode* first = c->FirstNode()) DocNodeMoveToFrame(first, target);
  DocNodeMoveToFrame(node, target);
  return node->owner == target->NodeList();
}

// Reading order, depth first: the frame's first child, then its neighbour, then the neighbour of
// an owner. Cells go along the row and on to the first cell of the next row, and the last cell of
// a table gives null.
DocFrame* DocFrameNextInDocument(const DocFrame* frame) {
  if (!frame) return nullptr;
  if (DocFrameList* children = frame->ChildList())
    if (DocFrame* f = children->First()) return f;
  if (frame->kind == kFrameCell && frame->cell && frame->cell->row) {
    DocTableRow* row = frame->cell->row;
    for (int32_t i = 0; i + 1 < row->cells.Size(); i++)
      if (row->CellAt(i) == frame->cell && row->CellAt(i + 1)) return row->CellAt(i + 1)->frame;
    DocTable* table = row->table;
    if (table && row->index + 1 < table->RowCount())
      if (DocTableRow* next = table->RowAt(row->index + 1))
        if (DocTableCell* c = next->CellAt(0)) return c->frame;
    return nullptr;
  }
  DocEngine* engine = frame->Engine();
  // Neighbours in the list of anchored frames don't follow each other in the text, so the search
  // ends there, here and in the climb below.
  if (engine && frame->owner == engine->anchoredFrames) return nullptr;
  if (frame->owner)
    if (DocFrame* n = frame->owner->Next(frame)) return n;
  if (frame->kind == kFrameColumn) {
    DocPage* page = frame->page;
    DocPageList* pages = page ? page->owner : nullptr;
    // Pages are counted from 1, so PageCount() is a valid number. Pages without flow frames are
    // passed over.
    for (int32_t p = page ? page->pageNumber + 1 : 0; pages && p <= pages->PageCount(); p++)
      if (DocPage* later = pages->PageAt(p))
        if (DocFrame* f = later->flowFrames->First()) return f;
    return nullptr;
  }
  if (frame->kind == kFrameNoteArea || frame->kind == kFrameHeader || frame->kind == kFrameFooter) return nullptr;
  // Up through the owning frames: the first next frame of an owner's list.
  for (DocFrame* up = frame->owner ? frame->owner->OwnerFrame() : nullptr; up;
       up = up->owner ? up->owner->OwnerFrame() : nullptr) {
    if (engine && up->owner == engine->anchoredFrames) return nullptr;
    if (up->owner)
      if (DocFrame* n = up->owner->Next(up)) return n;
  }
  return nullptr;
}

// Looks at each line that starts or ends a paragraph and, where a frame boundary breaks a rule,
// moves the lines before the boundary to the frame behind it. Text is never pulled forward, so a
// move leaves free room at the foot of the earlier frame.
DocNode* DocEngineApplyKeepRules(DocEngine* engine, DocNode* start, DocNode* stop, int32_t lastPage) {
  if (!engine) return stop;
  DocNode* n = start;
  // Every move sends text to a later frame; the bound only guards against
  // a tree that is not what the walk expects.
  for (int64_t guard = 0; n && n != stop && guard < kMaxKeepSteps; guard++) {
    SchedulerYield(&g_Scheduler);
    if (lastPage != 0 && PageNumberOf(n) > lastPage) break;
    DocNode* next = n->NextInFlow();
    if (n->flags & kNodeGroupByte) {
      n = next;
      continue;
    }
    const ParaFormat* pf = FormatTableAt(&engine->paraFormats, n->paraFormat);
    const uint16_t keep = pf->keepFlags;
    const bool starts = n->flags & kNodeStartsParagraph;
    const bool ends = n->flags & kNodeEndsParagraph;
    DocFrame* f = FrameOf(n);
    DocNode* move = nullptr;
    DocFrame* into = nullptr;
    if (starts && !ends) {
      // The first line of a paragraph stands alone at the foot of its frame: it joins the second
      // line in the next one.
      if ((keep & kKeepWidows) && next && FrameOf(next) != f && !FirstOfFrame(n)) {
        move = n;
        into = FrameOf(next);
      }
    } else if (ends && !starts) {
      if (DocNodeBreakKind(n) == 0) {
        DocNode* first = DocNodeParagraphStart(n);
        // The rules are tried in this order and only the first one set is applied. A paragraph
        // kept together is not also checked for its follower or for single lines.
        if (keep & kKeepTogether) {
          if (first && FrameOf(first) != f && !FirstOfFrame(first)) {
            move = first;
            into = f;
          }
        } else if (keep & kKeepWithNext) {
          if (next && first && !FirstOfFrame(first) && FrameOf(next) != FrameOf(first)) {
            move = first;
            into = FrameOf(next);
          }
        } else if (keep & kKeepWidows) {
          DocNode* prev = n->PrevInFlow();
          if (FirstOfFrame(n) && prev && FrameOf(prev) != f && !FirstOfFrame(prev)) {
            // The last line stands alone at the top of a frame and gets company from the one
            // before. Of four lines split 3 + 1, the third moves, leaving 2 + 2. Of three lines
            // split 2 + 1, moving only the second would leave the first alone, so all go.
            DocNode* from = first && first == prev->PrevInFlow() ? first : prev;
            if (FrameOf(from) == FrameOf(prev) && !FirstOfFrame(from)) {
              move = from;
              into = f;
            }
          }
        }
      }
    } else if (starts && ends && (keep & kKeepWithNext)) {
      // A paragraph of one line both starts and ends here, so the node itself is moved to its
      // follower.
      if (DocNodeBreakKind(n) == 0 && next && !FirstOfFrame(n) && FrameOf(next) != f) {
        move = n;
        into = FrameOf(next);
      }
    }
    if (!move || !into) {
      n = next;
      continue;
    }
    DocNodeMoveToFrame(move, into);
    DocEngineLayoutUntilPage(engine, move, lastPage);
    // The layout may have split, merged or deleted nodes, so next is no longer used. The walk goes
    // on behind the moved paragraph's end, and gives up if that end could not be placed.
    DocNode* end = DocNodeParagraphEnd(move);
    if (!end || !IsLaidOut(end)) break;
    n = end->NextInFlow();
  }
  // Reaching stop or the end of the flow returns stop; an early end returns the node where the
  // rules were left off.
  return n == stop ? stop : (n ? n : stop);
}

DocNode* DocEngineCompactFrame(DocEngine* engine, DocFrame* frame) {
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  DocNode* first = list ? list->First() : nullptr;
  if (!engine || !first || !IsLaidOut(first)) return nullptr;
  int32_t top = frame->vertical ? frame->insets.right : frame->insets.top;
  int32_t lineTop = first->baseLine - first->textHeight;
  int32_t gap = lineTop - top;
  if (gap <= 0) return nullptr;
  DocNode* n = first;
  // Plain shifting ends at the first unplaced node or the first one holding an anchor; from there
  // on the lines are laid out anew.
  for (; n && IsLaidOut(n) && !(n->flags & kNodeHoldsAnchor); n = list->Next(n)) n->baseLine -= gap;
  int allowMove = 0;
  for (; n; n = list->Next(n)) {
    if (n->CellCount() == 0) continue;
    // Stays on once set: lines that were placed keep their text, while from the first unplaced one
    // on text may go to the next node.
    if (!IsLaidOut(n)) allowMove = 1;
    if (DocEngineLayoutNode(engine, n, allowMove, 1) == kLineStop) return n;
  }
  return nullptr;
}

// Lays out each node once, strictly within this list: it doesn't follow the flow into other frames
// and does no finishing work such as growing or aligning.
void DocEngineLayoutCellInPlace(DocEngine* engine, DocFrame* frame) {
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  if (!engine || !list) return;
  for (DocNode* n = list->First(); n;) {
    DocEngineLayoutNode(engine, n, 1, 0);
    if (n->owner != list) {
      // The line builder moved it out: it comes back, unplaced.
      if (n->owner) n->owner->Unlink(n);
      list->Append(n);
      n->baseLine = kNotLaidOut;
      return;
    }
    n = list->Next(n);
  }
}

void DocFrameMeasureContent(DocFrame* frame) {
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  if (!list || list->IsEmpty()) return;
  int32_t bottom = frame->rect.bottom;
  frame->rect.bottom = frame->rect.top + kMeasureHeight;
  DocEngineLayoutFrom(frame->Engine() ? frame->Engine() : g_DocEngine, list->First(), nullptr, 0, 0);
  // Only the rectangle is restored. The lines keep the positions from the trial height, which
  // callers read, and a caller that keeps the old size must lay the content out again.
  frame->rect.bottom = bottom;
}

int32_t DocFrameContentHeight(DocFrame* frame) {
  DocFrameMeasureContent(frame);
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  DocNode* last = list ? list->Last() : nullptr;
  while (last && !IsLaidOut(last)) last = list->Prev(last);
  // -1 means that no line could be placed. Any other result covers the placed lines only, so a
  // caller must check for itself whether the last node is among them.
  if (!last) return -1;
  return DocFrameNodeBottom(frame, last) + frame->insets.bottom;
}

int32_t DocFrameContentOverflow(DocFrame* frame) {
  DocFrameMeasureContent(frame);
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  DocNode* last = list ? list->Last() : nullptr;
  int32_t bottom = last ? DocFrameNodeBottom(frame, last) : 0;
  // Positive when the content is too tall, negative when room is left. With top 1000, bottom 1500,
  // a last line ending at 600 and an inset of 50, the overflow is 150.
  return frame ? frame->rect.top + bottom + frame->insets.bottom - frame->rect.bottom : 0;
}

DocNode* DocFrameFirstUnplacedNode(const DocFrame* frame) {
  DocNodeList* list = frame ? frame->NodeList() : nullptr;
  for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n))
    if (n->baseLine == kNotLaidOut) return n;
  return nullptr;
}

void DocEngineCountUnplaced(DocEngine* engine, DocNode* from) {
  if (!engine || !from || !from->owner) return;
  int32_t count = 0;
  for (DocNode* n = from; n; n = from->owner->Next(n))
    if (n->baseLine == kNotLaidOut) count++;
  // Replaces the earlier count instead of adding to it. A status other than 0 or 1 is left alone,
  // so an error already recorded is not hidden.
  engine->unplacedNodes = count;
  if (engine->statusCode == 0 || engine->statusCode == 1) engine->statusCode = kStatusCutShort;
}

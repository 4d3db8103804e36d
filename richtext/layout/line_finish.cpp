// Finishing a line: what the node was before (Prepare), recording the line
// in its node with its flags, alignment and objects (Finish), handing text
// over at the end of a page column or note area, and the notes of the line
// (NextStep).
#include <cstring>

#include "richtext/engine/doc_engine.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/format/char_format.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/layout/free_spans.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/layout/line_build.h"
#include "richtext/layout/line_layout.h"
#include "richtext/layout/section_bands.h"
#include "richtext/ops/char_width.h"
#include "richtext/table/table_parts.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/base/numbers.h"

namespace {

// Flag bits that survive Prepare: 8 to 15, 20 to 23 and 26 to 31. The carried-word bit (19) and
// the two mark bits (24 and 25) lie outside the mask, so they drop to 0 there, and
// CollectLineFlags sets them again only if the cells still call for them.
constexpr uint32_t kPreparedKeeps = 0x0000FF00 | 0x00F00000 | 0xFC000000;
constexpr uint32_t kNodeInLayout = kNodeMoved;
constexpr uint32_t kNodeOtherMarks = 0x1000000;   // kind-2 sub-kind-2 marks
constexpr uint32_t kNodeLateMarks = 0x2000000;    // kind-2 sub-kind-8 marks
constexpr uint32_t kNodeCarriedWord = 0x80000;    // a cell's format carries its second word
constexpr uint32_t kFrameVerticalAlign = 0xC;
constexpr uint32_t kInlineBits = 0x300;
constexpr uint32_t kObjectWrapBits = 0xC0;
constexpr int32_t kJoinShift = 8;
enum : uint32_t { kJoinTable = 1, kJoinContinues = 2, kJoinContinued = 4 };
// Shifted left by 4 in CollectLineFlags, these become node flags: open gives 0x10, close gives
// 0x20.
constexpr uint8_t kGroupOpen = 0x01;
constexpr uint8_t kGroupClose = 0x02;

// Starts behind the given node and skips nodes without cells. Null for a null node, or when only
// empty nodes follow.
DocNode* NextNonEmpty(const DocNode* node) {
  for (DocNode* n = node ? node->NextInFlow() : nullptr; n; n = n->NextInFlow())
    if (n->CellCount() > 0) return n;
  return nullptr;
}

bool IsBreakCell(const DocCell* c) { return c && (DocCellIsColumnBreak(c) || DocCellIsPageBreak(c)); }

}  // namespace

// Takes the snapshot that NextStep compares with, so it has to run before Finish overwrites the
// node's flags and heights. The old note ids come from the cells as they stand now, before
// PlaceRuns can move cells in or out.
int LineLayout::Prepare() {
  oldCellCount = node->CellCount();
  oldBaseY = firstBaseY;
  oldHeight = firstHeight;
  nextNode = NextNonEmpty(node);
  nextCellCount = nextNode ? nextNode->CellCount() : 0;
  // 0 means "no note" in all four ids. CollectLineFlags does not clear the new pair itself and
  // relies on this reset.
  firstNoteId = lastNoteId = oldFirstNoteId = oldLastNoteId = 0;
  uint16_t first = 0, last = 0;
  if (DocCellArrayNoteRefs(node->cells, &first, &last) > 0) {
    oldFirstNoteId = first;
    oldLastNoteId = last;
  }
  node->flags = (node->flags & kPreparedKeeps) | kNodeNeedsLayout | kNodeInLayout;
  return 1;
}

// Rebuilds the line's flags, heights, cell lists and note ids in one pass over the cells.
// PlaceObjects later works from the object list filled here.
int LineLayout::CollectLineFlags() {
  hasTable = 0;
  minHeight = maxHeight = maxObjectHeight = 0;
  ClearCellLists();
  DocNode* prev = node->PrevInFlow();
  // Whether a paragraph starts here is read from the end flag of the node before, so that node's
  // flags must already be up to date.
  node->flags &= ~(kNodeStartsParagraph | kNodeEndsParagraph);
  if (!prev || (prev->flags & kNodeEndsParagraph)) node->flags |= kNodeStartsParagraph;
  const int32_t count = node->CellCount();
  const int32_t* adv = Advances();
  const int32_t* hgt = Heights();
  // Without a height for each cell the arrays are not read: heights count as 0 and no space is
  // listed.
  const bool measured = cellHeights.Size() >= count * int32_t(sizeof(int32_t));
  for (int32_t i = 0; i < count; i++) {
    const DocCell* cell = node->CellAt(i);
    const CharFormat* f = FormatTableAt(charFormats, cell->format);
    const int32_t h = measured ? hgt[i] : 0;
    bool objectDepth = false;
    if (f->kind == kCellAnchor) {
      DocFrame* object = DocCellAnchorFrame(cell, engine);
      if (object) {
        AddObjectCell(i);
        node->flags |= kNodeHoldsAnchor;
        if (object->kind == kFrameTable) hasTable = 1;
        // An object that is not in-line but has wrap bits must not raise the text height. Its
        // height goes to maxObjectHeight and ends up in extraDepth.
        objectDepth = !(object->flags & kInlineBits) && (object->flags & kObjectWrapBits);
      }
    } else if (f->kind == kCellSpecial && f->subKind != 0) {
      node->flags |= uint32_t(f->subKind & (kGroupOpen | kGroupClose)) << 4;
      if ((f->subKind & kSpecialCountsAsText) && f->spareWord) node->flags |= kNodeCarriedWord;
      if (cell->code == '\n') node->flags |= kNodeEndsParagraph;
    } else if (f->kind == kCellText) {
      if (cell->code == '\n') node->flags |= kNodeEndsParagraph;
      // A space with an advance of 0 takes no room and is left out of the list.
      if (cell->code == ' ' && f->subKind == 0 && measured && adv[i] != 0) AddSpaceCell(i);
      if (f->spareWord) node->flags |= kNodeCarriedWord;
    } else if (f->kind == kCellMark && f->subKind != 0) {
      node->flags |= kNodeHoldsMark;
    } else if (f->kind == kCellNote) {
      if (f->subKind == kNoteFootnoteRef) {
        node->flags |= kNodeHoldsFootnoteRef;
        // The last reference wins here, while the first id is set once and then kept.
        lastNoteId = cell->code;
        if (firstNoteId == 0) firstNoteId = cell->code;
      } else if (f->subKind == 2) {
        node->flags |= kNodeOtherMarks;
      } else if (f->subKind == 4) {
        node->flags |= kNodeHoldsEndnoteRef;
      } else if (f->subKind == 8) {
        node->flags |= kNodeLateMarks;
      }
    }
    if (h > 0 && (minHeight == 0 || h < minHeight)) minHeight = h;
    if (objectDepth) {
      if (h > maxObjectHeight) maxObjectHeight = h;
    } else if (h > maxHeight) {
      maxHeight = h;
    }
  }
  // Heights of 240 and 300 with a wrapped object of 500 give minHeight 240, textHeight 300 and
  // extraDepth 200. With the object alone, maxHeight falls back to minHeight, 500, and extraDepth
  // is 0. A line without any height counts as 1 high.
  if (minHeight == 0) minHeight = 1;
  if (maxHeight == 0) maxHeight = minHeight;
  textHeight = maxHeight;
  extraDepth = maxObjectHeight > maxHeight ? maxObjectHeight - maxHeight : 0;

  uint32_t join = 0;
  if (hasTable) {
    join = kJoinTable;
    if (prev && DocEngineContinuedTable(engine, prev, node)) join |= kJoinContinues | kJoinTable;
    if (DocNode* next = NextNonEmpty(node))
      if (DocEngineContinuedTable(engine, node, next)) join |= kJoinContinued;
  }
  // The whole byte is replaced, so a line that lost its table loses its join marks too. A table
  // that only goes on after this line has join 1 + 4 = 5, stored as 0x500.
  node->flags = (node->flags & ~kNodeGroupByte) | (join << kJoinShift);
  return 1;
}

int LineLayout::Finish() {
  const int32_t count = node->CellCount();
  if (count == 0) return 0;
  CollectLineFlags();
  node->flags &= ~kNodeNeedsLayout;
  // Must be set before PlaceObjects, which places in-line objects from the node's base line.
  node->baseLine = SaturatingAdd(y, textHeight);
  node->textHeight = textHeight;
  node->extraDepth = extraDepth;
  if (paraFormat->flags & kParaAlignMask) Align();
  if (node->flags & kNodeHoldsAnchor) PlaceObjects();
  const int32_t bytes = (count + 1) * int32_t(sizeof(int32_t));
  if (cellPositions.Size() >= bytes && node->cellX.Resize(bytes))
    std::memcpy(node->cellX.Data(), cellPositions.Data(), size_t(bytes));
  node->flags |= kNodeCellXValid;
  DocEngineDeleteEmptyNodes(engine, node, 0);

  // Hand-over at the end of a page column or note area.
  if (frame->kind != kFrameColumn && frame->kind != kFrameNoteArea) return 1;
  // Only the last line of the frame hands text over; for earlier lines the work ends here.
  if (nodeList->Last() != node) return 1;
  DocNode* next = node->NextInFlow();
  if (!next) return 1;
  if (frame->kind == kFrameNoteArea) {
    // A note area takes more text only during note placement, and only while the next node's note
    // number is within the engine's limit.
    bool placing = g_LayoutMetrics && g_LayoutMetrics->inNotePlacement;
    if (!placing || next->noteNumber > engine->noteLimit) return 1;
  }
  DocFrame* nextFrame = next->Frame();
  if (!nextFrame) return 0;
  if (frame->kind == kFrameColumn) {
    // A later section in a band below never moves up into this one; one
    // that continues on the next page's columns gets its band below the
    // text here (or, without room, stays on that page).
    if (DocFrameInLaterBand(frame, nextFrame)) return 1;
    if (nextFrame->page != page) DocEngineDropSparePages(engine, page, nextFrame->page);
    if (DocPageContinuedBy(page, nextFrame->page)) {
      // Without room here the section starts on its own page, which now
      // follows this one.
      DocEngineStartSectionBand(engine, page, frame, next);
      return 1;
    }
  }
  if (frame->kind == kFrameColumn) {
    const DocCell* last = node->LastCell();
    // Text after a page break stays where it is. After a column break it may move up, but no
    // further than the column right after this one.
    if (DocCellIsPageBreak(last)) return 1;
    if (DocCellIsColumnBreak(last)) {
      DocFrame* following = page->flowFrames->Next(frame);
      if (following && following != nextFrame) DocFramePullContentBack(following, nextFrame);
      return 1;
    }
  }
  if (IsBreakCell(next->FirstCell())) {
    DocFramePullContentBack(frame, nextFrame);
    return 1;
  }
  // Leaves the next line where it is when it cannot fit: with room 200 and a first cell 280 high
  // nothing is pulled. A table of several rows is still pulled, unless this line's own table
  // already continues after it.
  if (firstNoteId == 0 && frame->kind == kFrameColumn && nextFrame == frame->NextInFlow()) {
    int32_t room = RoomBeforeFullWidthObject(1, page, frame, node->baseLine);
    uint32_t join = (node->flags & kNodeGroupByte) >> kJoinShift;
    if (room > 0 && room < DocEngineCellHeight(engine, next, 0) &&
        ((join & kJoinContinued) || !DocEngineHasMultiRowTable(engine, next)))
      return 1;
  }
  // SplitInlineTable sets nextHandled after moving rows to the next node. Pulling now would fetch
  // those rows straight back, so one pull is skipped and the mark is used up.
  if (nextHandled)
    nextHandled = 0;
  else
    DocFramePullContentBack(frame, nextFrame);
  return 1;
}

// Runs after Finish, because it needs the new note ids, hasTable and the base line.
int LineLayout::NextStep() {
  const bool had = oldFirstNoteId != 0;
  const bool has = firstNoteId != 0;
  if (!has) {
    // The line lost its last reference, so the content placed for the old one has to leave the
    // page.
    if (had) DocEngineRemoveNoteContent(engine, page, frame, node, oldFirstNoteId);
    // A line with a table, or in a frame with vertical alignment, does not take the convergence
    // test; the next node is laid out in any case.
    if (hasTable || (frame->flags & kFrameVerticalAlign)) return kLineGoOn;
    return CheckConverged();
  }
  if (engine->footnotesOn && !DocEnginePlaceNotes(engine, frame, node, lastNoteId, noteAnchorBottom))
    return kLineFailed;
  if (!hasTable) return kLineGoOn;
  // The limit is asked for again once the notes are placed. If the base line is at 9000 and the
  // limit is now 8700, the node starts again with splitting of its table allowed.
  if (BottomLimit() < node->baseLine) {
    tableSplitAllowed = 1;
    return kLineRestart;
  }
  return kLineGoOn;
}

// Objects, in-line tables and hard breaks on a line: anchored frames put
// on the line once its base line is known, the notes referenced from
// in-line tables gathered for the line, and column and page breaks moving
// the following text on.
#include "richtext/engine/doc_engine.h"
#include "richtext/format/para_format.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/anchored_frames.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/layout/layout_pages.h"
#include "richtext/layout/line_build.h"
#include "richtext/layout/line_layout.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"
#include "richtext/table/table_build.h"
#include "richtext/table/table_geometry.h"
#include "richtext/table/table_join.h"
#include "richtext/table/table_nested.h"
#include "richtext/table/table_notes.h"
#include "richtext/table/table_parts.h"
#include "richtext/table/table_split.h"
#include "richtext/table/table_tracker.h"
#include "richtext/edit/doc_cursor.h"

namespace {

// With either bit set a frame stands in the line like a character, and PlaceObjects works out its
// place from the cell position. Other frames get theirs from DocEngineAnchoredRect.
constexpr uint32_t kInlineBits = 0x300;
constexpr uint32_t kEngineTablesAsObjects = 0x8000000;

bool IsWebKind(const DocEngine* engine) { return engine->documentKind == 1 || engine->documentKind == 14; }

bool IsInlineTableFrame(const DocFrame* f) { return f && f->kind == kFrameTable && (f->flags & kInlineBits); }

// The frame's top-left put at (x, y) on page.
void MoveFrameTo(DocFrame* f, DocPage* page, int32_t x, int32_t y) {
  // Right and bottom move by the same amounts as left and top, so the size is kept. A frame
  // already in place gets no SetRect call.
  const int32_t dx = WrapSub(x, f->rect.left), dy = WrapSub(y, f->rect.top);
  if (dx != 0 || dy != 0)
    f->SetRect(x, y, WrapAdd(f->rect.right, dx), WrapAdd(f->rect.bottom, dy), 0);
  if (page && f->page != page) f->SetPage(page, kSetPageAll);
}

// Adds to the list without clearing it, so the marks of several tables on one line gather in one
// list. A frame without a table adds nothing.
void CollectTableMarks(DocEngine* engine, DocFrame* tableFrame, NoteMarkList* list) {
  DocTable* table = tableFrame->Table();
  for (int32_t r = 0; table && r < table->RowCount(); r++)
    if (DocTableRow* row = table->RowAt(r))
      for (int32_t c = 0; c < row->cells.Size(); c++)
        if (DocTableCell* cell = row->CellAt(c))
          if (cell->frame) DocFrameCollectNoteMarks(cell->frame, engine, tableFrame, list);
}

int32_t LineBottom(const LineLayout& line) {
  return WrapAdd(WrapAdd(line.frameRect.top, line.node->baseLine), line.node->extraDepth);
}

// The top-level frame of the page holding node and whether it is found.
DocFrame* TopFrame(DocNode* node) {
  DocFrame* f = node ? node->Frame() : nullptr;
  // Climbs through the owner frames until one has no owner frame. The limit of 64 levels ends the
  // walk even if the owners formed a ring.
  for (int32_t depth = 0; f && f->owner && f->owner->OwnerFrame() && depth < 64; depth++) f = f->owner->OwnerFrame();
  return f;
}

}  // namespace

// Called from Finish after the object list and the base line are set. Besides moving the frames,
// it widens the line's note ids by those found in in-line tables, which NextStep then uses to
// place the notes.
void LineLayout::PlaceObjects() {
  const int32_t count = node->CellCount();
  NoteMarkList marks;
  NoteMarkListInit(&marks);
  DocFrame* lastTable = nullptr;
  bool complete = true;
  const bool word = engine->flags & kEngineWordDocument;
  for (int32_t k = 0; k < ObjectCellCount(); k++) {
    const int32_t i = ObjectCellAt(k);
    // The list holds indices from CollectLineFlags. An index past the cell count means the list no
    // longer matches the node, so placing stops and the table notes gathered so far are not used.
    if (i >= count) {
      complete = false;
      break;
    }
    DocCell* c = node->CellAt(i);
    DocFrame* f = c ? DocCellAnchorFrame(c, engine) : nullptr;
    if (!f) continue;
    // Cells change index and node when lines break or pull, so the way back from frame to cell is
    // renewed on each pass.
    f->anchorIndex = uint16_t(i);
    f->anchorNode = node;
    const int32_t* pos = Positions();
    int32_t x = 0, y0 = 0;
    if (f->flags & kInlineBits) {
      if (!vertical) {
        int32_t half = (engine->flags & kEngineTablesAsObjects) ? 0 : ParaFormatLineExtra(paraFormat, node, 1) / 2;
        x = WrapAdd(WrapAdd(frameRect.left, pos[i]), f->padLeft);
        y0 = WrapSub(WrapSub(WrapAdd(WrapAdd(frameRect.top, node->baseLine), half), f->padBottom), f->Height(0, 0));
        if (word) {
          int32_t border = f->kind == kFrameContainer ? f->ChildBorderWidth() : f->BorderWidth();
          // A container border of 0 or 1 counts as none. Otherwise the frame shifts by half the
          // border, up and to the right.
          if (f->kind == kFrameContainer && border <= 1) border = 0;
          y0 = WrapSub(y0, border / 2);
          x = WrapAdd(x, border / 2);
        }
        // A picture in a right-to-left paragraph stands at the mirror place
        // of its laid-out room, as the line's text does when drawn.
        if (f->kind != kFrameTable && DocEngineNodeMirrored(engine, frame, node))
          x = WrapSub(WrapAdd(frameRect.left, DocFrameMirrorAxis(frame)),
                      WrapAdd(WrapSub(x, frameRect.left), f->Width(0, 0)));
      } else {
        // In vertical text the lines advance from the right edge to the left, so the base line is
        // subtracted from the right side and the cell position runs downwards.
        x = WrapSub(WrapAdd(frameRect.right, f->padLeft), node->baseLine);
        y0 = WrapAdd(WrapAdd(frameRect.top, pos[i]), f->padTop);
      }
    } else {
      EngineRect r;
      DocEngineAnchoredRect(engine, node, &r, f, 0);
      x = r.left;
      y0 = r.top;
    }
    if (f->kind == kFrameTable || f->kind == kFrameContainer)
      DocEngineMoveFrameTo(engine, page, f, x, y0);  // the cells or the group's shapes go along
    else
      MoveFrameTo(f, page, x, y0);
    // Notes are gathered only in column frames. The marks of each in-line table are kept, but only
    // the last table is handed to MeasureTableRows.
    if (frame->kind == kFrameColumn && IsInlineTableFrame(f) && !(engine->flags & kEngineTablesAsObjects)) {
      CollectTableMarks(engine, f, &marks);
      lastTable = f;
    }
  }
  if (complete && lastTable && marks.Count() > 0) {
    int32_t first = 0, last = 0;
    int32_t from = noteAnchorBottom;
    MeasureTableRows(lastTable, &marks, &from, &first, &last);
    // With references of its own the line's range is only widened: own notes 4 to 5 and table
    // notes 3 to 6 give 3 to 6. A pair of zeros from the table changes nothing. Without own
    // references the table's result is taken as it is.
    if (firstNoteId != 0) {
      if (first != 0 && last != 0) {
        if (first < firstNoteId) firstNoteId = first;
        if (last > lastNoteId) lastNoteId = last;
      }
      noteAnchorBottom = LineBottom(*this);
    } else {
      firstNoteId = first;
      lastNoteId = last;
      noteAnchorBottom = from;
      node->flags |= kNodeHoldsFootnoteRef;
    }
  }
  NoteMarkListDestroy(&marks);
}

// Finds the run of consecutive note numbers that starts at the first mark, and lowers notesFromY
// to the marks it must clear. Returns with the outputs untouched when there are no marks.
void LineLayout::MeasureTableRows(DocFrame* table, NoteMarkList* marks, int32_t* notesFromY, int32_t* first,
                                  int32_t* last) {
  if (!marks || marks->Count() == 0 || !first || !last || !notesFromY) return;
  *first = marks->At(0)->number;
  *last = *first;
  if (marks->At(0)->offset > *notesFromY) *notesFromY = marks->At(0)->offset;
  // Repeated numbers are accepted, a gap ends the run: 3, 3, 4, 6 gives first 3 and last 4.
  for (int32_t i = 1; i < marks->Count(); i++) {
    const int32_t number = marks->At(i)->number;
    if (number != *last && number != *last + 1) break;
    *last = number;
  }
  if (!IsInlineTableFrame(table)) {
    *notesFromY = LineBottom(*this);
    return;
  }
  DocTable* part = table->Table();
  DocTable* firstPart = part ? DocTableFirstPart(engine, part) : nullptr;
  // A table in one piece is done here; the search through earlier rows is only for tables cut into
  // parts.
  if (!firstPart || firstPart == DocTableLastPart(engine, part)) return;
  // A table in several parts: notes of the first part's rows that are
  // numbered out of order send the layout back over the text between.
  int32_t at = 1;
  while (at < marks->Count() && (marks->At(at)->number == *last || marks->At(at)->number == *last + 1)) at++;
  // CollectRowBreaks can raise last, and then marks that stood behind a gap join the run. With
  // marks 3 and 5 here and note 4 found before the line, last goes from 3 to 4 and the loop below
  // takes it on to 5.
  NoteMarkList earlier;
  NoteMarkListInit(&earlier);
  DocTableCollectNoteMarks(firstPart, engine, table, &earlier);
  CollectRowBreaks(&earlier, first, last);
  NoteMarkListDestroy(&earlier);
  for (; at < marks->Count(); at++) {
    const int32_t number = marks->At(at)->number;
    if (number != *last && number != *last + 1) break;
    *last = number;
    if (marks->At(at)->offset > *notesFromY) *notesFromY = marks->At(at)->offset;
  }
}

// Compares each mark's number with its place in the text. A higher number that stands before the
// line extends the range; a lower number that stands after it means the order is broken.
void LineLayout::CollectRowBreaks(NoteMarkList* marks, int32_t* first, int32_t* last) {
  if (!marks || !first || !last) return;
  for (int32_t i = 0; i < marks->Count(); i++) {
    const NoteMark* mark = marks->At(i);
    const int32_t where = CompareAnchor(mark->node);
    if (mark->number < *first && where == 1) {
      DocFrame* markFrame = mark->node ? mark->node->Frame() : nullptr;
      DocPage* markPage = markFrame ? markFrame->page : nullptr;
      // Flags every node after the line up to and including the first one of the mark's page, so
      // the text between is laid out again. If that page is not found, the flags run to the end of
      // the flow. The zeros then tell the caller to place no notes from this table.
      DocNode* stop = markPage ? markPage->FirstNode() : nullptr;
      for (DocNode* n = node->NextInFlow(); n; n = n->NextInFlow()) {
        n->flags |= kNodeNeedsLayout;
        if (n == stop) break;
      }
      *first = *last = 0;
      return;
    }
    if (mark->number > *last && where == -1) *last = mark->number;
  }
}

// Answers 1 when the other node comes after this line, -1 when it comes before, and 0 when it is
// the same place or cannot be compared. Pages decide first, then the order of top-level frames,
// then the order of nodes.
int LineLayout::CompareAnchor(DocNode* other) {
  DocFrame* otherTop = TopFrame(other);
  DocPage* otherPage = otherTop ? otherTop->page : nullptr;
  if (!otherPage || !page) return 0;
  if (otherPage->pageNumber > page->pageNumber) return 1;
  if (otherPage->pageNumber < page->pageNumber) return -1;
  DocFrame* lineTop = TopFrame(node);
  if (otherTop != lineTop) {
    DocFrameList* list = lineTop ? lineTop->owner : nullptr;
    if (!list || otherTop->owner != list) return 0;
    // Whichever of the two frames the list reaches first is the earlier one.
    for (DocFrame* f = list->First(); f; f = list->Next(f)) {
      if (f == otherTop) return -1;
      if (f == lineTop) return 1;
    }
    return 0;
  }
  // The other node's ancestor in the line's frame.
  DocNode* a = other;
  // A node inside a nested frame is replaced by the node that frame is anchored in, level by
  // level, until it shares the line's node list. Ending at the line itself means the other node
  // stands inside this line.
  for (int32_t depth = 0; a && a->owner != node->owner && depth < 64; depth++) {
    DocFrame* f = a->Frame();
    a = f ? f->anchorNode : nullptr;
  }
  if (!a || a == node) return 0;
  for (DocNode* n = node->NextInFlow(); n && n->owner == node->owner; n = n->NextInFlow())
    if (n == a) return 1;
  // Not found among the nodes that follow in the same list, so it stands before the line.
  return -1;
}

namespace {

// The index must be a valid cell index; it is not checked here. Null unless the cell anchors an
// in-line frame that has a table.
DocFrame* InlineTableAt(DocEngine* engine, const DocNode* node, int32_t i) {
  const DocCell* c = node->CellAt(i);
  if (DocCellKind(c) != kCellAnchor) return nullptr;
  DocFrame* f = DocCellAnchorFrame(c, engine);
  return IsInlineTableFrame(f) && f->Table() ? f : nullptr;
}

// The same bits that CollectLineFlags writes as join marks: 0x200 for a table continued from
// before, 0x400 for one that goes on after.
constexpr uint32_t kJoinContinuesBit = 0x2 << 8;
constexpr uint32_t kJoinContinuedBit = 0x4 << 8;

}  // namespace

// Cuts a table at the bottom of the room and moves the rest to the next node. Positioned tables
// are passed over; the first other in-line table settles the answer, and later ones are not tried
// in this call.
int LineLayout::SplitInlineTable(int32_t, int mode) {
  if (!node || !frame || frame->kind == kFrameCell) return 0;
  // limit counts from the frame's top while table rectangles use page coordinates, so the top is
  // added for the comparison with the cut.
  const int32_t bottomLimit = vertical ? frame->rect.bottom : WrapAdd(frameRect.top, limit);
  for (int32_t i = 0; i < node->CellCount(); i++) {
    DocFrame* f = InlineTableAt(engine, node, i);
    if (!f) continue;
    if (page && f->page != page) f->SetPage(page, kSetPageAll);
    f->anchorNode = node;
    f->anchorIndex = uint16_t(i);
    DocTable* table = f->Table();
    if (table->RowCount() == 0) {
      // A part left without rows goes; a node holding nothing else stays
      // (its line is being built) with a table of no height.
      if (node->CellCount() > 1) DocTableRemoveAnchor(engine, node, i, table);
      return 0;
    }
    if ((table->tableFlags & kTablePlacementMask) == kTablePositioned) continue;
    if (!vertical) {
      // The table has to stand at the line's own top before the cut is looked for, or rows would
      // be judged by their place from an earlier pass. Rows and frame rectangle are moved
      // separately.
      const int32_t dy = WrapSub(WrapAdd(WrapAdd(frameRect.top, y), f->padTop), f->rect.top);
      if (dy != 0) {
        DocTableMoveFrameRows(engine, page, f, 0, dy);
        f->rect.top = WrapAdd(f->rect.top, dy);
        f->rect.bottom = WrapAdd(f->rect.bottom, dy);
      }
    }
    int32_t cut = WrapSub(bottomLimit, f->padBottom);
    int32_t index = -1;
    // Both cut and index can be changed by the search, and the table returned need not be f, so
    // the steps below work with t and its own table.
    DocFrame* t = DocTableFindSplittable(this, engine, node->cells, &cut, &index, mode, 1);
    // A table that ends above the cut needs no split, except in the mode that splits at the first
    // row. Frames other than columns do not split.
    if (!t || (t->rect.bottom <= cut && mode != kSplitFirstRow) || frame->kind != kFrameColumn) return 0;
    DocTable* cutTable = t->Table();
    DocNode* next = node->NextInFlow();
    DocFrame* part = next ? next->FirstTable(engine, 1) : nullptr;
    // Parts of one table share its id. If the next node already starts with a part of this table,
    // the rows go there instead of into a second part, and its width is made to match.
    if (part && part->Table() && part->Table()->id == cutTable->id && part != t) {
      const int32_t w = t->Width(0, 0);
      if (part->Width(0, 0) != w) part->rect.right = WrapAdd(part->rect.left, w);
      if (DocPage* p = next->Page()) part->SetPage(p, kSetPageAll);
      if (index + 1 < node->CellCount()) {
        DocNodeMoveTableCellToFront(engine, next, cutTable->id);
        node->SplitAt(index + 1, next);
      }
    } else {
      EngineRect r = {t->rect.left, 0, t->rect.right, 0};
      part = DocTableNewTableFrame(engine, page, t, cutTable->id, &r, 0, 0, cutTable->headingRows);
      if (!part) return 0;
      part->flags |= kFrameTableTaken;
      // Until it is anchored the new frame belongs to this function, so a failure has to delete
      // it.
      if (!DocTableAnchorContinuation(engine, node, part, index + 1)) {
        delete part;
        return 0;
      }
    }
    node->flags |= kJoinContinuedBit;
    const int moved = DocTableSplitToNext(this, engine, frame, t, part, cut, mode);
    DocTable* partTable = part->Table();
    if (moved && DocTableHasContent(engine, partTable)) {
      // Read again, as anchoring a new part or splitting the node can have changed what follows.
      next = node->NextInFlow();
      if (!next) return 0;
      next->flags |= kNodeNeedsLayout | kJoinContinuesBit;
      // Tells Finish not to pull text back once, since that would undo this split.
      nextHandled = 1;
      if (DocPage* p = next->Page()) part->SetPage(p, kSetPageAll);
      DocCursor& cursor = engine->cursor;
      // A cursor behind the table goes with the text that left this line.
      if (cursor.node == node && cursor.index > index)
        cursor.SetPosition(next, 1, kCursorKeepMode, cursor.cursorSpare, 0);
      return 1;
    }
    if (!moved && DocTableHasContent(engine, partTable)) return 1;
    // The empty part goes again.
    for (DocNode* n = node->NextInFlow(); n; n = n == node ? nullptr : n->PrevInFlow()) {
      // Looks in the next node first, then back as far as this one, for the anchor cell whose code
      // is the part's id in 16 bits.
      bool found = false;
      for (int32_t k = 0; k < n->CellCount() && !found; k++)
        if (DocCellKind(n->CellAt(k)) == kCellAnchor && n->CellAt(k)->code == uint16_t(part->id)) {
          DocTableRemoveAnchor(engine, n, k, partTable);
          found = true;
        }
      if (found || n == node) break;
    }
    return moved ? 1 : 0;
  }
  return 0;
}

// The reverse of SplitInlineTable: fetches rows back from the table's next part when this line has
// room. Answers 0 without a table that continues, 1 when done, otherwise what DocTableCanPullBack
// said.
int LineLayout::FitTrailingTable(int32_t room, int32_t spacing) {
  if (!node || !frame || frame->kind == kFrameCell) return 0;
  const int32_t last = node->CellCount() - 1;
  int32_t at = last;
  // The table may stand before the line's paragraph end.
  if (at > 0 && DocCellKind(node->CellAt(at)) != kCellAnchor) at--;
  DocFrame* f = at >= 0 ? InlineTableAt(engine, node, at) : nullptr;
  if (!f) return 0;
  DocFrame* nextFrame = DocTableContinuationAfter(engine, f, node);
  if (!nextFrame) return 0;
  if (page && f->page != page) f->SetPage(page, kSetPageAll);
  f->anchorNode = node;
  f->anchorIndex = uint16_t(at);
  DocTable* table = f->Table();
  DocTable* next = nextFrame->Table();
  const int32_t height = f->Height(1, 0);
  const int32_t free = WrapSub(limit, y);
  // Asks for more than room when the table leaves it. With 4000 free, height 2500, spacing 100 and
  // room 1000, 2600 is below 3000, so 1500 is asked; at height 2950 it stays 1000. The sums are
  // 64-bit so that they cannot overflow.
  const int32_t asked = int64_t(height) + spacing < int64_t(free) - room ? WrapSub(free, height) : room;
  const int answer = DocTableCanPullBack(engine, table, next, asked);
  if (answer != kPullBack) return answer;
  if (next->RowCount() == 0) return 1;
  DocNode* partNode = nextFrame->anchorNode;
  DocTablePullBackRows(engine, table, next->RowAt(0));
  if (partNode) {
    // If the part that gave up rows went on further, this line's table now does so too. That
    // part's node must be laid out again, as its rows changed.
    node->flags |= partNode->flags & kJoinContinuedBit;
    partNode->flags |= kNodeNeedsLayout;
  }
  // The emptied part goes; one that kept a row (none should) stays.
  if (next->RowCount() == 0 && partNode && partNode->owner) {
    // A node that held only the part goes as a whole, and the frame handed back is deleted here.
    // The node behind it is read first, because the link is lost with the removal. A node with
    // other cells loses just the anchor.
    if (partNode->CellCount() == 1) {
      DocNode* after = partNode->NextInFlow();
      DocFrame* gone = DocTableRemoveAnchorNode(engine, partNode, table, 0);
      DocFrameDelete(gone);
      if (after) DocNodeMoveTableCellToFront(engine, after, table->id);
    } else {
      DocTableRemoveAnchor(engine, partNode, -1, next);
    }
  }
  return 1;
}

// Acts only in column frames. Empty nodes are deleted first, so that what follows the break is
// real text or nothing.
void LineLayout::HandleBreakCell(DocCell* breakCell) {
  if (!breakCell || frame->kind != kFrameColumn) return;
  DocEngineDeleteEmptyNodes(engine, node, 0);
  if (IsWebKind(engine) || !page) return;
  DocNode* next = node->NextInFlow();
  if (!next) {
    bool settled = true;
    // Later pages are dropped only if every earlier line on this page is laid out, since an
    // unfinished one may still push text onward. On page 3 the drop starts at page 4.
    for (DocNode* n = node->PrevInFlow(); n && settled; n = n->PrevInFlow()) {
      DocFrame* f = n->Frame();
      if (!f || f->page != page) break;
      settled = n->baseLine != kNotLaidOut && !(n->flags & kNodeNeedsLayout);
    }
    if (settled) DocEngineDropPagesFrom(engine, page->pageNumber + 1);
    return;
  }
  DocFrame* nextFrame = next->Frame();
  if (DocCellIsPageBreak(breakCell)) {
    if (!nextFrame || nextFrame->page != page) {
      DocEngineDropPagesFrom(engine, page->pageNumber + 1);
      return;
    }
    // Notes referenced from the text that is about to move must leave this page before it does. A
    // note id of 0 means there are none.
    if (engine->footnotesOn)
      if (int32_t note = DocEngineFirstNoteRef(engine, frame, next))
        DocEngineRemoveNoteContent(engine, page, frame, node, note);
    DocEngineMoveToNewPage(engine, page, nextFrame, next);
    return;
  }
  // Text that already stands in another node list than the break has left this column and needs no
  // move.
  if (DocCellIsColumnBreak(breakCell) && next->owner == node->owner) {
    if (engine->footnotesOn)
      if (int32_t note = DocEngineFirstNoteRef(engine, frame, next))
        DocEngineRemoveNoteContent(engine, page, frame, node, note);
    DocEngineMoveToNextColumn(engine, page, frame, next);
  }
}

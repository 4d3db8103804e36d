// Anchored frames: their place from the anchor, and moving them with the
// text and the frames that hold them.
#include "richtext/layout/anchored_frames.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/layout/frame_grow.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/ops/paragraph.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

// Either of the two bits makes a frame floating.
constexpr uint32_t kFloating = 0x300;
constexpr uint32_t kWrapKindMask = 0x30;
constexpr int kWrapKindShift = 4;
// Compared after masking and shifting, so it stands for 0x20 in flags.
constexpr uint32_t kWrapTopAndBottom = 2;
// The alignment sits in bits 10 and 11: 0x400 is left, 0x800 is right. Other values leave x to the
// frame's offset.
constexpr int kHAlignShift = 10;
constexpr uint32_t kHAlignMask = 3;
constexpr uint32_t kHAlignLeft = 1;
constexpr uint32_t kHAlignRight = 2;
// Frames anchored in frames anchored in text: documents may nest (or loop)
// without end, so moves and relayouts go this deep at most.
constexpr int32_t kMaxAnchorDepth = 32;

bool IsFloating(const DocFrame* f) { return (f->flags & kFloating) != 0; }

bool HasValidPositions(const DocNode* n) {
  return n->baseLine != kNotLaidOut && (n->flags & kNodeCellXValid) && !(n->flags & kNodeNeedsLayout);
}

// Declared ahead because moving is mutually recursive: MoveBy shifts a frame's text through
// ShiftContent, which calls MoveBy for the objects anchored there. The depth grows by one with
// each nested frame, and that ends a loop of frames anchored in each other.
void MoveBy(DocEngine* engine, DocPage* page, DocFrame* frame, int32_t dx, int32_t dy, int32_t depth);

// Moves the objects anchored in a frame's text. The lines themselves need no change, since
// baseLine counts from the frame's top, whereas an object's rect does not follow by itself.
void ShiftContent(DocEngine* engine, DocFrame* frame, int32_t dx, int32_t dy, int32_t depth) {
  if (!engine || !frame || (dx == 0 && dy == 0) || depth > kMaxAnchorDepth) return;
  DocNodeList* list = frame->NodeList();
  for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n)) {
    // The first line that was not laid out ends the walk; a laid-out line with stale positions is
    // merely skipped.
    if (n->baseLine == kNotLaidOut) break;
    if (!HasValidPositions(n) || !(n->flags & kNodeHoldsAnchor)) continue;
    for (int32_t i = 0; i < n->CellCount(); i++) {
      const DocCell* c = n->CellAt(i);
      if (DocCellKind(c) != kCellAnchor) continue;
      DocFrame* object = DocCellAnchorFrame(c, engine);
      // An object that resolves to the frame itself would be moved a second time.
      if (!object || object == frame) continue;
      if (IsFloating(object)) {
        // Floating objects take the same shift as their holder. Others placed by paragraph are
        // computed afresh from the anchor and moved by the difference, so one already in place
        // gets 0, 0. That reads the holder's rect, which must therefore have its new position by
        // now.
        MoveBy(engine, frame->page, object, dx, dy, depth + 1);
      } else if (object->anchorNode && object->placement == kAnchorParagraph) {
        EngineRect r;
        if (DocEngineAnchoredRect(engine, object->anchorNode, &r, object, 0))
          MoveBy(engine, frame->page, object, r.left - object->rect.left, r.top - object->rect.top, depth + 1);
      }
    }
  }
}

void ShiftList(DocEngine* engine, DocPage* page, DocFrameList* list, int32_t dx, int32_t dy, int32_t depth) {
  // A zero shift returns before the walk, so the frames are not given the page either.
  if (!list || (dx == 0 && dy == 0)) return;
  for (DocFrame* f = list->First(); f; f = list->Next(f)) MoveBy(engine, page, f, dx, dy, depth + 1);
}

// Moves a frame and what it contains: its child frames, else its table's cells, else the objects
// in its text. A null page leaves the frame on its current one.
void MoveBy(DocEngine* engine, DocPage* page, DocFrame* frame, int32_t dx, int32_t dy, int32_t depth) {
  if (!frame || depth > kMaxAnchorDepth) return;
  // Comes before the content is shifted, because ShiftContent hands frame->page on to the anchored
  // objects.
  if (page && frame->page != page) frame->SetPage(page, kSetPageAll);
  frame->rect.left = WrapAdd(frame->rect.left, dx);
  frame->rect.right = WrapAdd(frame->rect.right, dx);
  frame->rect.top = WrapAdd(frame->rect.top, dy);
  frame->rect.bottom = WrapAdd(frame->rect.bottom, dy);
  if (DocFrameList* children = frame->ChildList()) {
    ShiftList(engine, page, children, dx, dy, depth);
  } else if (DocTable* table = frame->Table()) {
    for (int32_t r = 0; r < table->RowCount(); r++) {
      DocTableRow* row = table->RowAt(r);
      for (int32_t i = 0; row && i < row->cells.Size(); i++)
        if (DocTableCell* cell = row->CellAt(i))
          if (cell->frame && cell->frame != frame) MoveBy(engine, page, cell->frame, dx, dy, depth + 1);
    }
  } else if (frame->NodeList()) {
    ShiftContent(engine, frame, dx, dy, depth);
  }
}

// Searches a frame list for the anchor of id; found: 1.
int FindInList(DocEngine* engine, const DocFrameList* list, int32_t id, AnchorPosition* out, uint32_t flags,
               int32_t depth);

// Searches depth first and stops at the first match. A result of 1 does not promise a position: a
// match on the frame's own id leaves out untouched, so callers have to test the node.
int FindInFrame(DocEngine* engine, DocFrame* f, int32_t id, AnchorPosition* out, uint32_t flags, int32_t depth) {
  if (depth > kMaxAnchorDepth) return 0;
  if ((flags & kFindFrameItself) && f->id == id) return 1;
  if (DocFrameList* children = f->ChildList()) {
    // The position found below a child list is passed up under kFindFrameItself; without that flag
    // the caller learns just that the anchor exists.
    AnchorPosition inner = {nullptr, 0};
    if (!FindInList(engine, children, id, &inner, flags, depth + 1)) return 0;
    if (flags & kFindFrameItself) *out = inner;
    return 1;
  }
  // A table is searched through its cells' text.
  if (DocTable* table = f->Table()) {
    for (int32_t r = 0; r < table->RowCount(); r++) {
      DocTableRow* row = table->RowAt(r);
      for (int32_t i = 0; row && i < row->cells.Size(); i++)
        if (DocTableCell* cell = row->CellAt(i))
          if (cell->frame && cell->frame != f && FindInFrame(engine, cell->frame, id, out, flags, depth + 1))
            return 1;
    }
    return 0;
  }
  DocNodeList* nodes = f->NodeList();
  for (DocNode* n = nodes ? nodes->First() : nullptr; n; n = nodes->Next(n)) {
    if (!n->NeedsScan()) continue;
    for (int32_t i = 0; i < n->CellCount(); i++) {
      const DocCell* c = n->CellAt(i);
      if (DocCellKind(c) != kCellAnchor) continue;
      // Anchor codes are compared in 16 bits, so the low half of id decides here, while the test
      // on the frame itself uses the whole id.
      if (c->code == uint16_t(id)) {
        *out = {n, i};
        return 1;
      }
      DocFrame* object = DocCellAnchorFrame(c, engine);
      // The object's own text may hold the anchor, so the search goes into it before the next
      // cell.
      if (object && object != f && FindInFrame(engine, object, id, out, flags, depth + 1)) return 1;
    }
  }
  return 0;
}

int FindInList(DocEngine* engine, const DocFrameList* list, int32_t id, AnchorPosition* out, uint32_t flags,
               int32_t depth) {
  for (DocFrame* f = list ? list->First() : nullptr; f; f = list->Next(f))
    if (FindInFrame(engine, f, id, out, flags, depth)) return 1;
  return 0;
}

}  // namespace

// Clears position before searching, so a miss leaves a null node. Without kFindInColumns nothing
// is searched and the result is 0.
int DocEngineFindAnchor(DocEngine* engine, int32_t id, AnchorPosition* position, uint32_t flags) {
  if (!engine || !position) return 0;
  *position = {nullptr, 0};
  DocPageList* lists[2] = {engine->pages, nullptr};
  // The reader's pages are searched second, and left out when they are the same list or when
  // either flag limits the search to engine->pages.
  if (!(flags & (kFindOnlyLaidOut | kFindLaidOutList)) && engine->readerPages != engine->pages)
    lists[1] = engine->readerPages;
  if (!(flags & kFindInColumns)) return 0;
  for (DocPageList* list : lists)
    for (int32_t p = 1; list && p <= list->PageCount(); p++)
      if (DocPage* page = list->PageAt(p))
        if (FindInList(engine, page->flowFrames, id, position, flags, 0)) return 1;
  return 0;
}

// Looks the frame's anchor up again and stores the node and cell index in the frame. On failure
// the old anchor stays as it was.
int DocEngineFindFrameAnchor(DocEngine* engine, DocFrame* frame) {
  if (!engine || !frame || !IsFloating(frame)) return 0;
  AnchorPosition at = {nullptr, 0};
  // The frame's own page is tried first, which spares a walk through the whole document when the
  // anchor is still there.
  int found = frame->page && FindInList(engine, frame->page->flowFrames, frame->id, &at, kFindOnPage, 0);
  if (!found) found = DocEngineFindAnchor(engine, frame->id, &at, kFindEverywhere);
  // A match can come without a node, and then there is nothing to store.
  if (!found || !at.node) return 0;
  frame->anchorNode = at.node;
  frame->anchorIndex = uint16_t(at.index);
  return 1;
}

// Computes where the frame belongs without moving it; the caller applies the result. When the
// place cannot be worked out the result is 0 and out holds the frame's current rect, or an empty
// one for a null frame.
int DocEngineAnchoredRect(DocEngine* engine, DocNode* node, EngineRect* out, DocFrame* frame, int withPadding) {
  (void)engine;
  if (!out) return 0;
  if (!frame) {
    RectSet(out, 0, 0, 0, 0);
    return 0;
  }
  *out = frame->rect;
  DocFrame* holder = node ? node->Frame() : nullptr;
  // The page of the frame holding the anchor goes before frame->page, which serves when there is
  // no node or holder.
  DocPage* page = holder ? holder->page : frame->page;
  int32_t x = 0, y = 0;
  switch (frame->placement) {
    case kAnchorPage:
      x = frame->offsetX;
      y = frame->offsetY;
      break;
    case kAnchorMargins:
      if (!page) return 0;
      x = WrapAdd(page->setup.leftMargin, frame->offsetX);
      y = WrapAdd(page->setup.topMargin, frame->offsetY);
      break;
    case kAnchorParagraph: {
      DocNode* top = node ? DocNodeParagraphTopInFrame(node) : nullptr;
      DocFrame* column = top ? top->Frame() : nullptr;
      if (!column) return 0;
      x = WrapAdd(WrapAdd(column->rect.left, column->insets.left), frame->offsetX);
      y = column->rect.top;
      DocNode* prev = column->NodeList()->Prev(top);
      if (prev) {
        // The paragraph's top is taken from the line before when the top line's own figures do not
        // serve, else from the top line itself. With the column at 1000, a previous baseLine of
        // 500 and a gap of 40 give 1540. A top line with baseLine 800, extraDepth 20 and
        // textHeight 200 gives 1000 + 580 = 1580.
        if ((top->flags & kNodeNeedsLayout) || top != node || top->HasWrappedAnchor())
          y = WrapAdd(y, WrapAdd(prev->baseLine, DocEngineNodeGap(engine, prev, 0)));
        else
          y = WrapAdd(y, WrapSub(WrapSub(top->baseLine, top->extraDepth), top->textHeight));
      }
      // Under top-and-bottom wrap an object after a line cannot reach up
      // into that line.
      const uint32_t wrap = (frame->flags & kWrapKindMask) >> kWrapKindShift;
      if (!(prev && frame->offsetY < 0 && wrap == kWrapTopAndBottom)) y = WrapAdd(y, frame->offsetY);
      // An alignment replaces the x made from inset and offset. In a column from 500 to 5500, a
      // right-aligned frame 1200 wide starts at 4300.
      const uint32_t align = (frame->flags >> kHAlignShift) & kHAlignMask;
      if (align == kHAlignLeft)
        x = column->rect.left;
      else if (align == kHAlignRight)
        x = WrapSub(column->rect.right, WrapSub(frame->rect.right, frame->rect.left));
      break;
    }
    default:
      return 0;
  }
  // Width and height are kept, so the result is the frame's rect at another place.
  const int32_t w = WrapSub(frame->rect.right, frame->rect.left), h = WrapSub(frame->rect.bottom, frame->rect.top);
  RectSet(out, x, y, WrapAdd(x, w), WrapAdd(y, h));
  // Padding widens the result beyond the frame's own rect. A caller that moves the frame to the
  // result passes 0, or the frame would drift by the padding.
  if (withPadding) {
    out->left = WrapSub(out->left, frame->padLeft);
    out->top = WrapSub(out->top, frame->padTop);
    out->right = WrapAdd(out->right, frame->padRight);
    out->bottom = WrapAdd(out->bottom, frame->padBottom);
  }
  return 1;
}

// Climbs from a frame through the frames that hold its anchor up to a text column. The node and
// index reported belong to the outermost object: for a picture in a text box, they are the text
// box's anchor in the column. The result is null for a column itself, for a broken chain, or when
// the depth limit is reached.
DocFrame* DocEngineAnchorColumn(DocFrame* frame, DocNode** node, int32_t* index) {
  if (node) *node = nullptr;
  if (index) *index = 0;
  if (!frame || frame->kind == kFrameColumn) return nullptr;
  DocFrame* f = frame;
  for (int32_t depth = 0; f && depth <= kMaxAnchorDepth; depth++) {
    // A cell is not anchored by itself; the climb goes on from the frame of its table.
    if (f->kind == kFrameCell && f->cell && f->cell->row && f->cell->row->table && f->cell->row->table->frame)
      f = f->cell->row->table->frame;
    DocNode* anchor = f->anchorNode;
    DocFrame* holder = anchor ? anchor->Frame() : nullptr;
    if (!holder) return nullptr;
    if (holder->kind == kFrameColumn) {
      if (node) *node = anchor;
      if (index) *index = f->anchorIndex;
      return holder;
    }
    f = holder;
  }
  return nullptr;
}

void DocEngineMoveFrameBy(DocEngine* engine, DocPage* page, DocFrame* frame, int32_t dx, int32_t dy) {
  MoveBy(engine, page, frame, dx, dy, 0);
}

// x and y are the new left and top. Nothing happens when the frame is already there and on the
// page; a change of page alone still goes through MoveBy, with a shift of 0, 0.
void DocEngineMoveFrameTo(DocEngine* engine, DocPage* page, DocFrame* frame, int32_t x, int32_t y) {
  if (!frame) return;
  if (frame->rect.left != x || frame->rect.top != y || (page && frame->page != page))
    MoveBy(engine, page, frame, WrapSub(x, frame->rect.left), WrapSub(y, frame->rect.top), 0);
}

void DocEngineReanchor(DocEngine* engine, DocPage* page, DocFrame* frame) {
  if (!frame || !frame->anchorNode) return;
  // Done before the placement test, so that frames placed by page or margins change page as well,
  // though they are not moved here.
  if (page && frame->page != page) frame->SetPage(page, kSetPageAll);
  if (frame->placement != kAnchorParagraph) return;
  EngineRect r;
  if (DocEngineAnchoredRect(engine, frame->anchorNode, &r, frame, 0)) DocEngineMoveFrameTo(engine, page, frame, r.left, r.top);
}

void DocEngineShiftFramesInList(DocEngine* engine, DocPage* page, DocFrameList* list, int32_t dx, int32_t dy) {
  ShiftList(engine, page, list, dx, dy, 0);
}

// Leaves the frame's own rect alone. It suits a frame whose rect has already been moved, since
// objects placed by paragraph are computed from that rect.
void DocEngineShiftFrameContent(DocEngine* engine, DocFrame* frame, int32_t dx, int32_t dy) {
  ShiftContent(engine, frame, dx, dy, 0);
}

// Lays out the lines around a floating frame's anchor, then repeats this for the frame holding
// them, since that one may float in other text. The climb ends at a holder that does not float,
// such as an ordinary column.
void DocEngineRelayoutAroundFrame(DocEngine* engine, DocFrame* frame, int deferNotes) {
  for (int32_t depth = 0; engine && frame && depth <= kMaxAnchorDepth; depth++) {
    if (!IsFloating(frame) || !frame->anchorNode) return;
    DocNode* anchor = frame->anchorNode;
    DocFrame* holder = anchor->Frame();
    if (!holder) return;
    // A cell's text is laid out with its whole row, and the climb stops there.
    if (holder->kind == kFrameCell) {
      DocEngineRelayoutCellRow(engine, holder, anchor, anchor, 0);
      return;
    }
    // With deferNotes, columns on pages from notesRedoPage onwards are left alone; a notesRedoPage
    // of 0 defers nothing. With 5 set, page 4 is laid out now and page 5 is not.
    if (holder->kind == kFrameColumn && deferNotes && engine->notesRedoPage != 0 && holder->page &&
        holder->page->pageNumber >= engine->notesRedoPage)
      return;
    DocNode* from = anchor;
    // An anchor in the first cell of its line starts the range one line earlier, so that the line
    // before is laid out again too. Without an earlier line the range is the anchor's line alone.
    if (frame->anchorIndex == 0)
      if (DocNode* prev = anchor->PrevInFlow()) from = prev;
    DocEngineLayoutRange(engine, from, anchor);
    frame = holder;
  }
}

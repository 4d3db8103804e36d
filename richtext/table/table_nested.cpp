#include "richtext/table/table_nested.h"

#include <algorithm>

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/content_align.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/table/pointer_list.h"
#include "richtext/table/table_build.h"
#include "richtext/table/table_geometry.h"
#include "richtext/table/table_join.h"
#include "richtext/table/table_measure.h"
#include "richtext/table/table_parts.h"
#include "richtext/table/table_split.h"
#include "richtext/table/table_tracker.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

constexpr uint32_t kFrameAlignBits = 0xC;

DocFrame* TableFrameOf(DocEngine* engine, const DocCell* c) { return DocCellTableFrame(engine, c); }

void CollectLevel(DocEngine* engine, PointerList* out, DocTable* table, int32_t y, int32_t depth) {
  if (!table || !table->frame || depth >= kMaxTableNesting) return;
  const int64_t least = int64_t(table->frame->rect.top) + DocTableFirstRowMinHeight(table);
  if (y < least) return;
  int32_t adjusted = y;
  DocTableAdjustSplitLine(table, engine, &adjusted, int32_t(least), 0, 0);
  if (adjusted < least) return;
  PointerList* level = new PointerList;
  level->Init();
  for (int32_t r = 0; r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    bool below = false;
    for (int32_t c = 0; c < row->cells.Size(); c++) {
      DocTableCell* cell = row->CellAt(c);
      DocFrame* f = cell ? cell->frame : nullptr;
      if (!f) continue;
      if (f->rect.top > y) {
        below = true;
        break;
      }
      if (!(f->rect.top <= y && y < f->rect.bottom)) continue;
      DocNodeList* nodes = f->NodeList();
      int64_t p = f->rect.top;
      for (DocNode* n = nodes ? nodes->First() : nullptr; n;) {
        const int64_t m = int64_t(n->baseLine) + DocEngineNodeGap(engine, n, 1) / 2 + f->rect.top;
        DocFrame* inner = n->CellCount() > 0 ? TableFrameOf(engine, n->FirstCell()) : nullptr;
        if (p < y && y < m && inner && inner->Table() != table) {
          if (DocTableHasContent(engine, inner->Table())) {
            level->Append(inner->Table());
            CollectLevel(engine, out, inner->Table(), y, depth + 1);
            break;
          }
          DocTableRemoveAnchor(engine, n, 0, inner->Table());
          n->flags |= kNodeNeedsLayout;
          continue;
        }
        p = m;
        n = nodes->Next(n);
      }
    }
    if (below) break;
  }
  if (level->Count() > 0) {
    out->Append(level);
  } else {
    level->Destroy();
    delete level;
  }
}

// The next piece of the cut cell that frame is, or null.
DocTableCell* NextPiece(DocEngine* engine, const DocFrame* frame) {
  if (!frame || frame->kind != kFrameCell || !frame->cell) return nullptr;
  return DocTableCellContinuedIn(engine, frame->cell);
}

// The node after n in reading order: the next one in its list, else the
// first node of the nearest later piece of n's cell that holds text.
// Nodes of other cells are never taken, so text stays in its own cell.
DocNode* NodeAfter(DocEngine* engine, DocNode* n) {
  if (DocNode* next = n->owner->Next(n)) return next;
  DocTableCell* piece = NextPiece(engine, n->Frame());
  for (int32_t hops = 0; piece && piece->frame && hops < kMaxTableParts; hops++) {
    if (DocNode* first = piece->frame->FirstNode()) return first;
    piece = NextPiece(engine, piece->frame);
  }
  return nullptr;
}

// The index of the cell of node that anchors frame; -1 when none does.
int32_t AnchorIndexIn(const DocNode* node, const DocFrame* frame) {
  for (int32_t i = 0; node && i < node->CellCount(); i++) {
    const DocCell* c = node->CellAt(i);
    if (DocCellKind(c) == kCellAnchor && c->code == uint16_t(frame->id)) return i;
  }
  return -1;
}

// Moves the nodes from node to the end of its list, in order, to the front
// of piece's text, to be laid out there.
void MoveTailToPiece(DocNode* node, DocTableCell* piece) {
  DocNodeList* from = node->owner;
  DocNodeList* to = piece->frame->NodeList();
  if (!from || !to) return;
  for (DocNode* last = from->Last(); last;) {
    DocNode* prev = last == node ? nullptr : from->Prev(last);
    from->Unlink(last);
    last->flags |= kNodeNeedsLayout;
    to->Prepend(last);
    last = prev;
  }
}

void RemoveEmptyPart(DocEngine* engine, DocFrame* part) {
  DocNode* anchor = part->anchorNode;
  if (!anchor || !anchor->owner) return;
  if (anchor->CellCount() == 1) {
    DocFrameDelete(DocTableRemoveAnchorNode(engine, anchor, nullptr, 0));
  } else {
    DocTableRemoveAnchor(engine, anchor, part->anchorIndex, part->Table());
  }
}

}  // namespace

DocFrame* DocTableFindSplittable(LineLayout* line, DocEngine* engine, DocCellArray* cells, int32_t* y,
                                 int32_t* outIndex, int mode, int withInset) {
  if (!engine || !cells || !y) return nullptr;
  for (int32_t i = 0; i < cells->CellCount(); i++) {
    DocFrame* t = TableFrameOf(engine, cells->CellAt(i));
    if (!t) continue;
    DocTable* table = t->Table();
    if ((table->tableFlags & kTablePlacementMask) == kTablePositioned) return nullptr;
    if (outIndex) *outIndex = i;
    if (mode != kSplitAtLine) return t;
    int32_t d = t->rect.top;
    if (withInset) {
      const int32_t e = WrapAdd(d, DocTableFirstRowMinHeight(table));
      if (e >= *y) return nullptr;
      int32_t probe = *y;
      DocTableAdjustSplitLine(table, engine, &probe, e, 1, 0);
      if (probe >= e) DocTableSplitNestedAt(line, engine, table, probe);
      d = WrapAdd(d, DocTableMinFirstRowHeight(table, engine));
    } else {
      d = WrapAdd(d, DocTableFirstRowMinHeight(table));
    }
    if (*y >= d) {
      DocTableAdjustSplitLine(table, engine, y, d, withInset, 0);
      if (*y >= d && *y < t->rect.bottom) return t;
      return nullptr;
    }
    // A first row that needs more than the whole frame (a row taller than
    // any page) would move on from page to page without end: at the top of
    // its frame it is cut where the frame ends.
    DocNode* anchor = t->anchorNode;
    if (withInset && anchor && anchor->owner && anchor->owner->First() == anchor && *y > t->rect.top &&
        *y < t->rect.bottom)
      return t;
    return nullptr;
  }
  return nullptr;
}

void DocTableCollectNestedAt(DocEngine* engine, PointerList* out, DocTable* table, int32_t y) {
  if (engine && out) CollectLevel(engine, out, table, y, 0);
}

int32_t DocTableNestedSplitOffset(DocEngine* engine, DocFrame* frame, DocFrame* host, int32_t y) {
  for (int32_t depth = 0; frame && host && host->kind == kFrameCell && depth < kMaxTableNesting; depth++) {
    y = WrapSub(WrapSub(y, frame->padBottom), host->insets.bottom);
    DocTable* outer = host->cell && host->cell->row ? host->cell->row->table : nullptr;
    frame = outer ? outer->frame : nullptr;
    DocNode* anchor = frame ? frame->anchorNode : nullptr;
    host = anchor ? anchor->Frame() : nullptr;
  }
  (void)engine;
  return y;
}

void DocTableSplitNestedAt(LineLayout* line, DocEngine* engine, DocTable* table, int32_t y) {
  PointerList levels;
  levels.Init();
  DocTableCollectNestedAt(engine, &levels, table, y);
  for (int32_t l = 0; l < levels.Count(); l++) {
    PointerList* level = levels.At<PointerList>(l);
    for (int32_t i = 0; i < level->Count(); i++) {
      DocTable* s = level->At<DocTable>(i);
      DocNode* anchor = s->frame ? s->frame->anchorNode : nullptr;
      DocFrame* d = anchor && anchor->owner ? anchor->Frame() : nullptr;
      if (!d) break;
      const uint32_t align = d->flags & kFrameAlignBits;
      if (align) DocFrameAlignContentToTop(engine, d, 1);
      const int32_t at = DocTableNestedSplitOffset(engine, s->frame, d, y);
      const int done = DocTableSplitNested(line, engine, s, at);
      if (align && !done) DocFrameAlignContent(engine, d);
    }
  }
  for (int32_t l = 0; l < levels.Count(); l++) {
    PointerList* level = levels.At<PointerList>(l);
    level->Destroy();
    delete level;
  }
  levels.Destroy();
}

int DocTableSplitNested(LineLayout* line, DocEngine* engine, DocTable* table, int32_t y) {
  DocFrame* frame = table ? table->frame : nullptr;
  DocNode* n = frame ? frame->anchorNode : nullptr;
  if (!engine || !n || !n->owner || !n->cells) return 0;
  int32_t at = y, index = -1;
  DocFrame* r = DocTableFindSplittable(line, engine, n->cells, &at, &index, kSplitAtLine, 0);
  if (!r || at >= r->rect.bottom) return 0;
  DocFrame* holder = n->Frame();
  if (!holder) return 0;
  DocNode* after = NodeAfter(engine, n);
  // A cell cut before whose next piece is still empty: the text that
  // follows comes to the front of that piece, where the later part of the
  // nested table belongs.
  if (after && after->owner != n->owner) {
    DocTableCell* piece = NextPiece(engine, holder);
    if (piece && piece->frame && piece->frame->NodeList() && !piece->frame->FirstNode()) {
      after->owner->Unlink(after);
      after->flags |= kNodeNeedsLayout;
      piece->frame->NodeList()->Prepend(after);
    }
  }
  DocFrame* later = after ? after->FirstTable(engine, 1) : nullptr;
  bool made = false;
  if (!later || !later->Table() || later->Table()->id != r->Table()->id) {
    made = true;
    EngineRect rect = {r->rect.left, 0, r->rect.right, 0};
    later = DocTableNewTableFrame(engine, r->page, r, r->Table()->id, &rect, 0, 0, r->Table()->headingRows);
    if (!later) return 0;
    later->flags |= kFrameTableTaken;
    if (!DocTableAnchorContinuation(engine, n, later, index + 1)) {
      delete later;
      return 0;
    }
  }
  if (!DocTableSplitToNext(line, engine, holder, r, later, at, kSplitAtLine)) {
    // A part made for nothing goes again: left behind, each try would add
    // one more to the cell's text.
    if (made && later->Table()->RowCount() == 0) RemoveEmptyPart(engine, later);
    return 0;
  }
  if (later->Table()->RowCount() == 0) {
    // The cut was absorbed: nothing moved on.
    if (made) RemoveEmptyPart(engine, later);
    return 0;
  }
  DocTableMergeSplitCells(later->Table(), engine);
  after = NodeAfter(engine, n);
  const int32_t anchorAt = AnchorIndexIn(after, later);
  if (anchorAt >= 0) {
    later->anchorNode = after;
    later->anchorIndex = uint16_t(anchorAt);
  }
  // The later part and what follows it in the cell belong to the cell's
  // next piece when there is one: left here they would stand below the cut.
  DocTableCell* piece = after && after->owner == n->owner ? NextPiece(engine, holder) : nullptr;
  if (piece && piece->frame && piece->frame->NodeList()) {
    MoveTailToPiece(after, piece);
    if (DocPage* p = piece->frame->page) later->SetPage(p, kSetPageAll);
  }
  const uint32_t align = holder->flags & kFrameAlignBits;
  holder->flags &= ~kFrameAlignBits;
  DocTableRelayoutCellText(engine, holder);
  holder->flags |= align;
  if (holder->kind == kFrameCell && holder->cell) DocTableCellRefit(engine, holder->cell);
  // The cell now holding the later part is laid out and refitted, and the
  // line of its table laid out again.
  DocNode* partAnchor = later->anchorNode;
  DocFrame* partHolder = partAnchor && partAnchor->owner ? partAnchor->Frame() : nullptr;
  if (partHolder && partHolder != holder && partHolder->kind == kFrameCell && partHolder->cell) {
    DocTableRelayoutCellText(engine, partHolder);
    DocTableCellRefit(engine, partHolder->cell);
    DocTable* outer = partHolder->cell->row ? partHolder->cell->row->table : nullptr;
    DocNode* outerAnchor = outer && outer->frame ? outer->frame->anchorNode : nullptr;
    if (outerAnchor && outerAnchor->owner) outerAnchor->flags |= kNodeNeedsLayout;
  }
  return 1;
}

/*
 * Holds the frame tree of a document: creating, copying, linking, measuring and deleting frames,
 * and following text from one frame to the next. A frame's kind decides what its untyped content
 * pointer is, so kind and content have to change together. Containers hold frame lists, tables
 * hold cells with frames, and text holds cells that anchor further frames by id. Because that
 * nesting can be deep, several walks use an explicit stack or climb through list owners instead of
 * recursing. Content and outline have one owner each, so copies must replace the pointers that
 * CopyFrom shares.
 */
#include "richtext/tree/doc_frame.h"

#include "autoshapes/auto_shape.h"
#include "richtext/draw/frame_elements.h"
#include "richtext/draw/freeform.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

constexpr int32_t kBorderAllowance = 100;

// Callers rely on this before descending: it guarantees a list that exists and has a first child.
bool HasContainerContent(const DocFrame* f) {
  return f->kind == kFrameContainer && f->content && !f->ChildList()->IsEmpty();
}

// content is untyped, so kind picks the destructor that runs. It must still be the kind the
// content was made for.
void DeleteContent(uint8_t kind, void* content) {
  if (!content) return;
  if (kind == kFrameContainer)
    delete static_cast<DocFrameList*>(content);
  else if (DocFrameIsText(kind))
    delete static_cast<DocNodeList*>(content);
  else if (DocFrameIsDrawing(kind))
    delete static_cast<DrawElement*>(content);
  else if (kind == kFrameTable)
    delete static_cast<DocTable*>(content);
}

// Wires a list that becomes a frame's content to the frame.
void AdoptContent(DocFrame* frame, void* content) {
  if (!content) return;
  if (frame->kind == kFrameContainer) {
    DocFrameList* list = static_cast<DocFrameList*>(content);
    list->owner = frame;
    list->ownerKind = kListOwnerFrame;
  } else if (DocFrameIsText(frame->kind)) {
    static_cast<DocNodeList*>(content)->ownerFrame = frame;
  } else if (frame->kind == kFrameTable) {
    static_cast<DocTable*>(content)->frame = frame;
  }
}

// True when list lies inside frame's subtree (or is frame's own child list).
bool ListInside(const DocFrameList* list, const DocFrame* frame) {
  for (const DocFrameList* l = list; l;) {
    const DocFrame* ownerFrame = l->OwnerFrame();
    if (!ownerFrame) return false;
    if (ownerFrame == frame) return true;
    l = ownerFrame->owner;
  }
  return false;
}

void UniteInto(EngineRect* acc, bool* has, const EngineRect* r) {
  // Until the first rectangle arrives *acc may hold nothing usable, so it is overwritten rather
  // than united.
  if (!*has) {
    *acc = *r;
    *has = true;
  } else {
    EngineRect u;
    RectUnion(&u, acc, r);
    *acc = u;
  }
}

// The result covers at least the frame's own rectangle, then grows by one unit at the right and
// bottom: 0,0,10,10 becomes 0,0,11,11.
void FinishDrawn(const DocFrame* f, EngineRect* r) {
  EngineRect u;
  RectUnion(&u, r, &f->rect);
  *r = u;
  r->right = WrapAdd(r->right, 1);
  r->bottom = WrapAdd(r->bottom, 1);
}

// What a frame other than a container covers when drawn.
void LeafDrawnBounds(const DocFrame* f, EngineRect* out) {
  *out = f->rect;
  uint8_t k = f->kind;
  bool shadowed = k == kFrameColumn || k == kFrameTextBox || k == kFrameNoteArea || k == kFrameHeader ||
                  k == kFrameFooter;
  if (shadowed && f->outline && f->outline->effect) {
    // A shadow extends the side it falls on. With left 100, right 200 and an X offset of -30, left
    // becomes 70 and right stays at 200.
    const ShadowAttr* s = f->outline->effect;
    if (s->shadowOffsetX < 0) out->left = WrapAdd(out->left, s->shadowOffsetX);
    if (s->shadowOffsetX > 0) out->right = WrapAdd(out->right, s->shadowOffsetX);
    if (s->shadowOffsetY < 0) out->top = WrapAdd(out->top, s->shadowOffsetY);
    if (s->shadowOffsetY > 0) out->bottom = WrapAdd(out->bottom, s->shadowOffsetY);
  } else if (DocFrameIsDrawing(k) && f->content) {
    f->Element()->InflateBounds(out);
  }
  FinishDrawn(f, out);
}

// One container being measured: child is the next one to add, and acc has meaning once has is
// true.
struct BoundsLevel {
  const DocFrame* container;
  const DocFrame* child;
  EngineRect acc;
  bool has;
};

// A container's drawn bounds: its children's drawn bounds at any depth
// (walked with a stack of our own, not the call stack) and its rectangle.
void ContainerDrawnBounds(const DocFrame* root, EngineRect* out) {
  DynArray stack;
  stack.Init();
  // Fetched anew after each push or pop, because a resize can move the levels and leave an older
  // reference dangling.
  auto top = [&]() -> BoundsLevel& { return stack.Item<BoundsLevel>(stack.Count<BoundsLevel>() - 1); };
  auto push = [&](const DocFrame* c) {
    int32_t used = stack.Size();
    if (!stack.Resize(used + int32_t(sizeof(BoundsLevel)))) return false;
    BoundsLevel& level = top();
    level.container = c;
    level.child = c->ChildList()->First();
    level.has = false;
    return true;
  };
  if (!HasContainerContent(root) || !push(root)) {
    *out = root->rect;
    FinishDrawn(root, out);
    stack.Destroy();
    return;
  }
  for (;;) {
    BoundsLevel& level = top();
    // The container's children are done. Its bounds are copied out before the level is popped,
    // then added to the parent, whose child pointer still names this container and can now move
    // on.
    if (!level.child) {
      EngineRect r = level.has ? level.acc : level.container->rect;
      FinishDrawn(level.container, &r);
      stack.Resize(stack.Size() - int32_t(sizeof(BoundsLevel)));
      if (stack.Count<BoundsLevel>() == 0) {
        *out = r;
        break;
      }
      BoundsLevel& parent = top();
      UniteInto(&parent.acc, &parent.has, &r);
      parent.child = parent.container->ChildList()->Next(parent.child);
      continue;
    }
    const DocFrame* child = level.child;
    if (HasContainerContent(child)) {
      if (push(child)) continue;
    }
    EngineRect r;
    // A container gets here when it has no children or the stack could not grow; its own rectangle
    // is used.
    if (child->kind == kFrameContainer) {
      r = child->rect;
      FinishDrawn(child, &r);
    } else {
      LeafDrawnBounds(child, &r);
    }
    UniteInto(&level.acc, &level.has, &r);
    level.child = level.container->ChildList()->Next(child);
  }
  stack.Destroy();
}

}  // namespace

// Steps through a subtree in order, parent before children. With descend false, what lies below f
// is passed over. Climbing stops at root, so root's own siblings are not visited, and null marks
// the end.
DocFrame* DocFrameNextInSubtree(DocFrame* f, const DocFrame* root, bool descend) {
  if (descend && HasContainerContent(f)) return f->ChildList()->First();
  while (f != root) {
    DocFrameList* list = f->owner;
    if (!list) return nullptr;
    if (DocFrame* n = list->Next(f)) return n;
    f = list->OwnerFrame();
    if (!f) return nullptr;
  }
  return nullptr;
}

bool DocFrameIsText(uint8_t kind) {
  return kind == kFrameColumn || kind == kFrameTextBox || kind == kFrameCell || kind == kFrameNoteArea ||
         kind == kFrameHeader || kind == kFrameFooter;
}

// The range test relies on the order of the kind values: a kind numbered between kFrameRect and
// kFrameArc counts as a drawing.
bool DocFrameIsDrawing(uint8_t kind) { return kind == kFrameLine || (kind >= kFrameRect && kind <= kFrameArc); }

// A frame linked to itself is in no list. The id comes from the engine when there is one.
DocFrame::DocFrame() : next(this), prev(this) {
  StrEmpty(&name);
  if (g_DocEngine) id = g_DocEngine->NextFrameId();
}

// A sentinel takes no id from the engine, so making lists does not use up frame ids.
DocFrame::DocFrame(SentinelTag) : next(this), prev(this) { StrEmpty(&name); }

DocFrame::~DocFrame() {
  ClearContent();
  StrRelease(&name);
}

// Puts the fields back to their starting values but keeps the id, the name, and the links and
// owner, so a frame in a list stays there.
void DocFrameInit(DocFrame* frame) {
  // Must come before kind is set to 0, since the old kind tells how to delete the content.
  frame->ClearContent();
  frame->sourceId = 0;
  frame->originId = 0;
  frame->kind = 0;
  frame->vertical = 0;
  frame->placement = 0;
  frame->flags = 0;
  frame->page = nullptr;
  frame->offsetX = frame->offsetY = 0;
  RectSet(&frame->rect, 0, 0, 0, 0);
  frame->padLeft = frame->padTop = frame->padRight = frame->padBottom = 0;
  RectSet(&frame->insets, 0, 0, 0, 0);
  frame->cell = nullptr;
  frame->anchorNode = nullptr;
  frame->anchorIndex = 0;
  frame->orderKey = kNoOrderKey;
  frame->words[0] = frame->words[1] = 0;
  frame->pairedId = 0;
  frame->linkId = 0;
  frame->styleNumber = 0;
  frame->styleWord = 0;
}

// Both pointers are set to null, so a later call, such as the destructor's, finds nothing left to
// delete.
void DocFrame::ClearContent() {
  DeleteContent(kind, content);
  content = nullptr;
  delete outline;
  outline = nullptr;
}

DocFrame* DocFrameNew(uint8_t kind) {
  DocFrame* frame = new DocFrame;
  frame->kind = kind;
  // kind is already set here because AdoptContent reads it to choose the wiring.
  frame->content = frame->CreateContent(kind);
  AdoptContent(frame, frame->content);
  return frame;
}

void DocFrameMakeContent(DocFrame* frame) {
  if (frame->content) return;
  frame->content = frame->CreateContent(frame->kind);
  AdoptContent(frame, frame->content);
}

void DocFrameDelete(DocFrame* frame) {
  if (!frame) return;
  // Taken out of its list first, or the neighbours would keep pointing at freed memory.
  if (frame->owner) frame->owner->Unlink(frame);
  delete frame;
}

void DocFrame::CopyFrom(const DocFrame* src) {
  if (src == this) return;
  // Links and owner stay this frame's own: a copy that believed itself
  // linked would tear the list apart when unlinked.
  StrAssign(&name, &src->name);
  sourceId = src->sourceId;
  // The copy carries the same id as its source, replacing the one its constructor took.
  id = src->id;
  originId = src->originId;
  kind = src->kind;
  vertical = src->vertical;
  placement = src->placement;
  // The copy does not count as laid out, whatever the state of the source.
  flags = src->flags & ~kFrameLaidOut;
  // Only the pointers for content and outline are copied. Until the caller replaces them, both
  // frames refer to the same objects, and deleting both frames would free them twice.
  content = src->content;
  page = src->page;
  outline = src->outline;
  offsetX = src->offsetX;
  offsetY = src->offsetY;
  rect = src->rect;
  padLeft = src->padLeft;
  padTop = src->padTop;
  padRight = src->padRight;
  padBottom = src->padBottom;
  insets = src->insets;
  cell = src->cell;
  anchorNode = src->anchorNode;
  anchorIndex = src->anchorIndex;
  orderKey = src->orderKey;
  words[0] = src->words[0];
  words[1] = src->words[1];
  linkId = src->linkId;
  styleNumber = src->styleNumber;
  styleWord = src->styleWord;
}

// The result still shares content and outline with this frame; Duplicate and CopyOne replace them
// right after the call. An into frame must have given up its own content beforehand, as the
// pointers are overwritten without being freed.
DocFrame* DocFrame::Clone(DocFrame* into) const {
  if (!into) into = new DocFrame;
  into->CopyFrom(this);
  return into;
}

DocFrame* DocFrame::Duplicate() const {
  DocFrame* copy = Clone(nullptr);
  // Every content object has one owner: the copy's drawing element and
  // outline are its own, and in place of shared text, children or table it
  // starts with empty ones of its own.
  copy->content = nullptr;
  copy->outline = nullptr;
  // A drawing is cloned when it has an element. A table frame gets no content at all and stays
  // without until DocFrameMakeContent is called; the other kinds get what CreateContent makes for
  // them.
  if (DocFrameIsDrawing(kind) && content) {
    copy->content = Element()->Clone();
  } else if (kind != kFrameTable) {
    copy->content = copy->CreateContent(kind);
  }
  AdoptContent(copy, copy->content);
  if (outline) copy->outline = outline->Clone(rect.left, rect.top, rect.right, rect.bottom);
  return copy;
}

// The caller owns the result. Text lists are tied to this frame here; frame lists and tables get
// their link from AdoptContent. A kind with no content of its own gives null.
void* DocFrame::CreateContent(uint8_t forKind) {
  switch (forKind) {
    case kFrameContainer:
      return new DocFrameList;
    case kFrameLine:
      return new DrawLine;
    case kFrameRect:
      return new DrawRect;
    case kFrameEllipse:
      return new DrawEllipse;
    case kFrameFreeform:
      return new FreeformElement;
    case kFrameQuarterArc:
      return new DrawQuarterArc;
    case kFrameArc:
      return new DrawArc;
    case kFrameTable:
      return new DocTable;
    default:
      break;
  }
  if (DocFrameIsText(forKind)) {
    DocNodeList* list = new DocNodeList;
    list->ownerFrame = this;
    return list;
  }
  return nullptr;
}

// This and the next three accessors check kind before casting, so asking for the wrong type gives
// null. Null can also mean that the content has not been made.
DocFrameList* DocFrame::ChildList() const {
  return kind == kFrameContainer ? static_cast<DocFrameList*>(content) : nullptr;
}

DocNodeList* DocFrame::NodeList() const {
  return DocFrameIsText(kind) ? static_cast<DocNodeList*>(content) : nullptr;
}

DrawElement* DocFrame::Element() const {
  return DocFrameIsDrawing(kind) ? static_cast<DrawElement*>(content) : nullptr;
}

DocTable* DocFrame::Table() const { return kind == kFrameTable ? static_cast<DocTable*>(content) : nullptr; }

DocNode* DocFrame::FirstNode() const {
  DocNodeList* list = NodeList();
  return list ? list->First() : nullptr;
}

DocNode* DocFrame::LastNode() const {
  DocNodeList* list = NodeList();
  return list ? list->Last() : nullptr;
}

int32_t DocFrame::ChildBorderWidth() const {
  if (kind != kFrameContainer || !content) return 0;
  int32_t widest = 0;
  DocFrameList* list = ChildList();
  for (DocFrame* c = list->First(); c; c = list->Next(c)) {
    if (!c->outline) continue;
    // A child counts when at least one of its sides lies exactly on the same side of the
    // container; borders further inside are ignored.
    bool sharesEdge = c->rect.top == rect.top || c->rect.bottom == rect.bottom || c->rect.left == rect.left ||
                      c->rect.right == rect.right;
    if (sharesEdge && c->outline->line.width > widest) widest = c->outline->line.width;
  }
  return widest > kBorderAllowance ? widest - kBorderAllowance : widest;
}

int32_t DocFrame::BorderWidth() const {
  return kind == kFrameContainer ? ChildBorderWidth() : (outline ? outline->line.width : 0);
}

// With left 100, right 500, paddings of 10 and a border of 5, the width is 400 plain, 420 with
// padding and 425 with both. withBorder has no effect unless withPadding is set.
int32_t DocFrame::Width(int withPadding, int withBorder) const {
  int32_t w = WrapSub(rect.right, rect.left);
  if (!withPadding) return w;
  return WrapAdd(WrapAdd(w, WrapAdd(padLeft, padRight)), withBorder ? BorderWidth() : 0);
}

int32_t DocFrame::Height(int withPadding, int withBorder) const {
  int32_t h = WrapSub(rect.bottom, rect.top);
  if (!withPadding) return h;
  return WrapAdd(WrapAdd(h, WrapAdd(padTop, padBottom)), withBorder ? BorderWidth() : 0);
}

void DocFrame::OuterRect(EngineRect* out) const {
  RectSet(out, WrapSub(rect.left, padLeft), WrapSub(rect.top, padTop), WrapAdd(rect.right, padRight),
          WrapAdd(rect.bottom, padBottom));
}

// Mode 0 gives the bare rectangle and mode 2 the drawn bounds; another value widens the drawn
// bounds by the padding and kBoundsMargin on each side.
void DocFrame::Bounds(EngineRect* out, int32_t mode) const {
  if (mode == 0) {
    *out = rect;
    return;
  }
  if (kind == kFrameContainer)
    ContainerDrawnBounds(this, out);
  else
    LeafDrawnBounds(this, out);
  if (mode == 2) return;
  RectInflateEdges(out, WrapAdd(padLeft, kBoundsMargin), WrapAdd(padTop, kBoundsMargin),
                   WrapAdd(padRight, kBoundsMargin), WrapAdd(padBottom, kBoundsMargin));
}

void DocFrame::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int remap) {
  RectSet(&rect, left, top, right, bottom);
  // Only a text box with a non-generic outline has its text area mapped again, and remap 0
  // prevents even that.
  if (kind == kFrameTextBox && outline && outline->type != kAutoShapeGeneric && remap) MapTextInsets(0);
}

void DocFrame::SetRectRelayout(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  SetRect(left, top, right, bottom, 1);
}

void DocFrame::MapTextInsets(int always) {
  if (!outline) return;
  // A plain rectangle keeps its insets unless the caller forces the mapping.
  if (!always && outline->type == kAutoShapeRectangle) return;
  // The outline works in coordinates relative to the frame: a frame at 100,50,300,150 passes
  // 0,0,200,100.
  insets = outline->MapTextRect(0, 0, WrapSub(rect.right, rect.left), WrapSub(rect.bottom, rect.top));
  // The text is laid out again from the first node by the layout, which
  // watches the needs-layout flag.
  for (DocNode* n = FirstNode(); n; n = NodeList()->Next(n)) n->flags |= kNodeNeedsLayout;
}

namespace {

// Frames still to be given the page (cells of tables, frames anchored in
// text): a list of our own rather than the call stack, since anchors can
// chain frames to any depth.
struct PendingFrames {
  DynArray items;
  void Push(DocFrame* f) {
    int32_t used = items.Size();
    if (items.Resize(used + int32_t(sizeof(DocFrame*)))) items.Item<DocFrame*>(used / int32_t(sizeof(DocFrame*))) = f;
  }
  // Returns the frame pushed last. Null means empty and ends the loop in SetPage, so the code that
  // pushes checks for null frames first.
  DocFrame* Pop() {
    int32_t n = items.Count<DocFrame*>();
    if (n == 0) return nullptr;
    DocFrame* f = items.Item<DocFrame*>(n - 1);
    items.Resize((n - 1) * int32_t(sizeof(DocFrame*)));
    return f;
  }
};

// The page, and what of the frame's content follows it: table cells and
// anchored frames are queued; a container's list takes the page's owner.
void SetPageOwnContent(DocFrame* f, DocPage* page, uint32_t setFlags, PendingFrames* pending) {
  f->page = page;
  // With setFlags 0 just the frame itself gets the page.
  if (!f->content || !setFlags) return;
  if (f->kind == kFrameTable && (setFlags & kSetPageTableCells)) {
    DocTable* t = f->Table();
    for (int32_t r = 0; r < t->RowCount(); r++) {
      DocTableRow* row = t->RowAt(r);
      for (int32_t i = 0; row && i < row->cells.Size(); i++)
        if (DocTableCell* c = row->CellAt(i))
          if (c->frame) pending->Push(c->frame);
    }
  } else if (f->kind == kFrameContainer && (setFlags & kSetPageChildren)) {
    DocFrameList* list = f->ChildList();
    list->owner = f;
    list->ownerKind = kListOwnerFrame;
    list->sentinel.page = page;
  } else if (DocFrameIsText(f->kind) && (setFlags & kSetPageAnchored)) {
    DocEngine* engine = DocPageEngine(page);
    if (!engine || !engine->anchoredFrames) return;
    DocNodeList* nodes = f->NodeList();
    for (DocNode* n = nodes->First(); n; n = nodes->Next(n)) {
      if (!n->NeedsScan()) continue;
      for (int32_t i = 0; i < n->CellCount(); i++) {
        DocCell* c = n->CellAt(i);
        if (DocCellKind(c) != kCellAnchor) continue;
        if (DocFrame* found = engine->anchoredFrames->FindById(c->code)) pending->Push(found);
      }
    }
  }
}

}  // namespace

// Frames reached through table cells or anchors go onto the pending list, while a container's
// children are walked in place. If this frame already has the page, nothing below it is looked at.
void DocFrame::SetPage(DocPage* newPage, uint32_t setFlags) {
  if (newPage == page) return;
  bool children = (setFlags & kSetPageChildren) != 0;
  PendingFrames pending;
  pending.items.Init();
  pending.Push(this);
  while (DocFrame* start = pending.Pop()) {
    // A frame may have been queued more than once, or anchors may lead back to it. Having the page
    // already marks it as done, which is what ends such a loop.
    if (start->page == newPage) continue;
    // A container passes the page down its children; the walk keeps its
    // place through the lists' owners. A frame that has the page already is
    // left as it is, and so is what lies below it.
    for (DocFrame* f = start; f;) {
      // Children are entered just from frames visited now, and only when the caller asked for
      // children.
      bool visit = f == start || f->page != newPage;
      if (visit) SetPageOwnContent(f, newPage, setFlags, &pending);
      f = DocFrameNextInSubtree(f, start, visit && children);
    }
  }
  pending.items.Destroy();
}

DocEngine* DocFrame::Engine() const { return DocPageEngine(page); }

int32_t DocFrame::TableId() const { return (kind == kFrameTable && content) ? Table()->id : -1; }

// An empty frame does not overflow, while one whose last node is not laid out is reported as
// overflowing. The sums use 64 bits so that they cannot wrap.
int DocFrame::ContentOverflows() const {
  DocNode* last = LastNode();
  if (!last) return 0;
  if (last->baseLine == kNotLaidOut) return 1;
  int64_t bottom = int64_t(last->baseLine) + last->extraDepth;
  if (!vertical) return bottom + rect.top + insets.bottom > rect.bottom;
  return int64_t(rect.right) - bottom - insets.left < rect.left;
}

// Finds the note item whose frameLink is this frame's id; 0 means the frame is no memo or has no
// such item.
int32_t DocFrame::MemoNumber() const {
  if (!(flags & kFrameMemo)) return 0;
  DocEngine* engine = Engine();
  if (!engine) return 0;
  const NoteItemList& notes = engine->noteItems;
  for (int32_t i = 0; i < notes.Size(); i++) {
    const DocNoteBase* item = notes.At(i);
    if (item && item->noteKind == kNoteKindItem && static_cast<const DocNoteItem*>(item)->frameLink == id)
      return item->noteId;
  }
  return 0;
}

// Takes the anchor cell out of the text and keeps the node's other data in step with it. The frame
// itself is not deleted and stays in its list.
void DocFrame::DetachAnchor() {
  DocNode* node = anchorNode;
  if (!node) return;
  DocCell* c = node->CellAt(anchorIndex);
  // If the cell at that place is not an anchor, the text is left alone and only the link to the
  // node is dropped.
  if (c && DocCellKind(c) == kCellAnchor) {
    int32_t at = anchorIndex;
    DocCellArrayRemove(node->cells, at, 1);
    int32_t xs = node->cellX.Count<int32_t>();
    // The X positions run parallel to the cells but may be fewer, so the entry is removed only if
    // it exists.
    if (at < xs) {
      node->cellX.MakeUnique();
      for (int32_t i = at; i + 1 < xs; i++) node->cellX.Item<int32_t>(i) = node->cellX.Item<int32_t>(i + 1);
      node->cellX.Resize((xs - 1) * int32_t(sizeof(int32_t)));
    }
    DocEngine* engine = node->Engine() ? node->Engine() : g_DocEngine;
    // The cell that followed the removed one now stands at this index. Anchors from here on move
    // down by one: with anchors at 2 and 5, removing the first leaves the other at 4.
    for (int32_t i = at; i < node->CellCount(); i++) {
      DocCell* later = node->CellAt(i);
      if (DocCellKind(later) != kCellAnchor) continue;
      DocFrame* f = DocCellAnchorFrame(later, engine);
      if (f && f->anchorIndex > 0) f->anchorIndex--;
    }
  }
  anchorNode = nullptr;
}

void DocFrame::ToFrameCoords(EngineRect* r) const {
  r->left = WrapSub(r->left, rect.left);
  r->right = WrapSub(r->right, rect.left);
  r->top = WrapSub(r->top, rect.top);
  r->bottom = WrapSub(r->bottom, rect.top);
}

void DocFrame::ToPageCoords(EnginePoint* p) const { PointOffset(p, rect.left, rect.top); }

namespace {

// The page whose lists a flow continues from: the page that owns the
// frame's list (so the walk only ever moves on to later or earlier pages and
// ends), else the frame's own page.
DocPage* FlowPage(const DocFrame* f) {
  if (f->owner && f->owner->ownerKind == kListOwnerPage) return static_cast<DocPage*>(f->owner->owner);
  return f->page;
}

// The page step places from page in its list; the place is the page's
// number when that is where the page stands, else where the list holds it.
DocPage* NeighbourPage(const DocPage* page, int32_t step) {
  if (!page || !page->owner) return nullptr;
  const DocPageList* list = page->owner;
  int32_t at = page->pageNumber;
  if (list->PageAt(at) != page) {
    // Pages are searched from 1, which leaves 0 free to mean not found.
    at = 0;
    for (int32_t n = 1; n <= list->PageCount() && !at; n++)
      if (list->PageAt(n) == page) at = n;
    if (!at) return nullptr;
  }
  return list->PageAt(at + step);
}

DocFrame* FirstWithContent(const DocFrameList* list) {
  for (DocFrame* f = list->First(); f; f = list->Next(f))
    if (f->content) return f;
  return nullptr;
}

DocFrame* LastWithContent(const DocFrameList* list) {
  for (DocFrame* f = list->Last(); f; f = list->Prev(f))
    if (f->content) return f;
  return nullptr;
}

}  // namespace

// Gives the frame where this one's text goes on. Columns and note areas look in their own list
// first and then through later pages, passing over pages with no suitable frame. A cell goes on in
// the next cell of its merge chain, and other kinds have no flow.
DocFrame* DocFrame::NextInFlow() const {
  if (kind == kFrameColumn || kind == kFrameNoteArea) {
    if (owner) {
      DocFrame* n = owner->Next(this);
      // The neighbour in the list must be of the same kind, so a column's text does not run into a
      // note area.
      if (n && n->kind == kind) return n;
    }
    for (DocPage* p = NeighbourPage(FlowPage(this), 1); p; p = NeighbourPage(p, 1)) {
      DocFrame* found = kind == kFrameColumn ? FirstWithContent(p->flowFrames) : p->NoteAreaFrame();
      if (found) return found;
    }
    return nullptr;
  }
  if (kind == kFrameCell && cell) {
    DocTableCell* c = cell->NextMerged();
    return c ? c->frame : nullptr;
  }
  return nullptr;
}

DocFrame* DocFrame::PrevInFlow() const {
  if (kind == kFrameColumn || kind == kFrameNoteArea) {
    if (owner) {
      DocFrame* p = owner->Prev(this);
      if (p && p->kind == kind) return p;
    }
    // Going backwards, a note area stays within its own list; columns go on to earlier pages and
    // take the last frame there that has content.
    if (kind == kFrameNoteArea) return nullptr;
    for (DocPage* p = NeighbourPage(FlowPage(this), -1); p; p = NeighbourPage(p, -1))
      if (DocFrame* found = LastWithContent(p->flowFrames)) return found;
    return nullptr;
  }
  if (kind == kFrameCell && cell) {
    DocTableCell* c = cell->PrevMerged();
    return c ? c->frame : nullptr;
  }
  return nullptr;
}

// Picture frames

DocPictureFrame::DocPictureFrame() {
  // Marks the frame as a DocPictureFrame, so code holding a plain DocFrame pointer can tell before
  // casting.
  flags |= kFramePicture;
  StrEmpty(&shapeName);
}

DocPictureFrame::~DocPictureFrame() { StrRelease(&shapeName); }

DocFrame* DocPictureFrame::Clone(DocFrame* into) const {
  // into must really be a DocPictureFrame, as the cast is not checked at run time.
  DocPictureFrame* copy = into ? static_cast<DocPictureFrame*>(into) : new DocPictureFrame;
  copy->CopyFrom(this);
  copy->pictureFlags = pictureFlags;
  copy->pictureIndex = pictureIndex;
  StrAssign(&copy->shapeName, &shapeName);
  copy->brightness = brightness;
  copy->contrast = contrast;
  copy->secondRect = secondRect;
  copy->pictureKind = pictureKind;
  copy->carried = carried;
  copy->sourceType = sourceType;
  copy->sourceOffset = sourceOffset;
  copy->sourceSize = sourceSize;
  copy->sourceFullSize = sourceFullSize;
  copy->drawFromParts = drawFromParts;
  return copy;
}

// The bytes belong to the engine's picture store, so the caller must not free them. When null is
// returned, outSize is left unwritten.
const uint8_t* DocPictureFrame::Picture(DocEngine* engine, int32_t* outSize) const {
  if (!engine) return nullptr;
  PictureStoreEntry* e = engine->pictures.FindById(pictureIndex);
  if (!e || !e->picture || !e->picture->object || !e->picture->object->Data()) return nullptr;
  if (outSize) *outSize = e->picture->object->Size();
  return e->picture->object->Data();
}

// Deep copies

namespace {

DocNodeList* CopyNodes(const DocNodeList* src, DocFrame* ownerFrame) {
  DocNodeList* list = new DocNodeList;
  list->ownerFrame = ownerFrame;
  for (DocNode* n = src->First(); n; n = src->Next(n)) list->Append(DocNodeCopy(n));
  return list;
}

DocFrame* CopyOne(const DocFrame* src);

DocTable* CopyTable(const DocTable* src, DocFrame* ownerFrame) {
  // Flags and heading rows are the new owner's to set; the least heights
  // and the covered area come along.
  DocTable* t = new DocTable;
  t->id = src->id;
  t->frame = ownerFrame;
  t->outerRect = src->outerRect;
  for (int32_t r = 0; r < src->RowCount(); r++) {
    DocTableRow* from = src->RowAt(r);
    DocTableRow* row = t->AppendRow();
    // A missing source row still yields an empty row, which keeps the row numbers of both tables
    // equal.
    for (int32_t i = 0; from && i < from->cells.Size(); i++) {
      DocTableCell* fc = from->CellAt(i);
      if (!fc) continue;
      DocTableCell* c = new DocTableCell;
      c->row = row;
      c->mergeState = fc->mergeState;
      c->mergeId = fc->mergeId;
      c->minHeight = fc->minHeight;
      DocTableCellCopyBorders(c, fc);
      if (fc->frame) {
        c->frame = CopyOne(fc->frame);
        // CopyOne leaves cell null, so the way back from frame to cell is set here.
        c->frame->cell = c;
      }
      row->cells.Append(c);
    }
  }
  return t;
}

// The frame with its own outline and content; a container's children are
// added by the caller's walk.
DocFrame* CopyOne(const DocFrame* src) {
  // Clone shares the source's content and outline; both pointers are replaced at once so that
  // neither object ends up with two owners. The copy keeps the source's id and page.
  DocFrame* copy = src->Clone(nullptr);
  copy->content = nullptr;
  copy->outline = src->outline ? src->outline->Clone(src->rect.left, src->rect.top, src->rect.right, src->rect.bottom) : nullptr;
  // The copy belongs to no anchor and no table cell until its new owner says so.
  copy->anchorNode = nullptr;
  copy->cell = nullptr;
  if (!src->content) return copy;
  if (src->kind == kFrameContainer)
    copy->content = new DocFrameList;
  else if (DocFrameIsText(src->kind))
    copy->content = CopyNodes(src->NodeList(), copy);
  else if (DocFrameIsDrawing(src->kind))
    copy->content = src->Element()->Clone();
  else if (src->kind == kFrameTable)
    copy->content = CopyTable(src->Table(), copy);
  AdoptContent(copy, copy->content);
  return copy;
}

}  // namespace

// s walks the source in order while d stands at the matching place in the copy, so both always
// descend and climb together. For a container holding B and D, where B holds C, the copies are
// made as root, B, C, D. After C both climb one level, and D goes into the list that holds B's
// copy.
DocFrame* DocFrameDeepCopy(const DocFrame* root) {
  if (!root) return nullptr;
  DocFrame* rootCopy = CopyOne(root);
  const DocFrame* s = root;
  DocFrame* d = rootCopy;
  for (;;) {
    if (HasContainerContent(s)) {
      s = s->ChildList()->First();
      DocFrame* child = CopyOne(s);
      d->ChildList()->Append(child);
      d = child;
      continue;
    }
    for (;;) {
      // Checked before looking for a sibling, so frames that follow root in its own list are not
      // copied.
      if (s == root) return rootCopy;
      if (DocFrame* n = s->owner->Next(s)) {
        s = n;
        // The target list is read before d is replaced by the new copy, which has no owner yet.
        DocFrameList* into = d->owner;
        d = CopyOne(s);
        into->Append(d);
        break;
      }
      s = s->owner->OwnerFrame();
      d = d->owner->OwnerFrame();
    }
  }
}

// Frame lists

DocFrameList::DocFrameList() : sentinel(DocFrame::SentinelTag{}) { sentinel.owner = this; }

DocFrameList::~DocFrameList() { Clear(); }

int32_t DocFrameList::Count() const {
  int32_t n = 0;
  for (DocFrame* f = First(); f; f = Next(f)) n++;
  return n;
}

// A frame must be out of its old list before it can enter another. The remaining tests prevent a
// container from being placed inside itself, directly or further down, which would make the tree
// walks endless.
bool DocFrameList::Linkable(const DocFrame* frame) const {
  if (!frame || frame->owner || frame == &sentinel) return false;
  if (this == frame->ChildList()) return false;
  // Only a container with children can hold the list further down.
  return !HasContainerContent(frame) || !ListInside(this, frame);
}

// Frames with equal keys keep their order of arrival: adding key 3 to 1, 3, 5 puts it before the
// 5. With kNoOrderKey the frame goes to the end and its stored key is not changed. Returns 0 if
// the frame cannot be linked.
int DocFrameList::InsertSorted(DocFrame* frame, int32_t key) {
  if (!Linkable(frame)) return 0;
  if (key == kNoOrderKey) return Append(frame);
  frame->orderKey = key;
  for (DocFrame* f = First(); f; f = Next(f))
    if (f->orderKey > key) return InsertBefore(f, frame);
  return Append(frame);
}

int DocFrameList::InsertInOrder(DocFrame* frame, const FrameOrderTable* table) {
  if (!Linkable(frame)) return 0;
  if (IsEmpty() || !table || table->count <= 0) return Append(frame);
  int32_t k = -1;
  for (int32_t i = 0; i < table->count; i++)
    if (table->linkIds[i] == frame->linkId) {
      k = i;
      break;
    }
  bool hasLeft = k > 0, hasRight = k >= 0 && k + 1 < table->count;
  if (k < 0) k = 0;
  // The best place is beside a direct neighbour in the table. With links 10, 20, 30 and a frame of
  // link 20, the first list frame carrying 10 or 30 decides: after a 10, before a 30.
  for (DocFrame* f = First(); f; f = Next(f)) {
    if (hasLeft && f->linkId == table->linkIds[k - 1]) return InsertAfter(f, frame);
    if (hasRight && f->linkId == table->linkIds[k + 1]) return InsertBefore(f, frame);
  }
  auto carrier = [&](int32_t linkId) -> DocFrame* {
    for (DocFrame* f = First(); f; f = Next(f))
      if (f->linkId == linkId) return f;
    return nullptr;
  };
  for (int32_t i = 0; i < k; i++)
    if (DocFrame* f = carrier(table->linkIds[i])) return InsertAfter(f, frame);
  for (int32_t i = k; i < table->count; i++)
    if (DocFrame* f = carrier(table->linkIds[i])) return InsertBefore(f, frame);
  return Append(frame);
}

void DocFrameList::Clear() {
  while (DocFrame* f = First()) {
    // A container's children are moved up behind it before it goes, so
    // nesting of any depth is taken apart in one loop.
    if (HasContainerContent(f)) {
      DocFrameList* children = f->ChildList();
      DocFrame* at = f;
      // at moves along with each child, so the children keep their order behind their former
      // parent.
      while (DocFrame* c = children->First()) {
        children->Unlink(c);
        LinkBetween(c, at, at->next);
        at = c;
      }
    }
    // Unlinking changes what First returns, which moves the loop on and keeps it off the deleted
    // frame.
    Unlink(f);
    delete f;
  }
}

// Searches this list and its containers' children in order and returns the first match. Anchor
// cells store an id in 16 bits, so both sides are cut to that size: code 5 finds a frame with id
// 65541.
DocFrame* DocFrameList::FindById(int32_t wanted) const {
  uint16_t id16 = uint16_t(wanted);
  for (DocFrame* f = First(); f;) {
    if (uint16_t(f->id) == id16) return f;
    // Walk on, descending into containers, climbing back to this list.
    if (HasContainerContent(f)) {
      f = f->ChildList()->First();
      continue;
    }
    for (;;) {
      DocFrameList* list = f->owner;
      if (DocFrame* n = list->Next(f)) {
        f = n;
        break;
      }
      // Climbing ends at the list the search started from, even when that list lies inside a
      // container itself.
      if (list == this) return nullptr;
      f = list->OwnerFrame();
      if (!f) return nullptr;
    }
  }
  return nullptr;
}

void DocFrameList::RemoveForPage(DocPage* onPage) {
  for (DocFrame* f = First(); f;) {
    // The next frame is read first, because f may be deleted below.
    DocFrame* n = Next(f);
    bool remove = false;
    if (f->page == onPage) {
      // Of this page's frames, those marked page-only go, and so do those anchored in a note area,
      // header or footer. Frames anchored in other text stay.
      if (f->flags & kFramePageOnly) {
        remove = true;
      } else if (f->anchorNode && f->anchorNode->owner) {
        DocFrame* holder = f->anchorNode->owner->ownerFrame;
        remove = holder && (holder->kind == kFrameNoteArea || holder->kind == kFrameHeader ||
                            holder->kind == kFrameFooter);
      }
    }
    if (remove) DocFrameDelete(f);
    f = n;
  }
}

// A null ownerFrame leaves the list's owner as it is; the page goes to the sentinel and to the
// frames in either case.
void DocFrameList::SetPage(DocPage* onPage, DocFrame* ownerFrame, uint32_t setFlags) {
  if (ownerFrame) {
    owner = ownerFrame;
    ownerKind = kListOwnerFrame;
  }
  sentinel.page = onPage;
  for (DocFrame* f = First(); f; f = Next(f)) f->SetPage(onPage, setFlags);
}

// An empty list leaves *out untouched, so the caller has to set it beforehand.
void DocFrameList::Bounds(EngineRect* out, int32_t mode) const {
  bool has = false;
  for (DocFrame* f = First(); f; f = Next(f)) {
    EngineRect r;
    f->Bounds(&r, mode);
    UniteInto(out, &has, &r);
  }
}

// Note marks

void NoteMarkListInit(NoteMarkList* list) { list->marks.Init(); }

void NoteMarkListDestroy(NoteMarkList* list) { list->marks.Destroy(); }

// An index out of range puts the mark at the end. If the list cannot grow, it keeps its old marks.
void NoteMarkListInsert(NoteMarkList* list, int32_t index, const NoteMark* mark) {
  int32_t n = list->Count();
  if (index < 0 || index > n) index = n;
  // mark may point into this list, whose storage can move below, so its value is taken first.
  NoteMark value = *mark;
  list->marks.MakeUnique();
  if (!list->marks.Resize((n + 1) * int32_t(sizeof(NoteMark)))) return;
  // Shifted from the end down, so no mark is overwritten before it has been moved.
  for (int32_t i = n; i > index; i--) *list->At(i) = *list->At(i - 1);
  *list->At(index) = value;
}

namespace {

// Anchors may lead back to a frame already being collected; the depth bound
// keeps such a cycle from running on.
constexpr int32_t kNoteMarkDepthLimit = 32;

constexpr uint32_t kJoinFlags = 0x0000FF00;

// Distance from the start of ref to the bottom of the node, along the direction in which lines
// advance. Both horizontal: a node bottom at 220, frame top 500 and ref top 100 give 620. Both
// vertical: 220 with right edges 900 for ref and 700 for frame gives 420. When the directions
// differ, the frame's edge is used and the node's position plays no part.
int32_t NoteOffset(const DocFrame* frame, const DocFrame* ref, const DocNode* node) {
  int32_t nodeBottom = WrapAdd(node->baseLine, node->extraDepth);
  if (!ref->vertical && !frame->vertical) return WrapSub(WrapAdd(nodeBottom, frame->rect.top), ref->rect.top);
  if (ref->vertical && frame->vertical) return WrapSub(WrapAdd(nodeBottom, ref->rect.right), frame->rect.right);
  if (ref->vertical) return WrapSub(ref->rect.right, frame->rect.left);
  return WrapSub(frame->rect.top, ref->rect.top);
}

void InsertByNumber(NoteMarkList* list, const NoteMark* mark) {
  int32_t n = list->Count();
  int32_t at = n;
  for (int32_t i = 0; i < n; i++)
    if (list->At(i)->number > mark->number) {
      at = i;
      break;
    }
  NoteMarkListInsert(list, at, mark);
}

// Goes down through table cells and anchored frames, both of which add one to depth. A table
// nested in a cell thus uses two levels, one for its frame and one for its cell.
void Collect(DocFrame* frame, DocEngine* engine, const DocFrame* ref, NoteMarkList* list, int32_t depth) {
  if (!frame || depth > kNoteMarkDepthLimit) return;
  if (frame->kind == kFrameTable && frame->content) {
    DocTable* t = frame->Table();
    for (int32_t r = 0; r < t->RowCount(); r++) {
      DocTableRow* row = t->RowAt(r);
      for (int32_t i = 0; row && i < row->cells.Size(); i++)
        if (DocTableCell* c = row->CellAt(i)) Collect(c->frame, engine, ref, list, depth + 1);
    }
    return;
  }
  // Marks are read from text boxes and cells; a frame of another kind, such as a column, adds
  // nothing.
  if ((frame->kind != kFrameTextBox && frame->kind != kFrameCell) || !frame->content) return;
  DocNodeList* nodes = frame->NodeList();
  for (DocNode* n = nodes->First(); n; n = nodes->Next(n)) {
    // A node with none of these flags is skipped without reading its cells, so the flags must be
    // current before marks are collected.
    if (!(n->flags & (kNodeHoldsFootnoteRef | kJoinFlags))) continue;
    for (int32_t i = 0; i < n->CellCount(); i++) {
      DocCell* c = n->CellAt(i);
      uint8_t kind = DocCellKind(c);
      if (kind == kCellNote && DocCellSubKind(c) == kNoteFootnoteRef) {
        NoteMark mark = {c->code, NoteOffset(frame, ref, n), n, uint16_t(i)};
        InsertByNumber(list, &mark);
      } else if (kind == kCellAnchor) {
        Collect(DocCellAnchorFrame(c, engine), engine, ref, list, depth + 1);
      }
    }
  }
}

}  // namespace

// The list is not cleared first: new marks are sorted in among those it already holds, so the
// caller must have initialised it.
void DocFrameCollectNoteMarks(DocFrame* frame, DocEngine* engine, const DocFrame* refFrame, NoteMarkList* list) {
  Collect(frame, engine, refFrame, list, 0);
}

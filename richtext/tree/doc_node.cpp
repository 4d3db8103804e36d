/*
 * Keeps text as nodes that hold arrays of cells, linked in rings whose sentinel belongs to the
 * list. A node reaches its surroundings step by step, from owner list to frame to page to engine,
 * and a gap in that chain yields null. Anchor cells resolve to frames through the engine, which is
 * how the anchor queries find table frames and wrapped objects. The x entries in cellX run
 * parallel to the cells and count only while kNodeCellXValid is set, so SplitAt and
 * MoveGroupAnchorFirst clear that bit.
 */
#include "richtext/tree/doc_node.h"

#include <cstring>

#include "richtext/engine/doc_engine.h"
#include "richtext/format/format_table.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"

namespace {

// One packed field: mask covers its bits in place, and shift brings the lowest of them down to bit
// 0.
struct FlagField {
  uint32_t mask;
  int shift;
};

// Fields 1..13 of the flag word.
constexpr FlagField kFlagFields[] = {
    {0x00000001, 0},  {0x00000002, 1},  {0x00000004, 2},  {0x00000008, 3},  {0x00000030, 4},
    {0x000000C0, 6},  {0x0000FF00, 8},  {0x00010000, 16}, {0x00020000, 17}, {0x00040000, 18},
    {0x00080000, 19}, {0x01000000, 24}, {0x02000000, 25},
};
constexpr int32_t kFlagFieldCount = int32_t(sizeof(kFlagFields) / sizeof(kFlagFields[0]));

constexpr uint32_t kFloatingFrameBits = 0x300;
constexpr uint32_t kWrapBits = 0x30;
constexpr uint8_t kTableFrame = 15;

// An unlinked node, or one whose page has no engine, falls back to the current engine so that its
// anchors can still be looked up.
DocEngine* EngineFor(const DocNode* node) {
  DocEngine* engine = node->Engine();
  return engine ? engine : g_DocEngine;
}

bool IsAnchor(const DocCell* c) { return DocCellKind(c) == kCellAnchor; }

// Removes cell i and its x entry.
void RemoveCell(DocNode* node, int32_t i) {
  DocCellArrayRemove(node->cells, i, 1);
  int32_t xs = node->cellX.Count<int32_t>();
  if (i < xs) {
    // Closes the gap by moving later entries down one: with 5 entries and i = 1, entries 2 to 4
    // move to 1 to 3 and 4 entries remain. MakeUnique comes before the pointer is taken, so the
    // shift writes to this node's own storage.
    node->cellX.MakeUnique();
    int32_t* x = &node->cellX.Item<int32_t>(0);
    std::memmove(x + i, x + i + 1, size_t(xs - i - 1) * sizeof(int32_t));
    node->cellX.Resize((xs - 1) * int32_t(sizeof(int32_t)));
  }
}

}  // namespace

DocNode::DocNode() : next(this), prev(this) { cellX.Init(); }

DocNode::~DocNode() {
  // Frames that recorded this node as their anchor forget it. The current
  // engine is asked, not the node's page: a page may be going already.
  DocEngine* engine = g_DocEngine;
  for (int32_t i = 0; engine && i < CellCount(); i++) {
    const DocCell* c = CellAt(i);
    if (!IsAnchor(c)) continue;
    DocFrame* f = DocCellAnchorFrame(c, engine);
    // A copied node carries the same anchor cells, so the frame may name another node; only a link
    // to this one is cleared.
    if (f && f->anchorNode == this) f->anchorNode = nullptr;
  }
  DocCellArrayDelete(cells);
  cells = nullptr;
  cellX.Destroy();
}

DocCellArray* DocNode::EnsureCells() {
  if (!cells) cells = DocCellArrayNew();
  return cells;
}

// Fields count from 1, so field 5 uses entry 4 (mask 0x30, shift 4) and a flag word of 0x20 reads
// as 2. Field 6 spans both paragraph bits: 1 is start, 2 is end, 3 is both.
uint32_t DocNode::GetFlag(int32_t field) const {
  if (field < 1 || field > kFlagFieldCount) return 0;
  const FlagField& f = kFlagFields[field - 1];
  return (flags & f.mask) >> f.shift;
}

void DocNode::SetFlag(int32_t field, uint32_t value) {
  if (field < 1 || field > kFlagFieldCount) return;
  const FlagField& f = kFlagFields[field - 1];
  // The second mask drops bits that do not fit: 5 written to field 5 becomes 0x50, then 0x10, and
  // reads back as 1.
  flags = (flags & ~f.mask) | ((value << f.shift) & f.mask);
}

DocFrame* DocNode::Frame() const { return owner ? owner->ownerFrame : nullptr; }

DocPage* DocNode::Page() const {
  DocFrame* frame = Frame();
  return frame ? frame->page : nullptr;
}

DocEngine* DocNode::Engine() const {
  DocPage* page = Page();
  return page ? DocPageEngine(page) : nullptr;
}

int DocNode::NeedsScan() const {
  return CellCount() > 0 && (baseLine == kNotLaidOut || (flags & (kNodeNeedsLayout | kNodeHoldsAnchor)));
}

int32_t DocNode::LineHeight() const {
  if (!(flags & kNodeHoldsAnchor)) return textHeight + extraDepth;
  int32_t largest = 0;
  for (int32_t i = 0; i < CellCount(); i++) {
    int32_t size = DocCellFormat(CellAt(i))->eastAsianSize;
    if (size > largest) largest = size;
  }
  return largest;
}

// A table frame passes whatever its flags, another frame only with no kFloatingFrameBits set. An
// anchor that resolves to no frame makes the answer 0.
int DocNode::AnchorsOnly() const {
  if (!(flags & kNodeHoldsAnchor) || !(flags & kNodeGroupByte)) return 0;
  DocEngine* engine = EngineFor(this);
  for (int32_t i = 0; i < CellCount(); i++) {
    const DocCell* c = CellAt(i);
    if (IsAnchor(c)) {
      DocFrame* f = DocCellAnchorFrame(c, engine);
      if (f && (f->kind == kTableFrame || !(f->flags & kFloatingFrameBits))) continue;
      return 0;
    }
    if (!DocCellIsLineBreak(c)) return 0;
  }
  return 1;
}

DocFrame* DocNode::FirstGroupAnchor(DocEngine* engine, int all) {
  if (!all && !NeedsScan()) return nullptr;
  for (int32_t i = 0; i < CellCount();) {
    DocCell* c = CellAt(i);
    if (!IsAnchor(c)) {
      i++;
      continue;
    }
    DocFrame* f = DocCellAnchorFrame(c, engine);
    if (!f) {
      RemoveCell(this, i);
      // The following cell now sits in slot i, so i must not advance. The scan stops at the first
      // table, so dead anchors beyond it stay.
      continue;
    }
    if (f->kind == kTableFrame) {
      f->anchorNode = this;
      f->anchorIndex = uint16_t(i);
      return f;
    }
    i++;
  }
  return nullptr;
}

int32_t DocNode::GroupAnchorIndexes(DocEngine* engine, DynArray* out, int all) {
  if (!all && !NeedsScan()) return 0;
  int32_t found = 0;
  for (int32_t i = 0; i < CellCount(); i++) {
    const DocCell* c = CellAt(i);
    if (!IsAnchor(c)) continue;
    DocFrame* f = DocCellAnchorFrame(c, engine);
    if (!f || f->kind != kTableFrame) continue;
    // Sizes are in bytes and an index takes two, appended after whatever out already holds.
    int32_t used = out->Size();
    if (!out->Resize(used + 2)) break;
    *reinterpret_cast<uint16_t*>(out->At(used)) = uint16_t(i);
    found++;
  }
  return found;
}

void DocNode::MoveGroupAnchorFirst(DocEngine* engine, uint8_t group) {
  for (int32_t i = 0; i < CellCount(); i++) {
    DocCell* c = CellAt(i);
    if (!IsAnchor(c)) continue;
    DocFrame* f = DocCellAnchorFrame(c, engine);
    if (!f || f->kind != kTableFrame) continue;
    if (uint8_t(f->words[0]) == group && i != 0) {
      // c points into the array, so the cell is copied before the removal shifts its slot.
      DocCell moved = *c;
      DocCellArrayRemove(cells, i, 1);
      DocCellArrayInsert(cells, 0, &moved);
      flags &= ~kNodeCellXValid;
    }
    return;
  }
}

int DocNode::HasWrappedAnchor() const {
  if (!(flags & kNodeHoldsAnchor)) return 0;
  DocEngine* engine = EngineFor(this);
  for (int32_t i = 0; i < CellCount(); i++) {
    const DocCell* c = CellAt(i);
    if (!IsAnchor(c)) continue;
    DocFrame* f = DocCellAnchorFrame(c, engine);
    if (f && !(f->flags & kFloatingFrameBits) && (f->flags & kWrapBits)) return 1;
  }
  return 0;
}

// With 10 cells and index 4, this node keeps cells 0 to 3 and the other gets 4 to 9 in front of
// its own. A new tail copies the attributes before this node loses kNodeEndsParagraph, so the
// paragraph end travels with the tail. Both halves need layout again.
DocNode* DocNode::SplitAt(int32_t index, DocNode* target) {
  int32_t count = CellCount();
  if (index <= 0 || index >= count || target == this) return nullptr;
  DocNode* tail = target;
  if (!tail) {
    tail = new DocNode;
    DocNodeCopyAttributes(tail, this);
    tail->flags &= ~kNodeStartsParagraph;
  }
  DocCellArray moved;
  moved.Init();
  DocCellArrayCopyRange(&moved, cells, index, count, 0);
  DocCellArrayInsertArray(tail->EnsureCells(), 0, &moved);
  moved.Destroy();
  DocCellArrayRemove(cells, index, count - index);
  flags &= ~(kNodeEndsParagraph | kNodeCellXValid);
  tail->flags &= ~kNodeCellXValid;
  tail->flags |= kNodeNeedsLayout;
  flags |= kNodeNeedsLayout;
  // A target given by the caller is never linked here; its place in a list is the caller's
  // business.
  if (!target && owner) owner->InsertAfter(this, tail);
  return tail;
}

namespace {

bool FlowContinues(uint8_t kind) { return kind == kFrameColumn || kind == kFrameCell || kind == kFrameNoteArea; }

// The neighbouring node in reading order: in the list, else at the near end
// of the next (previous) frame of the flow that holds nodes.
DocNode* FlowNeighbour(const DocNode* node, bool forward) {
  DocNodeList* owner = node->owner;
  if (!owner) return nullptr;
  if (DocNode* n = forward ? owner->Next(node) : owner->Prev(node)) return n;
  DocFrame* frame = owner->ownerFrame;
  if (!frame || !FlowContinues(frame->kind)) return nullptr;
  // Frames without nodes are passed over, and the test against the starting frame ends the walk if
  // the flow leads back to it.
  for (DocFrame* f = forward ? frame->NextInFlow() : frame->PrevInFlow(); f && f != frame;
       f = forward ? f->NextInFlow() : f->PrevInFlow()) {
    if (DocNodeList* list = f->NodeList())
      if (DocNode* n = forward ? list->First() : list->Last()) return n;
  }
  return nullptr;
}

}  // namespace

DocNode* DocNode::NextInFlow() const { return FlowNeighbour(this, true); }

DocNode* DocNode::PrevInFlow() const { return FlowNeighbour(this, false); }

DocNode* DocNode::LastInFlow() const {
  const DocNode* node = this;
  while (DocNode* n = node->NextInFlow()) node = n;
  return const_cast<DocNode*>(node);
}

void DocNode::Destroy() {
  // Unlinking comes first, as the neighbours would otherwise keep pointers to freed memory.
  if (owner) owner->Unlink(this);
  delete this;
}

// Links, cells and cellX are left to the caller. The two drop-space bits are not carried over.
void DocNodeCopyAttributes(DocNode* to, const DocNode* from) {
  to->paraFormat = from->paraFormat;
  to->paraWord = from->paraWord;
  to->baseLine = from->baseLine;
  to->textHeight = from->textHeight;
  to->extraDepth = from->extraDepth;
  to->flags = from->flags & ~(kNodeDropSpaceBefore | kNodeDropSpaceAfter);
  to->noteNumber = from->noteNumber;
  to->paraWord2 = from->paraWord2;
  to->listNumber = from->listNumber;
}

DocNode* DocNodeCopy(const DocNode* from) {
  DocNode* node = new DocNode;
  DocNodeCopyAttributes(node, from);
  if (from->cells) {
    node->cells = DocCellArrayNew();
    node->cells->Assign(*from->cells);
  }
  if ((from->flags & kNodeCellXValid) && !(from->flags & kNodeNeedsLayout)) node->cellX.CopyFrom(from->cellX);
  return node;
}

void DocNodeDelete(DocNode* node) {
  if (node) node->Destroy();
}

DocNodeList::DocNodeList() { sentinel.owner = this; }

DocNodeList::~DocNodeList() { Clear(); }

// Positions count from 1, and n below 1 gives the first node. When the list is too short, passed
// receives its length: n = 5 over 3 nodes returns null with 3, so a caller can carry the remainder
// on.
DocNode* DocNodeList::Nth(int32_t n, int32_t* passed) const {
  int32_t count = 0;
  for (DocNode* node = First(); node; node = Next(node)) {
    count++;
    if (count >= n) {
      if (passed) *passed = count;
      return node;
    }
  }
  if (passed) *passed = count;
  return nullptr;
}

int DocNodeList::IndexOf(const DocNode* node, int32_t* position) const {
  int32_t count = 0;
  for (DocNode* n = First(); n; n = Next(n)) {
    count++;
    if (n == node) {
      if (position) *position = count;
      return 1;
    }
  }
  // A miss reports the number of nodes in the list, so the return value must be checked before
  // position is used.
  if (position) *position = count;
  return 0;
}

uint16_t DocNodeList::Count() const {
  uint32_t count = 0;
  for (DocNode* n = First(); n; n = Next(n)) count++;
  // The count is cut to 16 bits, so 65536 nodes would read as 0.
  return uint16_t(count);
}

void DocNodeList::Clear() {
  while (DocNode* n = First()) {
    Unlink(n);
    delete n;
  }
}

void DocNodeList::MoveAllBefore(DocNode* at, DocNodeList* from) {
  if (at && at->owner != this) return;
  // Without at, splicing after the sentinel puts the nodes at the front; MoveAllAfter uses
  // sentinel.prev, the last node, to put them at the end.
  SpliceAfter(at ? at->prev : &sentinel, from);
}

void DocNodeList::MoveAllAfter(DocNode* at, DocNodeList* from) {
  if (at && at->owner != this) return;
  SpliceAfter(at ? at : sentinel.prev, from);
}

void DocNodeList::InsertListAt(DocNode* node, int32_t index, DocNodeList* from) {
  if (!node || !from || from->IsEmpty() || node->owner != this || from == this) return;
  int32_t count = node->CellCount();
  if (index < 0) index = 0;
  if (index > count) index = count;
  if (index == 0) {
    MoveAllBefore(node, from);
    return;
  }
  // A cut inside the node gives the order node, from's nodes, tail: at index 4 of 10 cells, node
  // keeps 0 to 3 and tail holds 4 to 9. The tail must be linked first, so that the splice after
  // node lands between the two. At index == count no cut is needed.
  if (index < count) {
    DocNode* tail = new DocNode;
    tail->EnsureCells();
    DocCellArrayCopyRange(tail->cells, node->cells, index, count, 0);
    DocCellArrayRemove(node->cells, index, count - index);
    node->flags &= ~kNodeEndsParagraph;
    InsertAfter(node, tail);
  }
  MoveAllAfter(node, from);
}

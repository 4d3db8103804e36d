/*
 * Decodes a byte string into edits of a live document tree and verifies the tree's links between
 * them. Step takes one byte to choose an operation and further bytes as its arguments; CheckAll
 * then walks the page lists, the anchored list and the unlinked frames. The handle list `frames`
 * ties the two together: steps pick their targets from it, so creation, copying and deletion must
 * keep it exact, or a later step or check would read a freed frame. A null owner marks a frame the
 * harness itself must delete.
 */
#pragma once
// Tree operations replayed from bytes, for the fuzz harness and the replay
// test: inserts, moves, splits, copies, deletes, interning, labels, pictures,
// page assignment, queries, anchors, reading order and drawing edits on a
// tree of pages, containers, text frames and tables. CheckAll traps unless
// every ring is closed and consistent and every table's links agree.
//
//   doctreeops::Harness h;
//   doctreeops::Input in = {bytes, size};
//   while (in.More()) { h.Step(in); h.CheckAll(); }
#include <cstring>
#include <vector>

#include "autoshapes/auto_shape.h"
#include "richtext/draw/freeform.h"
#include "richtext/list/list_label.h"
#include "runtime/memory/heap.h"
#include "tests/support/doc_tree_builder.h"

namespace doctreeops {


constexpr int kPages = 4;
// Tested before a frame is made or copied, not after. A deep copy adopts a whole subtree, so the
// count can pass the limit: 399 frames plus a copied subtree of 50 gives 449, and then creation
// stops.
constexpr size_t kMaxFrames = 400;
// The elements are single bytes, so sizeof is also the count, 14. A kind byte of 20 gives index 6,
// a freeform.
const uint8_t kKinds[] = {kFrameContainer, kFrameColumn, kFrameTextBox, kFrameLine, kFrameRect, kFrameEllipse,
                          kFrameFreeform,  kFrameQuarterArc, kFrameArc, kFrameTable, kFrameCell, kFrameNoteArea,
                          kFrameHeader,    kFrameFooter};

struct Input {
  const uint8_t* p;
  size_t n;
  bool More() const { return n > 0; }
  // Exhausted input reads as 0 without moving p, so a step that has begun can always finish.
  uint8_t Byte() {
    if (!n) return 0;
    n--;
    return *p++;
  }
  uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
};

inline void Check(bool ok) {
  // A trap ends the process without needing a test framework, so fuzzing and replay stop at the
  // same place.
  if (!ok) __builtin_trap();
}

// The ring closes through the list's own sentinel, so an empty list runs no iteration. The step
// cap turns a ring that never returns to the sentinel into a trap instead of a hang.
inline void CheckNodes(const DocNodeList* list) {
  const DocNode* s = &list->sentinel;
  size_t steps = 0;
  for (const DocNode* n = s->next; n != s; n = n->next) {
    Check(n->owner == list && n->next->prev == n && n->prev->next == n);
    Check(++steps < 10000000);
  }
}

inline void CheckTable(const DocTable* t);

// Every frame of a list and of the lists below it, without recursion into
// containers (tables recurse once per level of cells).
inline void CheckFrames(const DocFrameList* root) {
  // Lists still to visit are kept here, so deeply nested containers use heap memory and not call
  // stack.
  std::vector<const DocFrameList*> lists = {root};
  while (!lists.empty()) {
    const DocFrameList* list = lists.back();
    lists.pop_back();
    const DocFrame* s = &list->sentinel;
    size_t steps = 0;
    for (const DocFrame* f = s->next; f != s; f = f->next) {
      Check(f->owner == list && f->next->prev == f && f->prev->next == f);
      Check(++steps < 10000000);
      if (f->kind == kFrameContainer && f->content) {
        Check(f->ChildList()->OwnerFrame() == f);
        lists.push_back(f->ChildList());
      } else if (DocFrameIsText(f->kind) && f->content) {
        Check(f->NodeList()->ownerFrame == f);
        CheckNodes(f->NodeList());
      } else if (f->kind == kFrameTable && f->content) {
        CheckTable(f->Table());
      }
    }
  }
}

// Checks each link from both ends: row to table, cell to row, and frame to cell. A cell's frame
// hangs from its cell alone, so it must have no owning frame list.
inline void CheckTable(const DocTable* t) {
  for (int32_t r = 0; r < t->RowCount(); r++) {
    DocTableRow* row = t->RowAt(r);
    Check(row && row->table == t && row->index == r);
    for (int32_t i = 0; i < row->cells.Size(); i++) {
      DocTableCell* c = row->CellAt(i);
      Check(c && c->row == row && c->frame && c->frame->cell == c && c->frame->kind == kFrameCell);
      Check(!c->frame->owner);
      CheckNodes(c->frame->NodeList());
    }
  }
}

class Harness {
 public:
  DocTreeBuilder b;
  std::vector<DocPage*> pages;
  std::vector<DocFrame*> frames;  // every frame reachable, linked or not

  Harness() {
    // Pages alternate between one and two columns (1, 2, 1, 2), so six column frames are there to
    // pick before the first step.
    for (int i = 0; i < kPages; i++) pages.push_back(b.AddPage(1 + i % 2));
    for (DocPage* p : pages)
      for (DocFrame* f = p->flowFrames->First(); f; f = p->flowFrames->Next(f)) frames.push_back(f);
  }
  ~Harness() {
    // Unlinked frames own their subtrees; the engine owns the rest.
    std::vector<DocFrame*> roots;
    // The roots are gathered before any is deleted, because deleting one also frees frames below
    // it that are still in `frames`, and their owner could no longer be read.
    for (DocFrame* f : frames)
      if (!f->owner) roots.push_back(f);
    for (DocFrame* f : roots) delete f;
  }

  DocFrame* Pick(Input& in) { return frames.empty() ? nullptr : frames[in.Byte() % frames.size()]; }

  DocFrameList* PickList(Input& in) {
    uint8_t c = in.Byte() % 4;
    DocPage* p = pages[in.Byte() % pages.size()];
    if (c == 0) return p->flowFrames;
    if (c == 1) return p->marginFrames;
    if (c == 2) return b.engine->anchoredFrames;
    DocFrame* f = Pick(in);
    // A picked frame that has no child list falls back to the page's flow list, so a list is
    // returned in every case.
    return (f && f->ChildList()) ? f->ChildList() : p->flowFrames;
  }

  // Drops root and everything below it from the handles.
  void Forget(DocFrame* root) {
    // The subtree is collected through its live links and nothing is freed here, so this has to
    // run before the frames are deleted.
    std::vector<DocFrame*> gone;
    for (DocFrame* f = root; f; f = DocFrameNextInSubtree(f, root, true)) gone.push_back(f);
    std::vector<DocFrame*> kept;
    for (DocFrame* f : frames) {
      bool drop = false;
      for (DocFrame* g : gone) drop = drop || g == f;
      if (!drop) kept.push_back(f);
    }
    frames.swap(kept);
  }

  void Adopt(DocFrame* root) {
    for (DocFrame* f = root; f; f = DocFrameNextInSubtree(f, root, true)) frames.push_back(f);
  }

  void Insert(Input& in, DocFrame* f) {
    DocFrameList* list = PickList(in);
    switch (in.Byte() % 4) {
      case 0: list->Append(f); break;
      case 1: list->InsertSorted(f, int8_t(in.Byte())); break;
      case 2: list->InsertBefore(list->First(), f); break;
      default: {
        // The link id is taken from the table itself, so it is always listed, perhaps twice. Bytes
        // 7, 3, 9, 3 and then 2 give the frame id 9.
        int32_t order[4] = {in.Byte(), in.Byte(), in.Byte(), in.Byte()};
        f->linkId = order[in.Byte() % 4];
        FrameOrderTable t = {order, 4};
        list->InsertInOrder(f, &t);
      }
    }
  }

  // Returns null, without using up a byte, when there is no frame or it holds no text; callers
  // have to allow for that.
  DocNode* PickNode(Input& in, DocFrame* f) {
    if (!f || !f->NodeList()) return nullptr;
    int32_t passed = 0;
    return f->NodeList()->Nth(in.Byte() % 8, &passed);
  }

  // The order and number of reads are the input format: changing them, or the modulus, gives
  // existing byte strings another meaning. An operation byte of 35 gives 35 % 16 = 3, a split.
  // When the picked target does not suit the operation, the step ends early and the tree stays as
  // it was.
  void Step(Input& in) {
    uint8_t op = in.Byte() % 16;
    switch (op) {
      case 0: {  // new frame
        if (frames.size() >= kMaxFrames) break;
        DocFrame* f = DocFrameNew(kKinds[in.Byte() % sizeof kKinds]);
        RectSet(&f->rect, int16_t(in.Word()), int16_t(in.Word()), int16_t(in.Word()), int16_t(in.Word()));
        if (in.Byte() & 1) {
          f->outline = AutoShapeFactory(in.Byte(), 0, 0, 10, 10, in.Byte() & 1, in.Byte() & 1);
          f->outline->line.width = in.Word();
        }
        frames.push_back(f);
        Insert(in, f);
        break;
      }
      case 1: {  // move
        DocFrame* f = Pick(in);
        if (!f) break;
        // The ring links live in the frame itself, so it must leave its old ring first; otherwise
        // its former neighbours would still point at it.
        if (f->owner) f->owner->Unlink(f);
        Insert(in, f);
        break;
      }
      case 2: {  // text
        DocFrame* f = Pick(in);
        if (!f || !f->NodeList()) break;
        DocNode* node = new DocNode;
        node->EnsureCells();
        int count = in.Byte() % 16;
        for (int i = 0; i < count; i++) {
          DocCell c = {uint16_t(in.Byte() % 8), in.Word()};
          DocCellArrayAppend(node->cells, &c);
        }
        // The shift keeps the low eight flag bits clear whatever the input holds.
        node->flags = in.Word() << 8;
        node->baseLine = int8_t(in.Byte());
        DocNode* at = PickNode(in, f);
        f->NodeList()->InsertAfter(at, node);
        break;
      }
      case 3: {  // split
        DocNode* n = PickNode(in, Pick(in));
        // Nodes made by the text step have at most 15 cells, so positions 0 to 19 also reach the
        // end and beyond it.
        if (n) n->SplitAt(in.Byte() % 20);
        break;
      }
      case 4: {  // deep copy
        DocFrame* f = Pick(in);
        if (!f || frames.size() >= kMaxFrames) break;
        DocFrame* copy = DocFrameDeepCopy(f);
        Adopt(copy);
        Insert(in, copy);
        break;
      }
      case 5: {  // duplicate
        DocFrame* f = Pick(in);
        if (!f || frames.size() >= kMaxFrames) break;
        DocFrame* copy = f->Duplicate();
        // Just the duplicate itself becomes a handle, whereas the deep copy above adopts its whole
        // subtree.
        frames.push_back(copy);
        Insert(in, copy);
        break;
      }
      case 6: {  // delete
        DocFrame* f = Pick(in);
        // A picked column is left alone; one can still go as part of a deleted frame's subtree.
        if (!f || f->kind == kFrameColumn) break;
        Forget(f);
        DocFrameDelete(f);
        break;
      }
      case 7: {  // intern
        CharFormat cf;
        CharFormatInit(&cf);
        cf.kind = in.Byte() % 5;
        cf.attributes = in.Word();
        cf.eastAsianSize = in.Word();
        uint16_t i = b.engine->charFormats.Intern(&cf);
        // Index 0 is accepted whatever entry 0 holds; any other index must lead to an equal entry.
        // Paragraph formats below get no such exception.
        Check(CharFormatEqual(FormatTableAt(&b.engine->charFormats, i), &cf) || i == 0);
        ParaFormat pf;
        ParaFormatInitDefault(&pf);
        pf.lineRule = in.Byte() % 4;
        // The largest value, 65535 << 15 = 2147450880, still fits a signed 32-bit integer.
        pf.lineSpacing = int32_t(in.Word()) << (in.Byte() % 16);
        int32_t j = b.engine->paraFormats.Intern(&pf);
        Check(ParaFormatEqual(FormatTableAt(&b.engine->paraFormats, j), &pf));
        if (DocNode* n = PickNode(in, Pick(in))) (void)ParaFormatLineExtra(&pf, n, in.Byte() & 1);
        break;
      }
      case 8: {  // label
        uint16_t out[kListLabelCapacity + 1];
        int32_t v = int32_t(in.Word() | uint32_t(in.Word()) << 16);
        int32_t n = ListLabelFormat(v, out, int8_t(in.Byte()));
        // The range of n is tested first, so out[n] is read only inside the buffer, whose extra
        // element is for the terminator.
        Check(n >= 0 && n <= kListLabelCapacity && out[n] == 0);
        break;
      }
      case 9: {  // picture
        BufferTriple* ref = BufferTripleNew();
        ByteBuffer bytes;
        bytes.InitSized(1 + in.Byte() % 4);
        // One to four bytes with values 0 to 2 allow only 3 + 9 + 27 + 81 = 120 contents, so equal
        // pictures come up often.
        for (int32_t i = 0; i < bytes.Size(); i++) bytes.Data()[i] = in.Byte() % 3;
        ref->SetObject(&bytes);
        bytes.Destroy();
        uint16_t type = in.Byte() % 4;
        int32_t id = PictureStoreAdd(&b.engine->pictures, ref, type, in.Byte() & 1);
        // An id of 0 leaves ref with the caller, which must delete it; with any other id it stays
        // with the store.
        if (!id) BufferTripleDelete(ref);
        else Check(b.engine->pictures.FindById(id) != nullptr);
        break;
      }
      case 10: {  // page assignment
        DocFrame* f = Pick(in);
        if (f) f->SetPage(pages[in.Byte() % pages.size()], in.Byte() & 7);
        break;
      }
      case 11: {  // queries
        DocFrame* f = Pick(in);
        if (!f) break;
        EngineRect r;
        f->Bounds(&r, in.Byte() % 3);
        (void)f->Width(1, 1);
        (void)f->ContentOverflows();
        (void)PickList(in)->FindById(in.Word());
        break;
      }
      case 12: {  // insert a list of nodes into a node
        DocFrame* f = Pick(in);
        DocNode* n = PickNode(in, f);
        DocFrame* g = Pick(in);
        // A node in n already proves that f has a node list. The source must be another frame, so
        // that a list is never inserted into itself.
        if (!n || !g || !g->NodeList() || g == f) break;
        f->NodeList()->InsertListAt(n, in.Byte() % 20, g->NodeList());
        break;
      }
      case 13: {  // anchor a frame in a node
        DocFrame* f = Pick(in);
        DocNode* n = PickNode(in, Pick(in));
        if (!f || !n) break;
        DocCell c;
        DocCellMake(&c, 0, 0, kCellAnchor, 0);
        DocCellAnchor(&c, b.engine, f);
        DocCellArrayAppend(n->EnsureCells(), &c);
        // The append sees only the cell array, not the node, so the node's flag is set here.
        n->flags |= kNodeHoldsAnchor;
        (void)n->FirstGroupAnchor(b.engine, 1);
        (void)n->AnchorsOnly();
        break;
      }
      case 14: {  // reading order
        DocFrame* f = Pick(in);
        DocNode* n = f ? f->FirstNode() : nullptr;
        // Each move reads a direction byte. Once the input runs out the zeros lead backwards until
        // the flow ends, and the cap bounds a walk that goes on.
        for (int steps = 0; n && steps < 100000; steps++) n = in.Byte() & 1 ? n->NextInFlow() : n->PrevInFlow();
        break;
      }
      default: {  // drawing edits
        DocFrame* f = Pick(in);
        if (!f || !f->Element()) break;
        DrawElement* e = f->Element();
        if (f->kind == kFrameFreeform) {
          EnginePoint pts[4];
          for (EnginePoint& p : pts) PointSet(&p, int16_t(in.Word()), int16_t(in.Word()));
          // Passes one to four points, never more than pts holds.
          static_cast<FreeformElement*>(e)->SetPoints(pts, 1 + in.Byte() % 4);
          MemFree(static_cast<FreeformElement*>(e)->MapPoints(0, 0, int16_t(in.Word()), int16_t(in.Word())));
        }
        DocFrameMovePoint(f, int16_t(in.Word()), int16_t(in.Word()), in.Byte() % 4);
        e->FlipVertical(in.Word());
        e->FlipHorizontal(in.Word());
        int32_t count = 0;
        MemFree(e->GetPoints(0, 0, in.Word(), in.Word(), &count));
        break;
      }
    }
  }

  void CheckAll() {
    for (DocPage* p : pages) {
      CheckFrames(p->flowFrames);
      CheckFrames(p->marginFrames);
    }
    CheckFrames(b.engine->anchoredFrames);
    for (DocFrame* f : frames)
      if (!f->owner) {
        // The temporary list gives the frame the owner that CheckFrames demands. Unlinking it
        // before the list goes out of scope leaves it without an owner again, as the destructor
        // expects.
        DocFrameList holder;
        // An unlinked frame is checked through a list of its own.
        holder.Append(f);
        CheckFrames(&holder);
        holder.Unlink(f);
      }
  }
};

}  // namespace doctreeops

// Frames, frame lists and reading order across pages.
#include <gtest/gtest.h>

#include "autoshapes/auto_shape.h"
#include "richtext/draw/frame_elements.h"
#include "support/doc_tree_builder.h"

namespace {

// Makes a frame with the given rectangle that the caller owns until a list takes it. A negative
// border means no outline at all, whereas 0 still creates an outline, with a line of width 0.
DocFrame* Framed(uint8_t kind, int32_t l, int32_t t, int32_t r, int32_t bt, int32_t border = -1) {
  DocFrame* f = DocFrameNew(kind);
  RectSet(&f->rect, l, t, r, bt);
  if (border >= 0) {
    f->outline = AutoShapeFactory(kAutoShapeRectangle, l, t, r, bt, 0, 0);
    f->outline->line.width = border;
  }
  return f;
}

// Prints order keys, not frame ids, each followed by a space, so the expected strings end in one
// too. The walk relies on First and Next returning null at the end of the list.
std::string Ids(const DocFrameList* list) {
  std::string s;
  for (DocFrame* f = list->First(); f; f = list->Next(f)) s += std::to_string(f->orderKey) + " ";
  return s;
}

TEST(Frame, NewFrameDefaults) {
  // Needed though b is not used by name: frames take their ids from the engine's counter, and the
  // builder supplies the engine.
  DocTreeBuilder b;
  DocFrame f;
  // A frame in no list links to itself, not to null, so code that tests for membership must
  // compare with the frame's own address.
  EXPECT_EQ(f.next, &f);
  EXPECT_EQ(f.prev, &f);
  EXPECT_EQ(f.orderKey, kNoOrderKey);
  EXPECT_EQ(f.content, nullptr);
  EXPECT_EQ(f.Width(1, 1), 0);
  EXPECT_EQ(f.id, 1);  // the engine's first frame
  DocFrame g;
  EXPECT_EQ(g.id, 2);
}

TEST(Frame, WidthsPaddingAndBorders) {
  DocTreeBuilder b;
  DocFrame* f = Framed(kFrameTextBox, 100, 100, 1100, 600, 30);
  f->padLeft = 10;
  f->padRight = 20;
  f->padTop = 5;
  // The arguments ask for padding and border. The border alone adds nothing, so this stays 1000.
  // Padding gives 1000 + 10 + 20 = 1030, and both give 1030 + 30 = 1060. The height follows the
  // same way: 500 + 5 + 0 + 30 = 535.
  EXPECT_EQ(f->Width(0, 1), 1000);
  EXPECT_EQ(f->Width(1, 0), 1030);
  EXPECT_EQ(f->Width(1, 1), 1060);
  EXPECT_EQ(f->Height(1, 1), 535);

  DocFrame* c = Framed(kFrameContainer, 0, 0, 1000, 1000);
  c->ChildList()->Append(Framed(kFrameRect, 0, 200, 500, 400, 150));       // shares the left edge
  c->ChildList()->Append(Framed(kFrameRect, 100, 100, 900, 900, 400));     // shares none
  EXPECT_EQ(c->ChildBorderWidth(), 50);
  // The container has no outline of its own; the width taken from its children's borders stands in
  // for it, so 1000 + 50 = 1050.
  EXPECT_EQ(c->Width(1, 1), 1050);
  c->ChildList()->Append(Framed(kFrameRect, 300, 300, 1000, 500, 100));
  EXPECT_EQ(c->ChildBorderWidth(), 50);
  // A new container, so that the earlier children have no say. Its one child sits in the top left
  // corner and contributes its full 100.
  DocFrame* d = Framed(kFrameContainer, 0, 0, 1000, 1000);
  d->ChildList()->Append(Framed(kFrameRect, 0, 0, 10, 10, 100));
  EXPECT_EQ(d->ChildBorderWidth(), 100);
  delete c;
  delete d;
  delete f;
}

TEST(Frame, BoundsInThreeModes) {
  DocTreeBuilder b;
  DocFrame* f = Framed(kFrameColumn, 1000, 2000, 3000, 4000);
  f->padLeft = f->padTop = f->padRight = f->padBottom = 10;
  EngineRect r;
  f->Bounds(&r, 0);
  EXPECT_EQ(r.right, 3000);
  // Mode 0 gives the bare rectangle, while mode 2 moves right and bottom one past the edge.
  f->Bounds(&r, 2);
  EXPECT_EQ(r.left, 1000);
  EXPECT_EQ(r.right, 3001);
  EXPECT_EQ(r.bottom, 4001);
  f->Bounds(&r, 1);
  // Mode 1 goes out by the padding and a further 452 on each side: left is 1000 - 462 = 538.
  // Bottom starts from the one-past edge, so it is 4001 + 462 = 4463.
  EXPECT_EQ(r.left, 1000 - 10 - 452);
  EXPECT_EQ(r.bottom, 4001 + 10 + 452);

  // A shadowed outline widens a text frame; a line widens a drawing.
  f->outline = AutoShapeFactory(kAutoShapeRectangle, 1000, 2000, 3000, 4000, 0, 0);
  // The two offsets are put in different places, one in the fill and one in the effect, and both
  // count. The negative one moves left to 1000 - 50 = 950, the positive one moves bottom to 4001 +
  // 70 = 4071.
  f->outline->Fill()->shadowOffsetX = -50;
  f->outline->effect->shadowOffsetY = 70;
  f->Bounds(&r, 2);
  EXPECT_EQ(r.left, 950);
  EXPECT_EQ(r.bottom, 4071);
  DocFrame* line = Framed(kFrameLine, 0, 0, 100, 100);
  line->Element()->line.width = 20;
  LineEndsSetStart(&line->Element()->line, 1);
  line->Element()->line.lineEnds->startSize = 4;
  line->Bounds(&r, 2);
  EXPECT_EQ(r.left, -(20 + 283));
  // Without a line colour neither the line width nor its end counts, so left returns from -303 to
  // the rectangle's 0.
  line->Element()->line.color = kNoLine;
  line->Bounds(&r, 2);
  EXPECT_EQ(r.left, 0);

  DocFrame* c = Framed(kFrameContainer, 0, 0, 100, 100);
  DocFrame* inner = Framed(kFrameContainer, 50, 50, 60, 60);
  // This child lies outside both containers, so bounds must follow the descendants and not stop at
  // a container's own rectangle: 700 + 5 + 3 levels = 708.
  inner->ChildList()->Append(Framed(kFrameRect, 500, 500, 700, 700));
  c->ChildList()->Append(inner);
  c->Bounds(&r, 2);
  EXPECT_EQ(r.right, 708);  // the line (5) and one twip per level
  EXPECT_EQ(r.left, 0);
  delete c;
  delete line;
  delete f;
}

TEST(FrameList, SortedAndOrderedInserts) {
  DocTreeBuilder b;
  DocFrameList list;
  DocFrame* five = new DocFrame;
  DocFrame* fiveAgain = new DocFrame;
  DocFrame* three = new DocFrame;
  list.InsertSorted(five, 5);
  // Equal keys keep the order of insertion: the new frame goes after the one already there.
  list.InsertSorted(fiveAgain, 5);
  list.InsertSorted(three, 3);
  EXPECT_EQ(Ids(&list), "3 5 5 ");
  EXPECT_EQ(list.Next(three), five);
  DocFrame* unkeyed = new DocFrame;
  // A frame without a key goes to the end, whatever the keys before it.
  list.InsertSorted(unkeyed, kNoOrderKey);
  EXPECT_EQ(list.Last(), unkeyed);
  DocFrame* front = new DocFrame;
  // A null position means the front of the list, not the end.
  list.InsertBefore(nullptr, front);
  EXPECT_EQ(list.First(), front);

  // Table order A B C D E; list holds A and B; E goes between them.
  const int32_t order[] = {'A', 'B', 'C', 'D', 'E'};
  FrameOrderTable table = {order, 5};
  DocFrameList ordered;
  DocFrame *a = new DocFrame, *bb = new DocFrame, *e = new DocFrame, *c = new DocFrame;
  a->linkId = 'A';
  bb->linkId = 'B';
  e->linkId = 'E';
  c->linkId = 'C';
  ordered.InsertInOrder(a, &table);
  ordered.InsertInOrder(bb, &table);
  ordered.InsertInOrder(e, &table);
  // D, the left neighbour of E in the table, is not in the list, so E does not end up behind B as
  // its rank would suggest. With C added the list reads A E B C, so callers cannot count on full
  // table order.
  EXPECT_EQ(ordered.Next(a), e);
  EXPECT_EQ(ordered.Next(e), bb);
  ordered.InsertInOrder(c, &table);  // after B, its left neighbour
  EXPECT_EQ(ordered.Next(bb), c);
}

TEST(FrameList, AFrameJoinsOneListOnly) {
  DocTreeBuilder b;
  DocFrameList one, two;
  DocFrame* f = new DocFrame;
  EXPECT_TRUE(one.Append(f));
  // Append reports a refusal through its result and leaves both lists as they were. A frame linked
  // into two lists would break the chain of the first.
  EXPECT_FALSE(two.Append(f));
  EXPECT_FALSE(two.InsertSorted(f, 4));
  EXPECT_FALSE(one.Prepend(f));
  EXPECT_EQ(one.Count(), 1);
  EXPECT_EQ(two.Count(), 0);
  // Nor into its own children.
  DocFrame* c = DocFrameNew(kFrameContainer);
  DocFrame* inner = DocFrameNew(kFrameContainer);
  c->ChildList()->Append(inner);
  one.Append(c);
  // Taken out again so that c is in no list: the two refusals that follow then come from ancestry
  // alone. A container below itself would turn every walk down the tree into an endless one.
  one.Unlink(c);
  EXPECT_FALSE(inner->ChildList()->Append(c));
  EXPECT_FALSE(c->ChildList()->Append(c));
  // No list holds c after the Unlink, so the test has to delete it, and inner goes with it.
  delete c;
}

TEST(FrameList, FindByIdDepthFirst) {
  DocTreeBuilder b;
  DocFrameList list;
  DocFrame* outer = DocFrameNew(kFrameContainer);
  DocFrame* middle = DocFrameNew(kFrameContainer);
  DocFrame* deep = DocFrameNew(kFrameRect);
  DocFrame* after = DocFrameNew(kFrameRect);
  middle->ChildList()->Append(deep);
  outer->ChildList()->Append(middle);
  list.Append(outer);
  list.Append(after);
  EXPECT_EQ(list.FindById(deep->id), deep);
  EXPECT_EQ(list.FindById(after->id), after);
  // Ids that differ by a multiple of 65536 find the same frame, because the upper half of the
  // argument is ignored.
  EXPECT_EQ(list.FindById(deep->id + 0x10000), deep);  // low 16 bits
  EXPECT_EQ(list.FindById(9999), nullptr);
  EXPECT_EQ(middle->ChildList()->FindById(after->id), nullptr);  // stays inside its list
}

// Runs search, bounds, page setting, deep copy and clearing over 20000 nested containers. A
// version of any of them that calls itself once per level could run out of stack here.
TEST(FrameList, ThousandsDeepWithoutRecursion) {
  DocTreeBuilder b;
  const int kDepth = 20000;
  DocFrameList list;
  DocFrame* top = DocFrameNew(kFrameContainer);
  list.Append(top);
  DocFrame* at = top;
  for (int i = 0; i < kDepth; i++) {
    DocFrame* c = DocFrameNew(kFrameContainer);
    RectSet(&c->rect, 0, 0, 10, 10);
    at->ChildList()->Append(c);
    at = c;
  }
  DocFrame* leaf = DocFrameNew(kFrameRect);
  RectSet(&leaf->rect, 0, 0, 10, 10);
  at->ChildList()->Append(leaf);
  EXPECT_EQ(list.FindById(leaf->id), leaf);
  EngineRect r;
  top->Bounds(&r, 2);
  // The leaf's edge 10, half its job done by the line's 5, then one for the leaf, one for each of
  // the 20000 inner containers and one for top: 20017.
  EXPECT_EQ(r.right, 10 + 5 + 1 + kDepth + 1);
  DocPage* page = b.AddPage();
  top->SetPage(page, kSetPageAll);
  EXPECT_EQ(leaf->page, page);
  DocFrame* copy = DocFrameDeepCopy(top);
  DocFrameList copies;
  copies.Append(copy);
  // A deep copy keeps the ids of its source, which is why the original leaf's id finds its
  // counterpart here.
  EXPECT_EQ(copies.FindById(leaf->id)->kind, kFrameRect);
  copies.Clear();
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
}

TEST(Frame, SetPageByFlags) {
  DocTreeBuilder b;
  DocPage* one = b.AddPage();
  DocPage* two = b.AddPage();
  DocFrame* c = DocFrameNew(kFrameContainer);
  DocFrame* child = DocFrameNew(kFrameRect);
  c->ChildList()->Append(child);
  c->SetPage(one, 0);
  EXPECT_EQ(c->page, one);
  EXPECT_EQ(child->page, nullptr);
  c->SetPage(one, kSetPageAll);  // the same page: nothing, not even below
  EXPECT_EQ(child->page, nullptr);
  // A different page is what lets the call through to the child. After a change of flags alone,
  // with the page unchanged, the children would not be reached.
  c->SetPage(two, kSetPageChildren);
  EXPECT_EQ(child->page, two);

  DocFrame* table = DocTreeBuilder::MakeTable(2, 2);
  table->SetPage(one, kSetPageTableCells);
  EXPECT_EQ(DocTreeBuilder::CellFrame(table, 1, 1)->page, one);

  // A column passes its page to the frames its text anchors.
  DocFrame* column = DocTreeBuilder::Column(one, 0);
  DocFrame* box = DocFrameNew(kFrameTextBox);
  auto nodes = DocTreeBuilder::AddText(column, u"x");
  DocCell anchor;
  DocCellMake(&anchor, 0, 0, kCellAnchor, 0);
  DocCellAnchor(&anchor, b.engine, box);
  DocCellArrayAppend(nodes[0]->cells, &anchor);
  column->page = nullptr;
  column->SetPage(two, kSetPageAnchored);
  EXPECT_EQ(box->page, two);
  EXPECT_EQ(DocCellAnchorFrame(&anchor, b.engine), box);
  EXPECT_EQ(box->Engine(), b.engine);
  // The column still belongs to page one, so its page pointer is put back to match before the
  // builder is torn down.
  column->SetPage(one, kSetPageAll);
  delete table;
  delete c;
}

TEST(Frame, DuplicateOwnsWhatItHolds) {
  DocTreeBuilder b;
  DocFrame* f = Framed(kFrameLine, 0, 0, 100, 50, 20);
  static_cast<DrawLine*>(f->Element())->SetPoints(0, 0, 100, 50);
  f->flags = kFrameLaidOut | 0x30;
  DocFrame* d = f->Duplicate();
  EXPECT_NE(d->Element(), f->Element());
  EXPECT_NE(d->outline, f->outline);
  EXPECT_EQ(d->outline->line.width, 20);
  EXPECT_EQ(static_cast<DrawLine*>(d->Element())->end.y, 50);
  // Only the laid-out bit is dropped; the other bits pass to the duplicate unchanged.
  EXPECT_EQ(d->flags, 0x30u);
  // The duplicate does not draw a new id, so two frames now share one. A search by id cannot tell
  // them apart.
  EXPECT_EQ(d->id, f->id);
  DocFrame* text = DocFrameNew(kFrameCell);
  DocTreeBuilder::AddText(text, u"abc");
  DocFrame* t2 = text->Duplicate();
  EXPECT_NE(t2->NodeList(), text->NodeList());
  delete t2;
  delete text;
  delete d;
  delete f;
}

TEST(ReadingOrder, AcrossColumnsPagesCellsAndNoteAreas) {
  DocTreeBuilder b;
  DocPage* one = b.AddPage(2);
  DocPage* two = b.AddPage(1);
  DocPage* three = b.AddPage(1);
  DocTreeBuilder::AddText(DocTreeBuilder::Column(one, 0), u"a\nb\n");
  DocTreeBuilder::AddText(DocTreeBuilder::Column(one, 1), u"c\n");
  // Page two's column is empty: skipped.
  DocTreeBuilder::AddText(DocTreeBuilder::Column(three, 0), u"d");
  DocNode* first = DocTreeBuilder::Column(one, 0)->FirstNode();
  EXPECT_EQ(DocTreeBuilder::FlowText(first), u"a\n|b\n|c\n|d");
  DocNode* last = DocTreeBuilder::Column(three, 0)->FirstNode();
  EXPECT_EQ(first->LastInFlow(), last);
  std::u16string back;
  // Walks back over the same column and page breaks, past the empty column as well, so backward
  // order must mirror forward order.
  for (DocNode* n = last; n; n = n->PrevInFlow()) back += DocTreeBuilder::Text(n)[0];
  EXPECT_EQ(back, u"dcba");

  DocFrame* notes1 = DocTreeBuilder::AddMarginFrame(one, kFrameNoteArea);
  DocFrame* notes3 = DocTreeBuilder::AddMarginFrame(three, kFrameNoteArea);
  DocTreeBuilder::AddText(notes1, u"n1");
  DocTreeBuilder::AddText(notes3, u"n3");
  // The flow runs on from page one to page three, although page two has no note area. It is
  // one-way: the next check finds no way back to n1.
  EXPECT_EQ(DocTreeBuilder::FlowText(notes1->FirstNode()), u"n1|n3");
  EXPECT_EQ(notes3->FirstNode()->PrevInFlow(), nullptr);  // a note area's flow back ends at its list

  DocFrame* header = DocTreeBuilder::AddMarginFrame(two, kFrameHeader);
  DocTreeBuilder::AddText(header, u"h");
  DocTreeBuilder::AddMarginFrame(three, kFrameHeader);
  EXPECT_EQ(header->FirstNode()->NextInFlow(), nullptr);

  // Cells of a vertical merge form a flow.
  DocFrame* table = DocTreeBuilder::MakeTable(3, 1);
  DocTable* t = table->Table();
  for (int r = 0; r < 3; r++) {
    DocTableCell* c = t->RowAt(r)->CellAt(0);
    // The shared id ties the three cells together and the state tells where the run starts and
    // ends. The middle cell stays empty and is skipped in both directions.
    c->mergeId = 7;
    c->mergeState = r == 0 ? kMergeStart : (r == 1 ? kMergeContinue : kMergeEnd);
  }
  DocTreeBuilder::AddText(DocTreeBuilder::CellFrame(table, 0, 0), u"x");
  DocTreeBuilder::AddText(DocTreeBuilder::CellFrame(table, 2, 0), u"y");
  EXPECT_EQ(DocTreeBuilder::FlowText(DocTreeBuilder::CellFrame(table, 0, 0)->FirstNode()), u"x|y");
  EXPECT_EQ(DocTreeBuilder::CellFrame(table, 2, 0)->FirstNode()->PrevInFlow()->CellAt(0)->code, 'x');
  delete table;
  (void)two;
}

TEST(Anchors, GroupAnchorsDetachAndLineHeight) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage();
  DocFrame* column = DocTreeBuilder::Column(page, 0);
  DocNode* node = DocTreeBuilder::AddText(column, u"ab")[0];
  DocFrame* box = DocFrameNew(kFrameTextBox);
  DocFrame* table = DocTreeBuilder::MakeTable(1, 1);
  DocCell a, t, gone;
  DocCellMake(&a, 0, 0, kCellAnchor, 0);
  DocCellAnchor(&a, b.engine, box);
  DocCellMake(&t, 0, 0, kCellAnchor, 0);
  DocCellAnchor(&t, b.engine, table);
  // No frame has the number 60000, so this cell stands for an anchor whose frame no longer exists.
  DocCellMake(&gone, 60000, 0, kCellAnchor, 0);
  DocCellArrayAppend(node->cells, &gone);
  DocCellArrayAppend(node->cells, &a);
  DocCellArrayAppend(node->cells, &t);
  // Passes over the text box and returns the table. The lookup also changes the node: of two text
  // cells and three anchors, 5 in all, the dead one is removed, so indexes taken before the call
  // may be stale.
  EXPECT_EQ(node->FirstGroupAnchor(b.engine, 1), table);
  EXPECT_EQ(node->CellCount(), 4);  // the anchor of a missing frame is gone
  EXPECT_EQ(table->anchorNode, node);
  EXPECT_EQ(table->anchorIndex, 3);
  box->anchorNode = node;
  box->anchorIndex = 2;
  // Takes the anchor cell out of the node, which moves the table's cell from 3 to 2. The table's
  // anchorIndex has to follow, or a later detach would remove the wrong cell.
  box->DetachAnchor();
  EXPECT_EQ(node->CellCount(), 3);
  EXPECT_EQ(table->anchorIndex, 2);
  EXPECT_EQ(box->anchorNode, nullptr);

  CharFormat big;
  CharFormatInit(&big);
  big.eastAsianSize = 480;
  node->CellAt(0)->format = b.engine->charFormats.Intern(&big);
  node->textHeight = 100;
  node->extraDepth = 10;
  // Without an anchor the height is 100 + 10 = 110. Once the node is flagged as holding one, the
  // 480 from the format of its first cell prevails.
  EXPECT_EQ(node->LineHeight(), 110);
  node->flags |= kNodeHoldsAnchor;
  EXPECT_EQ(node->LineHeight(), 480);
  node->flags |= 0x100;
  EXPECT_FALSE(node->AnchorsOnly());  // text cells remain
  DynArray indexes;
  indexes.Init();
  EXPECT_EQ(node->GroupAnchorIndexes(b.engine, &indexes, 1), 1);
  // The array holds 16-bit indexes, so it must be read as uint16_t. The entry agrees with
  // table->anchorIndex after the shift.
  EXPECT_EQ(*reinterpret_cast<uint16_t*>(indexes.Data()), 2);
  indexes.Destroy();
}

TEST(NoteMarks, AscendingByNumberInCollectionOrder) {
  DocTreeBuilder b;
  DocFrame* box = DocFrameNew(kFrameTextBox);
  RectSet(&box->rect, 0, 1000, 2000, 3000);
  auto nodes = DocTreeBuilder::AddText(box, u"ab\ncd");
  // Pairs of node index and note number. The 5 comes before the 2 in the first node, and a second
  // 5 follows in the next, so both sorting and ties are covered.
  int32_t marks[][2] = {{0, 5}, {0, 2}, {1, 5}};
  for (auto& m : marks) {
    DocCell c;
    DocCellMake(&c, uint16_t(m[1]), 0, kCellNote, kNoteFootnoteRef);
    DocCellArrayAppend(nodes[m[0]]->cells, &c);
    nodes[m[0]]->flags |= kNodeHoldsFootnoteRef;
  }
  nodes[0]->baseLine = 200;
  nodes[1]->baseLine = 400;
  DocFrame ref;
  RectSet(&ref.rect, 0, 500, 2000, 3000);
  NoteMarkList list;
  NoteMarkListInit(&list);
  DocFrameCollectNoteMarks(box, b.engine, &ref, &list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.At(0)->number, 2);
  EXPECT_EQ(list.At(1)->node, nodes[0]);  // the first 5 collected stays first
  EXPECT_EQ(list.At(2)->node, nodes[1]);
  // Offsets are relative to the top of ref: baseline 200 plus the box's top 1000 minus 500 gives
  // 700.
  EXPECT_EQ(list.At(1)->offset, 200 + 1000 - 500);
  NoteMarkListDestroy(&list);
  delete box;
}

}  // namespace

// Cells, cell arrays, nodes and node lists.
#include <gtest/gtest.h>

#include "support/doc_tree_builder.h"

namespace {

// The cell functions take no engine argument, yet the records they add turn up in b.engine's
// charFormats, so the builder has to exist before cells are given kinds.
struct NodeListFixture : ::testing::Test {
  DocTreeBuilder b;
  DocNodeList list;

  // Makes one cell in format 0 for each UTF-16 unit. The list links the node itself, so the
  // returned pointer can be compared with what First, Nth or Next give back.
  DocNode* Add(const std::u16string& text) {
    DocNode* n = new DocNode;
    n->EnsureCells();
    for (char16_t c : text) {
      DocCell cell = {0, uint16_t(c)};
      DocCellArrayAppend(n->cells, &cell);
    }
    EXPECT_TRUE(list.Append(n));
    return n;
  }
  // A bar follows every node, so a result such as "ab|cd|" checks the node boundaries as well as
  // the text, and an empty node would show as a bar of its own.
  std::u16string All(const DocNodeList& l) {
    std::u16string s;
    for (DocNode* n = l.First(); n; n = l.Next(n)) s += DocTreeBuilder::Text(n) + u"|";
    return s;
  }
};

TEST_F(NodeListFixture, NewNodeAndEmptyList) {
  DocNode n;
  // A node in no list is linked to itself in both directions, not to null.
  EXPECT_EQ(n.next, &n);
  EXPECT_EQ(n.prev, &n);
  EXPECT_EQ(n.paraWord, 1);
  EXPECT_EQ(n.flags, kNodeNeedsLayout);
  EXPECT_EQ(n.CellCount(), 0);
  EXPECT_EQ(n.FirstCell(), nullptr);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  // Starting from -1 shows that Nth writes the count even when it finds no node.
  int32_t passed = -1;
  EXPECT_EQ(list.Nth(1, &passed), nullptr);
  EXPECT_EQ(passed, 0);
}

TEST_F(NodeListFixture, NthIndexOfAndPositionalInserts) {
  DocNode* a = Add(u"a");
  Add(u"b");
  DocNode* c = Add(u"c");
  int32_t passed = 0;
  // Positions count from 1, and 0 also gives the first node with one node passed. A position past
  // the end passes all three nodes and gives null.
  EXPECT_EQ(list.Nth(0, &passed), a);
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(list.Nth(5, &passed), nullptr);
  EXPECT_EQ(passed, 3);
  int32_t pos = 0;
  EXPECT_TRUE(list.IndexOf(c, &pos));
  EXPECT_EQ(pos, 3);
  DocNode stray;
  EXPECT_FALSE(list.IndexOf(&stray, &pos));
  // A failed search leaves the position alone: 3 is still the answer for c.
  EXPECT_EQ(pos, 3);

  DocNode* front = new DocNode;
  DocNode* back = new DocNode;
  // With no reference node the insert goes to the very front or the very back, so the count is 3 +
  // 2 = 5.
  EXPECT_TRUE(list.InsertBefore(nullptr, front));
  EXPECT_TRUE(list.InsertAfter(nullptr, back));
  EXPECT_EQ(list.First(), front);
  EXPECT_EQ(list.Last(), back);
  EXPECT_EQ(list.Count(), 5);
  // A node in a list cannot join another one.
  DocNodeList other;
  // Append refuses a node that has an owner, even when the owner is the same list. Unlink clears
  // the owner and links the node to itself again, after which another list accepts it.
  EXPECT_FALSE(other.Append(a));
  EXPECT_FALSE(list.Append(a));
  EXPECT_EQ(a->owner, &list);
  list.Unlink(a);
  EXPECT_EQ(a->owner, nullptr);
  EXPECT_EQ(a->next, a);
  EXPECT_TRUE(other.Append(a));
}

TEST_F(NodeListFixture, MovesAndInsertListAt) {
  DocNode* ab = Add(u"abcd");
  Add(u"z");
  DocNodeList from;
  for (const char16_t* t : {u"1", u"2"}) {
    DocNode* n = new DocNode;
    n->EnsureCells();
    DocCell cell = {0, uint16_t(t[0])};
    DocCellArrayAppend(n->cells, &cell);
    from.Append(n);
  }
  ab->flags |= kNodeEndsParagraph;
  // The node is split at cell 2 and the source nodes go between the halves "ab" and "cd". The
  // first half no longer ends the paragraph, and the moved nodes and the new half must name this
  // list as owner.
  list.InsertListAt(ab, 2, &from);
  EXPECT_EQ(All(list), u"ab|1|2|cd|z|");
  EXPECT_TRUE(from.IsEmpty());
  EXPECT_FALSE(ab->flags & kNodeEndsParagraph);
  for (DocNode* n = list.First(); n; n = list.Next(n)) EXPECT_EQ(n->owner, &list);

  DocNodeList more;
  DocNode* m = new DocNode;
  more.Append(m);
  list.MoveAllBefore(nullptr, &more);
  EXPECT_EQ(list.First(), m);
  DocNodeList tail;
  DocNode* t = new DocNode;
  tail.Append(t);
  list.AppendAll(&tail);
  EXPECT_EQ(list.Last(), t);
  // AppendAll has emptied tail, so ab isn't split either. The seven nodes are m, ab, 1, 2, cd, z
  // and t.
  list.InsertListAt(ab, 0, &tail);  // empty source: nothing
  EXPECT_EQ(list.Count(), 7);
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(NodeListFixture, SplitKeepsBothHalvesInOrder) {
  DocNode* n = Add(u"hello world");
  // The split hands the end flag to the second half, leaves the start flag on the first and copies
  // the reader's value bits to the second.
  n->flags = kNodeStartsParagraph | kNodeEndsParagraph | 0x00500000;
  DocNode* tail = n->SplitAt(5);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(All(list), u"hello| world|");
  EXPECT_EQ(tail->flags & kNodeReaderValue, 0x00500000u);
  EXPECT_TRUE(n->flags & kNodeStartsParagraph);
  EXPECT_FALSE(n->flags & kNodeEndsParagraph);
  EXPECT_TRUE(tail->flags & kNodeEndsParagraph);
  // Index 0 and index 5, the cell count, would leave one half empty, so neither splits. A node
  // can't be its own target either.
  EXPECT_EQ(n->SplitAt(0), nullptr);
  EXPECT_EQ(n->SplitAt(5), nullptr);
  EXPECT_EQ(n->SplitAt(2, n), nullptr);
  // Into a given node: to its front.
  EXPECT_EQ(n->SplitAt(3, tail), tail);
  EXPECT_EQ(All(list), u"hel|lo world|");
}

TEST_F(NodeListFixture, FlagFieldsByNumber) {
  DocNode n;
  n.flags = 0;
  // Of 0x204 only one bit arrives, bit 10 of the flag word; what doesn't fit field 7 must not
  // spill into its neighbours.
  n.SetFlag(7, 0x204);
  EXPECT_EQ(n.flags, 0x0400u);
  n.SetFlag(5, 3);
  EXPECT_EQ(n.GetFlag(5), 3u);
  n.SetFlag(1, 2);  // bit 0 of the value
  EXPECT_EQ(n.GetFlag(1), 0u);
  // Setting number 14 has no effect that GetFlag can see, while 13 still reaches bit 25.
  n.SetFlag(14, 1);
  EXPECT_EQ(n.GetFlag(14), 0u);
  n.SetFlag(13, 1);
  EXPECT_EQ(n.flags & 0x02000000u, 0x02000000u);
}

TEST_F(NodeListFixture, CellKindsLiveInTheFormat) {
  CharFormatTable& t = b.engine->charFormats;
  DocCell cell = {0, 10};
  EXPECT_TRUE(DocCellIsPlainText(&cell));
  // Giving the cell a kind adds a second record beside the default one and points cell.format at
  // it; the code 10 stays in the cell.
  DocCellSetKind(&cell, kCellText, kTextPageBreak);
  EXPECT_TRUE(DocCellIsPageBreak(&cell));
  EXPECT_FALSE(DocCellIsColumnBreak(&cell));
  EXPECT_EQ(t.RecordCount(), 2);
  uint16_t breakFormat = cell.format;
  DocCellSetSubKind(&cell, kTextPageBreak);  // unchanged: no new record
  EXPECT_EQ(cell.format, breakFormat);
  // Only the kind changes here. The sub-kind stays in the format and is now read as a special
  // cell's sub-kind.
  DocCellSetKindOnly(&cell, kCellSpecial);
  EXPECT_EQ(DocCellSpecialSubKind(&cell), kTextPageBreak);
  EXPECT_FALSE(DocCellIsLineBreak(&cell));  // kind 4 without counting as text
  DocCellSetSubKind(&cell, kSpecialCountsAsText);
  EXPECT_TRUE(DocCellIsLineBreak(&cell));

  DocCell stale = {999, 'x'};  // beyond the table: the default's bytes
  EXPECT_EQ(DocCellKind(&stale), kCellText);
  EXPECT_TRUE(DocCellIsPlainText(&stale));

  DocCell made;
  DocCellMake(&made, 'n', 0, kCellNote, kNoteFootnoteRef);
  EXPECT_EQ(DocCellKind(&made), kCellNote);
  EXPECT_EQ(made.code, 'n');

  // The sub-kind matters for code 128, which allows a break with sub-kind 2 and not with 0.
  struct {
    uint16_t code;
    uint8_t sub;
    int breaks;
  } rules[] = {{9, 0, 1}, {12, 0, 1}, {130, 0, 1}, {32, 0, 1}, {33, 0, 0}, {128, 2, 1}, {128, 0, 0}, {0xAC00, 0, 0}};
  for (auto& r : rules) EXPECT_EQ(IsBreakCharacter(r.code, r.sub), r.breaks) << r.code;
  DocCell space = {0, 32}, letter = {0, 'a'};
  EXPECT_EQ(DocCellBreakClass(&space, 1), 1);
  EXPECT_EQ(DocCellBreakClass(&letter, 1), 0);
  EXPECT_EQ(DocCellBreakClass(&made, 0), 1);  // objects always allow a break
}

TEST_F(NodeListFixture, CellArrayEdits) {
  DocCellArray* a = DocCellArrayNew();
  DocCell x = {0, 'x'};
  DocCellArrayInsert(a, 1, &x);  // beyond the count: nothing
  EXPECT_EQ(a->CellCount(), 0);
  // An index equal to the count is accepted and appends the cell.
  DocCellArrayInsert(a, 0, &x);
  DocCellArray* b2 = DocCellArrayNew();
  b2->Assign(*a);  // shared block
  DocCell y = {0, 'y'};
  DocCellArrayAppend(b2, &y);
  EXPECT_EQ(a->CellCount(), 1);  // the writer unshared first
  EXPECT_EQ(b2->CellCount(), 2);
  // The cells x, y go in front of x, giving x, y, x. Removing one cell at 1 then takes out y,
  // which is why CellAt(1) is x.
  DocCellArrayInsertArray(a, 0, b2);
  EXPECT_EQ(a->CellCount(), 3);
  DocCellArrayRemove(a, 5, 1);
  EXPECT_EQ(a->CellCount(), 3);
  DocCellArrayRemove(a, 1, 1);
  EXPECT_EQ(a->CellAt(1)->code, 'x');
  EXPECT_EQ(DocCellArrayCopyRange(b2, a, 1, 1, 0), 0);
  // The range from 0 to 2 holds two cells, and they join the two b2 already had.
  EXPECT_EQ(DocCellArrayCopyRange(b2, a, 0, 2, 1), 2);
  EXPECT_EQ(b2->CellCount(), 4);
  EXPECT_EQ(DocCellArrayFind(a, 0, 2, kCellText, 0), 0);
  EXPECT_EQ(DocCellArrayFind(a, 0, 3, kCellText, 0), -1);  // count < to
  EXPECT_EQ(DocCellArrayNextTextCode(a, 0), 'x');
  EXPECT_EQ(DocCellArrayPrevTextCode(a, 0), 0);
  // Neighbours of a space: at the ends always wide; inside by the codes around.
  DocCellArray* s = DocCellArrayNew();
  for (uint16_t code : {uint16_t('a'), uint16_t(' '), uint16_t(0xB0A1), uint16_t(' '), uint16_t('b')}) {
    DocCell c = {0, code};
    DocCellArrayAppend(s, &c);
  }
  EXPECT_TRUE(DocCellArrayWideNeighbour(s, 0));
  EXPECT_TRUE(DocCellArrayWideNeighbour(s, 1));
  EXPECT_TRUE(DocCellArrayWideNeighbour(s, 3));
  EXPECT_TRUE(DocCellArrayWideNeighbour(s, 9));
  // With x in place of the wide code, the space at 1 stands between a and x, so it changes from a
  // wide neighbour to narrow ones.
  s->Cells()[2].code = 'x';
  EXPECT_FALSE(DocCellArrayWideNeighbour(s, 1));
  EXPECT_TRUE(DocCellArrayNarrowNeighbours(s, 1));
  EXPECT_FALSE(DocCellArrayNarrowNeighbours(s, 0));
  // Letters of every alphabetic script are narrow; East Asian ones wide.
  for (uint16_t code : {uint16_t(0x00E9), uint16_t(0x0436), uint16_t(0x03B1), uint16_t(0x05D0), uint16_t(0x0627),
                        uint16_t(0x201D)}) {
    s->Cells()[0].code = code;
    s->Cells()[2].code = code;
    EXPECT_TRUE(DocCellArrayNarrowNeighbours(s, 1)) << std::hex << code;
  }
  for (uint16_t code : {uint16_t(0xAC00), uint16_t(0x3042), uint16_t(0x4E2D), uint16_t(0x3001), uint16_t(0xFF21)}) {
    // Only the right neighbour changes; the left one keeps the last narrow code from the loop
    // above. One wide side is enough to fail the narrow test.
    s->Cells()[2].code = code;
    EXPECT_FALSE(DocCellArrayNarrowNeighbours(s, 1)) << std::hex << code;
  }
  EXPECT_FALSE(IsWideCharCode(0xC9C9));
  EXPECT_TRUE(IsWideCharCode(0xFDFE));
  DocCellArrayDelete(s);
  DocCellArrayDelete(a);
  DocCellArrayDelete(b2);
}

TEST_F(NodeListFixture, CopyGetsItsOwnCellsAndNoLinks) {
  DocNode* n = Add(u"abc");
  n->flags |= kNodeDropSpaceBefore | kNodeDropSpaceAfter | kNodeEndsParagraph;
  n->listNumber = 4;
  // The copy belongs to no list, so the test deletes it. Both drop-space flags are left behind,
  // while the paragraph end and the list number are carried over.
  DocNode* copy = DocNodeCopy(n);
  EXPECT_EQ(copy->owner, nullptr);
  EXPECT_EQ(copy->next, copy);
  EXPECT_EQ(copy->listNumber, 4);
  EXPECT_EQ(copy->flags, kNodeEndsParagraph | kNodeNeedsLayout);
  DocCell z = {0, 'z'};
  DocCellArrayAppend(copy->cells, &z);
  EXPECT_EQ(DocTreeBuilder::Text(n), u"abc");
  EXPECT_EQ(DocTreeBuilder::Text(copy), u"abcz");
  delete copy;
}

}  // namespace

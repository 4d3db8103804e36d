// Operations on nodes and paragraphs: split, move and cut with the cursor
// following, clones with their anchored frames and note items, paragraph
// walks, note renumbering, line indents and labels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "richtext/engine/doc_defaults.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/format/format_table.h"
#include "richtext/list/list_label.h"
#include "richtext/ops/para_runs.h"
#include "richtext/ops/style_by_name.h"
#include "richtext/ops/cell_scans.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/labels.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/ops/node_copy.h"
#include "richtext/ops/node_split.h"
#include "richtext/notes/note_numbering.h"
#include "richtext/ops/paragraph.h"
#include "richtext/pagenum/doc_range.h"
#include "support/doc_tree_builder.h"

namespace {

// Nodes made by Node() join the same column in call order, so they form one flow. The tests that
// cut or move cells from one node to the next depend on that order.
class NodeOpsTest : public ::testing::Test {
 protected:
  void SetUp() override { column = DocTreeBuilder::Column(b.AddPage(1), 0); }
  // AddText starts a new node after each line feed, and only the first of them is returned. An
  // empty text is built by hand so that the caller still gets a node with a cell array to fill.
  DocNode* Node(const std::u16string& text) {
    if (!text.empty()) return DocTreeBuilder::AddText(column, text)[0];
    DocNode* n = new DocNode;
    n->EnsureCells();
    column->NodeList()->Append(n);
    return n;
  }
  // A cell of a kind in the default format.
  static DocCell Cell(uint16_t code, uint8_t kind, uint8_t sub) {
    DocCell c;
    DocCellMake(&c, code, 0, kind, sub);
    return c;
  }
  // Appends the cell and nothing else: node flags such as kNodeHoldsAnchor or kNodeHoldsMark must
  // be set by the test itself.
  static void Put(DocNode* node, const DocCell& c) { DocCellArrayAppend(node->EnsureCells(), &c); }

  DocTreeBuilder b;
  DocFrame* column = nullptr;
};

TEST_F(NodeOpsTest, SplitLeavesBothHalvesNeedingLayoutAndTheCursorOnItsCharacter) {
  DocNode* node = Node(u"0123456789");
  node->paraFormat = 3;
  node->listNumber = 2;
  // Assigned rather than or-ed, so the node starts without kNodeNeedsLayout and with a valid cell
  // x. The checks below then prove that the split itself turned both around.
  node->flags = kNodeEndsParagraph | kNodeCellXValid | 0x00500000;
  // Index 7 lies behind the split at 4, so the cursor must end in the tail at 7 - 4 = 3. The
  // selection straddles the split: its start at 2 stays and its end at 9 becomes 5 in the tail.
  b.engine->cursor.SetPosition(node, 7, kCursorPosition, 0, 0);
  b.engine->selection = {{node, 2}, {node, 9}, kSelectionRange};

  DocNode* tail = DocNodeSplitInto(node, 4, nullptr, b.engine);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(DocTreeBuilder::Text(node), u"0123");
  EXPECT_EQ(DocTreeBuilder::Text(tail), u"456789");
  EXPECT_EQ(node->next, tail);
  EXPECT_EQ(tail->paraFormat, 3);
  EXPECT_EQ(tail->listNumber, 2);
  EXPECT_EQ(tail->flags & 0x00F00000, 0x00500000u);
  for (DocNode* n : {node, tail}) {
    EXPECT_TRUE(n->flags & kNodeNeedsLayout);
    EXPECT_FALSE(n->flags & kNodeCellXValid);
  }
  // The tail holds the paragraph's end now.
  EXPECT_TRUE(tail->flags & kNodeEndsParagraph);
  EXPECT_FALSE(node->flags & kNodeEndsParagraph);
  EXPECT_EQ(b.engine->cursor.node, tail);
  EXPECT_EQ(b.engine->cursor.index, 3);
  EXPECT_EQ(b.engine->selection.start.node, node);
  EXPECT_EQ(b.engine->selection.end.node, tail);
  EXPECT_EQ(b.engine->selection.end.index, 5);

  // Into a given node: in front of its cells; positions there shift.
  DocNode* next = Node(u"ab");
  b.engine->cursor.SetPosition(next, 1, kCursorPosition, 0, 0);
  // The cells 8 and 9 go in front of "ab", so the cursor that stood at 1 in the target moves on by
  // two to 3.
  EXPECT_EQ(DocNodeSplitInto(tail, 4, next, b.engine), next);
  EXPECT_EQ(DocTreeBuilder::Text(next), u"89ab");
  EXPECT_EQ(b.engine->cursor.index, 3);

  // Nothing to split.
  EXPECT_EQ(DocNodeSplitInto(node, 4, nullptr, b.engine), nullptr);
  // Index 4 is now the cell count of "0123" and leaves no tail. A negative index and the node as
  // its own target are refused the same way.
  EXPECT_EQ(DocNodeSplitInto(node, -1, nullptr, b.engine), nullptr);
  EXPECT_EQ(DocNodeSplitInto(node, 1, node, b.engine), nullptr);
}

TEST_F(NodeOpsTest, MoveHeadAndCutAcrossNodes) {
  DocNode* a = Node(u"abc\n");
  DocNode* c = Node(u"defgh");
  b.engine->cursor.SetPosition(c, 4, kCursorPosition, 0, 0);
  // The first two cells of c are added at the end of a. The cursor stood on h at index 4 and
  // follows it to 4 - 2 = 2.
  EXPECT_EQ(DocNodeMoveHeadTo(c, 2, a, b.engine), a);
  EXPECT_EQ(DocTreeBuilder::Text(a), u"abc\nde");
  EXPECT_EQ(DocTreeBuilder::Text(c), u"fgh");
  EXPECT_EQ(b.engine->cursor.index, 2);
  // Only three cells are left in c, so asking for four moves nothing, and neither does asking for
  // none.
  EXPECT_EQ(DocNodeMoveHeadTo(c, 4, a, b.engine), nullptr);
  EXPECT_EQ(DocNodeMoveHeadTo(c, 0, a, b.engine), nullptr);

  DocCellArray out;
  out.Init();
  // Index 6 is the end of a, so the cut carries on in the next node and takes f from there. That
  // shortens c by one in front of the cursor, which goes from 2 to 1.
  EXPECT_EQ(DocEngineCutCells(b.engine, a, 6, 1, &out), 1);
  EXPECT_EQ(out.CellCount(), 1);
  EXPECT_EQ(DocTreeBuilder::Text(a), u"abc\nde");
  EXPECT_EQ(DocTreeBuilder::Text(c), u"gh");
  EXPECT_EQ(b.engine->cursor.index, 1);
  // The flow ends before all were cut.
  EXPECT_EQ(DocEngineCutCells(b.engine, a, 2, 10, &out), 0);
  EXPECT_EQ(out.CellCount(), 1 + 6);
  EXPECT_EQ(DocTreeBuilder::Text(a), u"ab");
  EXPECT_EQ(b.engine->cursor.index, 0);
  // The array lives on the stack, so Init and Destroy are called by hand around its use.
  out.Destroy();
}

TEST_F(NodeOpsTest, ThousandsOfCellsSplitAndCut) {
  DocNode* big = Node(std::u16string(6000, u'w'));
  b.engine->cursor.SetPosition(big, 5999, kCursorPosition, 0, 0);
  DocNode* tail = DocNodeSplitInto(big, 3000, nullptr, b.engine);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->CellCount(), 3000);
  EXPECT_EQ(b.engine->cursor.index, 2999);
  DocCellArray out;
  out.Init();
  // From index 100 the cut takes 2900 cells of big and 1100 of tail. What stays is 100 + 1900 =
  // 2000, so the cut must cross the node boundary without losing count.
  EXPECT_EQ(DocEngineCutCells(b.engine, big, 100, 4000, &out), 1);
  EXPECT_EQ(big->CellCount() + tail->CellCount(), 2000);
  out.Destroy();
}

TEST_F(NodeOpsTest, ClonesGiveMissingAndCircularAnchorsAPlainSpace) {
  // A text box whose text anchors itself, and an anchor naming no frame.
  DocFrame* box = DocFrameNew(kFrameTextBox);
  // An anchor cell carries just the low 16 bits of a frame's id. The box has to be in the engine's
  // list for the anchor to be resolved to it.
  b.engine->anchoredFrames->Append(box);
  DocNode* inner = DocTreeBuilder::AddText(box, u"in")[0];
  DocCell self = Cell(uint16_t(box->id), kCellAnchor, 0);
  // The anchor lands at index 2, behind "in", and points back to the box it stands in. Following
  // it without a check for frames already being cloned would never end.
  Put(inner, self);
  inner->flags |= kNodeHoldsAnchor;
  DocNode* node = Node(u"x");
  Put(node, Cell(uint16_t(box->id), kCellAnchor, 0));
  Put(node, Cell(999, kCellAnchor, 0));
  node->flags |= kNodeHoldsAnchor;

  int32_t before = b.engine->anchoredFrames->Count();
  // Without options the cloned box joins the engine's own anchored frames, which is why their
  // count is taken first.
  DocNodeList* copy = DocEngineCloneNodeList(b.engine, column->NodeList(), nullptr);
  ASSERT_NE(copy, nullptr);
  DocNode* copied = copy->First();
  ASSERT_EQ(copied->CellCount(), 3);
  // The box is cloned once, under a new id; inside the clone the anchor
  // back to the box stops as a space.
  const DocCell* anchor = copied->CellAt(1);
  EXPECT_EQ(DocCellKind(anchor), kCellAnchor);
  EXPECT_NE(anchor->code, uint16_t(box->id));
  DocFrame* clone = DocCellAnchorFrame(anchor, b.engine);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, box);
  // Two anchor cells name the box, one in the column and one inside the box, yet just one frame is
  // added.
  EXPECT_EQ(b.engine->anchoredFrames->Count(), before + 1);
  const DocCell* loop = clone->FirstNode()->CellAt(2);
  EXPECT_EQ(DocCellKind(loop), kCellText);
  EXPECT_EQ(loop->code, 32);
  const DocCell* missing = copied->CellAt(2);
  EXPECT_EQ(DocCellKind(missing), kCellText);
  EXPECT_EQ(missing->code, 32);
  // The original is untouched.
  EXPECT_EQ(node->CellAt(2)->code, 999);
  // Deletes the copied nodes only as far as this test looks; the frame count below is still
  // compared against before + 1.
  delete copy;

  // With a target list the clones go there, keeping their ids.
  DocFrameList target;
  CloneOptions options;
  // The clones now collect in the caller's list, and the engine's count stays at before + 1 from
  // the first clone. The copied anchor cell must name the frame in the target list.
  options.targetFrames = &target;
  copy = DocEngineCloneNodeList(b.engine, column->NodeList(), &options);
  ASSERT_EQ(target.Count(), 1);
  EXPECT_EQ(copy->First()->CellAt(1)->code, uint16_t(target.First()->id));
  EXPECT_EQ(b.engine->anchoredFrames->Count(), before + 1);
  delete copy;
}

TEST_F(NodeOpsTest, ClonedNoteItemsTakeNewNumbersAndClosingMarksFollow) {
  DocNoteBase* item = NoteItemCreate(kNoteKindItem);
  // The list hands out the number, and the opening and closing cells below both carry it. That
  // shared number is what ties the two ends of the item together.
  int32_t id = b.engine->noteItems.Insert(item);
  DocNode* node = Node(u"a");
  Put(node, Cell(uint16_t(id), kCellSpecial, 0x01));
  Put(node, Cell('t', kCellText, 0));
  Put(node, Cell(uint16_t(id), kCellSpecial, 0x02));
  DocNodeList* copy = DocEngineCloneNodeList(b.engine, column->NodeList(), nullptr);
  DocNode* c = copy->First();
  int32_t renamed = c->CellAt(1)->code;
  EXPECT_NE(renamed, id);
  EXPECT_NE(b.engine->noteItems.FindById(renamed), nullptr);
  // The cell at 3 is the closing mark. If it kept the old number while the opening one changed,
  // the copied item would have no matching end.
  EXPECT_EQ(c->CellAt(3)->code, renamed);
  delete copy;

  // With a collecting array the copies go there and the numbers stay.
  NoteItemList collected;  // deletes note items as items
  collected.InitList();
  // The size is read after InitList and the test looks at the growth by one, so it doesn't depend
  // on what an initialised list holds.
  int32_t already = collected.Size();
  CloneOptions options;
  options.collectedNotes = &collected;
  copy = DocEngineCloneNodeList(b.engine, column->NodeList(), &options);
  EXPECT_EQ(collected.Size(), already + 1);
  // The number remains valid for the copied cells because the item's copy went into another list
  // than the engine's, where the original still holds this number.
  EXPECT_EQ(copy->First()->CellAt(1)->code, id);
  collected.DestroyList();
  delete copy;
}

TEST_F(NodeOpsTest, CloneFrameGivesNewIdsAndStripsMarks) {
  DocFrame* box = DocFrameNew(kFrameTextBox);
  DocNode* n = DocTreeBuilder::AddText(box, u"ab")[0];
  // Two marks that differ only in their sub-kind: the one with 0x02 is stripped from the clone and
  // the one with 0 stays, so 2 + 1 = 3 cells are left.
  Put(n, Cell(0, kCellMark, 0x02));
  Put(n, Cell(0, kCellMark, 0));
  n->flags |= kNodeHoldsMark;
  DocFrame* copy = DocEngineCloneFrame(b.engine, box, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->id, box->id);
  EXPECT_EQ(copy->FirstNode()->CellCount(), 3);  // the mark with a sub-kind is gone
  EXPECT_EQ(n->CellCount(), 4);
  // Neither the box nor its clone was put into a list, so the test deletes both.
  delete copy;
  delete box;
}

TEST_F(NodeOpsTest, ClonedPicturesTakeTheTargetPartsStyleNumber) {
  // A container holding a picture frame and a plain one, both numbered 2.
  auto make = [] {
    // The picture frame is appended first, so First() is the picture and Next() the plain frame,
    // in the container and in its clone.
    DocFrame* box = DocFrameNew(kFrameContainer);
    for (uint32_t flags : {uint32_t(kFramePicture), 0u}) {
      DocFrame* f = DocFrameNew(kFrameRect);
      f->flags = flags;
      f->styleNumber = 2;
      f->styleWord = 7;
      box->ChildList()->Append(f);
    }
    return box;
  };
  // Indexed by the old style number: 2 becomes map[2] = 9. With a count of 3, the numbers 3 and -1
  // lie outside and must not be looked up.
  const int32_t map[] = {5, 6, 9};
  struct Case {
    const char* what;
    bool withOptions;
    int32_t mode;
    int32_t number;       // the picture's number before the clone
    const int32_t* styleMap;
    int32_t pictureNumber, pictureWord;
  } cases[] = {
      {"no options: new ids, kept", false, 0, 2, map, 2, 7},
      {"new-id mode: kept", true, kCloneNewIds, 2, map, 2, 7},
      {"other mode: remapped", true, 0, 2, map, 9, 0},
      {"outside the map: kept, word cleared", true, 0, 3, map, 3, 0},
      {"negative: kept, word cleared", true, 0, -1, map, -1, 0},
      {"no map: kept, word cleared", true, 0, 2, nullptr, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocFrame* box = make();
    // Only the picture's number varies between the cases. The plain frame keeps 2, which is inside
    // the map, so any remapping of it would show as 9.
    box->ChildList()->First()->styleNumber = c.number;
    CloneOptions options;
    options.mode = c.mode;
    options.styleMap = c.styleMap;
    // The count stays 3 even in the case without a map, so a null map has to be noticed by itself
    // and not through the count.
    options.styleMapCount = 3;
    DocFrame* copy = DocEngineCloneFrame(b.engine, box, c.withOptions ? &options : nullptr);
    ASSERT_NE(copy, nullptr);
    DocFrame* picture = copy->ChildList()->First();
    DocFrame* plain = copy->ChildList()->Next(picture);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(picture->styleNumber, c.pictureNumber);
    EXPECT_EQ(picture->styleWord, c.pictureWord);
    EXPECT_EQ(plain->styleNumber, 2);  // not a picture: never remapped
    EXPECT_EQ(plain->styleWord, 7);
    EXPECT_EQ(box->ChildList()->First()->styleNumber, c.number);  // the original keeps its own
    EXPECT_EQ(box->ChildList()->First()->styleWord, 7);
    delete copy;
    delete box;
  }
}

TEST_F(NodeOpsTest, DuplicatesOwnTheirContent) {
  DocFrame* box = DocFrameNew(kFrameTextBox);
  DocTreeBuilder::AddText(box, u"one\ntwo");
  DocFrame* other = DocFrameNew(kFrameTextBox);
  DocTreeBuilder::AddText(other, u"old");
  // The receiver's old text is replaced, not added to. The new node list must be a separate one
  // that names the receiver as its owner frame.
  DocFrameDuplicateContent(other, box);
  ASSERT_NE(other->NodeList(), box->NodeList());
  EXPECT_EQ(other->NodeList()->ownerFrame, other);
  EXPECT_EQ(DocTreeBuilder::FlowText(other->FirstNode()), u"one\n|two");
  DocFrame* table = DocTreeBuilder::MakeTable(1, 1);
  DocFrameDuplicateContent(table, box);  // another kind: untouched
  EXPECT_NE(table->Table(), nullptr);
  // column->owner is the list of frames the column stands in, so the whole list is copied, and the
  // copy is deleted separately.
  DocFrameList* list = DocFrameListDuplicate(column->owner);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), column->owner->Count());
  delete list;
  delete table;
  delete other;
  // The original's nodes are its own still.
  EXPECT_EQ(DocTreeBuilder::Text(box->FirstNode()), u"one\n");
  delete box;
}

TEST_F(NodeOpsTest, FirstNodeOfAnEmptyColumn) {
  DocFrame* col = DocTreeBuilder::Column(b.AddPage(1), 0);
  // The last argument 1 asks for a page break as the new node's cell. The call reports 1 whether
  // it made a node or found one, as the second call below shows.
  ASSERT_EQ(DocFrameEnsureFirstNode(b.engine, col, 1), 1);
  DocNode* first = col->FirstNode();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->CellCount(), 1);
  EXPECT_TRUE(DocCellIsPageBreak(first->FirstCell()));
  EXPECT_EQ(first->flags & 0x100C0u, 0x100C0u);
  EXPECT_EQ(first->textHeight, 200);
  // Once there it stays.
  EXPECT_EQ(DocFrameEnsureFirstNode(b.engine, col, 0), 1);
  // The second call passes 0 instead of 1 and still adds nothing: a column that has a first node
  // is left as it is.
  EXPECT_EQ(col->NodeList()->Count(), 1);
}

TEST_F(NodeOpsTest, FirstNodeOfACellTakesItsLowFlagBitsFromTheDocumentDefaults) {
  // A reference to the engine's live defaults, so the change below affects the nodes made in this
  // test; the old flags are put back at the end.
  ParaFormat& defaults = b.engine->paraFormats.defaults;
  const uint8_t saved = defaults.flags;
  defaults.flags = kParaKeepLatinWords | 0x03;
  DocDefaults docDefaults;
  // 0xA2 is 0xA0 plus 0x02. Just the 0x02 may reach the cell's paragraph format, while
  // kParaKeepLatinWords comes from the engine's default.
  docDefaults.cellParaFlags = 0xA2;  // its high bits are not taken
  struct Case {
    const char* what;
    uint8_t kind;
    DocDefaults* defaults;
    uint8_t flags;
  } cases[] = {
      {"cell: low bits from the defaults", kFrameCell, &docDefaults, kParaKeepLatinWords | 0x02},
      {"cell without defaults: low bits clear", kFrameCell, nullptr, kParaKeepLatinWords},
      {"text box: the engine's default", kFrameTextBox, &docDefaults, kParaKeepLatinWords | 0x03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The global points at an object on this test's stack, so it is set back to null before that
    // object goes away.
    g_DocDefaults = c.defaults;
    DocFrame* frame = DocFrameNew(c.kind);
    ASSERT_EQ(DocFrameEnsureFirstNode(b.engine, frame, 0), 1);
    ASSERT_NE(frame->FirstNode(), nullptr);
    // The node stores an index, not the flags, so they are read from the engine's paragraph format
    // table. The low bits differ by frame kind: 0x02 for the cell with defaults, 0x03 for the text
    // box.
    EXPECT_EQ(FormatTableAt(&b.engine->paraFormats, frame->FirstNode()->paraFormat)->flags, c.flags);
    delete frame;
  }
  g_DocDefaults = nullptr;
  defaults.flags = saved;
}

TEST_F(NodeOpsTest, ParagraphWalksAndListSpacing) {
  // The line feeds give five nodes. The flags below make three paragraphs of them: a1 alone, b1 to
  // b3, and c1 alone, with the list number on the outer two.
  std::vector<DocNode*> n = DocTreeBuilder::AddText(column, u"a1\nb1\nb2\nb3\nc1\n");
  n[0]->flags |= kNodeStartsParagraph | kNodeEndsParagraph;
  n[0]->listNumber = 1;
  n[1]->flags |= kNodeStartsParagraph;
  n[3]->flags |= kNodeEndsParagraph;
  n[4]->flags |= kNodeStartsParagraph | kNodeEndsParagraph;
  n[4]->listNumber = 1;
  EXPECT_EQ(DocNodeParagraphStart(n[2]), n[1]);
  EXPECT_EQ(DocNodeParagraphEnd(n[2]), n[3]);
  EXPECT_EQ(DocNodeParagraphTopInFrame(n[3]), n[3]);  // a node needing layout ends the walk
  // New nodes start out needing layout, which stopped the walk above at its own node. With the
  // flag cleared, the same call goes back to the paragraph's start.
  for (DocNode* x : n) x->flags &= ~kNodeNeedsLayout;
  EXPECT_EQ(DocNodeParagraphTopInFrame(n[3]), n[1]);

  ParaFormat spaced;
  ParaFormatInitDefault(&spaced);
  spaced.spaceBefore = 120;
  spaced.spaceAfter = 240;
  int32_t index = b.engine->paraFormats.Intern(&spaced);
  for (int i = 1; i <= 3; i++) n[size_t(i)]->paraFormat = index;
  // The requests to drop the spacing stand on the paragraph's first node alone, yet all three of
  // its nodes must end up with the changed format.
  n[1]->flags |= kNodeDropSpaceBefore | kNodeDropSpaceAfter;
  // Formats are shared table records, so the paragraph is moved to another record with both
  // spacings 0 instead of having its old record edited. The flags are cleared once they have been
  // carried out.
  DocNodeApplyListSpacing(n[1], b.engine);
  const ParaFormat* now = FormatTableAt(&b.engine->paraFormats, n[3]->paraFormat);
  EXPECT_EQ(now->spaceBefore, 0);
  EXPECT_EQ(now->spaceAfter, 0);
  EXPECT_EQ(n[2]->paraFormat, n[1]->paraFormat);
  EXPECT_FALSE(n[1]->flags & (kNodeDropSpaceBefore | kNodeDropSpaceAfter));

  // Restart point: after the last node that needs no layout.
  for (DocNode* x : n) x->flags &= ~kNodeNeedsLayout;
  n[3]->flags |= kNodeNeedsLayout;
  n[4]->flags |= kNodeNeedsLayout;
  // Going back from the last node, b3 still needs layout and b2 doesn't, so the restart is b3 and
  // not the node asked about.
  EXPECT_EQ(DocNodeLayoutRestartPoint(n[4]), n[3]);
}

TEST_F(NodeOpsTest, BreakKindsAndLineStartSkips) {
  DocNode* page = Node(u"ab");
  Put(page, Cell(10, kCellText, kTextPageBreak));
  DocNode* col = Node(u"");
  Put(col, Cell(10, kCellText, kTextColumnBreak));
  Put(col, Cell('x', kCellText, 0));
  // The break is the last cell of one node and the first of the other, so its place in the node
  // doesn't decide whether it is found. A page break gives 2, a column break 1 and no break 0.
  EXPECT_EQ(DocNodeBreakKind(page), 2);
  EXPECT_EQ(DocNodeBreakKind(col), 1);
  EXPECT_EQ(DocNodeBreakKind(Node(u"plain")), 0);

  DocNode* line = Node(u"");
  for (const DocCell& c : {Cell(' ', 0, 0), Cell('1', kCellText, kTextListLabel), Cell(0, kCellSpecial, 0x02),
                           Cell(0, kCellMark, 0x01), Cell(0, kCellMark, 0x04), Cell('z', 0, 0)})
    Put(line, c);
  // The opening mark goes with the mark after it; that one has no closing bit.
  EXPECT_EQ(DocCellArrayLineStartSkip(line->cells, 0, 1), 4);
  // With the last argument 0 only the leading space is skipped and the list label at index 1
  // already stops it. With 1 the label and the marks behind it are passed too.
  EXPECT_EQ(DocCellArrayLineStartSkip(line->cells, 0, 0), 1);
  DocNode* feed = Node(u"  \nq");
  // The q went into the next node, so the two spaces and the line feed are all the cells here, and
  // the skip may run to the very end of the array.
  EXPECT_EQ(DocCellArrayLineStartSkip(feed->cells, 0, 0), 3);
  // The closing cell is at index 2 and the answer is the index behind it.
  EXPECT_EQ(DocCellArrayAfterClosingMark(line->cells, 0), 3);
  EXPECT_EQ(DocCellArrayLastOpeningMark(line->cells, 5), 0);
}

TEST_F(NodeOpsTest, NoteReferencesRenumberUpToTheFootnoteCount) {
  DocNode* node = Node(u"t");
  for (uint16_t v : {5, 6, 7}) Put(node, Cell(v, kCellNote, kNoteFootnoteRef));
  // Starts at index 1 to leave out the letter t, so the vector holds the three reference numbers
  // alone.
  auto codes = [&] {
    std::vector<int> v;
    for (int32_t i = 1; i < node->CellCount(); i++) v.push_back(node->CellAt(i)->code);
    return v;
  };
  // A count of zero means no reference may be touched, although the node holds three.
  b.engine->notes.footnotes.settingsWord = 0;
  DocEngineRenumberNoteRefs(b.engine, node, node, 0, 1);
  EXPECT_EQ(codes(), std::vector<int>({5, 6, 7}));
  // The count says two: the third reference keeps its number.
  b.engine->notes.footnotes.settingsWord = 2;
  DocEngineRenumberNoteRefs(b.engine, node, node, 0, 1);
  EXPECT_EQ(codes(), std::vector<int>({1, 2, 7}));
  b.engine->notes.footnotes.settingsWord = 100000;
  DocEngineRenumberNoteRefs(b.engine, node, nullptr, 99, 0);  // start index clamped to the last cell
  EXPECT_EQ(codes(), std::vector<int>({1, 2, 7}));

  // Note text takes a number in its number cells.
  DocNode* text = Node(u"n");
  Put(text, Cell(4, kCellNote, kNoteNumberFootnote));
  text->noteNumber = 4;
  DocNode* more = Node(u"m");
  more->noteNumber = 4;
  // The new number goes into the number cell, and it spreads to the following node, which also had
  // note number 4. Had more kept 4, the text of one note would be split between two numbers.
  DocEngineSetNoteNumber(b.engine, 9, text);
  EXPECT_EQ(text->CellAt(1)->code, 9);
  EXPECT_EQ(more->noteNumber, 9);
}

TEST_F(NodeOpsTest, LineIndentsAndBoxes) {
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  pf.firstIndent = -360;
  pf.leftIndent = 720;
  pf.rightIndent = 100;
  std::vector<DocNode*> n = DocTreeBuilder::AddText(column, u"first\nsecond\n");
  // One paragraph over two lines.
  for (DocNode* x : n) x->paraFormat = b.engine->paraFormats.Intern(&pf);
  n[1]->flags |= kNodeEndsParagraph;
  column->insets.left = 50;
  int32_t start = 0, width = 0;
  ASSERT_EQ(DocEngineLineIndents(b.engine, column, n[0], &start, &width), 1);
  // The inset 50 plus the left indent 720. A negative first indent doesn't pull the first line out
  // to the left; it pushes the later lines in instead, by 360 to 1130.
  EXPECT_EQ(start, 770);
  EXPECT_EQ(width, column->Width(0, 0) - 770 - 100);
  ASSERT_EQ(DocEngineLineIndents(b.engine, column, n[1], &start, &width), 1);
  EXPECT_EQ(start, 1130);
  pf.firstIndent = 500;
  pf.leftIndent = 1000000;  // past the frame: capped, width at least 1
  n[0]->paraFormat = b.engine->paraFormats.Intern(&pf);
  DocEngineLineIndents(b.engine, column, n[0], &start, &width);
  // The start is held at the frame's width and the line width at 1, so a document's huge indent
  // can't give the layout a zero or negative width.
  EXPECT_EQ(start, column->Width(0, 0));
  EXPECT_EQ(width, 1);

  EngineRect r;
  n[0]->baseLine = kNotLaidOut;
  // The marker value is no real position, so no box may be worked out from it, and the result 0
  // says so.
  EXPECT_EQ(DocEngineNodeRect(b.engine, column, n[0], &r), 0);
  n[0]->baseLine = 400;
  n[0]->textHeight = 200;
  n[0]->extraDepth = 40;
  ASSERT_EQ(DocEngineNodeRect(b.engine, column, n[0], &r), 1);
  // The base line at 400 less the text height of 200 gives the top. The bottom goes below the base
  // line by the extra depth and the slack.
  EXPECT_EQ(r.top, column->rect.top + 200);
  EXPECT_EQ(r.bottom, column->rect.top + 400 + 40 + kColumnLineSlack);
}

TEST(LabelsTest, PageNumbersAndPunctuation) {
  DocTreeBuilder b;
  for (int i = 0; i < 14; i++) b.AddPage(1);
  char out[kPageNumberText];
  // Page 3 is the third of the range, so its number is 5 + 3 - 1 = 7. Pages 0 and 15 lie outside
  // the 14 pages and show "0", in the Roman style too.
  b.engine->ranges.records[0].firstNumber = 5;
  struct {
    int32_t page, style;
    const char* text;
  } numbers[] = {{3, 0, "7"}, {3, kRomanUpperStyle, "VII"}, {3, kRomanLowerStyle, "vii"}, {14, 0, "18"},
                 {15, 0, "0"}, {0, kRomanUpperStyle, "0"}};
  // The longest numeral fits the page-number text.
  b.engine->ranges.records[0].firstNumber = 3886;
  DocEngineFormatPageNumber(b.engine, 3, kRomanUpperStyle, out, sizeof out);
  EXPECT_STREQ(out, "MMMDCCCLXXXVIII");
  b.engine->ranges.records[0].firstNumber = 5;
  for (auto& c : numbers) {
    DocEngineFormatPageNumber(b.engine, c.page, c.style, out, sizeof out);
    EXPECT_STREQ(out, c.text) << c.page << " " << c.style;
  }
  DocEngineFormatPageNumber(b.engine, 3, 0, out, 1);
  EXPECT_STREQ(out, "");  // no room but for the terminator
  b.engine->ranges.count = 0;
  DocEngineFormatPageNumber(b.engine, 3, 0, out, sizeof out);
  EXPECT_STREQ(out, "0");  // no numbered section
  b.engine->flags |= kEngineFramesLocal;
  DocEngineFormatPageNumber(b.engine, 3, 0, out, sizeof out);
  // The ranges are still empty here, so this flag must be looked at before them, or the text would
  // be "0" again.
  EXPECT_STREQ(out, "#");

  EXPECT_EQ(VerticalPunctuation(',', 'a'), 0x3001);
  // The second character decides what a full stop turns into: a middle dot beside a digit, an
  // ideographic full stop beside a letter. A character with no vertical form comes back unchanged.
  EXPECT_EQ(VerticalPunctuation('.', '5'), 0x00B7);
  EXPECT_EQ(VerticalPunctuation('.', 'a'), 0x3002);
  EXPECT_EQ(VerticalPunctuation('x', 0), 'x');
  EXPECT_EQ(IsLatinWordChar('q', 0x40), 1);
  // 0xC0 adds bit 0x80 to the 0x40 of the line before, and that bit switches the answer off for
  // the same letter.
  EXPECT_EQ(IsLatinWordChar('q', 0xC0), 0);
  EXPECT_EQ(IsLatinWordChar('-', 0x40), 0);
}

TEST_F(NodeOpsTest, GapsBottomsAndUsedHeight) {
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  pf.lineRule = kLineRuleExact;
  pf.lineSpacing = 300;
  pf.spaceBefore = 100;
  pf.spaceAfter = 50;
  int32_t index = b.engine->paraFormats.Intern(&pf);
  std::vector<DocNode*> n = DocTreeBuilder::AddText(column, u"a\nb\n");
  for (DocNode* x : n) {
    x->paraFormat = index;
    x->textHeight = 200;
    x->extraDepth = 40;
    // Replaces the new node's flags, which clears kNodeNeedsLayout and marks the nodes as laid out
    // for the measurements below.
    x->flags = kNodeCellXValid;
  }
  n[0]->flags |= kNodeStartsParagraph | kNodeEndsParagraph;
  n[1]->flags |= kNodeStartsParagraph | kNodeEndsParagraph;
  n[0]->baseLine = 400;
  // Exact spacing: the gap fills the line to 300.
  EXPECT_EQ(DocEngineNodeGap(b.engine, n[0], 1), 300 - 240);
  EXPECT_EQ(DocEngineNodeGap(b.engine, n[0], 0), 300 - 240 + 50);
  EXPECT_EQ(DocFrameNodeBottom(column, n[0]), 400 + 40 + 60 + 50);
  EXPECT_EQ(DocEngineNextBaseLine(n[1]), 400 + 60 + 50 + 100);
  n[1]->baseLine = DocEngineNextBaseLine(n[1]);
  // The column's last space after isn't counted here: depth 40, gap 60 and the bottom inset are
  // all that goes below the base line.
  EXPECT_EQ(DocFrameContentBottom(column), n[1]->baseLine + 40 + 60 + column->insets.bottom);
  // From the first line's top less its space before to the last bottom.
  EXPECT_EQ(DocFrameUsedHeight(b.engine, column), DocFrameNodeBottom(column, n[1]) - (400 - 200 - 100));
  b.engine->flags |= kEngineNoParaSpacing;
  // The engine flag takes away the space after and also the 60 that fills the exact line, so just
  // the depth is left below the base line.
  EXPECT_EQ(DocFrameNodeBottom(column, n[0]), 400 + 40);
  n[0]->flags &= ~kNodeCellXValid;
  // A first node without a valid layout gives no height at all, whatever the later nodes hold.
  EXPECT_EQ(DocFrameUsedHeight(b.engine, column), 0);
}

TEST_F(NodeOpsTest, BackgroundAndBorderRuns) {
  ParaFormat plain, shaded, boxed;
  ParaFormatInitDefault(&plain);
  ParaFormatInitDefault(&shaded);
  shaded.shadingPattern = 1;
  shaded.shadingBackColor = 0x00FF00;
  ParaFormatInitDefault(&boxed);
  boxed.borderSides = 0x0F;
  int32_t p = b.engine->paraFormats.Intern(&plain), s = b.engine->paraFormats.Intern(&shaded),
          x = b.engine->paraFormats.Intern(&boxed);
  std::vector<DocNode*> n = DocTreeBuilder::AddText(column, u"1\n2\n3\n4\n5\n");
  // One bordered node, then two shaded ones, between plain nodes. A run of a single node and a run
  // of two are covered at once.
  int32_t formats[] = {p, x, s, s, p};
  for (size_t i = 0; i < n.size(); i++) {
    n[i]->paraFormat = formats[i];
    n[i]->flags = kNodeCellXValid;
  }
  DocNodeList* list = column->NodeList();
  // The search passes the bordered n[1] on its way and records that on the column as a side
  // effect, which the next line checks.
  EXPECT_EQ(DocEngineNextBackgroundNode(b.engine, column, list, n[0]), n[2]);
  EXPECT_TRUE(column->flags & kFrameBorderedText);  // a bordered paragraph was passed
  EXPECT_EQ(DocEngineBackgroundRunEnd(b.engine, column, list, n[2]), n[3]);
  EXPECT_EQ(DocEngineNextBorderedNode(b.engine, list, n[0]), n[1]);
  // A run of one node ends on the node it starts with.
  EXPECT_EQ(DocEngineBorderRunEnd(b.engine, list, n[1]), n[1]);
  // Only laid-out nodes are walked.
  n[2]->flags = 0;
  // The shaded n[3] is still valid, but the walk may not step over the invalid n[2] to reach it.
  EXPECT_EQ(DocEngineNextBackgroundNode(b.engine, column, list, n[0]), nullptr);
}

TEST(StyleByNameTest, MadeOnceWithTheDefaults) {
  DocTreeBuilder b;
  EngineString name{};
  StrFromCString(&name, "Quote");
  // Neither start value is a likely index, so the comparisons below show that both outputs were
  // really written.
  uint16_t cf = 99;
  int32_t pf = -5;
  int32_t made = DocEngineStyleByName(b.engine, &name, &cf, &pf);
  ASSERT_GE(made, 0);
  DocStyle* style = b.engine->styles.At(made);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->paraMask, 0x2120u);
  // Interning an equal format gives back the index of the record that is already there, so this
  // compares table indexes and adds nothing when they match.
  EXPECT_EQ(cf, b.engine->charFormats.Intern(&style->charFormat));
  EXPECT_EQ(pf, b.engine->paraFormats.Intern(&style->paraFormat));
  int32_t styles = b.engine->styles.Size();
  // The second call finds the style by its name instead of adding another, and it accepts null for
  // outputs the caller doesn't need.
  EXPECT_EQ(DocEngineStyleByName(b.engine, &name, nullptr, nullptr), made);
  EXPECT_EQ(b.engine->styles.Size(), styles);
  StrRelease(&name);
}

TEST(StyleByNameTest, HeaderAndFooterStylesGetACentreAndARightStop) {
  DocTreeBuilder b;
  struct Case {
    std::u16string name;
    bool stops;
  } cases[] = {
      {u"\uBA38\uB9AC\uB9D0", true},   // header
      {u"\uAF2C\uB9AC\uB9D0", true},   // footer
      {u"\uBA38\uB9AC", false},         // a prefix of the header's name
      {u"\uBA38\uB9AC\uB9D0x", false},  // longer than it
      {u"Footer", false},
  };
  for (const Case& c : cases) {
    EngineString name{};
    // The length is passed along with the units, and the whole name has to match: a shorter or
    // longer name makes an ordinary style without tab stops.
    StrFromUnits(&name, reinterpret_cast<const uint16_t*>(c.name.data()), uint32_t(c.name.size()));
    int32_t pf = -1;
    int32_t made = DocEngineStyleByName(b.engine, &name, nullptr, &pf);
    ASSERT_GE(made, 0);
    const ParaFormat* format = FormatTableAt(&b.engine->paraFormats, pf);
    ASSERT_NE(format, nullptr);
    // The first stop, kind 2 at 30, is the centre one and the second, kind 1 at 60, the right one.
    // Other names leave kind and position at 0.
    EXPECT_EQ(format->tabKind[0], c.stops ? 2 : 0);
    EXPECT_EQ(format->tabKind[1], c.stops ? 1 : 0);
    EXPECT_EQ(format->tabPos[0], c.stops ? 30 : 0);
    EXPECT_EQ(format->tabPos[1], c.stops ? 60 : 0);
    // The stops are part of the paragraph format alone; the mask is the same for styles with and
    // without them.
    EXPECT_EQ(b.engine->styles.At(made)->paraMask, 0x2120u);
    StrRelease(&name);
  }
}

TEST(LayoutMetricsTest, InitSetsResolutionsAndTheMillimetre) {
  LayoutMetrics m;
  // Values that differ from the initial ones are put in first, so the checks show that Init
  // overwrites a used object.
  m.obstacles[7].right = 5;
  m.inNotePlacement = 1;
  LayoutMetricsInit(&m);
  EXPECT_EQ(m.resolutionX, 72);
  EXPECT_EQ(m.resolutionY, 72);
  // An inch has 1440 twips and 25.4 mm, so a millimetre is about 56.69 twips, kept as the whole
  // number 57.
  EXPECT_EQ(m.twipsPerMm, 57);
  EXPECT_EQ(m.inNotePlacement, 0);
  for (const EngineRect& r : m.obstacles) EXPECT_EQ(r.right, kRectUnset);
}

TEST(LabelsTest, NoteLabelsStoreWideCharactersAsTwoUnitsAndStayBounded) {
  DocTreeBuilder b;
  NoteSettings& fn = b.engine->notes.footnotes;
  uint16_t out[kNoteLabelUnits];
  // The result counts the units without the terminator, so "1)" gives 2. Footnotes end in a
  // bracket by default and endnotes in ">".
  EXPECT_EQ(DocEngineNoteLabel(b.engine, 1, out, kNoteRefFootnote), 2);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out)), u"1)");
  DocEngineNoteLabel(b.engine, 1, out, kNoteRefEndnote);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out)), u"1>");
  fn.numberKind = kLabelKoreanSyllable;
  int32_t n = DocEngineNoteLabel(b.engine, 1, out, kNoteNumberFootnote);
  // The one syllable takes two units with one byte in each, and the bracket is the third.
  ASSERT_EQ(n, 3);
  EXPECT_GT(out[0], 0);
  EXPECT_LE(out[0], 0xFF);
  EXPECT_LE(out[1], 0xFF);
  EXPECT_EQ(out[2], u')');
  // A prefix from the document longer than the buffer.
  std::string longPrefix(300, 'p');
  StrAssignCString(&fn.prefix, longPrefix.c_str());
  n = DocEngineNoteLabel(b.engine, 7, out, kNoteRefFootnote);
  // The label is cut so that the terminator still fits in the last unit. A prefix length read from
  // a document must never decide how much is written.
  EXPECT_EQ(n, kNoteLabelUnits - 1);
  EXPECT_EQ(out[kNoteLabelUnits - 1], 0);
}

// Footnote labels count the references of their page when the settings
// restart numbering on every page, else show the running number from the
// start number: three notes on page 1 and one on page 2 read 1, 2, 3, 1.
TEST(LabelsTest, FootnoteLabelsRestartOnEveryPageWhereTheSettingsSaySo) {
  DocTreeBuilder b;
  DocEngine* e = b.engine;
  // Pages 1 and 2 are one page-number range: the count still restarts.
  const std::vector<std::vector<uint16_t>> refsByPage = {{1, 2}, {3}, {4}, {5, 6}};
  const std::vector<int> pageOf = {1, 1, 2, 3};  // two nodes on page 1
  for (size_t k = 0; k < refsByPage.size(); k++) {
    // The second node's page already exists, so it is reused. A page is added only when the number
    // is beyond the current count, which is why the page numbers must not skip.
    DocPage* page = pageOf[k] <= e->pages->PageCount() ? e->pages->PageAt(pageOf[k]) : b.AddPage();
    DocNode* n = DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"ab\n")[0];
    for (size_t r = 0; r < refsByPage[k].size(); r++) {
      DocCell note = {0, refsByPage[k][r]};
      DocCellSetKind(&note, kCellNote, kNoteRefFootnote);
      // The references go in behind the first letter in rising order, so the first node reads a,
      // 1, 2, b.
      DocCellArrayInsert(n->cells, int32_t(1 + r), &note);
    }
    n->flags |= kNodeHoldsFootnoteRef;
  }
  ASSERT_EQ(e->pages->PageCount(), 3);
  DocRange ranges[2];
  DocRangeInit(&ranges[0]);
  DocRangeInit(&ranges[1]);
  // The first range covers pages 1 and 2 and the second begins at page 3. A count that restarted
  // per range would show 4 for the note on page 2.
  ranges[0].pageCount = 2;
  ranges[1].firstPage = 3;
  DocRangeTable sections = e->ranges;
  sections.count = 2;
  sections.records = ranges;
  DocRangeTableCopy(&e->ranges, &sections);

  NoteSettings& fn = e->notes.footnotes;
  // The label is terminated, so it can be turned into a string without the returned length.
  auto label = [&](int32_t number, uint8_t kind) {
    uint16_t out[kNoteLabelUnits];
    DocEngineNoteLabel(e, number, out, kind);
    return std::u16string(reinterpret_cast<char16_t*>(out));
  };
  struct Case {
    int32_t restart, start, number;
    uint8_t kind;
    std::u16string shown;
  } cases[] = {
      {0, 1, 4, kNoteRefFootnote, u"4)"},
      {0, 5, 3, kNoteNumberFootnote, u"7)"},
      {1, 1, 1, kNoteRefFootnote, u"1)"},
      {1, 1, 2, kNoteRefFootnote, u"2)"},
      {1, 1, 3, kNoteRefFootnote, u"3)"},     // the third on page 1, in a later node
      {1, 1, 4, kNoteRefFootnote, u"1)"},     // page 2 starts again within its range
      {1, 1, 6, kNoteRefFootnote, u"2)"},     // and so does page 3
      {1, 1, 3, kNoteNumberFootnote, u"3)"},  // the note's own number follows its reference
      {1, 9, 6, kNoteRefFootnote, u"2)"},     // the start number is for running numbers
      {1, 1, 9, kNoteRefFootnote, u"1)"},     // no reference on a page
      {1, 1, 4, kNoteRefEndnote, u"4>"},      // endnotes run on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    fn.restartPerPage = c.restart;
    // Set for every case, also those that restart, to show that a start of 9 has no influence
    // there.
    fn.startNumber = c.start;
    EXPECT_EQ(label(c.number, c.kind), c.shown);
  }
}

// Numbers past 32767, running or shown, and negative ones give no label.
TEST(LabelsTest, NoteNumbersPastTheirRangeGiveNothing) {
  DocTreeBuilder b;
  NoteSettings& fn = b.engine->notes.footnotes;
  struct Case {
    int32_t start, number;
    int32_t units;
  } cases[] = {
      {1, 32767, 6}, {1, 32768, 0}, {1, 65535, 0}, {1, -1, 0}, {2, 32766, 6}, {2, 32767, 0},
      {INT32_MAX, 2, 0}, {INT32_MIN, 2, 0}, {-5, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.number));
    fn.startNumber = c.start;
    uint16_t out[kNoteLabelUnits];
    // A leftover character makes it visible that a refused number still writes an empty,
    // terminated label.
    out[0] = 'x';
    EXPECT_EQ(DocEngineNoteLabel(b.engine, c.number, out, kNoteRefFootnote), c.units);
    if (!c.units) {
      EXPECT_EQ(out[0], 0);
    }
  }
}

// References are raised; a note's own number only when its settings raise
// the numbers.
TEST(LabelsTest, OwnNoteNumbersAreRaisedWhenTheSettingsSaySo) {
  DocTreeBuilder b;
  DocEngine* e = b.engine;
  struct Case {
    uint8_t sub;
    uint8_t footRaised, endRaised;
    int raised;
  } cases[] = {
      {kNoteRefFootnote, 0, 0, 1}, {kNoteRefEndnote, 0, 0, 1},     {kNoteNumberFootnote, 0, 1, 0},
      {kNoteNumberFootnote, 1, 0, 1}, {kNoteNumberEndnote, 1, 0, 0}, {kNoteNumberEndnote, 0, 1, 1},
      {0x10, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.sub));
    e->notes.footnotes.numbersRaised = c.footRaised;
    e->notes.endnotes.numbersRaised = c.endRaised;
    DocCell cell = {0, 1};
    DocCellSetKind(&cell, kCellNote, c.sub);
    EXPECT_EQ(DocEngineNoteLabelRaised(e, &cell), c.raised);
  }
  EXPECT_EQ(DocEngineNoteLabelRaised(e, nullptr), 0);
  // The last case left the footnote setting at 1, so Reset has something to clear.
  e->notes.Reset();
  EXPECT_EQ(e->notes.footnotes.numbersRaised, 0);
}

}  // namespace

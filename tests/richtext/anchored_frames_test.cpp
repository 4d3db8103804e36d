// Anchored frames and headers and footers in layout: where an anchor puts
// a frame, moves that carry what a frame holds, and headers and footers
// fitted to their content.
#include <gtest/gtest.h>

#include "richtext/layout/anchored_frames.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/layout/header_footer_fit.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/tree/doc_cell.h"
#include "support/layout_fixture.h"

namespace {

constexpr uint32_t kFloatingBit = 0x100;
constexpr uint32_t kWrapBeside = 0x10;
constexpr uint32_t kWrapTopAndBottomBits = 0x20;
// The alignment is a number stored from bit 10 up: the cases below use 1 for left and 2 for right.
// With 0 the frame's own x offset applies.
constexpr uint32_t kAlignRightBits = 2u << 10;

// A one-line paragraph laid out by hand at base.
void Place(DocNode* n, int32_t base) {
  // The base line is measured from the top of the frame that holds the node, not from the page.
  n->baseLine = base;
  n->textHeight = 200;
  n->extraDepth = 0;
  // Clearing the needs-layout bit makes the engine take these hand-set measures as a finished
  // layout. Both paragraph bits are set because the single line is the first and the last of its
  // paragraph.
  n->flags = (n->flags & ~kNodeNeedsLayout) | kNodeCellXValid | kNodeStartsParagraph | kNodeEndsParagraph;
}

// An anchor cell of frame at the front of node.
void AnchorCell(DocTreeBuilder& b, DocNode* node, DocFrame* frame) {
  DocCell c;
  DocCellMake(&c, 0, 0, kCellAnchor, 0);
  DocCellAnchor(&c, b.engine, frame);
  // Inserted at index 0, so cells already in the node, earlier anchors included, move up by one.
  DocCellArrayInsert(node->cells, 0, &c);
  node->flags |= kNodeHoldsAnchor;
}

// A frame of the engine's anchored list anchored by a cell at node's front.
DocFrame* AnchorIn(DocTreeBuilder& b, DocNode* node, uint32_t flags, uint8_t placement, int32_t dx, int32_t dy,
                   uint8_t kind = kFrameRect) {
  DocFrame* f = DocFrameNew(kind);
  // Every frame made here is 1000 wide and 500 high; the tests rely on these numbers when they
  // check that placing or moving a frame keeps its size.
  RectSet(&f->rect, 0, 0, 1000, 500);
  f->flags |= flags;
  f->placement = placement;
  f->offsetX = dx;
  f->offsetY = dy;
  b.engine->anchoredFrames->Append(f);
  AnchorCell(b, node, f);
  // The link goes both ways: the cell names the frame, and the frame names its node and the cell's
  // index in it. Tests of the search wipe this half and expect it to be rebuilt from the cells.
  f->anchorNode = node;
  f->anchorIndex = 0;
  return f;
}

class AnchoredTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = b.AddPage(1);
    column = DocTreeBuilder::Column(page, 0);
  }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
  DocFrame* column = nullptr;
};

TEST_F(AnchoredTest, ParagraphAnchorAlignmentAndOffsets) {
  std::vector<DocNode*> n = DocTreeBuilder::AddText(column, u"first\nsecond\n");
  Place(n[0], 200);
  Place(n[1], 500);
  // The second paragraph begins under the first one's base line plus the gap that follows it, and
  // vertical offsets count from there.
  const int32_t belowFirst = column->rect.top + 200 + DocEngineNodeGap(b.engine, n[0], 0);
  // The aligned cases carry an x offset of 700 that must have no effect: right alignment gives the
  // column's right edge less the width of 1000. The negative y cases differ by wrapping and by
  // whether a line stands above. Only a top-and-bottom frame with a line above it loses its -150.
  struct Case {
    const char* what;
    int index;
    uint32_t flags;
    int32_t dx, dy;
    int32_t left, top;
  } cases[] = {
      {"right aligned: flush with the column's right edge", 1, kAlignRightBits, 700, 0, column->rect.right - 1000,
       belowFirst},
      {"left aligned", 1, 1u << 10, 700, 0, column->rect.left, belowFirst},
      {"offsets from the paragraph", 1, 0, 300, 40, column->rect.left + 300, belowFirst + 40},
      {"negative y after a line, top and bottom: ignored", 1, kWrapTopAndBottomBits, 0, -150, column->rect.left,
       belowFirst},
      {"negative y after a line, beside: kept", 1, kWrapBeside, 0, -150, column->rect.left, belowFirst - 150},
      {"negative y in the first line, top and bottom: kept", 0, kWrapTopAndBottomBits, 0, -150, column->rect.left,
       column->rect.top - 150},
  };
  for (const Case& c : cases) {
    DocFrame* f = AnchorIn(b, n[c.index], c.flags, kAnchorParagraph, c.dx, c.dy);
    EngineRect r;
    ASSERT_EQ(DocEngineAnchoredRect(b.engine, n[c.index], &r, f, 0), 1) << c.what;
    EXPECT_EQ(r.left, c.left) << c.what;
    EXPECT_EQ(r.top, c.top) << c.what;
    EXPECT_EQ(r.right - r.left, 1000) << c.what;
    EXPECT_EQ(r.bottom - r.top, 500) << c.what;
  }
}

TEST_F(AnchoredTest, PageAndMarginAnchors) {
  DocNode* n = DocTreeBuilder::AddText(column, u"x\n")[0];
  Place(n, 200);
  DocFrame* onPage = AnchorIn(b, n, kFloatingBit, kAnchorPage, 100, 200);
  DocFrame* onMargins = AnchorIn(b, n, kFloatingBit, kAnchorMargins, 100, 200);
  // Left padding pulls a margin-anchored frame outwards, so its left edge is the margin plus 100
  // less 10. The top has no such correction.
  onMargins->padLeft = 10;
  EngineRect r;
  ASSERT_EQ(DocEngineAnchoredRect(b.engine, n, &r, onPage, 0), 1);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 200);
  ASSERT_EQ(DocEngineAnchoredRect(b.engine, n, &r, onMargins, 1), 1);
  EXPECT_EQ(r.left, page->setup.leftMargin + 100 - 10);
  EXPECT_EQ(r.top, page->setup.topMargin + 200);
  EXPECT_EQ(DocEngineAnchoredRect(b.engine, n, &r, nullptr, 0), 0);
}

TEST_F(AnchoredTest, MovingATextBoxMovesWhatIsAnchoredInItsText) {
  DocFrame* box = DocFrameNew(kFrameTextBox);
  RectSet(&box->rect, 2000, 3000, 6000, 5000);
  box->flags |= kFloatingBit;
  b.engine->anchoredFrames->Append(box);
  box->SetPage(page, kSetPageAll);
  DocNode* text = DocTreeBuilder::AddText(box, u"in the box\n")[0];
  Place(text, 200);
  DocFrame* floating = AnchorIn(b, text, kFloatingBit, kAnchorPage, 0, 0);
  // This place does not match the frame's offsets of 0,0 on purpose. A move that worked the place
  // out again from the offsets would lose it, while one that adds the distance gives 2800 and
  // 3900.
  RectSet(&floating->rect, 2500, 3500, 3500, 4000);
  // This frame starts at 0,0, away from its paragraph. After the move it must stand where its
  // offsets put it from the box: 2300 + 100 and 3400 + 50.
  DocFrame* withParagraph = AnchorIn(b, text, 0, kAnchorParagraph, 100, 50);

  DocEngineMoveFrameBy(b.engine, page, box, 300, 400);
  EXPECT_EQ(box->rect.left, 2300);
  EXPECT_EQ(box->rect.top, 3400);
  EXPECT_EQ(floating->rect.left, 2800);
  EXPECT_EQ(floating->rect.top, 3900);
  EXPECT_EQ(withParagraph->rect.left, box->rect.left + 100);
  EXPECT_EQ(withParagraph->rect.top, box->rect.top + 50);
  EXPECT_EQ(withParagraph->rect.right - withParagraph->rect.left, 1000);
}

TEST_F(AnchoredTest, BoxesAnchoredInEachOtherMoveAndEnd) {
  DocFrame* a = DocFrameNew(kFrameTextBox);
  b.engine->anchoredFrames->Append(a);
  a->flags |= kFloatingBit;
  DocNode* inA = DocTreeBuilder::AddText(a, u"a\n")[0];
  Place(inA, 200);
  DocFrame* bx = AnchorIn(b, inA, kFloatingBit, kAnchorPage, 0, 0, kFrameTextBox);
  DocNode* inB = DocTreeBuilder::AddText(bx, u"b\n")[0];
  Place(inB, 200);
  // This closes the ring: the text of each box now anchors the other, so a move that follows
  // anchors without a stop would never return.
  AnchorCell(b, inB, a);
  // a holds b and b holds a: the move ends, each having moved.
  DocEngineMoveFrameBy(b.engine, page, a, 10, 0);
  // Only the fact of moving is checked, not the distance.
  EXPECT_NE(a->rect.left, 0);
  EXPECT_NE(bx->rect.left, 0);
}

TEST_F(AnchoredTest, AnchorsFoundAgainThroughTextBoxes) {
  DocNode* n = DocTreeBuilder::AddText(column, u"x\n")[0];
  Place(n, 200);
  DocFrame* box = AnchorIn(b, n, kFloatingBit, kAnchorPage, 0, 0, kFrameTextBox);
  DocNode* inBox = DocTreeBuilder::AddText(box, u"y\n")[0];
  Place(inBox, 200);
  DocFrame* picture = AnchorIn(b, inBox, kFloatingBit, kAnchorPage, 0, 0);
  box->SetPage(page, kSetPageAll);
  // A null node and an index of 9 are both wrong, so the right values afterwards can only come
  // from the search. The picture is the harder case, since its anchor lies in the text of a box
  // that is itself anchored.
  for (DocFrame* f : {box, picture}) {
    f->anchorNode = nullptr;
    f->anchorIndex = 9;
  }
  ASSERT_EQ(DocEngineFindFrameAnchor(b.engine, box), 1);
  EXPECT_EQ(box->anchorNode, n);
  EXPECT_EQ(box->anchorIndex, 0);
  ASSERT_EQ(DocEngineFindFrameAnchor(b.engine, picture), 1);
  EXPECT_EQ(picture->anchorNode, inBox);
  EXPECT_EQ(picture->anchorIndex, 0);
  // Gone from the text: not found, the frame keeps what it had.
  DocCellArrayRemove(inBox->cells, 0, 1);
  picture->anchorNode = nullptr;
  // With the cell removed, the search returns 0 and must not write to the frame.
  EXPECT_EQ(DocEngineFindFrameAnchor(b.engine, picture), 0);
  EXPECT_EQ(picture->anchorNode, nullptr);
  AnchorPosition at;
  // The mask limits where the search looks. The box's anchor still stands in the column, so
  // leaving columns out must make the search fail.
  EXPECT_EQ(DocEngineFindAnchor(b.engine, box->id, &at, kFindEverywhere & ~kFindInColumns), 0);
}

TEST_F(AnchoredTest, AnchorsInTableCellsAreFoundAgain) {
  DocFrame* table = DocTreeBuilder::MakeTable(2, 2);
  table->SetPage(page, kSetPageAll);
  // The table hangs on a line of the column, so the search has to go from the column's text into
  // the table and then into the cell.
  DocTreeBuilder::AddObjectLine(b.engine, column, table);
  DocNode* inCell = DocTreeBuilder::AddText(DocTreeBuilder::CellFrame(table, 1, 0), u"y\n")[0];
  Place(inCell, 200);
  DocFrame* picture = AnchorIn(b, inCell, kFloatingBit, kAnchorPage, 0, 0);
  picture->anchorNode = nullptr;
  ASSERT_EQ(DocEngineFindFrameAnchor(b.engine, picture), 1);
  EXPECT_EQ(picture->anchorNode, inCell);
}

TEST_F(AnchoredTest, RelayoutAroundAFloatingFrameLaysItsAnchorLineOut) {
  std::vector<DocNode*> n = DocTreeBuilder::AddText(column, u"one\ntwo\nthree\n");
  DocEngineLayoutFrom(b.engine, n[0], nullptr, 0, 0);
  DocFrame* picture = AnchorIn(b, n[1], kFloatingBit, kAnchorPage, 0, 0);
  // Anchored to the page but without the floating bit: the bit decides whether a relayout happens,
  // not the placement.
  DocFrame* inLine = AnchorIn(b, n[2], 0, kAnchorPage, 0, 0);
  for (DocNode* x : n) x->flags |= kNodeNeedsLayout;
  DocEngineRelayoutAroundFrame(b.engine, inLine, 0);  // not floating: nothing
  EXPECT_TRUE(n[2]->flags & kNodeNeedsLayout);
  // From the node before (the anchor is its node's first cell) to the anchor.
  DocEngineRelayoutAroundFrame(b.engine, picture, 0);
  // The anchor is the first cell of its node, so a change there can affect the line before, and
  // the relayout starts one node earlier.
  EXPECT_FALSE(n[0]->flags & kNodeNeedsLayout);
  EXPECT_FALSE(n[1]->flags & kNodeNeedsLayout);
  // Deferred while the page's notes are to be placed again.
  n[1]->flags |= kNodeNeedsLayout;
  // With the page marked for placing its notes again, a last argument of 1 leaves the line alone
  // and 0 lays it out all the same.
  b.engine->notesRedoPage = 1;
  DocEngineRelayoutAroundFrame(b.engine, picture, 1);
  EXPECT_TRUE(n[1]->flags & kNodeNeedsLayout);
  DocEngineRelayoutAroundFrame(b.engine, picture, 0);
  EXPECT_FALSE(n[1]->flags & kNodeNeedsLayout);
}

class HeaderFooterTest : public AnchoredTest {
 protected:
  DocFrame* Footer(const std::u16string& text, int32_t top, int32_t bottom) {
    DocFrame* f = DocTreeBuilder::AddMarginFrame(page, kFrameFooter);
    RectSet(&f->rect, column->rect.left, top, column->rect.right, bottom);
    DocTreeBuilder::AddText(f, text);
    return f;
  }
};

constexpr int32_t kFooterTop = 16100;
constexpr int32_t kLine = 300;  // one line of the default format with its gap

TEST_F(HeaderFooterTest, FooterWithASecondLineGrowsUpAndPushesTheNoteAreaUp) {
  DocEngineSetFootnoteCount(b.engine, 1);
  DocFrame* footer = Footer(u"one\n", kFooterTop, kFooterTop + kLine);
  EngineRect r = column->rect;
  r.bottom = kFooterTop;
  r.top = kFooterTop - 400;
  // The column is made to reach down to the footer's lower edge, so the note area and the footer
  // both lie within its height.
  RectSet(&column->rect, column->rect.left, column->rect.top, column->rect.right, kFooterTop + kLine);
  DocFrame* area = DocEngineNewFootnoteArea(b.engine, column, &r);
  DocEngineRelayoutRange(b.engine, footer->FirstNode(), footer->LastNode(), 0);
  ASSERT_EQ(footer->rect.top, kFooterTop) << "one line fits";

  DocTreeBuilder::AddText(footer, u"two\n");
  DocEngineRelayoutRange(b.engine, footer->FirstNode(), footer->LastNode(), 0);
  // The lower edge stays at 16400 and the top rises by one line, from 16100 to 15800. The note
  // area moves up by the same 300 and keeps its height of 400, from 15400 to 15800, so the two
  // still touch.
  EXPECT_EQ(footer->rect.top, kFooterTop - kLine);
  EXPECT_EQ(footer->rect.bottom, kFooterTop + kLine);
  EXPECT_EQ(area->rect.bottom, kFooterTop - kLine);
  EXPECT_EQ(area->rect.top, kFooterTop - kLine - 400);
}

TEST_F(HeaderFooterTest, ContentTallerThanTheLimitKeepsTheFramesSize) {
  std::u16string text;
  // Twenty lines need about 6000 units where the frame has 300.
  for (int i = 0; i < 20; i++) text += u"line\n";
  DocFrame* footer = Footer(text, kFooterTop, kFooterTop + kLine);
  DocEngineRelayoutRange(b.engine, footer->FirstNode(), footer->LastNode(), 0);
  EXPECT_EQ(footer->rect.top, kFooterTop);
  EXPECT_EQ(footer->rect.bottom, kFooterTop + kLine);
  // No line is left standing below the frame by the trial layout.
  for (DocNode* n = footer->FirstNode(); n; n = footer->NodeList()->Next(n))
    if (n->baseLine != kNotLaidOut && !(n->flags & kNodeNeedsLayout)) {
      // Base lines count from the frame's top, so a line that counts as laid out must end within
      // the one line of height. Lines that did not fit have to be marked as not laid out.
      EXPECT_LE(n->baseLine, kLine);
    }
}

TEST_F(HeaderFooterTest, HeaderShrinksToItsContentWithoutMeasuringAgain) {
  DocFrame* header = DocTreeBuilder::AddMarginFrame(page, kFrameHeader);
  RectSet(&header->rect, column->rect.left, 500, column->rect.right, 1700);
  DocTreeBuilder::AddText(header, u"title\n");
  DocEngineRelayoutRange(b.engine, header->FirstNode(), header->LastNode(), 0);
  EXPECT_EQ(header->rect.top, 500);
  // A header keeps its top and moves its bottom, the reverse of a footer: 1200 units of height
  // shrink to 300.
  EXPECT_EQ(header->rect.bottom, 500 + kLine);
  // Fitted: fitting again changes nothing and lays nothing out.
  const int32_t steps = b.engine->layoutSteps;
  DocFrameFitHeaderFooter(b.engine, header);
  // The step counter shows work that the rectangle cannot: a second fit that measured the text
  // again would give the same size but raise the count.
  EXPECT_EQ(b.engine->layoutSteps, steps);
  EXPECT_EQ(header->rect.bottom, 500 + kLine);
}

}  // namespace

// Vertical alignment of a frame's lines: centre and bottom take their share
// of the free room, a cell aligns even overfull content, other frames keep
// theirs, and anchored objects follow the lines.
#include <gtest/gtest.h>

#include "richtext/layout/content_align.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/tree/doc_cell.h"
#include "support/layout_fixture.h"

namespace {

constexpr int32_t kLineHeight = 200;
constexpr uint32_t kFloatingBit = 0x100;

// The alignment sits in bits 2 and 3 of the frame's flags: 1 (centre) becomes 4, 2 (bottom)
// becomes 8, 3 becomes 12.
uint32_t VAlign(uint32_t a) { return a << 2; }

// Lines of 200 twips placed by hand one under the other from the top.
std::vector<DocNode*> PlacedLines(DocFrame* frame, int count) {
  std::u16string text;
  for (int i = 0; i < count; i++) text += u"x\n";
  std::vector<DocNode*> nodes = DocTreeBuilder::AddText(frame, text);
  int32_t base = kLineHeight;
  for (DocNode* n : nodes) {
    // The first baseline is 200, one line height below the frame's top, so that line's own top is
    // at 0. The height and depth are set before the next base is taken, because that base is read
    // back from this line's bottom.
    n->baseLine = base;
    n->textHeight = kLineHeight;
    n->extraDepth = 0;
    // Each line is marked as already laid out and as a whole paragraph, so the hand-set positions
    // stand without a layout run.
    n->flags = (n->flags & ~kNodeNeedsLayout) | kNodeCellXValid | kNodeStartsParagraph | kNodeEndsParagraph;
    base = DocFrameNodeBottom(frame, n) + kLineHeight;
  }
  return nodes;
}

TEST(ContentAlign, SharesOfTheFreeRoom) {
  struct Case {
    const char* what;
    bool cell;
    uint32_t align;
    int lines;
    int32_t height;
    int32_t expectedTop;  // of the first line, from the frame's top; -1: free room, -2: half of it
  } cases[] = {
      {"top", false, 0, 2, 3000, 0},
      {"centre", false, 1, 2, 3000, -2},
      {"bottom", false, 2, 2, 3000, -1},
      {"three is top", false, 3, 2, 3000, 0},
      {"overfull box stays", false, 2, 20, 1000, 0},
      {"overfull cell still aligns: up", true, 2, 20, 1000, -1},
  };
  for (const Case& c : cases) {
    DocTreeBuilder b;
    LayoutMetricsScope metrics;
    DocFrame* table = c.cell ? DocTreeBuilder::MakeTable(1, 1) : nullptr;
    DocFrame* frame = c.cell ? DocTreeBuilder::CellFrame(table, 0, 0) : DocFrameNew(kFrameTextBox);
    // The frame starts at 1000, not 0, so a result that mixed page and frame coordinates would
    // show up as an offset.
    RectSet(&frame->rect, 0, 1000, 4000, 1000 + c.height);
    frame->flags |= VAlign(c.align);
    std::vector<DocNode*> nodes = PlacedLines(frame, c.lines);
    // Taken before aligning, while the first line's top is still 0, so the last line's bottom
    // equals the height of the whole block.
    const int32_t content = DocFrameNodeBottom(frame, nodes.back());
    DocFrameAlignContent(b.engine, frame);
    const int32_t free = c.height - content;
    // Free room is negative for overfull content: twenty lines in a height of 1000 give a cell a
    // negative first top, above its own edge.
    const int32_t expected = c.expectedTop == -1 ? free : c.expectedTop == -2 ? free / 2 : c.expectedTop;
    EXPECT_EQ(nodes[0]->baseLine - kLineHeight, expected) << c.what;
    // The lines move as one block, so the span from first top to last bottom stays the same.
    EXPECT_EQ(DocFrameNodeBottom(frame, nodes.back()) - nodes[0]->baseLine + kLineHeight, content) << c.what;
    EXPECT_EQ(expected != 0, (nodes[0]->flags & kNodeMoved) != 0) << c.what;
    // Aligned once, aligning again moves nothing.
    const int32_t base = nodes[0]->baseLine;
    DocFrameAlignContent(b.engine, frame);
    EXPECT_EQ(nodes[0]->baseLine, base) << c.what;
    // Returns 1 only if lines had to move back; either way the first baseline ends at 200 again.
    EXPECT_EQ(DocFrameAlignContentToTop(b.engine, frame, 1), expected != 0 ? 1 : 0) << c.what;
    EXPECT_EQ(nodes[0]->baseLine, kLineHeight) << c.what;
    if (table)
      DocFrameDelete(table);
    else
      DocFrameDelete(frame);
  }
}

TEST(ContentAlign, AnchoredObjectsFollowTheLines) {
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocFrame* box = DocFrameNew(kFrameTextBox);
  RectSet(&box->rect, 0, 0, 4000, 4000);
  box->flags |= VAlign(2);
  std::vector<DocNode*> nodes = PlacedLines(box, 1);
  DocFrame* picture = DocFrameNew(kFrameRect);
  RectSet(&picture->rect, 100, 100, 600, 600);
  picture->flags |= kFloatingBit;
  b.engine->anchoredFrames->Append(picture);
  DocCell c;
  DocCellMake(&c, 0, 0, kCellAnchor, 0);
  DocCellAnchor(&c, b.engine, picture);
  DocCellArrayInsert(nodes[0]->cells, 0, &c);
  // The anchor cell was inserted directly into the cell array, so the node's flag is set by hand
  // to match.
  nodes[0]->flags |= kNodeHoldsAnchor;
  const int32_t before = nodes[0]->baseLine;
  DocFrameAlignContent(b.engine, box);
  const int32_t moved = nodes[0]->baseLine - before;
  EXPECT_GT(moved, 0);
  // The picture takes the same vertical shift as the line holding its anchor, and its left edge
  // stays put.
  EXPECT_EQ(picture->rect.top, 100 + moved);
  EXPECT_EQ(picture->rect.left, 100);
  DocFrameDelete(box);
}

}  // namespace

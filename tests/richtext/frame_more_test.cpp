// Frames: page-owned frames, rectangles and insets, overflow, picture frames,
// and back-pointers that outlive what they point to.
#include <gtest/gtest.h>

#include <cstring>

#include "autoshapes/auto_shape.h"
#include "richtext/draw/freeform.h"
#include "runtime/memory/heap.h"
#include "support/doc_tree_builder.h"

namespace {

// Five frames go in and two come out. pageOnly goes because it has kFramePageOnly and sits on the
// page; fromHeader goes because its anchor node is text of the page's header. elsewhere has the
// flag but another page, and fromBody hangs on column text, so 5 - 2 = 3 stay, in their old order.
TEST(FrameList, RemoveForPageTakesPageOnlyAndMarginAnchoredFrames) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage();
  DocPage* other = b.AddPage();
  DocFrameList* anchored = b.engine->anchoredFrames;
  DocFrame* pageOnly = DocFrameNew(kFrameRect);
  pageOnly->flags |= kFramePageOnly;
  DocFrame* elsewhere = DocFrameNew(kFrameRect);
  elsewhere->flags |= kFramePageOnly;
  DocFrame* fromHeader = DocFrameNew(kFrameRect);
  DocFrame* fromBody = DocFrameNew(kFrameRect);
  DocFrame* loose = DocFrameNew(kFrameRect);
  for (DocFrame* f : {pageOnly, elsewhere, fromHeader, fromBody, loose}) anchored->Append(f);
  pageOnly->SetPage(page, 0);
  elsewhere->SetPage(other, 0);
  fromHeader->SetPage(page, 0);
  fromBody->SetPage(page, 0);
  loose->SetPage(page, 0);
  DocFrame* header = DocTreeBuilder::AddMarginFrame(page, kFrameHeader);
  fromHeader->anchorNode = DocTreeBuilder::AddText(header, u"h")[0];
  fromBody->anchorNode = DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"b")[0];
  DocNode stray;
  loose->anchorNode = &stray;  // in no list: keeps its frame
  anchored->RemoveForPage(page);
  EXPECT_EQ(anchored->Count(), 3);
  EXPECT_EQ(anchored->First(), elsewhere);
  EXPECT_EQ(anchored->Last(), loose);
  // stray is declared after b and so is destroyed before it, while loose is still in the engine's
  // list. Clearing the pointer keeps the frame from holding a dead node during teardown.
  loose->anchorNode = nullptr;
}

TEST(Frame, BackPointersDoNotOutliveTheirTargets) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage();
  DocPage* second = b.AddPage();
  DocFrame* table = DocTreeBuilder::MakeTable(1, 1);
  DocNode* node = DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"x")[0];
  DocCell anchor;
  DocCellMake(&anchor, 0, 0, kCellAnchor, 0);
  DocCellAnchor(&anchor, b.engine, table);
  DocCellArrayAppend(node->cells, &anchor);
  ASSERT_EQ(node->FirstGroupAnchor(b.engine, 1), table);
  // kSetPageAll is needed so that the table's cell frames get the page too; otherwise the check on
  // the cell's page after the removal would prove nothing.
  table->SetPage(second, kSetPageAll);
  // The node holds the anchor cell, so its deletion has to clear the table's way back to it. Were
  // anchorNode left set, DetachAnchor would go through freed memory.
  DocNodeDelete(node);
  EXPECT_EQ(table->anchorNode, nullptr);
  table->DetachAnchor();  // nothing left to detach
  // A page that goes takes itself out of the anchored frames, cells included.
  b.engine->pages->RemoveAt(2, 1, 1);
  EXPECT_EQ(table->page, nullptr);
  EXPECT_EQ(DocTreeBuilder::CellFrame(table, 0, 0)->page, nullptr);
  // A frame without a page has no engine to report. SetPageByFlags shows the other side: a box
  // that has been given a page returns b.engine.
  EXPECT_EQ(table->Engine(), nullptr);
}

TEST(Frame, RectInsetsAndOverflow) {
  DocTreeBuilder b;
  DocFrame* box = DocFrameNew(kFrameTextBox);
  box->outline = AutoShapeFactory(5, 0, 0, 10, 10, 0, 0);
  RectSet(&box->insets, 7, 7, 7, 7);
  auto nodes = DocTreeBuilder::AddText(box, u"a\nb");
  // Start from clear flags, so that kNodeNeedsLayout further down can only have come from the
  // relayout.
  for (DocNode* n : nodes) n->flags = 0;
  box->SetRect(100, 100, 600, 400, 0);
  EXPECT_EQ(box->insets.left, 7);  // no remap asked
  // The rectangle is the same as before, yet the insets are remapped and the text is marked for
  // layout: both happen on request and do not depend on a change of size.
  box->SetRectRelayout(100, 100, 600, 400);
  // The triangle's text area 250, 500, 750, 1000 in a frame 500 by 300.
  EXPECT_EQ(box->insets.left, 125);
  // The area is in thousandths of the frame: top is 500 * 300 / 1000 = 150. Right and bottom count
  // from the far edges, so they are (1000 - 750) * 500 / 1000 = 125 and (1000 - 1000) * 300 / 1000
  // = 0.
  EXPECT_EQ(box->insets.top, 150);
  EXPECT_EQ(box->insets.right, 125);
  EXPECT_EQ(box->insets.bottom, 0);
  EXPECT_TRUE(nodes[0]->flags & kNodeNeedsLayout);
  // outline is a plain owning pointer: assigning a new shape does not free the old one, so it has
  // to be deleted first.
  delete box->outline;
  box->outline = AutoShapeFactory(kAutoShapeRectangle, 0, 0, 10, 10, 0, 0);
  RectSet(&box->insets, 7, 7, 7, 7);
  box->MapTextInsets(0);
  EXPECT_EQ(box->insets.left, 7);  // a plain rectangle keeps its insets
  // With 1 even a plain rectangle is mapped. Its text area is the whole shape, so the 7 set above
  // becomes 0.
  box->MapTextInsets(1);
  EXPECT_EQ(box->insets.left, 0);

  RectSet(&box->insets, 0, 0, 0, 50);
  // The last node decides. While it has no baseline the text counts as overflowing, so content
  // that was never laid out is not taken to fit.
  nodes[1]->baseLine = kNotLaidOut;
  EXPECT_TRUE(box->ContentOverflows());
  nodes[1]->baseLine = 200;
  nodes[1]->extraDepth = 40;
  EXPECT_FALSE(box->ContentOverflows());  // 240 + 100 + 50 <= 400
  // Now 200 + 120 + 100 + 50 = 470, which is past the bottom edge at 400.
  nodes[1]->extraDepth = 120;
  EXPECT_TRUE(box->ContentOverflows());
  // Vertical text measures its baseline leftwards from the right edge, so the limit is rect.left
  // and no longer rect.bottom.
  box->vertical = 1;
  nodes[1]->baseLine = 100;
  nodes[1]->extraDepth = 0;
  EXPECT_FALSE(box->ContentOverflows());  // 600 - 100 - 0 >= 100
  // A default frame has null content, so there is no text that could overflow.
  DocFrame rectFrame;
  EXPECT_FALSE(rectFrame.ContentOverflows());

  EngineRect r = {150, 120, 200, 180};
  // Subtracts the frame's corner (100, 100), giving 150 - 100 = 50 and 180 - 100 = 80.
  // ToPageCoords adds the same corner back.
  box->ToFrameCoords(&r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.bottom, 80);
  EnginePoint p = {5, 6};
  box->ToPageCoords(&p);
  EXPECT_EQ(p.x, 105);
  EXPECT_EQ(p.y, 106);
  DocFrame* table = DocTreeBuilder::MakeTable(1, 1);
  EXPECT_GE(table->TableId(), 0);
  EXPECT_EQ(box->TableId(), -1);
  delete table;
  delete box;
}

TEST(PictureFrame, CloneAndPictureBytes) {
  DocTreeBuilder b;
  BufferTriple* ref = BufferTripleNew();
  ByteBuffer bytes;
  bytes.InitSized(3);
  std::memcpy(bytes.Data(), "JPG", 3);
  ref->SetObject(&bytes);
  // The local buffer can go at once: the picture bytes are read back through the store below.
  bytes.Destroy();
  int32_t id = PictureStoreAdd(&b.engine->pictures, ref, kPictureJpeg, 1);
  DocPictureFrame pf;
  EXPECT_TRUE(pf.flags & kFramePicture);
  EXPECT_EQ(pf.pictureKind, -1);
  pf.pictureIndex = uint16_t(id);
  pf.brightness = 9;
  StrAssignCString(&pf.shapeName, "Picture 1");
  // Set so that the clone can be seen to drop it. A copy has to be laid out anew, while its kind
  // flag, brightness and name carry over.
  pf.flags |= kFrameLaidOut;
  int32_t size = 0;
  const uint8_t* data = pf.Picture(b.engine, &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(data[0], 'J');
  DocFrame* copy = pf.Clone(nullptr);
  DocPictureFrame* pcopy = static_cast<DocPictureFrame*>(copy);
  EXPECT_EQ(pcopy->brightness, 9);
  EXPECT_TRUE(StrEqualsCString(&pcopy->shapeName, "Picture 1"));
  EXPECT_FALSE(copy->flags & kFrameLaidOut);
  EXPECT_TRUE(copy->flags & kFramePicture);
  // An index that matches no stored picture yields null, so callers must check the result before
  // reading bytes.
  pcopy->pictureIndex = 99;
  EXPECT_EQ(pcopy->Picture(b.engine, &size), nullptr);
  delete copy;
}

TEST(FrameList, BoundsOfAListAndSetPageOwner) {
  DocTreeBuilder b;
  DocFrameList list;
  EngineRect r = {1, 2, 3, 4};
  list.Bounds(&r, 0);
  EXPECT_EQ(r.left, 1);  // nothing for an empty list
  DocFrame* a = DocFrameNew(kFrameColumn);
  DocFrame* c = DocFrameNew(kFrameColumn);
  RectSet(&a->rect, 0, 0, 100, 100);
  RectSet(&c->rect, 300, 50, 400, 500);
  list.Append(a);
  list.Append(c);
  // Mode 2 returns the union of the frames with right and bottom one past the edge: 400 + 1 and
  // 500 + 1. Left is the smaller of 0 and 300.
  list.Bounds(&r, 2);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 401);
  EXPECT_EQ(r.bottom, 501);
  DocPage* page = b.AddPage();
  DocFrame owner;
  list.SetPage(page, &owner, 0);
  EXPECT_EQ(list.OwnerFrame(), &owner);
  EXPECT_EQ(a->page, page);
  // The list keeps its own page in the sentinel, so this must change together with the pages of
  // its frames.
  EXPECT_EQ(list.sentinel.page, page);
}

}  // namespace

namespace {

// Puts something into each part of the model first, so that the values after Reset differ from
// those before it.
TEST(DocEngine, ResetEmptiesTheModel) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage(2);
  DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"text");
  b.engine->anchoredFrames->Append(DocFrameNew(kFrameRect));
  DocStyle* s = DocStyleNew();
  StrAssignCString(&s->name, "Extra");
  b.engine->styles.Add(s);
  DocStyleFree(s);
  b.engine->lists.Append(DocListNew());
  CharFormat cf;
  CharFormatInit(&cf);
  cf.color = 5;
  b.engine->charFormats.Intern(&cf);
  b.engine->flags = 3;
  b.engine->Reset();
  EXPECT_EQ(b.engine->pages->PageCount(), 0);
  EXPECT_TRUE(b.engine->anchoredFrames->IsEmpty());
  // Not every table drops to zero: one style and one character format record remain after a reset.
  EXPECT_EQ(b.engine->styles.Size(), 1);
  EXPECT_EQ(b.engine->lists.Size(), 0);
  EXPECT_EQ(b.engine->charFormats.RecordCount(), 1);
  EXPECT_EQ(b.engine->frameCounter, 0);
  EXPECT_EQ(b.engine->flags, 0u);
  EXPECT_EQ(b.engine->spareValue, 30);
  // Numbering starts over: the counter is back at 0, so the next frame gets id 1, and the next
  // page gets number 1.
  DocFrame f;
  EXPECT_EQ(f.id, 1);
  EXPECT_EQ(b.AddPage()->pageNumber, 1);
}

}  // namespace

namespace {

// The text of each box anchors the next one, so a page set on boxes[0] has to pass through 2999
// anchors to reach the last. The middle box is checked as well as the end.
TEST(Frame, SetPageFollowsChainsOfAnchoredTextBoxes) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage();
  const int kChain = 3000;
  std::vector<DocFrame*> boxes;
  for (int i = 0; i < kChain; i++) {
    DocFrame* box = DocFrameNew(kFrameTextBox);
    b.engine->anchoredFrames->Append(box);
    if (!boxes.empty()) {
      DocNode* n = DocTreeBuilder::AddText(boxes.back(), u"x")[0];
      DocCell c;
      DocCellMake(&c, 0, 0, kCellAnchor, 0);
      DocCellAnchor(&c, b.engine, box);
      DocCellArrayAppend(n->cells, &c);
    }
    boxes.push_back(box);
  }
  boxes[0]->SetPage(page, kSetPageAll);
  EXPECT_EQ(boxes.back()->page, page);
  EXPECT_EQ(boxes[kChain / 2]->page, page);
}

}  // namespace

namespace {

TEST(Frame, DeepCopyOwnsEverything) {
  DocTreeBuilder b;
  DocFrame* group = DocFrameNew(kFrameContainer);
  DocFrame* table = DocTreeBuilder::MakeTable(2, 2);
  DocTreeBuilder::AddText(DocTreeBuilder::CellFrame(table, 1, 0), u"cell");
  // A value set by hand, to show that the copy takes over cell state and not just text.
  table->Table()->RowAt(1)->CellAt(0)->mergeState = kMergeEnd;
  DocFrame* box = DocFrameNew(kFrameTextBox);
  box->outline = AutoShapeFactory(kAutoShapeRectangle, 0, 0, 10, 10, 0, 0);
  DocTreeBuilder::AddText(box, u"one\ntwo");
  DocFrame* line = DocFrameNew(kFrameLine);
  static_cast<DrawLine*>(line->Element())->SetPoints(1, 2, 3, 4);
  // The group owns its children from here on, which is why only group and copy are deleted at the
  // end.
  for (DocFrame* f : {table, box, line}) group->ChildList()->Append(f);

  DocFrame* copy = DocFrameDeepCopy(group);
  ASSERT_EQ(copy->ChildList()->Count(), 3);
  DocFrame* tableCopy = copy->ChildList()->First();
  DocFrame* boxCopy = copy->ChildList()->Next(tableCopy);
  DocFrame* lineCopy = copy->ChildList()->Last();
  EXPECT_NE(tableCopy->Table(), table->Table());
  EXPECT_EQ(tableCopy->TableId(), table->TableId());
  DocFrame* cellCopy = DocTreeBuilder::CellFrame(tableCopy, 1, 0);
  // The copied cell must lead up to the copied table. A pointer still aimed at the original would
  // dangle once group is deleted.
  EXPECT_EQ(cellCopy->cell->row->table, tableCopy->Table());
  EXPECT_EQ(cellCopy->cell->mergeState, kMergeEnd);
  EXPECT_EQ(DocTreeBuilder::Text(cellCopy->FirstNode()), u"cell");
  EXPECT_EQ(DocTreeBuilder::FlowText(boxCopy->FirstNode()), u"one\n|two");  // a text box ends its flow
  EXPECT_EQ(boxCopy->NodeList()->Count(), 2);
  EXPECT_NE(boxCopy->outline, box->outline);
  EXPECT_EQ(static_cast<DrawLine*>(lineCopy->Element())->end.y, 4);
  EXPECT_NE(lineCopy->Element(), line->Element());
  delete group;  // the copy stands on its own
  EXPECT_EQ(DocTreeBuilder::Text(boxCopy->NodeList()->Last()), u"two");
  delete copy;
}

}  // namespace

namespace {

// Lengths from files may be anything: geometry wraps as 32-bit values do and
// never overflows (the sanitizers of the test build watch for it).
TEST(Frame, ExtremeLengthsWrap) {
  DocTreeBuilder b;
  DocFrame* f = DocFrameNew(kFrameArc);
  RectSet(&f->rect, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  f->padLeft = f->padRight = f->padTop = f->padBottom = INT32_MAX;
  f->Element()->line.width = INT32_MAX;
  LineEndsSetStart(&f->Element()->line, 3);
  // The true width is INT32_MAX - INT32_MIN = 4294967295, which as a wrapped 32-bit value is -1.
  EXPECT_EQ(f->Width(0, 0), -1);
  (void)f->Width(1, 1);
  (void)f->Height(1, 1);
  EngineRect r;
  f->Bounds(&r, 1);
  f->OuterRect(&r);
  f->ToFrameCoords(&r);
  DocFrameMovePoint(f, INT32_MAX, INT32_MIN, 0);
  int32_t n = 0;
  // GetPoints hands back a heap array that the caller frees with MemFree; MapPoints below works
  // the same way.
  MemFree(f->Element()->GetPoints(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, &n));
  delete f;

  DocFrame* ff = DocFrameNew(kFrameFreeform);
  // A frame of no width or height, with points that span the full 32-bit range, puts the mapping
  // from points to rectangle under both extremes at once.
  RectSet(&ff->rect, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX);
  const EnginePoint pts[] = {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}};
  FreeformElement* e = static_cast<FreeformElement*>(ff->Element());
  e->SetPoints(pts, 2);
  DocFrameMovePoint(ff, INT32_MIN, INT32_MIN, 1);
  MemFree(e->MapPoints(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
  delete ff;

  DocFrame* box = DocFrameNew(kFrameTextBox);
  RectSet(&box->rect, 0, INT32_MAX, INT32_MAX, INT32_MIN);
  DocNode* node = DocTreeBuilder::AddText(box, u"x")[0];
  // Baseline, depth and the frame's top are all INT32_MAX, so their sum passes the range more than
  // once. Only the absence of overflow matters here, not the answer.
  node->baseLine = INT32_MAX;
  node->extraDepth = INT32_MAX;
  (void)box->ContentOverflows();
  delete box;
}

}  // namespace

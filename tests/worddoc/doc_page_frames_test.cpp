// The converter's page setup, column, footnote and anchored-frame helpers on
// the document tree's pages.
#include <gtest/gtest.h>

#include "worddoc/converter/doc_frame_placement.h"
#include "worddoc/converter/doc_page_frames.h"
#include "autoshapes/auto_shape.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/file/doc_file.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/page/page_setup.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/heap.h"

namespace {

TEST(DocPageSetup, ColumnsOfASection) {
  SepProps sep;
  SepPropsInit(&sep);
  sep.columnsMinusOne = 1;
  PageSetup setup;
  PageSetupInit(&setup);
  int32_t last = -1;
  // Two even columns on a 12240 page with margins 1800 and spacing 720.
  EXPECT_EQ(DocPageSetupFromSep(&sep, &setup, &last), 2);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(setup.bandColumns[0], 2);
  EXPECT_EQ(setup.columnWidth[0][0], 3960);
  EXPECT_EQ(setup.columnWidth[0][1], 3960);
  EXPECT_EQ(setup.columnGap[0][0], 720);
  EXPECT_EQ(setup.columnOrder[0][1], 2);
  EXPECT_EQ(sep.columnWidths[1], 3960);
  EXPECT_EQ(setup.bandHeight[0], 15840 - 2880);
  EXPECT_EQ(setup.leftMargin, 1800);
  EXPECT_EQ(setup.carriedWords2[1], -1);
  EXPECT_EQ(setup.ColumnCount(0), 2);
  sep.columnsMinusOne = 0;
  sep.lineBetween = 1;
  EXPECT_EQ(DocPageSetupFromSep(&sep, &setup), 1);
  EXPECT_EQ(setup.columnWidth[0][0], 8640);
  EXPECT_EQ(setup.carriedWords[0], 1);
  EXPECT_EQ(setup.carriedWords2[0], 0);
  sep.columnsMinusOne = 2;
  sep.evenColumns = 0;
  sep.columnWidths[2] = 1234;
  EXPECT_EQ(DocPageSetupFromSep(&sep, &setup), 3);
  EXPECT_EQ(setup.columnWidth[0][2], 1234);
  // More columns than a band holds (the section allows 45): cut to 14.
  sep.columnsMinusOne = 999;
  EXPECT_EQ(DocPageSetupFromSep(&sep, &setup, &last), kBandColumns);
  EXPECT_EQ(last, kBandColumns - 1);
  // Negative margins count by their size.
  sep.columnsMinusOne = 0;
  sep.topMargin = -1440;
  EXPECT_EQ(DocPageSetupFromSep(&sep, &setup), 1);
  EXPECT_EQ(setup.topMargin, 1440);
}

struct PageFrames : ::testing::Test {
  void SetUp() override {
    engine = new DocEngine();
    saved = g_DocEngine;
    g_DocEngine = engine;
    page = engine->pages->AppendPage();
    page->pageSize.width = 12240;
    DocFileInit(&file);
    state.engine = engine;
    state.file = &file;
    DocConverterReset(&state);
    state.page = page;
    SepPropsInit(&sep);
  }
  void TearDown() override {
    DocFileDestroy(&file);
    g_DocEngine = saved;
    delete engine;
  }
  DocEngine* engine = nullptr;
  DocEngine* saved = nullptr;
  DocPage* page = nullptr;
  DocFile file{};
  DocConverterState state{};
  SepProps sep;
};

TEST_F(PageFrames, ResetGivesTheStartState) {
  EXPECT_EQ(state.firstStep, 1);
  EXPECT_EQ(state.paragraphStart, 1);
  EXPECT_EQ(state.charFormat, -1);
  EXPECT_EQ(state.textBoxStory, -1);
  EXPECT_EQ(state.textBoxInsetLeft, 180);
  EXPECT_EQ(state.engine, engine);
}

TEST_F(PageFrames, ColumnFramesAndTheFootnoteFrame) {
  sep.columnsMinusOne = 1;
  DocPageSetupFromSep(&sep, &page->setup);
  DocAddColumnFrames(&state, page->flowFrames, &sep);
  ASSERT_EQ(page->flowFrames->Count(), 2);
  DocFrame* first = page->flowFrames->First();
  DocFrame* second = page->flowFrames->Next(first);
  EXPECT_EQ(state.frame, first);
  EXPECT_EQ(first->kind, kFrameColumn);
  EXPECT_EQ(first->rect.left, 1800);
  EXPECT_EQ(first->rect.right, 1800 + 3960);
  EXPECT_EQ(second->rect.left, 1800 + 3960 + 720);
  EXPECT_EQ(first->rect.top, 1440);
  EXPECT_EQ(first->rect.bottom, 15840 - 1440);
  EXPECT_EQ(first->page, page);
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(state.columnWidthSum, 2 * 3960);
  // The bottom margin (1440) leaves room for the footer (720 + 284): the
  // height is not reduced.
  EXPECT_EQ(state.textHeightLimit, 2 * (15840 - 2880));

  // The footnote frame takes the lower half of the current column.
  ASSERT_EQ(DocOpenFootnoteFrame(&state), 1);
  DocFrame* notes = state.frame;
  EXPECT_EQ(notes->kind, kFrameNoteArea);
  EXPECT_EQ(notes->rect.top, (1440 + 15840 - 1440) / 2);
  EXPECT_EQ(notes->rect.bottom, first->rect.bottom);
  EXPECT_EQ(notes->originId, first->id);
  EXPECT_EQ(first->originId, notes->id);
  EXPECT_EQ(page->marginFrames->Last(), notes);
  // Not from a frame that is no column.
  EXPECT_EQ(DocOpenFootnoteFrame(&state), 0);
}

TEST_F(PageFrames, NewFramesAndTheirNodeLists) {
  EngineRect r{10, 20, 110, 220};
  DocFrame* picture = DocNewFrame(&state, kDocFramePictureRequest, r, true, 7, false);
  EXPECT_EQ(picture->kind, kFrameRect);
  EXPECT_NE(dynamic_cast<DocPictureFrame*>(picture), nullptr);
  EXPECT_EQ(picture->sourceId, 7);
  EXPECT_EQ(picture->flags & kFrameAnchoredMask, 0x100u);
  EXPECT_EQ(picture->rect.right, 110);
  EXPECT_EQ(picture->page, page);
  // Inside a text-box story the picture request becomes a text box.
  state.textBoxStory = 0;
  DocFrame* box = DocNewFrame(&state, kDocFramePictureRequest, r, false, 1, false);
  EXPECT_EQ(box->kind, kFrameTextBox);
  ASSERT_NE(box->NodeList(), nullptr);
  EXPECT_EQ(box->NodeList()->ownerFrame, box);
  // A text frame without content gets its node list when asked.
  DocFrame* text = DocNewFrame(&state, kFrameTextBox, r, false, 1, false);
  EXPECT_EQ(text->content, nullptr);
  state.frame = text;
  state.nodeCount = 5;
  DocNodeList* list = DocCurrentNodeList(&state, false);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ownerFrame, text);
  EXPECT_EQ(state.nodeCount, 0);
  state.nodeCount = 5;
  EXPECT_EQ(DocCurrentNodeList(&state, true), list);
  EXPECT_EQ(state.nodeCount, 0);
  delete picture;
  delete box;
  delete text;
}

TEST_F(PageFrames, AnchoredFramesFollowTheShapeOrder) {
  // Shapes 100 (the group), 3, 1, 2; frames linked to 1, 2, 3 in that order.
  for (int32_t id : {100, 3, 1, 2}) {
    auto* shape = static_cast<DocShapeEntry*>(MemAlloc(sizeof(DocShapeEntry)));
    *shape = DocShapeEntry{};
    shape->shapeId = id;
    file.shapes.Append(shape);
  }
  for (int32_t id : {1, 2, 3}) {
    DocFrame* f = DocFrameNew(kFrameRect);
    f->linkId = id;
    engine->anchoredFrames->Append(f);
  }
  DocOrderAnchoredFrames(&state);
  std::vector<int32_t> order;
  for (DocFrame* f = engine->anchoredFrames->First(); f; f = engine->anchoredFrames->Next(f))
    order.push_back(f->linkId);
  EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 2}));
  DocShapesClear(&file.shapes);
}

}  // namespace

namespace {

// Frames of 2000 x 1000 twips placed on pages of the default section
// (12240 x 15840, margins 1800/1800/1440/1440, no gutter).
TEST_F(PageFrames, PositionedParagraphs) {
  PapProps pap;
  PapPropsInit(&pap);
  pap.horizontalAnchor = 1;  // margin
  pap.verticalAnchor = 1;    // page
  pap.frameX = -16;          // outside
  pap.frameY = -12;          // bottom
  pap.wrap = 1;
  pap.frameDistanceX = 90;
  pap.frameDistanceY = 45;
  DocFrame* frame = DocFrameNew(kFrameTextBox);
  frame->SetRect(0, 0, 2000, 1000, 0);
  // Page 1 is odd: at the right; page 2: at the left.
  DocPlaceParagraphFrame(&state, &pap, &sep, frame);
  EXPECT_EQ(frame->offsetX, 12240 - 2000 - 1800);
  EXPECT_EQ(frame->offsetY, 15840 - 1000);
  EXPECT_EQ(frame->placement, 0);
  EXPECT_EQ(frame->flags & kFrameWrapMask, 0x20u);
  EXPECT_EQ(state.estimatedY, 1000);
  EXPECT_EQ(frame->padLeft, 90);
  EXPECT_EQ(frame->padBottom, 45);
  EXPECT_EQ(frame->sourceId, 1);
  EXPECT_EQ(frame->outline, nullptr);
  EXPECT_EQ(frame->insets.left, 20);
  page->pageNumber = 2;
  DocPlaceParagraphFrame(&state, &pap, &sep, frame);
  EXPECT_EQ(frame->offsetX, 1800);
  // Against the column, in the middle of the margin box, anchored to the
  // paragraph's vertical; a left border gives an outline.
  pap.horizontalAnchor = 0;
  pap.verticalAnchor = 0;
  pap.frameY = -8;
  pap.borders[1].kind = 1;
  pap.borders[1].width = 8;
  DocPlaceParagraphFrame(&state, &pap, &sep, frame);
  EXPECT_EQ(frame->offsetY, (15840 - 1000 - 2880) / 2);
  EXPECT_EQ(frame->placement, 1);
  ASSERT_NE(frame->outline, nullptr);
  EXPECT_EQ(frame->outline->line.width, 20);
  pap.verticalAnchor = 2;
  pap.frameY = 333;
  DocPlaceParagraphFrame(&state, &pap, &sep, frame);
  EXPECT_EQ(frame->offsetY, 333);
  EXPECT_EQ(frame->flags & kFrameAnchoredMask, 0x100u);
  delete frame;
}

TEST_F(PageFrames, PositionedTablesAndShapes) {
  DocPageSetupFromSep(&sep, &page->setup);
  TapProps* tap = static_cast<TapProps*>(MemAlloc(sizeof(TapProps)));
  TapPropsInit(tap);
  DocFrame* frame = DocFrameNew(kFrameTable);
  frame->SetRect(2000, 0, 12000, 1000, 0);
  // No positioning code: against the column, from the margin.
  tap->positionX = 0;
  DocPlaceTableFrame(&state, tap, &sep, frame, false, nullptr);
  EXPECT_EQ(frame->placement, 1);
  EXPECT_EQ(frame->offsetX, 2000 - 1800);
  EXPECT_EQ(frame->flags & (kFrameWrapMask | kFrameAnchoredMask), 0x10u);
  // Page-relative in both axes, at the right and the bottom, moved by the
  // reference frame; the 240-twip gap to the page edge becomes padding.
  tap->positionCode = (1 << 4) | (2 << 6);
  tap->positionX = -8;
  tap->positionY = -12;
  DocFrame reference;
  reference.SetRect(100, 50, 200, 150, 0);
  DocPlaceTableFrame(&state, tap, &sep, frame, true, &reference);
  EXPECT_EQ(frame->placement, 0);
  EXPECT_EQ(frame->offsetX, 12240 - 10000 + 100);
  EXPECT_EQ(frame->offsetY, 15840 - 1000 + 50);
  EXPECT_EQ(frame->padRight, (240 * 14400 + 1270) / 2540);
  MemFree(tap);
  delete frame;

  // A shape against the margin horizontally and the page vertically.
  DocShapeAnchor anchor{};
  anchor.left = 300;
  anchor.top = -500;
  anchor.relationX = 0;
  anchor.relationY = 1;
  anchor.wrap = 2;
  anchor.locked = 1;
  DocFrame* shape = DocFrameNew(kFrameRect);
  shape->SetRect(0, 0, 10300, 500, 0);
  DocPlaceShapeFrame(&state, shape, &anchor);
  EXPECT_EQ(shape->placement, 0);
  EXPECT_EQ(shape->offsetX, 300 + 1800);
  EXPECT_EQ(shape->offsetY, 500);
  EXPECT_EQ(shape->flags & 0xC0u, 0x40u);
  EXPECT_EQ(shape->flags & kFrameWrapMask, 0x10u);
  // 140 twips to the text's right edge and 300 from the left: both widen
  // the wrap distances.
  EXPECT_EQ(state.wrapRight, (140 * 14400 + 1270) / 2540);
  EXPECT_EQ(state.wrapLeft, (300 * 14400 + 1270) / 2540);
  EXPECT_EQ(shape->padRight, state.wrapRight);
  delete shape;
}

TEST_F(PageFrames, PageNumberPlacement) {
  PapProps pap;
  PapPropsInit(&pap);
  pap.horizontalAnchor = 2;
  pap.verticalAnchor = 3;
  DocPageNumberRecord record{0, 9, 9};
  EXPECT_EQ(DocPageNumberPlacement(&state, &pap, &record), 2);
  EXPECT_EQ(record.distance, 600);
  EXPECT_EQ(record.horizontal, 9);  // unframed, left aligned: the record's code stays
  EXPECT_EQ(record.vertical, 2);
  EXPECT_EQ(state.hasPageNumberField, 1);
  pap.verticalAnchor = 1;
  DocPageNumberPlacement(&state, &pap, &record);
  EXPECT_EQ(record.vertical, 0);

  // Across the page the number goes where its frame is placed, or where an
  // unframed paragraph aligns it; the anchor (margin, page) plays no part.
  struct Case {
    uint8_t wrap;
    int32_t frameX;
    uint8_t jc;
    uint8_t anchor;
    uint8_t want;
  } cases[] = {
      {2, -8, 0, 1, 2},   // framed at the right of the margin: right
      {2, -4, 0, 2, 1},   // framed centred on the page: centre
      {2, -16, 0, 1, 3},  // outside
      {2, -12, 0, 1, 4},  // inside
      {2, 0, 1, 1, 7},    // framed at an offset: the record's code stays
      {0, 0, 1, 1, 1},    // unframed, centred paragraph
      {0, 0, 2, 0, 2},    // unframed, right aligned paragraph
  };
  for (const Case& c : cases) {
    pap.wrap = c.wrap;
    pap.frameX = c.frameX;
    pap.jc = c.jc;
    pap.horizontalAnchor = c.anchor;
    DocPageNumberRecord r{0, 7, 0};
    DocPageNumberPlacement(&state, &pap, &r);
    EXPECT_EQ(r.horizontal, c.want) << int(c.wrap) << " " << c.frameX << " " << int(c.jc);
  }
}

}  // namespace

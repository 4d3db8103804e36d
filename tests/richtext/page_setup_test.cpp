// Page setup (margins, bands, columns and their reading order), pages with
// their frames and text area, and page lists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "richtext/arrange/doc_pos.h"
#include "richtext/arrange/wrap_areas.h"
#include "richtext/page/page_setup.h"
#include "support/doc_tree_builder.h"

namespace {

std::vector<int> Orders(const PageSetup& s, int band) {
  std::vector<int> v;
  for (int c = 0; c < s.ColumnCount(band); c++) v.push_back(s.columnOrder[band][c]);
  return v;
}

void SetBand(PageSetup* s, int band, int columns, int32_t height, int32_t width) {
  s->bandColumns[band] = uint8_t(columns);
  s->bandHeight[band] = height;
  for (int c = 0; c < columns && c < kBandColumns; c++) s->columnWidth[band][c] = width;
}

TEST(PageSetup, DefaultPageHasOneColumnOverTheTextArea) {
  DocTreeBuilder b;
  DocPage* page = b.engine->pages->AppendPage();
  EXPECT_EQ(page->pageSize.width, 11906);
  EXPECT_EQ(page->pageSize.height, 16838);
  EXPECT_EQ(page->pageSize.sizeKind, 4);
  const PageSetup& s = page->setup;
  EXPECT_EQ(s.topMargin, 1134);
  EXPECT_EQ(s.bottomMargin, 850);
  EXPECT_EQ(s.leftMargin, 1701);
  EXPECT_EQ(s.rightMargin, 1701);
  EXPECT_EQ(s.BandCount(), 1);
  EXPECT_EQ(page->headerSource, 1);
  EXPECT_EQ(page->pageFlags, kPageShowsHeaderSource);
  EXPECT_EQ(page->topSeparator.sepOffset, 1134 - 567);
  EXPECT_EQ(page->bottomSeparator.sepOffset, 850 - 567);

  DocFrame* column = page->CreateColumnFrames();
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(page->flowFrames->Count(), 1);
  EXPECT_EQ(column->kind, kFrameColumn);
  EXPECT_EQ(column->page, page);
  EXPECT_EQ(s.columnOrder[0][0], 1);
  EngineRect area;
  ASSERT_EQ(page->TextArea(column, &area, 1), 1);
  EXPECT_EQ(area.left, 1701);
  EXPECT_EQ(area.top, 1134);
  EXPECT_EQ(area.right - area.left, 8504);
  EXPECT_EQ(area.bottom - area.top, 14854);
  EngineRect margins;
  page->MarginRect(&margins);
  EXPECT_EQ(margins.right, 11906 - 1701);
  EXPECT_EQ(margins.bottom, 16838 - 850);
  EXPECT_EQ(page->TextArea(nullptr, &area, 1), 0);
}

TEST(PageSetup, ColumnReadingOrder) {
  struct Case {
    uint8_t direction, flag;
    std::vector<int> first, second;
  } cases[] = {
      {0, 0, {1, 2, 3}, {4, 5}},
      {1, 0, {3, 2, 1}, {5, 4}},
      {2, 0, {3, 2, 1}, {5, 4}},
      {2, 1, {1, 2, 3}, {4, 5}},
      {7, 1, {3, 2, 1}, {5, 4}},
  };
  for (const Case& c : cases) {
    PageSetup s;
    PageSetupInit(&s);
    SetBand(&s, 0, 3, 5000, 2000);
    SetBand(&s, 1, 2, 5000, 3000);
    s.columnDirection = c.direction;
    s.directionFlag = c.flag;
    s.ComputeColumnOrder();
    EXPECT_EQ(Orders(s, 0), c.first) << int(c.direction) << "/" << int(c.flag);
    EXPECT_EQ(Orders(s, 1), c.second) << int(c.direction) << "/" << int(c.flag);
  }

  // The page appends its columns in that order: right to left, the rightmost first.
  DocTreeBuilder b;
  DocPage* page = b.engine->pages->AppendPage();
  SetBand(&page->setup, 0, 3, 14854, 2000);
  page->setup.columnGap[0][0] = page->setup.columnGap[0][1] = 500;
  page->setup.columnDirection = 1;
  page->setup.ComputeColumnOrder();
  page->CreateColumnFrames();
  std::vector<int32_t> lefts;
  for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f)) lefts.push_back(f->rect.left);
  EXPECT_EQ(lefts, (std::vector<int32_t>{1701 + 5000, 1701 + 2500, 1701}));
}

TEST(PageSetup, ColumnCountsFromDocumentsStayInsideTheBand) {
  DocTreeBuilder b;
  DocPage* page = b.engine->pages->AppendPage();
  // A count byte of 200 names columns the band has no room for.
  SetBand(&page->setup, 0, 200, 14854, 500);
  EXPECT_EQ(page->setup.ColumnCount(0), kBandColumns);
  page->setup.ComputeColumnOrder();
  EngineRect rects[kPageColumnSlots];
  for (EngineRect& r : rects) RectSet(&r, 7, 7, 7, 7);
  page->setup.ColumnRects(rects);
  EXPECT_EQ(rects[13].left, 1701 + 13 * 500);
  EXPECT_EQ(rects[14].right, 7);  // the next band's first slot is untouched
  page->CreateColumnFrames();
  EXPECT_EQ(page->flowFrames->Count(), kBandColumns);

  // Order numbers a reader left zero: the columns are kept, in band order.
  DocPage* other = b.engine->pages->AppendPage();
  SetBand(&other->setup, 0, 3, 14854, 1000);
  std::memset(other->setup.columnOrder, 0, sizeof other->setup.columnOrder);
  other->CreateColumnFrames();
  EXPECT_EQ(other->flowFrames->Count(), 3);
  EXPECT_EQ(other->flowFrames->First()->rect.left, 1701);

  // No band, or a first band without columns: no frames.
  DocPage* none = b.engine->pages->AppendPage();
  none->setup.bandColumns[0] = 0;
  EXPECT_EQ(none->CreateColumnFrames(), nullptr);
  EXPECT_EQ(none->flowFrames->Count(), 0);
}

TEST(PageSetup, SeparatorsCollapseAndCentre) {
  PageSetup s;
  PageSetupInit(&s);
  SetBand(&s, 0, 2, 5000, 3000);
  s.columnGap[0][0] = 400;
  s.bandGap[0] = 500;
  SetBand(&s, 1, 3, 6000, 2000);
  s.columnGap[1][0] = 100;

  EnginePoint from = {9, 9}, to = {9, 9};
  EXPECT_EQ(s.BandSeparator(2, 11906, &from, &to), 0);
  EXPECT_EQ(from.x, 0);
  EXPECT_EQ(to.y, 0);
  EXPECT_EQ(s.BandSeparator(-1, 11906, &from, &to), 0);
  ASSERT_EQ(s.BandSeparator(0, 11906, &from, &to), 1);
  EXPECT_EQ(from.x, 1701);
  EXPECT_EQ(from.y, 1134 + 5000 + 250);
  EXPECT_EQ(to.x, 11906 - 1701);
  ASSERT_EQ(s.ColumnSeparator(0, 0, &from, &to), 1);
  EXPECT_EQ(from.x, 1701 + 3000 + 200);
  EXPECT_EQ(from.y, 1134);
  EXPECT_EQ(to.y, 1134 + 5000);
  ASSERT_EQ(s.ColumnSeparator(1, 0, &from, &to), 1);
  EXPECT_EQ(from.y, 1134 + 5500);
  EXPECT_EQ(s.ColumnSeparator(0, 2, &from, &to), 0);
  EXPECT_EQ(s.ColumnSeparator(3, 0, &from, &to), 0);

  // Centre test on the second band's column edge (edges count as inside).
  DocTreeBuilder b;
  DocPage* page = b.engine->pages->AppendPage();
  DocFrame* frame = DocFrameNew(kFrameTextBox);
  b.engine->anchoredFrames->Append(frame);
  const int32_t edge = 1701 + 2000;
  RectSet(&frame->rect, edge - 100, 1134 + 5500 + 100, edge + 100, 1134 + 5500 + 300);
  EXPECT_EQ(s.CentreInColumn(frame), 0);  // no page yet
  frame->SetPage(page, 0);
  EXPECT_EQ(s.CentreInColumn(frame), 1);
  RectSet(&frame->rect, edge + 1, 1134 + 5500, edge + 99, 1134 + 5600);  // in the gap
  EXPECT_EQ(s.CentreInColumn(frame), 0);

  // Two bands of 5000 and 6000 with 500 between become one of 11500 with
  // the second band's columns.
  s.CollapseBands();
  EXPECT_EQ(s.BandCount(), 1);
  EXPECT_EQ(s.bandHeight[0], 11500);
  EXPECT_EQ(s.bandGap[0], 0);
  EXPECT_EQ(s.bandColumns[0], 3);
  EXPECT_EQ(s.columnWidth[0][2], 2000);
  EXPECT_EQ(s.columnGap[0][0], 100);
  EXPECT_EQ(s.bandHeight[1], 0);
  EXPECT_EQ(Orders(s, 0), (std::vector<int>{1, 2, 3}));
}

TEST(DocPage, MarginFramesLimitTheTextArea) {
  DocTreeBuilder b;
  DocPage* page = b.engine->pages->AppendPage();
  DocFrame* column = page->CreateColumnFrames();
  DocFrame* header = DocTreeBuilder::AddMarginFrame(page, kFrameHeader);
  RectSet(&header->rect, 1701, 500, 10205, 1500);
  DocFrame* footer = DocTreeBuilder::AddMarginFrame(page, kFrameFooter);
  RectSet(&footer->rect, 1701, 15500, 10205, 16500);
  DocFrame* notes = DocTreeBuilder::AddMarginFrame(page, kFrameNoteArea);
  RectSet(&notes->rect, 1701, 14000, 10205, 15400);
  b.engine->noteAreaAdjust = -30;
  EngineRect area;
  page->TextArea(column, &area, 0);
  EXPECT_EQ(area.top, 1500 + page->topSeparator.gap);
  EXPECT_EQ(area.bottom, 15500 - page->bottomSeparator.gap);
  page->TextArea(column, &area, 1);
  EXPECT_EQ(area.bottom, 14000 - 30);
  // A frame outside the body flow keeps its rectangle.
  page->TextArea(header, &area, 1);
  EXPECT_EQ(area.top, 500);
  EXPECT_EQ(page->HeaderFrame(), header);
  EXPECT_EQ(page->FooterFrame(), footer);
  EXPECT_EQ(page->NoteAreaById(notes->id), notes);
  EXPECT_EQ(page->NoteAreaById(0), nullptr);
  EXPECT_EQ(page->FindFrameById(footer->id), footer);
  EXPECT_EQ(page->FindFrameById(column->id), column);
  EXPECT_EQ(page->FindFrameById(-5), nullptr);
}

TEST(DocPage, EmptyPagesAndFloatingFrames) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage();
  EXPECT_EQ(page->IsEmpty(1), 1);
  DocFrame* floating = DocFrameNew(kFrameRect);
  b.engine->anchoredFrames->Append(floating);
  floating->SetPage(page, 0);
  EXPECT_EQ(page->FirstFloatingFrame(), floating);
  EXPECT_EQ(page->IsEmpty(1), 0);
  floating->flags |= 0x100;  // anchored in text
  EXPECT_EQ(page->FirstFloatingFrame(), nullptr);
  EXPECT_EQ(page->IsEmpty(1), 1);
  DocFrame* notes = DocTreeBuilder::AddMarginFrame(page, kFrameNoteArea);
  DocTreeBuilder::AddText(notes, u"note");
  EXPECT_EQ(page->IsEmpty(1), 0);

  DocPage* blank = b.AddPage();
  DocTreeBuilder::AddText(DocTreeBuilder::Column(blank, 0), u"\n");
  EXPECT_EQ(blank->IsEmpty(1), 1);
  EXPECT_EQ(blank->IsEmpty(0), 0);
  DocTreeBuilder::AddText(DocTreeBuilder::Column(blank, 0), u"x");
  EXPECT_EQ(blank->IsEmpty(1), 0);  // the blank paragraph is not the last node
  EXPECT_EQ(DocTreeBuilder::Text(blank->LastNode()), u"x");
  EXPECT_EQ(DocTreeBuilder::Text(blank->FirstNode()), u"\n");
}

TEST(DocPageList, InsertRemoveAndRenumber) {
  DocTreeBuilder b;
  DocPageList* list = b.engine->pages;
  for (int i = 0; i < 3; i++) list->AppendPage();
  EXPECT_EQ(PageListAt(list, 0), nullptr);
  EXPECT_EQ(PageListAt(list, 4), nullptr);
  DocPage* old1 = PageListAt(list, 1);

  DocPage* fresh = new DocPage;
  ASSERT_EQ(list->Insert(1, fresh), 1);
  EXPECT_EQ(fresh->owner, list);
  EXPECT_EQ(PageListAt(list, 1), fresh);
  EXPECT_EQ(PageListAt(list, 2), old1);
  for (int32_t n = 1; n <= list->PageCount(); n++) EXPECT_EQ(PageListAt(list, n)->pageNumber, n);

  DocPage* stray = new DocPage;
  EXPECT_EQ(list->InsertAt(6, stray), 0);  // beyond the end: not taken
  EXPECT_EQ(stray->owner, nullptr);
  EXPECT_EQ(list->InsertAt(4, stray), 1);  // just after the end
  EXPECT_EQ(stray->pageNumber, 5);

  // Taking pages out without deleting them hands them back to the caller.
  DocPage* old2 = PageListAt(list, 3);
  list->RemoveAt(2, 2, 0);
  ASSERT_EQ(list->PageCount(), 3);
  EXPECT_EQ(old1->owner, nullptr);
  EXPECT_EQ(PageListAt(list, 3), stray);
  EXPECT_EQ(stray->pageNumber, 3);
  delete old1;
  delete old2;
  list->RemoveAt(1, 0, 1);
  list->RemoveAt(9, 1, 1);
  EXPECT_EQ(list->PageCount(), 3);
  list->RemoveAt(2, 1000, 1);  // more than there are: up to the end
  EXPECT_EQ(list->PageCount(), 1);
  EXPECT_EQ(PageListAt(list, 1), fresh);

  list->ResetHeaderSources();
  EXPECT_EQ(fresh->headerSource, 0);
  EXPECT_EQ(fresh->pageFlags & kPageShowsHeaderSource, 0u);
}

TEST(DocPageList, HeaderSourcesAndDisplayNumbers) {
  DocTreeBuilder b;
  DocPage* laid = b.engine->pages->AppendPage();
  b.engine->pages->AppendPage();
  DocPage* reader = b.engine->readerPages->AppendPage();
  EXPECT_EQ(laid->HeaderSourcePage(b.engine), reader);
  EXPECT_EQ(laid->HeaderSourcePage(nullptr), nullptr);
  laid->headerSource = 2;
  EXPECT_EQ(laid->HeaderSourcePage(b.engine), nullptr);
  laid->headerSource = 1;
  b.engine->flags |= kEngineFramesLocal;
  EXPECT_EQ(laid->HeaderSourcePage(b.engine), nullptr);
  EXPECT_EQ(b.engine->DisplayPageNumber(7), 7);
  b.engine->flags = 0;
  EXPECT_EQ(b.engine->DisplayPageNumber(2), 2);
  EXPECT_EQ(b.engine->DisplayPageNumber(3), 0);
  EXPECT_EQ(b.engine->DisplayPageNumber(0), 0);
  b.engine->ranges.records->firstNumber = 5;
  EXPECT_EQ(b.engine->DisplayPageNumber(2), 6);
}

TEST(LayoutRecords, WrapAreasAndPositions) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage();
  DynArray* areas = page->WrapAreas();
  ASSERT_NE(areas, nullptr);
  EXPECT_EQ(page->WrapAreas(), areas);
  DocFrame* frame = DocFrameNew(kFrameRect);
  RectSet(&frame->rect, 100, 200, 300, 400);
  frame->padLeft = frame->padTop = frame->padRight = frame->padBottom = 10;
  frame->flags = 0x10 | 0x80 | 0x200;
  WrapAreaUpdate(areas, frame);
  RectSet(&frame->rect, 1000, 2000, 3000, 4000);
  WrapAreaUpdate(areas, frame);
  WrapAreaUpdate(areas, nullptr);
  ASSERT_EQ(WrapAreaCount(areas), 1);
  const WrapArea* a = WrapAreaAt(areas, 0);
  EXPECT_EQ(a->frameId, frame->id);
  EXPECT_EQ(a->left, 990);
  EXPECT_EQ(a->bottom, 4010);
  EXPECT_EQ(a->wrapMode, 1);
  EXPECT_EQ(a->wrapSide, 2);
  EXPECT_EQ(a->wrapBehind, 1);
  EXPECT_EQ(WrapAreaFind(areas, frame->id + 1), -1);
  delete frame;

  std::vector<DocNode*> nodes = DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"abc");
  DocPos pos;
  EXPECT_EQ(DocPosSet(&pos, nodes[0], 3), 1);
  EXPECT_EQ(DocPosIsValid(&pos), 1);
  pos.index = 4;
  EXPECT_EQ(DocPosIsValid(&pos), 0);
  EXPECT_EQ(DocPosSet(&pos, nullptr, 2), 0);
  EXPECT_EQ(pos.index, 0);
  DocPosSetAlways(&pos, nullptr, 5);
  EXPECT_EQ(pos.index, 0);
  EXPECT_EQ(DocPosIsValid(&pos), 0);
}

}  // namespace

namespace {

// Setups of random bytes, as a damaged document could give them: every
// operation stays inside the record and its 84 column slots.
TEST(PageSetup, RandomSetupsFromDocuments) {
  DocTreeBuilder b;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return uint8_t(seed >> 16);
  };
  for (int round = 0; round < 300; round++) {
    DocPage* page = b.engine->pages->AppendPage();
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&page->setup);
    for (size_t i = 0; i < sizeof(PageSetup); i++) bytes[i] = next();
    // Some bands in use most of the time.
    for (int band = 0; band < kPageBands; band++)
      if (next() % 3) page->setup.bandColumns[band] = uint8_t(next() % 20);
    PageSetup& s = page->setup;
    s.ComputeColumnOrder();
    EnginePoint from, to;
    for (int band = -1; band <= kPageBands; band++) {
      s.BandSeparator(band, page->pageSize.width, &from, &to);
      for (int c = -1; c <= kBandColumns; c++) s.ColumnSeparator(band, c, &from, &to);
    }
    int32_t columns = 0;
    for (int band = 0; band < s.BandCount(); band++) columns += s.ColumnCount(band);
    DocFrame* first = page->CreateColumnFrames();
    EXPECT_EQ(page->flowFrames->Count(), first ? columns : 0);
    if (first) {
      EXPECT_GE(s.CentreInColumn(first), 0);
      EngineRect area;
      page->TextArea(first, &area, 1);
    }
    s.CollapseBands();
    EXPECT_LE(s.BandCount(), 1);
    b.engine->pages->RemoveAt(1, 1, 1);
  }
}

}  // namespace

// The view's page arrangement: origins of the laid-out pages, the canvas,
// options and zoom, and moving a table frame.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "richtext/edit/doc_view.h"
#include "support/doc_tree_builder.h"

namespace {

std::vector<std::pair<int32_t, int32_t>> Origins(const DocView& view) {
  std::vector<std::pair<int32_t, int32_t>> v;
  // Page numbers start at 1, so the last valid one equals the count.
  for (int32_t p = 1; p <= view.OriginCount(); p++) v.emplace_back(view.PageOrigin(p)->x, view.PageOrigin(p)->y);
  return v;
}

TEST(PageArrangement, DefaultsAndOptions) {
  DocTreeBuilder b;
  DocView& view = b.engine->view;
  EXPECT_EQ(view.options, 0x200038u);
  EXPECT_EQ(view.zoom, 100);
  EXPECT_EQ(view.metricA, 72);
  // An A4 page is 11906 x 16838 twips; 40 on each side gives 11986 x 16918.
  EXPECT_EQ(view.canvasWidth, 11986);
  EXPECT_EQ(view.canvasHeight, 16918);
  EXPECT_EQ(Origins(view), (std::vector<std::pair<int32_t, int32_t>>{{40, 40}}));
  struct Case {
    int32_t number;
    uint32_t value;
  } cases[] = {{1, 0}, {4, 1}, {5, 1}, {6, 1}, {11, 2}, {12, 0}, {14, 0}, {2, 0}, {99, 0}};
  // Option numbers are not bit positions: 4, 5 and 6 read bits 3 to 5 of 0x200038, and 11 reads a
  // field wider than one bit. An unknown number such as 99 gives 0.
  for (const Case& c : cases) EXPECT_EQ(DocView::Option(view.options, c.number), c.value) << c.number;
  EXPECT_EQ(DocView::Option(0xF000, 14), 0xFu);
  EXPECT_EQ(DocView::Option(0x4000000, 18), 1u);
  EXPECT_EQ(DocView::Option(0xF0000, 13), 0xFu);
  // The engine's reset keeps the view linked.
  b.engine->Reset();
  EXPECT_EQ(view.engine, b.engine);
  EXPECT_EQ(view.cursor, &b.engine->cursor);
}

TEST(PageArrangement, OneColumnAndSideBySide) {
  DocTreeBuilder b;
  DocView& view = b.engine->view;
  DocPageList* pages = b.engine->pages;
  pages->AppendPage();
  view.ArrangePages(pages, 1);
  view.UpdateCanvasSize();
  EXPECT_EQ(view.canvasWidth, 11986);  // one A4 page: the default canvas
  EXPECT_EQ(view.canvasHeight, 16918);

  // Inserting pages renumbers the list and arranges the canvas again.
  pages->Insert(2, new DocPage);
  pages->Insert(3, new DocPage);
  using P = std::vector<std::pair<int32_t, int32_t>>;
  // Each page starts its predecessor's height plus 80 lower: 40 + 16838 + 80 = 16958. The canvas
  // ends 40 below the last page: 33876 + 16838 + 40 = 50754.
  EXPECT_EQ(Origins(view), (P{{40, 40}, {40, 16958}, {40, 33876}}));
  EXPECT_EQ(view.canvasWidth, 11986);
  EXPECT_EQ(view.canvasHeight, 50754);

  b.engine->ranges.facingPages = 1;
  pages->AppendPage();
  view.ArrangePages(pages, 1);
  view.UpdateCanvasSize();
  // The second column starts at 40 + 11906 + 40 = 11986, and each pair of pages shares one y.
  EXPECT_EQ(Origins(view), (P{{40, 40}, {11986, 40}, {40, 16958}, {11986, 16958}}));
  EXPECT_EQ(view.canvasWidth, 11986 + 11906 + 40);
  b.engine->ranges.facingPages = 2;  // 2 keeps one column
  view.ArrangePages(pages, 3);
  // Arranging starts at page 3, so the earlier pages keep their side-by-side places. Page 3 is at
  // 16958 and page 4 at 33876; a full single column would put page 4 at 50794.
  EXPECT_EQ(view.PageOrigin(4)->y, 16958 + 16918);

  // Shrinking to fewer pages leaves as many origins.
  pages->RemoveAt(2, 1, 1);
  EXPECT_EQ(view.OriginCount(), 3);
  EXPECT_EQ(view.PageOrigin(3)->y, 33876);

  // Option 12 keeps the origins as they are (only their number follows).
  view.options |= 0x400;
  PageListAt(pages, 1)->pageSize.height = 1000;
  view.ArrangePages(pages, 1);
  EXPECT_EQ(view.PageOrigin(2)->y, 16958);
  view.options &= ~0x400u;
  view.ArrangePages(pages, 1);
  // With the option off the new height counts: 40 + 1000 + 80 = 1120.
  EXPECT_EQ(view.PageOrigin(2)->y, 1120);
  EXPECT_EQ(view.PageOrigin(9), nullptr);

  // The reader pages are shown under the engine's flag bit 1.
  b.engine->flags |= kEngineFramesLocal;
  // This engine has no reader pages, so there is no first page and the canvas shrinks to nothing.
  EXPECT_EQ(view.FirstPage(), nullptr);
  view.UpdateCanvasSize();
  EXPECT_EQ(view.canvasWidth, 0);
  EXPECT_EQ(view.canvasHeight, 0);
}

TEST(PageArrangement, HugePagesWrapInsteadOfOverflowing) {
  DocTreeBuilder b;
  DocView& view = b.engine->view;
  // This height is 15 below the largest int32_t, so adding the 40 margin already overflows on the
  // first page.
  for (int i = 0; i < 3; i++) b.engine->pages->AppendPage()->pageSize.height = 0x7FFFFFF0;
  view.ArrangePages(b.engine->pages, 1);
  view.UpdateCanvasSize();
  EXPECT_EQ(view.OriginCount(), 3);  // no trap: sums wrap as on the handset
}

TEST(PageArrangement, OriginListRemoval) {
  DynArray list;
  list.Init();
  for (int i = 0; i < 5; i++) {
    EnginePoint p = {i, i * 10};
    // Resize takes bytes, not items, hence the multiplication.
    list.Resize((i + 1) * int32_t(sizeof p));
    list.Item<EnginePoint>(i) = p;
  }
  // Positions count from 1: removing two from position 2 drops x 1 and 2 and leaves 0, 3, 4.
  PointListRemove(&list, 2, 2);
  ASSERT_EQ(list.Count<EnginePoint>(), 3);
  EXPECT_EQ(list.Item<EnginePoint>(1).x, 3);
  // A count past the end is cut to what is there, here one item.
  PointListRemove(&list, 3, 50);
  EXPECT_EQ(list.Count<EnginePoint>(), 2);
  // Position 0 and a position past the end remove nothing.
  PointListRemove(&list, 0, 1);
  PointListRemove(&list, 3, 1);
  EXPECT_EQ(list.Count<EnginePoint>(), 2);
  PointListClear(&list);
  EXPECT_EQ(list.Count<EnginePoint>(), 0);
  list.Destroy();
}

TEST(PageArrangement, MoveTable) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage();
  DocFrame* table = DocTreeBuilder::MakeTable(2, 2);
  RectSet(&table->rect, 100, 100, 500, 500);
  RectSet(&DocTreeBuilder::CellFrame(table, 1, 1)->rect, 300, 300, 500, 500);
  DocView& view = b.engine->view;
  EXPECT_EQ(view.MoveTable(page, table, 10, -20), 1);
  EXPECT_EQ(table->rect.left, 110);
  EXPECT_EQ(table->rect.top, 80);
  EXPECT_EQ(table->page, page);
  // Cell rectangles do not follow from the table's own, so the move has to shift them too: 300 -
  // 20 = 280.
  EXPECT_EQ(DocTreeBuilder::CellFrame(table, 1, 1)->rect.top, 280);
  DocFrame* box = DocFrameNew(kFrameTextBox);
  // A frame that is no table, or a missing page, is refused with 0.
  EXPECT_EQ(view.MoveTable(page, box, 1, 1), 0);
  EXPECT_EQ(view.MoveTable(nullptr, table, 1, 1), 0);
  delete box;
  delete table;
}

}  // namespace

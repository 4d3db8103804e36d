// Tables cut across pages: whole rows move on a row boundary, cut cells
// take their piece states, heading rows repeat, rows come back when room
// appears and a part emptied by that disappears.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "richtext/table/table_build.h"
#include "richtext/table/table_geometry.h"
#include "richtext/table/table_measure.h"
#include "richtext/table/table_tracker.h"
#include "richtext/tree/doc_cell.h"
#include "support/layout_fixture.h"

namespace {

class TablePartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = b.AddPage(1);
    column = DocTreeBuilder::Column(page, 0);
  }
  // An in-line table of rows x columns cells, each rowHeight high, anchored
  // on its own line between two lines of text.
  DocFrame* InlineTable(int rows, int columns, int32_t rowHeight, int heading = 0) {
    DocTreeBuilder::AddText(column, u"before\n");
    EngineRect rect = {column->rect.left, 0, column->rect.right, rows * rowHeight};
    DocFrame* f = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, rows, columns, heading);
    f->flags |= 0x100;
    DocNode* holder = new DocNode;
    holder->EnsureCells();
    column->NodeList()->Append(holder);
    DocCell object = {0, 0};
    DocCellAnchor(&object, b.engine, f);
    DocCellSetKind(&object, kCellAnchor, 0);
    DocCellArrayAppend(holder->cells, &object);
    DocCell end = {0, u'\n'};
    DocCellArrayAppend(holder->cells, &end);
    DocTreeBuilder::AddText(column, u"after\n");
    return f;
  }
  // The ids of every cell frame, row by row.
  static std::vector<int32_t> FirstCellIds(DocFrame* f) {
    std::vector<int32_t> ids;
    for (int32_t r = 0; r < f->Table()->RowCount(); r++)
      for (int32_t c = 0; c < f->Table()->RowAt(r)->cells.Size(); c++) ids.push_back(f->Table()->RowAt(r)->CellAt(c)->frame->id);
    return ids;
  }
  std::vector<DocTable*> Parts(int32_t id) {
    std::vector<DocTable*> out;
    for (DocFrame* f = b.engine->anchoredFrames->First(); f; f = b.engine->anchoredFrames->Next(f))
      if (f->kind == kFrameTable && f->Table() && f->Table()->id == id) out.push_back(f->Table());
    return out;
  }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
  DocFrame* column = nullptr;
};

// Every row of the table's first cut sits in exactly one part, parts in
// page order; later parts keep the heading room above their first row.
void ExpectEveryRowOnce(const std::vector<DocTable*>& parts, const std::vector<int32_t>& rowIds) {
  std::map<int32_t, int> seen;
  for (DocTable* t : parts)
    for (int32_t r = 0; r < t->RowCount(); r++)
      for (int32_t c = 0; c < t->RowAt(r)->cells.Size(); c++) seen[t->RowAt(r)->CellAt(c)->frame->id]++;
  for (int32_t id : rowIds) EXPECT_EQ(seen[id], 1) << "row cell " << id;
}

TEST_F(TablePartsTest, LongTableIsCutOverPagesWithHeadingRoom) {
  DocFrame* f = InlineTable(200, 3, 400, 2);
  const int32_t id = f->Table()->id;
  std::vector<int32_t> rowIds = FirstCellIds(f);
  ASSERT_EQ(DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0), nullptr);
  std::vector<DocTable*> parts = Parts(id);
  ASSERT_GE(parts.size(), 5u);
  ExpectEveryRowOnce(parts, rowIds);
  int32_t lastPage = 0;
  for (size_t i = 0; i < parts.size(); i++) {
    DocFrame* pf = parts[i]->frame;
    ASSERT_NE(pf->page, nullptr);
    EXPECT_GT(pf->page->pageNumber, lastPage);  // one part per page, in order
    lastPage = pf->page->pageNumber;
    if (i > 0) {
      EXPECT_TRUE(pf->flags & kFrameTableTaken);
    }
    EXPECT_LE(pf->rect.bottom, DocTreeBuilder::Column(pf->page, 0)->rect.bottom);
    if (i > 0) {
      EXPECT_EQ(parts[i]->RowAt(0)->CellAt(0)->frame->rect.top - pf->rect.top, 800);
    }
    // Cells stand inside their part.
    for (int32_t r = 0; r < parts[i]->RowCount(); r++) {
      DocFrame* cell = parts[i]->RowAt(r)->CellAt(0)->frame;
      EXPECT_GE(cell->rect.top, pf->rect.top);
      EXPECT_LE(cell->rect.bottom, pf->rect.bottom);
      EXPECT_EQ(cell->page, pf->page);
    }
  }
  EXPECT_EQ(DocTreeBuilder::Text(column->FirstNode()), u"before\n");
}

TEST_F(TablePartsTest, RowsComeBackWhenRoomAppearsAndEmptiedPartsGo) {
  column->rect.bottom = column->rect.top + 5000;
  DocFrame* f = InlineTable(30, 2, 400);
  const int32_t id = f->Table()->id;
  std::vector<int32_t> rowIds = FirstCellIds(f);
  DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0);
  const size_t before = Parts(id).size();
  ASSERT_GE(before, 2u);
  ExpectEveryRowOnce(Parts(id), rowIds);
  // Every column now holds the whole table.
  for (int32_t p = 1; p <= b.engine->pages->PageCount(); p++) {
    DocFrameList* frames = b.engine->pages->PageAt(p)->flowFrames;
    for (DocFrame* c = frames->First(); c; c = frames->Next(c)) c->rect.bottom = c->rect.top + 14854;
  }
  for (DocNode* n = column->FirstNode(); n; n = n->NextInFlow()) n->flags |= kNodeNeedsLayout;
  DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0);
  std::vector<DocTable*> parts = Parts(id);
  ASSERT_EQ(parts.size(), 1u);
  ExpectEveryRowOnce(parts, rowIds);
  EXPECT_EQ(parts[0]->frame->page->pageNumber, 1);
  for (int32_t r = 0; r < parts[0]->RowCount(); r++)
    for (int32_t c = 0; c < 2; c++) EXPECT_EQ(parts[0]->RowAt(r)->CellAt(c)->mergeState, kMergeNone);
}

// Bad input ends and keeps every row once.
TEST_F(TablePartsTest, HostileTablesEndWithEveryRowOnce) {
  struct Case {
    const char* name;
    int rows, columns;
    int32_t rowHeight;
    int heading;
    int32_t exact;  // a first cell's least height
  } cases[] = {
      {"heading rows taller than the page", 60, 2, 400, 45, 0},
      {"a row taller than any page", 5, 2, 400, 0, 40000},
      {"hundreds of columns", 10, 300, 400, 0, 0},
      {"no rows", 0, 3, 400, 0, 0},
  };
  for (const Case& c : cases) {
    DocTreeBuilder local;
    LayoutMetricsScope scope;
    DocPage* p = local.AddPage(1);
    DocFrame* col = DocTreeBuilder::Column(p, 0);
    std::swap(b.engine, local.engine);
    std::swap(page, p);
    std::swap(column, col);
    DocFrame* f = InlineTable(c.rows, c.columns, c.rowHeight, c.heading);
    if (c.exact && f->Table()->RowCount() > 1) f->Table()->RowAt(1)->CellAt(0)->minHeight = c.exact;
    const int32_t id = f->Table()->id;
    std::vector<int32_t> rowIds = FirstCellIds(f);
    EXPECT_EQ(DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0), nullptr) << c.name;
    ExpectEveryRowOnce(Parts(id), rowIds);
    EXPECT_LE(b.engine->pages->PageCount(), 60) << c.name;
    std::swap(b.engine, local.engine);
    std::swap(page, p);
    std::swap(column, col);
  }
}

}  // namespace

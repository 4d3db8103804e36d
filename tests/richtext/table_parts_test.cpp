// Tables cut across pages: whole rows move on a row boundary, cut cells
// take their piece states, heading rows repeat, rows come back when room
// appears and a part emptied by that disappears.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "richtext/engine/doc_defaults.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/table/table_build.h"
#include "richtext/table/table_geometry.h"
#include "richtext/table/table_join.h"
#include "richtext/table/table_measure.h"
#include "richtext/table/table_parts.h"
#include "richtext/table/table_split.h"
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
    DocFrame* f =
        DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, rows, columns, heading);
    f->flags |= 0x100;
    DocTreeBuilder::AddObjectLine(b.engine, column, f);
    DocTreeBuilder::AddText(column, u"after\n");
    return f;
  }
  // The ids of every cell frame, row by row.
  static std::vector<int32_t> FirstCellIds(DocFrame* f) {
    std::vector<int32_t> ids;
    for (int32_t r = 0; r < f->Table()->RowCount(); r++)
      for (int32_t c = 0; c < f->Table()->RowAt(r)->cells.Size(); c++)
        ids.push_back(f->Table()->RowAt(r)->CellAt(c)->frame->id);
    return ids;
  }
  // Row r of f made h high with exact heights, the rows below moved down.
  static void TallExactRow(DocFrame* f, int32_t r, int32_t h) {
    DocTable* t = f->Table();
    const int32_t grow = h - t->RowAt(r)->CellAt(0)->frame->Height(0, 0);
    for (int32_t c = 0; c < t->RowAt(r)->cells.Size(); c++) {
      DocTableCell* cell = t->RowAt(r)->CellAt(c);
      cell->frame->rect.bottom += grow;
      cell->minHeight = h;
      cell->cellFlags |= kCellExactHeight;
    }
    for (int32_t k = r + 1; k < t->RowCount(); k++)
      for (int32_t c = 0; c < t->RowAt(k)->cells.Size(); c++) {
        t->RowAt(k)->CellAt(c)->frame->rect.top += grow;
        t->RowAt(k)->CellAt(c)->frame->rect.bottom += grow;
      }
    f->rect.bottom += grow;
  }
  // Runs body on a document of its own (one page, one column) in place of
  // the fixture's.
  template <class Body>
  void WithFreshDocument(Body body) {
    DocTreeBuilder local;
    LayoutMetricsScope scope;
    DocPage* p = local.AddPage(1);
    DocFrame* col = DocTreeBuilder::Column(p, 0);
    std::swap(b.engine, local.engine);
    std::swap(page, p);
    std::swap(column, col);
    body();
    std::swap(b.engine, local.engine);
    std::swap(page, p);
    std::swap(column, col);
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

// A table whose anchor paragraph has a negative left indent (a first cell
// boundary in the margin, as the .doc reader gives it) hangs into the margin
// on every page, so that its cells' margins line the cell text up with the
// text around it; a text line with such an indent still starts at the
// column's edge.
TEST_F(TablePartsTest, ATableWithANegativeIndentHangsIntoTheMarginOnEveryPage) {
  const int32_t hang = -108;
  DocFrame* f = InlineTable(120, 2, 400);
  const int32_t id = f->Table()->id;
  ParaFormat pf;
  ParaFormatCopy(&pf, &b.engine->paraFormats.defaults);
  pf.leftIndent = hang;
  const uint16_t hanging = uint16_t(b.engine->paraFormats.Intern(&pf));
  DocNode* before = column->FirstNode();
  DocNode* anchor = column->NodeList()->Next(before);
  before->paraFormat = anchor->paraFormat = hanging;
  ASSERT_EQ(DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0), nullptr);
  ASSERT_TRUE(before->flags & kNodeCellXValid);
  EXPECT_EQ(reinterpret_cast<const int32_t*>(before->cellX.Data())[0], 0);
  std::vector<DocTable*> parts = Parts(id);
  ASSERT_GE(parts.size(), 2u);
  for (DocTable* part : parts) {
    const int32_t edge = DocTreeBuilder::Column(part->frame->page, 0)->rect.left;
    EXPECT_EQ(part->frame->rect.left, edge + hang);
    EXPECT_EQ(part->RowAt(0)->CellAt(0)->frame->rect.left, edge + hang);
  }
}

// A row cut at the page foot keeps its text: the lines that do not fit
// above the cut go to the lower piece, so every row's text is found once
// over all parts, whatever room the text above the table leaves.
TEST_F(TablePartsTest, CutRowsKeepTheirTextInExactlyOnePart) {
  for (int intro : {1, 2, 5}) {
    WithFreshDocument([&] {
      for (int i = 0; i < intro; i++) DocTreeBuilder::AddText(column, u"text above the table\n");
      DocFrame* f = InlineTable(90, 3, 400, 2);
      const int32_t id = f->Table()->id;
      for (int32_t r = 0; r < 90; r++)
        for (int32_t c = 0; c < 3; c++) {
          DocNode* n = f->Table()->RowAt(r)->CellAt(c)->frame->FirstNode();
          const std::u16string text = u"r" + std::u16string(1, char16_t(u'0' + r / 10)) +
                                      std::u16string(1, char16_t(u'0' + r % 10)) + char16_t(u'a' + c);
          for (size_t k = 0; k < text.size(); k++) {
            DocCell ch = {0, uint16_t(text[k])};
            DocCellArrayInsert(n->cells, int32_t(k), &ch);
          }
        }
      ASSERT_EQ(DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0), nullptr) << intro;
      std::vector<DocTable*> parts = Parts(id);
      ASSERT_GE(parts.size(), 2u) << intro;
      std::map<std::u16string, int> seen;
      for (DocTable* t : parts)
        for (int32_t r = 0; r < t->RowCount(); r++)
          for (int32_t c = 0; c < t->RowAt(r)->cells.Size(); c++) {
            DocFrame* cell = t->RowAt(r)->CellAt(c)->frame;
            for (DocNode* n = cell->FirstNode(); n; n = cell->NodeList()->Next(n)) {
              std::u16string text = DocTreeBuilder::Text(n);
              if (!text.empty() && text.back() == u'\n') text.pop_back();
              if (!text.empty()) seen[text]++;
              // A piece that keeps a line is tall enough to show it.
              if (!text.empty()) {
                EXPECT_GE(cell->Height(0, 0), n->textHeight) << "intro " << intro << " row " << r;
              }
            }
          }
      for (int32_t r = 0; r < 90; r++)
        for (int32_t c = 0; c < 3; c++) {
          const std::u16string text = u"r" + std::u16string(1, char16_t(u'0' + r / 10)) +
                                      std::u16string(1, char16_t(u'0' + r % 10)) + char16_t(u'a' + c);
          EXPECT_EQ(seen[text], 1) << "intro " << intro << " row " << r << " column " << c;
          seen.erase(text);
        }
      EXPECT_TRUE(seen.empty()) << intro;
    });
  }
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
    int32_t inset;  // the bottom inset of row 2's cells
  } cases[] = {
      {"heading rows taller than the page", 60, 2, 400, 45, 0, 0},
      {"a row taller than any page", 5, 2, 400, 0, 40000, 0},
      {"hundreds of columns", 10, 300, 400, 0, 0, 0},
      {"no rows", 0, 3, 400, 0, 0, 0},
      // No line fits above such an inset: the row was cut on every page
      // with all of its text sent on, until the layout ran out of pages.
      {"a cell's bottom inset taller than the page", 5, 2, 400, 0, 0, 17510},
  };
  for (const Case& c : cases) {
    WithFreshDocument([&] {
      DocFrame* f = InlineTable(c.rows, c.columns, c.rowHeight, c.heading);
      if (c.exact) TallExactRow(f, 1, c.exact);
      if (c.inset) {
        for (int32_t k = 0; k < c.columns; k++) DocTreeBuilder::CellFrame(f, 2, k)->insets.bottom = c.inset;
        DocTreeBuilder::AddText(DocTreeBuilder::CellFrame(f, 2, 0), u"inset\n");
        b.engine->Tables()->RunPass();  // the row grows to its inset
      }
      const int32_t id = f->Table()->id;
      std::vector<int32_t> rowIds = FirstCellIds(f);
      EXPECT_EQ(DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0), nullptr) << c.name;
      ExpectEveryRowOnce(Parts(id), rowIds);
      EXPECT_LE(b.engine->pages->PageCount(), 60) << c.name;
      for (DocTable* t : Parts(id))  // no part reaches below its column
        EXPECT_LE(t->frame->rect.bottom, DocTreeBuilder::Column(t->frame->page, 0)->rect.bottom) << c.name;
      if (c.inset) {
        int seen = 0;
        for (DocTable* t : Parts(id))
          for (int32_t r = 0; r < t->RowCount(); r++)
            for (int32_t k = 0; k < t->RowAt(r)->cells.Size(); k++) {
              DocFrame* cell = t->RowAt(r)->CellAt(k)->frame;
              for (DocNode* n = cell->FirstNode(); n; n = cell->NodeList()->Next(n))
                seen += DocTreeBuilder::Text(n) == u"inset\n";
            }
        EXPECT_EQ(seen, 1) << c.name;
      }
      if (c.heading > 0) {
        // Heading rows taller than the page leave no room in later parts.
        std::vector<DocTable*> parts = Parts(id);
        EXPECT_GE(parts.size(), 2u);
        for (size_t i = 1; i < parts.size(); i++)
          EXPECT_EQ(parts[i]->RowAt(0)->CellAt(0)->frame->rect.top, parts[i]->frame->rect.top) << c.name;
      }
    });
  }
}


// Tables as the readers leave them, longer than a page: each lays out to
// an end with every cell once, nested tables' cells included.
TEST_F(TablePartsTest, ReaderTablesAcrossPagesKeepEveryCellOnce) {
  struct Case {
    const char* name;
    void (*shape)(DocTreeBuilder& b, DocPage* page, DocFrame* table, std::vector<int32_t>* ids);
  } cases[] = {
      {"vertical merges",
       [](DocTreeBuilder&, DocPage*, DocFrame* f, std::vector<int32_t>*) {
         // Column 0 merged over rows 10-49 and 60-99 (an end above its start too).
         DocTable* t = f->Table();
         for (int32_t r = 10; r < 50; r++)
           t->RowAt(r)->CellAt(0)->mergeState = r == 10 ? kMergeStart : r == 49 ? kMergeEnd : kMergeContinue;
         for (int32_t r = 60; r < 100; r++) {
           t->RowAt(r)->CellAt(0)->mergeState = r == 99 ? kMergeStart : kMergeContinue;
           t->RowAt(r)->CellAt(0)->mergeId = 7;
         }
       }},
      {"exact and least heights",
       [](DocTreeBuilder&, DocPage*, DocFrame* f, std::vector<int32_t>*) {
         DocTable* t = f->Table();
         for (int32_t r = 0; r < t->RowCount(); r += 3) {
           t->RowAt(r)->CellAt(0)->minHeight = 1300;
           t->RowAt(r)->CellAt(1)->cellFlags |= kCellExactHeight;
         }
       }},
      {"a nested table",
       [](DocTreeBuilder& b, DocPage* page, DocFrame* f, std::vector<int32_t>* ids) {
         DocFrame* holder = DocTreeBuilder::CellFrame(f, 5, 1);
         EngineRect rect = {holder->rect.left, 0, holder->rect.right, 60 * 400};
         DocFrame* inner = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, 60, 2, 1);
         inner->flags |= 0x100;
         DocCell object = DocTreeBuilder::ObjectCell(b.engine, inner);
         DocCellArrayInsert(holder->FirstNode()->cells, 0, &object);
         std::vector<int32_t> more = FirstCellIds(inner);
         ids->insert(ids->end(), more.begin(), more.end());
       }},
  };
  for (const Case& c : cases) {
    WithFreshDocument([&] {
      DocFrame* f = InlineTable(100, 2, 400);
      std::vector<int32_t> ids = FirstCellIds(f);
      c.shape(b, page, f, &ids);
      b.engine->Tables()->RunPass();
      EXPECT_EQ(DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0), nullptr) << c.name;
      EXPECT_GE(Parts(f->Table()->id).size(), 2u) << c.name;
      std::vector<DocTable*> all;
      for (DocFrame* g = b.engine->anchoredFrames->First(); g; g = b.engine->anchoredFrames->Next(g))
        if (g->kind == kFrameTable) all.push_back(g->Table());
      ExpectEveryRowOnce(all, ids);
    });
  }
}

// Parts of one table that meet again are joined into the first of them:
// in a run of nodes while the first part still fits its frame, and inside
// one cell.
TEST_F(TablePartsTest, PartsThatMeetAreJoinedIntoTheFirst) {
  const int32_t id = b.engine->NextTableId();
  auto part = [&](DocFrame* holder, int rows) {
    EngineRect r = {holder->rect.left, holder->rect.top, holder->rect.left + 3000, holder->rect.top + rows * 400};
    DocFrame* f = DocTableNewTableFrame(b.engine, page, nullptr, id, &r, rows, 2, 0);
    f->flags |= 0x100;
    DocTreeBuilder::AddObjectLine(b.engine, holder, f);
    return f;
  };
  DocFrame* a = part(column, 2);
  DocFrame* second = part(column, 2);
  DocFrame* third = part(column, 40);  // would reach below the column
  const int32_t secondFirstCell = DocTreeBuilder::CellFrame(second, 0, 0)->id;
  EXPECT_EQ(DocTableJoinPartsInRange(b.engine, column->FirstNode(), column->LastNode()), 1);
  ASSERT_EQ(a->Table()->RowCount(), 4);
  EXPECT_EQ(a->Table()->RowAt(2)->CellAt(0)->frame->id, secondFirstCell);
  EXPECT_EQ(a->Table()->RowAt(2)->CellAt(0)->frame->rect.top, a->rect.top + 800);  // below the first part
  EXPECT_EQ(a->rect.bottom - a->rect.top, 1600);
  EXPECT_EQ(third->Table()->RowCount(), 40);  // not joined, still anchored
  EXPECT_EQ(Parts(id).size(), 2u);

  // Two parts of a nested table in one cell.
  EngineRect box = {0, 0, 4000, 4000};
  DocFrame* outer = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &box, 1, 1, 0);
  b.engine->anchoredFrames->Append(outer);
  DocFrame* cell = DocTreeBuilder::CellFrame(outer, 0, 0);
  const int32_t inner = b.engine->NextTableId();
  EngineRect r = {0, 0, 2000, 800};
  DocFrame* first = DocTableNewTableFrame(b.engine, page, nullptr, inner, &r, 2, 1, 0);
  DocFrame* later = DocTableNewTableFrame(b.engine, page, nullptr, inner, &r, 2, 1, 0);
  first->flags |= 0x100;
  later->flags |= 0x100;
  DocTreeBuilder::AddObjectLine(b.engine, cell, first);
  DocTreeBuilder::AddObjectLine(b.engine, cell, later);
  DocTableJoinNestedParts(b.engine, outer->Table()->RowAt(0));
  EXPECT_EQ(first->Table()->RowCount(), 4);
  EXPECT_EQ(Parts(inner).size(), 1u);
}

// A note referenced from a row that moved to a later part is laid out on
// that part's page.
TEST_F(TablePartsTest, NotesGoWithTheRowsThatReferToThem) {
  DocFrame* f = InlineTable(60, 1, 400);
  const std::vector<int32_t> ids = FirstCellIds(f);
  DocFrame* late = DocTreeBuilder::CellFrame(f, 50, 0);
  DocCell ref = {0, 1};
  DocCellSetKind(&ref, kCellNote, kNoteFootnoteRef);
  DocCellArrayInsert(late->FirstNode()->cells, 0, &ref);
  late->FirstNode()->flags |= kNodeHoldsFootnoteRef;
  DocEngineSetFootnoteCount(b.engine, 1);
  EngineRect r;
  DocEngineNoteAreaRect(b.engine, column, &r);
  DocFrame* area = DocEngineNewFootnoteArea(b.engine, column, &r);
  DocNode* note = DocTreeBuilder::AddText(area, u"the note\n")[0];
  note->noteNumber = 1;
  DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0);
  DocTable* holding = late->cell->row->table;
  ASSERT_NE(holding, f->Table());  // the row went to a later part
  ASSERT_NE(note->Frame(), nullptr);
  EXPECT_EQ(note->Frame()->kind, kFrameNoteArea);
  EXPECT_EQ(note->Frame()->page, holding->frame->page);
  ExpectEveryRowOnce(Parts(f->Table()->id), ids);
}

// Cuts called directly: a table of rows 2000 high whose cells hold five
// lines, anchored in the column, cut into an empty next part.
class TableCutTest : public TablePartsTest {
 protected:
  DocFrame* Table(int rows) {
    DocFrame* f = InlineTable(rows, 2, 2000);
    f->anchorNode = column->NodeList()->Next(column->FirstNode());
    for (int32_t r = 0; r < rows; r++)
      for (int32_t c = 0; c < 2; c++) {
        DocFrame* cell = DocTreeBuilder::CellFrame(f, r, c);
        DocTreeBuilder::AddText(cell, u"a\nb\nc\nd\ne\n");
        DocTableRelayoutCellText(b.engine, cell);
      }
    return f;
  }
  DocFrame* NextPart(DocFrame* f) {
    EngineRect r = {f->rect.left, 0, f->rect.right, 0};
    DocFrame* part = DocTableNewTableFrame(b.engine, page, f, f->Table()->id, &r, 0, 0, 0);
    b.engine->anchoredFrames->Append(part);
    part->flags |= 0x100;
    part->anchorNode = f->anchorNode;
    return part;
  }
  static uint8_t State(DocFrame* f, int r, int c) { return f->Table()->RowAt(r)->CellAt(c)->mergeState; }
};

TEST_F(TableCutTest, ARowBoundaryMovesWholeRows) {
  DocFrame* f = Table(3);
  DocFrame* next = NextPart(f);
  const int32_t boundary = f->Table()->RowAt(1)->CellAt(0)->frame->rect.top;
  ASSERT_EQ(DocTableSplitToNext(nullptr, b.engine, column, f, next, boundary, kSplitAtLine), 1);
  EXPECT_EQ(f->Table()->RowCount(), 1);
  ASSERT_EQ(next->Table()->RowCount(), 2);
  EXPECT_EQ(f->rect.bottom, boundary);
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 2; c++) EXPECT_EQ(State(next, r, c), kMergeNone);
  EXPECT_EQ(next->Table()->RowAt(0)->CellAt(0)->frame->rect.top, 0);  // moved to the part's top
  // The part is as high as its rows (refitted to their text on the move).
  EXPECT_EQ(next->rect.bottom - next->rect.top, next->Table()->RowAt(1)->CellAt(0)->frame->rect.bottom);
}

TEST_F(TableCutTest, CutCellsBecomePieces) {
  DocFrame* f = Table(2);
  DocFrame* next = NextPart(f);
  DocFrame* cell = DocTreeBuilder::CellFrame(f, 0, 0);
  const int32_t y = cell->rect.top + 700;
  ASSERT_EQ(DocTableSplitToNext(nullptr, b.engine, column, f, next, y, kSplitAtLine), 1);
  ASSERT_EQ(f->Table()->RowCount(), 1);
  EXPECT_EQ(State(f, 0, 0), kMergeStart);
  EXPECT_EQ(State(f, 0, 1), kMergeStart);
  EXPECT_EQ(cell->originId, cell->id);
  EXPECT_EQ(cell->rect.bottom, y);
  ASSERT_EQ(next->Table()->RowCount(), 2);  // the lower pieces, then the second row
  DocTableCell* lower = next->Table()->RowAt(0)->CellAt(0);
  EXPECT_EQ(lower->mergeState, kMergeEnd);
  EXPECT_EQ(lower->frame->originId, cell->id);
  EXPECT_NE(lower->frame->id, cell->id);
  EXPECT_TRUE(lower->frame->FirstNode());  // the lines below the cut went along
  EXPECT_EQ(DocTableCellContinuedFrom(b.engine, lower), nullptr);  // the parts are not in the flow here
  // Cutting the lower piece again: a middle piece above, a last one below.
  DocFrame* third = NextPart(next);
  const int32_t y2 = lower->frame->rect.top + 300;
  ASSERT_EQ(DocTableSplitToNext(nullptr, b.engine, column, next, third, y2, kSplitAtLine), 1);
  EXPECT_EQ(lower->mergeState, kMergeContinue);
  EXPECT_EQ(State(third, 0, 0), kMergeEnd);
  EXPECT_EQ(third->Table()->RowAt(0)->CellAt(0)->frame->originId, cell->id);
}

TEST_F(TableCutTest, AnEmptyLevelSplitRowIsDroppedAndItsPiecesClosed) {
  DocFrame* f = Table(2);
  DocFrame* next = NextPart(f);
  DocFrame* cell = DocTreeBuilder::CellFrame(f, 0, 0);
  // Below every line of the first row: the lower pieces get no text.
  const int32_t y = cell->rect.top + 1900;
  ASSERT_EQ(DocTableSplitToNext(nullptr, b.engine, column, f, next, y, kSplitAtLine), 1);
  ASSERT_EQ(next->Table()->RowCount(), 1);  // only the second row moved
  EXPECT_EQ(State(f, 0, 0), kMergeNone);
  EXPECT_EQ(State(f, 0, 1), kMergeNone);
  EXPECT_EQ(State(next, 0, 0), kMergeNone);
}

// A lone row of empty cells in a later part is a row of the table: it is
// not dropped as if it were an empty continuation.
TEST_F(TableCutTest, ALoneEmptyRowIsKeptUnlessItOnlyEndsPieces) {
  DocFrame* f = Table(1);
  DocFrame* next = NextPart(f);
  DocTableRow* row = next->Table()->AppendRow();
  DocTableCell* cell = row->AppendCell();
  cell->minHeight = 50000;  // no room for it here
  EXPECT_EQ(DocTableHasContent(b.engine, next->Table()), 1);
  EXPECT_NE(DocTableCanPullBack(b.engine, f->Table(), next->Table(), 100), kPullBack);
  EXPECT_EQ(next->Table()->RowCount(), 1);
  EXPECT_EQ(DocTableCanPullBack(b.engine, f->Table(), next->Table(), 60000), kPullBack);
  // An empty last piece is nothing of its own.
  cell->mergeState = kMergeEnd;
  EXPECT_EQ(DocTableHasContent(b.engine, next->Table()), 0);
}

// A cut that would leave nothing above it moves nothing: the table goes
// on whole instead of leaving an empty part that the next page cuts again.
TEST_F(TableCutTest, ACutAboveEveryRowIsRefused) {
  DocFrame* f = Table(2);
  DocFrame* next = NextPart(f);
  const int32_t top = f->Table()->RowAt(0)->CellAt(0)->frame->rect.top;
  EXPECT_EQ(DocTableSplitToNext(nullptr, b.engine, column, f, next, top, kSplitAtLine), 0);
  EXPECT_EQ(f->Table()->RowCount(), 2);
  EXPECT_EQ(next->Table()->RowCount(), 0);
  // Keeping the first row of a one-row table moves nothing either.
  DocFrame* one = Table(1);
  EXPECT_EQ(DocTableSplitToNext(nullptr, b.engine, column, one, NextPart(one), 0, kSplitFirstRow), 0);
}

TEST_F(TableCutTest, PullingBackMergesThePieces) {
  DocFrame* f = Table(2);
  DocFrame* next = NextPart(f);
  DocFrame* cell = DocTreeBuilder::CellFrame(f, 0, 0);
  int before = 0;
  for (DocNode* n = cell->FirstNode(); n; n = cell->NodeList()->Next(n)) before++;
  ASSERT_EQ(DocTableSplitToNext(nullptr, b.engine, column, f, next, cell->rect.top + 700, kSplitAtLine), 1);
  EXPECT_EQ(DocTableCanPullBack(b.engine, f->Table(), next->Table(), 20000), kPullBack);
  EXPECT_EQ(DocTableCanPullBack(b.engine, f->Table(), nullptr, 20000), kPullNo);
  const int32_t added = DocTablePullBackRows(b.engine, f->Table(), next->Table()->RowAt(0));
  EXPECT_GT(added, 0);
  EXPECT_EQ(next->Table()->RowCount(), 0);
  ASSERT_EQ(f->Table()->RowCount(), 2);  // the pieces' row merged away
  EXPECT_EQ(State(f, 0, 0), kMergeNone);
  EXPECT_EQ(State(f, 0, 1), kMergeNone);
  EXPECT_EQ(f->Table()->RowAt(0)->cells.Size(), 2);
  int lines = 0;
  for (DocNode* n = cell->FirstNode(); n; n = cell->NodeList()->Next(n)) lines++;
  EXPECT_EQ(lines, before);
  EXPECT_EQ(f->rect.bottom, f->Table()->RowAt(1)->CellAt(1)->frame->rect.bottom);
}

// New cell frames take the engine's cell padding and the document
// defaults' cell margins, centring and outlines, each with an id of its own.
TEST_F(TablePartsTest, NewCellFramesTakeTheDefaults) {
  struct Case {
    uint8_t centred, outlines;
    EngineRect insets;
    int32_t padding[4];
  } cases[] = {
      {0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {1, 0, {108, 20, 108, 30}, {5, 6, 7, 8}},
      {0, 1, {50, 0, 50, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.centred) * 2 + c.outlines);
    DocDefaults* defaults = new DocDefaults;
    g_DocDefaults = defaults;
    defaults->cellCentred = c.centred;
    defaults->cellOutlines = c.outlines;
    defaults->cellInsets = c.insets;
    for (int k = 0; k < 4; k++) b.engine->cellPadding[k] = c.padding[k];
    EngineRect rect = {1000, 1000, 5000, 2000};
    DocFrame* f = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, 1, 2, 0);
    ASSERT_NE(f, nullptr);
    DocTableCell* a = f->Table()->RowAt(0)->CellAt(0);
    DocTableCell* z = f->Table()->RowAt(0)->CellAt(1);
    for (DocTableCell* cell : {a, z}) {
      DocFrame* cf = cell->frame;
      EXPECT_EQ((cf->flags >> 2) & 3, c.centred ? 1u : 0u);
      EXPECT_EQ(cf->insets.left, c.insets.left);
      EXPECT_EQ(cf->insets.top, c.insets.top);
      EXPECT_EQ(cf->insets.right, c.insets.right);
      EXPECT_EQ(cf->insets.bottom, c.insets.bottom);
      EXPECT_EQ(cf->padLeft, c.padding[0]);
      EXPECT_EQ(cf->padTop, c.padding[1]);
      EXPECT_EQ(cf->padRight, c.padding[2]);
      EXPECT_EQ(cf->padBottom, c.padding[3]);
      EXPECT_EQ(cf->outline != nullptr, c.outlines != 0);
      EXPECT_EQ(cf->flags & 1u, 0u);
      ASSERT_NE(cf->FirstNode(), nullptr) << "one empty paragraph";
    }
    EXPECT_NE(a->frame->id, 0);
    EXPECT_NE(a->frame->id, z->frame->id);
    delete f;
    delete defaults;
    EXPECT_EQ(g_DocDefaults, nullptr);
  }
  for (int k = 0; k < 4; k++) b.engine->cellPadding[k] = 0;
}

// Cell margins larger than the cell, or than any page, lay out in a bounded
// number of pages.
TEST_F(TablePartsTest, CellMarginsLargerThanTheCellLayOutInBoundedPages) {
  struct Case {
    EngineRect insets;
  } cases[] = {
      {{0, 5000, 0, 5000}},            // taller than the row
      {{9000, 0, 9000, 0}},            // wider than the cell
      {{0, 400000, 0, 400000}},        // taller than any page
      {{INT32_MAX / 2, INT32_MAX / 2, INT32_MAX / 2, INT32_MAX / 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.insets.top);
    WithFreshDocument([&] {
      DocDefaults* defaults = new DocDefaults;
      g_DocDefaults = defaults;
      defaults->cellInsets = c.insets;
      DocFrame* f = InlineTable(3, 2, 300);
      for (int32_t r = 0; r < f->Table()->RowCount(); r++)
        DocTreeBuilder::AddText(f->Table()->RowAt(r)->CellAt(0)->frame, u"cell text\n");
      b.engine->Tables()->RunPass();
      DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0);
      // (a row taller than a page is cut to the pages it needs: eleven here)
      EXPECT_LE(b.engine->pages->PageCount(), 16) << DumpLineBoxes(b.engine);
      delete defaults;
    });
  }
}

}  // namespace

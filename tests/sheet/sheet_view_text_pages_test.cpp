// The sheet view over pages of uniform rows and columns and the text-only
// open: the row limit that ends with the page's text, the scroll to a
// search hit on a flowing-text page, the records that the uniform pass
// draws for its window, and the page objects left out in the grid-only
// view mode.
#include <gtest/gtest.h>

#include <vector>

#include "pagemodel/document/doc_records.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/text_block.h"
#include "runtime/state/engine_state.h"
#include "sheet/view/sheet_view_cells.h"
#include "sheet_book.h"

namespace {

using namespace sheet_test;

// A flowing-text page (source kind 1) of rows and columns of 255 twips (17
// pixels at 96 dpi), its grid, and the view over it.
struct TextPage {
  TextPage(int32_t rows, int32_t columns) {
    doc = DocumentObjectInit(nullptr);
    doc->info.sourceKind = 1;
    const uint16_t face[] = {'A', 0};
    int32_t style = 0;
    DocFindOrAddTextStyle(doc, &style, 240, 0, 0, 0, 0, 0, face, 0, 0, 100);
    page = DocAppendNewPage(doc);
    page->header.width = uint32_t(columns);
    page->header.height = uint32_t(rows);
    grid = static_cast<GridRecord*>(PageAddRecord(page, kTagGrid));
    page->gridIndex = 0;
    pv.dpiX = pv.dpiY = 96;
    pv.zoom = 100;
    s.view = &pv;
    s.document = doc;
    s.page = page;
    s.width = 240;
    s.height = 320;
    s.rowCount = rows;
    s.columnCount = columns;
    s.viewMode = kSheetUniformSizes;
  }
  ~TextPage() { delete doc; }
  TextBlockRecord* Block(int32_t x, int32_t y, const char* text, int32_t hitAt = -1) {
    auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
    block->x = x;
    block->y = y;
    block->width = 3000;
    block->height = 300;
    TextRun* run = TextBlockAddRun(block);
    for (const char* c = text; *c; c++) run->chars.Append(uint16_t(*c));
    run->length = uint16_t(run->chars.Count());
    TextRunResizeMarks(run);
    if (hitAt >= 0) run->marks[uint32_t(hitAt)] = kMarkCurrent;
    return block;
  }
  PageRecord* Record(uint8_t tag, int32_t x, int32_t y, uint16_t width, uint16_t height) {
    PageRecord* rec = PageAddRecord(page, tag);
    rec->x = x;
    rec->y = y;
    rec->width = width;
    rec->height = height;
    return rec;
  }
  PageModelDocument* doc = nullptr;
  PageModelPage* page = nullptr;
  GridRecord* grid = nullptr;
  PageView pv{};
  SheetViewState s;
};

TEST(SheetTextPagesTest, TheTextOnlyOpenEndsTheRowsWithThePageText) {
  TextPage t(400, 20);
  t.s.rowLimit = 7;
  // 60 lines of 300 twips beside the grid: 1200 pixels of text.
  for (int32_t i = 0; i < 60; i++) t.Record(kTagTextBlock, 0, i * 300, 1000, 300);
  SheetViewTextRowLimit(&t.s);
  EXPECT_EQ(t.s.rowLimit, 7) << "only the text-only open";
  t.s.openSourceMode = 2;
  SheetViewTextRowLimit(&t.s);
  EXPECT_EQ(t.s.rowLimit, (1200 - 320) / 17 + 1);
  // The hidden-row step of every drawing pass takes the limit first.
  t.s.rowLimit = 7;
  SheetViewSkipHiddenFirst(&t.s);
  EXPECT_EQ(t.s.rowLimit, (1200 - 320) / 17 + 1);
  // Text shorter than the view leaves the limit as it was.
  TextPage shortText(400, 20);
  shortText.s.openSourceMode = 2;
  shortText.s.rowLimit = 7;
  shortText.Record(kTagTextBlock, 0, 0, 1000, 4500);  // 300 pixels
  SheetViewTextRowLimit(&shortText.s);
  EXPECT_EQ(shortText.s.rowLimit, 7);
  // A grid whose rows have no height divides by one pixel.
  TextPage flat(400, 20);
  flat.s.openSourceMode = 2;
  flat.grid->defaultRowHeight = 0;
  flat.Record(kTagImage, 0, 0, 100, 9000);  // 600 pixels
  SheetViewTextRowLimit(&flat.s);
  EXPECT_EQ(flat.s.rowLimit, 600 - 320 + 1);
}

TEST(SheetTextPagesTest, ASearchHitComesToTheMiddleOfTheView) {
  TextPage t(400, 60);  // 1020 pixels across, 6800 down
  t.s.rowLimit = 380;
  t.s.columnLimit = 45;
  t.Block(0, 300, "no hit here");
  // The hit in the third record, 1500 twips (100 px) from its left, its
  // line 12000 twips (800 px) down.
  t.Block(1500, 12000 + 300, "the word", 4);
  t.s.findTextHit = [](PageView*, TextBlockRecord* block, PageModelDocument*, int32_t* x, int32_t* top) {
    if (block->runs[0]->marks.Count() < 5 || block->runs[0]->marks[4] != kMarkCurrent) return 0;
    *x = 100 + 30;  // the hit's character 30 px into the block
    *top = 800;
    return 1;
  };
  SheetViewScrollToSearchHit(&t.s, 1, 0);
  EXPECT_EQ(t.s.textScrollX, 130);
  EXPECT_EQ(t.s.textScrollY, 800);
  // The cell of the scroll, stepped back until the cells up to it pass half
  // the view: column 130 / 17 = 7, seven cells of 17 px stay within 120 px,
  // so the walk ends at column 1; row 800 / 17 = 47, ten cells pass 160 px.
  EXPECT_EQ(t.s.firstColumn, 1);
  EXPECT_EQ(t.s.firstRow, 47 - 9);
  EXPECT_EQ(t.s.offsetX, 0);
  EXPECT_EQ(t.s.offsetY, 0);
}

TEST(SheetTextPagesTest, SearchHitScrollLimits) {
  struct Case {
    const char* what;
    int32_t rows, columns, rowLimit, columnLimit;
    int32_t record, x, top;  // the record to start from, where the hook finds the hit
    int32_t scrollX, scrollY, firstColumn, firstRow;
  } cases[] = {
      {"a page narrower and lower than the view", 10, 10, 0, 0, 1, 150, 200, 0, 0, 0, 0},
      {"past the page's end", 40, 30, 20, 16, 1, 9000, 9000, 30 * 17, 40 * 17, 30 - 7, 40 - 9},
      {"no room to scroll across", 400, 30, 380, 0, 1, 300, 800, 300, 800, 0, 47 - 9},
      {"a hit in the first cells", 400, 60, 380, 45, 1, 5, 20, 5, 20, 0, 1},
      {"left of the page", 400, 60, 380, 45, 1, -40, -10, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextPage t(c.rows, c.columns);
    t.s.rowLimit = c.rowLimit;
    t.s.columnLimit = c.columnLimit;
    t.Block(0, 300, "filler");
    t.Block(0, 600, "hit", 0);
    static int32_t x, top;
    x = c.x;
    top = c.top;
    t.s.findTextHit = [](PageView*, TextBlockRecord*, PageModelDocument*, int32_t* ox, int32_t* otop) {
      *ox = x;
      *otop = top;
      return 1;
    };
    SheetViewScrollToSearchHit(&t.s, c.record, 0);
    EXPECT_EQ(t.s.textScrollX, c.scrollX);
    EXPECT_EQ(t.s.textScrollY, c.scrollY);
    EXPECT_EQ(t.s.firstColumn, c.firstColumn);
    EXPECT_EQ(t.s.firstRow, c.firstRow);
  }
}

TEST(SheetTextPagesTest, WithoutTheHitTheViewStays) {
  TextPage t(400, 60);
  t.s.rowLimit = 380;
  t.s.columnLimit = 45;
  t.s.firstRow = 12;
  t.s.firstColumn = 3;
  t.Block(0, 300, "no hit");
  t.Block(0, 600, "nor here");
  for (int32_t record : {-1, 3, 99}) {  // before the records, past them
    SheetViewScrollToSearchHit(&t.s, record, 0);
    EXPECT_EQ(t.s.firstRow, 12) << record;
    EXPECT_EQ(t.s.firstColumn, 3) << record;
  }
  SheetViewScrollToSearchHit(&t.s, 1, 0);  // blocks without a current hit
  EXPECT_EQ(t.s.firstRow, 12);
  // Without the renderer's hook the view walks the runs: a hit in the
  // first character lies at the block's left; its line a font size above
  // the baseline.
  t.Block(4500, 15000, "found", 0);
  SheetViewScrollToSearchHit(&t.s, 0, 0);
  EXPECT_EQ(t.s.textScrollX, 300);
  EXPECT_LT(t.s.textScrollY, 1000);
  EXPECT_GT(t.s.textScrollY, 1000 - 20);
  // From a later run of the block than the hit's, nothing is found.
  t.s.firstRow = 12;
  SheetViewScrollToSearchHit(&t.s, 3, 1);
  EXPECT_EQ(t.s.firstRow, 12);
}

struct Drawn {
  PageRecord* record;
  int32_t left, top;
};
std::vector<Drawn> g_Drawn;

void Record(PageView*, PageRecord* record, int32_t left, int32_t top) { g_Drawn.push_back({record, left, top}); }

bool WasDrawn(const PageRecord* rec) {
  for (const Drawn& d : g_Drawn)
    if (d.record == rec) return true;
  return false;
}

TEST(SheetTextPagesTest, TheUniformPassDrawsTheRecordsOfItsWindow) {
  TextPage t(400, 60);
  t.s.drawRecord = Record;
  t.s.firstRow = 10;    // window top 2550 twips
  t.s.firstColumn = 2;  // window left 510 twips
  // 320 / 17 = 18 rows and one more: bottom 2550 + 19 * 255 = 7395; 240 /
  // 17 = 14 columns and one: right 510 + 15 * 255 = 4335.
  PageRecord* textAbove = t.Record(kTagTextBlock, 600, 2000, 5000, 549);   // bottom 2549
  PageRecord* textTouching = t.Record(kTagTextBlock, 600, 2000, 50, 550);  // its bottom meets the top
  PageRecord* textWide = t.Record(kTagTextBlock, 0, 3000, 100, 300);       // right edge left of the window
  PageRecord* imageAtRight = t.Record(kTagImage, 4335, 3000, 100, 100);
  PageRecord* imagePast = t.Record(kTagImage, 4336, 3000, 100, 100);
  PageRecord* boxLeft = t.Record(kTagBox, 0, 3000, 509, 100);
  PageRecord* shapeBelow = t.Record(kTagShape, 600, 7396, 100, 100);
  PageRecord* groupIn = t.Record(kTagShapeGroup, 600, 7395, 100, 100);
  PageRecord* line = t.Record(kTagTextLine, 600, 3000, 100, 100);  // not a record of this pass
  g_Drawn.clear();
  SheetViewDrawUniformRecords(&t.s, t.page, nullptr);
  EXPECT_FALSE(WasDrawn(textAbove));
  EXPECT_TRUE(WasDrawn(textTouching));
  EXPECT_TRUE(WasDrawn(textWide));
  EXPECT_TRUE(WasDrawn(imageAtRight));
  EXPECT_FALSE(WasDrawn(imagePast));
  EXPECT_FALSE(WasDrawn(boxLeft));
  EXPECT_FALSE(WasDrawn(shapeBelow));
  EXPECT_TRUE(WasDrawn(groupIn));
  EXPECT_FALSE(WasDrawn(line));
  EXPECT_FALSE(WasDrawn(t.grid));
  for (const Drawn& d : g_Drawn) {
    EXPECT_EQ(d.left, 510);
    EXPECT_EQ(d.top, 2550);
  }
  // The overview draws no text; a box of the view's top half has a lower
  // window.
  g_Drawn.clear();
  t.s.overview = 1;
  const EngineRect half{0, 0, 240, 160};
  SheetViewDrawUniformRecords(&t.s, t.page, &half);
  EXPECT_FALSE(WasDrawn(textTouching));
  EXPECT_TRUE(WasDrawn(imageAtRight));
  EXPECT_FALSE(WasDrawn(groupIn));  // below 2550 + 10 * 255
}

TEST(SheetTextPagesTest, TheUniformPassCatchesUpTheProgress) {
  TextPage t(400, 60);
  t.s.drawRecord = Record;
  t.Record(kTagImage, 0, 0, 100, 100);
  g_Drawn.clear();
  const ProgressCounters saved = g_LoadProgress;
  g_LoadProgress = {100, 3};
  EXPECT_EQ(SheetViewLayoutUniform(&t.s), 1);
  EXPECT_EQ(g_LoadProgress.shown, 100);
  EXPECT_EQ(g_Drawn.size(), 1u);
  g_LoadProgress = saved;
}

TEST(SheetTextPagesTest, TheGridOnlyModeLeavesThePageObjectsOut) {
  Book b;
  b.Number(0, 0, 1);
  ASSERT_EQ(b.Build(), 1);
  static int32_t objects;
  const SheetPageObjectsDraw count = [](const SheetViewState*) { objects++; };
  for (bool emptyGrid : {false, true}) {
    SCOPED_TRACE(emptyGrid);
    if (emptyGrid) b.Grid()->rowCount = 0;  // no cells: the records still come
    View v(&b);
    v.s.drawPageObjects = count;
    objects = 0;
    EXPECT_EQ(SheetViewLayout(&v.s), 1);
    EXPECT_EQ(objects, 1);
    v.s.viewMode = kSheetGridOnly;
    EXPECT_EQ(SheetViewLayout(&v.s), 1);
    EXPECT_EQ(objects, 1);
  }
}

}  // namespace

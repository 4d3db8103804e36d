// The sheet page builder and the sheet view on workbooks made in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "workbook/model/cell.h"
#include "sheet/page/cell_text_painter.h"
#include "workbook/numfmt/numfmt_reader.h"
#include "sheet/page/sheet_draw_context.h"
#include "workbook/numfmt/numfmt.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/page/sheet_page.h"
#include "sheet/view/sheet_view.h"
#include "sheet/view/sheet_view_cells.h"
#include "workbook/model/xls_document.h"
#include "pagemodel/records/basic_records.h"
#include "runtime/state/screen.h"
#include "sheet/xls/xls_workbook.h"
#include "support/chart_records.h"
#include "support/ui_font_scope.h"
#include "sheet_book.h"

namespace {

using namespace sheet_test;


// Two cells, at row 0 column 0 and row 2 column 3, fix the extent. The header holds one more than
// the last column index (3 + 1) and one more than the number of rows (3 + 1), so both come to 4 by
// different routes.
TEST(SheetPageTest, DocumentGridAndExtent) {
  Book b;
  b.Number(0, 0, 1);
  b.String(2, 3, "x");
  ASSERT_EQ(b.Build(), 1);
  PageModelDocument* d = b.request.document;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->info.sourceKind, 10);
  EXPECT_EQ(d->info.dpi, 96);
  EXPECT_EQ(d->info.pageCount, 1);
  EXPECT_TRUE(StrEqualsCString(&d->info.encoding, "KSC-5601"));
  GridRecord* g = b.Grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->defaultColumnWidth, 800);
  EXPECT_EQ(g->defaultRowHeight, 255);
  EXPECT_EQ(b.request.page->header.width, 4u);   // C = 3
  EXPECT_EQ(b.request.page->header.height, 4u);  // R = 3
  EXPECT_EQ(Text(GridCellAt(g, 0, 0)), "1");
  EXPECT_EQ(GridCellAt(g, 0, 0)->value, 1);
  EXPECT_EQ(Text(GridCellAt(g, 2, 3)), "x");
  // Text styles run parallel to the workbook's fonts and cell formats to its XFs, one for one, so
  // an index into one list serves for the other.
  EXPECT_EQ(d->textStyles.Count(), uint32_t(b.doc.fonts.Count()));
  EXPECT_EQ(d->cellFormats.Count(), uint32_t(b.doc.cellFormats.Count()));
  // Building empties the workbook's sheet slots, so a sheet can be built once only; the second
  // Build below returns 0 for that reason.
  for (int32_t i = 0; i < b.doc.sheets.Count(); i++) EXPECT_EQ(b.doc.sheets.At(i), nullptr);
  // A sheet slot without a sheet builds nothing.
  EXPECT_EQ(b.Build(), 0);
}

// Every case puts its cell at row 2, two rows below the text in row 0. A result of 1 row means the
// cell was dropped with the empty row above it, 3 that it kept both. Empty or blank text with a
// thin border does not hold a row; a medium border, a fill or a number does.
TEST(SheetPageTest, TrailingRowsAreTrimmedUnlessTheyShow) {
  struct Case {
    const char* name;
    uint8_t borderStyle;
    uint8_t pattern;
    bool number;
    const char* text;
    uint32_t rows;
  } cases[] = {
      {"thin border", 1, 0, false, nullptr, 1}, {"blank string", 0, 0, false, "   ", 1},
      {"medium border", 2, 0, false, nullptr, 3}, {"fill", 0, 1, false, nullptr, 3},
      {"number", 0, 0, true, nullptr, 3},
  };
  for (const Case& c : cases) {
    Book b;
    b.String(0, 0, "top");
    int32_t border = XlsDocAddBorder(&b.doc, c.borderStyle, 0, 0, 0, 0, 8, 8, 8, 8, 8, 0);
    int32_t fill = XlsDocAddFill(&b.doc, c.pattern, 10, 9);
    int32_t xf = b.AddXf(0, 0, 0, border, fill);
    if (c.number)
      b.Number(2, 1, 5, xf);
    else
      b.String(2, 1, c.text ? c.text : "", xf);
    ASSERT_EQ(b.Build(), 1) << c.name;
    // The header counts one row more than is kept: 2 for a trimmed sheet, 4 when row 2 stays.
    EXPECT_EQ(b.request.page->header.height, c.rows + 1) << c.name;
  }
}

// The second section of "0;[Red]0" formats negatives without a minus sign and in its own colour,
// so -5 reads "5". The colour needs a font and an XF of its own, made at the first negative cell
// and shared by the next one.
TEST(SheetPageTest, NegativeColourVariantGetsOneFontAndXf) {
  Book b;
  XlsDocSetNumFormat(&b.doc, 164, NumFormatFromCString(164, 0, "0;[Red]0"));
  int32_t xf = b.AddXf(164);
  b.Number(0, 0, -5, xf);
  b.Number(1, 0, -7, xf);
  b.Number(2, 0, 3, xf);
  // Counted before the build because the builder appends to both lists: the old counts are then
  // the indexes of the new font and the new XF.
  int32_t fonts = b.doc.fonts.Count();
  int32_t xfs = b.doc.cellFormats.Count();
  ASSERT_EQ(b.Build(), 1);
  GridRecord* g = b.Grid();
  CellRecord* a = GridCellAt(g, 0, 0);
  CellRecord* c = GridCellAt(g, 1, 0);
  EXPECT_EQ(Text(a), "5");
  EXPECT_EQ(b.doc.cellFormats.Count(), xfs + 1);
  EXPECT_EQ(b.doc.fonts.Count(), fonts + 1);
  EXPECT_EQ(b.doc.fonts.At(fonts)->colour, 6);
  // The cell format index sits in the low 12 bits of the cell's format field, so the rest is
  // masked off before comparing. Both negatives point at the added XF, while the positive 3 keeps
  // the one it was given.
  EXPECT_EQ(a->format & 0x0FFF, xfs);
  EXPECT_EQ(c->format & 0x0FFF, xfs);
  EXPECT_EQ(GridCellAt(g, 2, 0)->format & 0x0FFF, xf);
  EXPECT_EQ(b.request.document->cellFormats.Count(), uint32_t(xfs + 1));
  EXPECT_EQ(b.request.document->textStyles.Count(), uint32_t(b.doc.fonts.Count()));
}

// The viewer appends a default style after the font styles once a page has
// loaded; a colour variant made on a later page must still find its style at
// its font's index, with the viewer's style kept last.
TEST(SheetPageTest, ColourVariantOfALaterPageKeepsFontAndStyleIndexesEqual) {
  Book b;
  XlsDocSetNumFormat(&b.doc, 164, NumFormatFromCString(164, 0, "0;[Red]0"));
  int32_t xf = b.AddXf(164);
  b.Number(0, 0, 3, xf);
  ASSERT_EQ(b.Build(), 1);
  PageModelDocument* pages = b.request.document;
  ASSERT_EQ(pages->textStyles.Count(), uint32_t(b.doc.fonts.Count()));
  TextStyleRecord viewerStyle;
  std::memset(&viewerStyle, 0, sizeof viewerStyle);
  // The size is a marker: 123 tells the viewer's style from those made from fonts when the
  // positions are checked at the end.
  viewerStyle.size = 123;
  pages->textStyles.Append(viewerStyle);
  int32_t fonts = b.doc.fonts.Count();

  // The second sheet goes through the same request, so its page adds to the document that already
  // holds the viewer's style.
  b.NewSheet();
  b.Number(0, 0, -5, xf);
  ASSERT_EQ(b.Build(), 1);
  ASSERT_EQ(b.doc.fonts.Count(), fonts + 1);
  // The earlier fonts, the new variant's font and the viewer's style make fonts + 2.
  ASSERT_EQ(pages->textStyles.Count(), uint32_t(fonts + 2));
  CellRecord* c = GridCellAt(b.Grid(), 0, 0);
  const CellFormatRecord* f = pages->cellFormats.At(c->format & 0x0FFF);
  ASSERT_NE(f, nullptr);
  // The record's numberFormat is matched against the font index here: it leads from a cell to its
  // text style. Had the variant's style simply been appended, this index would reach the viewer's
  // style instead.
  EXPECT_EQ(f->numberFormat, fonts);
  EXPECT_EQ(pages->textStyles[uint32_t(fonts)].colour, b.doc.palette.GetColourSwapped(b.doc.fonts.At(fonts)->colour));
  EXPECT_NE(pages->textStyles[uint32_t(fonts)].colour, pages->textStyles[0].colour);
  EXPECT_NE(pages->textStyles[uint32_t(fonts)].size, 123);
  EXPECT_EQ(pages->textStyles[uint32_t(fonts + 1)].size, 123);
}

// Unwrapped text runs over the empty cells to its right, and the page must be wide enough to show
// it. Wrapped text stays in column 0, which gives a width of 1.
TEST(SheetPageTest, OverflowWidensTheExtentUnlessWrapped) {
  UiFontScope fonts;
  // The widths come from measured text, so without a font there is nothing to compare and the test
  // is skipped.
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  for (uint8_t wrap : {0, 1}) {
    Book b;
    int32_t xf = b.AddXf(0, 1, wrap);
    b.String(0, 0, "a long text that runs well past the first column into the next ones", xf);
    ASSERT_EQ(b.Build(), 1);
    if (wrap)
      EXPECT_EQ(b.request.page->header.width, 1u);
    else
      EXPECT_GT(b.request.page->header.width, 2u);
  }
}

TEST(SheetPageTest, FillAlignmentRepeatsTheTextWithinItsLength) {
  UiFontScope fonts;
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t xf = b.AddXf(0, 4);
  b.String(0, 0, "ab", xf);
  // The blank neighbours carry the same fill format as the text cell.
  b.At(0, 1)->SetXf(uint16_t(xf));
  b.At(0, 2)->SetXf(uint16_t(xf));
  ASSERT_EQ(b.Build(), 1);
  CellRecord* c = GridCellAt(b.Grid(), 0, 0);
  EXPECT_GT(StrLength(&c->text), 2);
  EXPECT_EQ(c->length, StrLength(&c->text));
  // An even length shows that "ab" was repeated whole, never cut after the "a".
  EXPECT_EQ(StrLength(&c->text) % 2, 0);
}

TEST(SheetPageTest, IndexesPastTheirListsAreAbsent) {
  Book b;
  XlsDocSetNumFormat(&b.doc, 164, NumFormatFromCString(164, 0, "0;[Red]0"));
  auto* xf = new XlsCellFormat;
  // Font 999 and fill 999 lie past the ends of their lists and border -3 lies before the start, so
  // both bounds are tried. Number format 164 does exist, which is why -4 still reads "4" below.
  xf->Set(999, 164, 0, 1, 0, 2, 0, 0);
  xf->fillIndex = 999;
  xf->borderIndex = -3;
  b.doc.cellFormats.Append(xf);
  int32_t index = b.doc.cellFormats.Count() - 1;
  b.Number(0, 0, -4, index);
  b.Number(1, 0, 2, 3000);  // an XF past the list: the cell's own text
  int32_t xfs = b.doc.cellFormats.Count();
  ASSERT_EQ(b.Build(), 1);
  EXPECT_EQ(Text(GridCellAt(b.Grid(), 0, 0)), "4");
  EXPECT_EQ(Text(GridCellAt(b.Grid(), 1, 0)), "2");
  EXPECT_EQ(b.doc.cellFormats.Count(), xfs);  // no variant without a font
  EXPECT_EQ(b.request.document->cellFormats.Count(), uint32_t(xfs));
}

// A workbook just initialised, with no sheet added, still builds a page, unlike a slot emptied by
// an earlier build. The page has a fixed size and a grid whose first cell exists.
TEST(SheetPageTest, EmptyWorkbookPage) {
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  ConvertRequest request{};
  ASSERT_EQ(XlsBuildSheetPage(&doc, 0, &request), 1);
  EXPECT_EQ(request.page->header.width, 15360u);
  EXPECT_EQ(request.page->header.height, 11520u);
  EXPECT_EQ(request.document->cellFormats.Count(), 16u);
  GridRecord* g = PageGetGrid(request.page, request.document);
  ASSERT_NE(g, nullptr);
  EXPECT_NE(GridCellAt(g, 0, 0), nullptr);
  // The page and the document belong to the caller once the build returns, and each is deleted
  // separately.
  delete request.page;
  delete request.document;
  XlsDocumentDestroy(&doc);
}

// Fits the book's sheet on a measuring canvas, as the page builder does.
void Fit(Book* b, int32_t atLeastDefault) {
  Canvas canvas;
  SheetDrawContext context;
  SheetDrawContext::Init(&context, &b->doc, &canvas);
  NumFormatReader tokens;
  tokens.Init();
  // The fit covers row 0 to the sheet's last row, so a test must create the rows it wants measured
  // before calling this.
  XlsSheetFitRowHeights(b->sheet, &context, &tokens, 0, 0, b->sheet->RowCount() - 1, 0x7FFF, atLeastDefault, 1);
  tokens.Destroy();
  canvas.Dispose(0);
}

TEST(RowHeightTest, WrappedLinesAndRefits) {
  UiFontScope fonts;
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t xf = b.AddXf(0, 0, 1);
  b.String(0, 0, "one\ntwo\nthree", xf);
  b.String(1, 0, "plain");
  // The painter's line height of the default font, as the fitter sees it.
  Canvas canvas;
  SheetDrawContext context;
  SheetDrawContext::Init(&context, &b.doc, &canvas);
  XlsCellTextPainter painter(&context);
  painter.SelectFontRecord(0);
  int32_t line = painter.lineHeight;
  canvas.Dispose(0);
  ASSERT_GT(line, 0);
  Fit(&b, 0);
  // The height of wrapped lines is scaled by 1.7 in pixels and cut to a whole number, then turned
  // into twips at 96 dpi. With a line of 16: 49 * 1.7 = 83.3, cut to 83, and 83 * 1440 / 96 =
  // 1245.
  int32_t lines3 = int32_t((3 * line + 1) * 1.7);
  EXPECT_EQ(b.sheet->rowRuns.SizeAt(0), (lines3 * 1440 + 48) / 96);
  int32_t plain = b.sheet->rowRuns.SizeAt(1);
  // One line needs at least its height plus a pixel: a line of 16 gives 17 px, or 255 twips.
  EXPECT_GE(plain, ((line + 1) * 1440 + 48) / 96);
  // A refit keeps the heights: rows never grow on their own.
  b.sheet->rowHeightsFitted = 0;
  Fit(&b, 0);
  EXPECT_EQ(b.sheet->rowRuns.SizeAt(0), (lines3 * 1440 + 48) / 96);
  EXPECT_EQ(b.sheet->rowRuns.SizeAt(1), plain);
}

TEST(RowHeightTest, HandSetAndHiddenRowsKeepTheirHeight) {
  UiFontScope fonts;
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t xf = b.AddXf(0, 0, 1);
  b.String(0, 0, "one\ntwo\nthree\nfour", xf);
  b.String(1, 0, "one\ntwo\nthree\nfour", xf);
  b.String(2, 0, "one\ntwo\nthree\nfour", xf);
  // SetRange takes the first and last index, then the size in twips as its fifth argument and the
  // hidden flag as its last. Four wrapped lines need far more than 400, so an unchanged 400 shows
  // that the fit left the row alone.
  b.sheet->rowRuns.SetRange(0, 0, 0, 0, 400, 15, 0, 0, 0);  // set by hand
  b.sheet->rowRuns.SetRange(1, 1, 0, 1, 300, 15, 0, 0, 1);  // hidden
  Fit(&b, 1);
  EXPECT_EQ(b.sheet->rowRuns.SizeAt(0), 400);
  EXPECT_TRUE(b.sheet->rowRuns.Find(1)->hidden);
  // Row 2 has the same text but no record of its own, so it grows; this proves the fit did run.
  EXPECT_GT(b.sheet->rowRuns.SizeAt(2), 400);
}

TEST(RowHeightTest, MergedAreasTakeFontsOnly) {
  UiFontScope fonts;
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t xf = b.AddXf(0, 0, 1);
  b.String(0, 0, "one\ntwo\nthree\nfour", xf);
  auto* range = new CellRange;
  // The range covers rows 5 and 6, not the text in row 0, and yet row 0 is no longer fitted to its
  // four lines: it stays under 600 twips (40 px).
  CellRangeSet(range, 5, 0, 6, 1);
  XlsSheetAddMerged(b.sheet, range);
  Fit(&b, 1);
  EXPECT_LT(b.sheet->rowRuns.SizeAt(0), 600);
}

TEST(RowHeightTest, EmptySheetGetsTheColumnFontsHeight) {
  UiFontScope fonts;
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  Book b;
  // Column runs in a 16-pixel font: the floor of every row.
  auto* font = XlsFontClone(b.doc.fonts.At(0));
  font->height = 240;
  int32_t f = XlsDocAddFont(&b.doc, font);
  int32_t xf = b.AddXf(0);
  b.doc.cellFormats.At(xf)->fontIndex = int16_t(f);
  b.sheet->columnRuns.SetRange(0, 3, 0, 0, 2048, xf, 0, 0, 0);
  // An empty row 2 gives the fit rows 0 to 2 to work on, though no cell holds any text.
  b.sheet->Row(2);
  Canvas canvas;
  SheetDrawContext context;
  SheetDrawContext::Init(&context, &b.doc, &canvas);
  XlsCellTextPainter painter(&context);
  painter.SelectFontRecord(f);
  int32_t line = painter.lineHeight;
  canvas.Dispose(0);
  Fit(&b, 0);
  // This is (line + 1) pixels in twips with rounding, since 1488 = 1440 + 48. A line of 20 gives
  // 30288 / 96 = 315, which is 21 px at 15 twips each.
  int32_t expected = (line * 1440 + 1488) / 96;
  EXPECT_EQ(b.sheet->rowRuns.SizeAt(2), expected);
  EXPECT_EQ(b.sheet->rowRuns.SizeAt(0), expected);
}


TEST(SheetViewTest, ExtentAndScrollLimits) {
  Book empty;
  ASSERT_EQ(empty.Build(), 1);
  View e(&empty);
  SheetViewComputePageSize(&e.s);
  EXPECT_EQ(e.s.extentWidth, 11906);
  EXPECT_EQ(e.s.extentHeight, 16838);
  SheetViewScrollToOffset(&e.s, 100000, 100000, 0, 0);
  EXPECT_EQ(e.s.firstRow, 0);  // never -1 on a short page
  EXPECT_EQ(e.s.firstColumn, 0);

  Book b;
  for (int r = 0; r < 200; r++) b.Number(r, r % 30, r);
  ASSERT_EQ(b.Build(), 1);
  View v(&b);
  SheetViewComputeScrollLimits(&v.s);
  // An offset far past the end is cut to the limits, which differ by axis: rows stop at rowCount -
  // 2, columns at columnCount - 1.
  SheetViewScrollToOffset(&v.s, 1 << 30, 1 << 30, 0, 0);
  EXPECT_EQ(v.s.firstRow, v.s.rowCount - 2);
  EXPECT_EQ(v.s.firstColumn, v.s.columnCount - 1);
  v.s.firstColumn = 0;
  SheetViewPan(&v.s, 0x7FFF, 0);
  EXPECT_EQ(v.s.firstColumn, v.s.columnCount - 1);
  SheetViewPan(&v.s, -0x7FFF, 0);
  EXPECT_EQ(v.s.firstColumn, 0);
  // A drag of 3 px is much narrower than a column but still moves on by a whole one.
  SheetViewPan(&v.s, 3, 0);
  EXPECT_EQ(v.s.firstColumn, 1);
  // One step down moves by the first row or the scroll step, the larger.
  v.s.firstRow = 5;
  int32_t y0 = 0, y1 = 0;
  SheetViewGetScrollOffset(&v.s, &y0, nullptr);
  EXPECT_EQ(SheetViewScrollStep(&v.s, 12), 1);
  SheetViewGetScrollOffset(&v.s, &y1, nullptr);
  // Together these two checks say that the step takes as many whole rows as fit. With 17 px rows
  // and a step of 40 it moves 34, because a third row would make 51.
  EXPECT_LE(y1 - y0, v.s.scrollStep);
  EXPECT_GT(y1 - y0 + SheetViewRowHeightPx(&v.s, v.s.firstRow), v.s.scrollStep);
  EXPECT_EQ(SheetViewScrollStep(&v.s, 11), 1);
  EXPECT_LT(v.s.firstRow, 7);
}

TEST(SheetViewTest, ExtentOfAGridSayingItHoldsABillionRowsIsSummedNotWalked) {
  // A page file may give any row and column count: the extent is summed
  // from the records (it had walked every index, seconds a page).
  Book b;
  b.Number(3, 2, 1);
  ASSERT_EQ(b.Build(), 1);
  View v(&b);
  GridRecord* g = SheetViewGrid(&v.s);
  ASSERT_NE(g, nullptr);
  g->defaultRowHeight = 1;
  g->defaultColumnWidth = 1;
  // A record's size overrides the default, so the records must be 1 as well; the extent in twips
  // then equals the count. The column count is 7 larger so that swapped axes would show.
  for (RowColInfo& info : g->rowCols) info.size = 1;
  v.s.rowCount = 1 << 30;
  v.s.columnCount = (1 << 30) + 7;
  SheetViewComputePageSize(&v.s);
  EXPECT_EQ(v.s.extentHeight, 1 << 30);
  EXPECT_EQ(v.s.extentWidth, (1 << 30) + 7);
}

TEST(SheetViewTest, GridLinesCellsAndHitFrame) {
  for (int lines : {1, 0}) {
    Book b;
    // The flag is set on the sheet before the build, which carries it over to the grid.
    b.sheet->gridLines = lines;
    b.String(1, 1, "hit");
    ASSERT_EQ(b.Build(), 1);
    b.request.document->search.row = 1;
    b.request.document->search.col = 1;
    View v(&b);
    ASSERT_EQ(SheetViewLayout(&v.s), 1);
    // The view starts at column 0, so that column's width is also the x of its right edge, where
    // the first vertical line falls.
    int32_t edge = SheetViewColumnWidthPx(&v.s, 0);  // first column edge
    uint16_t grey = Packed565(200, 200, 200);
    if (lines) {
      EXPECT_EQ(v.Pixel(edge, 300), grey);
      EXPECT_NE(v.Pixel(edge + 3, 300), grey);
    } else {
      EXPECT_NE(v.Pixel(edge, 300), grey);
    }
    // The frame of the hit cell, 2 px, in (0, 150, 150).
    EXPECT_EQ(v.s.frame[0], edge);
    // Samples the middle of the frame's top edge, so a frame from 53 to 106 is read at x 79. The
    // frame must show with grid lines on and off.
    EXPECT_EQ(v.Pixel(v.s.frame[0] + 1 < v.s.frame[2] ? (v.s.frame[0] + v.s.frame[2]) / 2 : 0, v.s.frame[1]),
              Packed565(0, 150, 150));
  }
}

TEST(SheetViewTest, NothingWithoutRowsAndHiddenRowsAreNotFirst) {
  Book b;
  b.String(0, 0, "a");
  b.String(1, 0, "b");
  b.String(2, 0, "c");
  b.sheet->rowRuns.SetRange(1, 1, 0, 0, 255, 0, 0, 0, 1);
  ASSERT_EQ(b.Build(), 1);
  View v(&b);
  // Starting on the hidden row forces the layout to pick another first row.
  v.s.firstRow = 1;
  SheetViewLayout(&v.s);
  EXPECT_NE(v.s.firstRow, 1);

  // With no rows left, the hit at 0,0 has no cell to frame, and all four edges stay at -1.
  GridTruncateRows(b.Grid(), 0);
  b.request.document->search.row = 0;
  b.request.document->search.col = 0;
  View w(&b);
  SheetViewLayout(&w.s);
  for (int32_t f : w.s.frame) EXPECT_EQ(f, -1);
}

}  // namespace

namespace {

// A chart sheet's page is its chart alone: one cell of the screen's size
// without grid lines, and the chart drawn into an image that fills it.
TEST(SheetPageTest, AChartSheetShowsItsChartAloneAndWhole) {
  using namespace ChartRecords;
  // The chart's own size of 500 by 300 must not show in the result: the image is expected at the
  // screen's size.
  Bytes chart = Chart(500, 300) + ColumnSeries(0, 1, "First") + AxisParent(0) + Begin() + Group(0, Bar(0)) + End();
  std::vector<uint8_t> file = ChartWorkbook(chart, true);
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  int32_t status = 1;
  ASSERT_EQ(XlsDocumentOpenMemory(&doc, file.data(), int32_t(file.size()), &status), 1);
  ASSERT_EQ(XlsDocLoadSheet(&doc, 2, &status), 1);
  ASSERT_EQ(doc.sheets.At(2)->chartSheet, 1);
  ConvertRequest request{};
  ASSERT_EQ(XlsBuildSheetPage(&doc, 2, &request), 1);
  GridRecord* g = PageGetGrid(request.page, request.document);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->gridLines, 0);
  EXPECT_EQ(request.page->header.width, 1u);
  EXPECT_EQ(request.page->header.height, 1u);
  const ImageRecord* image = nullptr;
  // Takes the last image record of the page and steps over empty slots in the list.
  for (PageRecord* r : request.page->records)
    if (r && r->Tag() == kTagImage) image = static_cast<const ImageRecord*>(r);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->x, 0);
  EXPECT_EQ(image->y, 0);
  // Image sizes are in twips, 15 to a pixel at 96 dpi (1440 / 96), so a screen 320 px wide gives
  // 4800.
  EXPECT_EQ(image->width, uint32_t(ScreenWidth() * 15));
  EXPECT_EQ(image->height, uint32_t(ScreenHeight() * 15));
  delete request.page;
  delete request.document;
  XlsDocumentDestroy(&doc);
}

}  // namespace

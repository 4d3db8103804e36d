// The cell text painter and the sheet view's cell drawing: text lines and
// widths, fills and borders, and text running into empty neighbours, drawn
// into a bitmap and read back pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"
#include "sheet/page/cell_text_painter.h"
#include "sheet/page/sheet_draw_context.h"
#include "workbook/model/wide_text_builder.h"
#include "sheet/view/sheet_view_cells.h"
#include "sheet_book.h"
#include "support/ui_font_scope.h"

namespace {

using namespace sheet_test;

// A painter over a measuring canvas and the book's fonts.
struct PainterFixture {
  explicit PainterFixture(XlsDocument* doc) : painter(&context) { SheetDrawContext::Init(&context, doc, &canvas); }
  ~PainterFixture() { canvas.Dispose(0); }
  void Lay(const char16_t* text, int32_t width, uint32_t flags) {
    WideTextBuilder t;
    t.Init();
    for (const char16_t* p = text; *p; p++) t.AppendChar(uint16_t(*p));
    EngineRect box;
    RectSet(&box, 0, 0, width - 1, 0);
    painter.Layout(&t, &box, flags);
    bottom = box.bottom;
    t.Destroy();
  }
  Canvas canvas;
  SheetDrawContext context;
  XlsCellTextPainter painter;
  int32_t bottom = 0;
};

TEST(CellTextPainterTest, LinesOfParagraphsAndSeparators) {
  UiFontScope fonts;
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  Book b;
  PainterFixture f(&b.doc);
  f.painter.SelectFontRecord(0);
  struct Case {
    const char16_t* text;
    int32_t lines;
    int32_t firstEnd, lastStart;
  } cases[] = {
      {u"", 1, 0, 0},
      {u"a\r\nb", 2, 1, 3},
      {u"a\r\n\nb", 2, 1, 4},  // the second LF goes with the pair
      {u"a\rxb", 2, 1, 3},     // a lone CR takes the letter after it
      {u"a\nb\nc", 3, 1, 4},
  };
  for (const Case& c : cases) {
    f.Lay(c.text, 1000, kPainterWrap | kPainterWriteHeight);
    std::u16string shown(c.text);
    SCOPED_TRACE(std::string(shown.begin(), shown.end()));
    EXPECT_EQ(f.painter.LineCount(), c.lines);
    EXPECT_EQ(f.painter.LineEnd(0), c.firstEnd);
    EXPECT_EQ(f.painter.LineStart(f.painter.LineCount() - 1), c.lastStart);
    EXPECT_EQ(f.bottom, f.painter.lineHeight * c.lines);
  }
  f.Lay(u"", 100, 0);
  EXPECT_EQ(f.painter.LineWidth(0), 0);
}

TEST(CellTextPainterTest, LongWordsAreCutAndNarrowBoxesTakeOneCharacter) {
  UiFontScope fonts;
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  Book b;
  PainterFixture f(&b.doc);
  f.painter.SelectFontRecord(0);
  uint16_t m = 'M';
  int32_t em = f.canvas.GetCharWidth(&m);
  // Two words that do not fit together break at the space.
  f.Lay(u"MMM MMM", em * 5, kPainterWrap);
  ASSERT_EQ(f.painter.LineCount(), 2);
  EXPECT_EQ(f.painter.LineEnd(0), 3);
  EXPECT_EQ(f.painter.LineStart(1), 4);
  // A word wider than the box is cut at the last character that fits.
  f.Lay(u"MMMMMMMM", em * 3 + em / 2, kPainterWrap);
  EXPECT_EQ(f.painter.LineEnd(0), 3);
  EXPECT_EQ(f.painter.LineCount(), 3);
  // Narrower than one character: one character per line, never none.
  f.Lay(u"MMMM", 2, kPainterWrap);
  EXPECT_EQ(f.painter.LineCount(), 4);
  for (int32_t i = 0; i < 4; i++) EXPECT_EQ(f.painter.LineEnd(i) - f.painter.LineStart(i), 1);
  // Without wrapping one line holds everything, its width the widest.
  f.Lay(u"MMM MMM", em * 2, kPainterWriteHeight | kPainterWriteWidth);
  EXPECT_EQ(f.painter.LineCount(), 1);
  EXPECT_EQ(f.painter.widestLine, f.painter.LineWidth(0));
}

TEST(CellTextPainterTest, FontsOfTheWorkbook) {
  EXPECT_EQ(XlsFontPixelSize(200), 13);
  UiFontScope fonts;
  if (!fonts.ok()) GTEST_SKIP() << "no UI font";
  Book b;
  PainterFixture f(&b.doc);
  f.painter.SelectFontRecord(0);
  int32_t first = f.painter.lineHeight;
  EXPECT_GT(first, 0);
  // An index past the font list takes font 0.
  f.painter.SelectFontRecord(999);
  EXPECT_EQ(f.painter.lineHeight, first);
  EXPECT_EQ(f.painter.fontIndex, 999);
  EXPECT_EQ(f.canvas.GetFontSize(), XlsFontPixelSize(b.doc.fonts.At(0)->height));
}

// A built page with its view, the UI font open.
struct Drawn {
  Drawn() : fonts(new UiFontScope) {}
  ~Drawn() {
    delete view;
    delete fonts;
  }
  void Show(Book* b, int32_t w = 480, int32_t h = 200) {
    delete view;
    view = new View(b, w, h);
  }
  UiFontScope* fonts;
  View* view = nullptr;
};

void SetCell(CellRecord* c, const char* text, uint16_t format = 0, uint8_t numeric = 0) {
  StrAssignCString(&c->text, text);
  c->length = uint16_t(StrLength(&c->text));
  c->format = format;
  c->value = numeric;
}

TEST(SheetCellTextTest, MeasuringLinesAndWrapping) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t wrapXf = b.AddXf(0, 1, 1);
  b.String(0, 0, "x");
  ASSERT_EQ(b.Build(), 1);
  d.Show(&b);
  PageModelDocument* doc = b.request.document;
  Canvas* canvas = &d.view->canvas;
  CellRecord whole;
  SetCell(&whole, "ab\ncdef");
  CellRecord tail;
  SetCell(&tail, "cdef");
  int32_t all = SheetViewMeasureCellText(doc, &whole, 100, 96, canvas);
  int32_t last = SheetViewMeasureCellText(doc, &tail, 100, 96, canvas);
  EXPECT_EQ(all, canvas->GetTextWidth(&whole.text));
  CellRecord wrapped;
  SetCell(&wrapped, "ab\ncdef", uint16_t(wrapXf));
  EXPECT_EQ(SheetViewMeasureCellText(doc, &wrapped, 100, 96, canvas), last);
  EXPECT_LT(last, all);

  // Two words in a box for either but not both: two lines, the space dropped.
  CellRecord words;
  SetCell(&words, "abcd efgh", uint16_t(wrapXf));
  CellRecord one;
  SetCell(&one, "abcd");
  int32_t word = SheetViewMeasureCellText(doc, &one, 100, 96, canvas);
  PmArray<TextBlockRecord*> lines;
  SheetViewBreakCellText(&d.view->s, &words, word + 10, 480, 200, kCellTextWrap, &lines, nullptr);
  ASSERT_EQ(lines.Count(), 2u);
  EXPECT_EQ(TextBlockCharCount(lines[0]), 4u);
  EXPECT_EQ(TextBlockCharCount(lines[1]), 4u);
  SheetViewFreeLines(&lines);
  // A word wider than the box breaks between characters.
  SheetViewBreakCellText(&d.view->s, &one, word / 2 + 4, 480, 200, kCellTextWrap, &lines, nullptr);
  EXPECT_GE(lines.Count(), 2u);
  for (TextBlockRecord* l : lines) EXPECT_GE(TextBlockCharCount(l), 1u);
  SheetViewFreeLines(&lines);
  // Search marks: 2 on the current hit, 1 on other hits.
  CellRecord marked;
  SetCell(&marked, "find me here");
  marked.currentFirst = 0;
  marked.currentLast = 3;
  marked.hitSpans.Append(HitSpan{8, 11});
  SheetViewBreakCellText(&d.view->s, &marked, 1000, 480, 200, 0, &lines, nullptr);
  ASSERT_EQ(lines.Count(), 1u);
  TextRun* run = lines[0]->runs[0];
  ASSERT_EQ(run->marks.Count(), 12u);
  EXPECT_EQ(run->marks[0], kMarkCurrent);
  EXPECT_EQ(run->marks[5], kMarkNone);
  EXPECT_EQ(run->marks[9], kMarkHit);
  SheetViewFreeLines(&lines);
}

void SetWideCell(CellRecord* c, const std::u16string& text) {
  StrAssignUnits(&c->text, reinterpret_cast<const uint16_t*>(text.data()), uint32_t(text.size()));
  c->length = uint16_t(StrLength(&c->text));
  c->format = 0;
  c->value = 0;
}

// The width of a one-line cell as its line is laid out.
int32_t LineWidth(SheetViewState* s, CellRecord* cell) {
  PmArray<TextBlockRecord*> lines;
  SheetViewBreakCellText(s, cell, 10000, 480, 200, 0, &lines, nullptr);
  int32_t w = lines.Count() == 1 ? lines[0]->width : -1;
  SheetViewFreeLines(&lines);
  return w;
}

// Arabic is drawn joined (the page renderer shapes a right-to-left line and
// measures each drawn character by its own advance), so it is measured
// joined: a cell's width and its line's width are those of the letters in
// the forms they are drawn in, or the renderer spreads the joined letters
// apart to the width of the stored ones and right or centred text stands
// off its place.
TEST(SheetCellTextTest, ArabicIsMeasuredInTheFormsItIsDrawnIn) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  b.String(0, 0, "x");
  ASSERT_EQ(b.Build(), 1);
  d.Show(&b);
  PageModelDocument* doc = b.request.document;
  Canvas* canvas = &d.view->canvas;
  const CellFormatRecord* format = doc->cellFormats.At(0);
  ASSERT_NE(format, nullptr);
  const TextStyleRecord* style = doc->textStyles.At(format->numberFormat);
  auto drawnWidth = [&](const std::u16string& drawn) {
    SheetViewSelectStyleFont(canvas, style, 100, 96);
    int32_t w = 0;
    for (char16_t c : drawn) {
      uint16_t u = uint16_t(c);
      w += canvas->GetCharWidthExact(&u);
    }
    return w;
  };
  struct Case {
    std::u16string stored, drawn;
  };
  const Case cases[] = {
      {u"\u0644\u0627", u"\uFEFB"},                                   // lam alef: one ligature
      {u"\u0646\u0635", u"\uFEE7\uFEBA"},                             // noon sad: initial, final
      {u"ab \u0628\u0628\u0628 cd", u"ab \uFE91\uFE92\uFE90 cd"},  // beh: initial, medial, final
      {u"\u0628\u064E\u0628", u"\uFE91\u064E\uFE90"},                // a haraka between letters keeps them joined
      {u"\u0627\u0628", u"\uFE8D\uFE8F"},                             // alef joins nothing after it
      {u"\u0628\u0640\u062A", u"\uFE91\u0640\uFE96"},                // beh, tatweel, teh: joined on both sides
      {u"\u0644", u"\uFEDD"},                                          // a lone lam
      {u"\u064E\u064E", u"\u064E\u064E"},                              // marks alone
  };
  for (const Case& c : cases) {
    CellRecord stored;
    SetWideCell(&stored, c.stored);
    int32_t expected = drawnWidth(c.drawn);
    ASSERT_GE(expected, 0);
    EXPECT_EQ(SheetViewMeasureCellText(doc, &stored, 100, 96, canvas), expected) << c.stored.size();
    EXPECT_EQ(LineWidth(&d.view->s, &stored), expected + 4) << c.stored.size();
  }
  // The ligature is narrower than the two letters it replaces.
  CellRecord lam, alef, both;
  SetWideCell(&lam, u"\u0644");
  SetWideCell(&alef, u"\u0627");
  SetWideCell(&both, u"\u0644\u0627");
  EXPECT_LT(SheetViewMeasureCellText(doc, &both, 100, 96, canvas),
            SheetViewMeasureCellText(doc, &lam, 100, 96, canvas) + SheetViewMeasureCellText(doc, &alef, 100, 96, canvas));
  // A long Arabic cell is measured whole.
  std::u16string longText(20000, u'\u0628');
  CellRecord big;
  SetWideCell(&big, longText);
  EXPECT_GT(SheetViewMeasureCellText(doc, &big, 100, 96, canvas), 0);
}

TEST(SheetCellTextTest, AlignmentFlags) {
  CellFormatRecord f;
  CellFormatInitDefault(&f);
  CellRecord number, text;
  SetCell(&number, "1", 0, 1);
  SetCell(&text, "a");
  f.align1 = 0;
  f.align2 = 2;
  EXPECT_EQ(SheetViewAlignFlags(&f, &number, false), uint32_t(kCellTextRight | kCellTextBottom));
  EXPECT_EQ(SheetViewAlignFlags(&f, &text, false), uint32_t(kCellTextLeft | kCellTextBottom));
  f.align1 = kAlignFill;
  f.formatByte2 = 1;
  EXPECT_EQ(SheetViewAlignFlags(&f, &text, false) & kCellTextWrap, 0u);  // the row never wraps fill
  EXPECT_NE(SheetViewAlignFlags(&f, &text, true) & kCellTextWrap, 0u);
  f.formatByte2 = 0;
  f.align1 = kAlignAcross;
  f.align2 = 1;
  EXPECT_EQ(SheetViewAlignFlags(&f, &text, false), uint32_t(kCellTextCentre | kCellTextMiddle));
  f.align1 = kAlignJustify;
  EXPECT_NE(SheetViewAlignFlags(&f, &text, false) & kCellTextWrap, 0u);
}

// Dark pixels (text ink) in a column range of one pixel row band.
int32_t Ink(View* v, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  int32_t n = 0;
  for (int32_t y = y0; y < y1; y++)
    for (int32_t x = x0; x < x1; x++) {
      uint16_t p = v->Pixel(x, y);
      if (((p >> 11) & 31) < 12 && ((p >> 5) & 63) < 24 && (p & 31) < 12) n++;
    }
  return n;
}

int32_t RightmostInk(View* v, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  for (int32_t x = x1 - 1; x >= x0; x--)
    if (Ink(v, x, x + 1, y0, y1) > 0) return x;
  return -1;
}

TEST(SheetCellTextTest, GeneralNumbersAreRightAlignedWithATwoPixelMargin) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  b.Number(0, 1, 7);
  ASSERT_EQ(b.Build(), 1);
  d.Show(&b);
  SheetViewLayout(&d.view->s);
  int32_t left = SheetViewColumnWidthPx(&d.view->s, 0), right = left + SheetViewColumnWidthPx(&d.view->s, 1);
  int32_t h = SheetViewRowHeightPx(&d.view->s, 0);
  int32_t ink = RightmostInk(d.view, left + 1, right, 1, h);
  ASSERT_GT(ink, left);
  // The digit's advance ends 2 pixels inside the right edge; its ink a
  // little before.
  EXPECT_LE(ink, right - 3);
  EXPECT_GE(ink, right - 6);
  EXPECT_EQ(Ink(d.view, left + 1, left + (right - left) / 2, 1, h), 0);
}

TEST(SheetCellFrameTest, FillsPatternsAndNeighbourBorders) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  // Palette index 10 is red: the cell format carries it as 0x0000FF.
  int32_t red = b.AddXf(0, 0, 0, 0, XlsDocAddFill(&b.doc, 1, 10, 9));
  int32_t medium = b.AddXf(0, 0, 0, XlsDocAddBorder(&b.doc, 0, 0, 0, 2, 0, 8, 8, 8, 8, 8, 0));
  int32_t plain = b.AddXf(0);
  b.At(1, 1)->SetXf(uint16_t(red));
  b.Number(1, 3, 1, medium);
  b.Number(2, 3, 1, plain);
  b.String(4, 0, "end");
  ASSERT_EQ(b.Build(), 1);
  EXPECT_EQ(b.request.document->cellFormats[uint32_t(red)].fillColour, 0x0000FFu);
  d.Show(&b);
  SheetViewState* s = &d.view->s;
  SheetViewLayout(s);
  int32_t cw = SheetViewColumnWidthPx(s, 0), rh = SheetViewRowHeightPx(s, 0);
  // Red inside B2.
  EXPECT_EQ(d.view->Pixel(cw + cw / 2, rh + rh / 2), Packed565(255, 0, 0));
  // The medium bottom border of D2 shows as the top edge of D3, which has
  // no border of its own: two dark pixel rows across the cell.
  int32_t y = 3 * rh;
  int32_t x = 3 * cw + cw / 2;
  int dark = 0;
  for (int32_t yy = y - 2; yy <= y + 1; yy++) dark += d.view->Pixel(x, yy) == Packed565(0, 0, 0);
  EXPECT_GE(dark, 2);
}

TEST(SheetCellFrameTest, RowsBelowTheCellsShowTheirColumnsAndRowsFormats) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t red = b.AddXf(0, 0, 0, 0, XlsDocAddFill(&b.doc, 1, 10, 9));
  b.sheet->columnRuns.SetRange(1, 1, 0, 0, 1200, red, 0, 0, 0);
  b.String(0, 0, "A1");
  ASSERT_EQ(b.Build(), 1);
  d.Show(&b);
  SheetViewState* s = &d.view->s;
  const uint16_t redPixel = Packed565(255, 0, 0);
  const int32_t cw = SheetViewColumnWidthPx(s, 0), mid = cw + cw / 2;
  SheetViewLayout(s);
  for (int32_t y : {5, 100, 199}) EXPECT_EQ(d.view->Pixel(mid, y), redPixel) << y;
  EXPECT_NE(d.view->Pixel(cw / 2, 199), redPixel);

  // A damaged grid: no default height, a run of hidden rows, one tall row
  // far down and then rows of a size below zero. The passes go over each
  // run at once, draw the tall row's fill and end where no row below adds
  // height.
  GridRecord* g = b.Grid();
  g->defaultRowHeight = 0;
  // The builder's one row run (every row at the default size) keeps row 0.
  for (RowColInfo& info : g->rowCols)
    if (info.kind == kRowColRow) info.last = 0;
  auto rowRun = [&](uint32_t first, uint32_t last, uint32_t size, uint8_t hidden, uint16_t format) {
    RowColInfo info{};
    info.kind = kRowColRow;
    info.first = first;
    info.last = last;
    info.size = size;
    info.hidden = hidden;
    info.format = format;
    ASSERT_TRUE(g->rowCols.Append(info));
  };
  rowRun(1, 900000, 0, 1, 0);
  rowRun(900001, 900001, 600, 0, uint16_t(red));
  rowRun(900002, 2000000000, 0x80000000u, 0, 0);
  DibFill(d.view->holder.dib, 0xFFFFFF, 255);
  SheetViewLayout(s);
  const int32_t a1 = SheetViewRowHeightPx(s, 0);
  EXPECT_EQ(d.view->Pixel(cw / 2, a1 + 5), redPixel);  // the tall row, right below A1
  EXPECT_EQ(d.view->Pixel(mid, a1 + 5), redPixel);
  EXPECT_NE(d.view->Pixel(cw / 2, 199), redPixel);
}

TEST(SheetCellFrameTest, DoubleBordersStopShortAtDoubleNeighbours) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t twice = b.AddXf(0, 0, 0, XlsDocAddBorder(&b.doc, 0, 0, 6, 6, 0, 8, 8, 8, 8, 8, 0));
  b.Number(1, 1, 1, twice);
  b.String(3, 0, "end");
  ASSERT_EQ(b.Build(), 1);
  d.Show(&b);
  SheetViewState* s = &d.view->s;
  SheetViewLayout(s);
  int32_t cw = SheetViewColumnWidthPx(s, 0), rh = SheetViewRowHeightPx(s, 0);
  int32_t bottom = 2 * rh, right = 2 * cw, mid = cw + cw / 2;
  uint16_t black = Packed565(0, 0, 0), white = Packed565(255, 255, 255);
  // Three pixel rows at the bottom: inner line, white gap, outer line.
  EXPECT_EQ(d.view->Pixel(mid, bottom - 1), black);
  EXPECT_EQ(d.view->Pixel(mid, bottom), white);
  EXPECT_EQ(d.view->Pixel(mid, bottom + 1), black);
  // The inner bottom line stops 2 pixels before the right edge, the outer
  // one runs on to it.
  EXPECT_NE(d.view->Pixel(right - 1, bottom - 1), black);
  EXPECT_EQ(d.view->Pixel(right + 1, bottom + 1), black);
}

TEST(SheetRowTest, LeftTextRunsOverEmptyCellsUntilACellWithContent) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t left = b.AddXf(0, 1);
  b.String(0, 0, "a left-aligned text much longer than its cell, on and on", left);
  b.Number(0, 3, 5);
  ASSERT_EQ(b.Build(), 1);
  d.Show(&b);
  SheetViewState* s = &d.view->s;
  SheetViewLayout(s);
  int32_t cw = SheetViewColumnWidthPx(s, 0), rh = SheetViewRowHeightPx(s, 0);
  uint16_t grey = Packed565(200, 200, 200);
  // No grid line between the cells the text covers; the one before the
  // number's cell stays.
  EXPECT_NE(d.view->Pixel(cw, 2), grey);
  EXPECT_NE(d.view->Pixel(2 * cw, 2), grey);
  EXPECT_EQ(d.view->Pixel(3 * cw, 2), grey);
  EXPECT_GT(Ink(d.view, cw + 1, 2 * cw, 1, rh), 0);
  EXPECT_GT(Ink(d.view, 2 * cw + 1, 3 * cw, 1, rh), 0);
  // The number's cell clips the text: only the digit at its right end.
  EXPECT_EQ(Ink(d.view, 3 * cw + 1, 3 * cw + cw / 2, 1, rh), 0);
}

TEST(SheetRowTest, RightAndCentredTextSpillWithinTheView) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t right = b.AddXf(0, 3), centre = b.AddXf(0, 2);
  b.String(0, 2, "right-aligned text that is long", right);
  b.String(2, 2, "centred text that is rather long", centre);
  ASSERT_EQ(b.Build(), 1);
  d.Show(&b);
  SheetViewState* s = &d.view->s;
  SheetViewLayout(s);
  int32_t cw = SheetViewColumnWidthPx(s, 0), rh = SheetViewRowHeightPx(s, 0);
  // Right-aligned: ink left of its own cell, none right of it.
  EXPECT_GT(Ink(d.view, cw + 1, 2 * cw, 1, rh), 0);
  EXPECT_EQ(Ink(d.view, 3 * cw + 1, 4 * cw, 1, rh), 0);
  // Centred: ink on both sides.
  EXPECT_GT(Ink(d.view, cw + 1, 2 * cw, 2 * rh + 1, 3 * rh), 0);
  EXPECT_GT(Ink(d.view, 3 * cw + 1, 4 * cw, 2 * rh + 1, 3 * rh), 0);
  // Scrolled so that the right-aligned cell is the first visible column:
  // it still draws, clipped at the view's left edge.
  View scrolled(&b, 480, 200);
  scrolled.s.firstColumn = 2;
  SheetViewLayout(&scrolled.s);
  EXPECT_GT(Ink(&scrolled, 0, cw, 1, rh), 0);
  EXPECT_EQ(Ink(&scrolled, cw + 1, 2 * cw, 1, rh), 0);
}

TEST(SheetRowTest, FillAlignedCellsFormOneSpan) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t fill = b.AddXf(0, 4), other = b.AddXf(0, 1);
  b.String(0, 0, "ab", fill);
  b.At(0, 1)->SetXf(uint16_t(fill));
  b.At(0, 2)->SetXf(uint16_t(fill));
  b.At(0, 3)->SetXf(uint16_t(other));
  ASSERT_EQ(b.Build(), 1);
  d.Show(&b);
  SheetViewState* s = &d.view->s;
  SheetViewLayout(s);
  int32_t cw = SheetViewColumnWidthPx(s, 0), rh = SheetViewRowHeightPx(s, 0);
  for (int32_t c = 0; c < 3; c++) EXPECT_GT(Ink(d.view, c * cw + 1, (c + 1) * cw, 1, rh), 0) << c;
  EXPECT_EQ(Ink(d.view, 3 * cw + 1, 4 * cw, 1, rh), 0);
}

}  // namespace


namespace {

TEST(SheetRowTest, TextFromLeftOfTheViewAndMergedRangesScrolledInto) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t left = b.AddXf(0, 1);
  int32_t framed = b.AddXf(0, 2, 0, XlsDocAddBorder(&b.doc, 2, 2, 2, 2, 0, 8, 8, 8, 8, 8, 0));
  b.String(0, 0, "a long left-aligned text that starts left of the view and runs on", left);
  b.String(2, 0, "merged", framed);
  for (int32_t r = 2; r <= 3; r++)
    for (int32_t c = 0; c <= 2; c++)
      if (r != 2 || c != 0) b.At(r, c)->SetXf(uint16_t(framed));
  auto* range = new CellRange;
  CellRangeSet(range, 2, 0, 3, 2);
  XlsSheetAddMerged(b.sheet, range);
  ASSERT_EQ(b.Build(), 1);
  View v(&b, 480, 200);
  v.s.firstColumn = 1;
  SheetViewLayout(&v.s);
  int32_t cw = SheetViewColumnWidthPx(&v.s, 1), rh = SheetViewRowHeightPx(&v.s, 0);
  // The text of column A reaches into the view's first columns.
  EXPECT_GT(Ink(&v, 0, cw, 1, rh), 0);
  EXPECT_GT(Ink(&v, cw + 1, 2 * cw, 1, rh), 0);
  // The merged range A3:C4 is drawn from the first visible column: its
  // medium right edge at the end of C, its bottom edge under B and C, and no
  // grid line across its inside.
  int32_t bottom = 4 * rh, right = 2 * cw;
  uint16_t black = Packed565(0, 0, 0), grey = Packed565(200, 200, 200);
  EXPECT_EQ(v.Pixel(cw / 2, bottom - 1), black);
  EXPECT_EQ(v.Pixel(right - 1, 3 * rh), black);
  EXPECT_NE(v.Pixel(cw / 2, 3 * rh), grey);
  EXPECT_NE(v.Pixel(cw, 3 * rh - 3), grey);
}

}  // namespace

namespace {

TEST(SheetCellTextTest, AHitInACellWiderThanTheViewIsScrolledTo) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  int32_t right = b.AddXf(0, 3);
  b.String(0, 1, "needle", right);
  b.sheet->columnRuns.SetRange(1, 1, 0, 0, 15000, 15, 0, 0, 0);  // 1000 px
  ASSERT_EQ(b.Build(), 1);
  CellRecord* cell = GridCellAt(b.Grid(), 0, 1);
  cell->currentFirst = 0;
  cell->currentLast = 5;
  b.request.document->search.row = 0;
  b.request.document->search.col = 1;
  d.Show(&b, 480, 200);
  SheetViewState* s = &d.view->s;
  SheetViewCenterOnCell(s, 0, 1);
  EXPECT_EQ(s->firstColumn, 1);
  int32_t w = SheetViewColumnWidthPx(s, 1);
  int32_t tw = SheetViewMeasureCellText(s->document, cell, 100, 96, &d.view->canvas);
  // The right-aligned text at the cell's far end comes into the view.
  EXPECT_EQ(s->offsetX, w - (tw + 4));
  SheetViewLayout(s);
  EXPECT_GT(Ink(d.view, 0, s->width, 1, SheetViewRowHeightPx(s, 0)), 0);
}

}  // namespace

namespace {

TEST(SheetCellFrameTest, PatternsTileFromTheCellCorner) {
  Drawn d;
  if (!d.fonts->ok()) GTEST_SKIP() << "no UI font";
  Book b;
  // Colour A (the pattern's set bits) blue, B white.
  int32_t solid19 = b.AddXf(0, 0, 0, 0, XlsDocAddFill(&b.doc, 19, 12, 9));
  int32_t checker = b.AddXf(0, 0, 0, 0, XlsDocAddFill(&b.doc, 2, 12, 9));
  b.At(0, 0)->SetXf(uint16_t(solid19));
  b.At(0, 1)->SetXf(uint16_t(checker));
  b.String(2, 0, "end");
  ASSERT_EQ(b.Build(), 1);
  d.Show(&b);
  SheetViewState* s = &d.view->s;
  SheetViewLayout(s);
  int32_t cw = SheetViewColumnWidthPx(s, 0);
  uint16_t blue = Packed565(0, 0, 255), white = Packed565(255, 255, 255);
  // Pattern 19 fills solid, as pattern 1 does.
  EXPECT_EQ(d.view->Pixel(cw / 2, 5), blue);
  EXPECT_EQ(d.view->Pixel(cw / 2 + 1, 6), blue);
  // Pattern 2: byte 0xaa on even rows, 0x55 on odd ones (bit 0 leftmost).
  EXPECT_EQ(d.view->Pixel(cw + 8, 8), white);
  EXPECT_EQ(d.view->Pixel(cw + 9, 8), blue);
  EXPECT_EQ(d.view->Pixel(cw + 8, 9), blue);
  EXPECT_EQ(d.view->Pixel(cw + 9, 9), white);
}

}  // namespace

// The small records of the workbook model: drawables, cells, cell formats,
// width marks, the palette, range runs and sheet metrics.
#include <gtest/gtest.h>

#include "workbook/model/cell.h"
#include "workbook/model/cell_format.h"
#include "workbook/model/palette.h"
#include "workbook/model/range_run.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_object.h"
#include "workbook/model/xls_sheet.h"

namespace {

// Builds the engine's string type that IsKindOf takes for its class names.
EngineString Name(const char* s) {
  EngineString n;
  StrFromCString(&n, s);
  return n;
}

TEST(XlsDrawableTest, RectangleOperations) {
  XlsDrawable a(10, 20, 30, 40), zero;
  // An empty rectangle at the origin still counts as a point in the union: a reaches right to 10 +
  // 30 = 40 and down to 20 + 40 = 60, so it now starts at 0, 0 and measures 40 by 60.
  a.Union(zero);
  EXPECT_EQ(a.left, 0);
  EXPECT_EQ(a.top, 0);
  EXPECT_EQ(a.width, 40);
  EXPECT_EQ(a.height, 60);

  XlsDrawable b(0, 0, 10, 10), far(20, 20, 5, 5);
  // Intersect narrows b itself. With no overlap it returns 0 and leaves a width that is not
  // positive.
  EXPECT_EQ(b.Intersect(far), 0);
  EXPECT_LE(b.width, 0);

  XlsDrawable c(0, 0, 10, 10);
  EXPECT_EQ(c.Contains(0, 0), 1);
  // Right and bottom edges are exclusive: a width of 10 from 0 covers 0 to 9, so rectangles that
  // merely touch at 10 do not intersect.
  EXPECT_EQ(c.Contains(9, 9), 1);
  EXPECT_EQ(c.Contains(10, 5), 0);
  EXPECT_EQ(c.Contains(5, 10), 0);
  EXPECT_EQ(c.Intersects(10, 0, 5, 5), 0);
  EXPECT_EQ(c.Intersects(9, 0, 5, 5), 1);

  XlsDrawable d(5, 0, -3, 1);
  // Half of -3 is cut toward zero to -1, giving 5 - 1 = 4; rounding down would give 3.
  EXPECT_EQ(d.CentreX(), 4);
  EXPECT_EQ(d.IsKindOf(Name("xlsObj")), 1);
  EXPECT_EQ(d.IsKindOf(Name("XlsDrawable")), 0);

  XlsFormulaFactory factory;
  factory.CreateContainers();
  for (int32_t n : {0, 1, -1}) EXPECT_EQ(XlsExternSheetListGet(&factory, n), nullptr);
  XlsExternSheetEntry* e = XlsAddExternSheet(&factory, nullptr, 1, 2);
  EXPECT_EQ(XlsExternSheetListGet(&factory, 0), e);
  EXPECT_EQ(XlsExternSheetListGet(&factory, -1), nullptr);
}

TEST(CellTest, ValuesFromRecords) {
  const struct {
    int32_t code;
    double index;
  } kErrors[] = {{0x00, 1}, {0x07, 2}, {0x0F, 3}, {0x17, 4}, {0x1D, 5}, {0x24, 6}, {0x2A, 7}, {0x99, 7}};
  // Codes become indexes from 1 to 7, and an unknown code such as 0x99 shares the last index with
  // 0x2A.
  for (const auto& e : kErrors) {
    Cell c;
    c.SetError(e.code);
    EXPECT_EQ(c.type, kCellError);
    EXPECT_EQ(c.value, e.index) << e.code;
  }
  Cell empty;
  // 0xFF in the last two bytes marks a result that is not a number. Byte 0 then tells the kind,
  // and for a boolean byte 2 holds the value.
  const uint8_t emptyString[8] = {3, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  empty.SetFormulaResult(emptyString);
  EXPECT_EQ(empty.type, kCellEmpty);
  Cell one;
  const uint8_t oneBits[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  one.SetFormulaResult(oneBits);
  EXPECT_EQ(one.type, kCellNumber);
  EXPECT_EQ(one.value, 1.0);
  Cell boolean;
  const uint8_t trueBits[8] = {1, 0, 1, 0, 0, 0, 0xFF, 0xFF};
  boolean.SetFormulaResult(trueBits);
  EXPECT_EQ(boolean.type, kCellBoolean);
  EXPECT_EQ(boolean.value, 1.0);
  Cell format;
  format.formatWord = 0xF000;
  // The XF index fills the low 12 bits, 4095 being the largest that fits; the upper four bits must
  // survive every SetXf.
  format.SetXf(4095);
  EXPECT_EQ(format.GetXf(), 4095);
  format.SetXf(7);
  EXPECT_EQ(format.formatWord, 0xF007);
  EXPECT_EQ(format.IsKindOf(Name("Cell")), 1);
}

TEST(CellFormatTest, WidthMarksAndRecords) {
  XlsRichString s;
  s.Init();
  // Slots grow from n to 2n + 1 when full, so the eighth mark moves the list from 7 to 15.
  const int32_t kSlots[] = {1, 3, 3, 7, 7, 7, 7, 15};
  for (int32_t i = 0; i < 8; i++) {
    s.AddWidthMark('0', i);
    EXPECT_EQ(s.MarkSlots(), kSlots[i]) << i;
  }
  // Reset keeps the slots and their mark objects, and the next AddWidthMark overwrites the first
  // one in place.
  XlsWidthMark* first = s.marks->At(0);
  s.Reset();
  s.AddWidthMark('#', 9);
  EXPECT_EQ(s.marks->At(0), first);
  EXPECT_EQ(first->position, 9);
  EXPECT_EQ(s.MarkSlots(), 15);
  s.Destroy();

  XlsCellFormat f;
  f.fillIndex = 5;
  f.Set(1, 2, 0, 3, 1, 2, 45, 1);
  EXPECT_EQ(f.fillIndex, 5);
  // The clone is a separate heap object that the caller deletes; changing it leaves f alone.
  XlsCellFormat* clone = f.Clone();
  EXPECT_EQ(f.Equals(*clone), 1);
  clone->rotation = 90;
  EXPECT_EQ(f.Equals(*clone), 0);
  delete clone;
}

TEST(PaletteTest, NearestAndSwapped) {
  XlsPalette xls;
  xls.Init(0);
  EXPECT_EQ(xls.count, 73);
  EXPECT_EQ(xls.FindNearest(0x000000, 70), 8);
  EXPECT_EQ(xls.FindNearest(0x808080, 2), 2);
  EXPECT_EQ(xls.FindNearest(0x808080, 9), 23);
  EXPECT_EQ(xls.GetColourSwapped(10), 0x0000FFu);
  xls.SetEntry(8, 1, 2, 3);
  EXPECT_EQ(xls.GetColour(8), 0x010203u);
  xls.Destroy();
  XlsPalette xlsx;
  xlsx.Init(1);
  // Append returns the new entry's index and drops the top byte of the colour.
  EXPECT_EQ(xlsx.Append(0x12345678), 66);
  EXPECT_EQ(xlsx.GetColour(66), 0x345678u);
  EXPECT_EQ(xlsx.GetColour(65), 0xFFFFFFu);
  xlsx.Destroy();
}

// Clears the list in the destructor, so it is released even when an ASSERT leaves the test early.
struct Runs {
  Runs() {
    list.Construct();
    list.Init(0x3FFFFFFF, 270, 255, 1);
  }
  ~Runs() { list.Clear(); }
  RangeRunList list;
};

TEST(RangeRunTest, SplittingAndMerging) {
  Runs r;
  // Splits the single run into 0-4, 5-9 and the rest. Giving 5-9 the default size again below
  // makes it match its neighbours, and the three merge back into one.
  r.list.SetRange(5, 9, 0, 0, 400, 15, 0, 0, 0);
  ASSERT_EQ(r.list.RunCount(), 3);
  EXPECT_EQ(r.list.first->last, 4);
  EXPECT_EQ(r.list.first->next->first, 5);
  EXPECT_EQ(r.list.first->next->last, 9);
  EXPECT_EQ(r.list.SizeAt(7), 400);
  r.list.SetRange(5, 9, 1, 1, 270, 15, 0, 0, 0);
  EXPECT_EQ(r.list.RunCount(), 1);
  EXPECT_EQ(r.list.first->last, 0x3FFFFFFF);

  r.list.SetRange(3, 3, 0, 0, 300, 15, 0, 0, 1);
  EXPECT_EQ(r.list.SizeAt(3), 0);
  // Size 0 hides the range and -1 shows it again with the size it had, as RunRecords checks on a
  // single run.
  r.list.SetRangeSize(10, 12, 0, 0, 0);
  EXPECT_EQ(r.list.SizeAt(11), 0);
  r.list.SetRangeSize(10, 12, -1, 0, 0);
  EXPECT_NE(r.list.SizeAt(11), 0);

  // A change over the whole range becomes the new default and wipes out the earlier splits.
  r.list.SetRange(0, 0x3FFFFFFF, 0, 0, 500, 15, 0, 0, 0);
  EXPECT_EQ(r.list.defaultSize, 500);
  EXPECT_EQ(r.list.automaticDefault, 0);
  EXPECT_EQ(r.list.RunCount(), 1);
}

TEST(RangeRunTest, RunRecords) {
  RangeRun a;
  a.Init(10, 300, 0);
  a.SetSize(0, 1, 0);
  EXPECT_EQ(a.size, 300);
  EXPECT_EQ(a.hidden, 1);
  a.SetSize(-1, 1, 0);
  EXPECT_EQ(a.size, 300);
  EXPECT_EQ(a.hidden, 0);
  RangeRun b;
  b.CopyFrom(a);
  b.first = 50;
  b.last = 60;
  // The comparison ignores first and last, so runs at different places can count as equal.
  EXPECT_EQ(RangeRunDiffers(a, b), 0);
  b.xf = 3;
  EXPECT_EQ(RangeRunDiffers(a, b), 1);
}

TEST(SheetMetricsTest, WidthsAndAnchors) {
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  XlsSheet sheet;
  XlsSheetInit(&sheet, &doc, 0);
  SheetMetrics m;
  SheetMetricsInit(&m, &sheet, 0);
  // Both widths fit 135 units per 256: 2158 * 135 / 256 is 1138 once the fraction is dropped.
  EXPECT_EQ(SheetMetricsConvertWidth(&m, 2158, 1), 1138);
  EXPECT_EQ(SheetMetricsConvertWidth(&m, 256, 1), 135);

  int32_t index, fraction;
  // Rows are 270 high by default, so 270 is already the start of row 1, while 135 is halfway
  // through row 0, or 128 parts of 256.
  XlsSheetLocateLength(&sheet, &sheet.rowRuns, 270, 256, &index, &fraction);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(fraction, 0);
  XlsSheetLocateLength(&sheet, &sheet.rowRuns, 135, 256, &index, &fraction);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(fraction, 128);

  // A hidden column takes up no width, so the left edge at 0 falls at the start of column 1.
  sheet.columnRuns.SetRange(0, 0, 0, 0, 0, 15, 0, 0, 1);
  SheetCellAnchor anchor;
  XlsSheetAnchorFromRect(&sheet, &anchor, 0, 0, 80, 18);
  EXPECT_EQ(anchor.firstColumn, 1);
  EXPECT_EQ(anchor.firstColumnOffset, 0);
  EXPECT_EQ(anchor.lastRow, 1);

  // Every index hidden: the walk ends at the limit.
  sheet.columnRuns.SetRange(0, 0x7FFF, 0, 0, 0, 15, 0, 0, 1);
  XlsSheetLocateLength(&sheet, &sheet.columnRuns, 5000, 1024, &index, &fraction);
  EXPECT_EQ(index, 0x7FFF);
  XlsDocumentDestroy(&doc);
}

}  // namespace

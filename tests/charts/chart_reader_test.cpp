// The BIFF8 chart reader over chart substreams of built workbooks, and the
// series references it leaves: chart groups, formats and their scopes,
// legend, axes, labels, titles and references into the sheets.
#include <gtest/gtest.h>

#include <cmath>

#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_shape.h"
#include "charts/view/bar_geometry.h"
#include "runtime/state/engine_state.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"
#include "support/chart_records.h"

namespace {

using namespace ChartRecords;

// Wraps chart records in a workbook, opens it from memory and loads the sheet that holds the
// chart. The bytes stay in a member, so they live as long as the document opened over them. Only
// one document is current at a time: a second Loaded takes over the global pointer, and the end of
// either one clears it.
struct Loaded {
  explicit Loaded(const Bytes& chart, bool chartSheet = false, bool substream = true, bool hiddenSheet = false)
      : file(ChartWorkbook(chart, chartSheet, substream, hiddenSheet)) {
    XlsDocumentInit(&doc, 0);
    g_CurrentXlsDocument = &doc;
    int32_t status = 1;
    // Sheet 2 is the chart sheet when there is one; otherwise the chart is embedded in sheet 0.
    // The sheet is fetched even if loading failed, so it may be null.
    ok = XlsDocumentOpenMemory(&doc, file.data(), int32_t(file.size()), &status) &&
         XlsDocLoadSheet(&doc, chartSheet ? 2 : 0, &status);
    sheet = doc.sheets.At(chartSheet ? 2 : 0);
  }
  ~Loaded() {
    g_CurrentXlsDocument = nullptr;
    XlsDocumentDestroy(&doc);
    // The engine status is global, so it is put back to 1 here; otherwise a status left by one
    // workbook would reach the next test.
    g_EngineStatus = 1;
  }
  // Finds the first chart among the sheet's drawings, passing over empty slots and other shapes.
  // It returns null without a sheet or a chart, and Model and Plot hand that null on, so tests
  // check the result before they use it.
  ChartShape* Shape() {
    if (!sheet) return nullptr;
    for (int32_t i = 0; i < sheet->drawings.Count(); i++) {
      auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
      if (o && o->ShapeType() == kSheetShapeChart) return static_cast<ChartShape*>(o);
    }
    return nullptr;
  }
  ChartModel* Model() { return Shape() ? Shape()->model : nullptr; }
  ChartPlotArea* Plot() { return Model() ? Model()->plotArea : nullptr; }

  std::vector<uint8_t> file;
  XlsDocument doc;
  XlsSheet* sheet = nullptr;
  bool ok = false;
};

// The first series reads column B, whose rows 2 to 6 run from 10 to 50, and the second reads
// column C with 1 to 5. Both belong to chart group 0.
Bytes TwoSeries() { return ColumnSeries(0, 1, "First") + ColumnSeries(1, 2, "Second"); }

// Puts chart groups inside the block of the first axis parent. With no groups the block is there
// but empty.
Bytes Groups(const Bytes& groups) { return AxisParent(0) + Begin() + groups + End(); }

TEST(ChartReaderTest, ColumnChartReadsSeriesAndValues) {
  Loaded l(Chart(400, 300) + TwoSeries() + ShtProps() + Groups(Group(0, Bar(0))));
  ASSERT_TRUE(l.ok);
  ChartShape* shape = l.Shape();
  ASSERT_NE(shape, nullptr);
  ChartModel* m = shape->model;
  EXPECT_EQ(m->chartType, kChartColumn);
  // Sizes are kept as 16.16 fixed point, so 400 becomes 400 * 65536.
  EXPECT_EQ(m->width, 400 << 16);
  ASSERT_EQ(shape->SeriesCount(), 2);
  // Reading the records only stores references; Validate brings in the cell values that the points
  // below return.
  ASSERT_EQ(m->Validate(nullptr), 1);
  ChartSeries* second = m->plotArea->Series(1);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->PointCount(), 5);
  EXPECT_DOUBLE_EQ(m->plotArea->Series(0)->Point(4)->Value(), 50);
  EXPECT_DOUBLE_EQ(second->Point(2)->Value(), 3);
  EngineString name;
  StrEmpty(&name);
  second->NameText(&name);
  EXPECT_STREQ(StrNarrow(&name), "Second");
  StrRelease(&name);
  ValueScale* y = m->plotArea->ValueAxisAt(0)->Values();
  // The largest value is 50, and the automatic scale ends one step above it.
  EXPECT_DOUBLE_EQ(y->maximum, 60);
  EXPECT_EQ(m->plotArea->categoryAxis->Categories()->Count(), 5);
}

TEST(ChartReaderTest, GroupTypesMakeTheChartType) {
  struct Case {
    Bytes groups;
    int16_t type;
  };
  // Groups of two kinds make a combination, even when the last group repeats the first kind. The
  // same record can lead to two types: a pie with a hole of 50 is a doughnut and with 0 a pie, and
  // no group at all gives columns.
  const Case cases[] = {
      {Group(0, Bar(0)) + Group(1, Line()), kChartCombination},
      {Group(0, Bar(0)) + Group(1, Line()) + Group(2, Bar(0)), kChartCombination},
      {Group(0, Bar(1)), kChartBar},
      {Group(0, Pie(0, 50)), kChartDoughnut},
      {Group(0, Pie(0, 0)), kChartPie},
      {Group(0, Scatter(1)), kChartBubble},
      {Group(0, Area(0)), kChartArea},
      {{}, kChartColumn},
  };
  for (const Case& c : cases) {
    Loaded l(TwoSeries() + Groups(c.groups));
    ASSERT_NE(l.Model(), nullptr);
    EXPECT_EQ(l.Model()->chartType, c.type);
  }
  Loaded pie(TwoSeries() + Groups(Group(0, Pie(0, 50))));
  EXPECT_EQ(pie.Plot()->holeSize, 50);
}

// A stacked chart's Bar record writes -100: its series share one place per
// category, so that each bar stands on the one below it.
TEST(ChartReaderTest, BarOverlapKeepsTheFilesSign) {
  const struct {
    int16_t overlap;
    bool samePlace;
  } cases[] = {{-100, true}, {0, false}, {50, false}};
  for (const auto& k : cases) {
    Loaded l(TwoSeries() + Groups(Group(0, Bar(2, k.overlap))));
    ASSERT_NE(l.Plot(), nullptr);
    EXPECT_EQ(l.Plot()->overlap, k.overlap);
    EXPECT_EQ(l.Plot()->stacked, 1);
    // All three charts read as stacked, so the slot depends on the overlap alone: -100 gives both
    // series the same offset, while 0 and 50 keep them apart. A reader that dropped the sign would
    // fail the first case.
    BarSlot first = BarSlotFor(2, 0, l.Plot()->gap, l.Plot()->overlap, 100);
    BarSlot second = BarSlotFor(2, 1, l.Plot()->gap, l.Plot()->overlap, 100);
    EXPECT_EQ(first.offset == second.offset, k.samePlace) << k.overlap;
  }
}

TEST(ChartReaderTest, CombinationSeriesTypesFollowTheirGroups) {
  // SerToCrt ties a series to its chart group by number: the first one goes to the area group and
  // the second to the pie group.
  Bytes series = ColumnSeries(0, 1, "A") + Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 2, 2)) +
                 DataFormat(0xFFFF, 1, 1) + SerToCrt(1) + End();
  Loaded l(series + Groups(Group(0, Area()) + Group(1, Pie(0, 0))));
  ASSERT_NE(l.Plot(), nullptr);
  EXPECT_EQ(l.Model()->chartType, kChartCombination);
  EXPECT_EQ(l.Plot()->Series(0)->seriesType, kChartArea);
  EXPECT_EQ(l.Plot()->Series(1)->seriesType, 0);
}

TEST(ChartReaderTest, LegendTypeWhileAutomatic) {
  // Type 7 comes out as a legend on the right and type 2 as one at the top. The first record is
  // followed by an empty block and the second by none; both must be read.
  Loaded l(TwoSeries() + Legend(7) + Begin() + End());
  ASSERT_NE(l.Model(), nullptr);
  EXPECT_EQ(l.Model()->legend->shown, 1);
  EXPECT_EQ(l.Model()->legend->position, kLegendRight);
  Loaded top(TwoSeries() + Legend(2));
  EXPECT_EQ(top.Model()->legend->position, kLegendTop);
}

TEST(ChartReaderTest, LineStylesAndWidths) {
  struct Case {
    uint16_t lns, we;
    int16_t style;
    int32_t width;
  };
  // Weights 0, 1 and 2 become 20 * (weight + 1), that is 20, 40 and 60, and 0xFFFF is the hairline
  // with width 0. Values outside the known ones do not fail: weight 7 is kept as 7, and line style
  // 8 gives the same style as 0.
  const Case cases[] = {{5, 0, kXlsPenNone, 20}, {0, 0xFFFF, 1, 0}, {1, 1, 4, 40}, {3, 2, 5, 60}, {8, 7, 1, 7}};
  for (const Case& c : cases) {
    // The 0xFFFF in DataFormat stands for the whole series instead of one point, so the LineFormat
    // after it lands in the series' own format.
    Bytes series = Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 1, 1)) + DataFormat(0xFFFF, 0, 0) +
                   LineFormat(c.lns, c.we, 0, 10) + SerToCrt(0) + End();
    Loaded l(series);
    ChartSeries* s = l.Plot() ? l.Plot()->Series(0) : nullptr;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format.line.style, c.style) << c.lns;
    EXPECT_EQ(s->format.line.width, c.width) << c.we;
    EXPECT_EQ(s->format.line.colour, 10);
    EXPECT_EQ(s->format.line.automatic, 0);
  }
}

TEST(ChartReaderTest, AreaColoursOutsideThePaletteRangeFallBack) {
  // Colour 7 is below the range and 70 above it. They fall back to different values, 1 for the
  // foreground and 0 for the background.
  Bytes series = Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 1, 1)) + DataFormat(0xFFFF, 0, 0) +
                 AreaFormat(1, 0, 7, 70) + SerToCrt(0) + End();
  Loaded l(series);
  ChartSeries* s = l.Plot() ? l.Plot()->Series(0) : nullptr;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->format.fill.foreColour, 1);
  EXPECT_EQ(s->format.fill.backColour, 0);
  EXPECT_EQ(s->format.fill.kind, 1);
  Bytes patterned = Series(1, 1) + Begin() + DataFormat(0xFFFF, 0, 0) + AreaFormat(5, 0, 10, 12) + SerToCrt(0) + End();
  Loaded p(patterned);
  ChartSeries* q = p.Plot()->Series(0);
  EXPECT_EQ(q->format.fill.foreColour, 12);  // patterns keep their colours the other way round
  EXPECT_EQ(q->format.fill.backColour, 10);
}

TEST(ChartReaderTest, ValueRangeTakesManualValuesOnlyWithoutAutomaticBits) {
  // Builds a value axis from 10 to 90 with a minor unit of 5; only the flags and the major unit
  // vary.
  auto chart = [](uint16_t flags, double major) {
    return TwoSeries() + AxisParent(0) + Begin() + Axis(1) + Begin() + ValueRange(10, 90, major, 5, 0, flags) +
           End() + Group(0, Bar(0)) + End();
  };
  // One automatic bit is enough to make the whole scale automatic: the 90 in the record is ignored
  // and the maximum stays at 1.
  Loaded automatic(chart(0x0001, 20));
  ValueScale* a = automatic.Plot()->ValueAxisAt(0)->Values();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->automatic, 1);
  EXPECT_DOUBLE_EQ(a->maximum, 1.0);
  EXPECT_EQ(a->divisions, 1);
  EXPECT_EQ(a->minorDivisions, 5);
  Loaded manual(chart(0x0000, 20));
  ValueScale* b = manual.Plot()->ValueAxisAt(0)->Values();
  EXPECT_EQ(b->automatic, 0);
  EXPECT_DOUBLE_EQ(b->minimum, 10);
  EXPECT_DOUBLE_EQ(b->maximum, 90);
  // The record holds units but the scale holds counts: (90 - 10) / 20 gives 4 divisions, and 20 /
  // 5 gives 4 minor ones.
  EXPECT_EQ(b->divisions, 4);
  EXPECT_EQ(b->minorDivisions, 4);
  ASSERT_EQ(manual.Model()->Validate(nullptr), 1);
  // Compute turns the count back into a unit: 80 / 4 is 20.
  b->Compute();  // a manual scale is laid out by the view
  EXPECT_DOUBLE_EQ(b->majorUnit, 20);
  // Dividing the range of 80 by these units would give infinity, a negative count, NaN or about
  // 8e301. The count has to be held between 1 and 1000 before it becomes an integer, and Compute
  // must still end with a finite unit.
  for (double major : {0.0, -1.0, std::nan(""), 1e-300}) {
    Loaded broken(chart(0x0000, major));
    ValueScale* c = broken.Plot()->ValueAxisAt(0)->Values();
    EXPECT_GE(c->divisions, 1);
    EXPECT_LE(c->divisions, 1000);
    EXPECT_GE(c->minorDivisions, 1);
    ASSERT_EQ(broken.Model()->Validate(nullptr), 1);
    c->Compute();
    EXPECT_TRUE(std::isfinite(c->majorUnit));
  }
}

TEST(ChartReaderTest, GroupFormatsReachOnlySeriesWithoutTheirOwn) {
  Bytes own = Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 1, 1)) + DataFormat(0xFFFF, 0, 0) +
              LineFormat(1, 1, 0, 12) + SerToCrt(0) + End();
  Bytes plain = Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 2, 2)) + DataFormat(0xFFFF, 1, 1) + SerToCrt(0) + End();
  Bytes other = Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 2, 2)) + DataFormat(0xFFFF, 2, 2) + SerToCrt(1) + End();
  // The series number 0xFFFD marks a format for the whole chart group. The group comes after all
  // the series in the stream, so its format has to be applied back to series already read, without
  // touching one that brought its own line.
  Bytes group = ChartFormat(0) + Begin() + Bar(0) + DataFormat(0, 0, 0xFFFD) + Begin() + LineFormat(4, 2, 0, 20) +
                End() + End();
  Loaded l(own + plain + other + AxisParent(0) + Begin() + group + End());
  ChartPlotArea* plot = l.Plot();
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->SeriesCount(), 3);
  EXPECT_EQ(plot->Series(0)->format.line.colour, 12);
  EXPECT_EQ(plot->Series(0)->format.line.style, 4);
  // The second series has a DataFormat but no LineFormat, so it still counts as having no line of
  // its own and takes the group's.
  EXPECT_EQ(plot->Series(1)->format.line.colour, 20);
  EXPECT_EQ(plot->Series(1)->format.line.style, 9);
  EXPECT_EQ(plot->Series(2)->format.line.automatic, 1);  // another chart group
}

TEST(ChartReaderTest, PointLabelsSurviveTheSeriesLabel) {
  // The label of point 3 is read first and the one for the whole series, point 0xFFFF, second.
  // Setting the series label must not wipe the point's own text and kind.
  Bytes labels = Text(0x0004) + Begin() + SeriesText("three") + ObjectLink(4, 0, 3) + End() + Text(0x1000) +
                 Begin() + ObjectLink(4, 0, 0xFFFF) + End();
  Loaded l(TwoSeries() + labels);
  ChartSeries* s = l.Plot() ? l.Plot()->Series(0) : nullptr;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->label.kind, kLabelPercent);
  ChartPoint* p = s->Point(3);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->HasOwnLabel());
  EXPECT_EQ(p->Label().kind, kLabelValue);
  EXPECT_STREQ(StrNarrow(&p->Label().text), "three");
  ASSERT_EQ(l.Model()->Validate(nullptr), 1);
  // Point 1 has no label of its own, so it shows the series' one.
  EXPECT_EQ(s->Point(1)->Label().kind, kLabelPercent);
}

TEST(ChartReaderTest, TitleTakesTextAndLosesItsRectangle) {
  Bytes title = Text(0, 0, 1, 3) + Begin() + Pos(2, 100, 50, 800, 200) + SeriesText("Sales") + ObjectLink(1) + End();
  Loaded l(TwoSeries() + title);
  ASSERT_NE(l.Model(), nullptr);
  ChartTitle* t = l.Model()->title;
  EXPECT_STREQ(StrNarrow(&t->text), "Sales");
  // The rectangle from Pos is dropped, but the title still counts as placed by hand, as the last
  // check shows.
  EXPECT_FALSE(t->part.position.HasRect());
  EXPECT_EQ(t->part.horizontalAlign, 1);
  EXPECT_EQ(t->part.verticalAlign, 3);
  EXPECT_FALSE(t->part.position.PositionAutomatic());
}

TEST(ChartReaderTest, AxisTitles) {
  // The link number decides the axis: 2 is the value axis and 3 the category axis. Both texts sit
  // inside the axis parent's block.
  Bytes titles = AxisParent(0) + Begin() + Text(0) + Begin() + SeriesText("Units") + ObjectLink(2) + End() +
                 Text(0) + Begin() + SeriesText("Month") + ObjectLink(3) + End() + End();
  Loaded l(TwoSeries() + titles);
  ASSERT_NE(l.Plot(), nullptr);
  EXPECT_STREQ(StrNarrow(&l.Plot()->ValueAxisAt(0)->title), "Units");
  EXPECT_STREQ(StrNarrow(&l.Plot()->categoryAxis->title), "Month");
}

TEST(ChartReaderTest, BraiRoles) {
  // The id in Brai picks the role: 0 is the name, 1 the values and 2 the categories. The area
  // under id 4 is well formed but must not end up as bubble sizes, and the formula under id 2 is
  // an integer constant, which refers to no cells.
  Bytes series = Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 1, 1)) + Brai(4, Area3d(0, 1, 5, 2, 2)) +
                 Brai(0, Ref3d(0, 0, 1)) + Brai(2, {0x1E, 0x01, 0x00}) + DataFormat(0xFFFF, 0, 0) + SerToCrt(0) +
                 End();
  Loaded l(series);
  ChartShape* shape = l.Shape();
  ASSERT_NE(shape, nullptr);
  ChartSeriesData* data = shape->SeriesData(0);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->HasReference(kRoleValues));
  EXPECT_TRUE(data->HasReference(kRoleName));
  EXPECT_FALSE(data->HasReference(kRoleCategories));  // not a 3-D reference
  EXPECT_FALSE(data->HasReference(kRoleBubbleSizes));
  // Having a reference and having its result are separate: the types and counts below are there
  // only after Evaluate.
  data->Evaluate();
  EXPECT_EQ(data->Result(kRoleValues)->type, kRefArea);
  EXPECT_EQ(shape->ValueCount(0), 5);
  // The name points at B1, which is empty: no default name.
  EXPECT_EQ(data->Result(kRoleName)->type, kRefSingleCell);
  EXPECT_EQ(shape->NameItem(0), nullptr);
}

TEST(ChartReaderTest, LoopEndsAtTheChartEof) {
  // Record 0x000A ends the substream. The two series records after it would make the count 4 if
  // the loop read on.
  Loaded l(TwoSeries() + Rec(0x000A) + Rec(0x1003) + Rec(0x1003));
  ASSERT_TRUE(l.ok);
  ASSERT_NE(l.Shape(), nullptr);
  EXPECT_EQ(l.Shape()->SeriesCount(), 2);
}

TEST(ChartReaderTest, AChartObjectWithoutItsSubstreamLeavesTheSheetAlone) {
  // With no substream, the bytes given as the chart follow the chart object as ordinary sheet
  // records. Here that is a number, 99, in row 9 and column 0. Reading them as chart records would
  // lose the cell.
  Loaded l(B::Record(0x0203, B::Cell(9, 0, 15) + B::F64(99)), false, false);
  ASSERT_TRUE(l.ok);
  ASSERT_NE(l.Shape(), nullptr);
  EXPECT_EQ(l.Shape()->SeriesCount(), 0);
  Cell* cell = SheetCellAt(l.sheet, 9, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_DOUBLE_EQ(cell->value, 99);
}

TEST(ChartReaderTest, OversizedRecordEndsTheLoop) {
  // The header announces 9000 bytes, more than a BIFF8 record may hold, and only 64 follow. The
  // loop stops there and keeps the two series already read.
  Bytes huge = B::U16(0x1003) + B::U16(9000) + Bytes(64, 0);
  Loaded l(TwoSeries() + huge);
  ASSERT_NE(l.Shape(), nullptr);
  EXPECT_EQ(l.Shape()->SeriesCount(), 2);
}

TEST(ChartReaderTest, RecordsOutsideTheirBlockAreSkipped) {
  // Each of these records needs something that is not there, such as an open series, a title or a
  // series number 7. The one real series among them has index 0, which TwoSeries uses again, so
  // the count stays at 2 and not 3.
  Bytes stray = SerToCrt(0) + DataFormat(2, 0, 0) + LineFormat(0, 0, 0, 9) + Rec(0x100B, B::U16(50)) +
                Series(1, 1) + Begin() + DataFormat(3, 0, 0) + AreaFormat(1, 0, 9, 9) + SerToCrt(0) + End() +
                ObjectLink(1) + ObjectLink(4, 7, 2) + Pos(2, 1, 1, 1, 1) + Rec(0x1032) + Rec(0x1026, B::U16(3));
  Loaded l(stray + TwoSeries());
  ASSERT_NE(l.Shape(), nullptr);
  EXPECT_EQ(l.Shape()->SeriesCount(), 2);
  EXPECT_EQ(l.Model()->Validate(nullptr), 1);
}

TEST(ChartReaderTest, ChartSheetHoldsOneChart) {
  Loaded l(Chart(500, 300) + TwoSeries() + Groups(Group(0, Line())), true);
  ASSERT_TRUE(l.ok);
  ASSERT_NE(l.sheet, nullptr);
  ASSERT_EQ(l.sheet->drawings.Count(), 1);
  ChartShape* shape = l.Shape();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->anchor.firstColumn, 1);
  EXPECT_EQ(shape->anchor.lastColumn, 8);
  EXPECT_EQ(shape->anchor.firstRow, 1);
  EXPECT_EQ(shape->anchor.lastRow, 14);
  EXPECT_EQ(shape->model->chartType, kChartLine);
  // The chart reads the data sheet, which loads on first use.
  EXPECT_EQ(l.doc.sheets.At(0), nullptr);
  // Until now only the chart sheet is loaded. Validate follows the references and brings in sheet
  // 0, where the first point reads 10 from B2.
  ASSERT_EQ(shape->model->Validate(nullptr), 1);
  ASSERT_NE(l.doc.sheets.At(0), nullptr);
  EXPECT_DOUBLE_EQ(shape->model->plotArea->Series(0)->Point(0)->Value(), 10);
}

TEST(ChartReaderTest, ReferenceToAnotherSheetLoadsItOnce) {
  Bytes series = Series(1, 1) + Begin() + Brai(1, Ref3d(1, 0, 0)) + DataFormat(0xFFFF, 0, 0) + SerToCrt(0) + End();
  Loaded l(series);
  ASSERT_NE(l.Shape(), nullptr);
  EXPECT_EQ(l.doc.sheets.At(1), nullptr);
  ASSERT_EQ(l.Model()->Validate(nullptr), 1);
  XlsSheet* other = l.doc.sheets.At(1);
  ASSERT_NE(other, nullptr);
  EXPECT_DOUBLE_EQ(l.Plot()->Series(0)->Point(0)->Value(), 7);
  // MarkDirty makes the next Validate read the references again. The same pointer afterwards shows
  // that the loaded sheet was used and not replaced, which would leave other pointers to it
  // dangling.
  l.Model()->MarkDirty();
  ASSERT_EQ(l.Model()->Validate(nullptr), 1);
  EXPECT_EQ(l.doc.sheets.At(1), other);
}

// A hidden sheet shows no page but its cells stay readable, and the sheet
// numbers of references count it: the sheet after it is the one named.
TEST(ChartReaderTest, ReferencesReachHiddenSheetsAndCountThem) {
  const struct {
    uint16_t ixti;
    double value;
  } cases[] = {{1, 9}, {2, 7}};
  // Reference 1 means the hidden sheet, whose first cell is 9, though its slot is 2; reference 2
  // means Other with 7, in slot 1. Taking the reference number as a slot would swap the two
  // values.
  for (const auto& k : cases) {
    Bytes series = Series(1, 1) + Begin() + Brai(1, Ref3d(k.ixti, 0, 0)) + DataFormat(0xFFFF, 0, 0) + SerToCrt(0) + End();
    Loaded l(series, false, true, true);
    ASSERT_TRUE(l.ok);
    // Data and Other have pages; Hidden has a slot after them.
    ASSERT_EQ(l.doc.entries.Count(), 2);
    ASSERT_EQ(l.doc.hiddenEntries.Count(), 1);
    ASSERT_EQ(l.doc.sheets.Count(), 3);
    ASSERT_NE(l.Shape(), nullptr);
    ASSERT_EQ(l.Model()->Validate(nullptr), 1) << k.ixti;
    EXPECT_DOUBLE_EQ(l.Plot()->Series(0)->Point(0)->Value(), k.value) << k.ixti;
  }
}

TEST(ChartReaderTest, ScatterWithTextCategoriesCountsFromOne) {
  Bytes series = Series(3, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 1, 1)) + Brai(2, Area3d(0, 1, 5, 0, 0)) +
                 DataFormat(0xFFFF, 0, 0) + SerToCrt(0) + End();
  Loaded l(series + Groups(Group(0, Scatter(0))));
  ASSERT_NE(l.Model(), nullptr);
  ASSERT_EQ(l.Model()->chartType, kChartScatter);
  ASSERT_EQ(l.Model()->Validate(nullptr), 1);
  ChartSeries* s = l.Plot()->Series(0);
  ASSERT_EQ(s->PointCount(), 5);
  // The categories are the texts in column A, which have no number to plot, so the points stand at
  // 1 to 5.
  for (int32_t i = 0; i < 5; i++) EXPECT_DOUBLE_EQ(s->Point(i)->XValue(), i + 1) << i;
  ValueScale* x = l.Plot()->categoryAxis->Values();
  ASSERT_NE(x, nullptr);
  // The x axis must follow the same positions, so its data ends at 5 as well.
  EXPECT_DOUBLE_EQ(x->dataMaximum, 5);
}

TEST(ChartReaderTest, OneTextCategoryTurnsXValuesIntoPositions) {
  auto chart = [](uint16_t column) {
    return Series(3, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 1, 1)) + Brai(2, Area3d(0, 1, 5, column, column)) +
           DataFormat(0xFFFF, 0, 0) + SerToCrt(0) + End() + Groups(Group(0, Scatter(0)));
  };
  Loaded text(chart(3));  // D2 is text, D3:D6 numbers
  ASSERT_EQ(text.Model()->Validate(nullptr), 1);
  // One text among the x values is enough: the numbers in D3 to D6 are passed over too, and the
  // fourth point stands at 4.
  EXPECT_DOUBLE_EQ(text.Plot()->Series(0)->Point(0)->XValue(), 1);
  EXPECT_DOUBLE_EQ(text.Plot()->Series(0)->Point(3)->XValue(), 4);
  Loaded numbers(chart(2));
  ASSERT_EQ(numbers.Model()->Validate(nullptr), 1);
  EXPECT_DOUBLE_EQ(numbers.Plot()->Series(0)->Point(3)->XValue(), 4);
  // Column C holds 1 to 5, so its fourth x equals its position and cannot tell the two rules
  // apart. Column B can: 40 comes only from the cell.
  Loaded tens(chart(1));
  ASSERT_EQ(tens.Model()->Validate(nullptr), 1);
  EXPECT_DOUBLE_EQ(tens.Plot()->Series(0)->Point(3)->XValue(), 40);
}

TEST(ChartReaderTest, AreaReferencesRunAlongTheirLongerSide) {
  struct Case {
    Bytes area;
    int32_t count;
    double last;
  };
  // The two by two area has no longer side and runs down its first column, so it has 2 items and
  // not 4.
  const Case cases[] = {
      {Area3d(0, 1, 5, 1, 1), 5, 50},  // $B$2:$B$6
      {Area3d(0, 1, 1, 1, 5), 5, 0},   // $B$2:$F$2: E2 and F2 are empty
      {Area3d(0, 1, 2, 1, 2), 2, 20},  // $B$2:$C$3: down column B
  };
  for (const Case& c : cases) {
    Bytes series = Series(1, 1) + Begin() + Brai(1, c.area) + DataFormat(0xFFFF, 0, 0) + SerToCrt(0) + End();
    Loaded l(series);
    ASSERT_NE(l.Shape(), nullptr);
    ChartSeriesData* data = l.Shape()->SeriesData(0);
    data->Evaluate();
    ChartDataRef* values = data->Result(kRoleValues);
    EXPECT_EQ(values->Count(), c.count);
    Cell* cell = values->Item(c.count - 1);
    // An empty cell may come back as null, which counts as 0 here. One past the end is null as
    // well, so Count is what tells the two apart.
    EXPECT_DOUBLE_EQ(cell ? cell->value : 0, c.last);
    EXPECT_EQ(values->Item(c.count), nullptr);
  }
  Loaded row(Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 1, 1, 5)) + DataFormat(0xFFFF, 0, 0) + SerToCrt(0) + End());
  // The result is fetched before Evaluate and read after it, so Evaluate has to fill the same
  // object. Item 0 is B2 and item 1 is C2, which holds 1.
  ChartDataRef* along = row.Shape()->SeriesData(0)->Result(kRoleValues);
  row.Shape()->SeriesData(0)->Evaluate();
  EXPECT_DOUBLE_EQ(along->Item(1)->value, 1);  // C2
}

TEST(ChartReaderTest, TrendLineSeriesAreNotAttached) {
  // The 0x104A record marks a series that depends on another one. It has values like the rest, yet
  // neither the shape nor the plot area may count it.
  Bytes trend = Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 1, 1)) + DataFormat(0xFFFF, 2, 2) +
                Rec(0x104A, B::U16(1)) + End();
  Loaded l(TwoSeries() + trend + ShtProps());
  ASSERT_NE(l.Shape(), nullptr);
  EXPECT_EQ(l.Shape()->SeriesCount(), 2);
  EXPECT_EQ(l.Plot()->SeriesCount(), 2);
}

TEST(ChartReaderTest, PositionsAreHeldTo16Bits) {
  Bytes plot = ShtProps(0x1A) + AxisParent(0) + Begin() + Pos(2, 0x7FFFFFFF, -0x7FFFFFFF, 0x40000000, 100) + End();
  Loaded l(TwoSeries() + plot);
  ASSERT_NE(l.Plot(), nullptr);
  // Values too large are clamped and not cut off: keeping only the low 16 bits would turn these
  // three into -1, 1 and 0.
  EXPECT_EQ(l.Plot()->position.left, 32767);
  EXPECT_EQ(l.Plot()->position.top, -32767);
  EXPECT_EQ(l.Plot()->position.width, 32767);
  EXPECT_FALSE(l.Model()->AllPartsAutomatic());
}

TEST(ChartReaderTest, ValueAxisCountMovesSeries) {
  // The second axis parent holds only group 1, while both series are tied to group 0. An axis
  // group without series adds no value axis.
  Bytes series = TwoSeries() + AxisParent(1) + Begin() + Group(1, Line()) + End();
  Loaded l(series);
  ASSERT_NE(l.Plot(), nullptr);
  EXPECT_EQ(l.Plot()->ValueAxisCount(), 1);  // group 1's series stayed on group 0: none is in group 1
  // Here the second series is tied to group 1, which lies under the second axis parent, so two
  // value axes remain.
  Bytes second = ColumnSeries(0, 1, "A") + Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 2, 2)) +
                 DataFormat(0xFFFF, 1, 1) + SerToCrt(1) + End() + AxesUsed(2) + AxisParent(0) + Begin() +
                 Group(0, Bar(0)) + End() + AxisParent(1) + Begin() + Group(1, Line()) + End();
  Loaded two(second);
  ASSERT_EQ(two.Plot()->ValueAxisCount(), 2);
  EXPECT_EQ(two.Plot()->Series(1)->axisGroup, 1);
  // Going back to one value axis must move the series of the second to the first, or they would
  // point at an axis that is gone.
  two.Plot()->SetValueAxisCount(1);
  EXPECT_EQ(two.Plot()->Series(1)->axisGroup, 0);
}

TEST(ChartReaderTest, AttachedLabelKinds) {
  // The bits differ from those of a Text record: 0x0004 means category and percent here, while the
  // same bit in the Text of a point label gives the value.
  const std::pair<uint16_t, int16_t> cases[] = {
      {0x0004, kLabelCategoryPercent}, {0x0001, kLabelValue}, {0x0002, kLabelPercent},
      {0x0010, kLabelCategory},        {0x0020, kLabelBubbleSize}, {0x0000, kLabelNone}};
  for (auto [flags, kind] : cases) {
    Bytes series = Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 1, 1)) + DataFormat(0xFFFF, 0, 0) +
                   AttachedLabel(flags) + SerToCrt(0) + End();
    Loaded l(series);
    ASSERT_NE(l.Plot()->Series(0), nullptr);
    EXPECT_EQ(l.Plot()->Series(0)->label.kind, kind) << flags;
  }
}

TEST(ChartReaderTest, MarkerFormat) {
  Bytes series = Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 1, 1)) + DataFormat(0xFFFF, 0, 0) +
                 MarkerFormat(kMarkerCircle, 0x0010, 12, 13, 140) + SerToCrt(0) + End();
  Loaded l(series);
  ChartSeries* s = l.Plot()->Series(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->marker.type, kMarkerCircle);
  // Flag 0x0010 leaves the marker without a fill, so the interior is -1 although the record names
  // colour 13. The border keeps its 12.
  EXPECT_EQ(s->marker.interior, -1);
  EXPECT_EQ(s->marker.border, 12);
  EXPECT_EQ(s->marker.size, 140);
  EXPECT_EQ(s->marker.automatic, 0);
}

}  // namespace

// The chart model on its own: reset state, parts, validation against a
// data source, scales, the plot area's sums and extremes, series types,
// markers and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "charts/model/chart_model.h"
#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_shape.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/cell.h"

namespace {

// A data source over fixed values: series s has values[s].
class FixedSource : public ChartDataSource {
 public:
  explicit FixedSource(std::vector<std::vector<double>> v) : values(std::move(v)) {}
  // The source owns every cell it hands out, and the model's points may still refer to them. Each
  // test therefore declares the source before the model, so that the model is destroyed first.
  ~FixedSource() override {
    for (Cell* c : cells) delete c;
  }
  Cell* CategoryItem(int32_t) override { return nullptr; }
  // All the items are nulled first, so a series or point out of range simply yields nulls. A point
  // that exists gets one new cell, shared by every item, and writes items[0] without looking at
  // count, which must then be at least 1.
  void PointItems(int32_t s, int32_t p, Cell** items, int32_t count) override {
    for (int32_t i = 0; i < count; i++) items[i] = nullptr;
    if (s < 0 || s >= int32_t(values.size()) || p < 0 || p >= int32_t(values[size_t(s)].size())) return;
    auto* c = new Cell;
    c->type = kCellNumber;
    c->value = values[size_t(s)][size_t(p)];
    cells.push_back(c);
    items[0] = c;
    for (int32_t i = 1; i < count; i++) items[i] = c;
  }
  // There is no range check here, unlike in PointItems: s must be below SeriesCount().
  int32_t ValueCount(int32_t s) override { return int32_t(values[size_t(s)].size()); }
  const XlsFont* Font(int32_t) override { return nullptr; }
  XlsPalette* Palette() override { return nullptr; }
  int32_t SeriesCount() override { return int32_t(values.size()); }
  Cell* NameItem(int32_t) override { return nullptr; }
  // Only counts the calls, which lets the validation test tell an evaluation from a rebuild.
  void EvaluateAll() override { ++evaluations; }
  NumFormat* NumberFormat(int32_t) override { return nullptr; }

  std::vector<std::vector<double>> values;
  std::vector<Cell*> cells;
  int32_t evaluations = 0;
};

// Builds a chart model without a chart shape around it. The parts have to exist before Reset gives
// them their starting state; with no source the model has no data, which is enough for tests of
// parts and scales.
struct Model {
  explicit Model(ChartDataSource* source = nullptr) {
    model.BuildParts();
    model.SetOwner(source);
    model.Reset();
  }
  ChartPlotArea* Plot() { return model.plotArea; }
  ChartModel model;
};

TEST(ChartModelTest, ResetState) {
  Model m;
  EXPECT_EQ(m.model.chartType, kChartColumn);
  EXPECT_EQ(m.model.legend->position, kLegendRight);
  EXPECT_EQ(m.model.legend->shown, 0);
  EXPECT_FALSE(m.model.title->IsPresent());
  EXPECT_EQ(m.model.title->part.format.fill.kind, kXlsBrushNone);
  EXPECT_EQ(m.model.title->part.format.line.style, kXlsPenNone);
  EXPECT_EQ(m.model.chartArea->colour, 0);
  EXPECT_EQ(m.model.chartArea->font, 0);
  // A colour or font of -1 means that the part takes the chart area's; the chart area itself
  // starts at 0, so the lookup ends there.
  EXPECT_EQ(m.model.title->part.colour, -1);
  EXPECT_EQ(m.model.legend->part.font, -1);
  EXPECT_EQ(m.model.legend->part.format.fill.automatic, 1);
  EXPECT_EQ(m.model.legend->width, 72);
  EXPECT_TRUE(m.model.AllPartsAutomatic());
  EXPECT_EQ(m.Plot()->ValueAxisCount(), 1);
  EXPECT_EQ(m.Plot()->gap, 100);
  EXPECT_EQ(m.Plot()->holeSize, 50);
  EXPECT_FALSE(m.Plot()->leaderLines.HasLine());
  // After a reset the category axis carries a category scale; a scatter chart gives it a value
  // scale instead, as ChartTypePredicates checks.
  ASSERT_NE(m.Plot()->categoryAxis->Categories(), nullptr);
}

TEST(ChartModelTest, LegendPositionCodes) {
  Model m;
  // Code 4 is still stored as given, while 5, 7 and -1 fall outside the range and become 3.
  const std::pair<int32_t, int16_t> cases[] = {{0, 0}, {2, 2}, {4, 4}, {5, 3}, {7, 3}, {-1, 3}};
  for (auto [code, want] : cases) {
    m.model.legend->SetPosition(code);
    EXPECT_EQ(m.model.legend->position, want) << code;
  }
  m.model.legend->SetPosition(kLegendTop);
  m.model.legend->part.position.SetRect(1, 2, 3, 4);
  // Showing the legend puts it back at the right and drops a rectangle set by hand, so a caller
  // that wants another place must set it after this call.
  m.model.legend->SetShown(true);
  EXPECT_EQ(m.model.legend->position, kLegendRight);
  EXPECT_FALSE(m.model.legend->part.position.HasRect());
}

TEST(ChartModelTest, PartTextFormatInherits) {
  Model m;
  m.model.chartArea->colour = 12;
  m.model.chartArea->font = 3;
  // The title's own colour and font are still -1, so both come from the chart area: 12 and 3.
  EXPECT_EQ(m.model.title->part.TextColor(), 12);
  EXPECT_EQ(m.model.title->part.TextFont(), 3);
  m.model.title->part.colour = 9;
  EXPECT_EQ(m.model.title->part.TextColor(), 9);
  // A chart area that inherits itself ends the chain.
  m.model.chartArea->colour = -1;
  // Legend and chart area are both -1 here. The chart area has no one further to ask, so the
  // answer is 0 and the lookup does not go round for ever.
  EXPECT_EQ(m.model.legend->part.TextColor(), 0);
  EXPECT_EQ(m.model.chartArea->TextColor(), 0);
}

TEST(ChartModelTest, TitleText) {
  Model m;
  EngineString a;
  StrFromCString(&a, "Sales");
  m.model.title->part.position.SetRect(10, 10, 100, 100);
  // A changed text drops the rectangle set by hand. That is why the rectangle is set again before
  // the second call, which passes the same text and must keep it.
  m.model.title->SetText(a);
  EXPECT_TRUE(m.model.title->IsPresent());
  EXPECT_FALSE(m.model.title->part.position.HasRect());
  m.model.title->part.position.SetRect(10, 10, 100, 100);
  m.model.title->SetText(a);  // the same text changes nothing
  EXPECT_TRUE(m.model.title->part.position.HasRect());
  EngineString empty;
  StrEmpty(&empty);
  // An empty text is how a title is removed. SetText leaves its argument to the caller, so both
  // strings are released below.
  m.model.title->SetText(empty);
  EXPECT_FALSE(m.model.title->IsPresent());
  StrRelease(&a);
  StrRelease(&empty);
}

TEST(ChartModelTest, ValidationCachesButEvaluatesEveryTime) {
  FixedSource source({{1, 2, 3}, {4, 5}});
  Model m(&source);
  EXPECT_EQ(m.model.Validate(nullptr), 1);
  EXPECT_EQ(source.evaluations, 1);
  EXPECT_EQ(m.Plot()->SeriesCount(), 2);
  EXPECT_EQ(m.Plot()->Series(0)->PointCount(), 3);
  EXPECT_DOUBLE_EQ(m.Plot()->Series(1)->Point(1)->Value(), 5);
  // With its values gone the source would report no series, so the 1 below can come only from the
  // stored answer. The cells stay alive in the source, and the points built earlier stay usable.
  source.values.clear();  // the clean model keeps its answer
  EXPECT_EQ(m.model.Validate(nullptr), 1);
  // The evaluation count still rises: the source is evaluated on every call, even when the series
  // are not rebuilt.
  EXPECT_EQ(source.evaluations, 2);
  m.model.MarkDirty();
  EXPECT_EQ(m.model.Validate(nullptr), 0);
}

TEST(ChartModelTest, ValidityLimits) {
  struct Case {
    size_t series, points;
    int32_t valid;
  };
  // The limits are 255 series and 32000 points, both still allowed. At the low end a chart needs
  // at least one series with a point, so three empty series are as invalid as none.
  const Case cases[] = {{1, 1, 1}, {255, 2, 1}, {256, 2, 0}, {1, 32000, 1}, {1, 32001, 0}, {3, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    FixedSource source(std::vector<std::vector<double>>(c.series, std::vector<double>(c.points, 1.0)));
    // A new model for every case, since Validate would otherwise return the answer stored for the
    // case before.
    Model m(&source);
    EXPECT_EQ(m.model.Validate(nullptr), c.valid) << c.series << " x " << c.points;
  }
}

TEST(ChartModelTest, DefaultCategoriesCountFromOne) {
  Model m;
  // Categories are numbered from 0 but hold values from 1, so index 4 holds 5. A negative index
  // gives null.
  Cell* c = m.model.DefaultCategory(4);
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c->value, 5);
  EXPECT_DOUBLE_EQ(m.model.DefaultCategory(0)->value, 1);
  EXPECT_EQ(m.model.DefaultCategory(-1), nullptr);
}

TEST(ChartModelTest, DefaultSeriesColoursRepeatAfter54) {
  EXPECT_EQ(ChartSeriesDefaultColor(0), 24);
  // The colours run up from 24 and reach 63 at index 39, since 24 + 39 = 63. Index 40 goes on from
  // 8, and after 54 entries index 54 starts again at 24.
  EXPECT_EQ(ChartSeriesDefaultColor(39), 63);
  EXPECT_EQ(ChartSeriesDefaultColor(40), 8);
  EXPECT_EQ(ChartSeriesDefaultColor(54), ChartSeriesDefaultColor(0));
}

TEST(ChartModelTest, ChartTypePredicates) {
  Model m;
  EXPECT_FALSE(ChartTypeHasAxes(kChartPie));
  EXPECT_TRUE(ChartTypeHasAxes(kChartBar));
  EXPECT_TRUE(ChartTypeIsXY(kChartBubble));
  EXPECT_FALSE(ChartTypeIsCategoryKind(kChartScatter));
  m.model.SetChartType(kChartLine, 0);
  EXPECT_TRUE(ChartTypeIsLineOrAreaNoBars(&m.model));
  m.Plot()->upDownBars = 1;
  // Up/down bars take the chart out of this predicate, but it still counts as a chart with lines.
  EXPECT_FALSE(ChartTypeIsLineOrAreaNoBars(&m.model));
  EXPECT_TRUE(ChartTypeHasLine(&m.model));
  m.model.SetChartType(kChartScatter, 0);
  // The change to scatter replaced the category scale, so a pointer from Categories() must not be
  // kept across a change of chart type.
  EXPECT_NE(m.Plot()->categoryAxis->Values(), nullptr);
}

// Scales

struct ScaleCase {
  double low, high;
  double minimum, maximum, major;
  int32_t divisions;
};

TEST(ValueScaleTest, AutomaticRanges) {
  // The range always takes in zero: -3 to -1 ends at 0, and 5 to 5 starts there. Divisions are the
  // span over the major unit, as in (0 + 3.5) / 0.5 = 7, and no case has more than 10.
  const ScaleCase cases[] = {
      {0, 97, 0, 120, 20, 6},
      {12, 87, 0, 100, 10, 10},
      {-3, -1, -3.5, 0, 0.5, 7},
      {5, 5, 0, 6, 1, 6},
  };
  for (const ScaleCase& c : cases) {
    Model m;
    ValueScale* s = m.Plot()->ValueAxisAt(0)->Values();
    ASSERT_NE(s, nullptr);
    // The data range has to be set first, because AutoRange works from it.
    s->SetDataRange(c.low, c.high);
    s->AutoRange(10);
    EXPECT_DOUBLE_EQ(s->minimum, c.minimum) << c.low << ".." << c.high;
    EXPECT_NEAR(s->maximum, c.maximum, 1e-9) << c.low << ".." << c.high;
    EXPECT_NEAR(s->majorUnit, c.major, 1e-12) << c.low << ".." << c.high;
    EXPECT_EQ(s->divisions, c.divisions) << c.low << ".." << c.high;
  }
}

TEST(ValueScaleTest, PercentStackedColumnsAreNotWidened) {
  Model m;
  m.Plot()->SetPercent(true);
  ValueScale* s = m.Plot()->ValueAxisAt(0)->Values();
  // A percent stack already ends at -1 and 1, its full extent, so the automatic range leaves those
  // limits where they are instead of adding room beyond them.
  s->SetDataRange(-1, 1);
  s->AutoRange(10);
  EXPECT_DOUBLE_EQ(s->minimum, -1);
  EXPECT_DOUBLE_EQ(s->maximum, 1);
  m.model.SetChartType(kChartScatter, 0);  // scatter charts widen even in percent mode
  s->AutoRange(10);
  EXPECT_LT(s->minimum, -1);
}

TEST(ValueScaleTest, LogarithmicAutomaticRange) {
  Model m;
  ValueScale* s = m.Plot()->ValueAxisAt(0)->Values();
  s->SetLogarithmic(true);
  s->SetDataRange(3, 4000);
  s->Compute();
  // On a logarithmic scale the limits are powers of ten. The smallest value, 3, lies above 10^0
  // and the largest, 4000, below 10^4, so the scale runs from 0 to 4 in four divisions.
  EXPECT_DOUBLE_EQ(s->minimum, 0);
  EXPECT_DOUBLE_EQ(s->maximum, 4);
  EXPECT_EQ(s->divisions, 4);
  EXPECT_EQ(s->minorDivisions, 10);
  ASSERT_EQ(s->Count(), 5);
  // Labels hold the real value and not the exponent: label 2 is 10^2 = 100. Fraction also takes a
  // real value, and 100 lies 2 / 4 = 0.5 of the way along.
  EXPECT_DOUBLE_EQ(s->LabelCellAt(2)->value, 100);
  EXPECT_NEAR(s->Fraction(100), 0.5, 1e-9);
}

TEST(ValueScaleTest, LabelsAndMinorTicks) {
  Model m;
  ValueAxis* axis = m.Plot()->ValueAxisAt(0);
  ValueScale* s = axis->Values();
  s->SetDataRange(12, 87);
  axis->minorTicks.kind = kTickOutside;
  s->Compute();
  // There is one more label than there are divisions: 0 to 100 in steps of 10 has 10 divisions and
  // 11 labels.
  ASSERT_EQ(s->Count(), 11);
  EXPECT_DOUBLE_EQ(s->LabelCellAt(10)->value, 100);
  // Only ticks between the major ones are counted: with a minor step of 2 that is 2, 4, 6 and 8 in
  // the first division, four in each of the ten. Tick 0 is therefore at 2 and not at 0.
  EXPECT_EQ(s->MinorTickCount(), 10 * 4);
  EXPECT_DOUBLE_EQ(s->MinorTickAt(0), 2);
  // With automatic off, Compute keeps the limits given here instead of widening the data range 12
  // to 87 to 0 to 100. The major unit follows from them: 50 / 5 = 10, with 6 labels.
  s->SetAutomatic(false);
  s->SetMinimum(0);
  s->SetMaximum(50);
  s->SetDivisionCount(5);
  s->Compute();
  EXPECT_DOUBLE_EQ(s->majorUnit, 10);
  EXPECT_EQ(s->Count(), 6);
}

// Stands in for measuring text: every label is 30 pixels, so the interval depends only on the axis
// length.
int32_t ThirtyPixels(void*, const AxisScale*) { return 30; }

TEST(CategoryScaleTest, LabelIntervalFitsTheAxis) {
  Model m;
  CategoryScale* s = m.Plot()->categoryAxis->Categories();
  ASSERT_NE(s, nullptr);
  std::vector<Cell> cells(100);
  s->items.Grow(100);
  for (int32_t i = 0; i < 100; i++) s->items.Set(i, &cells[size_t(i)]);
  // 300 pixels hold 300 / 30 = 10 labels, so of 100 categories every tenth is labelled. At 3000
  // pixels all 100 fit and the interval is 1.
  EXPECT_EQ(s->Fit(300, ThirtyPixels, nullptr), 10);
  EXPECT_EQ(s->Fit(3000, ThirtyPixels, nullptr), 1);
  // The scale's list points into the local vector, which is destroyed before the model, so the
  // list is emptied while the cells still exist.
  s->items.Free();
}

TEST(ChartFormatTest, DefaultPlacement) {
  // The flag moves a column's label to the centre, but a pie's label stays at the outside end even
  // with it set.
  EXPECT_EQ(ChartDefaultPlacement(kChartColumn, true), kPlaceCentre);
  EXPECT_EQ(ChartDefaultPlacement(kChartBar, false), kPlaceOutsideEnd);
  EXPECT_EQ(ChartDefaultPlacement(kChartPie, true), kPlaceOutsideEnd);
  EXPECT_EQ(ChartDefaultPlacement(kChartDoughnut, false), kPlaceOutsideEnd);
  EXPECT_EQ(ChartDefaultPlacement(kChartLine, false), kPlaceRight);
  EXPECT_EQ(ChartDefaultPlacement(kChartScatter, true), kPlaceRight);
}

// Plot area

TEST(ChartPlotAreaTest, StackedSumsAndExtremes) {
  FixedSource source({{3, -2}, {4, -5}});
  Model m(&source);
  ASSERT_EQ(m.model.Validate(nullptr), 1);
  m.Plot()->SetStacked(true);
  // Positive and negative values are summed apart: point 0 gives 3 + 4 = 7 and point 1 gives -2 -
  // 5 = -7.
  EXPECT_DOUBLE_EQ(m.Plot()->StackSum(0, 0, true), 7);
  EXPECT_DOUBLE_EQ(m.Plot()->StackSum(0, 1, false), -7);
  EXPECT_DOUBLE_EQ(m.Plot()->StackedExtreme(0, true), 7);
  EXPECT_DOUBLE_EQ(m.Plot()->StackedExtreme(0, false), -7);
  m.Plot()->SetPercent(true);
  // In percent mode the sums are taken as shares of their point's total, so 7 / 7 and -7 / 7
  // become the extremes 1 and -1.
  EXPECT_DOUBLE_EQ(m.Plot()->StackedExtreme(0, true), 1.0);
  EXPECT_DOUBLE_EQ(m.Plot()->StackedExtreme(0, false), -1.0);
  // Percent goes off again so that StackAt gives plain values and not shares.
  m.Plot()->SetPercent(false);
  double out[2];
  ChartSeries* b = m.Plot()->Series(1);
  // StackAt writes where the series' piece starts and where it ends. The second series starts on
  // top of the first one's 3 and adds its own 4, giving 3 to 7.
  b->StackAt(0, true, out, 2);
  EXPECT_DOUBLE_EQ(out[0], 3);
  EXPECT_DOUBLE_EQ(out[1], 7);
  b->StackAt(1, true, out, 2);
  EXPECT_DOUBLE_EQ(out[0], -2);
  EXPECT_DOUBLE_EQ(out[1], -7);
}

TEST(ChartPlotAreaTest, StackAtOppositeSigns) {
  FixedSource source({{3}, {-5}});
  Model m(&source);
  ASSERT_EQ(m.model.Validate(nullptr), 1);
  m.Plot()->SetStacked(true);
  double out[2];
  // With the flag true only values of the same sign are stacked. The 3 below has the other sign,
  // so the -5 starts from 0.
  m.Plot()->Series(1)->StackAt(0, true, out, 2);
  EXPECT_DOUBLE_EQ(out[0], 0);
  EXPECT_DOUBLE_EQ(out[1], -5);
  // With the flag false the values form a running total whatever their sign: the piece starts at 3
  // and ends at 3 - 5 = -2.
  m.Plot()->Series(1)->StackAt(0, false, out, 2);
  EXPECT_DOUBLE_EQ(out[0], 3);
  EXPECT_DOUBLE_EQ(out[1], -2);
}

TEST(ChartPlotAreaTest, PercentOverAllZeroPointStaysFinite) {
  // Both series are 0 at the first point, so its total is 0 and a plain share would be 0 / 0,
  // which is not a number. The second point, 2 + 3, gives the extreme of 1.
  FixedSource source({{0, 2}, {0, 3}});
  Model m(&source);
  // Percent is set before Validate so that the scale checked below is worked out in percent mode.
  m.Plot()->SetPercent(true);
  ASSERT_EQ(m.model.Validate(nullptr), 1);
  double high = m.Plot()->StackedExtreme(0, true), low = m.Plot()->StackedExtreme(0, false);
  EXPECT_TRUE(std::isfinite(high));
  EXPECT_TRUE(std::isfinite(low));
  EXPECT_DOUBLE_EQ(high, 1.0);
  ValueScale* s = m.Plot()->ValueAxisAt(0)->Values();
  EXPECT_TRUE(std::isfinite(s->minimum) && std::isfinite(s->maximum));
  EXPECT_GE(s->divisions, 1);
}

TEST(ChartPlotAreaTest, FewerValueAxesMoveSeriesToGroupZero) {
  FixedSource source({{1}, {2}});
  Model m(&source);
  ASSERT_EQ(m.model.Validate(nullptr), 1);
  // Moving a series to group 1 is enough to add a second value axis.
  m.Plot()->Series(1)->SetAxisGroup(1);
  EXPECT_EQ(m.Plot()->ValueAxisCount(), 2);
  // Dropping to one axis has to bring the series back to group 0, or it would refer to an axis
  // that is gone.
  m.Plot()->SetValueAxisCount(1);
  EXPECT_EQ(m.Plot()->Series(1)->axisGroup, 0);
  EXPECT_EQ(m.Plot()->ValueAxisCount(), 1);
}

TEST(ChartPlotAreaTest, DefaultMarkers) {
  // The types repeat after nine, so series 9 has the same marker as series 0.
  const std::pair<int32_t, int32_t> cases[] = {{0, kMarkerDiamond}, {1, kMarkerSquare}, {9, kMarkerDiamond},
                                               {5, kMarkerCircle}};
  for (auto [n, type] : cases) EXPECT_EQ(ChartMarker::DefaultType(n), type) << n;
  ChartMarker m;
  m.SetDefault(3);  // an X has no interior
  EXPECT_EQ(m.type, kMarkerX);
  EXPECT_EQ(m.interior, -1);
  EXPECT_EQ(m.border, ChartSeriesDefaultColor(3));
}

TEST(ChartPlotAreaTest, CombinationKeepsGroupSeriesTypes) {
  Model m;
  ChartPlotArea* plot = m.Plot();
  ChartSeries* area = plot->MakeSeries(0);
  ChartSeries* pie = plot->MakeSeries(1);
  plot->Place(area, 0);
  plot->SetOrdered(area, 0);
  plot->Place(pie, 1);
  plot->SetOrdered(pie, 1);
  // This gives both series the area type, which the change to a combination chart must then leave
  // alone. The series named pie is an area at this point too.
  m.model.SetChartType(kChartArea, 0);
  EXPECT_EQ(area->seriesType, kChartArea);
  m.model.SetChartType(kChartCombination, 1);
  EXPECT_EQ(area->seriesType, kChartArea);
  pie->SetSeriesType(kChartPie);  // outside 0..3: not stored
  EXPECT_EQ(pie->seriesType, kChartArea);
  pie->SetSeriesType(0);
  // Zero is inside the range, so this time the type is stored.
  EXPECT_EQ(pie->seriesType, 0);
}

TEST(ChartPlotAreaTest, PercentLabelOnColumnsShowsTheValue) {
  FixedSource source({{2, 6}});
  Model m(&source);
  ASSERT_EQ(m.model.Validate(nullptr), 1);
  ChartSeries* s = m.Plot()->Series(0);
  s->label.kind = kLabelPercent;
  s->label.formatLinked = 0;
  EngineString text;
  StrEmpty(&text);
  // Asking for the text also changes the label: on a column chart a percent label becomes a value
  // label and its number format is linked again.
  s->Point(1)->LabelText(&text);
  EXPECT_STREQ(StrNarrow(&text), "6");
  EXPECT_EQ(s->label.kind, kLabelValue);
  EXPECT_EQ(s->label.formatLinked, 1);
  m.model.SetChartType(kChartPie, 0);
  // The call above turned the kind into a value label, so it has to be set again. On a pie the
  // share is worked out from the whole series: 6 / (2 + 6) = 0.75.
  s->label.kind = kLabelPercent;
  s->Point(1)->LabelText(&text);
  EXPECT_STREQ(StrNarrow(&text), "0.75");
  StrRelease(&text);
}

TEST(ChartPlotAreaTest, ExplosionIsClamped) {
  Model m;
  ChartSeries* s = m.Plot()->MakeSeries(0);
  s->SetExplosion(120);
  // The range is 0 to 80, so 120 is cut to 80 and -4 is raised to 0.
  EXPECT_EQ(s->explosion, 80);
  s->SetExplosion(-4);
  EXPECT_EQ(s->explosion, 0);
  // MakeSeries does not put the series into the plot area. This one is never placed, so the test
  // deletes it; placed series are left to the plot area.
  delete s;
}

TEST(ChartPlotAreaTest, RenumberRemovesEmptySlots) {
  Model m;
  ChartPlotArea* plot = m.Plot();
  ChartSeries* a = plot->MakeSeries(2);
  ChartSeries* b = plot->MakeSeries(5);
  plot->Place(a, 2);
  plot->SetOrdered(a, 0);
  plot->Place(b, 5);
  plot->SetOrdered(b, 1);
  // Slot 2 holds a already, so the new series lands in slot 3 and is fetched from there for its
  // place in the order.
  plot->Place(plot->MakeSeries(2), 2);  // slot 2 is taken: the next free one
  plot->SetOrdered(plot->Series(3), 2);
  // The count is the highest slot in use plus one, empty slots included: 5 + 1 = 6.
  EXPECT_EQ(plot->SeriesCount(), 6);
  // The series in slots 2, 3 and 5 close up to 0, 1 and 2 in the same order, and their stored
  // indexes change with them.
  plot->Renumber();
  ASSERT_EQ(plot->SeriesCount(), 3);
  EXPECT_EQ(plot->Series(0), a);
  EXPECT_EQ(a->index, 0);
  EXPECT_EQ(b->index, 2);
}

}  // namespace

namespace {

TEST(ChartReferenceTest, TokensWithoutASheetGiveTheErrorKind) {
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  XlsDocument* docs[] = {nullptr, &doc};
  for (XlsDocument* d : docs) {
    ChartArea3d area;
    area.sheets.document = d;
    // Sheet 5 lies beyond a document that has only been initialised. With no document even sheet 0
    // cannot be resolved. Both give the error kind and an empty reference.
    area.sheets.firstSheet = area.sheets.lastSheet = int16_t(d ? 5 : 0);  // past the sheet count, or no workbook
    ChartDataRef result;
    area.Evaluate(d, &result);
    EXPECT_EQ(result.type, kCellError);
    EXPECT_DOUBLE_EQ(result.value, kRefErrorValue);
    EXPECT_EQ(result.Count(), 0);
  }
  ChartRef3d cell;
  cell.sheets.document = &doc;
  // A negative first sheet is an error even though the last one is 0.
  cell.sheets.firstSheet = -1;
  cell.sheets.lastSheet = 0;
  ChartDataRef result;
  cell.Evaluate(&doc, &result);
  EXPECT_EQ(result.type, kCellError);
  ChartArea3d several;
  several.sheets.document = &doc;
  several.sheets.firstSheet = 0;
  several.sheets.lastSheet = 2;
  several.lastRow = 4;
  // Differing first and last sheets give the multi-sheet kind even though this document has opened
  // no workbook. Such a result holds no cells, so its count is 0 and its items are null. It also
  // replaces the error kind left in result by the call before.
  several.Evaluate(&doc, &result);
  EXPECT_EQ(result.type, kRefMultiSheet);
  EXPECT_EQ(result.Count(), 0);
  EXPECT_EQ(result.Item(0), nullptr);
  XlsDocumentDestroy(&doc);
}

TEST(ChartReferenceTest, DefaultNamesFollowTheSlot) {
  ChartShape shape(nullptr);
  shape.CreateModel();
  ChartSeriesData* first = shape.NewSeriesData();
  ChartSeriesData* third = shape.NewSeriesData();
  shape.StoreSeriesData(first, 0);
  // Slot 1 is left empty on purpose: EvaluateAll has to pass over the gap, and the name must come
  // from the slot (2 + 1 = 3) and not from how many series there are.
  shape.StoreSeriesData(third, 2);
  shape.EvaluateAll();
  EngineString name;
  StrEmpty(&name);
  first->DefaultName(&name);
  EXPECT_STREQ(StrNarrow(&name), "Series1");
  third->DefaultName(&name);
  EXPECT_STREQ(StrNarrow(&name), "Series3");
  Cell* item = shape.NameItem(2);
  ASSERT_NE(item, nullptr);
  // A series without a name still gives a name item, a string cell, so callers need no special
  // case for it.
  EXPECT_EQ(item->type, kCellString);
  EXPECT_EQ(shape.ValueCount(2), 0);
  StrRelease(&name);
}

TEST(ChartReferenceTest, LiteralListsKeepTheirCells) {
  ChartDataRef r;
  EngineString a, b;
  StrFromCString(&a, "1.5");
  StrFromCString(&b, "-2");
  // The text is turned into a number cell that the reference keeps, so asking for item 0 twice
  // gives the same pointer.
  r.AppendLiteral(a);
  r.AppendLiteral(b);
  EXPECT_EQ(r.Count(), 2);
  Cell* first = r.Item(0);
  ASSERT_NE(first, nullptr);
  EXPECT_DOUBLE_EQ(first->value, 1.5);
  EXPECT_DOUBLE_EQ(r.Item(1)->value, -2);
  EXPECT_EQ(r.Item(0), first);
  EXPECT_EQ(r.Item(2), nullptr);
  EngineString ref;
  StrFromCString(&ref, "Sheet1!$B$2:$C$7");
  r.ParseRefText(ref);
  // Columns and rows are stored from zero: B and C become 1 and 2, rows 2 and 7 become 1 and 6.
  EXPECT_EQ(r.firstColumn, 1);
  EXPECT_EQ(r.lastColumn, 2);
  EXPECT_EQ(r.firstRow, 1);
  EXPECT_EQ(r.lastRow, 6);
  StrRelease(&a);
  StrRelease(&b);
  StrRelease(&ref);
}

TEST(XlsObjListTest, SlotsAndOwnership) {
  XlsObjList list;
  EXPECT_EQ(list.Find(nullptr), -1);
  xlsObj* objects[5];
  for (auto& o : objects) {
    o = new xlsObj;
    list.Add(o);
  }
  list.Add(objects[1]);  // the same object twice: Find gives the first
  EXPECT_EQ(list.Find(objects[1]), 1);
  // Takes the second entry for objects[1] off again without deleting the object. Resize(1) deletes
  // slot 1 later, and the object must be listed only once by then.
  list.items.Truncate(5);
  // The range is cut at the end of the list. Cleared slots stay as nulls, so the count is still 5.
  list.ClearRange(2, 10);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Get(2), nullptr);
  EXPECT_EQ(list.Get(4), nullptr);
  EXPECT_EQ(list.Get(1), objects[1]);
  list.RemoveAt(5);  // the count: nothing
  EXPECT_EQ(list.Count(), 5);
  // Unlike ClearRange, this takes the slot itself out and the count falls to 4.
  list.RemoveAt(4);
  EXPECT_EQ(list.Count(), 4);
  // Growing adds null slots. A null from Get can thus mean an empty slot, like 6, or an index past
  // the end, like 7.
  list.Resize(7);
  EXPECT_EQ(list.Count(), 7);
  EXPECT_EQ(list.Get(6), nullptr);
  EXPECT_EQ(list.Get(7), nullptr);
  list.Resize(1);  // deletes slot 1
  EXPECT_EQ(list.Count(), 1);
  xlsObj* kept = objects[0];
  {
    XlsObjList other;
    other.Add(kept);
  }  // destroying a list deletes none of its objects
  EXPECT_EQ(list.Get(0), kept);
  // Destroying the list would leave the last object behind, so it is removed here first.
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace

namespace {

// A chart whose points would fill half the engine heap is not drawn.
TEST(ChartModelTest, PointsStayWithinTheHeap) {
  int64_t budget = ChartModel::PointBudget();
  ASSERT_GT(budget, 32000);  // one full series always fits the default heap
  // One series more than the whole ones that fit, so the total is always above the budget: a
  // budget of 100000 would give 3 + 1 = 4 series, or 128000 points.
  auto series = size_t(budget / 32000 + 1);
  // Both the series count and the 32000 points stay within the ordinary limits, so the refusal
  // below can come only from the budget.
  ASSERT_LE(series, 255u);
  FixedSource big(std::vector<std::vector<double>>(series, std::vector<double>(32000, 1.0)));
  Model m(&big);
  EXPECT_EQ(m.model.Validate(nullptr), 0);
  // A refused chart is left with no series, not with part of them.
  EXPECT_EQ(m.Plot()->SeriesCount(), 0);
}

}  // namespace

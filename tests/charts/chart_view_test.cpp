// The chart view on models built in the test: layout of plot, title and
// legend, the renderer of each chart type, axis groups, bars, lines,
// wedges, labels and legend entries, the order of the drawing passes, and
// models that cannot or should not be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "chart_view_support.h"
#include "charts/view/axis_group.h"
#include "charts/view/chart_renderer.h"
#include "charts/view/part_views.h"
#include "charts/view/pie_renderers.h"
#include "charts/view/series_renderer.h"

namespace {

void SetTitle(ChartModel* model, const char* text) {
  EngineString s;
  StrFromCString(&s, text);
  model->title->SetText(s);
  StrRelease(&s);
}

// Null when there is no renderer or it is not one with axes, since dynamic_cast passes a null
// pointer through.
AxisChartRenderer* Axes(ChartView* view) { return dynamic_cast<AxisChartRenderer*>(view->renderer.get()); }

// The 400 by 300 view keeps a margin of 10 on each side, which leaves 380 by 280. The legend takes
// its own width and a further gap of 10 from the plot's width, and nothing from its height.
TEST(ChartViewLayoutTest, RightLegendWithoutTitle) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 2, 3}, {2, 3, 4}};
  c.model.legend->SetShown(true);
  ChartView* v = c.Draw();
  ASSERT_TRUE(v->legendView);
  EXPECT_FALSE(v->titleView);
  int32_t legendWidth = v->legendView->box.width;
  EXPECT_GT(legendWidth, 0);
  EXPECT_EQ(v->plot.x, 10);
  EXPECT_EQ(v->plot.y, 10);
  EXPECT_EQ(v->plot.width, 380 - legendWidth - 10);
  EXPECT_EQ(v->plot.height, 280);
  // The legend stands at the right margin, centred on the plot.
  EXPECT_EQ(v->legendView->box.Right(), 390);
  EXPECT_EQ(v->legendView->box.y, 10 + (280 - v->legendView->box.height) / 2);
}

// The plot starts after the margin of 10, the title of 40 and a gap of 10, at 60. Its bottom stays
// at 290, so the height falls from 280 to 230.
TEST(ChartViewLayoutTest, TitleMovesThePlotDown) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 2, 3}};
  SetTitle(&c.model, "Sales");
  ChartView* v = c.Draw(400, 300, 30);  // 30 of text and the 10-pixel margin: 40
  ASSERT_TRUE(v->titleView);
  EXPECT_EQ(v->titleView->box.height, 40);
  EXPECT_EQ(v->titleView->box.y, 10);
  EXPECT_EQ(v->titleView->box.x, (400 - v->titleView->box.width) / 2);
  EXPECT_EQ(v->plot.y, 60);
  EXPECT_EQ(v->plot.height, 280 - 50);
}

TEST(ChartViewLayoutTest, LegendPositions) {
  struct Case {
    int32_t code;
    bool vertical;
  } cases[] = {{kLegendBottom, false}, {kLegendTop, false}, {kLegendLeft, true}, {kLegendCorner, true}, {7, true}};
  for (const Case& k : cases) {
    BuiltChart c(kChartLine);
    c.source.values = {{1, 2}, {3, 4}, {5, 6}};
    c.model.legend->SetShown(true);
    c.model.legend->SetPosition(k.code);
    ChartView* v = c.Draw();
    const ChartBox& l = v->legendView->box;
    const ChartBox& p = v->plot;
    // Two boxes overlap when they do so in both directions. The comparisons are strict, so boxes
    // that only share an edge count as apart.
    bool overlaps = l.x < p.Right() && p.x < l.Right() && l.y < p.Bottom() && p.y < l.Bottom();
    EXPECT_FALSE(overlaps) << k.code;
    if (k.code == kLegendBottom) {
      EXPECT_EQ(l.Bottom(), 290);
    }
    if (k.code == kLegendTop) {
      EXPECT_EQ(l.y, 10);
    }
    if (k.code == kLegendLeft) {
      EXPECT_EQ(l.x, 10);
    }
    if (k.code == 7) {
      EXPECT_EQ(l.Right(), 390);  // not docked: the right
    }
    if (!k.vertical) {
      EXPECT_EQ(l.height, 16);    // three entries in one row
    }
  }
}

// The stored rectangle is in 4000ths of the view, and the automatic layout has to be off for it to
// count. Across, 400 * 400 / 4000 is 40; down, 500 * 300 / 4000 is 37.5, which rounds to 38. The
// size follows in the same way: 300 by 225.
TEST(ChartViewLayoutTest, StoredPlotRectangle) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 2, 3}};
  c.model.SetPartsAutomatic(false);
  c.model.plotArea->position.SetRect(400, 500, 3000, 3000);
  ChartView* v = c.Draw();
  EXPECT_EQ(v->plot.x, 40);
  EXPECT_EQ(v->plot.y, 38);
  EXPECT_EQ(v->plot.width, 300);
  EXPECT_EQ(v->plot.height, 225);
}

// The model keeps its size in points with 16 fraction bits: 96 pixels at 96 to the inch are 72
// points, stored as 72 * 65536.
TEST(ChartViewLayoutTest, ModelSizeFollowsTheView) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1}};
  c.Draw(96, 48);
  EXPECT_EQ(c.model.width, 72 * 65536);
  EXPECT_EQ(c.model.height, 36 * 65536);
}

TEST(ChartViewTest, InvalidModelShowsTheMessage) {
  struct Case {
    std::vector<std::vector<double>> values;
  } cases[] = {{{}}, {{{}}}, {{{}, {}}}};
  for (const Case& k : cases) {
    BuiltChart c(kChartColumn);
    c.source.values = k.values;
    c.Draw();
    ASSERT_FALSE(c.dc.ops.empty());
    const DrawOp& fill = c.dc.ops.front();
    EXPECT_EQ(fill.kind, 'R');
    EXPECT_EQ(fill.brushKind, kXlsBrushSolid);
    EXPECT_EQ(fill.fore, 1);
    EXPECT_EQ(fill.w, 400);
    EXPECT_EQ(fill.h, 300);
    // The runs are joined before the comparison, so the message may be drawn in one piece or in
    // several.
    std::u16string text;
    for (const DrawOp& o : c.dc.ops)
      if (o.kind == 'T') text += o.text;
    EXPECT_EQ(text, u"Invalid Data");
  }
}

// 256 series of one value each are refused, and so is a single series of 32001 values. The second
// check accepts either outcome of the refusal: no renderer, or a renderer without series.
TEST(ChartViewTest, TooManySeriesOrValuesAreInvalid) {
  BuiltChart many(kChartColumn);
  many.source.values.assign(256, std::vector<double>{1});
  many.Draw();
  ASSERT_EQ(many.dc.Count('T'), 1);
  EXPECT_EQ(many.dc.ops.back().text, u"Invalid Data");
  BuiltChart longest(kChartLine);
  longest.source.values = {std::vector<double>(32001, 1.0)};
  longest.Draw();
  EXPECT_FALSE(longest.view->renderer && longest.view->renderer->SeriesRendererCount() > 0);
}

TEST(ChartRendererTest, RendererTable) {
  struct Case {
    int32_t type;
    bool made;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true},
               {6, true}, {7, true}, {8, true}, {9, true}, {10, false}, {-1, false}};
  for (const Case& k : cases) {
    // The view is null, so this covers creation and the reported type only; nothing is laid out or
    // drawn. The codes on either side of 0 to 9 give no renderer.
    std::unique_ptr<ChartRenderer> r = ChartRendererCreate(k.type, nullptr);
    EXPECT_EQ(r != nullptr, k.made) << k.type;
    if (r) {
      EXPECT_EQ(r->ChartType(), k.type);
    }
  }
}

TEST(ChartRendererTest, TypeTenDrawsNoPlot) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 2}};
  // The field is written directly, without SetChartType, and the view has to cope with a type for
  // which ChartRendererCreate returns null.
  c.model.chartType = 10;
  ChartView* v = c.Draw();
  EXPECT_FALSE(v->renderer);
  EXPECT_EQ(c.dc.Count('R'), 1);  // the chart-area frame only
}

TEST(ChartRendererTest, RendererFollowsTheChartType) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 2}};
  ChartView* v = c.Draw();
  ChartRenderer* first = v->renderer.get();
  v->MakeRenderer();
  // While the type is unchanged, MakeRenderer keeps the existing object. After the change below
  // only the type is compared: the old renderer may be gone and its address used again, so unequal
  // pointers could not be relied on.
  EXPECT_EQ(v->renderer.get(), first);
  c.model.SetChartType(kChartBar, 0);
  v->MakeRenderer();
  ASSERT_TRUE(v->renderer);
  EXPECT_EQ(v->renderer->ChartType(), kChartBar);
}

TEST(ChartRendererTest, ValueAxesMakeAxisGroups) {
  struct Case {
    int32_t axes, groups;
    // The second value axis joins the first group as its third view; the third axis opens a group
    // of its own. Three axes therefore make two groups, and only the first has a third view.
    bool third;
  } cases[] = {{1, 1, false}, {2, 1, true}, {3, 2, true}};
  for (const Case& k : cases) {
    BuiltChart c(kChartColumn);
    c.source.values = {{1, 2}};
    c.model.plotArea->SetValueAxisCount(k.axes);
    ChartView* v = c.Draw();
    AxisChartRenderer* a = Axes(v);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->AxisGroupCount(), k.groups) << k.axes;
    EXPECT_EQ(a->AxisGroupAt(0)->thirdView != nullptr, k.third) << k.axes;
    for (int32_t g = 1; g < a->AxisGroupCount(); g++) EXPECT_FALSE(a->AxisGroupAt(g)->thirdView);
  }
}

// The plot height is shared out by weight: 400 pixels at 1 to 3 give bands of 100 and 300, the
// second starting where the first ends. The weights sit on axes 0 and 2 because axis 1 belongs to
// the first group.
TEST(ChartRendererTest, AxisWeightsCutTheBands) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 2}};
  c.model.plotArea->SetValueAxisCount(3);
  c.model.plotArea->ValueAxisAt(0)->weight = 1;
  c.model.plotArea->ValueAxisAt(2)->weight = 3;
  c.model.SetPartsAutomatic(false);
  // 4000 by 4000 is the whole view, which makes the plot exactly 400 high and the bands free of
  // rounding.
  c.model.plotArea->position.SetRect(0, 0, 4000, 4000);
  ChartView* v = c.Draw(400, 400);
  AxisChartRenderer* a = Axes(v);
  ASSERT_EQ(a->AxisGroupCount(), 2);
  ASSERT_EQ(v->plot.height, 400);
  EXPECT_EQ(a->AxisGroupAt(0)->box.height, 100);
  EXPECT_EQ(a->AxisGroupAt(1)->box.height, 300);
  EXPECT_EQ(a->AxisGroupAt(1)->box.y, a->AxisGroupAt(0)->box.Bottom());
}

// The index of the first recorded operation matching the test, or -1.
template <typename F>
int32_t FirstOp(const RecordingContext& dc, F match) {
  for (size_t i = 0; i < dc.ops.size(); i++)
    if (match(dc.ops[i])) return int32_t(i);
  return -1;
}

// Each layer gets a colour or a text of its own, so the first operation that carries it gives the
// layer's place in the drawing order. The indexes, listed from the bottom layer to the top one,
// must then be in ascending order.
TEST(ChartRendererTest, DrawingPassesInOrder) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 2, 3}, {2, 3, 4}};
  c.source.names = {"North", "South"};
  c.source.categories = {"Jan", "Feb", "Mar"};
  SetTitle(&c.model, "Heading");
  c.model.legend->SetShown(true);
  c.model.chartArea->format.fill.Set(kXlsBrushSolid, 40, 0, 0);
  c.model.plotArea->frame.fill.Set(kXlsBrushSolid, 41, 0, 0);
  c.model.plotArea->leaderLines.SetVisible(true);
  c.model.plotArea->leaderLines.pen.Set(1, 42, 15, 0);
  EngineString own;
  StrFromCString(&own, "lbl");
  // SeriesAt makes the model take its series, so the source is filled before this. The label text
  // set here is what the search for "lbl" finds later.
  c.SeriesAt(0)->label.SetText(own);
  StrRelease(&own);
  c.model.legend->part.format.fill.Set(kXlsBrushSolid, 43, 0, 0);
  c.Draw();
  const RecordingContext& dc = c.dc;
  int32_t area = FirstOp(dc, [](const DrawOp& o) { return o.kind == 'R' && o.fore == 40; });
  int32_t back = FirstOp(dc, [](const DrawOp& o) { return o.kind == 'R' && o.fore == 41; });
  // The legend key of this series has the same colour, but the legend is drawn later, so the first
  // match is a bar.
  int32_t series = FirstOp(dc, [](const DrawOp& o) { return o.kind == 'R' && o.fore == ChartSeriesDefaultColor(0); });
  int32_t front = FirstOp(dc, [](const DrawOp& o) { return o.kind == 'T' && o.text == u"Jan"; });
  int32_t leader = FirstOp(dc, [](const DrawOp& o) { return o.kind == 'L' && o.penColour == 42; });
  int32_t label = FirstOp(dc, [](const DrawOp& o) { return o.kind == 'T' && o.text == u"lbl"; });
  int32_t title = FirstOp(dc, [](const DrawOp& o) { return o.kind == 'T' && o.text == u"Heading"; });
  int32_t legend = FirstOp(dc, [](const DrawOp& o) { return o.kind == 'R' && o.fore == 43; });
  int32_t entry = FirstOp(dc, [](const DrawOp& o) { return o.kind == 'T' && o.text == u"South"; });
  std::vector<int32_t> order = {area, back, series, front, leader, label, title, legend, entry};
  // A layer that was not found has index -1. At the head of the list that would still count as
  // sorted, so presence is checked separately.
  for (int32_t i : order) EXPECT_GE(i, 0);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << area << " " << back << " " << series << " " << front
                                                          << " " << leader << " " << label << " " << title << " "
                                                          << legend << " " << entry;
  // The value labels come after every bar of both series (the legend keys come later).
  int32_t lastBar = -1;
  // Stopping at the title keeps the legend keys out, which repeat the series colour after it. The
  // label belongs to the first series, yet it must follow the last bar of the second.
  for (size_t i = 0; i < size_t(title); i++)
    if (dc.ops[i].kind == 'R' && dc.ops[i].fore == ChartSeriesDefaultColor(1)) lastBar = int32_t(i);
  EXPECT_LT(lastBar, label);
}

// Null for a chart without axes or without groups; the callers here use charts that have both.
AxisGroup* FirstGroup(ChartView* v) {
  AxisChartRenderer* a = Axes(v);
  return a && a->AxisGroupCount() ? a->AxisGroupAt(0) : nullptr;
}

// The axis ends are overwritten after the layout, so the bands do not depend on the label widths:
// 300 pixels over ten categories give 30 each. Band 3 starts at 110 and has its centre at 125.
TEST(AxisViewTest, TenCategoryBands) {
  BuiltChart c(kChartColumn);
  c.source.values = {std::vector<double>(10, 1.0)};
  ChartView* v = c.Draw();
  AxisView* cat = FirstGroup(v)->categoryView.get();
  ASSERT_EQ(cat->DivisionCount(), 10);
  cat->x1 = 20;
  cat->x2 = 320;
  for (int32_t i = 0; i < 10; i++) {
    EXPECT_EQ(cat->CategoryPos(i), 20 + 30 * i);
    EXPECT_EQ(cat->BandWidth(i), 30);
    EXPECT_EQ(cat->BandCentre(i), 20 + 15 + 30 * i);
  }
}

// Crossing at the maximum puts the category axis at the top, where the largest value stands.
// Reversing the scale moves the maximum to the bottom, and the category axis goes with it.
TEST(AxisViewTest, CrossingAtMaximumPutsCategoriesOnTop) {
  struct Case {
    bool atMax, reversed, categoriesOnTop;
  } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const Case& k : cases) {
    BuiltChart c(kChartColumn);
    c.source.values = {{1, 2, 3}};
    ValueScale* scale = c.model.plotArea->ValueAxisAt(0)->Values();
    ASSERT_TRUE(scale);
    scale->SetCrossesAtMax(k.atMax);
    scale->SetReversed(k.reversed);
    ChartView* v = c.Draw();
    AxisGroup* g = FirstGroup(v);
    AxisView* cat = g->categoryView.get();
    AxisView* val = g->valueView.get();
    // Either end of the value axis may be the upper one, depending on the direction of the scale.
    // Since y grows downwards, the smaller one is the top.
    int32_t top = std::min(val->y1, val->y2), bottom = std::max(val->y1, val->y2);
    EXPECT_EQ(cat->y1, k.categoriesOnTop ? top : bottom) << k.atMax << k.reversed;
    EXPECT_EQ(cat->farSide, k.categoriesOnTop);
    // The value labels stay at the left of the plot.
    ASSERT_FALSE(val->labelBoxes.empty());
    // The value labels lie left of the category axis in all three cases, so neither setting moves
    // them to the other side.
    EXPECT_LT(val->labelBoxes[0].Right(), cat->x1);
  }
}

TEST(AxisViewTest, LineObjectsNeedLineSeries) {
  struct Case {
    // Drop lines appear with a single series, while high-low lines and up and down bars compare
    // series and need two.
    int32_t series;
    bool drop, highLow, upDown;
  } cases[] = {{1, true, false, false}, {2, true, true, true}};
  for (const Case& k : cases) {
    BuiltChart c(kChartLine);
    c.source.values.assign(size_t(k.series), std::vector<double>{1, 3, 2});
    // From the first series to the second, the categories go 1 to 2, 3 to 1 and 2 to 4: up, down,
    // up.
    if (k.series > 1) c.source.values[1] = {2, 1, 4};
    c.model.plotArea->dropLines.SetVisible(true);
    c.model.plotArea->highLowLines.SetVisible(true);
    c.model.plotArea->upDownBars = 1;
    c.model.plotArea->upBars.format.fill.Set(kXlsBrushSolid, 44, 0, 0);
    c.model.plotArea->downBars.format.fill.Set(kXlsBrushSolid, 45, 0, 0);
    ChartView* v = c.Draw();
    AxisGroup* g = FirstGroup(v);
    EXPECT_EQ(g->dropLines != nullptr, k.drop) << k.series;
    EXPECT_EQ(g->highLow != nullptr, k.highLow) << k.series;
    EXPECT_EQ(g->upBars != nullptr, k.upDown) << k.series;
    if (k.highLow) {
      ASSERT_EQ(g->highLow->lines.size(), 3u);
      // Category 1 runs from 3 down to 1: one up bar and two down bars in all.
      EXPECT_EQ(g->upBars->size() + g->downBars->size(), 3u);
      EXPECT_EQ(g->upBars->size(), 2u);
      // The bars are filled with their formats.
      int32_t up = 0, down = 0;
      // Colours 44 and 45 belong to the two bar formats alone, so counting rectangles by colour
      // shows that each bar was filled with the right one.
      for (const DrawOp& o : c.dc.ops) {
        up += o.kind == 'R' && o.fore == 44;
        down += o.kind == 'R' && o.fore == 45;
      }
      EXPECT_EQ(up, 2);
      EXPECT_EQ(down, 1);
    }
  }
}

// A line chart lists its points only when it has one series and colours vary; with two series the
// flag makes no difference. A pie of one series lists its points either way. With three series it
// lists the 3 series, or the 4 points when colours vary.
TEST(LegendViewTest, EntriesBySeriesOrByPoint) {
  struct Case {
    int16_t type;
    int32_t series;
    bool vary;
    size_t entries;
  } cases[] = {
      {kChartLine, 1, false, 1}, {kChartLine, 1, true, 4},  {kChartLine, 2, true, 2},
      {kChartPie, 1, false, 4},  {kChartPie, 3, false, 3}, {kChartPie, 3, true, 4},
  };
  for (const Case& k : cases) {
    BuiltChart c(k.type);
    c.source.values.assign(size_t(k.series), std::vector<double>{1, 2, 3, 4});
    c.model.plotArea->varyColors = k.vary;
    c.model.legend->SetShown(true);
    ChartView* v = c.Draw();
    ASSERT_TRUE(v->legendView);
    EXPECT_EQ(v->legendView->entries.size(), k.entries) << k.type << " " << k.series << " " << k.vary;
  }
}

// Four entries of 16 make the height of 64, and the longest name, 4 characters of 6 pixels, plus
// 24 makes the width of 48. Inside the box the key spans 6 to 14 and the text starts at 20.
TEST(LegendViewTest, RightLegendGeometry) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1}, {2}, {3}, {4}};
  c.source.names = {"a", "bb", "ccc", "dddd"};
  c.model.legend->SetShown(true);
  ChartView* v = c.Draw();
  ChartLegendView* l = v->legendView.get();
  EXPECT_EQ(l->box.height, 64);
  EXPECT_EQ(l->box.width, 4 * kCharWidth + 2 * 12);
  ASSERT_EQ(l->entries.size(), 4u);
  EXPECT_EQ(l->entries[0]->key.x - l->box.x, 6);
  EXPECT_EQ(l->entries[0]->key.width, 8);
  EXPECT_EQ(l->entries[0]->text.x - l->box.x, 20);
  // The model keeps the legend's size in points.
  EXPECT_EQ(c.model.legend->height, 64 * 72 / 96);
}

TEST(LegendViewTest, NoSeriesNoTitle) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 2}};
  c.model.legend->SetShown(true);
  ChartView* v = c.Draw();
  // This second legend view is laid out by hand after the series are removed, apart from the one
  // the chart view owns. Without entries its box is 0 by 0.
  ChartLegendView legend(v);
  c.model.plotArea->ResizeSeries(0);
  legend.Layout(nullptr);
  EXPECT_EQ(legend.box.width, 0);
  EXPECT_EQ(legend.box.height, 0);
  // An empty title text counts as no title, so MakeRenderer leaves the title view null.
  SetTitle(&c.model, "");
  v->MakeRenderer();
  EXPECT_FALSE(v->titleView);
}

// Null when the series is drawn by another kind of renderer. The view must have a renderer
// already, as the pointer is not checked.
BarSeriesRenderer* Bars(ChartView* v, int32_t i) {
  return dynamic_cast<BarSeriesRenderer*>(v->renderer->SeriesRendererAt(i));
}

TEST(SeriesLayoutTest, ClusteredColumnLabelAboveTheBar) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 3, 2}, {2, 2, 2}};
  // The label kind is set before Draw, because the labels are created with the layout.
  c.SeriesAt(0)->label.kind = kLabelValue;
  ChartView* v = c.Draw();
  BarSeriesRenderer* bars = Bars(v, 0);
  ASSERT_TRUE(bars);
  ASSERT_EQ(bars->EntryCount(), 3);
  for (int32_t i = 0; i < 3; i++) {
    const DataLabelView* label = bars->EntryAt(i)->label.get();
    ASSERT_TRUE(label);
    // The label's bottom edge stands 5 pixels above the top of its bar, and the two share their
    // horizontal centre.
    EXPECT_EQ(label->box.Bottom(), bars->boxes[size_t(i)].y - 5) << i;
    EXPECT_EQ(label->box.CentreX(), bars->boxes[size_t(i)].CentreX()) << i;
  }
}

TEST(SeriesLayoutTest, LongLabelsWrap) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 3}};
  DataLabelSettings& s = c.SeriesAt(0)->label;
  EngineString text;
  StrFromCString(&text, "a label text much wider than a quarter of the chart");
  s.SetText(text);
  StrRelease(&text);
  ChartView* v = c.Draw();
  const DataLabelView* label = Bars(v, 0)->EntryAt(0)->label.get();
  ASSERT_TRUE(label);
  // A quarter of the 400-pixel view is 100, and the box adds 10 around the text. The 51 characters
  // would need 306 pixels in one line, so at least two lines of 16 are expected, 42 with the same
  // 10 added.
  EXPECT_LE(label->box.width, 100 + 10);
  EXPECT_GE(label->box.height, 2 * 16 + 10);
}

TEST(SeriesLayoutTest, FullOverlapStacksAtOneOffset) {
  BuiltChart c(kChartColumn);
  c.source.values = {{1, 2}, {3, 4}, {5, 6}};
  // At -100 the columns of all series share one offset; at 0 they stand side by side in series
  // order.
  c.model.plotArea->overlap = -100;
  ChartView* v = c.Draw();
  for (int32_t s = 1; s < 3; s++) EXPECT_EQ(Bars(v, s)->boxes[0].x, Bars(v, 0)->boxes[0].x);
  c.model.plotArea->overlap = 0;
  // Draw makes a new view, so v has to be assigned again before any renderer is read from it.
  v = c.Draw();
  EXPECT_LT(Bars(v, 0)->boxes[0].x, Bars(v, 1)->boxes[0].x);
}

TEST(SeriesLayoutTest, NegativeColumnRunsDown) {
  BuiltChart c(kChartColumn);
  c.source.values = {{3, -2}};
  c.SeriesAt(0)->label.kind = kLabelValue;
  ChartView* v = c.Draw();
  BarSeriesRenderer* bars = Bars(v, 0);
  AxisView* val = FirstGroup(v)->valueView.get();
  // The zero line is the base of both columns: the positive one has its bottom there, the negative
  // one its top. The label of the negative column hangs 5 pixels below the bar instead of standing
  // above it.
  int32_t zero = val->ValuePos(0);
  EXPECT_EQ(bars->boxes[0].Bottom(), zero);
  EXPECT_EQ(bars->boxes[1].y, zero);
  EXPECT_GT(bars->boxes[1].height, 0);
  EXPECT_FALSE(bars->EntryAt(0)->label->negative);
  EXPECT_TRUE(bars->EntryAt(1)->label->negative);
  EXPECT_EQ(bars->EntryAt(1)->label->box.y, bars->boxes[1].Bottom() + 5);
}

TEST(SeriesLayoutTest, MissingValueJoinsItsNeighbours) {
  BuiltChart c(kChartLine);
  c.source.values = {{1, kMissing, 3}};
  c.SeriesAt(0)->marker.automatic = 0;
  // With markers off, the lines in the series colour are the segments between points.
  c.SeriesAt(0)->marker.type = kMarkerNone;
  ChartView* v = c.Draw();
  auto* line = dynamic_cast<LineSeriesRenderer*>(v->renderer->SeriesRendererAt(0));
  ASSERT_TRUE(line);
  // The missing value makes no entry, so entry numbers and category numbers part: entry 1 is
  // category 2. CategoryOf maps one to the other.
  ASSERT_EQ(line->EntryCount(), 2);
  EXPECT_EQ(line->CategoryOf(1), 2);
  int32_t segments = 0;
  for (const DrawOp& o : c.dc.ops)
    if (o.kind == 'L' && o.penColour == ChartSeriesDefaultColor(0)) {
      segments++;
      // The single segment runs from entry 0 straight to entry 1, across the place of the missing
      // category.
      EXPECT_EQ(o.x, line->boxes[0].x);
      EXPECT_EQ(o.x + o.w, line->boxes[1].x);
    }
  EXPECT_EQ(segments, 1);
}

TEST(SeriesLayoutTest, AutomaticMarkers) {
  BuiltChart c(kChartLine);
  c.source.values = {{1, 2}, {2, 1}};
  ChartView* v = c.Draw();
  auto* first = dynamic_cast<LineSeriesRenderer*>(v->renderer->SeriesRendererAt(0));
  auto* second = dynamic_cast<LineSeriesRenderer*>(v->renderer->SeriesRendererAt(1));
  // The automatic marker depends on the series index, and so does its size: the diamond of series
  // 0 is 6 wide, the square of series 1 is 7.
  EXPECT_EQ(first->kinds[0], kMarkerDiamond);
  EXPECT_EQ(first->boxes[0].width, 6);
  EXPECT_EQ(second->kinds[0], kMarkerSquare);
  EXPECT_EQ(second->boxes[0].width, 7);
}

// The first point of a wedge is the centre and the last is the end of its arc. As y grows
// downwards, the angles run clockwise from 3 o'clock, with 12 o'clock at -90. The result lies
// between -180 and 180, so an end at 270 reads as -90.
double EndAngle(const std::vector<EnginePoint>& p) {
  double cx = p[0].x, cy = p[0].y;
  return std::atan2(p.back().y - cy, p.back().x - cx) * 180 / M_PI;
}

TEST(PieLayoutTest, WedgesOfOneOneTwo) {
  BuiltChart c(kChartPie);
  // The shares of the sum 4 are a quarter, a quarter and a half, or 90, 90 and 180 degrees.
  c.source.values = {{1, 1, 2}};
  ChartView* v = c.Draw();
  auto* pie = dynamic_cast<PieSeriesInfo*>(v->renderer->SeriesRendererAt(0));
  ASSERT_TRUE(pie);
  ASSERT_EQ(pie->polygons.size(), 3u);
  const double ends[] = {0, 90, -90};  // -90..0, 0..90, 90..270
  // The corners are whole pixels, so the angle is compared with a tolerance of one degree.
  for (size_t i = 0; i < 3; i++) EXPECT_NEAR(EndAngle(pie->polygons[i]), ends[i], 1.0) << i;
  EXPECT_EQ(pie->polygons[0][1].x, pie->polygons[0][0].x);  // starts at 12 o'clock
  EXPECT_LT(pie->polygons[0][1].y, pie->polygons[0][0].y);
  // One pie: the largest square centred in the plot less the margins.
  EXPECT_EQ(pie->pieBox.width, std::min(v->plot.width, v->plot.height) - 20);
  EXPECT_EQ(c.dc.Count('P'), 3);
}

TEST(PieLayoutTest, AllZeroSeriesIsNotDrawn) {
  BuiltChart c(kChartPie);
  // The sum is zero, so there are no shares to turn into angles, and no polygon is expected.
  c.source.values = {{0, 0, 0}};
  c.Draw();
  EXPECT_EQ(c.dc.Count('P'), 0);
}

TEST(PieLayoutTest, EverySeriesInsideThePlot) {
  for (int16_t type : {kChartPie, kChartDoughnut}) {
    BuiltChart c(type);
    // Three series of two points give 6 polygons for either type. The count also keeps the bounds
    // check from passing on an empty drawing.
    c.source.values = {{1, 2}, {3, 4}, {5, 6}};
    ChartView* v = c.Draw();
    int32_t polygons = 0;
    for (const DrawOp& o : c.dc.ops) {
      if (o.kind != 'P') continue;
      polygons++;
      for (const EnginePoint& p : o.points) {
        // One pixel beyond each edge is allowed for rounding.
        EXPECT_GE(p.x, v->plot.x - 1) << type;
        EXPECT_LE(p.x, v->plot.Right() + 1) << type;
        EXPECT_GE(p.y, v->plot.y - 1) << type;
        EXPECT_LE(p.y, v->plot.Bottom() + 1) << type;
      }
    }
    EXPECT_EQ(polygons, 6) << type;
  }
}

TEST(PieLayoutTest, DoughnutRingsFromInsideOut) {
  BuiltChart c(kChartDoughnut);
  c.source.values = {{1, 1}, {1, 1}};
  ChartView* v = c.Draw(220, 220);
  auto* inner = dynamic_cast<DoughnutSeriesInfo*>(v->renderer->SeriesRendererAt(0));
  auto* outer = dynamic_cast<DoughnutSeriesInfo*>(v->renderer->SeriesRendererAt(1));
  ASSERT_TRUE(inner && outer);
  // The first series is the inner ring. The next box is wider by one ring on the left and one on
  // the right, so the widths differ by twice the ring width.
  EXPECT_EQ(outer->pieBox.width - inner->pieBox.width, 2 * inner->ringWidth);
}

TEST(ChartViewTest, RefreshedModelIsLaidOutAgain) {
  BuiltChart c(kChartLine);
  c.source.values = {{1, 2, 3}, {3, 2, 1}, {2, 2, 2}};
  c.model.legend->SetShown(true);
  ChartView* v = c.Draw();
  ASSERT_EQ(v->renderer->SeriesRendererCount(), 3);
  c.source.values = {{5, 6}};
  // MarkDirty tells the model that its source has changed. The same view is then drawn again, not
  // a new one from BuiltChart::Draw, so the test covers how an existing view replaces its
  // renderers and legend entries.
  c.model.MarkDirty();
  c.dc.ops.clear();
  v->Draw(&c.dc);
  EXPECT_EQ(v->renderer->SeriesRendererCount(), 1);
  EXPECT_EQ(v->renderer->SeriesRendererAt(0)->EntryCount(), 2);
  EXPECT_EQ(v->legendView->entries.size(), 1u);
  // A model that turns invalid shows the message from then on.
  c.source.values = {};
  c.model.MarkDirty();
  // Without this the operations of the earlier drawing would stay in the list and satisfy the
  // emptiness check below.
  c.dc.ops.clear();
  v->Draw(&c.dc);
  ASSERT_FALSE(c.dc.ops.empty());
  EXPECT_EQ(c.dc.ops.back().text, u"Invalid Data");
}

// Each type from 0 to 9 is drawn with each set of values twice: on a plain scale at 400 by 300,
// and on a logarithmic one in a frame of 37 by 5.
TEST(ChartViewTest, BadModelsDrawWithoutFault) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::vector<double>> cases[] = {
      {{0, 0, 0}},
      {{kMissing, kMissing}},
      {{1e308, -1e308, 1e-308}},
      {{inf, -inf, 1}},
      {{-5, -1, 0}},
      {{1}, {}, {2, 3}},
  };
  // A coordinate taken from such a value without a check lands near the
  // int32 limits; what the view draws stays near its frame (labels and
  // legend entries may stand a little outside a tiny one).
  constexpr int64_t kNearFrame = 1000;
  for (int16_t type = 0; type <= 9; type++) {
    for (const auto& values : cases) {
      for (int log = 0; log < 2; log++) {
        BuiltChart c(type);
        c.source.values = values;
        // The bubble sizes, a zero, a negative and a huge one, apply to the points of every series
        // in turn.
        c.source.sizes = {0, -1, 1e300};
        c.model.legend->SetShown(true);
        // Both the series and the value scale may be absent, so each is tested before use.
        if (ChartSeries* first = c.SeriesAt(0)) first->label.kind = kLabelPercent;
        if (ValueScale* s = c.model.plotArea->ValueAxisAt(0)->Values()) s->SetLogarithmic(log);
        const int32_t width = log ? 37 : 400, height = log ? 5 : 300;
        c.Draw(width, height);
        // The distance of the row from the start of the array is its index, which names the
        // failing case in the messages.
        const std::string what = "type " + std::to_string(type) + " case " + std::to_string(&values - cases) +
                                 (log ? " logarithmic" : "");
        // The chart area is filled first, over the whole frame.
        ASSERT_FALSE(c.dc.ops.empty()) << what;
        const DrawOp& area = c.dc.ops.front();
        EXPECT_EQ(area.kind, 'R') << what;
        EXPECT_EQ(area.x, 0) << what;
        EXPECT_EQ(area.y, 0) << what;
        EXPECT_EQ(area.w, width) << what;
        EXPECT_EQ(area.h, height) << what;
        // Values the data cannot hold read as nothing or 0: the chart is
        // drawn, not refused.
        std::u16string text;
        for (const DrawOp& o : c.dc.ops)
          if (o.kind == 'T') text += o.text;
        EXPECT_EQ(text.find(u"Invalid Data"), std::u16string::npos) << what;
        // The sums are formed in 64 bits, because x + w of two large 32-bit values could overflow
        // and seem to land back near the frame.
        auto near = [&](int64_t v, int32_t extent) { return v >= -kNearFrame && v <= extent + kNearFrame; };
        for (const DrawOp& o : c.dc.ops) {
          EXPECT_TRUE(near(o.x, width) && near(int64_t(o.x) + o.w, width)) << what << " " << o.kind << " x " << o.x;
          EXPECT_TRUE(near(o.y, height) && near(int64_t(o.y) + o.h, height)) << what << " " << o.kind << " y " << o.y;
          // A polygon's own x, y, w and h are recorded as zero, so its corners need this check of
          // their own.
          for (const EnginePoint& p : o.points)
            EXPECT_TRUE(near(p.x, width) && near(p.y, height)) << what << " point " << p.x << "," << p.y;
        }
      }
    }
  }
}

}  // namespace

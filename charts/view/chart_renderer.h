#pragma once
// ChartRenderer: draws the plot area of one chart type inside the plot
// rectangle that the view gives it. It owns one series renderer per series
// and, for charts with axes, one axis group per value-axis group; its
// layout and draw passes run in a fixed order: axis groups, series, tick
// labels, leader lines, data labels.
#include <cstdint>
#include <memory>
#include <vector>

#include "charts/view/chart_box.h"
#include "charts/view/chart_line_list.h"
#include "workbook/model/xls_object.h"

class AxisGroup;
class AxisView;
class ChartDrawContext;
class ChartPlotArea;
class ChartSeries;
class ChartView;
class SeriesRenderer;
struct ChartFillLine;

class ChartRenderer : public xlsObj {
 public:
  explicit ChartRenderer(ChartView* view);
  ~ChartRenderer() override;

  virtual int32_t ChartType() const { return -1; }
  virtual void Draw(ChartDrawContext*) {}
  virtual void Layout(ChartDrawContext*) {}
  virtual std::unique_ptr<SeriesRenderer> CreateSeriesRenderer(int32_t i);
  // One series renderer per series of the ordered list, and the leader lines.
  virtual void SyncSeries(ChartDrawContext* dc);
  // Unions the box with every data-label box.
  virtual void AddLabelExtents(ChartBox* box) const;

  void DrawFrame(ChartDrawContext* dc, const ChartFillLine& format, const ChartBox& frame);
  void DrawOwnFrame(ChartDrawContext* dc, const ChartFillLine& format) { DrawFrame(dc, format, box); }
  // Lays out when dirty and a context is given.
  void LayoutIfDirty(ChartDrawContext* dc);
  bool HasRoom();
  void DrawDataLabels(ChartDrawContext* dc);
  void DrawLeaderLines(ChartDrawContext* dc);
  void DrawSeries(ChartDrawContext* dc);
  void LayoutSeries(ChartDrawContext* dc);
  int32_t LabelCount() const;
  // The rectangle widened by every label box (laid out first with a context).
  ChartBox LayoutInner(ChartDrawContext* dc);
  void SyncLeaderLines();
  void Invalidate() { dirty = 1; }
  int32_t SeriesRendererCount() const { return int32_t(seriesRenderers.size()); }
  SeriesRenderer* SeriesRendererAt(int32_t i) const { return seriesRenderers[size_t(i)].get(); }

  ChartBox box;  // the plot rectangle
  ChartPlotArea* plotArea = nullptr;
  ChartView* view;
  std::vector<std::unique_ptr<SeriesRenderer>> seriesRenderers;
  uint8_t dirty = 1;
  ChartBox inner;
  std::unique_ptr<ChartLineList> leaderLines;
};

class AxisChartRenderer : public ChartRenderer {
 public:
  explicit AxisChartRenderer(ChartView* view);
  ~AxisChartRenderer() override;

  void Draw(ChartDrawContext* dc) override;
  void Layout(ChartDrawContext* dc) override;
  void AddLabelExtents(ChartBox* box) const override;
  void SyncSeries(ChartDrawContext* dc) override;

  // Narrows the common category range to the category view's line.
  void AccumulateExtent(const AxisView& categoryView);
  AxisGroup* AxisGroupAt(int32_t i) const { return groups[size_t(i)].get(); }
  int32_t AxisGroupCount() const { return int32_t(groups.size()); }
  AxisView* CategoryAxisOf(const ChartSeries& series) const;
  AxisView* ValueAxisOf(const ChartSeries& series) const;
  AxisGroup* GroupOf(const ChartSeries& series) const;
  bool AxesValid() const;
  // Columns: categories along x; bars: along y.
  bool CategoriesAlongX() const;
  // Cuts the rectangle into one band per axis group by the axes' weights.
  void LayoutAxisGroups(ChartDrawContext* dc);

  int32_t rangeStart = 0, rangeEnd = 0;
  int32_t labelInterval = -1;
  std::vector<std::unique_ptr<AxisGroup>> groups;
};

// The renderer of a chart type; none for a code outside 0..9.
std::unique_ptr<ChartRenderer> ChartRendererCreate(int32_t chartType, ChartView* view);

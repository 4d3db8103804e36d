/*
 * Declares renderers at two levels: one per chart, holding the grid and the largest sum, and one
 * per series, holding the polygons. The series renderers cast their renderer back to read the
 * chart's values, so the chart level must be synced and laid out before them. Doughnut and bubble
 * series reuse the pie's polygon storage and Draw and replace the geometry.
 */
#pragma once
// Pies, doughnuts and bubbles: the renderers of pie and doughnut charts
// (no axes) and the series renderers of wedges, ring segments and bubbles.
#include <cstdint>
#include <vector>

#include "charts/view/chart_renderer.h"
#include "charts/view/series_renderer.h"

class PieChartRenderer : public ChartRenderer {
 public:
  using ChartRenderer::ChartRenderer;
  int32_t ChartType() const override { return 6; }
  void Draw(ChartDrawContext* dc) override;
  void Layout(ChartDrawContext* dc) override;
  std::unique_ptr<SeriesRenderer> CreateSeriesRenderer(int32_t i) override;
  void SyncSeries(ChartDrawContext* dc) override;

  // Set by Layout; 0 means no cell fits, and then no series is laid out or drawn.
  int32_t rows = 0, columns = 0;
  // Refreshed by SyncSeries; layout and drawing need it above 0.
  double largestSum = 0;
};

// Inherits Layout and Draw, so the grid must find room for a cell here too, although the rings do
// not use it.
class DoughnutChartRenderer : public PieChartRenderer {
 public:
  using PieChartRenderer::PieChartRenderer;
  int32_t ChartType() const override { return 7; }
  std::unique_ptr<SeriesRenderer> CreateSeriesRenderer(int32_t i) override;
  bool FitsHole() const;
};

class PieSeriesInfo : public SeriesRenderer {
 public:
  using SeriesRenderer::SeriesRenderer;
  int IsKindOf(EngineString name) override;
  int32_t SeriesKind() const override { return 6; }
  bool CanDraw() const override { return sum > 0; }
  bool IsPieKind() const override { return true; }
  void Layout(ChartDrawContext* dc) override;
  void Draw(ChartDrawContext* dc) override;
  void Sync(ChartSeries* series) override;

  ChartBox pieBox;
  // One outline per entry at the same index; an empty one is skipped when drawing.
  std::vector<std::vector<EnginePoint>> polygons;
  // Divisor for the slice angles, so LayoutSlices makes no slices unless it is above 0.
  double sum = 0;

 protected:
  // Wedges from the first-slice angle, one per entry, with their labels.
  void LayoutSlices(ChartDrawContext* dc);
  // An override fills the polygon at index i; LayoutSlices reads it right afterwards to place the
  // label.
  virtual void SlicePolygon(int32_t i, double angle, double sweep);
  virtual void LabelAnchor(int32_t i, int32_t* ax, int32_t* ay, int32_t* bx, int32_t* by) const;
};

class DoughnutSeriesInfo : public PieSeriesInfo {
 public:
  using PieSeriesInfo::PieSeriesInfo;
  int32_t SeriesKind() const override { return 7; }
  void Layout(ChartDrawContext* dc) override;

  int32_t ringWidth = 0;

 protected:
  void SlicePolygon(int32_t i, double angle, double sweep) override;
  void LabelAnchor(int32_t i, int32_t* ax, int32_t* ay, int32_t* bx, int32_t* by) const override;
};

class BubbleSeriesInfo : public PieSeriesInfo {
 public:
  using PieSeriesInfo::PieSeriesInfo;
  int32_t SeriesKind() const override { return 9; }
  // Bubble sizes come from the points, not from the sum, so the pie's test does not apply.
  bool CanDraw() const override { return true; }
  void Layout(ChartDrawContext* dc) override;
  void VisitLabels(const LabelVisitor& visit) const override;
};

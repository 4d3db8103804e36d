#pragma once
// SeriesRenderer: draws one series of a chart, one PointEntry per drawn
// point; and the renderers of column and bar, line, scatter, area and
// stepped-area series, which place their points on the axes of their
// axis group.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "charts/view/chart_box.h"
#include "charts/view/data_labels.h"
#include "runtime/base/geometry.h"
#include "workbook/model/xls_object.h"

class AxisChartRenderer;
class ChartDrawContext;
class ChartPoint;
class ChartRenderer;
class ChartSeries;
class ChartView;

using LabelVisitor = std::function<void(const ChartBox&)>;

class SeriesRenderer : public xlsObj {
 public:
  SeriesRenderer(ChartView* view, ChartRenderer* renderer) : view(view), renderer(renderer) {}

  virtual int32_t SeriesKind() const { return -1; }
  virtual bool CanDraw() const { return false; }
  virtual void Layout(ChartDrawContext*) {}
  virtual void Draw(ChartDrawContext*) {}
  // Pie, doughnut and bubble renderers: only the first of them draws.
  virtual bool IsPieKind() const { return false; }
  // Every label box (and, for bubbles, every bubble's box).
  virtual void VisitLabels(const LabelVisitor& visit) const;
  // Takes the series: one entry per point with values (every point for
  // area kinds), each with its label.
  virtual void Sync(ChartSeries* series);

  int32_t LabelledPointCount() const;
  int32_t EntryCount() const { return int32_t(entries.size()); }
  PointEntry* EntryAt(int32_t i) const { return entries[size_t(i)].get(); }
  ChartPoint* PointAt(int32_t i) const { return entries[size_t(i)]->point; }
  int32_t CategoryOf(int32_t i) const;
  PointEntry* EntryForCategory(int32_t c) const;

  ChartSeries* series = nullptr;
  ChartView* view;
  ChartRenderer* renderer;
  std::vector<std::unique_ptr<PointEntry>> entries;

 protected:
  AxisChartRenderer* Axes() const;
};

class BarSeriesRenderer : public SeriesRenderer {
 public:
  using SeriesRenderer::SeriesRenderer;
  int32_t SeriesKind() const override { return 0; }
  bool CanDraw() const override { return true; }
  void Layout(ChartDrawContext* dc) override;
  void Draw(ChartDrawContext* dc) override;

  std::vector<ChartBox> boxes;
};

class LineSeriesRenderer : public SeriesRenderer {
 public:
  using SeriesRenderer::SeriesRenderer;
  int32_t SeriesKind() const override { return 1; }
  bool CanDraw() const override { return true; }
  void Layout(ChartDrawContext* dc) override;
  void Draw(ChartDrawContext* dc) override;

  std::vector<ChartBox> boxes;
  std::vector<int32_t> kinds;
  std::vector<std::vector<EnginePoint>> outlines;

 protected:
  // The point's place on the axes.
  virtual bool Position(int32_t i, int32_t* x, int32_t* y) const;
  void PlaceMarker(ChartDrawContext* dc, int32_t i, int32_t x, int32_t y);
};

class ScatterSeriesRenderer : public LineSeriesRenderer {
 public:
  using LineSeriesRenderer::LineSeriesRenderer;
  int32_t SeriesKind() const override { return 8; }

 protected:
  bool Position(int32_t i, int32_t* x, int32_t* y) const override;
};

class AreaSeriesRenderer : public SeriesRenderer {
 public:
  using SeriesRenderer::SeriesRenderer;
  int32_t SeriesKind() const override { return 2; }
  bool CanDraw() const override { return polygon.size() >= 3; }
  void Layout(ChartDrawContext* dc) override;
  void Draw(ChartDrawContext* dc) override;
  void Sync(ChartSeries* series) override;
  virtual int32_t PointsPerValue() const { return 2; }

  std::vector<EnginePoint> polygon;
};

class StepAreaSeriesRenderer : public AreaSeriesRenderer {
 public:
  using AreaSeriesRenderer::AreaSeriesRenderer;
  int32_t SeriesKind() const override { return 3; }
  void Layout(ChartDrawContext* dc) override;
  int32_t PointsPerValue() const override { return 4; }
};

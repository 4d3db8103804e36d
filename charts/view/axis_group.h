#pragma once
// AxisGroup: one band of an axis chart's plot rectangle with its category
// axis, its value axis and, for the first group of a chart with several
// value axes, a secondary value axis; the positions of categories and
// values, tick labels, tick marks, gridlines, and the drop lines, high-low
// lines and up/down bars of line charts. AxisView lays out and draws one
// axis.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/view/chart_box.h"
#include "charts/view/chart_line_list.h"
#include "workbook/model/xls_object.h"

class AxisChartRenderer;
class AxisGroup;
class AxisScale;
class ChartAxis;
class ChartDrawContext;
class ChartPlotArea;
class ChartSeries;
class ChartView;
struct ChartFillLine;

class AxisView : public xlsObj {
 public:
  AxisView(AxisGroup* group, ChartView* view) : group(group), view(view) {}

  void Attach(ChartAxis* axis);
  int32_t Length() const { return vertical ? y2 - y1 : x2 - x1; }
  int32_t DivisionCount() const;
  // Category positions along the line (x, or y for a vertical axis).
  int32_t CategoryPos(int32_t i) const;
  int32_t BandWidth(int32_t i) const;
  int32_t BandCentre(int32_t i) const;
  int32_t PointPos(int32_t i) const;
  // A value's position along the line, clamped to it.
  int32_t ValuePos(double v) const;
  // Where the other axis crosses this one.
  int32_t CrossingPos() const;
  // The label texts and their largest extent across the axis.
  void MeasureLabels();
  // Room for labels, tick marks and title across the axis.
  int32_t LabelBand() const;
  // Label cells and line lists sized for the current line.
  void LayoutTicks();
  void LayoutLabels();
  void DrawGridlines(ChartDrawContext* dc);
  void DrawFront(ChartDrawContext* dc);
  // How far the tick marks reach outside the line.
  int32_t TickExtent() const;
  bool IsReversed() const;

  ChartAxis* axis = nullptr;
  AxisScale* scale = nullptr;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t labelInterval = 1;
  bool shown = false, vertical = false, farSide = false, bandCentred = true, valueKind = false;
  ChartBox titleBox;
  std::u16string titleText;
  AxisGroup* group;
  ChartView* view;
  std::vector<ChartBox> labelBoxes;
  std::vector<std::u16string> labelTexts;
  int32_t widestLabel = 0, labelHeight = 0;
  ChartLineList majorTicks, minorTicks, majorGrid, minorGrid;

 private:
  void TickSegment(int32_t pos, int32_t twips, int16_t kind, ChartSegment* out) const;
  void GridSegment(int32_t pos, ChartSegment* out) const;
  void PlaceLabel(int32_t i, int32_t pos, const ChartSegment& tick);
};

class AxisGroup : public xlsObj {
 public:
  AxisGroup(AxisChartRenderer* renderer, ChartView* view);
  ~AxisGroup() override;

  // The category view gets the category axis, the value view the given
  // value axis, the third view (when present) value axis 1.
  void Attach(int32_t valueAxisIndex);
  void SetThirdAxis(bool flag);
  bool IsValid() const;
  void LayoutAxes(ChartDrawContext* dc);
  void Align(int32_t start, int32_t end, int32_t interval);
  void LayoutLabels(ChartDrawContext* dc);
  void LayoutLines();
  void DrawBack(ChartDrawContext* dc);
  void DrawFront(ChartDrawContext* dc);
  void AddLabelExtents(ChartBox* box) const;
  bool ServesSeries(const ChartSeries& series) const;

  ChartBox box;
  std::unique_ptr<AxisView> categoryView, valueView, thirdView;
  ChartPlotArea* plotArea = nullptr;
  ChartView* view;
  AxisChartRenderer* renderer;
  int32_t valueAxisIndex = 0;
  std::unique_ptr<ChartLineList> highLow, dropLines;
  std::unique_ptr<std::vector<ChartBox>> upBars, downBars;

 private:
  void MakeLines();
};

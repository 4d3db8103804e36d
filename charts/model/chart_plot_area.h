#pragma once
// The plot area of a chart model with its series and their data points:
// the chart-group settings, the axes and line objects, and the data ranges
// (sums, stacked totals, extremes) computed from the values that each
// refresh pulls from the data source.
#include <cstdint>

#include "charts/model/chart_axis.h"
#include "charts/model/chart_data_source.h"
#include "charts/model/chart_format.h"
#include "charts/model/chart_parts.h"
#include "workbook/model/xls_object.h"

class Cell;
class ChartModel;
class ChartPlotArea;
class ChartSeries;
class XlsRichString;

// BIFF marker codes.
enum : int32_t {
  kMarkerNone = 0,
  kMarkerSquare = 1,
  kMarkerDiamond = 2,
  kMarkerTriangle = 3,
  kMarkerX = 4,
  kMarkerStar = 5,
  kMarkerShortBar = 6,
  kMarkerLongBar = 7,
  kMarkerCircle = 8,
  kMarkerPlus = 9,
};

// The BIFF marker size unit of the default marker.
constexpr int32_t kMarkerDefaultSize = 100;
// Explosion of a pie slice is held within 0..80 percent.
constexpr int16_t kMaxExplosion = 80;

struct ChartMarker {
  int32_t automatic = 1;
  int32_t interior = 0;  // palette index, -1 none
  int32_t border = 0;    // palette index, -1 none
  int32_t size = kMarkerDefaultSize;
  int32_t type = kMarkerDiamond;

  // The default marker of series n.
  void SetDefault(int32_t n);
  static int32_t DefaultType(int32_t n);
  static int32_t DefaultColor(int32_t n);
  static int32_t DefaultInterior(int32_t n);
};

// Selectors of ChartSeries::PointsDiffer.
enum : int32_t {
  kDifferLabelKind = 52,
  kDifferLabelPosition = 53,
};

// One data point: its value items (the data source's cells, not owned) and
// the format, marker and label that it holds of its own. A point that has
// none of its own shows its series' (held once per series, not per point:
// a series may have tens of thousands of points).
class ChartPoint : public xlsObj {
 public:
  ChartPoint(ChartSeries* owner, int32_t pointIndex);
  ~ChartPoint() override;

  virtual ChartDrawAttributes* MakeAttributes();

  // The format, marker and label that apply (own, else the series').
  ChartFillLine& Format() const;
  ChartMarker& Marker() const;
  DataLabelSettings& Label() const;
  // The point's own ones, made from the series' on first use.
  ChartFillLine& OwnFormat();
  ChartMarker& OwnMarker();
  DataLabelSettings& OwnLabel();
  bool HasOwnFormat() const { return ownFormat != nullptr; }
  bool HasOwnMarker() const { return ownMarker != nullptr; }
  bool HasOwnLabel() const { return ownLabel != nullptr; }
  // Drops the own format, marker and label: the point follows its series.
  void InitFromSeries();
  // 2 items for a scatter series, 3 for a bubble series, else 1.
  void SetItemCount();
  int32_t ItemCount() const { return itemCount; }
  Cell* Item(int32_t i) const { return i >= 0 && i < itemCount ? items[i] : nullptr; }
  void Refresh();
  bool HasValues() const;
  double Value() const;
  double XValue() const;
  double BubbleSize() const;
  double AbsValue() const;
  void LabelText(EngineString* out);

  Cell* items[kChartPointMaxItems] = {nullptr, nullptr, nullptr};
  int32_t itemCount = 1;
  ChartFillLine* ownFormat = nullptr;
  ChartMarker* ownMarker = nullptr;
  DataLabelSettings* ownLabel = nullptr;
  ChartSeries* series = nullptr;
  int32_t index = 0;
  uint8_t flag = 0;
};

// A series: its points by index and the formats they start from.
class ChartSeries : public XlsObjList {
 public:
  ChartSeries(ChartPlotArea* plot, int32_t seriesIndex);
  ~ChartSeries() override;

  virtual ChartDrawAttributes* MakeAttributes();

  // Explosion, axis group 0, default marker, automatic format, reset label,
  // series type from the model.
  virtual void Reset();
  void SetExplosion(int32_t percent);
  // Stored only in a combination chart, for types 0 to 3.
  void SetSeriesType(int32_t type);
  void UpdateSeriesType();
  // Adds value axes up to g + 1 when needed.
  void SetAxisGroup(int32_t group);
  // Point i, growing the list with new points.
  ChartPoint* PointAt(int32_t i);
  // Point i, or none.
  ChartPoint* Point(int32_t i) const { return static_cast<ChartPoint*>(Get(i)); }
  int32_t PointCount() const { return Count(); }
  // Name, point count and point values from the data source.
  void Refresh();
  // The explicit name, else the name cell's text, else empty.
  void NameText(EngineString* out) const;
  double AbsSum() const;
  int32_t ValuedPointCount() const;
  bool NotAreaKind() const { return seriesType != 2 && seriesType != 3; }
  bool PointsDiffer(int32_t selector) const;
  // The base and top of the stacked bar or area at point a: out[0] the
  // base, out[1] the top when room is 2.
  void StackAt(int32_t a, bool sameSign, double* out, int32_t room) const;
  ChartModel* Model() const;

  Cell* nameResult = nullptr;  // not owned
  ChartFillLine format;
  ChartMarker marker;
  DataLabelSettings label;
  ChartPlotArea* plotArea = nullptr;
  int32_t axisGroup = 0;
  int16_t seriesType = 0;
  int32_t index = 0;
  int16_t explosion = 0;
  int16_t spare = 0;
  EngineString nameText;
};

class ChartPlotArea : public XlsObjList {
 public:
  explicit ChartPlotArea(ChartModel* owner);
  ~ChartPlotArea() override;

  virtual ChartDrawAttributes* LabelAttributes();
  // A new reset series for the index, in no list yet.
  virtual ChartSeries* MakeSeries(int32_t index);
  virtual void SetValueAxisCount(int32_t n);
  bool IsStacked() const;
  bool VaryColors() const;
  void ResetLabels();
  ChartDataSource* DataSource() const;
  double MaxSeriesSum() const;
  int32_t AxisWeightSum() const;
  virtual void Reset(ChartDataSource* source);
  bool NotBarChart() const;
  virtual void Refresh();
  void SetChartType(int16_t code, int32_t value);
  double StackSum(int32_t group, int32_t point, bool positive) const;
  double StackedExtreme(int32_t group, bool maximum) const;
  double XExtreme(bool maximum) const;
  double YExtreme(int32_t group, bool maximum) const;

  // The series list by index; slots may be empty. The ordered list holds
  // the same series in reading order and owns them.
  ChartSeries* Series(int32_t i) const { return static_cast<ChartSeries*>(Get(i)); }
  int32_t SeriesCount() const { return Count(); }
  // The first empty slot at or after the index receives the series.
  void Place(ChartSeries* series, int32_t index);
  void SetOrdered(ChartSeries* series, int32_t position);
  // Series i, growing the list with new series.
  ChartSeries* SeriesAt(int32_t i);
  // Grows to n series (new ones in both lists) or shrinks, deleting the dropped ones.
  void ResizeSeries(int32_t n);
  // Every series gets its slot as index; empty slots are removed.
  void Renumber();
  ValueAxis* ValueAxisAt(int32_t group) const { return static_cast<ValueAxis*>(valueAxes.Get(group)); }
  int32_t ValueAxisCount() const { return valueAxes.Count(); }
  ChartSeries* OrderedAt(int32_t i) const { return static_cast<ChartSeries*>(ordered.Get(i)); }
  int32_t OrderOf(const ChartSeries* series) const { return ordered.Find(series); }
  void SetStacked(bool flag);
  void SetPercent(bool flag);
  void SetHoleSize(int32_t percent);
  ChartModel* Model() const { return model; }

  ChartFillLine frame;
  ChartPosition position;
  CategoryAxis* categoryAxis = nullptr;
  ChartFillFormat upBars;
  ChartFillFormat downBars;
  ChartLineFormat leaderLines;
  ChartLineFormat highLowLines;
  ChartLineFormat dropLines;
  ChartModel* model = nullptr;
  XlsObjList ordered;
  XlsObjList valueAxes;
  uint8_t upDownBars = 0;
  uint8_t stacked = 0;
  uint8_t percent = 0;
  uint8_t pieInset = 1;
  uint8_t varyColors = 0;
  int16_t gap = 100;
  int16_t overlap = 0;
  int16_t firstSliceAngle = 0;
  int16_t holeSize = 50;
  int16_t bubbleSizeRatio = 100;

 private:
  // Drops the series of the slots (without touching the ordered list).
  void ForgetSeries();
};

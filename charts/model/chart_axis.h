#pragma once
// The axes of a chart and their scales. A value scale chooses its minimum,
// maximum, major unit and divisions from the data (or takes them from the
// file), linear or logarithmic, and walks its ticks; a category scale holds
// the category cells with its label and tick intervals. The plot area owns
// one category axis and one value axis per axis group.
#include <cstdint>

#include "charts/model/chart_format.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/text/engine_string.h"
#include "workbook/model/xls_object.h"
#include "workbook/model/xls_pen.h"

class Cell;
class ChartAxis;
class ChartDataSource;
class ChartModel;
class ChartPlotArea;
class XlsRichString;

// Tick kinds and label positions of a tick record.
enum : int16_t {
  kTickNone = 0,
  kTickInside = 1,
  kTickOutside = 2,
  kTickCross = 3,
  kTickLabelsNone = 0,
};

struct ChartTickRecord {
  int32_t length = 60;  // twips
  int16_t kind = kTickCross;
  int16_t labelPosition = 3;
};

// Scale kinds.
enum : int32_t {
  kScaleNone = -1,
  kScaleCategory = 0,
  kScaleValue = 1,
};

// The extent of the scale's current labels along the axis in pixels (text
// height on a vertical axis, widest label on a horizontal one).
using AxisLabelExtent = int32_t (*)(void* measurer, const class AxisScale* scale);

// The labels of an axis as cells, with the settings both scales share.
class AxisScale : public XlsObjList {
 public:
  explicit AxisScale(ChartAxis* owner) : axis(owner) {}
  ~AxisScale() override { RemoveAll(); }

  virtual int32_t ScaleKind() const { return kScaleNone; }
  // Lays the scale out for an axis of the length; the label interval for a
  // category scale, the divisions for a value scale.
  virtual int32_t Fit(int32_t length, AxisLabelExtent extent, void* measurer) = 0;
  virtual int32_t DivisionCount() const = 0;
  bool CrossesAtMax() const { return crossesAtMax != 0; }
  bool IsReversed() const { return reversed != 0; }
  ChartModel* Model() const;
  ChartDataSource* DataSource() const;
  Cell* LabelCellAt(int32_t i) const;
  // The display text of label i (empty when it has none).
  virtual void LabelText(int32_t i, EngineString* out);
  virtual void Reset() = 0;
  virtual void Changed();

  ChartAxis* axis = nullptr;
  uint8_t crossesAtMax = 0;
  uint8_t reversed = 0;
};

// The position of a tick walk.
struct TickCursor {
  double current = 0, nextMajor = 0, majorStep = 0, intervalEnd = 0, minorStep = 0, nextMinor = 0;
  int32_t majorIndex = 0, minorIndex = 0;
  void Reset() { *this = TickCursor(); }
};

class ValueScale : public AxisScale {
 public:
  explicit ValueScale(ChartAxis* owner);
  ~ValueScale() override { minorTicks.Destroy(); }

  int32_t ScaleKind() const override { return kScaleValue; }
  int32_t Fit(int32_t length, AxisLabelExtent extent, void* measurer) override;
  int32_t DivisionCount() const override { return divisions; }
  void Reset() override;
  void Changed() override;

  // Setters of the readers: unchanged values are ignored; the range
  // setters and counts are ignored while the scale is automatic.
  void SetMinimum(double v);
  void SetMaximum(double v);
  void SetDivisionCount(int32_t n);
  void SetMinorCount(int32_t n);
  void SetAutomatic(bool flag);
  void SetAutomaticCrossing(bool flag);
  void SetLogarithmic(bool flag);
  void SetCrossingValue(double v);
  void SetCrossesAtMax(bool flag);
  void SetReversed(bool flag);
  // The data extremes of the series on this axis (from the plot area).
  void SetDataRange(double minimum, double maximum);
  // Bounds the file fixes while the rest of the range stays automatic: an
  // automatic range keeps a fixed end where it is (a logarithmic one at
  // the whole exponent around it). Values that are not finite are ignored.
  void SetFixedBounds(bool hasMinimum, double low, bool hasMaximum, double high);

  // Range and ticks, once per change.
  void Compute();
  void AutoRange(int32_t target);
  void ManualRange();
  void LogAutoRange();
  void LogManualRange();
  void BuildTicks();
  // Steps the tick cursor to the next tick; false past the last one.
  bool Advance();
  // Where v lies between minimum (0) and maximum (1).
  double Fraction(double v) const;
  double ValueAt(double e) const;
  bool MinorTicksWanted() const;
  // The value where the other axis crosses: the crossing value, 0 when
  // crossing is automatic, the base value on a logarithmic scale.
  double CrossingPoint() const;
  int32_t MinorTickCount() const { return minorTicks.Size() / int32_t(sizeof(double)); }
  double MinorTickAt(int32_t i) const;

  int32_t divisions = 1;
  int32_t minorDivisions = 5;
  int32_t decadesPerMajor = 1;
  int32_t logBase = 10;
  double crossing = 0;
  double logOfBase = 1.0;
  double majorUnit = 1.0;
  double minimum = 0;
  double maximum = 1.0;
  double dataMinimum = 0;
  double dataMaximum = 1.0;
  uint8_t automatic = 1;
  uint8_t automaticCrossing = 1;
  uint8_t logarithmic = 0;
  uint8_t computed = 0;
  uint8_t fixedMinimum = 0, fixedMaximum = 0;
  double givenMinimum = 0, givenMaximum = 0;
  TickCursor cursor;
  DynArray minorTicks;  // doubles
};

class CategoryScale : public AxisScale {
 public:
  explicit CategoryScale(ChartAxis* owner) : AxisScale(owner) {}
  // The category cells are the data source's: only the slots go.
  ~CategoryScale() override { items.Free(); }

  int32_t ScaleKind() const override { return kScaleCategory; }
  // The first label interval from the stored one on at which the labels fit.
  int32_t Fit(int32_t length, AxisLabelExtent extent, void* measurer) override;
  // Categories, less one when points sit on the tick marks; at least 1.
  int32_t DivisionCount() const override;
  void Reset() override;
  // The categories from the data source, last first.
  void FillCategories();
  void SetLabelInterval(int32_t n);
  void SetTickInterval(int32_t n);
  void SetCrossingCategory(int32_t n);
  void SetCrossesAtMax(bool flag);
  void SetReversed(bool flag);

  int32_t labelInterval = 1;
  int32_t tickInterval = 1;
  int32_t crossingCategory = 1;  // 1-based
  uint8_t betweenCategories = 1;
  int32_t fittedInterval = 1;  // the interval the last Fit chose
};

// Axis kinds.
enum : int32_t {
  kAxisBase = -1,
  kAxisCategory = 0,
  kAxisValue = 1,
};

class ChartAxis : public xlsObj {
 public:
  explicit ChartAxis(ChartPlotArea* plot);
  ~ChartAxis() override;

  virtual ChartModel* Model() const;
  virtual void Changed() {}
  virtual int32_t AxisKind() const { return kAxisBase; }
  virtual bool IsVertical() const { return false; }
  // Keeps the scale when it has the wanted kind, else makes a new reset one.
  virtual void EnsureScale() {}
  // The label style with the axis' colour and font (-1 taking the chart area's).
  ChartDrawAttributes* MakeTextStyle() const;

  void Reset();
  void SetTitle(const EngineString& text);
  void SetFont(int32_t fontIndex) { font = fontIndex; }
  void ResetTextFormat() {
    textColour = -1;
    font = -1;
  }
  // The scale as a value or category scale; none when it is of the other kind.
  ValueScale* Values() const;
  CategoryScale* Categories() const;
  int32_t TextColor() const;
  int32_t TextFont() const;

  XlsPen line;
  uint8_t formatLinked = 1;
  int32_t numberFormat = 0;
  AxisScale* scale = nullptr;
  ChartTickRecord majorTicks{60, kTickCross, 3};
  ChartTickRecord minorTicks{30, kTickNone, 3};
  ChartLineFormat majorGridlines;
  ChartLineFormat minorGridlines;
  ChartPlotArea* owner = nullptr;
  int32_t textColour = -1;
  int32_t font = -1;
  EngineString title;

  // Keeps the scale when it has the kind, else makes a new reset one.
  void ReplaceScale(int32_t kind);
};

class ValueAxis : public ChartAxis {
 public:
  explicit ValueAxis(ChartPlotArea* plot) : ChartAxis(plot) {}
  int32_t AxisKind() const override { return kAxisValue; }
  // Vertical unless the chart is a bar chart.
  bool IsVertical() const override;
  void EnsureScale() override { ReplaceScale(kScaleValue); }

  uint8_t shown = 1;
  int16_t weight = 1;
};

class CategoryAxis : public ChartAxis {
 public:
  explicit CategoryAxis(ChartPlotArea* plot) : ChartAxis(plot) {}
  int32_t AxisKind() const override { return kAxisCategory; }
  // Vertical only in a bar chart.
  bool IsVertical() const override;
  // A value scale for scatter and bubble charts, else a category scale.
  void EnsureScale() override;
};

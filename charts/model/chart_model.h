#pragma once
// ChartModel: the in-memory description of one chart, filled by the BIFF8
// chart reader or the DrawingML chart reader and drawn by the chart view.
// It holds settings, formats and positions; the numbers stay in the
// workbook and come from the data source (the chart shape) at every
// validation.
#include <cstdint>

#include "charts/model/chart_parts.h"
#include "workbook/model/xls_object.h"

class Canvas;
class Cell;
class ChartDataSource;
class ChartPlotArea;
class XlsRichString;
struct ChartDrawAttributes;

// Chart type codes.
enum : int16_t {
  kChartColumn = 0,
  kChartLine = 1,  // also radar
  kChartArea = 2,  // also surface and filled radar
  kChartSteppedArea = 3,
  kChartBar = 4,  // horizontal bars
  kChartCombination = 5,
  kChartPie = 6,  // also bar-of-pie and pie-of-pie
  kChartDoughnut = 7,
  kChartScatter = 8,
  kChartBubble = 9,
};

// Limits of a chart that can be drawn.
constexpr int32_t kChartMaxSeries = 255;
constexpr int32_t kChartMaxValues = 32000;
// The default width and height: 4000 points in 16.16 fixed point.
constexpr int32_t kChartDefaultSize = 4000 * 65536;

class ChartModel : public xlsObj {
 public:
  ChartModel();
  ~ChartModel() override;

  // A new drawing-attribute record of the chart area (the caller owns it).
  virtual ChartDrawAttributes* AreaAttributes();
  // Chart area, title, legend, plot area, default categories, scratch cell
  // and scratch text.
  virtual void BuildParts();

  // A different data source marks the model dirty.
  void SetOwner(ChartDataSource* source);
  void Reset();
  void SetChartType(int16_t code, int32_t value);
  // 1 when the chart can be drawn: evaluates every reference again and,
  // when dirty, refreshes the plot area.
  int32_t Validate(Canvas* canvas);
  int32_t MaxValueCount();
  // The values of every series together, and how many points the engine
  // heap has room for.
  int64_t TotalValueCount();
  static int64_t PointBudget();
  // A number cell holding i + 1.
  Cell* DefaultCategory(int32_t i);
  bool AllPartsAutomatic() const;
  void SetPartsAutomatic(bool flag);
  XlsRichString* ScratchText();
  Cell* ScratchCell() { return scratchCell; }
  void MarkDirty() { dirty = 1; }
  int16_t ChartType() const { return chartType; }

  ChartPart* chartArea = nullptr;
  ChartTitle* title = nullptr;
  ChartLegend* legend = nullptr;
  ChartPlotArea* plotArea = nullptr;
  int32_t width = kChartDefaultSize;   // points, 16.16
  int32_t height = kChartDefaultSize;
  uint8_t dirty = 1;
  uint8_t valid = 0;
  ChartDataSource* dataSource = nullptr;  // not owned
  XlsObjList* defaultCategories = nullptr;
  Cell* scratchCell = nullptr;
  XlsRichString* scratchText = nullptr;
  int16_t chartType = kChartColumn;
};

bool ChartTypeHasAxes(int16_t type);
bool ChartTypeIsBubble(int16_t type);
bool ChartTypeIsXY(int16_t type);
bool ChartTypeIsCategoryKind(int16_t type);
// Line or area without up/down bars.
bool ChartTypeIsLineOrAreaNoBars(const ChartModel* model);
// A line chart, or a combination with a line series.
bool ChartTypeHasLine(const ChartModel* model);
// Pie and doughnut, or a chart of exactly one series.
bool ChartTypeColorsByPoint(const ChartModel* model);

// The default palette index of series (or point) n.
int32_t ChartSeriesDefaultColor(int32_t n);

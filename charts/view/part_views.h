#pragma once
// The title and legend of a chart view: the title, a text box centred at
// the top; the legend, a box of entries (a key symbol and a text per
// series or per data point) placed by its position code or by its stored
// rectangle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/view/chart_box.h"
#include "workbook/model/xls_object.h"

class ChartDrawContext;
class ChartPoint;
class ChartSeries;
class ChartView;

class ChartTitleView : public xlsObj {
 public:
  explicit ChartTitleView(ChartView* view) : view_(view) {}
  // The title's size, wrapped to three quarters of the chart, and its
  // automatic place: centred, the margin from the top.
  void Measure();
  void Draw(ChartDrawContext* dc);

  ChartBox box;

 private:
  ChartView* view_;
};

// One entry of a legend: a series or one point of a series.
class LegendEntry : public xlsObj {
 public:
  explicit LegendEntry(ChartView* view) : view_(view) {}
  void Bind(ChartSeries* series, ChartPoint* point) {
    series_ = series;
    point_ = point;
  }
  // The key box, and the text box at (textX, baseline - textHeight).
  void SetBoxes(const ChartBox& key, int32_t textX, int32_t baseline, int32_t textHeight, int32_t textWidth);
  void Offset(int32_t dx, int32_t dy);
  void Draw(ChartDrawContext* dc);
  // The series name or the point's category text.
  std::u16string Text() const;
  ChartSeries* Series() const { return series_; }
  ChartPoint* Point() const { return point_; }

  ChartBox key, text;

 private:
  ChartView* view_;
  ChartSeries* series_ = nullptr;
  ChartPoint* point_ = nullptr;
};

class ChartLegendView : public xlsObj {
 public:
  explicit ChartLegendView(ChartView* view) : view_(view) {}
  // Entries, size and entry places (while the layout is needed); the
  // legend's size in points goes back into the model.
  void Layout(ChartDrawContext* dc);
  // Moves the legend to (x, y), keeps it within the plot's extent across
  // the side it docks to, moves the entries and stores the rectangle.
  void Place(int32_t x, int32_t y, bool vertical);
  void MoveEntries();
  void Draw(ChartDrawContext* dc);
  void MarkDirty() { layoutNeeded = 1; }
  // Whether the legend lists series rather than the points of one series.
  bool EntriesBySeries() const;

  ChartBox box;
  uint8_t layoutNeeded = 1;
  std::vector<std::unique_ptr<LegendEntry>> entries;

 private:
  void LayoutByPosition(int32_t h, int32_t l, int32_t e);
  void GridLayout(int32_t h, int32_t l, int32_t e);
  void Bind(int32_t j);
  ChartView* view_;
};

#pragma once
// The data label of a drawn point: its text (value, percentage, category
// or bubble size), its box placed against the point's shape (beside a
// marker, at the end of a bar, on a wedge) and its leader line.
#include <cstdint>
#include <memory>
#include <string>

#include "charts/view/chart_box.h"
#include "charts/view/chart_line_list.h"
#include "workbook/model/xls_object.h"

class ChartDrawContext;
class ChartPoint;
class ChartView;
class DataLabelSettings;
class SeriesRenderer;

class DataLabelView : public xlsObj {
 public:
  // Keeps the settings; a leader line exists while the plot area's leader
  // format draws one.
  void Refresh(const DataLabelSettings* settings, bool leader);
  bool Shown() const;

  // Placement by the series layouts.
  void PlaceWedge(ChartView* view, ChartPoint* point, int32_t ax, int32_t ay, int32_t bx, int32_t by);
  void PlacePoint(ChartView* view, ChartPoint* point, int32_t x, int32_t y, int32_t r);
  void PlaceBar(ChartView* view, ChartPoint* point, const ChartBox& bar, bool negative, bool columns);
  // The frame of the label's format, then its text.
  void Draw(ChartDrawContext* dc, ChartView* view);

  ChartBox box;
  std::u16string text;
  const DataLabelSettings* settings = nullptr;
  bool hasLeader = false;
  ChartSegment leader;
  bool negative = false;
  int32_t anchorX = 0, anchorY = 0;

 private:
  // The text and its measured size; false when no label shows.
  bool Begin(ChartView* view, ChartPoint* point, int32_t* w, int32_t* h);
  // Stored offsets, the fit into the chart and the leader line.
  void Finish(ChartView* view, int32_t leaderX, int32_t leaderY, bool barChart);
  int32_t Placement(ChartPoint* point) const;
};

// A drawn point of a series renderer and its label.
class PointEntry : public xlsObj {
 public:
  // Keeps the point; makes the label view while the point shows a label.
  void SetPoint(ChartPoint* point, bool leader);

  ChartPoint* point = nullptr;
  std::unique_ptr<DataLabelView> label;
};

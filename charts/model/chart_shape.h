#pragma once
// ChartShape: an embedded chart or the chart of a chart sheet, a sheet
// shape of type 201. It owns the chart model, the view that draws it (made
// on the first draw) and one series data record per series, and it is the
// model's data source: counts, values, categories and names come from the
// records' references, fonts and the palette from the workbook.
#include <cstdint>

#include "charts/drawings/sheet_shape.h"
#include "charts/model/chart_data_source.h"
#include "charts/model/chart_model.h"
#include "charts/model/chart_series_data.h"

class XlsDocument;
class XlsSheet;

class ChartShape : public SheetShape, public ChartDataSource {
 public:
  explicit ChartShape(XlsSheet* sourceSheet);
  ~ChartShape() override;

  // The OBJ record's own part, then the chart substream that follows.
  int32_t Read(XlsReader* reader) override;
  // The chart substream of a chart sheet (or one that is current).
  virtual int32_t ReadEmbedded(XlsReader* reader);
  // Draws the chart through its view (charts/view/chart_shape_draw.cpp).
  int32_t Draw(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  SheetShape* Clone() const override { return nullptr; }
  // A new model: parts built, this shape its data source, reset.
  virtual void CreateModel();

  ChartSeriesData* NewSeriesData();
  // The first empty slot at or after the index receives the record.
  void StoreSeriesData(ChartSeriesData* record, int32_t index);
  // Removes the empty slots.
  void CompactSeriesData();
  ChartSeriesData* SeriesData(int32_t i) const { return static_cast<ChartSeriesData*>(seriesList.Get(i)); }
  // The workbook the shape's cells and formats come from.
  XlsDocument* Document() const;

  // ChartDataSource
  Cell* CategoryItem(int32_t i) override;
  void PointItems(int32_t series, int32_t point, Cell** items, int32_t count) override;
  int32_t ValueCount(int32_t series) override;
  const XlsFont* Font(int32_t n) override;
  XlsPalette* Palette() override;
  int32_t SeriesCount() override { return seriesList.Count(); }
  Cell* NameItem(int32_t series) override;
  void EvaluateAll() override;
  NumFormat* NumberFormat(int32_t n) override;

  ChartModel* model = nullptr;  // owned
  xlsObj* view = nullptr;       // the ChartView, owned; made on the first draw
  XlsSheet* source = nullptr;   // not owned
  XlsObjList seriesList;        // ChartSeriesData by series index, owned

 protected:
  // Runs the chart reader over the stream.
  int32_t ReadChart(XlsReader* reader, uint8_t embedded);
};

#pragma once
// ChartDataSource: what a chart model asks its owner (the chart shape) for
// every time it is validated and drawn: series counts, point values,
// categories, names, the workbook's fonts, palette and number formats.
#include <cstdint>

class Cell;
class NumFormat;
class XlsPalette;
struct XlsFont;

// Item counts of a point's value list: the value, with the X value, with
// the bubble size.
constexpr int32_t kChartPointMaxItems = 3;

class ChartDataSource {
 public:
  virtual ~ChartDataSource() = default;
  // Item i of the categories of the series in slot 0, else the model's
  // default category i.
  virtual Cell* CategoryItem(int32_t i) = 0;
  // items[0 .. count-1]: value, X value and bubble size of point p of series s.
  virtual void PointItems(int32_t series, int32_t point, Cell** items, int32_t count) = 0;
  virtual int32_t ValueCount(int32_t series) = 0;
  virtual const XlsFont* Font(int32_t n) = 0;
  virtual XlsPalette* Palette() = 0;
  // Slots of the series list, empty ones included.
  virtual int32_t SeriesCount() = 0;
  // Item 0 of the name of series s (none when absent).
  virtual Cell* NameItem(int32_t series) = 0;
  // Evaluates every series reference again.
  virtual void EvaluateAll() = 0;
  // Hands a value back unchanged (the copy of label settings relies on it).
  virtual int32_t Forward8(int32_t value) { return value; }
  // Number format n of the workbook; none when n is not below the count.
  virtual NumFormat* NumberFormat(int32_t n) = 0;
};

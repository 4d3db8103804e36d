#pragma once
// The chart substream of a binary workbook (from the chart's BOF to its
// EOF, BIFF8 and the older BIFF5/7 forms) read into the chart shape's
// model and series data: settings, formats, positions and the reference of
// every series. The values are read later through the references.
#include <cstdint>

class ChartShape;
class XlsReader;

// Limits on what one substream can make.
constexpr int32_t kChartReaderMaxSeries = 1024;
constexpr int32_t kChartReaderMaxPoint = 32000;

// Runs the reader once over the stream's records up to the chart's EOF;
// embedded is 1 for a chart read through the shape's embedded-read slot.
void ChartReaderRun(ChartShape* shape, XlsReader* reader, uint8_t embedded);

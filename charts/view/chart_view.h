#pragma once
// ChartView: turns a chart model into pixels. Made by the chart shape on
// its first draw and sized to the shape's frame, it validates the model at
// every draw, lays out the plot area, the title and the legend once, and
// draws the chart-area frame, the plot area through the renderer of the
// chart type, the title and the legend. It also offers the renderers the
// pens, brushes and fonts of the model's formats with the default colours.
#include <cstdint>
#include <memory>
#include <string>

#include "charts/view/chart_box.h"
#include "workbook/model/xls_object.h"

class ChartDrawContext;
class ChartLegend;
class ChartLegendView;
class ChartModel;
class ChartPart;
class ChartPlotArea;
class ChartPoint;
class ChartRenderer;
class ChartSeries;
class ChartTextPainter;
class ChartTitle;
class ChartTitleView;
class XlsBrush;
class XlsPen;
struct ChartFillLine;
struct ChartMarker;
struct XlsFont;

// The message drawn in place of a chart that cannot be drawn.
constexpr const char* kChartInvalidText = "Invalid Data";

class ChartView : public XlsDrawable {
 public:
  ChartView(ChartModel* model, ChartDrawContext* dc);
  ~ChartView() override;

  // The renderer for the model's chart type, the legend view while the
  // legend is shown and the title view while the title has text.
  void MakeRenderer();
  // Places plot area, title and legend (once).
  void Layout(ChartDrawContext* dc);
  void Draw(ChartDrawContext* dc);
  void DrawInvalid(ChartDrawContext* dc, const char* text);

  // Fills and frames a box with a fill and line pair.
  void DrawFrame(ChartDrawContext* dc, const ChartFillLine& format, const ChartBox& box);
  // The text in the box with the part's colour, font and alignments.
  void DrawText(ChartDrawContext* dc, const std::u16string& text, const ChartPart& part, const ChartBox& box);
  // The size of a text wrapped to percent of the view width, plus the margins.
  ChartBox MeasureTitle(const std::u16string& text, int32_t fontIndex, int32_t percent);

  // Services of the renderers and part views.
  bool IsVisible(const ChartBox& box) const;
  int32_t PlotWidth() const { return plot.width; }
  int32_t PlotHeight() const { return plot.height; }
  // The box one pixel wider and taller, filled and framed with the context's pen and brush.
  void FillRect(ChartDrawContext* dc, const ChartBox& box);
  // The text at the box's top-left corner.
  void DrawTextAt(ChartDrawContext* dc, const std::u16string& text, const ChartBox& box);
  void PointBrush(ChartDrawContext* dc, const ChartPoint& point);
  void SeriesBrush(ChartDrawContext* dc, const ChartSeries& series);
  void PointPen(ChartDrawContext* dc, const ChartPoint& point);
  void SeriesPen(ChartDrawContext* dc, const ChartSeries& series);
  void MarkerColors(ChartDrawContext* dc, const ChartMarker& marker, int32_t seriesIndex);
  // The context's font and text colour.
  void PartFont(ChartDrawContext* dc, int32_t fontIndex, int32_t colour);
  // The painter with the font selected.
  ChartTextPainter* PainterWithFont(int32_t fontIndex);
  const XlsFont* Font(int32_t fontIndex) const;
  // Replaces the text measurer (tests measure with fixed metrics).
  void SetPainter(std::unique_ptr<ChartTextPainter> painter);

  // Stored part rectangles and pixels.
  void PartToView(const ChartPart& part, ChartBox* box) const;
  void PartToModel(ChartPart* part, ChartBox* box) const;
  void TitleToModel(ChartBox* box);
  void FitPart(ChartBox* box) const;

  ChartModel* model = nullptr;
  ChartPlotArea* plotArea = nullptr;
  ChartTitle* title = nullptr;
  ChartLegend* legend = nullptr;
  std::unique_ptr<ChartRenderer> renderer;
  std::unique_ptr<ChartTitleView> titleView;
  std::unique_ptr<ChartLegendView> legendView;
  std::unique_ptr<ChartTextPainter> painter;
  ChartBox plot;     // the renderer's rectangle
  ChartBox visible;  // the drawing context's visible rectangle
  uint8_t layoutNeeded = 1;
  int32_t zoom = 100;
  ChartInsets insets;
  int32_t dpiX = 96, dpiY = 96;

 private:
  void AutomaticLayout();
  void ManualLayout();
  void StorePlot();
  int32_t DefaultColour(const ChartSeries& series, const ChartPoint* point) const;
};

// Draws the chart of a model into a canvas box through a context: the
// view is made on first use (held in *view) and sized to the box.
int32_t ChartDrawModel(ChartModel* model, xlsObj** view, ChartDrawContext* dc, int32_t width, int32_t height);
// The text as UTF-16 (from an engine string or a C string).
std::u16string ChartText(const char* text);

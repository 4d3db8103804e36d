/*
 * Builds a chart from plain numbers, lays it out, draws it and keeps the drawing calls for a test
 * to inspect. A test fills the vectors of NumberSource, the model takes its series from them when
 * it is validated, and BuiltChart::Draw makes a view that draws into RecordingContext.
 * FixedPainter and the context share one character width, so text measured at layout agrees with
 * text drawn. Fill the source before calling SeriesAt or Draw; recorded operations pile up until
 * the test clears them.
 */
#pragma once
// Chart models built in the test over a data source of plain numbers, a
// drawing context that records what a chart draws, and a text measurer of
// fixed metrics (6 pixels a character, font height 12, line height 16).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "charts/drawings/chart_draw_context.h"
#include "charts/model/chart_data_source.h"
#include "charts/model/chart_model.h"
#include "charts/model/chart_plot_area.h"
#include "charts/view/chart_text_painter.h"
#include "charts/view/chart_view.h"
#include "workbook/model/cell.h"
#include "workbook/model/palette.h"

constexpr double kMissing = NAN;
constexpr int32_t kCharWidth = 6;

// Cells are made on request and owned here, so a pointer handed out stays valid as long as the
// source lives. The vector holds pointers, so its growth does not move a cell.
class NumberSource : public ChartDataSource {
 public:
  NumberSource() { palette.Init(0); }
  ~NumberSource() override { palette.Destroy(); }

  Cell* CategoryItem(int32_t i) override {
    if (i >= 0 && size_t(i) < categories.size()) return Text(categories[size_t(i)]);
    // Without a text the category is its number counted from 1: index 0 reads as 1.
    return Number(i + 1);
  }
  // Slot 0 takes the value, slot 1 the x value and slot 2 the bubble size; count must be at least
  // 1. The slots are cleared first, so a point out of range leaves them null, and a NaN value
  // leaves only slot 0 null. Short x and size lists repeat: with three x values, point 4 reads
  // entry 1.
  void PointItems(int32_t s, int32_t p, Cell** items, int32_t count) override {
    for (int32_t k = 0; k < count; k++) items[k] = nullptr;
    if (s < 0 || size_t(s) >= values.size() || p < 0 || size_t(p) >= values[size_t(s)].size()) return;
    double v = values[size_t(s)][size_t(p)];
    if (!std::isnan(v)) items[0] = Number(v);
    if (count > 1) items[1] = Number(xValues.empty() ? p + 1 : xValues[size_t(p) % xValues.size()]);
    if (count > 2) items[2] = Number(sizes.empty() ? 1 : sizes[size_t(p) % sizes.size()]);
  }
  int32_t ValueCount(int32_t s) override {
    return s >= 0 && size_t(s) < values.size() ? int32_t(values[size_t(s)].size()) : 0;
  }
  const XlsFont* Font(int32_t) override { return nullptr; }
  XlsPalette* Palette() override { return &palette; }
  int32_t SeriesCount() override { return int32_t(values.size()); }
  Cell* NameItem(int32_t s) override {
    if (s >= 0 && size_t(s) < names.size()) return Text(names[size_t(s)]);
    return nullptr;
  }
  void EvaluateAll() override {}
  NumFormat* NumberFormat(int32_t) override { return nullptr; }

  Cell* Number(double v) {
    auto* c = new Cell();
    c->type = kCellNumber;
    c->value = v;
    cells.emplace_back(c);
    return c;
  }
  Cell* Text(const std::string& t) {
    auto* c = new Cell();
    EngineString s;
    StrFromCString(&s, t.c_str());
    c->SetString(&s);
    StrRelease(&s);
    cells.emplace_back(c);
    return c;
  }

  std::vector<std::vector<double>> values;
  std::vector<std::string> names, categories;
  // Both lists serve all series alike. When empty, x counts 1, 2, 3 and the size is 1.
  std::vector<double> xValues, sizes;
  XlsPalette palette;
  std::vector<std::unique_ptr<Cell>> cells;
};

// One thing the chart drew: 'L' line, 'R' rectangle, 'E' ellipse, 'P'
// polygon, 'T' text, with the pen and brush it was drawn with.
struct DrawOp {
  char kind;
  // For a line, w and h are the signed distance to its end, so x + w is the end point. A polygon
  // has zeros here and its corners in points.
  int32_t x, y, w, h;
  int32_t brushKind, fore, penStyle, penColour;
  std::u16string text;
  std::vector<EnginePoint> points;
};

class RecordingContext : public ChartDrawContext {
 public:
  RecordingContext() : ChartDrawContext(nullptr, nullptr) { lineHeight = 16; }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { Add('L', x1, y1, x2 - x1, y2 - y1); }
  void Rectangle(int32_t x, int32_t y, int32_t w, int32_t h) override { Add('R', x, y, w, h); }
  void Ellipse(int32_t x, int32_t y, int32_t w, int32_t h) override { Add('E', x, y, w, h); }
  void Polygon(const EnginePoint* p, int32_t n) override {
    Add('P', 0, 0, 0, 0);
    ops.back().points.assign(p, p + n);
  }
  int32_t MeasureRun(const uint16_t*, int32_t, int32_t count) override { return count * kCharWidth; }
  void DrawRun(const uint16_t* text, int32_t start, int32_t count, int32_t x, int32_t y) override {
    Add('T', x, y, count * kCharWidth, lineHeight);
    ops.back().text.assign(reinterpret_cast<const char16_t*>(text + start), size_t(count));
  }
  int32_t Count(char kind) const {
    int32_t n = 0;
    for (const DrawOp& o : ops) n += o.kind == kind;
    return n;
  }

  std::vector<DrawOp> ops;

 private:
  // Pen and brush are copied at the time of the call, so a later change of either does not alter
  // what was recorded.
  void Add(char kind, int32_t x, int32_t y, int32_t w, int32_t h) {
    ops.push_back(DrawOp{kind, x, y, w, h, brush.kind, brush.foreColour, pen.style, pen.colour, {}, {}});
  }
};

class FixedPainter : public ChartTextPainter {
 public:
  explicit FixedPainter(ChartDrawContext* dc, int32_t line = 16) : ChartTextPainter(dc), line_(line) {}
  // The font is ignored, since NumberSource::Font returns null.
  void SelectFont(const XlsFont*) override {
    fontHeight = 12;
    lineHeight = line_;
  }
  int32_t Measure(const std::u16string& text) override { return int32_t(text.size()) * kCharWidth; }
  // Two lines, the longer of 10 characters, measure 60 by 32 at the default line height. Empty
  // text returns before the layout with the box as constructed.
  ChartBox MeasureWrapped(const std::u16string& text, int32_t width) override {
    ChartBox b;
    if (text.empty()) return b;
    int32_t widest = 0;
    std::vector<ChartTextLine> lines =
        ChartLayoutText(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), width, kTextMultiLine,
                        Fixed, nullptr, &widest);
    b.width = widest;
    b.height = line_ * int32_t(lines.size());
    return b;
  }

 private:
  static int32_t Fixed(void*, const uint16_t*, int32_t, int32_t count) { return count * kCharWidth; }
  int32_t line_;
};

// A model of the chart type over the source's series.
class BuiltChart {
 public:
  // The type is set after Reset, so whatever type Reset leaves is replaced. The source is still
  // empty here; the test fills it later.
  explicit BuiltChart(int16_t type) {
    model.BuildParts();
    model.SetOwner(&source);
    model.Reset();
    model.SetChartType(type, 0);
  }
  // Series i after the model took the source's series (none when absent).
  ChartSeries* SeriesAt(int32_t i) {
    model.Validate(nullptr);
    return model.plotArea->Series(i);
  }
  // A view of the size, laid out and drawn into the recording context.
  ChartView* Draw(int32_t width = 400, int32_t height = 300, int32_t titleLine = 16) {
    // Each call replaces the view, which ends the life of the renderers and labels a test got from
    // the previous one. The painter and size are set before Draw, as the layout depends on both.
    view = std::make_unique<ChartView>(&model, &dc);
    view->SetPainter(std::make_unique<FixedPainter>(&dc, titleLine));
    view->SetSize(width, height);
    view->Draw(&dc);
    return view.get();
  }

  // Members are destroyed in reverse order: the view goes first, while the context and model it
  // points to still exist, and the source outlives the model.
  NumberSource source;
  ChartModel model;
  RecordingContext dc;
  std::unique_ptr<ChartView> view;
};

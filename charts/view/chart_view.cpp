/*
 * Lays out and paints a whole chart: frame, plot, title and legend. A draw validates the model,
 * refreshes the part views, lays out if layoutNeeded is set, and then paints the parts in order.
 * Layout starts with the plot as the full frame less its margins, or as its stored rectangle, and
 * lets title and legend take room from it; positions worked out here are written back to the model
 * in its own units. The plot's inner layout is left to the renderer, which is only marked dirty
 * here. The brush, pen and font helpers set state in the context for the drawing calls that follow
 * them.
 */
#include "charts/view/chart_view.h"

#include "charts/drawings/chart_draw_context.h"
#include "charts/model/chart_model.h"
#include "charts/model/chart_plot_area.h"
#include "charts/view/chart_renderer.h"
#include "charts/view/chart_text_painter.h"
#include "charts/view/part_layout.h"
#include "charts/view/part_views.h"
#include "workbook/model/xls_document.h"

namespace {

// Pixels to points in 16.16: 72 * 65536 / 96.
constexpr double kPixelsToFixedPoints = 4718592.0 / 96;
constexpr int32_t kInvalidFore = 1;
constexpr int32_t kInvalidBack = 0;
// Automatic point lines are one pixel at 96 dpi; marker borders 20 twips.
constexpr int32_t kPointLineTwips = 15;
constexpr int32_t kMarkerBorderTwips = 20;

ChartBox BoxOfPosition(const ChartPosition& p) { return ChartBox{p.left, p.top, p.width, p.height}; }

// Alignment codes without a case of their own are centred. Vertically that includes the spread
// code, which only the horizontal switch turns into justified text.
uint32_t TextFlags(int16_t horizontal, int16_t vertical) {
  uint32_t flags = kTextMultiLine;
  switch (horizontal) {
    case kChartAlignNear: flags |= 1; break;
    case kChartAlignFar: flags |= kTextAlignRight; break;
    case kChartAlignSpread: flags |= kTextJustify; break;
    default: flags |= kTextAlignCentre; break;
  }
  switch (vertical) {
    case kChartAlignNear: flags |= 0x10; break;
    case kChartAlignFar: flags |= kTextVerticalBottom; break;
    default: flags |= kTextVerticalCentre; break;
  }
  return flags;
}

}  // namespace

std::u16string ChartText(const char* text) {
  std::u16string s;
  // The step through uint8_t keeps bytes above 127 from being sign-extended: byte 0xE9 becomes
  // 0x00E9, not 0xFFE9. A null text gives an empty string.
  for (const char* p = text; p && *p; p++) s.push_back(char16_t(uint8_t(*p)));
  return s;
}

ChartView::ChartView(ChartModel* m, ChartDrawContext* dc) : model(m), painter(new ChartTextPainter(dc)) {
  MakeRenderer();
  insets = ChartInsetsAt(zoom, dpiX);
  if (renderer) renderer->Invalidate();
  if (legendView) legendView->MarkDirty();
}

ChartView::~ChartView() = default;

void ChartView::SetPainter(std::unique_ptr<ChartTextPainter> p) { painter = std::move(p); }

// Brings the part views in line with the model: the plot area, title and legend pointers are read
// again, and a view exists only while its part is shown. The renderer is kept as long as the chart
// type is the same, so pointers to it do not outlive a change of type. It stays null for a type
// without a renderer.
void ChartView::MakeRenderer() {
  if (!model) return;
  plotArea = model->plotArea;
  title = model->title;
  legend = model->legend;
  int32_t type = model->ChartType();
  // A replaced renderer or a dropped legend view is freed at once.
  if (!renderer || renderer->ChartType() != type) renderer = ChartRendererCreate(type, this);
  if (!legend || !legend->shown) legendView.reset();
  else if (!legendView) legendView = std::make_unique<ChartLegendView>(this);
  if (title && title->IsPresent()) {
    if (!titleView) titleView = std::make_unique<ChartTitleView>(this);
  } else {
    titleView.reset();
  }
}

void ChartView::FitPart(ChartBox* b) const { ChartFitPart(b, width, height, insets.hGap, insets.vGap); }

void ChartView::PartToView(const ChartPart& part, ChartBox* b) const {
  *b = ChartPartToView(BoxOfPosition(part.position), width, height);
  FitPart(b);
}

// Fits the caller's box in place before converting it, so pass a copy if the original must stay as
// it is.
void ChartView::PartToModel(ChartPart* part, ChartBox* b) const {
  FitPart(b);
  ChartBox r = ChartPartToModel(*b, width, height);
  part->position.SetRect(r.x, r.y, r.width, r.height);
}

// Also fits the caller's box in place, even without a title; the layouts pass copies so that the
// title view keeps its measured box.
void ChartView::TitleToModel(ChartBox* b) {
  FitPart(b);
  if (!title) return;
  ChartBox r = ChartTitleToModel(*b, width, height, insets.vMargin);
  title->part.position.SetRect(r.x, r.y, r.width, r.height);
}

void ChartView::StorePlot() {
  if (renderer) renderer->box = plot;
  if (plotArea) {
    // Only a copy is fitted for storing; the plot and the renderer's box keep the unfitted pixels.
    ChartBox b = plot;
    FitPart(&b);
    ChartBox r = ChartPartToModel(b, width, height);
    plotArea->position.SetRect(r.x, r.y, r.width, r.height);
  }
}

// The part views are refreshed on every call, the geometry only when layoutNeeded is set. The
// painter's context and the insets must be in place before either layout, since both measure texts
// and use the margins.
void ChartView::Layout(ChartDrawContext* dc) {
  MakeRenderer();
  if (!layoutNeeded || !model) return;
  painter->SetContext(dc);
  insets = ChartInsetsAt(zoom, dpiX);
  if (model->AllPartsAutomatic()) AutomaticLayout();
  else ManualLayout();
  if (renderer) {
    renderer->box = plot;
    // The renderer's cached layout belongs to the old plot rectangle; marking it dirty makes it
    // lay out again in its own draw.
    renderer->Invalidate();
  }
  // A width of 96 pixels is stored as 4718592, which is 72 points in 16.16.
  model->width = ChartTrunc(width * kPixelsToFixedPoints);
  model->height = ChartTrunc(height * kPixelsToFixedPoints);
  layoutNeeded = 0;
}

// Gives the title the top of the frame and then the legend one side, shrinking the plot each time.
// With a frame of 400 by 300 and margins of 10 the plot starts as 380 by 280 at 10, 10; a title 20
// high moves its top to 40 and leaves a height of 250.
void ChartView::AutomaticLayout() {
  const int32_t w = width, h = height, hm = insets.hMargin, vm = insets.vMargin;
  plot = ChartBox{hm, vm, w - 2 * hm, h - 2 * vm};
  if (titleView) {
    titleView->Measure();
    int32_t taken = titleView->box.height + vm;
    plot.y += taken;
    plot.height -= taken;
    ChartBox t = titleView->box;
    TitleToModel(&t);
  }
  if (legendView) {
    if (renderer) renderer->box = plot;
    legendView->Layout(nullptr);
    // A reference, not a copy: it shows whatever size and place the legend view has after Place.
    const ChartBox& l = legendView->box;
    int16_t code = legend ? legend->position : int16_t(kLegendRight);
    switch (code) {
      case kLegendBottom:
        // With a frame height of 300, a legend 30 high and a margin of 10, the plot loses 40 and
        // the legend starts at 260, one margin above the frame's end.
        plot.height -= l.height + vm;
        legendView->Place(plot.x + (plot.width - l.width) / 2, h - l.height - vm, false);
        break;
      case kLegendCorner:
        plot.width -= l.width + hm;
        legendView->Place(w - l.width - hm, plot.y, true);
        break;
      case kLegendTop: {
        // The legend goes where the plot now begins, which is already below the title; only then
        // does the plot move down.
        legendView->Place(plot.x + (plot.width - l.width) / 2, plot.y, false);
        int32_t taken = vm + legendView->box.height;
        plot.y += taken;
        plot.height -= taken;
        break;
      }
      case kLegendLeft: {
        legendView->Place(hm, plot.y + (plot.height - l.height) / 2, true);
        int32_t taken = hm + legendView->box.width;
        plot.x += taken;
        plot.width -= taken;
        break;
      }
      // Takes the right-hand side for every code without a case above, centred on the plot's
      // height.
      default:
        plot.width -= l.width + hm;
        legendView->Place(w - l.width - hm, plot.y + (plot.height - l.height) / 2, true);
        break;
    }
  }
  StorePlot();
}

// Parts with a stored rectangle keep it and the others are placed automatically. Only an
// automatically placed title or legend pushes the plot back, so stored parts may overlap it.
void ChartView::ManualLayout() {
  const int32_t w = width, h = height, hm = insets.hMargin, vm = insets.vMargin;
  if (plotArea && plotArea->position.HasRect()) {
    plot = ChartPartToView(BoxOfPosition(plotArea->position), w, h);
    FitPart(&plot);
    if (renderer) renderer->box = plot;
  } else {
    plot = ChartBox{hm, vm, w - 2 * hm, h - 2 * vm};
    StorePlot();
  }
  if (titleView) {
    titleView->Measure();
    ChartBox& t = titleView->box;
    if (title->part.position.HasRect()) {
      ChartTitleOffsetToView(&t, BoxOfPosition(title->part.position), w, h);
      FitPart(&t);
    } else {
      ChartBox stored = t;
      TitleToModel(&stored);
      // A title ending at 40 with a margin of 10 and a plot starting at 30 overlap by 20: the plot
      // moves down 20 and loses 20 of height, so its bottom edge stays where it was.
      if (t.Bottom() + vm > plot.y) {
        int32_t overlap = t.Bottom() + vm - plot.y;
        plot.y += overlap;
        plot.height -= overlap;
        StorePlot();
      }
    }
  }
  if (legendView) {
    if (renderer) renderer->box = plot;
    if (legend->part.position.HasRect()) {
      PartToView(legend->part, &legendView->box);
      legendView->Layout(nullptr);
      legendView->MoveEntries();
    } else {
      legendView->Layout(nullptr);
      const ChartBox& l = legendView->box;
      // In this layout the legend goes to the right edge whatever its position code says.
      legendView->Place(w - hm - l.width, plot.y + (plot.height - l.height) / 2, true);
      // A plot ending at 390, a margin of 10 and a legend at 330 give 70; the plot then ends at
      // 320, one margin before the legend.
      int32_t overlap = plot.Right() + hm - legendView->box.x;
      if (overlap >= 1) {
        plot.width -= overlap;
        StorePlot();
      }
    }
  }
}

void ChartView::Draw(ChartDrawContext* dc) {
  if (!model) return;
  painter->SetContext(dc);
  // A refreshing validation may replace the series and points that the
  // renderer and the legend hold: the chart is laid out again then.
  bool refreshed = model->dirty != 0;
  // A model that fails validation shows the message in place of the chart, and no layout is done
  // for it.
  if (!model->Validate(dc ? dc->canvas : nullptr)) {
    DrawInvalid(dc, kChartInvalidText);
    return;
  }
  if (refreshed) {
    layoutNeeded = 1;
    if (legendView) legendView->MarkDirty();
  }
  // Has to be set before the renderer draws, because its room test compares the plot against this
  // area.
  visible = ChartBox{-32000, -32000, 64000, 64000};
  Layout(dc);
  // Painted first, as its fill would cover the other parts.
  if (model->chartArea) DrawFrame(dc, model->chartArea->format, ChartBox{left, top, width, height});
  if (renderer) renderer->Draw(dc);
  if (titleView) titleView->Draw(dc);
  if (legendView) legendView->Draw(dc);
}

// Fills the whole frame, but writes the text only when there is a chart area, whose font, colour
// and alignment it borrows.
void ChartView::DrawInvalid(ChartDrawContext* dc, const char* text) {
  if (!dc) return;
  dc->brush.Set(kXlsBrushSolid, kInvalidFore, kInvalidBack, 0);
  ChartBox all{left, top, width, height};
  dc->Rectangle(all.x, all.y, all.width, all.height);
  if (model && model->chartArea) DrawText(dc, ChartText(text), *model->chartArea, all);
}

void ChartView::DrawFrame(ChartDrawContext* dc, const ChartFillLine& f, const ChartBox& b) {
  if (!dc) return;
  dc->pen.Set(f.line.style, f.line.colour, f.line.width, 0);
  dc->brush.Set(f.fill.kind, f.fill.foreColour, f.fill.backColour, 0);
  dc->Rectangle(b.x, b.y, b.width, b.height);
}

const XlsFont* ChartView::Font(int32_t fontIndex) const {
  ChartDataSource* source = model ? model->dataSource : nullptr;
  return source ? source->Font(fontIndex) : nullptr;
}

void ChartView::DrawText(ChartDrawContext* dc, const std::u16string& text, const ChartPart& part, const ChartBox& b) {
  if (!dc || text.empty()) return;
  PartFont(dc, part.TextFont(), part.TextColor());
  EngineRect r;
  RectSet(&r, b.x, b.y, b.Right(), b.Bottom());
  dc->DrawTextInRect(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), &r,
                     TextFlags(part.horizontalAlign, part.verticalAlign));
}

ChartBox ChartView::MeasureTitle(const std::u16string& text, int32_t fontIndex, int32_t percent) {
  // With a width of 400 and 80 percent the text wraps at 320; a wrapped width of 300 then becomes
  // 310 with a margin of 10.
  int32_t room = ChartClamp32(int64_t(percent) * width / 100);
  PainterWithFont(fontIndex);
  ChartBox b = painter->MeasureWrapped(text, room);
  b.width += insets.hMargin;
  b.height += insets.vMargin;
  return b;
}

// The sums are made in 64 bits so that far-off boxes cannot wrap. A box that only touches the
// visible area does not count, but an empty box strictly inside it does.
bool ChartView::IsVisible(const ChartBox& b) const {
  return int64_t(b.x) < int64_t(visible.x) + visible.width && int64_t(visible.x) < int64_t(b.x) + b.width &&
         int64_t(b.y) < int64_t(visible.y) + visible.height && int64_t(visible.y) < int64_t(b.y) + b.height;
}

void ChartView::FillRect(ChartDrawContext* dc, const ChartBox& b) {
  if (dc) dc->Rectangle(b.x, b.y, b.width + 1, b.height + 1);
}

// Unlike DrawText it selects no font or colour, so the caller sets them first, for example with
// PartFont. The flags are those TextFlags gives for near alignment both ways, without
// kTextMultiLine.
void ChartView::DrawTextAt(ChartDrawContext* dc, const std::u16string& text, const ChartBox& b) {
  if (!dc || text.empty()) return;
  EngineRect r;
  RectSet(&r, b.x, b.y, b.Right(), b.Bottom());
  dc->DrawTextInRect(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), &r, 1 | 0x10);
}

int32_t ChartView::DefaultColour(const ChartSeries& series, const ChartPoint* point) const {
  // Colours vary by point only when a point is passed and the plot area asks for it; otherwise all
  // points take the colour of their series.
  bool byPoint = point && plotArea && plotArea->VaryColors();
  return ChartSeriesDefaultColor(byPoint ? point->index : series.index);
}

void ChartView::PointBrush(ChartDrawContext* dc, const ChartPoint& point) {
  if (!dc || !point.series) return;
  const XlsBrush& b = point.Format().fill;
  // An automatic fill replaces only the foreground colour; the kind and background still come from
  // the format.
  if (b.automatic) dc->brush.Set(b.kind, DefaultColour(*point.series, &point), b.backColour, 0);
  else dc->brush.Set(b.kind, b.foreColour, b.backColour, 0);
}

void ChartView::SeriesBrush(ChartDrawContext* dc, const ChartSeries& series) {
  if (!dc) return;
  const XlsBrush& b = series.format.fill;
  if (b.automatic) dc->brush.Set(b.kind, DefaultColour(series, nullptr), b.backColour, 0);
  else dc->brush.Set(b.kind, b.foreColour, b.backColour, 0);
}

void ChartView::PointPen(ChartDrawContext* dc, const ChartPoint& point) {
  if (!dc || !point.series) return;
  const XlsPen& p = point.Format().line;
  if (p.automatic) dc->pen.Set(1, DefaultColour(*point.series, &point), kPointLineTwips, 0);
  else dc->pen.Set(p.style, p.colour, p.width, 0);
}

void ChartView::SeriesPen(ChartDrawContext* dc, const ChartSeries& series) {
  if (!dc) return;
  const XlsPen& p = series.format.line;
  // An automatic series line has width 0, where an automatic point line has kPointLineTwips.
  if (p.automatic) dc->pen.Set(1, DefaultColour(series, nullptr), 0, 0);
  else dc->pen.Set(p.style, p.colour, p.width, 0);
}

void ChartView::MarkerColors(ChartDrawContext* dc, const ChartMarker& m, int32_t seriesIndex) {
  if (!dc) return;
  int32_t border = m.border, interior = m.interior;
  // The defaults are put in before the tests for -1, so a default of -1 also means no fill or no
  // border.
  if (m.automatic) {
    border = ChartMarker::DefaultColor(seriesIndex);
    interior = ChartMarker::DefaultInterior(seriesIndex);
  }
  if (interior == -1) dc->brush.Set(kXlsBrushNone, 0, 0, 0);
  else dc->brush.Set(kXlsBrushSolid, interior, 0, 0);
  if (border == -1) dc->pen.Set(kXlsPenNone, 0, 0, 0);
  else dc->pen.Set(1, border, kMarkerBorderTwips, 0);
}

void ChartView::PartFont(ChartDrawContext* dc, int32_t fontIndex, int32_t colour) {
  if (!dc) return;
  dc->font = Font(fontIndex);
  dc->textColour = colour;
}

// The painter is shared by the whole view: the next call changes its font and heights, so measure
// before asking for another font.
ChartTextPainter* ChartView::PainterWithFont(int32_t fontIndex) {
  painter->SelectFont(Font(fontIndex));
  return painter.get();
}

// Creates the view in the caller's slot on first use and reuses it later; the slot must hold
// nothing but a ChartView, as the cast is unchecked. Returns 0 only without a model or slot, and 1
// even when the invalid-chart message was drawn.
int32_t ChartDrawModel(ChartModel* model, xlsObj** slot, ChartDrawContext* dc, int32_t w, int32_t h) {
  if (!model || !slot) return 0;
  if (!*slot) *slot = new ChartView(model, dc);
  auto* view = static_cast<ChartView*>(*slot);
  if (view->width != w || view->height != h) {
    // A new frame size lays the chart out again.
    view->SetSize(w, h);
    view->layoutNeeded = 1;
    if (view->legendView) view->legendView->MarkDirty();
  }
  view->Draw(dc);
  return 1;
}

/*
 * Sizes, places and paints a chart's title and legend. The title is measured into its box first
 * and drawn from that box later. For the legend, Layout rebuilds and binds the entries and gives
 * them boxes relative to the legend's corner; Place then fixes the corner, shifts the entries by
 * it and stores the rectangle in the model. Draw runs a pending layout itself before painting the
 * frame and the entries. Entries hold plain pointers to series and points of the model, so they
 * must be bound again after those change.
 */
#include "charts/view/part_views.h"

#include "charts/drawings/chart_draw_context.h"
#include "charts/model/chart_model.h"
#include "charts/model/chart_plot_area.h"
#include "charts/view/chart_renderer.h"
#include "charts/view/chart_text_painter.h"
#include "charts/view/chart_view.h"
#include "charts/view/legend_layout.h"

namespace {

constexpr int32_t kTitleWidthPercent = 75;
// Pixels to whole points.
constexpr int32_t kPointsPerInch = 72;
constexpr int32_t kPixelsPerInch = 96;

// Copies one code unit at a time and leaves the engine string alone; releasing it stays with the
// caller.
std::u16string FromEngine(const EngineString& s) {
  std::u16string out;
  int32_t n = StrLength(&s);
  for (int32_t i = 0; i < n; i++) out.push_back(char16_t(StrCharAt(&s, uint32_t(i))));
  return out;
}

// The engine string is made empty before NameText fills it and released once its text is copied,
// so the result owns its own characters.
std::u16string SeriesName(const ChartSeries& series) {
  EngineString s;
  StrEmpty(&s);
  series.NameText(&s);
  std::u16string out = FromEngine(s);
  StrRelease(&s);
  return out;
}

// Gives empty text when the plot, its category axis or that axis's scale is missing, so a legend
// entry can still be measured and drawn.
std::u16string CategoryText(ChartPlotArea* plot, int32_t i) {
  std::u16string out;
  if (!plot || !plot->categoryAxis || !plot->categoryAxis->scale) return out;
  EngineString s;
  StrEmpty(&s);
  plot->categoryAxis->scale->LabelText(i, &s);
  out = FromEngine(s);
  StrRelease(&s);
  return out;
}

}  // namespace

void ChartTitleView::Measure() {
  ChartTitle* t = view_->title;
  if (!t) return;
  ChartBox size = view_->MeasureTitle(FromEngine(t->text), t->part.TextFont(), kTitleWidthPercent);
  box.width = size.width;
  box.height = size.height;
  // Integer halving: a title 300 wide in a view 400 wide starts at 50.
  box.x = (view_->width - box.width) / 2;
  box.y = view_->insets.vMargin;
}

void ChartTitleView::Draw(ChartDrawContext* dc) {
  ChartTitle* t = view_->title;
  // The box is used as Measure left it; nothing is measured here.
  if (!dc || !t || !t->IsPresent() || !view_->IsVisible(box)) return;
  view_->DrawFrame(dc, t->part.format, box);
  view_->DrawText(dc, FromEngine(t->text), t->part, box);
}

void LegendEntry::SetBoxes(const ChartBox& k, int32_t textX, int32_t baseline, int32_t textHeight, int32_t textWidth) {
  key = k;
  // The baseline is the bottom edge of the text box: baseline 40 with height 12 puts its top at
  // 28.
  text = ChartBox{textX, baseline - textHeight, textWidth, textHeight};
}

// Shifts add up, so a second call moves the entry again rather than replacing the first shift.
void LegendEntry::Offset(int32_t dx, int32_t dy) {
  key.x += dx, key.y += dy;
  text.x += dx, text.y += dy;
}

std::u16string LegendEntry::Text() const {
  // The point is tested first because an entry for a point has its series bound as well.
  if (point_) return CategoryText(view_->plotArea, point_->index);
  if (series_) return SeriesName(*series_);
  return std::u16string();
}

void LegendEntry::Draw(ChartDrawContext* dc) {
  if (!dc) return;
  if (point_) {
    view_->PointPen(dc, *point_);
    view_->PointBrush(dc, *point_);
    view_->FillRect(dc, key);
  } else if (series_) {
    // Line and scatter series show a horizontal stroke through the middle of the key box; other
    // types show a filled box with the series' border.
    if (series_->seriesType == kChartLine || series_->seriesType == kChartScatter) {
      view_->SeriesPen(dc, *series_);
      dc->Line(key.x, key.CentreY(), key.Right(), key.CentreY());
    } else {
      const XlsPen& p = series_->format.line;
      dc->pen.Set(p.style, p.colour, p.width, 0);
      view_->SeriesBrush(dc, *series_);
      view_->FillRect(dc, key);
    }
  } else {
    // An entry with neither point nor series paints nothing, not even its text.
    return;
  }
  view_->DrawTextAt(dc, Text(), text);
}

// With axes, points are listed only when fewer than two series vary their colours; without axes,
// series are listed only when there are two or more and colours do not vary. So one column series
// with varied colours lists its points, and a single pie lists its slices either way.
bool ChartLegendView::EntriesBySeries() const {
  ChartPlotArea* plot = view_->plotArea;
  if (!plot || !view_->model) return true;
  int32_t n = plot->SeriesCount();
  bool vary = plot->varyColors != 0;
  if (ChartTypeHasAxes(view_->model->ChartType())) return n >= 2 || !vary;
  return n >= 2 && !vary;
}

// The index j means a series in one mode and a point of the first ordered series in the other.
// Layout must therefore count the entries with the same test, or j would run past what is there.
void ChartLegendView::Bind(int32_t j) {
  ChartPlotArea* plot = view_->plotArea;
  LegendEntry* e = entries[size_t(j)].get();
  if (EntriesBySeries()) {
    e->Bind(plot ? plot->Series(j) : nullptr, nullptr);
  } else {
    ChartSeries* first = plot ? plot->OrderedAt(0) : nullptr;
    e->Bind(first, first ? first->Point(j) : nullptr);
  }
}

void ChartLegendView::Layout(ChartDrawContext*) {
  // Entry boxes survive until MarkDirty sets the flag; the final line of this method clears it.
  if (!layoutNeeded) return;
  ChartPlotArea* plot = view_->plotArea;
  int32_t seriesCount = plot ? plot->SeriesCount() : 0;
  int32_t n = 0;
  if (EntriesBySeries()) {
    n = seriesCount;
  } else {
    ChartSeries* first = plot ? plot->OrderedAt(0) : nullptr;
    n = first ? first->PointCount() : 0;
  }
  if (n < 0) n = 0;
  // Resizing keeps the existing entries and leaves new slots null, so they must be filled before
  // Bind dereferences them. Every entry is bound again, the kept ones too.
  entries.resize(size_t(n));
  for (auto& e : entries)
    if (!e) e = std::make_unique<LegendEntry>(view_);
  for (int32_t j = 0; j < n; j++) Bind(j);
  if (seriesCount == 0) {
    box.width = box.height = 0;
  } else {
    ChartTextPainter* painter = view_->PainterWithFont(view_->legend ? view_->legend->part.TextFont() : 0);
    int32_t h = painter->fontHeight, l = painter->lineHeight, w = 0;
    for (auto& e : entries) {
      int32_t tw = painter->Measure(e->Text());
      if (tw > w) w = tw;
    }
    // One width serves all entries: the widest text plus two font heights. A widest text of 80
    // with font height 12 gives 104. The sum is made in 64 bits and clamped.
    int32_t entryWidth = ChartClamp32(int64_t(w) + 2 * int64_t(h));
    // A stored rectangle is respected only when some part is not automatic. In that case the grid
    // is fitted to the box size as it already stands, whereas LayoutByPosition computes the size.
    if (view_->model->AllPartsAutomatic() || !view_->legend->part.position.HasRect())
      LayoutByPosition(h, l, entryWidth);
    else
      GridLayout(h, l, entryWidth);
  }
  if (view_->legend) {
    // Multiplies in 64 bits before dividing, so the product cannot overflow: 200 pixels become 150
    // points.
    view_->legend->width = ChartClamp32(int64_t(box.width) * kPointsPerInch / kPixelsPerInch);
    view_->legend->height = ChartClamp32(int64_t(box.height) * kPointsPerInch / kPixelsPerInch);
  }
  layoutNeeded = 0;
}

void ChartLegendView::LayoutByPosition(int32_t h, int32_t l, int32_t e) {
  int32_t n = int32_t(entries.size());
  int16_t code = view_->legend ? view_->legend->position : int16_t(kLegendRight);
  if (code == kLegendBottom || code == kLegendTop) {
    // Top and bottom legends spread over the plot's width. The box gets its size from the grid
    // shape first, because GridLayout reads it.
    LegendGridShape g = LegendGridShapeFor(n, view_->PlotWidth(), e);
    box.width = ChartClamp32(int64_t(e) * g.columns);
    box.height = ChartClamp32(int64_t(l) * g.rows);
    GridLayout(h, l, e);
    return;
  }
  std::vector<LegendEntryPlace> places;
  ChartBox size;
  LegendColumnLayout(n, h, l, e, &size, &places);
  box.width = size.width;
  box.height = size.height;
  for (int32_t i = 0; i < n; i++) {
    const LegendEntryPlace& p = places[size_t(i)];
    // The column's text takes what is left of the entry width after textX, measured from the
    // legend's left edge.
    entries[size_t(i)]->SetBoxes(p.key, p.textX, p.baseline, h, e - p.textX);
  }
}

void ChartLegendView::GridLayout(int32_t h, int32_t l, int32_t e) {
  int32_t n = int32_t(entries.size());
  std::vector<LegendEntryPlace> places;
  LegendGridLayout(n, h, l, e, box.width, box.height, &places);
  for (int32_t i = 0; i < n; i++) {
    const LegendEntryPlace& p = places[size_t(i)];
    // An entry may sit in a later column, so the text's start is taken relative to its own key:
    // width 104, key at 110 and text at 130 leave 84 for the text.
    entries[size_t(i)]->SetBoxes(p.key, p.textX, p.baseline, h, e - (p.textX - p.key.x));
  }
}

// Expects boxes still relative to the legend's corner, as a layout leaves them, because the offset
// is added to what is there.
void ChartLegendView::MoveEntries() {
  for (auto& e : entries) e->Offset(box.x, box.y);
}

void ChartLegendView::Place(int32_t x, int32_t y, bool vertical) {
  box.x = x;
  box.y = y;
  const ChartBox& plot = view_->plot;
  if (vertical) {
    // A legend that starts above the plot or is taller than it takes over the plot's top and
    // height; the horizontal case does likewise with left edge and width.
    if (box.y < plot.y || plot.height < box.height) {
      box.y = plot.y;
      box.height = plot.height;
    }
  } else if (box.x < plot.x) {
    box.x = plot.x;
    box.width = plot.width;
  }
  // Must follow the adjustment above, so that the entries move by the final corner.
  MoveEntries();
  if (view_->legend) {
    // PartToModel gets a pointer to a copy, so the box used for drawing stays as it is.
    ChartBox stored = box;
    view_->PartToModel(&view_->legend->part, &stored);
  }
}

void ChartLegendView::Draw(ChartDrawContext* dc) {
  // A late layout yields relative entry boxes, so they are moved to the current corner here; Place
  // is not run again.
  if (layoutNeeded && dc) {
    Layout(dc);
    MoveEntries();
  }
  if (!view_->IsVisible(box) || !view_->legend) return;
  view_->DrawFrame(dc, view_->legend->part.format, box);
  if (!dc) return;
  for (auto& e : entries) {
    view_->PartFont(dc, view_->legend->part.TextFont(), view_->legend->part.TextColor());
    e->Draw(dc);
  }
}

/*
 * Places and draws the axes of one axis group in pixels: a category axis, a value axis and
 * sometimes a second value axis on the opposite side. Attach binds the views to the model's axes,
 * LayoutAxes puts them on the edges of the group's box and shortens them by the room labels need,
 * and Align moves them to where they cross. LayoutLabels and LayoutLines then turn these positions
 * into ticks, gridlines, label boxes, drop lines and up and down bars, which the Draw methods
 * paint. Each step reads coordinates the earlier ones left in the views, so the order matters.
 */
#include "charts/view/axis_group.h"

#include <algorithm>

#include "charts/drawings/chart_draw_context.h"
#include "charts/model/chart_model.h"
#include "charts/model/chart_plot_area.h"
#include "charts/view/axis_positions.h"
#include "charts/view/chart_renderer.h"
#include "charts/view/chart_text_painter.h"
#include "charts/view/chart_view.h"
#include "charts/view/series_renderer.h"
#include "runtime/base/numbers.h"
#include "workbook/model/cell.h"

namespace {

constexpr int32_t kDpi = 96;
constexpr int32_t kFullZoom = 100;
// Tick and label lists beyond this many entries are not laid out: an axis
// of more ticks than pixels shows nothing more.
constexpr int32_t kMostTicks = 4096;

std::u16string FromEngine(const EngineString& s) {
  std::u16string out;
  int32_t n = StrLength(&s);
  for (int32_t i = 0; i < n; i++) out.push_back(char16_t(StrCharAt(&s, uint32_t(i))));
  return out;
}

// The engine string is set up by StrEmpty before the scale writes to it and released after the
// copy, so the caller gets a string that needs no release.
std::u16string ScaleLabel(AxisScale* scale, int32_t i) {
  EngineString s;
  StrEmpty(&s);
  scale->LabelText(i, &s);
  std::u16string out = FromEngine(s);
  StrRelease(&s);
  return out;
}

// The extent of a scale's labels along its axis, for the scale's fit.
int32_t LabelExtent(void* measurer, const AxisScale* scale) {
  auto* v = static_cast<AxisView*>(measurer);
  auto* s = const_cast<AxisScale*>(scale);
  ChartTextPainter* painter = v->view->PainterWithFont(v->axis->TextFont());
  // Labels of a vertical axis stack, so the room each takes along the axis is the line height
  // whatever its text; only a horizontal axis has to measure the texts.
  if (v->vertical) return std::max(painter->lineHeight, 1);
  int32_t widest = 1, n = std::min(s->Count(), kMostTicks);
  for (int32_t i = 0; i < n; i++) widest = std::max(widest, painter->Measure(ScaleLabel(s, i)));
  return widest;
}

// PlaceLabel relies on this order: it takes x1 as a tick's left end and y2 as its lower end,
// whichever way the tick was built.
ChartSegment Ordered(ChartSegment s) {
  if (s.x1 > s.x2) std::swap(s.x1, s.x2);
  if (s.y1 > s.y2) std::swap(s.y1, s.y2);
  return s;
}

int32_t TickPixels(int32_t twips, bool vertical) {
  return vertical ? TwipsToScreen(twips, kDpi, kFullZoom) : TwipsToScreenEx(twips, kDpi, 1, kFullZoom);
}

// The pixels a tick takes on the label side of the axis line. A tick drawn inside takes none and a
// crossing tick half its length, rounded down as in TickSegment: 7 pixels reserve 3.
int32_t RecordExtent(const ChartTickRecord& r, bool vertical) {
  int32_t len = TickPixels(r.length, vertical);
  if (len < 0) len = 0;
  if (r.kind == kTickNone || r.kind == kTickInside) return 0;
  if (r.kind == kTickCross) return len / 2;
  return len;
}

void UnionBox(ChartBox* into, const ChartBox& b) {
  // Right and bottom are taken before the box is overwritten, and the differences are formed in 64
  // bits and clamped, so boxes far apart cannot overflow the size.
  int64_t l = std::min(into->x, b.x), t = std::min(into->y, b.y);
  int64_t r = std::max<int64_t>(into->Right(), b.Right()), bt = std::max<int64_t>(into->Bottom(), b.Bottom());
  *into = ChartBox{int32_t(l), int32_t(t), ChartClamp32(r - l), ChartClamp32(bt - t)};
}

}  // namespace

// Copies what layout needs from the axis and points the line lists at the axis' own pens, so the
// axis must stay alive while the view is attached. A null axis only clears axis, scale and title
// and hides the view; the other fields keep their earlier values.
void AxisView::Attach(ChartAxis* a) {
  axis = a;
  scale = a ? a->scale : nullptr;
  titleText.clear();
  if (!a) {
    shown = false;
    return;
  }
  vertical = a->IsVertical();
  valueKind = scale && scale->ScaleKind() == kScaleValue;
  bandCentred = true;
  if (!valueKind) {
    CategoryScale* c = a->Categories();
    ChartModel* model = a->Model();
    // Points sit in the middle of their bands, except in line or area charts without bars, where
    // they sit on the band edges unless the scale asks for categories between the ticks. PointPos
    // reads this flag, and LayoutLabels counts its labels by it.
    bandCentred = !(model && ChartTypeIsLineOrAreaNoBars(model)) || (c && c->betweenCategories);
  } else {
    bandCentred = false;
  }
  // This tells whether labels are wanted, not whether the axis has a line; AxisGroup::Attach may
  // still clear it for the category view.
  shown = a->majorTicks.labelPosition != kTickLabelsNone;
  titleText = FromEngine(a->title);
  majorTicks.pen = minorTicks.pen = &a->line;
  majorGrid.pen = &a->majorGridlines.pen;
  minorGrid.pen = &a->minorGridlines.pen;
}

bool AxisView::IsReversed() const { return scale && scale->IsReversed(); }

// At least 1, so an axis without a scale or divisions counts as one band over its whole length.
int32_t AxisView::DivisionCount() const {
  int32_t n = scale ? scale->DivisionCount() : 1;
  return n < 1 ? 1 : n;
}

// The position of band edge i, where edge 0 starts the first band and edge DivisionCount() ends
// the last. Screen y grows downwards, so a vertical axis counts up from y2. With ends 10 and 110
// and an offset of 30, a horizontal axis gives 40 and a vertical one 80; reversing swaps the two
// results.
int32_t AxisView::CategoryPos(int32_t i) const {
  int32_t off = CategoryOffset(i, Length(), DivisionCount());
  if (vertical) return IsReversed() ? y1 + off : y2 - off;
  return IsReversed() ? x2 - off : x1 + off;
}

// Taken from the two rounded edges rather than from a division, so neighbouring bands meet without
// gaps. The difference is negative when positions run towards smaller coordinates, hence the
// change of sign.
int32_t AxisView::BandWidth(int32_t i) const {
  int32_t d = CategoryPos(i + 1) - CategoryPos(i);
  return d < 0 ? -d : d;
}

int32_t AxisView::BandCentre(int32_t i) const {
  // The added 1 rounds a half up: edges 10 and 35 give 23. The sum is formed in 64 bits so that it
  // cannot overflow.
  return ChartClamp32((int64_t(CategoryPos(i)) + CategoryPos(i + 1) + 1) / 2);
}

int32_t AxisView::PointPos(int32_t i) const { return bandCentred ? BandCentre(i) : CategoryPos(i); }

int32_t AxisView::ValuePos(double v) const {
  ValueScale* vs = axis ? axis->Values() : nullptr;
  // Without a value scale the fraction is 0, which puts every value at the start of the axis.
  int32_t off = ValueOffset(vs ? vs->Fraction(v) : 0, Length());
  if (vertical) return IsReversed() ? y1 + off : y2 - off;
  return IsReversed() ? x2 - off : x1 + off;
}

// The position on this axis where the other axis crosses it. LayoutAxes uses it to see how much
// label room lies outside the plot, Align to place the other axis.
int32_t AxisView::CrossingPos() const {
  if (valueKind) {
    ValueScale* vs = axis ? axis->Values() : nullptr;
    if (!vs) return vertical ? y2 : x1;
    if (vs->CrossesAtMax()) {
      int32_t off = Length();
      if (vertical) return IsReversed() ? y1 + off : y2 - off;
      return IsReversed() ? x2 - off : x1 + off;
    }
    return ValuePos(vs->CrossingPoint());
  }
  CategoryScale* c = axis ? axis->Categories() : nullptr;
  int32_t n = DivisionCount();
  // The crossing category counts from 1 while band edges count from 0: category 3 crosses at edge
  // 2, the start of its band. A number beyond the last band is treated like crossing at the
  // maximum and gives the last edge.
  int32_t crossing = c ? c->crossingCategory : 1;
  if (crossing < 1) crossing = 1;
  if ((c && c->CrossesAtMax()) || crossing > n) return CategoryPos(n);
  return CategoryPos(crossing - 1);
}

int32_t AxisView::TickExtent() const {
  if (!axis) return 0;
  int32_t e = RecordExtent(axis->majorTicks, vertical);
  // Minor ticks count for value axes only, because LayoutLabels makes none for categories. Both
  // kinds start at the same line, so the longer one decides.
  if (valueKind) e = std::max(e, RecordExtent(axis->minorTicks, vertical));
  return e;
}

void AxisView::MeasureLabels() {
  labelTexts.clear();
  widestLabel = labelHeight = 0;
  if (!axis || !scale) return;
  // The scale must be computed before its labels are counted and read.
  if (ValueScale* vs = axis->Values()) vs->Compute();
  ChartTextPainter* painter = view->PainterWithFont(axis->TextFont());
  labelHeight = painter->lineHeight;
  int32_t n = std::min(scale->Count(), kMostTicks);
  // For categories, entry k of labelTexts is the label of category k * labelInterval: with an
  // interval of 3, entry 1 belongs to category 3. The interval must therefore be set before
  // measuring.
  int32_t step = valueKind ? 1 : std::max(labelInterval, 1);
  for (int32_t i = 0; i < n; i += step) {
    labelTexts.push_back(ScaleLabel(scale, i));
    widestLabel = std::max(widestLabel, painter->Measure(labelTexts.back()));
  }
}

// The room the axis needs beside its line for ticks, labels and title. It uses the sizes
// MeasureLabels stored, so that must have run. The title is not rotated: beside a vertical axis it
// takes its full text width, below or above a horizontal one a further text line, so ticks of 4
// and a line height of 12 give 28.
int32_t AxisView::LabelBand() const {
  int32_t band = TickExtent();
  ChartTextPainter* painter = view->painter.get();
  if (vertical) {
    band += widestLabel + view->insets.smallGap;
    if (!titleText.empty()) {
      // Called only to select the axis' font in the view's painter, which measures the title next.
      view->PainterWithFont(axis->TextFont());
      band += painter->Measure(titleText) + view->insets.hMargin;
    }
  } else {
    band += labelHeight;
    if (!titleText.empty()) band += labelHeight;
  }
  return band;
}

void AxisView::LayoutTicks() {
  if (!scale) return;
  int32_t len = Length();
  if (len < 1) len = 1;
  // The scale fits itself to the pixel length and calls LabelExtent back for the room its labels
  // need. The result is the label interval of a category axis; a value axis ignores it and labels
  // each entry. Labels measured earlier may no longer match, which is why LayoutLabels measures
  // again.
  int32_t fitted = scale->Fit(len, LabelExtent, this);
  labelInterval = valueKind ? 1 : std::max(fitted, 1);
}

void AxisView::TickSegment(int32_t pos, int32_t twips, int16_t kind, ChartSegment* out) const {
  int32_t len = std::max(TickPixels(twips, vertical), 0);
  // The sign that leads away from the plot on screen: left for a vertical axis on its near side,
  // right on its far side, down for a horizontal axis on its near side, up on its far side.
  int32_t dir = vertical ? (farSide ? 1 : -1) : (farSide ? -1 : 1);
  int32_t from = 0, to = 0;
  // A kind that matches no case leaves a segment of no length on the axis line, from which
  // PlaceLabel can still place the label.
  if (kind == kTickOutside) to = dir * len;
  else if (kind == kTickInside) to = -dir * len;
  else if (kind == kTickCross) from = -dir * (len / 2), to = dir * (len / 2);
  if (vertical) *out = Ordered(ChartSegment{x1 + from, pos, x1 + to, pos});
  else *out = Ordered(ChartSegment{pos, y1 + from, pos, y1 + to});
}

void AxisView::GridSegment(int32_t pos, ChartSegment* out) const {
  // Gridlines span the axis at right angles. The value view and the third view both take the
  // category view's extent, so the other view must have its final ends by now.
  const AxisView* other = this == group->categoryView.get() ? group->valueView.get() : group->categoryView.get();
  if (!other) other = this;
  if (vertical) *out = Ordered(ChartSegment{other->x1, pos, other->x2, pos});
  else *out = Ordered(ChartSegment{pos, other->y1, pos, other->y2});
}

// Puts label i beyond the outer end of its tick, centred on pos along the axis. Left of a vertical
// axis the labels align at their right edges: a tick from 40 to 44, a text of 30 and a gap of 2
// give a box from 8 to 38.
void AxisView::PlaceLabel(int32_t i, int32_t pos, const ChartSegment& tick) {
  ChartTextPainter* painter = view->PainterWithFont(axis->TextFont());
  int32_t w = painter->Measure(labelTexts[size_t(i)]), t = painter->lineHeight;
  ChartBox& b = labelBoxes[size_t(i)];
  if (vertical) {
    b = ChartBox{farSide ? tick.x2 + view->insets.smallGap : tick.x1 - w - view->insets.smallGap, pos - t / 2, w, t};
  } else {
    b = ChartBox{pos - w / 2, farSide ? tick.y1 - t : tick.y2, w, t};
  }
}

void AxisView::LayoutLabels() {
  majorTicks.lines.clear();
  minorTicks.lines.clear();
  majorGrid.lines.clear();
  minorGrid.lines.clear();
  labelBoxes.clear();
  if (!axis || !scale) return;
  // Measured again because LayoutTicks may have refitted the scale and the category interval may
  // have changed since LayoutAxes.
  MeasureLabels();
  ChartSegment tick, grid;
  if (valueKind) {
    ValueScale* vs = axis->Values();
    int32_t n = int32_t(labelTexts.size());
    labelBoxes.assign(size_t(n), ChartBox{});
    for (int32_t i = 0; i < n; i++) {
      // The tick stands at the number in the label's cell, not at an even division of the axis; a
      // missing cell counts as 0.
      Cell* cell = scale->LabelCellAt(i);
      int32_t f = ValuePos(cell ? cell->GetNumber() : 0);
      TickSegment(f, axis->majorTicks.length, axis->majorTicks.kind, &tick);
      majorTicks.lines.push_back(tick);
      GridSegment(f, &grid);
      majorGrid.lines.push_back(grid);
      PlaceLabel(i, f, tick);
    }
    bool minorGridWanted = axis->minorGridlines.HasLine();
    bool minorTickWanted = axis->minorTicks.kind != kTickNone && axis->minorTicks.length != 0;
    int32_t m = vs ? std::min(vs->MinorTickCount(), kMostTicks) : 0;
    for (int32_t i = 0; i < m && (minorGridWanted || minorTickWanted); i++) {
      int32_t f = ValuePos(vs->MinorTickAt(i));
      if (minorTickWanted) {
        TickSegment(f, axis->minorTicks.length, axis->minorTicks.kind, &tick);
        minorTicks.lines.push_back(tick);
      }
      if (minorGridWanted) {
        GridSegment(f, &grid);
        minorGrid.lines.push_back(grid);
      }
    }
  } else {
    CategoryScale* c = axis->Categories();
    int32_t n = DivisionCount();
    int32_t tickInterval = c && c->tickInterval > 0 ? c->tickInterval : 1;
    // Ticks stand on band edges, so there is one more than there are bands at interval 1. Twelve
    // categories at an interval of 5 get ticks at edges 0, 5 and 10.
    for (int32_t j = 0; j <= n / tickInterval && j < kMostTicks; j++) {
      int32_t f = CategoryPos(j * tickInterval);
      TickSegment(f, axis->majorTicks.length, axis->majorTicks.kind, &tick);
      majorTicks.lines.push_back(tick);
      GridSegment(f, &grid);
      majorGrid.lines.push_back(grid);
    }
    int32_t interval = std::max(labelInterval, 1);
    // A started interval gets a label too: 10 bands at interval 3 label categories 0, 3, 6 and 9.
    // When points sit on the edges, the last edge holds a point as well, so 9 bands at interval 3
    // also give four labels. The count is then cut to the texts that were measured.
    int32_t count = n / interval + ((n % interval) || !bandCentred ? 1 : 0);
    count = std::min(count, int32_t(labelTexts.size()));
    labelBoxes.assign(size_t(count), ChartBox{});
    for (int32_t i = 0; i < count; i++) {
      int32_t f = PointPos(i * interval);
      // Only the tick's extent across the axis matters here. It is built at edge 0 and moved to
      // the label's own point, since a label centred in its band has no tick at that position.
      TickSegment(CategoryPos(0), axis->majorTicks.length, axis->majorTicks.kind, &tick);
      if (vertical) tick.y1 = tick.y2 = f;
      else tick.x1 = tick.x2 = f;
      PlaceLabel(i, f, tick);
    }
  }
  // The title beside the labels.
  if (!titleText.empty()) {
    ChartTextPainter* painter = view->PainterWithFont(axis->TextFont());
    int32_t w = painter->Measure(titleText), h = painter->lineHeight;
    if (vertical) {
      // Beside a vertical axis the title stands at the outer edge of the group's box, not against
      // the labels.
      int32_t x = farSide ? group->box.Right() - w - view->insets.hGap : group->box.x + view->insets.hGap;
      titleBox = ChartBox{x, (y1 + y2) / 2 - h / 2, w, h};
    } else {
      // Without label boxes the title keeps one text line free for them; otherwise it touches the
      // first label's box.
      int32_t y = farSide ? y1 - TickExtent() - 2 * h : y1 + TickExtent() + h;
      if (!labelBoxes.empty()) y = farSide ? labelBoxes[0].y - h : labelBoxes[0].Bottom();
      titleBox = ChartBox{(x1 + x2) / 2 - w / 2, y, w, h};
    }
  }
}

void AxisView::DrawGridlines(ChartDrawContext* dc) {
  majorGrid.Draw(dc);
  minorGrid.Draw(dc);
}

void AxisView::DrawFront(ChartDrawContext* dc) {
  if (!dc || !axis) return;
  view->PartFont(dc, axis->TextFont(), axis->TextColor());
  // There may be fewer boxes than texts, because LayoutLabels cuts the category labels to the
  // bands, so both lengths bound the loop.
  for (size_t i = 0; i < labelBoxes.size() && i < labelTexts.size(); i++)
    view->DrawTextAt(dc, labelTexts[i], labelBoxes[i]);
  if (!titleText.empty()) view->DrawTextAt(dc, titleText, titleBox);
  majorTicks.Draw(dc);
  minorTicks.Draw(dc);
}

AxisGroup::AxisGroup(AxisChartRenderer* r, ChartView* v)
    : categoryView(new AxisView(this, v)), valueView(new AxisView(this, v)), view(v), renderer(r) {
  plotArea = r ? r->plotArea : nullptr;
}

AxisGroup::~AxisGroup() = default;

// Keeps an existing view when asked again. A new one has no axis until the next Attach.
void AxisGroup::SetThirdAxis(bool flag) {
  if (flag && !thirdView) thirdView = std::make_unique<AxisView>(this, view);
  if (!flag) thirdView.reset();
}

void AxisGroup::Attach(int32_t index) {
  plotArea = renderer->plotArea;
  valueAxisIndex = index;
  if (!plotArea) return;
  ValueAxis* value = plotArea->ValueAxisAt(index);
  categoryView->Attach(plotArea->categoryAxis);
  valueView->Attach(value);
  if (thirdView) thirdView->Attach(plotArea->ValueAxisAt(1));
  // This has to follow the views' own Attach calls, which set shown from the label position and
  // would undo it.
  if (value && !value->shown) categoryView->shown = false;
  AxisScale* vs = valueView->scale;
  AxisScale* cs = categoryView->scale;
  // The category axis lies at the far side, top or right, when the value scale is reversed or
  // crosses at its maximum. When both hold they cancel out and it stays at the near side. The
  // value axis follows the category scale in the same way.
  categoryView->farSide = vs && vs->IsReversed() != vs->CrossesAtMax();
  valueView->farSide = cs && cs->IsReversed() != cs->CrossesAtMax();
  if (thirdView) thirdView->farSide = !valueView->farSide;
  MakeLines();
}

// Only line series count, and only those measured on one of this group's value axes, so that
// series of another group do not add to its lines and bars.
bool AxisGroup::ServesSeries(const ChartSeries& s) const {
  if (s.seriesType != kChartLine) return false;
  AxisView* v = renderer->ValueAxisOf(s);
  return v && (v == valueView.get() || v == thirdView.get());
}

// A list that exists means the feature is drawn; LayoutLines and the Draw methods test only for
// that. Existing lists are kept but their pens are set again, as the plot area may have changed.
void AxisGroup::MakeLines() {
  ChartModel* model = plotArea ? plotArea->Model() : nullptr;
  bool wanted = model && ChartTypeHasLine(model) &&
                (plotArea->upDownBars || plotArea->highLowLines.HasLine() || plotArea->dropLines.HasLine()) &&
                plotArea->SeriesCount() > 0;
  int32_t k = 0;
  if (wanted)
    for (int32_t i = 0; i < plotArea->SeriesCount(); i++)
      if (ChartSeries* s = plotArea->Series(i); s && ServesSeries(*s)) k++;
  // Drop lines need one line series in the group, while high-low lines and up and down bars
  // compare series and need two.
  if (wanted && k >= 1 && plotArea->dropLines.HasLine()) {
    if (!dropLines) dropLines = std::make_unique<ChartLineList>();
    dropLines->pen = &plotArea->dropLines.pen;
  } else {
    dropLines.reset();
  }
  if (wanted && k >= 2 && plotArea->highLowLines.HasLine()) {
    if (!highLow) highLow = std::make_unique<ChartLineList>();
    highLow->pen = &plotArea->highLowLines.pen;
  } else {
    highLow.reset();
  }
  if (wanted && k >= 2 && plotArea->upDownBars) {
    // Both bar lists are made and dropped together, so LayoutLines may test upBars alone.
    if (!upBars) upBars = std::make_unique<std::vector<ChartBox>>();
    if (!downBars) downBars = std::make_unique<std::vector<ChartBox>>();
  } else {
    upBars.reset();
    downBars.reset();
  }
}

// Margins and label bands can use up a small box, leaving an axis without length.
bool AxisGroup::IsValid() const { return categoryView->Length() >= 1 && valueView->Length() >= 1; }

namespace {

// The four edge lines of a band inset by the margins.
void EdgeLine(AxisView* v, int32_t kind, const ChartBox& b, int32_t h, int32_t m) {
  // Kinds are 0 bottom, 1 left, 2 right and 3 top. The line lies inside the box by h at the left
  // and right and by m at the top and bottom.
  switch (kind) {
    case 0: v->x1 = b.x + h, v->y1 = b.Bottom() - m, v->x2 = b.Right() - h, v->y2 = b.Bottom() - m; break;
    case 1: v->x1 = b.x + h, v->y1 = b.y + m, v->x2 = b.x + h, v->y2 = b.Bottom() - m; break;
    case 2: v->x1 = b.Right() - h, v->y1 = b.y + m, v->x2 = b.Right() - h, v->y2 = b.Bottom() - m; break;
    default: v->x1 = b.x + h, v->y1 = b.y + m, v->x2 = b.Right() - h, v->y2 = b.y + m; break;
  }
}

int32_t Opposite(int32_t kind) { return kind == 0 ? 3 : kind == 3 ? 0 : kind == 1 ? 2 : 1; }

}  // namespace

void AxisGroup::LayoutAxes(ChartDrawContext*) {
  AxisView* cat = categoryView.get();
  AxisView* val = valueView.get();
  AxisView* third = thirdView.get();
  // An interval left from an earlier Align would skip labels, and the widest one could be missed.
  cat->labelInterval = 1;
  cat->MeasureLabels();
  val->MeasureLabels();
  if (third) third->MeasureLabels();
  int32_t h = view->insets.hMargin, v = view->insets.vMargin;
  bool alongX = renderer->CategoriesAlongX();
  if (alongX) {
    // Labels at the ends of a vertical value axis reach half a line beyond it, so the top and
    // bottom margins must hold at least that.
    if (val->shown) v = std::max(v, val->labelHeight / 2);
    if (third && third->shown) v = std::max(v, third->labelHeight / 2);
  }
  int32_t catKind, valKind;
  if (alongX) {
    catKind = cat->farSide ? 3 : 0;
    valKind = val->farSide ? 2 : 1;
  } else {
    catKind = cat->farSide ? 2 : 1;
    valKind = val->farSide ? 3 : 0;
  }
  EdgeLine(cat, catKind, box, h, v);
  EdgeLine(val, valKind, box, h, v);
  if (third) EdgeLine(third, Opposite(valKind), box, h, v);
  if (val->shown) {
    // Value labels stand where the value axis crosses, so only the part of their band that reaches
    // past the category axis' end takes room. With x1 at 10 and a band of 40, crossing at 10 moves
    // x1 to 50, while crossing at 60 moves nothing.
    int32_t f = cat->CrossingPos(), g = val->LabelBand();
    if (alongX) {
      if (val->farSide) cat->x2 -= std::max(0, f + g - cat->x2);
      else cat->x1 += std::max(0, g - (f - cat->x1));
    } else {
      if (val->farSide) cat->y1 += std::max(0, g - (f - cat->y1));
      else cat->y2 -= std::max(0, f + g - cat->y2);
    }
  }
  if (third && third->shown) {
    // The third axis stands at the very end opposite the value axis, so its whole band is taken
    // off.
    int32_t g = third->LabelBand();
    if (alongX) {
      if (val->farSide) cat->x1 += g;
      else cat->x2 -= g;
    } else {
      if (val->farSide) cat->y2 -= g;
      else cat->y1 += g;
    }
  }
  if (cat->shown) {
    int32_t f = val->CrossingPos(), g = cat->LabelBand();
    if (alongX) {
      if (cat->farSide) val->y1 += std::max(0, g - (f - val->y1));
      else val->y2 -= std::max(0, f + g - val->y2);
    } else {
      if (cat->farSide) val->x2 -= std::max(0, f + g - val->x2);
      else val->x1 += std::max(0, g - (f - val->x1));
    }
  }
  if (third) {
    // The third axis runs parallel to the value axis and takes over its shortened ends, so that
    // both scales cover the same pixels.
    if (alongX) third->y1 = val->y1, third->y2 = val->y2;
    else third->x1 = val->x1, third->x2 = val->x2;
  }
  // Fitting comes last because it depends on the final lengths.
  cat->LayoutTicks();
  val->LayoutTicks();
  if (third) third->LayoutTicks();
}

// Gives the category axis the start, end and label interval the caller chose and moves each axis
// to its crossing. LayoutAxes has set only the extents along the axes; their positions across are
// settled here.
void AxisGroup::Align(int32_t start, int32_t end, int32_t interval) {
  AxisView* cat = categoryView.get();
  AxisView* val = valueView.get();
  AxisView* third = thirdView.get();
  cat->labelInterval = interval;
  if (renderer->CategoriesAlongX()) {
    int32_t y = val->CrossingPos();
    cat->x1 = start, cat->x2 = end, cat->y1 = cat->y2 = y;
    // Read only after the category axis has its new ends, since the crossing is computed from
    // them.
    int32_t x = cat->CrossingPos();
    val->x1 = val->x2 = x;
    if (third) {
      third->x1 = third->x2 = val->farSide ? start : end;
      third->y1 = val->y1, third->y2 = val->y2;
    }
  } else {
    int32_t x = val->CrossingPos();
    cat->y1 = start, cat->y2 = end, cat->x1 = cat->x2 = x;
    int32_t y = cat->CrossingPos();
    val->y1 = val->y2 = y;
    if (third) {
      // Start is the top here. A value axis at the far side lies at the top, so the third axis
      // goes to the bottom, and the other way round.
      third->y1 = third->y2 = val->farSide ? end : start;
      third->x1 = val->x1, third->x2 = val->x2;
    }
  }
}

// The views must all be aligned first, as the gridlines of one take their ends from another.
void AxisGroup::LayoutLabels(ChartDrawContext*) {
  categoryView->LayoutLabels();
  valueView->LayoutLabels();
  if (thirdView) thirdView->LayoutLabels();
}

// Collects, for each category, the points of the group's line series from the boxes their
// renderers hold, so those boxes must be laid out before this runs.
void AxisGroup::LayoutLines() {
  if (dropLines) dropLines->lines.clear();
  if (highLow) highLow->lines.clear();
  if (upBars) upBars->clear();
  if (downBars) downBars->clear();
  if (!dropLines && !highLow && !upBars) return;
  CategoryScale* cs = categoryView->axis ? categoryView->axis->Categories() : nullptr;
  int32_t categories = cs ? std::min(cs->Count(), kMostTicks) : 0;
  int32_t d = valueView->CrossingPos();
  for (int32_t i = 0; i < categories; i++) {
    bool any = false, haveFirst = false;
    // Starting at the crossing position gives a category without points lines of no length; the
    // first point found replaces both ends.
    int32_t top = d, bottom = d, first = 0, last = 0;
    for (int32_t r = 0; r < renderer->SeriesRendererCount(); r++) {
      auto* line = dynamic_cast<LineSeriesRenderer*>(renderer->SeriesRendererAt(r));
      if (!line || !line->series || !ServesSeries(*line->series)) continue;
      for (int32_t e = 0; e < line->EntryCount() && size_t(e) < line->boxes.size(); e++) {
        if (line->CategoryOf(e) != i) continue;
        int32_t c = line->boxes[size_t(e)].CentreY();
        if (!any) top = bottom = c;
        top = std::min(top, c), bottom = std::max(bottom, c);
        any = true;
        // First and last follow the order of the series renderers, not the height of the points.
        // They span the up or down bar, while top and bottom span the high-low line.
        if (!haveFirst) first = c, haveFirst = true;
        last = c;
        break;
      }
    }
    int32_t p = categoryView->PointPos(i);
    // A drop line joins the crossing position to the farthest point: points at 50 and 80 with the
    // crossing at 200 give a line from 50 to 200, and a high-low line from 50 to 80.
    if (dropLines) dropLines->lines.push_back(ChartSegment{p, std::min(top, d), p, std::max(bottom, d)});
    if (highLow) highLow->lines.push_back(ChartSegment{p, top, p, bottom});
    if (upBars && haveFirst) {
      // The gap is a percentage of the bar's width, so the bar takes band / (1 + gap / 100): a
      // band of 60 gives 30 at a gap of 100 and 24 at 150.
      double t = categoryView->BandWidth(i) / (1 + (plotArea ? plotArea->gap : 100) / 100.0);
      // The bar is centred on the point. A last series higher on the screen, at a smaller y, makes
      // an up bar; equal heights make a down bar of no height.
      ChartBox bar{ChartTrunc(p - t / 2), std::min(first, last), ChartTrunc(t), std::abs(last - first)};
      (last < first ? upBars : downBars)->push_back(bar);
    }
  }
}

void AxisGroup::DrawBack(ChartDrawContext* dc) {
  AxisView* h = renderer->CategoriesAlongX() ? categoryView.get() : valueView.get();
  AxisView* v = renderer->CategoriesAlongX() ? valueView.get() : categoryView.get();
  // Length is the distance between the end pixels, so 1 is added for the frame to include both.
  if (plotArea) renderer->DrawFrame(dc, plotArea->frame, ChartBox{h->x1, v->y1, h->Length() + 1, v->Length() + 1});
  // Gridlines belong to the plot, not to the labels: an axis that is deleted
  // or shows no labels keeps the gridlines its format gives.
  for (AxisView* a : {categoryView.get(), valueView.get(), thirdView.get()})
    if (a && a->axis) a->DrawGridlines(dc);
  if (dropLines) dropLines->Draw(dc);
  if (highLow) highLow->Draw(dc);
}

void AxisGroup::DrawFront(ChartDrawContext* dc) {
  for (AxisView* a : {categoryView.get(), valueView.get(), thirdView.get()})
    if (a && a->shown) a->DrawFront(dc);
  // Up and down bars are filled with their own formats.
  if (dc && plotArea) {
    for (int32_t up = 1; up >= 0; up--) {
      const std::vector<ChartBox>* bars = up ? upBars.get() : downBars.get();
      if (!bars) continue;
      const ChartFillLine& f = up ? plotArea->upBars.format : plotArea->downBars.format;
      for (const ChartBox& b : *bars) view->DrawFrame(dc, f, b);
    }
  }
}

// Grows the caller's box to hold the labels and titles of the shown axes. It reads the boxes of
// the last LayoutLabels; ticks are not counted.
void AxisGroup::AddLabelExtents(ChartBox* b) const {
  for (const AxisView* a : {categoryView.get(), valueView.get(), thirdView.get()}) {
    if (!a || !a->shown) continue;
    for (const ChartBox& l : a->labelBoxes) UnionBox(b, l);
    if (!a->titleText.empty()) UnionBox(b, a->titleBox);
  }
}

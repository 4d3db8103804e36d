/*
 * Pulls cells from the data source into series and points, and derives from them label texts,
 * stack positions and the data ranges of the axis scales. A plot-area Refresh sizes the series
 * list, refreshes each series and its points, and only then hands the extremes to the scales.
 * Values are read through cell pointers on each call, so a point that was not refreshed reads as
 * 0. Series sit in two lists, the slots by index and the ordered list that owns them, so code that
 * adds or drops a series must keep both in step. Formats, markers and labels come from the series
 * until a point makes its own.
 */
#include "charts/model/chart_plot_area.h"

#include <cmath>
#include <initializer_list>

#include "charts/model/chart_model.h"
#include "charts/model/chart_text.h"
#include "workbook/model/cell.h"

namespace {

// Default marker types by series index.
constexpr int32_t kDefaultMarkers[9] = {kMarkerDiamond, kMarkerSquare, kMarkerTriangle, kMarkerX,   kMarkerStar,
                                        kMarkerCircle,  kMarkerPlus,   kMarkerShortBar, kMarkerLongBar};
// Bounds on the lists a file can make grow.
constexpr int32_t kMaxValueAxes = 16;
constexpr int32_t kMaxPlotSeries = 4096;
constexpr int32_t kMaxPoints = 1 << 20;

// Booleans count as numbers. Text cells do not, so a point holding text gives 0 in Value, XValue
// and BubbleSize.
bool IsNumeric(const Cell* c) { return c && (c->type == kCellNumber || c->type == kCellBoolean); }

// Shown and weight are written after Reset, so the axis leaves here shown and with weight 1
// whatever Reset stored.
ValueAxis* NewValueAxis(ChartPlotArea* plot) {
  auto* axis = new ValueAxis(plot);
  if (!axis) return nullptr;
  axis->Reset();
  axis->shown = 1;
  axis->weight = 1;
  return axis;
}

}  // namespace

void ChartMarker::SetDefault(int32_t n) {
  size = kMarkerDefaultSize;
  type = DefaultType(n);
  border = DefaultColor(n);
  interior = DefaultInterior(n);
  automatic = 1;
}

// The nine types repeat: series 10 gives 10 % 9 = 1, the square. A negative index counts as 0, the
// diamond.
int32_t ChartMarker::DefaultType(int32_t n) { return kDefaultMarkers[(n < 0 ? 0 : n) % 9]; }

int32_t ChartMarker::DefaultColor(int32_t n) { return ChartSeriesDefaultColor(n); }

// The X, star and plus markers get interior -1 (none); the other types are filled with the
// border's colour.
int32_t ChartMarker::DefaultInterior(int32_t n) {
  int32_t t = DefaultType(n);
  return t == kMarkerX || t == kMarkerStar || t == kMarkerPlus ? -1 : DefaultColor(n);
}

// Points

ChartPoint::ChartPoint(ChartSeries* owner, int32_t pointIndex) : series(owner), index(pointIndex) { SetItemCount(); }

// Only the point's own settings are deleted. The cells in items belong to the data source.
ChartPoint::~ChartPoint() {
  delete ownFormat;
  delete ownMarker;
  delete ownLabel;
}

// The record starts from the label's text format and is then filled with what applies to this
// point, own or from the series. Resolve comes last, once all fields are in place.
ChartDrawAttributes* ChartPoint::MakeAttributes() {
  ChartDrawAttributes* a = Label().part.MakeAttributes();
  if (!a) return nullptr;
  const ChartFillLine& f = Format();
  a->SetFill(f.fill);
  a->SetLine(f.line);
  const ChartMarker& m = Marker();
  a->SetMarker(int16_t(m.type), m.interior, m.border, m.size, uint8_t(m.automatic));
  a->labelKind = Label().kind;
  a->placement = Label().position;
  a->Resolve();
  return a;
}

// Without an own format this is the series' object itself, so writing through it changes all
// points that follow the series. To change one point, go through OwnFormat; the same holds for
// Marker and Label.
ChartFillLine& ChartPoint::Format() const { return ownFormat ? *ownFormat : series->format; }
ChartMarker& ChartPoint::Marker() const { return ownMarker ? *ownMarker : series->marker; }
DataLabelSettings& ChartPoint::Label() const { return ownLabel ? *ownLabel : series->label; }

// The copy is taken once, at the first call. Later changes to the series' format no longer reach
// this point until InitFromSeries drops the copy.
ChartFillLine& ChartPoint::OwnFormat() {
  if (!ownFormat) {
    ownFormat = new ChartFillLine;
    ownFormat->Copy(series->format);
  }
  return *ownFormat;
}

ChartMarker& ChartPoint::OwnMarker() {
  if (!ownMarker) {
    ownMarker = new ChartMarker;
    *ownMarker = series->marker;
  }
  return *ownMarker;
}

DataLabelSettings& ChartPoint::OwnLabel() {
  if (!ownLabel) {
    ownLabel = new DataLabelSettings;
    ownLabel->Assign(series->label);
    // Set after Assign, so that the copy refers to this point whatever Assign carried over from
    // the series' label.
    ownLabel->point = this;
  }
  return *ownLabel;
}

void ChartPoint::InitFromSeries() {
  delete ownFormat;
  delete ownMarker;
  delete ownLabel;
  // The pointers must be cleared after the deletes, because Format, Marker and Label choose
  // between own and series by testing them for null.
  ownFormat = nullptr;
  ownMarker = nullptr;
  ownLabel = nullptr;
  flag = 0;
  SetItemCount();
}

// Items past the count are cleared so that no old cell stays behind: from bubble to column the
// count goes from 3 to 1 and items 1 and 2 become null. When the count grows, the new items stay
// null until the next Refresh, and HasValues is false meanwhile.
void ChartPoint::SetItemCount() {
  int16_t t = series ? series->seriesType : 0;
  itemCount = t == kChartScatter ? 2 : t == kChartBubble ? 3 : 1;
  for (int32_t i = itemCount; i < kChartPointMaxItems; i++) items[i] = nullptr;
}

// All items are cleared first, so a point without a data source ends up with no values instead of
// old cells.
void ChartPoint::Refresh() {
  for (auto& item : items) item = nullptr;
  ChartDataSource* source = series && series->plotArea ? series->plotArea->DataSource() : nullptr;
  if (source) source->PointItems(series->index, index, items, itemCount);
}

// All items must be filled. A scatter point with a y value but an empty x has no values, and its
// Value is 0 too.
bool ChartPoint::HasValues() const {
  for (int32_t i = 0; i < itemCount; i++)
    if (!items[i] || items[i]->IsEmpty()) return false;
  return true;
}

// A result of 0 can mean a real zero, a missing cell or a text cell. Ask HasValues to tell a
// missing value from a zero.
double ChartPoint::Value() const { return HasValues() && IsNumeric(items[0]) ? items[0]->GetNumber() : 0; }

double ChartPoint::XValue() const {
  return itemCount > 1 && HasValues() && IsNumeric(items[1]) ? items[1]->GetNumber() : 0;
}

double ChartPoint::BubbleSize() const {
  return itemCount > 2 && HasValues() && IsNumeric(items[2]) ? items[2]->GetNumber() : 0;
}

double ChartPoint::AbsValue() const { return std::fabs(Value()); }

// A text set on the label wins over everything else. Otherwise the text is built from the label
// kind, and out must already be a valid string, since it is released first.
void ChartPoint::LabelText(EngineString* out) {
  StrRelease(out);
  StrEmpty(out);
  DataLabelSettings& label = Label();
  if (label.HasText()) {
    StrAssign(out, &label.text);
    return;
  }
  ChartModel* model = series ? series->Model() : nullptr;
  int16_t type = model ? model->chartType : int16_t(kChartColumn);
  // Kinds the chart type cannot show fall back to the value: bubble size outside bubble charts,
  // percentages in charts with axes. The change is stored in the label, and when that is the
  // series' label it holds for all points that share it.
  if ((label.kind == kLabelBubbleSize && !ChartTypeIsBubble(type)) ||
      ((label.kind == kLabelPercent || label.kind == kLabelCategoryPercent) && ChartTypeHasAxes(type))) {
    label.kind = kLabelValue;
    label.formatLinked = 1;
  }
  ChartDataSource* source = model ? model->dataSource : nullptr;
  NumFormat* format = !label.formatLinked && source ? source->NumberFormat(label.numberFormat) : nullptr;
  auto percentText = [&](EngineString* text) {
    Cell* scratch = model ? model->ScratchCell() : nullptr;
    if (!scratch) return;
    // A scratch cell implies a model, and the model was reached through the series, so series is
    // not null here.
    double sum = series->AbsSum();
    scratch->type = kCellNumber;
    // The share is taken from absolute values: with points 30, -20 and 50 the sum is 100 and the
    // second point gives 0.2. A sum of 0 gives 0 instead of a division by zero.
    scratch->value = sum != 0 ? AbsValue() / sum : 0;
    ChartFormatCellText(scratch, format, text);
  };
  auto categoryText = [&](EngineString* text) {
    CategoryAxis* axis = series->plotArea ? series->plotArea->categoryAxis : nullptr;
    // When the category axis has a value scale, the category is the x cell, item 1. Otherwise the
    // category scale supplies the label for the point's index.
    if (axis && axis->Values()) {
      ChartFormatCellText(Item(1), format, text);
    } else if (axis && axis->scale) {
      axis->scale->LabelText(index, text);
    }
  };
  switch (label.kind) {
    case kLabelPercent: percentText(out); break;
    case kLabelCategory: categoryText(out); break;
    case kLabelCategoryPercent: {
      // Both parts are built in strings of their own and joined by a line break; each must be
      // released here.
      EngineString a, b;
      StrEmpty(&a);
      StrEmpty(&b);
      categoryText(&a);
      percentText(&b);
      StrPlusCString(out, &a, "\r\n");
      StrAppend(out, &b);
      StrRelease(&a);
      StrRelease(&b);
      break;
    }
    case kLabelBubbleSize: ChartFormatCellText(Item(2), format, out); break;
    default: ChartFormatCellText(Item(0), format, out); break;
  }
}

// Series

ChartSeries::ChartSeries(ChartPlotArea* plot, int32_t seriesIndex) : plotArea(plot), index(seriesIndex) {
  StrEmpty(&nameText);
  label.series = this;
  // The owner gives the label a way to the chart area's colour and font while its own are -1.
  label.part.owner = plot ? plot->model : nullptr;
}

ChartSeries::~ChartSeries() {
  RemoveAll();
  StrRelease(&nameText);
}

ChartModel* ChartSeries::Model() const { return plotArea ? plotArea->model : nullptr; }

ChartDrawAttributes* ChartSeries::MakeAttributes() {
  ChartDrawAttributes* a = label.part.MakeAttributes();
  if (!a) return nullptr;
  a->SetFill(format.fill);
  a->SetLine(format.line);
  a->SetMarker(int16_t(marker.type), marker.interior, marker.border, marker.size, uint8_t(marker.automatic));
  a->labelKind = label.kind;
  a->placement = label.position;
  // These flags tell whether one label kind and one placement hold for all points, counting the
  // labels that points hold of their own.
  a->uniformKind = !PointsDiffer(kDifferLabelKind);
  a->uniformPlacement = !PointsDiffer(kDifferLabelPosition);
  a->Resolve();
  return a;
}

void ChartSeries::Reset() {
  explosion = 0;
  axisGroup = 0;
  spare = 0;
  // The default marker depends on the index, which must be set before Reset. Name and points are
  // left as they are.
  marker.SetDefault(index);
  format.Reset(false);
  label.Reset();
  UpdateSeriesType();
}

void ChartSeries::SetExplosion(int32_t percent) {
  // Held within 0 to 80: 120 becomes 80 and -5 becomes 0.
  explosion = int16_t(percent < 0 ? 0 : percent > kMaxExplosion ? kMaxExplosion : percent);
}

void ChartSeries::SetSeriesType(int32_t type) {
  ChartModel* m = Model();
  if (m && m->chartType == kChartCombination && type >= 0 && type <= 3) seriesType = int16_t(type);
}

// In a combination chart the series keeps its own type if it is 0 to 3, else it gets 0; in any
// other chart it takes the model's type. The points then adjust their item counts, since these
// depend on the type.
void ChartSeries::UpdateSeriesType() {
  ChartModel* m = Model();
  int16_t modelType = m ? m->chartType : int16_t(kChartColumn);
  if (modelType == kChartCombination) {
    if (seriesType < 0 || seriesType > 3) seriesType = 0;
  } else {
    seriesType = modelType;
  }
  for (int32_t i = 0; i < Count(); i++)
    if (ChartPoint* p = Point(i)) p->SetItemCount();
}

void ChartSeries::SetAxisGroup(int32_t group) {
  if (group < 0 || group >= kMaxValueAxes || group == axisGroup) return;
  // The axis is added before the group is stored, so that the group has an axis to refer to. Group
  // 1 with a single axis raises the count to 2.
  if (plotArea && group >= plotArea->ValueAxisCount()) plotArea->SetValueAxisCount(group + 1);
  axisGroup = group;
  if (ChartModel* m = Model()) m->MarkDirty();
}

// Fills every gap up to i: asking an empty series for point 4 creates points 0 to 4. If adding
// fails, the new point is still owned here and is deleted, while the points added before it stay.
ChartPoint* ChartSeries::PointAt(int32_t i) {
  if (i < 0 || i >= kMaxPoints) return nullptr;
  while (Count() <= i) {
    auto* p = new ChartPoint(this, Count());
    if (!p) return nullptr;
    if (Add(p) < 0) {
      delete p;
      return nullptr;
    }
  }
  return Point(i);
}

void ChartSeries::Refresh() {
  ChartDataSource* source = plotArea ? plotArea->DataSource() : nullptr;
  if (!source) return;
  nameResult = source->NameItem(index);
  int32_t n = source->ValueCount(index);
  if (n < 0) n = 0;
  if (n > kChartMaxValues) n = kChartMaxValues;
  // Shrinking drops points from the end, and PointAt(n - 1) adds the missing ones: with 3 points
  // and 5 values it creates points 3 and 4. Points that remain keep their own formats.
  if (n < Count()) Resize(n);
  if (n > 0) PointAt(n - 1);
  for (int32_t i = Count() - 1; i >= 0; i--)
    if (ChartPoint* p = Point(i)) p->Refresh();
}

void ChartSeries::NameText(EngineString* out) const {
  StrRelease(out);
  StrEmpty(out);
  if (!StrIsEmpty(&nameText)) {
    StrAssign(out, &nameText);
    return;
  }
  if (nameResult) ChartFormatCellText(nameResult, nullptr, out);
}

// Points without a numeric value add 0. This sum is the whole that percent labels are measured
// against.
double ChartSeries::AbsSum() const {
  double sum = 0;
  for (int32_t i = 0; i < Count(); i++)
    if (ChartPoint* p = Point(i)) sum += p->AbsValue();
  return sum;
}

int32_t ChartSeries::ValuedPointCount() const {
  // For the two area types all points count, with or without a value; for the others only those
  // with all items filled.
  if (seriesType == kChartArea || seriesType == kChartSteppedArea) return Count();
  int32_t n = 0;
  for (int32_t i = 0; i < Count(); i++)
    if (ChartPoint* p = Point(i); p && p->HasValues()) n++;
  return n;
}

// Neighbours are compared, which is enough in a list without gaps: if each pair is equal, all are.
// Fewer than two points never differ.
bool ChartSeries::PointsDiffer(int32_t selector) const {
  for (int32_t i = 1; i < Count(); i++) {
    ChartPoint* a = Point(i - 1);
    ChartPoint* b = Point(i);
    if (!a || !b) continue;
    if (selector == kDifferLabelKind && a->Label().kind != b->Label().kind) return true;
    if (selector == kDifferLabelPosition && a->Label().position != b->Label().position) return true;
  }
  return false;
}

// For stacked values 10, 20 and 30 the third series gets base 30 and top 60. With sameSign only
// values of the same sign are stacked: for 10, -5 and 20 the third gets base 10 and top 30. Only
// series of the same axis group count.
void ChartSeries::StackAt(int32_t a, bool sameSign, double* out, int32_t room) const {
  ChartPoint* own = Point(a);
  double v = own ? own->Value() : 0;
  double base = 0;
  if (plotArea && plotArea->IsStacked()) {
    int32_t position = plotArea->OrderOf(this);
    for (int32_t i = 0; i < position; i++) {
      ChartSeries* s = plotArea->OrderedAt(i);
      if (!s || s->axisGroup != axisGroup) continue;
      ChartPoint* p = s->Point(a);
      double w = p ? p->Value() : 0;
      if (!sameSign || (v < 0 && w < 0) || (v > 0 && w > 0)) {
        base += w;
        v += w;
      }
    }
    if (plotArea->percent) {
      // The total covers all series of the group, not just those below: for 10, 20 and 30 it is
      // 60, so the third runs from 0.5 to 1. A total of 0 makes base and top 0.
      double total = 0;
      for (int32_t i = 0; i < plotArea->ordered.Count(); i++) {
        ChartSeries* s = plotArea->OrderedAt(i);
        if (!s || s->axisGroup != axisGroup) continue;
        if (ChartPoint* p = s->Point(a)) total += p->AbsValue();
      }
      double f = total != 0 ? 1 / total : 0;
      base *= f;
      v *= f;
    }
  } else {
    ValueAxis* axis = plotArea ? plotArea->ValueAxisAt(axisGroup) : nullptr;
    ValueScale* scale = axis ? axis->Values() : nullptr;
    // Unstacked, the base is where the value scale is crossed, or 0 without a scale, and the top
    // is the plain value.
    base = scale ? scale->CrossingPoint() : 0;
  }
  if (room >= 1) out[0] = base;
  if (room >= 2) out[1] = v;
}

// Plot area

ChartPlotArea::ChartPlotArea(ChartModel* owner)
    : upBars(owner), downBars(owner), leaderLines(owner), highLowLines(owner), dropLines(owner), model(owner) {
  categoryAxis = new CategoryAxis(this);
}

ChartPlotArea::~ChartPlotArea() {
  // The slots are dropped first, because they point at series that the ordered list owns and
  // releases next.
  ForgetSeries();
  ordered.RemoveAll();
  valueAxes.RemoveAll();
  delete categoryAxis;
}

void ChartPlotArea::ForgetSeries() { items.Free(); }

ChartDrawAttributes* ChartPlotArea::LabelAttributes() {
  auto* a = new ChartDrawAttributes;
  if (!a) return nullptr;
  a->model = model;
  a->source = DataSource();
  a->SetFill(frame.fill);
  a->SetLine(frame.line);
  ChartSeries* first = Series(0);
  // The kind shown is that of the first point of the first series; uniformKind tells whether it
  // holds for the whole plot area.
  if (first && first->Point(0)) a->labelKind = first->Point(0)->Label().kind;
  bool uniform = true;
  ChartSeries* previous = nullptr;
  for (int32_t i = 0; i < SeriesCount() && uniform; i++) {
    ChartSeries* s = Series(i);
    if (!s) continue;
    if (s->PointsDiffer(kDifferLabelKind)) uniform = false;
    if (previous && previous->label.kind != s->label.kind) uniform = false;
    previous = s;
  }
  a->uniformKind = uniform;
  a->Resolve();
  return a;
}

ChartSeries* ChartPlotArea::MakeSeries(int32_t index) {
  auto* s = new ChartSeries(this, index);
  if (s) s->Reset();
  return s;
}

// The count is held within 1 and 16, so group 0 keeps a place.
void ChartPlotArea::SetValueAxisCount(int32_t n) {
  if (n < 1) n = 1;
  if (n > kMaxValueAxes) n = kMaxValueAxes;
  int32_t current = valueAxes.Count();
  if (n < current) {
    // Series on a dropped axis move to group 0 before the axes go. Both lists are walked, because
    // Place and SetOrdered each fill only one, so a series may be in just one of them.
    for (int32_t i = 0; i < ordered.Count(); i++) {
      ChartSeries* s = OrderedAt(i);
      if (s && s->axisGroup >= n) s->axisGroup = 0;
    }
    for (int32_t i = 0; i < SeriesCount(); i++) {
      ChartSeries* s = Series(i);
      if (s && s->axisGroup >= n) s->axisGroup = 0;
    }
    if (model) model->MarkDirty();
  }
  valueAxes.Resize(n);
  for (int32_t i = current; i < n; i++)
    if (!valueAxes.Get(i)) valueAxes.Set(i, NewValueAxis(this));
}

// Percent alone also stacks. Either setting has an effect only for category-kind charts, so the
// flags may stay set under another chart type.
bool ChartPlotArea::IsStacked() const {
  return (stacked || percent) && model && ChartTypeIsCategoryKind(model->chartType);
}

bool ChartPlotArea::VaryColors() const { return varyColors && model && ChartTypeColorsByPoint(model); }

void ChartPlotArea::ResetLabels() {
  if (categoryAxis) categoryAxis->ResetTextFormat();
  for (int32_t i = 0; i < ValueAxisCount(); i++)
    if (ValueAxis* a = ValueAxisAt(i)) a->ResetTextFormat();
  for (int32_t i = 0; i < SeriesCount(); i++) {
    ChartSeries* s = Series(i);
    if (!s) continue;
    s->label.part.colour = -1;
    s->label.part.font = -1;
    for (int32_t j = 0; j < s->PointCount(); j++) {
      ChartPoint* p = s->Point(j);
      // HasOwnLabel is tested first so that no point gets a label of its own just to be reset; the
      // others follow the series' label.
      if (p && p->HasOwnLabel()) {
        p->ownLabel->part.colour = -1;
        p->ownLabel->part.font = -1;
      }
    }
  }
}

ChartDataSource* ChartPlotArea::DataSource() const { return model ? model->dataSource : nullptr; }

double ChartPlotArea::MaxSeriesSum() const {
  double best = 0;
  bool first = true;
  for (int32_t i = 0; i < SeriesCount(); i++) {
    ChartSeries* s = Series(i);
    if (!s) continue;
    double v = s->AbsSum();
    if (first || v > best) best = v;
    first = false;
  }
  return best;
}

int32_t ChartPlotArea::AxisWeightSum() const {
  int32_t sum = 0;
  for (int32_t i = 0; i < ValueAxisCount(); i++) {
    // The axis of group 1 is left out: three axes of weight 1 give 2.
    if (i == 1) continue;
    if (ValueAxis* a = ValueAxisAt(i)) sum += a->weight;
  }
  return sum;
}

void ChartPlotArea::Reset(ChartDataSource*) {
  firstSliceAngle = 0;
  gap = 100;
  overlap = 0;
  bubbleSizeRatio = 100;
  holeSize = 50;
  pieInset = 1;
  varyColors = 0;
  percent = 0;
  stacked = 0;
  upDownBars = 0;
  // Slots before the ordered list, as in the destructor, so that no slot is left pointing at a
  // released series.
  ForgetSeries();
  ordered.RemoveAll();
  if (categoryAxis) categoryAxis->Reset();
  valueAxes.RemoveAll();
  // One value axis must exist again, because a reset series starts in axis group 0.
  valueAxes.Add(NewValueAxis(this));
  frame.Reset(true);
  position.MakeAutomatic();
  for (ChartLineFormat* line : {&leaderLines, &highLowLines, &dropLines}) {
    line->SetNone();
    // Cleared after SetNone, so that these lines count as explicitly absent and not as automatic.
    line->pen.automatic = 0;
  }
  upBars.format.Reset(false);
  downBars.format.Reset(false);
}

bool ChartPlotArea::NotBarChart() const { return !(model && model->chartType == kChartBar); }

// The series must be refreshed before the scales, since the extremes are computed from the points'
// cells. Without a data source nothing changes.
void ChartPlotArea::Refresh() {
  ChartDataSource* source = DataSource();
  if (!source) return;
  ResizeSeries(source->SeriesCount());
  for (int32_t i = SeriesCount() - 1; i >= 0; i--)
    if (ChartSeries* s = Series(i)) s->Refresh();
  if (categoryAxis && !categoryAxis->Values())
    if (CategoryScale* c = categoryAxis->Categories()) c->FillCategories();
  // Charts without axes are done here; the rest only serves the axis scales.
  if (!model || !ChartTypeHasAxes(model->chartType)) return;
  if (categoryAxis)
    if (ValueScale* x = categoryAxis->Values()) {
      x->SetDataRange(XExtreme(false), XExtreme(true));
      if (x->automatic) x->Compute();
    }
  for (int32_t g = 0; g < ValueAxisCount(); g++) {
    ValueAxis* axis = ValueAxisAt(g);
    ValueScale* y = axis ? axis->Values() : nullptr;
    if (!y) continue;
    if (IsStacked())
      y->SetDataRange(StackedExtreme(g, false), StackedExtreme(g, true));
    else
      y->SetDataRange(YExtreme(g, false), YExtreme(g, true));
    // A scale that is not automatic still receives the data range but is not computed from it.
    if (y->automatic) y->Compute();
  }
}

// The new type is read from the model and not from the arguments, so the model's chartType must be
// set before this call.
void ChartPlotArea::SetChartType(int16_t, int32_t) {
  if (categoryAxis) categoryAxis->EnsureScale();
  for (int32_t i = SeriesCount() - 1; i >= 0; i--)
    if (ChartSeries* s = Series(i)) s->UpdateSeriesType();
  // Series found only in the ordered list are updated here; those that also have a slot were
  // handled above.
  for (int32_t i = ordered.Count() - 1; i >= 0; i--)
    if (ChartSeries* s = OrderedAt(i); s && Find(s) < 0) s->UpdateSeriesType();
}

// Positive and negative values pile up apart: for 10, -5 and 20 the sums are 30 and -5.
double ChartPlotArea::StackSum(int32_t group, int32_t point, bool positive) const {
  double sum = 0;
  for (int32_t i = 0; i < SeriesCount(); i++) {
    ChartSeries* s = Series(i);
    if (!s || s->axisGroup != group) continue;
    ChartPoint* p = s->Point(point);
    double v = p ? p->Value() : 0;
    if (positive ? v > 0 : v < 0) sum += v;
  }
  return sum;
}

// In percent mode sums of 30 and -5 become 30/35 and -5/35. A sign without values sums to 0, so
// the maximum is never below 0 and the minimum never above it: a stacked range includes 0.
double ChartPlotArea::StackedExtreme(int32_t group, bool maximum) const {
  int32_t n = model ? model->MaxValueCount() : 0;
  if (n > kChartMaxValues) n = kChartMaxValues;
  double best = 0;
  for (int32_t i = 0; i < n; i++) {
    double up = StackSum(group, i, true);
    double down = StackSum(group, i, false);
    if (percent) {
      // A point whose values are all 0 adds nothing (0 / 0 is no extreme).
      double total = std::fabs(up) + std::fabs(down);
      up = total != 0 ? up / total : 0;
      down = total != 0 ? down / total : 0;
    }
    double v = maximum ? up : down;
    if (i == 0 || (maximum ? v > best : v < best)) best = v;
  }
  return best;
}

double ChartPlotArea::XExtreme(bool maximum) const {
  double best = 0;
  bool first = true;
  for (int32_t i = 0; i < SeriesCount(); i++) {
    ChartSeries* s = Series(i);
    if (!s) continue;
    for (int32_t j = 0; j < s->PointCount(); j++) {
      ChartPoint* p = s->Point(j);
      if (!p) continue;
      double v = p->XValue();
      // The first point sets the start value, so x values 5 and 8 give a minimum of 5 and not 0. A
      // point without a numeric x counts as 0.
      if (first || (maximum ? v > best : v < best)) best = v;
      first = false;
    }
  }
  return best;
}

// Like XExtreme, but for the values of one axis group. Points without a number take part as 0, and
// a group without points gives 0.
double ChartPlotArea::YExtreme(int32_t group, bool maximum) const {
  double best = 0;
  bool first = true;
  for (int32_t i = 0; i < SeriesCount(); i++) {
    ChartSeries* s = Series(i);
    if (!s || s->axisGroup != group) continue;
    for (int32_t j = 0; j < s->PointCount(); j++) {
      ChartPoint* p = s->Point(j);
      if (!p) continue;
      double v = p->Value();
      if (first || (maximum ? v > best : v < best)) best = v;
      first = false;
    }
  }
  return best;
}

// With slots 0 and 1 taken and slot 2 empty, placing at 0 ends in slot 2. The series' index and
// the ordered list are not touched, so Renumber and SetOrdered have to follow.
void ChartPlotArea::Place(ChartSeries* series, int32_t index) {
  if (!series) return;
  if (index < 0) index = 0;
  if (index >= kMaxPlotSeries) index = kMaxPlotSeries - 1;
  int32_t i = index;
  while (i < items.Count() && items.At(i)) i++;
  if (i >= items.Count() && !items.Grow(i + 1)) return;
  items.Set(i, series);
}

void ChartPlotArea::SetOrdered(ChartSeries* series, int32_t position) {
  if (position < 0 || position >= kMaxPlotSeries) return;
  // Positions skipped by the growth stay empty, so readers of the ordered list must check for
  // null.
  if (ordered.Count() <= position) ordered.Resize(position + 1);
  ordered.Set(position, series);
}

ChartSeries* ChartPlotArea::SeriesAt(int32_t i) {
  if (i < 0 || i >= kMaxPlotSeries) return nullptr;
  if (i >= SeriesCount()) ResizeSeries(i + 1);
  return Series(i);
}

void ChartPlotArea::ResizeSeries(int32_t n) {
  if (n < 0) n = 0;
  if (n > kMaxPlotSeries) n = kMaxPlotSeries;
  int32_t current = items.Count();
  if (n < current) {
    for (int32_t i = n; i < current; i++) {
      ChartSeries* s = Series(i);
      // The slot is cleared before the series goes. A series in the ordered list is released by
      // its removal there, any other is deleted directly, so each is freed once.
      items.Set(i, nullptr);
      int32_t at = s ? ordered.Find(s) : -1;
      if (at >= 0)
        ordered.RemoveAt(at);
      else
        delete s;
    }
    items.Truncate(n);
    return;
  }
  if (!items.Grow(n)) return;
  for (int32_t i = current; i < n; i++) {
    ChartSeries* s = MakeSeries(i);
    if (!s) continue;
    // The ordered list comes first, because it is the owner. If it cannot take the series, the
    // series is deleted and its slot stays empty.
    if (ordered.Add(s) < 0) {
      delete s;
      continue;
    }
    items.Set(i, s);
  }
}

void ChartPlotArea::Renumber() {
  int32_t i = 0;
  while (i < items.Count()) {
    ChartSeries* s = Series(i);
    if (!s) {
      // The next series moves into the freed slot, so i stays where it is. Slots A, empty, B
      // become A with index 0 and B with index 1.
      items.RemoveAt(i);
      continue;
    }
    s->index = i;
    i++;
  }
}

void ChartPlotArea::SetStacked(bool flag) {
  // Setting the same value again leaves the model unmarked; only a real change makes it dirty.
  if (stacked == flag) return;
  stacked = flag;
  if (model) model->MarkDirty();
}

void ChartPlotArea::SetPercent(bool flag) {
  if (percent == flag) return;
  percent = flag;
  if (model) model->MarkDirty();
}

void ChartPlotArea::SetHoleSize(int32_t value) {
  if (holeSize == value) return;
  holeSize = int16_t(value);
}

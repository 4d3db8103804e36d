/*
 * Maps a chart type to its renderer and runs the layout and draw passes of a plot area. For charts
 * with axes, a draw lays out first when the dirty flag is set: series renderers are synced with
 * the model, the plot rectangle is cut into axis bands, then series, tick labels and lines are
 * placed on them. Series renderers and axis groups are kept between syncs and matched by index, so
 * what they hold is only as fresh as the last sync. A new plot rectangle takes effect once the box
 * is set and Invalidate is called.
 */
#include "charts/view/chart_renderer.h"

#include "charts/drawings/chart_draw_context.h"
#include "charts/model/chart_model.h"
#include "charts/model/chart_plot_area.h"
#include "charts/view/axis_group.h"
#include "charts/view/chart_view.h"
#include "charts/view/pie_renderers.h"
#include "charts/view/series_renderer.h"

namespace {

// Grows the first box to cover both. Both far edges are read before the box is overwritten. A box
// of size 0 still counts as a point, so it can stretch the result.
void UnionBox(ChartBox* into, const ChartBox& b) {
  int64_t l = into->x < b.x ? into->x : b.x, t = into->y < b.y ? into->y : b.y;
  int64_t r = into->Right() > b.Right() ? into->Right() : b.Right();
  int64_t bt = into->Bottom() > b.Bottom() ? into->Bottom() : b.Bottom();
  *into = ChartBox{int32_t(l), int32_t(t), ChartClamp32(r - l), ChartClamp32(bt - t)};
}

// The renderers of the chart types with axes.
class ColumnChartRenderer : public AxisChartRenderer {
 public:
  using AxisChartRenderer::AxisChartRenderer;
  int32_t ChartType() const override { return kChartColumn; }
  std::unique_ptr<SeriesRenderer> CreateSeriesRenderer(int32_t) override {
    return std::make_unique<BarSeriesRenderer>(view, this);
  }
};

// Differs from the column renderer only in its type code; the direction of the categories comes
// from the plot area through CategoriesAlongX.
class BarChartRenderer : public ColumnChartRenderer {
 public:
  using ColumnChartRenderer::ColumnChartRenderer;
  int32_t ChartType() const override { return kChartBar; }
};

class LineChartRenderer : public AxisChartRenderer {
 public:
  using AxisChartRenderer::AxisChartRenderer;
  int32_t ChartType() const override { return kChartLine; }
  std::unique_ptr<SeriesRenderer> CreateSeriesRenderer(int32_t) override {
    return std::make_unique<LineSeriesRenderer>(view, this);
  }
};

class AreaChartRenderer : public AxisChartRenderer {
 public:
  using AxisChartRenderer::AxisChartRenderer;
  int32_t ChartType() const override { return kChartArea; }
  std::unique_ptr<SeriesRenderer> CreateSeriesRenderer(int32_t) override {
    return std::make_unique<AreaSeriesRenderer>(view, this);
  }
};

class StepAreaChartRenderer : public AxisChartRenderer {
 public:
  using AxisChartRenderer::AxisChartRenderer;
  int32_t ChartType() const override { return kChartSteppedArea; }
  std::unique_ptr<SeriesRenderer> CreateSeriesRenderer(int32_t) override {
    return std::make_unique<StepAreaSeriesRenderer>(view, this);
  }
};

// Any type other than line, area and stepped area gets a bar renderer, which is also what a
// missing series ends up with.
std::unique_ptr<SeriesRenderer> RendererForSeriesType(int32_t type, ChartView* view, ChartRenderer* owner) {
  switch (type) {
    case kChartLine: return std::make_unique<LineSeriesRenderer>(view, owner);
    case kChartArea: return std::make_unique<AreaSeriesRenderer>(view, owner);
    case kChartSteppedArea: return std::make_unique<StepAreaSeriesRenderer>(view, owner);
    default: return std::make_unique<BarSeriesRenderer>(view, owner);
  }
}

class ComboChartRenderer : public AxisChartRenderer {
 public:
  using AxisChartRenderer::AxisChartRenderer;
  int32_t ChartType() const override { return kChartCombination; }
  std::unique_ptr<SeriesRenderer> CreateSeriesRenderer(int32_t i) override {
    ChartSeries* s = plotArea ? plotArea->OrderedAt(i) : nullptr;
    return RendererForSeriesType(s ? s->seriesType : 0, view, this);
  }
  // The base pass creates renderers only for new indices, so a series whose type changed in place
  // would keep its old renderer. This pass compares each renderer's kind with the wanted one,
  // where 0 stands for bars, and replaces those that differ.
  void SyncSeries(ChartDrawContext* dc) override {
    AxisChartRenderer::SyncSeries(dc);
    for (int32_t i = 0; i < SeriesRendererCount(); i++) {
      ChartSeries* s = plotArea->OrderedAt(i);
      int32_t type = s ? s->seriesType : 0;
      int32_t want = type == kChartLine || type == kChartArea || type == kChartSteppedArea ? type : 0;
      if (seriesRenderers[size_t(i)]->SeriesKind() != want) {
        seriesRenderers[size_t(i)] = RendererForSeriesType(type, view, this);
        // The replacement was made after the base pass had synced the old renderer, so it has to
        // be given its series here.
        if (s) seriesRenderers[size_t(i)]->Sync(s);
      }
    }
    SyncLeaderLines();
  }
};

class ScatterChartRenderer : public AxisChartRenderer {
 public:
  using AxisChartRenderer::AxisChartRenderer;
  int32_t ChartType() const override { return kChartScatter; }
  std::unique_ptr<SeriesRenderer> CreateSeriesRenderer(int32_t) override {
    return std::make_unique<ScatterSeriesRenderer>(view, this);
  }
};

class BubbleChartRenderer : public ScatterChartRenderer {
 public:
  using ScatterChartRenderer::ScatterChartRenderer;
  int32_t ChartType() const override { return kChartBubble; }
  std::unique_ptr<SeriesRenderer> CreateSeriesRenderer(int32_t) override {
    return std::make_unique<BubbleSeriesInfo>(view, this);
  }
};

}  // namespace

// The caller owns the result and has to expect null for an unknown type.
std::unique_ptr<ChartRenderer> ChartRendererCreate(int32_t type, ChartView* view) {
  switch (type) {
    case kChartColumn: return std::make_unique<ColumnChartRenderer>(view);
    case kChartLine: return std::make_unique<LineChartRenderer>(view);
    case kChartArea: return std::make_unique<AreaChartRenderer>(view);
    case kChartSteppedArea: return std::make_unique<StepAreaChartRenderer>(view);
    case kChartBar: return std::make_unique<BarChartRenderer>(view);
    case kChartCombination: return std::make_unique<ComboChartRenderer>(view);
    case kChartPie: return std::make_unique<PieChartRenderer>(view);
    case kChartDoughnut: return std::make_unique<DoughnutChartRenderer>(view);
    case kChartScatter: return std::make_unique<ScatterChartRenderer>(view);
    case kChartBubble: return std::make_unique<BubbleChartRenderer>(view);
    default: return nullptr;
  }
}

ChartRenderer::ChartRenderer(ChartView* v) : view(v) { plotArea = v ? v->plotArea : nullptr; }

ChartRenderer::~ChartRenderer() = default;

std::unique_ptr<SeriesRenderer> ChartRenderer::CreateSeriesRenderer(int32_t) { return nullptr; }

void ChartRenderer::SyncSeries(ChartDrawContext*) {
  // The view may have taken another plot area since the last sync, so the pointer is read again
  // before anything is counted.
  plotArea = view->plotArea;
  int32_t n = plotArea ? plotArea->SeriesCount() : 0;
  if (n < 0) n = 0;
  // Renderers stay with their index, not with their series: going from 5 series to 3 drops the
  // last two, and the sync below binds the rest to whatever series now stand at 0 to 2.
  if (int32_t(seriesRenderers.size()) > n) seriesRenderers.resize(size_t(n));
  while (int32_t(seriesRenderers.size()) < n) {
    std::unique_ptr<SeriesRenderer> r = CreateSeriesRenderer(int32_t(seriesRenderers.size()));
    // A type without its own series renderer gets the base one, so no slot is null and the loops
    // over the renderers need no test.
    if (!r) r = std::make_unique<SeriesRenderer>(view, this);
    seriesRenderers.push_back(std::move(r));
  }
  for (int32_t i = 0; i < n; i++) {
    ChartSeries* s = plotArea->OrderedAt(i);
    // Falls back to the series at the same index of the unordered list when the ordered list has
    // none.
    if (!s) s = plotArea->Series(i);
    seriesRenderers[size_t(i)]->Sync(s);
  }
  SyncLeaderLines();
}

// Prepares an empty list whose pen points into the plot area; LayoutSeries fills it afterwards.
// Without a visible line format the list is freed, which the later passes read as no leader lines.
void ChartRenderer::SyncLeaderLines() {
  if (!plotArea || !plotArea->leaderLines.HasLine()) {
    leaderLines.reset();
    return;
  }
  if (!leaderLines) leaderLines = std::make_unique<ChartLineList>();
  leaderLines->pen = &plotArea->leaderLines.pen;
  leaderLines->lines.clear();
}

void ChartRenderer::AddLabelExtents(ChartBox* b) const {
  for (int32_t i = SeriesRendererCount() - 1; i >= 0; i--)
    seriesRenderers[size_t(i)]->VisitLabels([b](const ChartBox& label) { UnionBox(b, label); });
}

void ChartRenderer::DrawFrame(ChartDrawContext* dc, const ChartFillLine& f, const ChartBox& b) {
  view->DrawFrame(dc, f, b);
}

// Without a context the flag stays set, so the next draw that has one still lays out.
void ChartRenderer::LayoutIfDirty(ChartDrawContext* dc) {
  if (dirty && dc) {
    Layout(dc);
    dirty = 0;
  }
}

// Passing no context tests the geometry as it stands instead of laying out again. Labels that
// stick out of the plot rectangle count, so a plot outside the visible area is still drawn when
// one of its labels reaches into it.
bool ChartRenderer::HasRoom() { return view->IsVisible(LayoutInner(nullptr)); }

ChartBox ChartRenderer::LayoutInner(ChartDrawContext* dc) {
  inner = box;
  AddLabelExtents(&inner);
  if (dc) {
    Layout(dc);
    dirty = 0;
    // Layout may have moved the labels, so the union starts again from the bare plot rectangle;
    // going on from the first union would keep the old label positions.
    inner = box;
    AddLabelExtents(&inner);
  }
  return inner;
}

void ChartRenderer::LayoutSeries(ChartDrawContext* dc) {
  for (auto& r : seriesRenderers)
    if (r->CanDraw()) r->Layout(dc);
  // The leader lines of every label, series by series.
  if (leaderLines) {
    // A second layout without a sync in between would otherwise append the same leader lines
    // again. The labels must already be laid out by the loop above, since their leader segments
    // are copied here.
    leaderLines->lines.clear();
    for (auto& r : seriesRenderers)
      for (auto& e : r->entries)
        if (e->label && e->label->hasLeader && !e->label->text.empty()) leaderLines->lines.push_back(e->label->leader);
  }
}

void ChartRenderer::DrawSeries(ChartDrawContext* dc) {
  // Every series is drawn, pie kinds too: each has its own place in the plot.
  for (auto& r : seriesRenderers)
    if (r->CanDraw()) r->Draw(dc);
}

void ChartRenderer::DrawLeaderLines(ChartDrawContext* dc) {
  if (leaderLines) leaderLines->Draw(dc);
}

// Runs as its own pass over the series, so that a later series cannot cover the labels of an
// earlier one.
void ChartRenderer::DrawDataLabels(ChartDrawContext* dc) {
  for (auto& r : seriesRenderers) {
    if (!r->CanDraw()) continue;
    for (auto& e : r->entries)
      if (e->label) e->label->Draw(dc, view);
  }
}

int32_t ChartRenderer::LabelCount() const {
  int32_t n = 0;
  for (auto& r : seriesRenderers) n += r->LabelledPointCount();
  return n;
}

AxisChartRenderer::AxisChartRenderer(ChartView* v) : ChartRenderer(v) {}

AxisChartRenderer::~AxisChartRenderer() = default;

void AxisChartRenderer::SyncSeries(ChartDrawContext* dc) {
  ChartRenderer::SyncSeries(dc);
  int32_t v = plotArea ? plotArea->ValueAxisCount() : 0;
  // Value axis 1 is the secondary axis of the first group and forms no group of its own. With 3
  // value axes there are 2 groups: the first has axes 0 and 1, the second has axis 2.
  int32_t count = v <= 1 ? v : v - 1;
  if (int32_t(groups.size()) > count) groups.resize(size_t(count));
  while (int32_t(groups.size()) < count) groups.push_back(std::make_unique<AxisGroup>(this, view));
  for (int32_t j = 0; j < count; j++) {
    AxisGroup* g = groups[size_t(j)].get();
    g->SetThirdAxis(j == 0 && v > 1);
    g->Attach(j == 0 ? 0 : j + 1);
  }
}

bool AxisChartRenderer::CategoriesAlongX() const { return !plotArea || plotArea->NotBarChart(); }

// Axis group numbers 0 and 1 both mean the first group, and 2 means the second. A number beyond
// the existing groups falls back to the first, so the result is null only when there are no
// groups.
AxisGroup* AxisChartRenderer::GroupOf(const ChartSeries& s) const {
  if (groups.empty()) return nullptr;
  int32_t g = s.axisGroup > 1 ? s.axisGroup - 1 : 0;
  if (g >= int32_t(groups.size())) g = 0;
  return groups[size_t(g)].get();
}

AxisView* AxisChartRenderer::CategoryAxisOf(const ChartSeries& s) const {
  AxisGroup* g = GroupOf(s);
  return g ? g->categoryView.get() : nullptr;
}

AxisView* AxisChartRenderer::ValueAxisOf(const ChartSeries& s) const {
  if (groups.empty()) return nullptr;
  // Number 1 selects the secondary axis of the first group; if that axis is absent, the series
  // uses the group's main value axis.
  if (s.axisGroup == 1 && groups[0]->thirdView) return groups[0]->thirdView.get();
  AxisGroup* g = GroupOf(s);
  return g ? g->valueView.get() : nullptr;
}

// One invalid group makes the whole chart invalid, and so does having no groups; Layout and Draw
// both stop on it.
bool AxisChartRenderer::AxesValid() const {
  if (groups.empty()) return false;
  for (auto& g : groups)
    if (!g->IsValid()) return false;
  return true;
}

void AxisChartRenderer::AccumulateExtent(const AxisView& c) {
  bool alongX = CategoriesAlongX();
  int32_t start = alongX ? c.x1 : c.y1, end = alongX ? c.x2 : c.y2;
  if (start > rangeStart) rangeStart = start;
  if (end < rangeEnd) rangeEnd = end;
  if (c.labelInterval > labelInterval) labelInterval = c.labelInterval;
}

// Needs a plot area; Layout calls it only when groups exist, which a sync without a plot area
// never leaves.
void AxisChartRenderer::LayoutAxisGroups(ChartDrawContext* dc) {
  bool alongX = CategoriesAlongX();
  rangeStart = alongX ? box.x : box.y;
  rangeEnd = alongX ? box.Right() : box.Bottom();
  labelInterval = -1;
  // The weights of every value axis but the second (the first group's secondary axis).
  int64_t total = 0;
  int32_t axes = plotArea->ValueAxisCount();
  for (int32_t i = 0; i < axes; i++) {
    ValueAxis* a = plotArea->ValueAxisAt(i);
    if (i != 1 && a) total += a->weight > 0 ? a->weight : 0;
  }
  // Guards the division below when no axis has a positive weight; each band then has size 0.
  if (total <= 0) total = 1;
  int64_t size = alongX ? box.height : box.width;
  int32_t at = alongX ? box.y : box.x;
  for (auto& g : groups) {
    ValueAxis* a = plotArea->ValueAxisAt(g->valueAxisIndex);
    int64_t w = a && a->weight > 0 ? a->weight : 0;
    // Weights 2 and 1 over a height of 300 give bands of 200 and 100. Adding half the total rounds
    // to the nearest pixel.
    int32_t band = ChartClamp32((w * size + total / 2) / total);
    g->box = alongX ? ChartBox{box.x, at, box.width, band} : ChartBox{at, box.y, band, box.height};
    at = ChartClamp32(int64_t(at) + band);
    g->LayoutAxes(dc);
    AccumulateExtent(*g->categoryView);
  }
  // Needs a second loop, because the common range and interval are known only after every group
  // has laid out its axes.
  for (auto& g : groups) g->Align(rangeStart, rangeEnd, labelInterval < 1 ? 1 : labelInterval);
}

// The order matters: groups exist only after the sync, series need the aligned axes, and tick
// labels and lines follow the series.
void AxisChartRenderer::Layout(ChartDrawContext* dc) {
  SyncSeries(dc);
  if (groups.empty()) return;
  LayoutAxisGroups(dc);
  if (!AxesValid()) return;
  LayoutSeries(dc);
  for (auto& g : groups) {
    g->LayoutLabels(dc);
    g->LayoutLines();
  }
}

void AxisChartRenderer::AddLabelExtents(ChartBox* b) const {
  ChartRenderer::AddLabelExtents(b);
  for (auto& g : groups) g->AddLabelExtents(b);
}

// Paints from back to front: the groups' back parts, the series, the groups' front parts, then
// leader lines and data labels on top. The room test comes after the layout because it reads the
// label boxes.
void AxisChartRenderer::Draw(ChartDrawContext* dc) {
  LayoutIfDirty(dc);
  if (!HasRoom() || !AxesValid()) return;
  for (auto& g : groups) g->DrawBack(dc);
  DrawSeries(dc);
  for (auto& g : groups) g->DrawFront(dc);
  DrawLeaderLines(dc);
  DrawDataLabels(dc);
}

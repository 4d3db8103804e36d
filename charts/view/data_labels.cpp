/*
 * Builds the label of one chart point and draws it. SetPoint decides whether a label view exists,
 * and one of the three Place methods then fills in its text, box, anchor and leader line for a
 * wedge, a marker or a bar. They share Begin, which reads and measures the text, and Finish, which
 * runs last because it needs the box and the sign already set. Draw works from the settings, text
 * and box these steps leave behind, so it comes after placement.
 */
#include "charts/view/data_labels.h"

#include "charts/drawings/chart_draw_context.h"
#include "charts/model/chart_model.h"
#include "charts/model/chart_plot_area.h"
#include "charts/view/chart_view.h"
#include "charts/view/label_placement.h"
#include "runtime/base/engine_math.h"

namespace {

// Labels wrap at a quarter of the chart's width.
constexpr int32_t kLabelWidthPercent = 25;
constexpr int32_t kOffsetUnits = 1000;

std::u16string FromEngine(const EngineString& s) {
  std::u16string out;
  int32_t n = StrLength(&s);
  for (int32_t i = 0; i < n; i++) out.push_back(char16_t(StrCharAt(&s, uint32_t(i))));
  return out;
}

// Stored offsets are thousandths of the plot size: in a plot 400 pixels wide, a stored 50 gives
// 400 * 50 / 1000 = 20 pixels.
int32_t Offset(int32_t size, int32_t stored) {
  return ChartTrunc(RoundAwayFromZero(double(size) * stored / kOffsetUnits));
}

}  // namespace

void PointEntry::SetPoint(ChartPoint* p, bool leader) {
  point = p;
  const DataLabelSettings* s = p ? &p->Label() : nullptr;
  // Text alone is enough for a label, even with kind none. Shown makes the same test, so the two
  // must change together.
  if (s && (s->kind != kLabelNone || s->HasText())) {
    if (!label) label = std::make_unique<DataLabelView>();
    label->Refresh(s, leader);
  } else {
    label.reset();
  }
}

void DataLabelView::Refresh(const DataLabelSettings* s, bool leader) {
  settings = s;
  hasLeader = leader;
}

bool DataLabelView::Shown() const { return settings && (settings->kind != kLabelNone || settings->HasText()); }

int32_t DataLabelView::Placement(ChartPoint* point) const {
  if (settings->position != kPlaceDefault) return settings->position;
  ChartSeries* s = point ? point->series : nullptr;
  ChartPlotArea* plot = s ? s->plotArea : nullptr;
  return ChartDefaultPlacement(s ? s->seriesType : 0, plot && (plot->stacked || plot->percent));
}

bool DataLabelView::Begin(ChartView* view, ChartPoint* point, int32_t* w, int32_t* h) {
  if (!Shown() || !point) return false;
  EngineString s;
  StrEmpty(&s);
  point->LabelText(&s);
  text = FromEngine(s);
  // FromEngine has copied the characters, so the engine string can be released before the text is
  // measured.
  StrRelease(&s);
  ChartBox size = view->MeasureTitle(text, settings->part.TextFont(), kLabelWidthPercent);
  *w = size.width;
  *h = size.height;
  return true;
}

void DataLabelView::Finish(ChartView* view, int32_t leaderX, int32_t leaderY, bool barChart) {
  const ChartPosition& pos = settings->part.position;
  if (!pos.IsAutomatic() && pos.HasRect()) {
    int32_t dx = Offset(view->PlotWidth(), pos.left), dy = Offset(view->PlotHeight(), pos.top);
    // A positive top moves the label down, or left for horizontal bars; the sign flips for
    // negative bars, so it still points towards their base.
    if (!barChart) {
      box.x += dx;
      box.y += negative ? -dy : dy;
    } else {
      box.x += negative ? dy : -dy;
      box.y -= dx;
    }
    view->FitPart(&box);
  }
  // Set after the offsets and FitPart, so that the line ends at the centre of the box's final
  // place.
  leader = ChartSegment{leaderX, leaderY, box.CentreX(), box.CentreY()};
}

void DataLabelView::PlaceWedge(ChartView* view, ChartPoint* point, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  int32_t w = 0, h = 0;
  if (!Begin(view, point, &w, &h)) return;
  // A stored rectangle holds offsets from the default place, so the placement code counts only
  // when there is none.
  bool automatic = settings->part.position.IsAutomatic() || !settings->part.position.HasRect();
  LabelPlace p = PlaceWedgeLabel(ax, ay, bx, by, automatic ? Placement(point) : kLabelDefault, w, h);
  box = p.box;
  anchorX = p.anchorX, anchorY = p.anchorY;
  negative = false;
  Finish(view, p.leaderX, p.leaderY, false);
}

void DataLabelView::PlacePoint(ChartView* view, ChartPoint* point, int32_t x, int32_t y, int32_t r) {
  int32_t w = 0, h = 0;
  if (!Begin(view, point, &w, &h)) return;
  bool automatic = settings->part.position.IsAutomatic() || !settings->part.position.HasRect();
  LabelPlace p = PlacePointLabel(x, y, r, automatic ? Placement(point) : kLabelDefault, w, h, view->insets.hGap,
                                 view->insets.vGap);
  box = p.box;
  anchorX = p.anchorX, anchorY = p.anchorY;
  negative = false;
  Finish(view, p.leaderX, p.leaderY, false);
}

void DataLabelView::PlaceBar(ChartView* view, ChartPoint* point, const ChartBox& bar, bool neg, bool columns) {
  int32_t w = 0, h = 0;
  if (!Begin(view, point, &w, &h)) return;
  bool automatic = settings->part.position.IsAutomatic() || !settings->part.position.HasRect();
  LabelPlace p = PlaceBarLabel(bar, neg, columns, automatic ? Placement(point) : kLabelDefault, w, h,
                               view->insets.hGap, view->insets.vGap);
  box = p.box;
  anchorX = p.anchorX, anchorY = p.anchorY;
  // Finish reads the sign to direct the stored offset, so it is set first.
  negative = neg;
  Finish(view, p.leaderX, p.leaderY, !columns);
}

void DataLabelView::Draw(ChartDrawContext* dc, ChartView* view) {
  if (!dc || !Shown() || text.empty()) return;
  view->DrawFrame(dc, settings->part.format, box);
  view->DrawText(dc, text, settings->part, box);
}

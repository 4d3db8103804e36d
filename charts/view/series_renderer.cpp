/*
 * Turns the series of axis charts into pixel shapes: bars, lines with markers, scatter points,
 * areas and stepped areas. Sync first matches the entries to the series' points; Layout then asks
 * the category and value axes for positions and stores boxes or polygons along with the label
 * places. Draw paints those stored shapes without asking the axes again. Arrays run parallel to
 * the entries, so Layout has to follow a Sync before drawing.
 */
#include "charts/view/series_renderer.h"

#include "charts/drawings/chart_draw_context.h"
#include "charts/model/chart_model.h"
#include "charts/model/chart_plot_area.h"
#include "charts/view/axis_group.h"
#include "charts/view/bar_geometry.h"
#include "charts/view/chart_renderer.h"
#include "charts/view/chart_view.h"
#include "charts/view/marker_geometry.h"

namespace {

// Automatic bar outlines: solid black, one pixel.
constexpr int32_t kBarLineTwips = 15;
constexpr int32_t kBlack = 0;

struct Stack {
  double base = 0, top = 0;
};

// The two values are the base and the top of the point in its stack. They start at 0, so a value
// StackAt leaves unset reads as 0.
Stack StackOf(const ChartSeries& s, const ChartPoint& p, bool sameSign) {
  double out[2] = {0, 0};
  s.StackAt(p.index, sameSign, out, 2);
  return Stack{out[0], out[1]};
}

bool IsBarType(int32_t t) { return t == kChartColumn || t == kChartBar; }

}  // namespace

// Null when the renderer is missing or has no axes, which is why each layout tests the result.
AxisChartRenderer* SeriesRenderer::Axes() const { return dynamic_cast<AxisChartRenderer*>(renderer); }

void SeriesRenderer::Sync(ChartSeries* s) {
  series = s;
  std::vector<ChartPoint*> points;
  if (s) {
    // Area types keep points without values, because their layouts use the entry index as the
    // category. Other types drop such points and look the category up through CategoryOf.
    bool all = s->seriesType == kChartArea || s->seriesType == kChartSteppedArea;
    for (int32_t j = 0; j < s->PointCount(); j++) {
      ChartPoint* p = s->Point(j);
      if (p && (all || p->HasValues())) points.push_back(p);
    }
  }
  // Entries are reused in place and only the surplus or shortfall is removed or created; every one
  // then gets its point set anew.
  if (entries.size() > points.size()) entries.resize(points.size());
  while (entries.size() < points.size()) entries.push_back(std::make_unique<PointEntry>());
  bool leader = renderer && renderer->plotArea && renderer->plotArea->leaderLines.HasLine();
  for (size_t i = 0; i < points.size(); i++) entries[i]->SetPoint(points[i], leader);
}

void SeriesRenderer::VisitLabels(const LabelVisitor& visit) const {
  for (auto& e : entries)
    if (e->label && !e->label->text.empty()) visit(e->label->box);
}

int32_t SeriesRenderer::LabelledPointCount() const {
  int32_t n = 0;
  for (auto& e : entries)
    if (e->label) n++;
  return n;
}

// Entry and category differ once points are skipped: if only categories 0 and 2 have values, entry
// 1 belongs to category 2. An index without a point stands for itself.
int32_t SeriesRenderer::CategoryOf(int32_t i) const {
  ChartPoint* p = PointAt(i);
  return p ? p->index : i;
}

PointEntry* SeriesRenderer::EntryForCategory(int32_t c) const {
  for (auto& e : entries)
    if (e->point && e->point->index == c) return e.get();
  return nullptr;
}

void BarSeriesRenderer::Layout(ChartDrawContext*) {
  boxes.assign(entries.size(), ChartBox{});
  AxisChartRenderer* axes = Axes();
  if (!series || !axes) return;
  AxisView* cat = axes->CategoryAxisOf(*series);
  AxisView* val = axes->ValueAxisOf(*series);
  ChartPlotArea* plot = series->plotArea;
  if (!cat || !val || !plot) return;
  int32_t n = 0, k = 0, mine = plot->OrderOf(series);
  for (int32_t i = 0; i < plot->SeriesCount(); i++) {
    ChartSeries* s = plot->OrderedAt(i);
    // Only bar series on the same axis group share a category's band: n counts them and k those
    // ordered before this one. A line series in between therefore takes up no slot.
    if (!s || s->axisGroup != series->axisGroup || !IsBarType(s->seriesType)) continue;
    n++;
    if (i < mine) k++;
  }
  bool alongX = axes->CategoriesAlongX();
  bool reversed = cat->IsReversed();
  for (size_t i = 0; i < entries.size(); i++) {
    ChartPoint* p = entries[i]->point;
    int32_t c = CategoryOf(int32_t(i));
    int32_t d = cat->CategoryPos(c);
    BarSlot slot = BarSlotFor(n, k, plot->gap, plot->overlap, cat->BandWidth(c));
    // Bars ask for stacking by sign, unlike lines and areas, which pass false.
    Stack st = StackOf(*series, *p, true);
    int32_t b = val->ValuePos(st.base), t = val->ValuePos(st.top);
    ChartBox& box = boxes[i];
    bool negative;
    if (alongX) {
      // On a reversed axis the slot is mirrored about the category position: at 100 with offset 5
      // and thickness 20 the bar spans 105 to 125 normally and 75 to 95 reversed.
      box.x = reversed ? d - slot.thickness - slot.offset : d + slot.offset;
      box.y = b < t ? b : t;
      box.width = slot.thickness;
      box.height = t > b ? t - b : b - t;
      // Screen y grows downwards, so a top at 140 with its base at 100 is a negative bar. For
      // horizontal bars the test is the other way round.
      negative = b < t;
    } else {
      box.x = b < t ? b : t;
      box.width = t > b ? t - b : b - t;
      // With categories along y the unreversed bars go up the screen from the category position,
      // so the two cases swap compared with x.
      box.y = reversed ? d + slot.offset : d - slot.thickness - slot.offset;
      box.height = slot.thickness;
      negative = t < b;
    }
    if (entries[i]->label) entries[i]->label->PlaceBar(view, p, box, negative, alongX);
  }
}

void BarSeriesRenderer::Draw(ChartDrawContext* dc) {
  if (!dc) return;
  for (size_t i = 0; i < entries.size() && i < boxes.size(); i++) {
    const ChartPoint& p = *entries[i]->point;
    view->PointBrush(dc, p);
    const XlsPen& line = p.Format().line;
    if (line.automatic) dc->pen.Set(1, kBlack, kBarLineTwips, 0);
    else dc->pen.Set(line.style, line.colour, line.width, 0);
    view->FillRect(dc, boxes[i]);
  }
}

bool LineSeriesRenderer::Position(int32_t i, int32_t* x, int32_t* y) const {
  AxisChartRenderer* axes = Axes();
  if (!series || !axes) return false;
  AxisView* cat = axes->CategoryAxisOf(*series);
  AxisView* val = axes->ValueAxisOf(*series);
  if (!cat || !val) return false;
  // The index must belong to an existing entry with a point, because the result of PointAt is
  // dereferenced.
  Stack st = StackOf(*series, *PointAt(i), false);
  int32_t along = cat->PointPos(CategoryOf(i)), across = val->ValuePos(st.top);
  bool alongX = axes->CategoriesAlongX();
  *x = alongX ? along : across;
  *y = alongX ? across : along;
  return true;
}

// Both coordinates come from the point's own values through ValuePos; there is no stacking and no
// swap of the axes.
bool ScatterSeriesRenderer::Position(int32_t i, int32_t* x, int32_t* y) const {
  AxisChartRenderer* axes = Axes();
  if (!series || !axes) return false;
  AxisView* cat = axes->CategoryAxisOf(*series);
  AxisView* val = axes->ValueAxisOf(*series);
  if (!cat || !val) return false;
  ChartPoint* p = PointAt(i);
  *x = cat->ValuePos(p->XValue());
  *y = val->ValuePos(p->Value());
  return true;
}

void LineSeriesRenderer::PlaceMarker(ChartDrawContext*, int32_t i, int32_t x, int32_t y) {
  const ChartMarker& m = PointAt(i)->Marker();
  int32_t kind = m.automatic ? ChartMarker::DefaultType(series->index) : m.type;
  int32_t size = m.automatic ? kMarkerAutomaticTwips : m.size;
  kinds[size_t(i)] = kind;
  // The box also carries the point's position: Draw joins the box centres with lines, even where
  // the marker kind is none.
  boxes[size_t(i)] = MarkerBox(kind, size, x, y, &outlines[size_t(i)]);
}

void LineSeriesRenderer::Layout(ChartDrawContext* dc) {
  size_t n = entries.size();
  boxes.assign(n, ChartBox{});
  // Every array gets its full size before any marker is placed, because PlaceMarker writes by
  // index.
  kinds.assign(n, kMarkerNone);
  outlines.assign(n, std::vector<EnginePoint>());
  for (size_t i = 0; i < n; i++) {
    int32_t x = 0, y = 0;
    if (!Position(int32_t(i), &x, &y)) return;
    PlaceMarker(dc, int32_t(i), x, y);
    if (entries[i]->label) entries[i]->label->PlacePoint(view, entries[i]->point, x, y, 0);
  }
}

void LineSeriesRenderer::Draw(ChartDrawContext* dc) {
  // Stored boxes that no longer match the entries in number are not drawn, as the loops use one
  // index for both.
  if (!dc || boxes.size() != entries.size()) return;
  for (size_t i = 0; i + 1 < boxes.size(); i++) {
    // A segment takes the pen of the point it ends at, so the first point's pen draws no segment.
    // All segments come before the markers, which then cover the joints.
    view->PointPen(dc, *entries[i + 1]->point);
    dc->Line(boxes[i].CentreX(), boxes[i].CentreY(), boxes[i + 1].CentreX(), boxes[i + 1].CentreY());
  }
  for (size_t i = 0; i < boxes.size(); i++) {
    const ChartBox& b = boxes[i];
    int32_t kind = kinds[i];
    if (kind == kMarkerNone) continue;
    const ChartMarker& m = entries[i]->point->Marker();
    view->MarkerColors(dc, m, series->index);
    int32_t cx = b.CentreX(), cy = b.CentreY();
    switch (kind) {
      case kMarkerSquare:
      case kMarkerLongBar: view->FillRect(dc, b); break;
      case kMarkerX:
      case kMarkerStar:
      case kMarkerPlus:
        dc->Rectangle(b.x, b.y, b.width, b.height);
        // These three kinds share a background box: X gets the diagonals, plus the upright cross,
        // and star both.
        if (kind != kMarkerPlus) {
          dc->Line(b.x + 1, b.y + 1, b.x + b.width - 2, b.y + b.height - 2);
          dc->Line(b.x + 1, b.y + b.height - 2, b.x + b.width - 2, b.y + 1);
        }
        if (kind != kMarkerX) {
          dc->Line(cx, b.y + 1, cx, b.y + b.height - 2);
          dc->Line(b.x + 1, cy, b.x + b.width - 2, cy);
        }
        break;
      // The short bar covers only the right half, starting at the marker's centre.
      case kMarkerShortBar: dc->Rectangle(cx, b.y, b.width / 2 + 1, b.height + 1); break;
      case kMarkerCircle: dc->Ellipse(b.x, b.y, b.width, b.height); break;
      default:
        // The remaining kinds are painted from the outline MarkerBox filled in, if it has points.
        if (!outlines[i].empty()) dc->Polygon(outlines[i].data(), int32_t(outlines[i].size()));
        break;
    }
  }
}

void AreaSeriesRenderer::Sync(ChartSeries* s) {
  SeriesRenderer::Sync(s);
  polygon.assign(entries.size() * size_t(PointsPerValue()), EnginePoint{});
}

void AreaSeriesRenderer::Layout(ChartDrawContext*) {
  AxisChartRenderer* axes = Axes();
  size_t n = entries.size();
  polygon.assign(n * 2, EnginePoint{});
  if (!series || !axes) return;
  AxisView* cat = axes->CategoryAxisOf(*series);
  AxisView* val = axes->ValueAxisOf(*series);
  if (!cat || !val) return;
  bool alongX = axes->CategoriesAlongX();
  for (size_t i = 0; i < n; i++) {
    Stack st = StackOf(*series, *entries[i]->point, false);
    int32_t along = cat->PointPos(int32_t(i)), top = val->ValuePos(st.top), base = val->ValuePos(st.base);
    polygon[i] = alongX ? EnginePoint{along, top} : EnginePoint{top, along};
    // Tops run forwards and bases backwards, so the points close into one outline: with 3 entries
    // the tops take 0, 1, 2 and their bases 5, 4, 3.
    polygon[2 * n - 1 - i] = alongX ? EnginePoint{along, base} : EnginePoint{base, along};
    if (entries[i]->label) entries[i]->label->PlacePoint(view, entries[i]->point, polygon[i].x, polygon[i].y, 0);
  }
}

void StepAreaSeriesRenderer::Layout(ChartDrawContext*) {
  AxisChartRenderer* axes = Axes();
  size_t n = entries.size();
  polygon.assign(n * 4, EnginePoint{});
  if (!series || !axes) return;
  AxisView* cat = axes->CategoryAxisOf(*series);
  AxisView* val = axes->ValueAxisOf(*series);
  if (!cat || !val) return;
  bool alongX = axes->CategoriesAlongX();
  auto at = [alongX](int32_t a, int32_t v) { return alongX ? EnginePoint{a, v} : EnginePoint{v, a}; };
  for (size_t i = 0; i < n; i++) {
    Stack st = StackOf(*series, *entries[i]->point, false);
    // A step ends where the next category begins, so neighbouring steps meet without a gap.
    int32_t l = cat->CategoryPos(int32_t(i)), r = cat->CategoryPos(int32_t(i) + 1);
    int32_t top = val->ValuePos(st.top), base = val->ValuePos(st.base);
    polygon[2 * i] = at(l, top);
    polygon[2 * i + 1] = at(r, top);
    // The bases fill the list from its end: with 2 entries, entry 0 uses points 0, 1, 7 and 6 and
    // entry 1 uses 2, 3, 5 and 4.
    polygon[4 * n - 1 - 2 * i] = at(l, base);
    polygon[4 * n - 2 - 2 * i] = at(r, base);
    EnginePoint mid = at(cat->BandCentre(int32_t(i)), top);
    if (entries[i]->label) entries[i]->label->PlacePoint(view, entries[i]->point, mid.x, mid.y, 0);
  }
}

void AreaSeriesRenderer::Draw(ChartDrawContext* dc) {
  // A plain area with one entry has only 2 points and is not drawn, whereas a single step has 4
  // and is.
  if (!dc || !series || polygon.size() < 3) return;
  const XlsPen& p = series->format.line;
  if (p.automatic) view->SeriesPen(dc, *series);
  else dc->pen.Set(p.style, p.colour, p.width, 0);
  view->SeriesBrush(dc, *series);
  dc->Polygon(polygon.data(), int32_t(polygon.size()));
}

/*
 * Turns data extremes or given settings into the range, labels and tick positions of chart axes.
 * An axis owns one scale, made through EnsureScale, and the scale points back at the axis to reach
 * the chart model and to report changes. A changed setting on a value scale clears its computed
 * flag; Compute later runs one of four range methods and then builds labels and minor ticks from
 * the result. Fit lays a scale out against a pixel length. On a logarithmic scale minimum and
 * maximum hold exponents, not values.
 */
#include "charts/model/chart_axis.h"

#include <cmath>

#include "charts/model/chart_model.h"
#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_text.h"
#include "runtime/base/engine_math.h"
#include "workbook/model/cell.h"

namespace {

// Widening of an automatic range: a hair below 5 percent.
constexpr double kWiden = 1.04999999999999;
// Quotients this close to a whole number count as whole.
constexpr double kWholeTolerance = 2e-05;
// Steps below this count as zero.
constexpr double kTinyStep = 1e-31;
// The step factors and the thresholds between them.
constexpr double kStepThresholds[3] = {1.414214, 3.162278, 7.071068};
// The thresholds are the geometric means of neighbouring factors, so a step goes to the nearer one
// by ratio: a mantissa of 3.0 takes 2, and 3.2 takes 5.
constexpr double kStepFactors[4] = {1, 2, 5, 10};
constexpr int32_t kAutoTarget = 10;
// Labels are set 150 percent of their extent apart.
constexpr int32_t kLabelSpacingPercent = 150;
// Bounds on what a file can ask of a scale.
constexpr int32_t kMaxDivisions = 1000;
constexpr int32_t kMaxMinorDivisions = 100;
constexpr int32_t kMaxMinorTicks = 20000;

// The exponent is held to the range of a double, so the result is neither infinite nor zero and
// the loops stay short.
double Pow10(int32_t e) {
  double p = 1;
  if (e > 308) e = 308;
  if (e < -323) e = -323;
  for (int32_t i = 0; i < e; i++) p *= 10;
  for (int32_t i = 0; i > e; i--) p /= 10;
  return p;
}

// Keeps rounding noise from moving a later floor or ceil by a whole step: 0.3 / 0.1 comes out just
// under 3 and floor alone would give 2.
double Whole(double q) {
  double r = std::floor(q + 0.5);
  return std::fabs(q - r) < kWholeTolerance ? r : q;
}

// A double as an int within the bounds (NaN gives low).
int32_t ClampToInt(double v, int32_t low, int32_t high) {
  // Both tests run on the double, since casting an out-of-range double to int is undefined.
  if (!(v >= low)) return low;
  if (v > high) return high;
  return int32_t(v);
}

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

ChartModel* AxisScale::Model() const { return axis ? axis->Model() : nullptr; }

ChartDataSource* AxisScale::DataSource() const {
  ChartModel* m = Model();
  return m ? m->dataSource : nullptr;
}

Cell* AxisScale::LabelCellAt(int32_t i) const { return static_cast<Cell*>(Get(i)); }

// The cell's text is formatted with a null format when the axis is linked to the source format,
// and also when there is no axis or data source to look a format up in.
void AxisScale::LabelText(int32_t i, EngineString* out) {
  Cell* cell = LabelCellAt(i);
  if (!cell) {
    StrRelease(out);
    StrEmpty(out);
    return;
  }
  NumFormat* format = nullptr;
  bool linked = !axis || axis->formatLinked;
  if (!linked && DataSource()) format = DataSource()->NumberFormat(axis->numberFormat);
  ChartFormatCellText(cell, linked ? nullptr : format, out);
}

void AxisScale::Changed() {
  if (axis) axis->Changed();
}

ValueScale::ValueScale(ChartAxis* owner) : AxisScale(owner) {
  minorTicks.Init();
  Reset();
}

// Neither tells the axis nor touches the label cells and minor ticks; clearing computed makes the
// next Compute rebuild them.
void ValueScale::Reset() {
  divisions = 1;
  minorDivisions = 5;
  decadesPerMajor = 1;
  logBase = 10;
  crossing = 0;
  logOfBase = 1.0;
  majorUnit = 1.0;
  minimum = 0;
  maximum = 1.0;
  dataMinimum = 0;
  dataMaximum = 1.0;
  automatic = 1;
  automaticCrossing = 1;
  logarithmic = 0;
  computed = 0;
  fixedMinimum = fixedMaximum = 0;
  givenMinimum = givenMaximum = 0;
  crossesAtMax = 0;
  reversed = 0;
  cursor.Reset();
}

void ValueScale::Changed() {
  computed = 0;
  AxisScale::Changed();
}

// On a logarithmic scale the exponent is stored, so 1000 in base 10 becomes 3, and a value without
// a logarithm leaves the minimum alone. Switch automatic off and set logarithmic first: the stored
// number is not converted later.
void ValueScale::SetMinimum(double v) {
  if (automatic) return;
  double stored = v;
  if (logarithmic) stored = v > 0 ? Log10Double(v) / logOfBase : minimum;
  if (stored == minimum) return;
  minimum = stored;
  Changed();
}

void ValueScale::SetMaximum(double v) {
  if (automatic) return;
  double stored = v;
  // A value of 0 or less collapses the range onto the minimum, which LogManualRange then opens by
  // one exponent.
  if (logarithmic) stored = v > 0 ? Log10Double(v) / logOfBase : minimum;
  if (stored == maximum) return;
  maximum = stored;
  Changed();
}

// The count is stored unchecked; ManualRange copes with 0 or less, and BuildTicks limits how many
// labels come of it.
void ValueScale::SetDivisionCount(int32_t n) {
  if (automatic || n == divisions) return;
  divisions = n;
  Changed();
}

void ValueScale::SetMinorCount(int32_t n) {
  if (automatic || n == minorDivisions) return;
  minorDivisions = n;
  Changed();
}

// Switching to manual keeps the last range and counts as the starting point for the setters that
// now take effect.
void ValueScale::SetAutomatic(bool flag) {
  if (automatic == flag) return;
  automatic = flag;
  Changed();
}

void ValueScale::SetAutomaticCrossing(bool flag) {
  if (automaticCrossing == flag) return;
  automaticCrossing = flag;
  Changed();
}

void ValueScale::SetLogarithmic(bool flag) {
  if (logarithmic == flag) return;
  logarithmic = flag;
  // logOfBase is refreshed only here, so logBase has to be in place before the flag changes.
  logOfBase = Log10Double(logBase);
  if (logOfBase <= 0) logOfBase = 1.0;
  Changed();
}

void ValueScale::SetCrossingValue(double v) {
  if (v == crossing) return;
  crossing = v;
  Changed();
}

void ValueScale::SetCrossesAtMax(bool flag) {
  if (crossesAtMax == flag) return;
  crossesAtMax = flag;
  Changed();
}

void ValueScale::SetReversed(bool flag) {
  if (reversed == flag) return;
  reversed = flag;
  Changed();
}

void ValueScale::SetDataRange(double low, double high) {
  low = Finite(low);
  high = Finite(high);
  if (low == dataMinimum && high == dataMaximum) return;
  dataMinimum = low;
  dataMaximum = high;
  Changed();
}

void ValueScale::SetFixedBounds(bool hasMinimum, double low, bool hasMaximum, double high) {
  fixedMinimum = uint8_t(hasMinimum && std::isfinite(low));
  fixedMaximum = uint8_t(hasMaximum && std::isfinite(high));
  givenMinimum = fixedMinimum ? low : 0;
  givenMaximum = fixedMaximum ? high : 0;
  Changed();
}

void ValueScale::Compute() {
  if (computed) return;
  if (logarithmic && automatic)
    LogAutoRange();
  else if (logarithmic)
    LogManualRange();
  else if (automatic)
    AutoRange(kAutoTarget);
  else
    ManualRange();
  // Must follow the range step, as it reads the minimum, maximum, unit and divisions just chosen.
  BuildTicks();
  computed = 1;
}

void ValueScale::AutoRange(int32_t target) {
  if (target < 1) target = 1;
  minimum = Finite(dataMinimum);
  maximum = Finite(dataMaximum);
  divisions = target;
  minorDivisions = 5;
  ChartModel* m = Model();
  // A percent plot keeps its exact ends: a maximum of 100 would otherwise widen to 105 and be
  // rounded up to 120.
  bool widen = true;
  if (m && m->plotArea && m->plotArea->percent && ChartTypeIsCategoryKind(m->chartType)) widen = false;
  // Zero is always pulled into the automatic range. The widening only multiplies ends at or beyond
  // zero, so it moves them outward.
  if (minimum > 0)
    minimum = 0;
  else if (widen)
    minimum = minimum * kWiden;
  if (maximum < 0)
    maximum = 0;
  else if (widen)
    maximum = maximum * kWiden;
  // Applied after the zero and widening rules so that a fixed end overrides both.
  if (fixedMinimum) minimum = givenMinimum;
  if (fixedMaximum) maximum = givenMaximum;
  // All-zero data ends up here and gets the range 0 to 1. With both ends fixed the wrong way
  // round, the minimum holds and the maximum moves.
  if (maximum <= minimum) {
    // A fixed end wins over the data: the other one moves a unit away.
    if (fixedMaximum && !fixedMinimum)
      minimum = maximum - 1;
    else
      maximum = minimum + 1;
  }
  double newMinimum = minimum, newMaximum = maximum, major = 1.0;
  int32_t b = target;
  // Rounding outward can add divisions, so coarser steps are tried until the count fits. With
  // target 10 and data from 0 to 20, the widened maximum is about 21; b = 10 down to 7 give a unit
  // of 2 and 11 divisions, then b = 6 gives a unit of 5, a maximum of 25 and 5 divisions.
  for (; b >= 1; b--) {
    double step = (maximum - minimum) / b;
    if (step < kTinyStep) step = 0;
    auto e = int32_t(Log10Double(step));
    // The cast truncates toward zero, so steps below 1 need one less: 0.05 has logarithm -1.3,
    // giving -2 and mantissa 5. An exact 0.1 gives mantissa 10, whose factor 10 leads back to 0.1.
    if (step < 1) e -= 1;
    double p = Pow10(e);
    double mantissa = step / p;
    int32_t k = 0;
    while (k < 3 && mantissa >= kStepThresholds[k]) k++;
    major = kStepFactors[k] * p;
    newMinimum = std::floor(Whole(minimum / major)) * major;
    newMaximum = std::ceil(Whole(maximum / major)) * major;
    // Snapping must not cut into the range, and a fixed end stays put even when it is no multiple
    // of the unit.
    if (newMinimum > minimum || fixedMinimum) newMinimum = minimum;
    if (newMaximum < maximum || fixedMaximum) newMaximum = maximum;
    if ((newMaximum - newMinimum) / major <= target) break;
  }
  minimum = newMinimum;
  maximum = newMaximum;
  if (b > 1) {
    majorUnit = major;
    // The tolerance saves a quotient just under a whole number from losing a division. Between
    // fixed ends 0 and 95 with unit 10 this gives 9, so the last label is 90.
    divisions = ClampToInt((maximum - minimum) / major + kWholeTolerance, 1, kMaxDivisions);
  } else {
    divisions = 1;
    majorUnit = maximum - minimum;
  }
}

void ValueScale::ManualRange() {
  if (maximum > minimum && divisions > 0)
    majorUnit = (maximum - minimum) / divisions;
  else
    majorUnit = 1.0;
}

// The range starts from exponent 0, so it takes in the value 1 unless a fixed end moves it. Data
// from 20 to 3000 in base 10 has exponents 1.3 and 3.48 and gives 0 to 4, that is 1 to 10000.
void ValueScale::LogAutoRange() {
  double base = logBase > 1 ? logBase : 10;
  double lb = Log10Double(base);
  if (lb <= 0) lb = 1;
  minimum = maximum = 0;
  double e1 = dataMinimum > 0 ? Log10Double(dataMinimum) / lb : 0;
  if (e1 < minimum) minimum = e1;
  if (e1 > maximum) maximum = e1;
  double e2 = dataMaximum > 0 ? Log10Double(dataMaximum) / lb : minimum;
  if (e2 < minimum) minimum = e2;
  if (e2 > maximum) maximum = e2;
  minimum = std::floor(minimum);
  maximum = std::ceil(maximum);
  // The tolerance keeps a given 1000 at exponent 3 if its logarithm comes out slightly low. Bounds
  // of 0 or less have no logarithm and are passed over.
  if (fixedMinimum && givenMinimum > 0) minimum = std::floor(Log10Double(givenMinimum) / lb + kWholeTolerance);
  if (fixedMaximum && givenMaximum > 0) maximum = std::ceil(Log10Double(givenMaximum) / lb - kWholeTolerance);
  if (minimum >= maximum) maximum = minimum + 1;
  divisions = ClampToInt(maximum - minimum, 1, kMaxDivisions);
  minorDivisions = ClampToInt(base + 1e-05, 1, kMaxMinorDivisions);
  decadesPerMajor = 1;
  majorUnit = minorDivisions * std::pow(base, minimum);
}

void ValueScale::LogManualRange() {
  double b = logBase > 1 ? logBase : 10;
  if (minimum > maximum) {
    double t = minimum;
    minimum = maximum;
    maximum = t;
  }
  if (minimum == maximum) maximum += 1;
  int32_t n = divisions > 0 ? divisions : 1;
  double lo = std::pow(b, std::floor(minimum));
  double next = lo * b;
  double top = std::pow(b, std::floor(maximum));
  double vmax = std::pow(b, maximum);
  double below, above;
  // When the maximum sits on a whole exponent, the last decade is the one ending there, not the
  // one starting there.
  if (top + lo / 10 >= vmax) {
    below = top / b;
    above = top;
  } else {
    below = top;
    above = top * b;
  }
  double a = std::floor(std::floor(minimum + 1e-06));
  double z = std::floor(std::ceil(maximum - 1e-06));
  // Adds the covered share of the first decade, that of the last, and the whole decades between.
  // Base 10 from exponent 0 to 2.5 gives 1 + 0.24 + 1 = 2.24.
  double decades = (next - std::pow(b, minimum)) / (next - lo) + (vmax - below) / (above - below) + (z - a - 2);
  double perDecade = decades > 0 ? n / decades : n;
  if (!std::isfinite(perDecade)) perDecade = 1;
  // Fewer divisions than decades means labels skip decades: 8 decades in 4 divisions put a label
  // on every second one.
  if (perDecade < 1) {
    decadesPerMajor = ClampToInt(std::ceil(float(z - a) / float(n)), 1, kMaxDivisions);
    majorUnit = std::pow(b, std::floor(minimum) + decadesPerMajor);
  } else {
    decadesPerMajor = 1;
    // A decade from 1 to 10 has b - 1 steps of size 1, so 9 divisions per decade give k = 1 and a
    // unit of 10 / 10 = 1, while 5 give k = 0 and a unit of 10 / 5 = 2.
    auto k = double(int64_t(perDecade / (b - 1)));
    if (k * (b - 1) <= perDecade && perDecade <= k * b && k > 0)
      majorUnit = next / (k * b);
    else
      majorUnit = next / std::trunc(perDecade);
  }
}

// The linear walk: labels at minimum + k x major unit, minor ticks between.
bool ValueScale::Advance() {
  // Reads majorIndex and minorIndex without moving them, so the caller sets them between calls.
  if (cursor.minorIndex != 0) {
    cursor.current += cursor.minorStep;
    return true;
  }
  // Set before the end test, so current holds the end of the last interval when the walk returns
  // false.
  cursor.current = cursor.majorIndex == 0 ? minimum : cursor.intervalEnd;
  if (cursor.majorIndex >= divisions) return false;
  // Computed from the minimum each time, so rounding errors do not add up along the axis.
  cursor.nextMajor = minimum + (cursor.majorIndex + 1) * majorUnit;
  cursor.intervalEnd = cursor.nextMajor;
  cursor.minorStep = minorDivisions > 0 ? (cursor.nextMajor - cursor.current) / minorDivisions : 0;
  return true;
}

// Writes divisions + 1 labels, reusing the cells already in the list and changing only their
// values.
void ValueScale::BuildTicks() {
  int32_t n = ClampToInt(divisions, 1, kMaxDivisions);
  int32_t minors = ClampToInt(minorDivisions, 0, kMaxMinorDivisions);
  double b = logBase > 1 ? logBase : 10;
  for (int32_t i = 0; i <= n; i++) {
    double v;
    if (logarithmic) {
      // The first label sits on the exact minimum and later ones on whole exponents: a minimum of
      // 0.5 in base 10 gives 3.16, 10, 100.
      double e = i == 0 ? minimum : std::floor(minimum) + double(i) * decadesPerMajor;
      if (e > maximum) e = maximum;
      v = std::pow(b, e);
    } else {
      v = minimum + i * majorUnit;
    }
    auto* cell = LabelCellAt(i);
    if (!cell) {
      cell = new Cell;
      if (!cell) break;
      cell->type = kCellNumber;
      if (i < Count())
        Set(i, cell);
      else if (Add(cell) < 0) {
        // The list did not take the cell, so nothing else would free it.
        delete cell;
        break;
      }
    }
    cell->value = Finite(v);
  }
  if (Count() > n + 1) Resize(n + 1);
  // Emptied before the early return, or ticks of an earlier layout would remain once they are no
  // longer wanted.
  minorTicks.Resize(0);
  if (!MinorTicksWanted() || minors < 2) return;
  int32_t count = 0;
  auto add = [&](double v) {
    if (count >= kMaxMinorTicks) return;
    int32_t at = count * int32_t(sizeof(double));
    if (!minorTicks.Resize(at + int32_t(sizeof(double)))) return;
    *reinterpret_cast<double*>(minorTicks.At(at)) = v;
    ++count;
  };
  if (logarithmic) {
    double lo = std::pow(b, std::floor(minimum)), top = std::pow(b, maximum), start = std::pow(b, minimum);
    for (int32_t d = 0; d < kMaxDivisions && lo < top; d++, lo *= b)
      for (int32_t j = 2; j < int32_t(b); j++) {
        double v = lo * j;
        if (v > start && v < top) add(v);
      }
    return;
  }
  for (int32_t i = 0; i < n; i++) {
    double from = minimum + i * majorUnit, step = majorUnit / minors;
    // Starts at 1 and stops short of minors, leaving out the major positions: unit 10 with 5 minor
    // divisions gives 2, 4, 6, 8.
    for (int32_t j = 1; j < minors; j++) add(from + j * step);
  }
}

double ValueScale::MinorTickAt(int32_t i) const {
  if (i < 0 || i >= MinorTickCount()) return 0;
  return *reinterpret_cast<const double*>(minorTicks.At(i * int32_t(sizeof(double))));
}

// Takes a plain value even on a logarithmic scale: 100 on exponents 0 to 4 gives 0.5. The result
// is not clamped to 0 to 1, and reversed is not applied.
double ValueScale::Fraction(double v) const {
  double span = maximum - minimum;
  if (!(span > 0)) return 0;
  double t = v;
  if (logarithmic) t = v > 0 ? Log10Double(v) / logOfBase : minimum;
  return (t - minimum) / span;
}

double ValueScale::ValueAt(double e) const { return logarithmic ? std::pow(double(logBase), e) : e; }

bool ValueScale::MinorTicksWanted() const {
  if (!axis) return false;
  // Minor gridlines need the positions even when no tick marks are drawn.
  if (axis->minorGridlines.HasLine()) return true;
  return axis->minorTicks.kind != kTickNone && axis->minorTicks.length != 0;
}

// Does not look at crossesAtMax, so a caller has to test that flag itself.
double ValueScale::CrossingPoint() const {
  if (logarithmic) return std::pow(double(logBase), minimum);
  return automaticCrossing ? 0.0 : crossing;
}

int32_t ValueScale::Fit(int32_t length, AxisLabelExtent extent, void* measurer) {
  // Only an automatic linear scale can trade divisions for room; the others keep what Compute
  // gives them.
  if (logarithmic || !automatic || !extent) {
    Compute();
    return divisions;
  }
  auto spacing = [&]() {
    int32_t s = extent(measurer, this);
    if (s < 1) s = 1;
    return double(s) * kLabelSpacingPercent / 100;
  };
  // The first guess measures the labels left from the previous layout: a length of 200 with labels
  // of 20 gives a spacing of 30 and a target of 6.
  int32_t c = ClampToInt(length / spacing(), 1, kAutoTarget);
  for (int32_t guard = 0; guard <= kAutoTarget; guard++) {
    AutoRange(c);
    int32_t d = divisions;
    // New labels must exist before spacing measures them, as another range can make them wider. If
    // they do not fit, the next target is one below the count just reached.
    BuildTicks();
    if (length / spacing() >= d || d <= 1) break;
    c = d - 1;
  }
  // Keeps a later Compute from replacing the fitted range with one for the default target.
  computed = 1;
  return divisions;
}

void CategoryScale::Reset() {
  items.Free();
  labelInterval = 1;
  tickInterval = 1;
  crossingCategory = 1;
  betweenCategories = 1;
  crossesAtMax = 0;
  reversed = 0;
  fittedInterval = 1;
}

int32_t CategoryScale::DivisionCount() const {
  int32_t n = Count();
  ChartModel* m = Model();
  // Points on the tick marks span one interval fewer than their number: 5 points, 4 divisions.
  if (m && ChartTypeIsLineOrAreaNoBars(m) && !betweenCategories) n -= 1;
  return n < 1 ? 1 : n;
}

int32_t CategoryScale::Fit(int32_t length, AxisLabelExtent extent, void* measurer) {
  int32_t divisions = DivisionCount();
  int32_t s = extent ? extent(measurer, this) : 1;
  if (s < 1) s = 1;
  int32_t i = labelInterval > 0 ? labelInterval : 1;
  // A length of 300 with labels of 40 and 12 divisions fails at interval 1 (480) and fits at 2
  // (240). If nothing fits, the interval ends at the division count. The 64-bit product cannot
  // overflow.
  for (; i < divisions; i++)
    if (int64_t(length) >= int64_t(s) * (divisions / i)) break;
  fittedInterval = i;
  return i;
}

// Without a model or data source the existing slots stay as they are.
void CategoryScale::FillCategories() {
  ChartModel* m = Model();
  ChartDataSource* source = DataSource();
  if (!m || !source) return;
  int32_t n = m->MaxValueCount();
  if (n > kChartMaxValues) n = kChartMaxValues;
  // The cells are the data source's: the slots only point at them.
  items.Truncate(0);
  if (!items.Grow(n)) return;
  for (int32_t i = n - 1; i >= 0; i--) items.Set(i, source->CategoryItem(i));
}

void CategoryScale::SetLabelInterval(int32_t n) {
  if (n == labelInterval) return;
  labelInterval = n;
  Changed();
}

void CategoryScale::SetTickInterval(int32_t n) {
  if (n == tickInterval) return;
  tickInterval = n;
  Changed();
}

void CategoryScale::SetCrossingCategory(int32_t n) {
  if (n == crossingCategory) return;
  crossingCategory = n;
  Changed();
}

void CategoryScale::SetCrossesAtMax(bool flag) {
  if (crossesAtMax == flag) return;
  crossesAtMax = flag;
  Changed();
}

void CategoryScale::SetReversed(bool flag) {
  if (reversed == flag) return;
  reversed = flag;
  Changed();
}

// Leaves scale null, since a constructor cannot reach the derived EnsureScale; Reset or
// EnsureScale has to run before the scale is used.
ChartAxis::ChartAxis(ChartPlotArea* plot) : owner(plot) {
  StrEmpty(&title);
  ChartModel* m = plot ? plot->model : nullptr;
  majorGridlines.model = m;
  minorGridlines.model = m;
  majorGridlines.SetNone();
  minorGridlines.SetNone();
}

ChartAxis::~ChartAxis() {
  delete scale;
  StrRelease(&title);
}

ChartModel* ChartAxis::Model() const { return owner ? owner->model : nullptr; }

// Returns a new object that the caller owns, or null. Resolve comes last because it works from the
// fields set before it.
ChartDrawAttributes* ChartAxis::MakeTextStyle() const {
  auto* a = new ChartDrawAttributes;
  if (!a) return nullptr;
  ChartModel* m = Model();
  a->model = m;
  a->source = m ? m->dataSource : nullptr;
  a->SetLine(line);
  a->SetFont(TextColor(), TextFont());
  a->numberFormatIndex = numberFormat;
  a->formatLinked = formatLinked;
  a->Resolve();
  return a;
}

// A colour of -1 means inherit from the chart area, and 0 is the answer when there is none.
int32_t ChartAxis::TextColor() const {
  if (textColour != -1) return textColour;
  ChartModel* m = Model();
  return m && m->chartArea ? m->chartArea->TextColor() : 0;
}

int32_t ChartAxis::TextFont() const {
  if (font != -1) return font;
  ChartModel* m = Model();
  return m && m->chartArea ? m->chartArea->TextFont() : 0;
}

void ChartAxis::Reset() {
  line.ReleaseLineEnds();
  line.SetDefault(1);
  formatLinked = 1;
  numberFormat = 0;
  majorTicks = ChartTickRecord{60, kTickCross, 3};
  minorTicks = ChartTickRecord{30, kTickNone, 3};
  majorGridlines.SetNone();
  minorGridlines.SetNone();
  textColour = -1;
  font = -1;
  StrRelease(&title);
  StrEmpty(&title);
  // May delete the scale and make one of another kind, so pointers to the old scale must not be
  // kept across a Reset.
  EnsureScale();
  if (scale) scale->Reset();
}

void ChartAxis::SetTitle(const EngineString& text) {
  if (!StrIsEmpty(&title) && StrEqual(&title, &text)) return;
  if (StrIsEmpty(&text)) {
    if (StrIsEmpty(&title)) return;
    StrRelease(&title);
    StrEmpty(&title);
  } else {
    StrAssign(&title, &text);
  }
  Changed();
}

// The kind check is what makes the static cast valid. A category axis of a scatter chart answers
// here and gives null from Categories.
ValueScale* ChartAxis::Values() const {
  return scale && scale->ScaleKind() == kScaleValue ? static_cast<ValueScale*>(scale) : nullptr;
}

CategoryScale* ChartAxis::Categories() const {
  return scale && scale->ScaleKind() == kScaleCategory ? static_cast<CategoryScale*>(scale) : nullptr;
}

// A change of kind discards all settings of the old scale. Any kind other than kScaleValue
// produces a category scale.
void ChartAxis::ReplaceScale(int32_t kind) {
  if (scale && scale->ScaleKind() == kind) return;
  delete scale;
  scale = nullptr;
  if (kind == kScaleValue)
    scale = new ValueScale(this);
  else
    scale = new CategoryScale(this);
  if (scale) scale->Reset();
}

// Without a model a value axis counts as vertical and a category axis as horizontal, so the pair
// stays perpendicular.
bool ValueAxis::IsVertical() const {
  ChartModel* m = Model();
  return !(m && m->chartType == kChartBar);
}

bool CategoryAxis::IsVertical() const {
  ChartModel* m = Model();
  return m && m->chartType == kChartBar;
}

void CategoryAxis::EnsureScale() {
  ChartModel* m = Model();
  ReplaceScale(m && ChartTypeIsXY(m->chartType) ? kScaleValue : kScaleCategory);
}

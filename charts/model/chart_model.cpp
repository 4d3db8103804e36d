/*
 * Builds and owns the parts of one chart, decides whether it can be drawn, and answers questions
 * about chart types and default colours. BuildParts() points the parts back at the model, which is
 * how they reach the chart area's text settings and the data source. A new source or type raises
 * the dirty flag. Validate() evaluates the references at each call, but counts again and refreshes
 * the plot area only when that flag is set; otherwise it returns the stored result.
 */
#include "charts/model/chart_model.h"

#include <cstdint>
#include <new>

#include "charts/drawings/office_art_reader.h"
#include "charts/model/chart_data_source.h"
#include "charts/model/chart_format.h"
#include "charts/model/chart_plot_area.h"
#include "runtime/memory/heap.h"
#include "workbook/model/cell.h"
#include "workbook/model/cell_format.h"
#include "workbook/model/palette.h"
#include "workbook/model/xls_document.h"

namespace {

// The list slot and heap block header beside each point.
constexpr int64_t kPointSlotBytes = 24;
// Default categories are made for point indexes; none beyond this.
constexpr int32_t kMaxDefaultCategories = 1 << 20;

// BIFF default series colours: palette entries 24-63, then 8-21.
constexpr int32_t kBiffSeriesColours = 54;
// SpreadsheetML default series colours (0xRRGGBB), tinted for later rounds.
constexpr uint32_t kXmlSeriesColours[6] = {0x4572A7, 0xAA4643, 0x89A54E, 0x71588F, 0x4198AF, 0xDB843D};

// Exchanges the lowest and the third byte and drops the top one: 0x4572A7 becomes 0xA77245, and a
// second call restores it.
uint32_t SwapRedBlue(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

}  // namespace

ChartModel::ChartModel() = default;

ChartModel::~ChartModel() {
  delete chartArea;
  delete title;
  delete legend;
  delete plotArea;
  if (defaultCategories) defaultCategories->RemoveAll();
  delete defaultCategories;
  delete scratchCell;
  // The rich string was placed in a MemAlloc() block, so it is torn down by hand and given back
  // with MemFree() instead of delete. The data source is not owned and is left alone.
  if (scratchText) {
    scratchText->Destroy();
    scratchText->XlsRichString::~XlsRichString();
    MemFree(scratchText);
  }
}

ChartDrawAttributes* ChartModel::AreaAttributes() { return chartArea ? chartArea->MakeAttributes() : nullptr; }

// Run this once per model: the pointers are overwritten without freeing what they held. A part
// that could not be allocated stays null, which is why the other methods test for it.
void ChartModel::BuildParts() {
  chartArea = new ChartPart;
  if (chartArea) chartArea->owner = this;
  title = new ChartTitle;
  if (title) title->part.owner = this;
  legend = new ChartLegend;
  if (legend) legend->part.owner = this;
  plotArea = new ChartPlotArea(this);
  defaultCategories = new XlsObjList;
  scratchCell = new Cell;
  if (void* block = MemAlloc(sizeof(XlsRichString))) {
    scratchText = new (block) XlsRichString;
    scratchText->Init();
  }
}

void ChartModel::SetOwner(ChartDataSource* source) {
  if (source != dataSource) dirty = 1;
  dataSource = source;
}

void ChartModel::Reset() {
  dirty = 1;
  chartType = kChartColumn;
  if (plotArea) plotArea->Reset(dataSource);
  if (legend) legend->Reset();
  if (title) title->Reset();
  if (chartArea) chartArea->Reset(true, true);
}

void ChartModel::SetChartType(int16_t code, int32_t value) {
  // The same code returns at once, so a different value alone has no effect.
  if (code == chartType) return;
  chartType = code;
  if (plotArea) plotArea->SetChartType(code, value);
  dirty = 1;
}

int32_t ChartModel::Validate(Canvas*) {
  if (dataSource) dataSource->EvaluateAll();
  if (!dirty) return valid;
  // Cleared before the work starts, so a MarkDirty() made during the refresh stays set for the
  // next call.
  dirty = 0;
  // The counts are checked before the refresh: a reference to a whole
  // column would otherwise make tens of thousands of points per series
  // only to be refused.
  int32_t series = dataSource ? dataSource->SeriesCount() : 0;
  // With 256 series the values are not counted at all: longest stays 0 and the chart is invalid.
  int32_t longest = series <= kChartMaxSeries ? MaxValueCount() : 0;
  valid = series >= 1 && series <= kChartMaxSeries && longest >= 1 && longest <= kChartMaxValues;
  // Points take engine heap: a chart whose points would fill half of it is
  // not drawn (the document would end out of memory instead).
  if (valid && int64_t(TotalValueCount()) > PointBudget()) valid = 0;
  if (valid && plotArea) plotArea->Refresh();
  return valid;
}

int32_t ChartModel::MaxValueCount() {
  if (!dataSource) return 0;
  int32_t longest = 0;
  int32_t n = dataSource->SeriesCount();
  for (int32_t s = 0; s < n; s++) {
    int32_t c = dataSource->ValueCount(s);
    if (c > longest) longest = c;
  }
  return longest;
}

int64_t ChartModel::TotalValueCount() {
  if (!dataSource) return 0;
  int64_t total = 0;
  int32_t n = dataSource->SeriesCount();
  for (int32_t s = 0; s < n; s++) total += dataSource->ValueCount(s);
  return total;
}

int64_t ChartModel::PointBudget() {
  int64_t heap = MemTotalSize();
  // An unknown heap size means no limit. Otherwise, if a point and its slot took 256 bytes
  // together, a heap of 64 MiB would allow 131072 points.
  if (heap <= 0) return INT64_MAX;
  return heap / 2 / int64_t(sizeof(ChartPoint) + kPointSlotBytes);
}

Cell* ChartModel::DefaultCategory(int32_t i) {
  if (!defaultCategories || i < 0 || i >= kMaxDefaultCategories) return nullptr;
  // Fills the list up to index i, so that the cell at index k holds k + 1. Asking for 2 on an
  // empty list adds 1, 2 and 3 and returns the cell with 3. The cells stay in the list for later
  // calls, so callers must not delete them.
  while (defaultCategories->Count() <= i) {
    auto* c = new Cell;
    if (!c) return nullptr;
    c->type = kCellNumber;
    c->value = double(defaultCategories->Count() + 1);
    if (defaultCategories->Add(c) < 0) {
      delete c;
      return nullptr;
    }
  }
  return static_cast<Cell*>(defaultCategories->Get(i));
}

bool ChartModel::AllPartsAutomatic() const {
  return legend && title && plotArea && legend->part.position.IsAutomatic() && title->part.position.IsAutomatic() &&
         plotArea->position.IsAutomatic();
}

void ChartModel::SetPartsAutomatic(bool flag) {
  // A mixed state counts as not automatic. SetPartsAutomatic(false) therefore leaves a mix as it
  // is and clears the flags only when all three parts were automatic; true sets every part that is
  // present.
  if (AllPartsAutomatic() == flag) return;
  if (plotArea) plotArea->position.SetBothFlags(flag);
  if (title) title->part.position.SetBothFlags(flag);
  if (legend) legend->part.position.SetBothFlags(flag);
}

// There is one shared text per model, and each call clears it: what an earlier caller wrote is
// gone. The result is null when the allocation failed.
XlsRichString* ChartModel::ScratchText() {
  if (scratchText) scratchText->Clear();
  return scratchText;
}

bool ChartTypeHasAxes(int16_t type) { return type != kChartPie && type != kChartDoughnut; }
bool ChartTypeIsBubble(int16_t type) { return type == kChartBubble; }
bool ChartTypeIsXY(int16_t type) { return type == kChartScatter || type == kChartBubble; }
// Relies on the order of the type codes: 0 to 4, column to bar.
bool ChartTypeIsCategoryKind(int16_t type) { return type >= kChartColumn && type <= kChartBar; }

bool ChartTypeIsLineOrAreaNoBars(const ChartModel* model) {
  int16_t t = model->chartType;
  return (t == kChartLine || t == kChartArea) && !(model->plotArea && model->plotArea->upDownBars);
}

bool ChartTypeHasLine(const ChartModel* model) {
  if (model->chartType == kChartLine) return true;
  if (model->chartType != kChartCombination || !model->plotArea) return false;
  // Empty slots of the series list are skipped.
  for (int32_t i = model->plotArea->SeriesCount() - 1; i >= 0; i--) {
    ChartSeries* s = model->plotArea->Series(i);
    if (s && s->seriesType == kChartLine) return true;
  }
  return false;
}

bool ChartTypeColorsByPoint(const ChartModel* model) {
  if (model->chartType == kChartPie || model->chartType == kChartDoughnut) return true;
  return model->plotArea && model->plotArea->SeriesCount() == 1;
}

int32_t ChartSeriesDefaultColor(int32_t n) {
  if (n < 0) n = 0;
  // The choice of colour set depends on the current document, not on a chart model; without a
  // document the BIFF colours apply.
  XlsDocument* doc = g_CurrentXlsDocument;
  if (!doc || !doc->xlsxFlag) {
    int32_t k = n % kBiffSeriesColours;
    // n 0 gives entry 24, 39 gives 63, 40 gives 8, 53 gives 21, and 54 starts again at 24.
    return k < 40 ? 24 + k : 8 + (k - 40);
  }
  uint32_t rgb = kXmlSeriesColours[n % 6];
  if (n / 6 >= 1) {
    // Series 7 takes colour 1 of the six, 0xAA4643, at 100 + 140 / 6 = 123 percent. The product is
    // formed in 64 bits so that a large n does not overflow it.
    int32_t percent = int32_t(100 + int64_t(n) * 20 / 6);
    rgb = SwapRedBlue(XlsColourScaleBrightness(SwapRedBlue(rgb), percent));
  }
  // The same colour is entered once: charts ask again at every draw.
  XlsPalette& p = doc->palette;
  for (int32_t i = 64; i < p.count; i++)
    if (p.GetColour(i) == rgb) return i;
  // Once the permitted number of entries stands behind the first 64, the palette grows no further
  // and the nearest existing colour is used.
  if (p.count >= 64 + kOfficeArtMaxAppendedColours) return p.FindNearest(rgb, 8);
  return p.Append(rgb);
}

/*
 * Feeds a chart model with workbook data and loads it from the sheet's record stream. Reading
 * makes the model if there is none and runs the chart reader on it. Series records sit in a list
 * that may have gaps until CompactSeriesData closes them. The item and count queries read the
 * records' stored results and never call Evaluate themselves, so EvaluateAll has to run before
 * them when references point into the workbook.
 */
#include "charts/model/chart_shape.h"

#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_reader.h"
#include "workbook/input/cfb_reader.h"
#include "workbook/model/xls_document.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/xls_sheet.h"

namespace {

// The series list grows by index; no chart names more series than this.
constexpr int32_t kMaxSeriesSlots = 4096;
constexpr int16_t kRecordBof = 0x0809;

}  // namespace

ChartShape::ChartShape(XlsSheet* sourceSheet) : source(sourceSheet) {
  type = kSheetShapeChart;
  if (sourceSheet) document = sourceSheet->document;
}

ChartShape::~ChartShape() {
  delete model;
  delete view;
  seriesList.RemoveAll();
}

XlsDocument* ChartShape::Document() const {
  if (source && source->document) return source->document;
  if (document) return document;
  return g_CurrentXlsDocument;
}

void ChartShape::CreateModel() {
  delete model;
  model = new ChartModel;
  if (!model) return;
  model->BuildParts();
  model->SetOwner(this);
  model->Reset();
}

// An existing model is reused. The result is 1 once the reader has run, whatever it found, and 0
// without a model or reader.
int32_t ChartShape::ReadChart(XlsReader* reader, uint8_t embedded) {
  if (!model) CreateModel();
  if (!model || !reader) return 0;
  ChartReaderRun(this, reader, embedded);
  return 1;
}

int32_t ChartShape::Read(XlsReader* reader) {
  int32_t result = SheetShape::Read(reader);
  // The chart substream follows the OBJ record; anything else is left to
  // the sheet's record loop.
  if (reader->stream) {
    // The next record is read as a look-ahead; seeking back and clearing the record state lets the
    // chart reader meet the BOF itself.
    int32_t at = reader->stream->Position();
    bool bof = reader->ReadRecord() && uint16_t(reader->recordType) == uint16_t(kRecordBof);
    if (!reader->stream->Seek(at)) return result;
    reader->recordType = 0;
    reader->recordLength = 0;
    reader->readOffset = 0;
    if (!bof) return result;
  }
  ReadChart(reader, 0);
  return result;
}

int32_t ChartShape::ReadEmbedded(XlsReader* reader) { return ReadChart(reader, 1); }

ChartSeriesData* ChartShape::NewSeriesData() { return new ChartSeriesData(this); }

void ChartShape::StoreSeriesData(ChartSeriesData* record, int32_t index) {
  if (!record) return;
  if (index < 0) index = 0;
  if (index >= kMaxSeriesSlots) index = kMaxSeriesSlots - 1;
  // An occupied slot is never overwritten: with four filled slots, index 2 moves on to 4 and the
  // list grows to five. The limit applies to the starting index, not to where this search ends.
  int32_t i = index;
  while (i < seriesList.Count() && seriesList.Get(i)) i++;
  if (i >= seriesList.Count()) seriesList.Resize(i + 1);
  // If the list could not grow, the record is not stored and still belongs to the caller, who can
  // check with Find.
  if (i < seriesList.Count() && !seriesList.Get(i)) seriesList.Set(i, record);
}

void ChartShape::CompactSeriesData() {
  // Runs backwards because a removal shifts the later entries down.
  for (int32_t i = seriesList.Count() - 1; i >= 0; i--)
    if (!seriesList.Get(i)) seriesList.RemoveAt(i);
}

// The first series' categories serve the whole chart.
Cell* ChartShape::CategoryItem(int32_t i) {
  ChartSeriesData* first = SeriesData(0);
  ChartDataRef* categories = first ? first->Result(kRoleCategories) : nullptr;
  Cell* cell = categories ? categories->Item(i) : nullptr;
  if (cell) return cell;
  return model ? model->DefaultCategory(i) : nullptr;
}

void ChartShape::PointItems(int32_t series, int32_t point, Cell** items, int32_t count) {
  ChartSeriesData* data = SeriesData(series);
  if (count > kChartPointMaxItems) count = kChartPointMaxItems;
  // Roles start at 1, so items[0] is the value, items[1] the category or X value and items[2] the
  // bubble size.
  for (int32_t r = 1; r <= count; r++) {
    Cell* item = nullptr;
    ChartDataRef* result = data ? data->Result(r) : nullptr;
    // A DrawingML series without X values counts its points from 1.
    bool noXValues = r == kRoleCategories && data && data->literal && !data->HasReference(r) && result &&
                     result->LiteralCount() == 0;
    // For categories, CategoryKind reports 3 as soon as one is text, so a non-literal series with
    // text categories gets the default category instead.
    if (result && !noXValues && (data->literal || (data->HasReference(r) && data->CategoryKind(r) != kCellBoolean)))
      item = result->Item(point);
    else if (model)
      item = model->DefaultCategory(point);
    items[r - 1] = item;
  }
}

int32_t ChartShape::ValueCount(int32_t series) {
  ChartSeriesData* data = SeriesData(series);
  ChartDataRef* values = data ? data->Result(kRoleValues) : nullptr;
  return values ? values->Count() : 0;
}

const XlsFont* ChartShape::Font(int32_t n) {
  XlsDocument* doc = Document();
  return doc ? XlsDocGetFont(doc, n) : nullptr;
}

XlsPalette* ChartShape::Palette() {
  XlsDocument* doc = Document();
  return doc ? XlsDocGetPalette(doc) : nullptr;
}

Cell* ChartShape::NameItem(int32_t series) {
  ChartSeriesData* data = SeriesData(series);
  ChartDataRef* name = data ? data->Result(kRoleName) : nullptr;
  return name ? name->Item(0) : nullptr;
}

void ChartShape::EvaluateAll() {
  for (int32_t i = 0; i < seriesList.Count(); i++)
    if (ChartSeriesData* data = SeriesData(i)) data->Evaluate();
}

NumFormat* ChartShape::NumberFormat(int32_t n) {
  XlsDocument* doc = Document();
  return XlsDocNumFormat(doc, n);
}

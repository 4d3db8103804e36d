#include "sheet/sheet_chart_loader.h"

#include "charts/model/chart_series_data.h"
#include "sheet/xls/xls_workbook.h"
#include "sheet/xlsx/xlsx_workbook.h"

namespace {

int32_t LoadSheetForChart(XlsDocument* doc, int32_t n) {
  // A sheet that cannot be loaded leaves the document's status alone: the
  // chart shows no values for it.
  int32_t status = kXlsStatusOk;
  if (doc->xlsxFlag) return XlsxLoadSheet(static_cast<XlsxDocument*>(doc), n, &status);
  return XlsDocLoadSheet(doc, n, &status);
}

}  // namespace

void SheetInstallChartLoader() { ChartInstallSheetLoader(&LoadSheetForChart); }

#pragma once
// Services of the spreadsheet subsystem that the viewer reaches: the sheet
// view (over the PageView that shows the page), the workbook readers and the
// sheet page builder. The .xls reader opens workbooks and loads sheets
// (sheet/xls/); the .xlsx reader, the sheet page builder and the sheet
// renderer are not built yet: until they are, no .xlsx workbook opens, a
// sheet's page is blank, and the view neither moves nor draws.
#include <cstdint>

#include "pagemodel/records/grid_record.h"
#include "runtime/containers/dyn_array_range.h"
#include "sheet/model/xls_document.h"
#include "sheet/xls/xls_workbook.h"

struct PageView;
struct ConvertRequest;
class DynArray;

void SheetViewGetScrollOffset(PageView* view, int32_t* y, int32_t* x);
void SheetViewScrollToOffset(PageView* view, int32_t x, int32_t y, int32_t, int32_t);
void SheetViewComputeScrollLimits(PageView* view);
void SheetViewComputePageSize(PageView* view);
int32_t SheetViewLayout(PageView* view);
int32_t SheetViewLayoutUniform(PageView* view);
void SheetViewPan(PageView* view, int32_t dx, int32_t dy);
// 1 when it moved one row or column (commands 11, 12, 308, 309).
int32_t SheetViewScrollStep(PageView* view, int32_t command);
void SheetViewCenterOnCell(PageView* view, uint32_t row, uint32_t column);
void SheetViewScrollToSearchHit(PageView* view, uint32_t row, uint32_t column);
// 1 when the text record lies at the given place.
int32_t SheetViewRecordHit(PageView* view, PageRecord* record, uint8_t tag, int32_t x, int32_t width, int32_t y);
// The row's or column's record, or null for the default size.
RowColInfo* SheetViewGetRowInfo(PageView* view, uint32_t index);
RowColInfo* SheetViewGetColumnInfo(PageView* view, uint32_t index);

// The .xlsx document: the workbook model with the .xlsx flag.
class XlsxDocument : public XlsDocument {};

void XlsxDocumentInit(XlsxDocument* doc, int32_t);
int32_t XlsxReadWorkbook(XlsxDocument* doc);
int32_t XlsxLoadSheet(XlsxDocument* doc, int32_t index);
// Builds the page of one sheet into the request and then frees the loaded
// sheets; 0 on failure.
int32_t XlsBuildSheetPage(XlsDocument* doc, int32_t index, ConvertRequest* request);

#include "sheet/sheet_view.h"

#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"

void SheetViewGetScrollOffset(PageView*, int32_t* y, int32_t* x) {
  if (y) *y = 0;
  if (x) *x = 0;
}
void SheetViewScrollToOffset(PageView*, int32_t, int32_t, int32_t, int32_t) {}
void SheetViewComputeScrollLimits(PageView*) {}
void SheetViewComputePageSize(PageView*) {}
int32_t SheetViewLayout(PageView*) { return 0; }
int32_t SheetViewLayoutUniform(PageView*) { return 0; }
void SheetViewPan(PageView*, int32_t, int32_t) {}
int32_t SheetViewScrollStep(PageView*, int32_t) { return 0; }
void SheetViewCenterOnCell(PageView*, uint32_t, uint32_t) {}
void SheetViewScrollToSearchHit(PageView*, uint32_t, uint32_t) {}
int32_t SheetViewRecordHit(PageView*, PageRecord*, uint8_t, int32_t, int32_t, int32_t) { return 0; }
RowColInfo* SheetViewGetRowInfo(PageView*, uint32_t) { return nullptr; }
RowColInfo* SheetViewGetColumnInfo(PageView*, uint32_t) { return nullptr; }

void XlsxDocumentInit(XlsxDocument* doc, int32_t) { XlsDocumentInit(doc, 1); }
int32_t XlsxReadWorkbook(XlsxDocument*) { return 0; }
int32_t XlsxLoadSheet(XlsxDocument*, int32_t) { return 0; }

int32_t XlsBuildSheetPage(XlsDocument* doc, int32_t, ConvertRequest* request) {
  // Stand-in: the sheet page builder is not built yet; every sheet gets
  // the blank page of an empty workbook in a document of one page per
  // sheet, and the loaded sheets are freed as the builder does.
  if (!request->document) {
    auto* pages = new PageModelDocument;
    if (!pages) return 0;
    pages->info.sourceKind = kSourceSheet;
    int32_t count = doc->entries.Count();
    pages->info.pageCount = uint16_t(count > 0 && count < 0x10000 ? count : 1);
    pages->info.dpi = 96;
    pages->info.value = uint16_t(doc->activeSheet);
    StrAssignCString(&pages->info.encoding, "KSC-5601");
    request->document = pages;
  }
  PageModelPage* page = PageObjectInit();
  if (!page) return 0;
  page->header.width = 15360;
  page->header.height = 11520;
  request->page = page;
  XlsDocFreeSheets(doc);
  return 1;
}

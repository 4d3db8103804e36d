#include "sheet/sheet_view.h"

#include <cstring>

#include "runtime/containers/byte_buffer.h"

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

void XlsDocumentInit(XlsDocument* doc, int32_t) { doc->opened = 0; }
int32_t XlsDocumentOpen(XlsDocument*, const char*, int32_t* status) {
  if (status) *status = -3;
  return 0;
}
int32_t XlsDocLoadSheet(XlsDocument*, int32_t, int32_t*) { return 0; }
void XlsxDocumentInit(XlsxDocument* doc, int32_t) { doc->opened = 0; }
int32_t XlsxReadWorkbook(XlsxDocument*) { return 0; }
int32_t XlsxLoadSheet(XlsxDocument*, int32_t) { return 0; }
int32_t XlsBuildSheetPage(void*, int32_t, ConvertRequest*) { return 0; }

void DynArrayRemoveRange(DynArray* array, int32_t index, int32_t count) {
  int32_t n = array->Count<uint32_t>();
  if (index < 0 || count <= 0 || index >= n) return;
  if (count > n - index) count = n - index;
  uint8_t* base = array->Data();
  std::memmove(base + 4 * index, base + 4 * (index + count), size_t(n - index - count) * 4);
  array->Resize(4 * (n - count));
}

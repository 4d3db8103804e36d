#pragma once
// An .xls workbook image opened in memory under an error scope, the way the
// sheet fuzzers all take it: each chosen sheet loaded, looked at, built into
// its page and drawn, and everything freed whatever a raise left behind.
#include <cstdint>
#include <vector>

#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/page/sheet_page.h"
#include "sheet/xls/xls_workbook.h"
#include "fuzz_sheet_page.h"

// Globals: a raise leaves no destructor to skip.
inline XlsDocument g_fuzzWorkbook;
inline ConvertRequest g_fuzzSheetRequest;

// Sheets first..last of the workbook (last -1: every listed sheet); onSheet
// sees each loaded sheet before its page is built.
template <typename OnSheet>
void FuzzXlsWorkbook(const std::vector<uint8_t>& image, int32_t first, int32_t last, OnSheet onSheet) {
  XlsDocument* doc = &g_fuzzWorkbook;
  ConvertRequest* request = &g_fuzzSheetRequest;
  KelTryFrame frame;
  XlsDocumentInit(doc, 0);
  g_CurrentXlsDocument = doc;
  kel_try(frame) {
    int32_t status = 1;
    if (XlsDocumentOpenMemory(doc, image.data(), int32_t(image.size()), &status)) {
      const int32_t end = last < 0 ? doc->entries.Count() - 1 : last;
      for (int32_t n = first; n <= end; n++) {
        int32_t sheetStatus = 1;
        if (XlsDocLoadSheet(doc, n, &sheetStatus)) {
          onSheet(doc->sheets.At(n));
          if (XlsBuildSheetPage(doc, n, request) && request->page) FuzzDrawSheetPage(request->document, request->page);
        }
        delete request->page;
        request->page = nullptr;
        XlsDocFreeSheets(doc);
      }
    }
  }
  KelTryFailed(&frame);
  delete request->page;
  request->page = nullptr;
  delete request->document;
  request->document = nullptr;
  g_CurrentXlsDocument = nullptr;
  XlsDocumentDestroy(doc);
  g_EngineStatus = 1;
}

inline void FuzzXlsWorkbook(const std::vector<uint8_t>& image, int32_t first, int32_t last) {
  FuzzXlsWorkbook(image, first, last, [](XlsSheet*) {});
}

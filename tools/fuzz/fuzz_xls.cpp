// The .xls reader on arbitrary bytes, opened as an in-memory workbook with
// every listed sheet loaded, built into its page and drawn. The first byte chooses how the rest is read:
// even, as the whole file; odd, as the "Workbook" stream of a compound file
// made around it (so the fuzzer works on the records rather than on the
// container).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"
#include "sheet/model/xls_document.h"
#include "sheet/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"
#include "support/cfb_builder.h"
#include "support/fuzz_sheet_page.h"

namespace {

XlsDocument g_doc;  // globals: a raise leaves no destructor to skip
ConvertRequest g_request;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 22)) return 0;
  std::vector<uint8_t> image;
  if (data[0] & 1) {
    CfbBuilder b;
    b.AddStream("Workbook", std::vector<uint8_t>(data + 1, data + size));
    image = b.Build();
  } else {
    image.assign(data + 1, data + size);
  }
  KelTryFrame frame;
  XlsDocumentInit(&g_doc, 0);
  g_CurrentXlsDocument = &g_doc;
  kel_try(frame) {
    int32_t status = 1;
    if (XlsDocumentOpenMemory(&g_doc, image.data(), int32_t(image.size()), &status)) {
      for (int32_t n = 0; n < g_doc.entries.Count(); n++) {
        int32_t sheetStatus = 1;
        if (XlsDocLoadSheet(&g_doc, n, &sheetStatus) && XlsBuildSheetPage(&g_doc, n, &g_request) &&
            g_request.page)
          FuzzDrawSheetPage(g_request.document, g_request.page);
        delete g_request.page;
        g_request.page = nullptr;
        XlsDocFreeSheets(&g_doc);
      }
    }
  }
  KelTryFailed(&frame);
  delete g_request.page;
  g_request.page = nullptr;
  delete g_request.document;
  g_request.document = nullptr;
  g_CurrentXlsDocument = nullptr;
  XlsDocumentDestroy(&g_doc);
  g_EngineStatus = 1;
  return 0;
}

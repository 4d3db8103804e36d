#include "engine/convert/workbook_front_end.h"

#include "engine/convert/front_end_common.h"
#include "engine/convert/reader_services.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kStatusOk = 1;
constexpr int32_t kStatusNoMemory = -1;

// One kept workbook for both formats; the format it was opened as goes with
// it, so that a document of the other format never reuses it.
WorkbookReader* g_KeptWorkbook = nullptr;
bool g_KeptIsOpenXml = false;

void Forget() {
  delete g_KeptWorkbook;
  g_KeptWorkbook = nullptr;
}

// The kept workbook, made and opened on the first call; null when the open
// failed (the status word says why).
WorkbookReader* KeptOrOpened(const char* path, bool openXml, ConvertRequest* request) {
  if (g_KeptWorkbook && g_KeptIsOpenXml == openXml) return g_KeptWorkbook;
  Forget();
  const ReaderFactories& f = GetReaderFactories();
  WorkbookReader* doc = openXml ? f.makeXlsx() : f.makeXls();
  if (!doc) {
    g_EngineStatus = kStatusNoMemory;
    return nullptr;
  }
  g_KeptWorkbook = doc;
  g_KeptIsOpenXml = openXml;
  FrontEndProgressStart();
  FrontEndProgressStep();
  FrontEndYield();
  bool opened = openXml ? doc->OpenPackage(path, &request->status) && doc->ReadWorkbook(&request->status)
                        : doc->Open(path, &request->status) != 0;
  if (opened) return doc;
  g_EngineStatus = request->status;
  Forget();
  return nullptr;
}

int ConvertSheet(const char* path, int32_t n, ConvertRequest* request, bool openXml) {
  if (!request || n <= 0 || !path) {
    g_EngineStatus = 0;
    return 0;
  }
  WorkbookReader* doc = KeptOrOpened(path, openXml, request);
  if (!doc) return 0;
  if (!doc->LoadSheet(n - 1, &request->status)) {
    g_EngineStatus = request->status;
    // A package whose sheet part cannot be read is opened afresh next time.
    if (openXml) Forget();
    return 0;
  }
  if (!doc->BuildSheetPage(n - 1, request) || !request->page) {
    g_EngineStatus = kStatusNoMemory;
    return 0;
  }
  if (request->status == kStatusOk)
    FrontEndSucceeded();
  else
    g_EngineStatus = request->status;
  return 1;
}

}  // namespace

int ConvertXlsPage(const char* path, int32_t n, ConvertRequest* request) {
  return ConvertSheet(path, n, request, false);
}

int ConvertXlsxPage(const char* path, int32_t n, ConvertRequest* request) {
  return ConvertSheet(path, n, request, true);
}

void WorkbookFrontEndFree() { Forget(); }

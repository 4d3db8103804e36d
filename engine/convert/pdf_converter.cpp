#include "engine/convert/pdf_converter.h"

#include "engine/view/engine_object.h"
#include "engine/view/view_settings.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_config.h"
#include "pdf/core/pdf_document.h"
#include "pdf/render/pdf_page_display.h"
#include "pdf/render/pdf_page_model_device.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr double kPdfConversionDpi = 100.0;
constexpr int32_t kProgressTotal = 100;
constexpr int32_t kStatusOk = 1;
constexpr int32_t kStatusCancelled = 32;
constexpr int32_t kStatusPartial = 16;

// Setup error codes of the document to status words.
int32_t StatusOfOpenError(int32_t error) {
  switch (error) {
    case 2:
    case 5: return -3;  // unsupported document
    case 3: return -4;  // unreadable input
    case 7: return -2;  // unsupported version
    case 4:
    case 6: return -5;  // encrypted
    default: return 0;
  }
}

PdfDocument* g_KeptDocument = nullptr;
int32_t g_KeptDocumentOk = 0;

void EndFailed() {
  if (g_EngineStatus == kStatusOk) g_EngineStatus = 0;
}

}  // namespace

int ConvertPdfPage(const char* path, int32_t n, ConverterRequest* request) {
  if (!request || !path || n <= 0) {
    g_EngineStatus = 0;
    return 0;
  }
  if (!g_PdfConfig) {
    auto* params = static_cast<PdfGlobalParams*>(MemAlloc(sizeof(PdfGlobalParams)));
    PdfGlobalParamsInit(params);
    g_PdfConfig = params;
    g_LoadProgress.done = kProgressTotal;
    g_LoadProgress.shown = 0;
  }
  if (!g_KeptDocument) {
    auto* doc = static_cast<PdfDocument*>(MemAlloc(sizeof(PdfDocument)));
    EngineString name;
    StrFromCString(&name, path);
    PdfDocumentInit(doc, name);
    PdfString* password = PdfStringNewCString(request->password ? request->password : "");
    g_KeptDocumentOk = PdfDocumentOpen(doc, password, password);
    PdfStringFree(password);
    // A document that failed stays kept: later pages fail at once.
    g_KeptDocument = doc;
    g_PdfDocument = doc;
    if (g_KeptDocumentOk) {
      g_PdfFirstPage = 1;
      g_PdfLastPage = PdfDocumentPageCount(doc);
    } else {
      g_EngineStatus = StatusOfOpenError(doc->error);
    }
  }
  if (!g_KeptDocumentOk) {
    EndFailed();
    return 0;
  }
  auto* device = PdfNew<PdfPageModelDevice>();
  PdfConversionResult result = {request->document, 0, nullptr};
  device->StartDocument(path, 0, 1, &result);
  device->AttachXref(g_KeptDocument->xref);
  if (!device->IsReady()) {
    device->Destroy(1);
    EndFailed();
    return 0;
  }
  if (!PdfDocumentDisplayPage(g_KeptDocument, device, n, kPdfConversionDpi, 0, 0, 0, 0)) {
    // A target the device made for this request goes with it.
    if (!request->document) delete device->GetTargetDocument();
    device->Destroy(1);
    EndFailed();
    return 0;
  }
  request->document = device->GetTargetDocument();
  request->page = device->GetCurrentPage();
  request->sourcePage = PdfDocumentGetPage(g_KeptDocument, n);
  if (g_EngineStatus != kStatusOk && g_EngineStatus != kStatusCancelled) g_EngineStatus = kStatusPartial;
  device->Destroy(1);
  return 1;
}

void PdfModuleFree() {
  if (g_KeptDocument) {
    PdfDocumentCloseFile(g_KeptDocument);
    MemFree(g_KeptDocument);
  }
  g_KeptDocument = nullptr;
  g_KeptDocumentOk = 0;
  g_PdfDocument = nullptr;
  if (g_PdfConfig) {
    PdfGlobalParamsDestroy(g_PdfConfig);
    MemFree(g_PdfConfig);
  }
  g_PdfConfig = nullptr;
  g_PdfFirstPage = g_PdfLastPage = 0;
}

PageModelPage* LoadConvertedPdfPage(EngineObject* obj, uint32_t n) {
  ConverterRequest request = {obj->document, 1, nullptr, "", nullptr};
  if (!ConvertPdfPage(GetDocumentPath(), int32_t(n), &request)) return nullptr;
  obj->document = request.document;
  g_ViewSettings.pageCount = request.document->info.pageCount;
  g_ViewSettings.sourceKind = kSourcePdf;
  return request.page;
}

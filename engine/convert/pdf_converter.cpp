#include "engine/convert/pdf_converter.h"

#include "engine/convert/front_end_common.h"
#include "engine/convert/password_wipe.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_config.h"
#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_string.h"
#include "pdf/render/pdf_page_display.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_t1_engine.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr double kPdfConversionDpi = 100.0;

PdfDocument* g_KeptDocument = nullptr;
int32_t g_KeptDocumentOk = 0;

// The password lives in the PDF string only for the setup.
PdfString* PasswordString(const char* text) { return PdfStringNewCString(text ? text : ""); }
void DropPassword(PdfString* password) {
  if (!password) return;
  if (password->buffer) WipeSecret(password->buffer, size_t(password->length));
  PdfStringFree(password);
}

// Makes and sets up the kept document; a document whose setup failed stays
// kept, so that later pages fail at once with the status it left.
void OpenKeptDocument(const char* path, const ConvertRequest* request) {
  auto* doc = static_cast<PdfDocument*>(MemAlloc(sizeof(PdfDocument)));
  if (!doc) {
    g_EngineStatus = -1;
    return;
  }
  EngineString name;
  StrFromCString(&name, path);
  PdfDocumentInit(doc, name);
  PdfString* password = PasswordString(request->password);
  g_KeptDocumentOk = PdfDocumentOpen(doc, password, password);
  DropPassword(password);
  g_KeptDocument = doc;
  g_PdfDocument = doc;
  if (g_KeptDocumentOk) {
    g_PdfFirstPage = 1;
    g_PdfLastPage = PdfDocumentPageCount(doc);
  } else {
    g_EngineStatus = PdfOpenErrorStatus(doc->error);
  }
}

}  // namespace

int32_t PdfOpenErrorStatus(int32_t error) {
  // A file the PDF reader takes whose catalog or page tree does not read is
  // damaged, not of a type the engine does not open.
  switch (error) {
    case 7: return -2;  // unsupported version
    case 4:
    case 6: return -5;  // encrypted
    default: return -4;  // damaged, the file does not open, or the heap refused its entries
  }
}

int ConvertPdfPage(const char* path, int32_t n, ConvertRequest* request) {
  if (!request || !path || n <= 0) {
    g_EngineStatus = 0;
    return 0;
  }
  if (!g_PdfConfig) {
    auto* params = static_cast<PdfGlobalParams*>(MemAlloc(sizeof(PdfGlobalParams)));
    if (!params) {
      g_EngineStatus = -1;
      return 0;
    }
    PdfGlobalParamsInit(params);
    g_PdfConfig = params;
    FrontEndProgressStart();
    g_LoadProgress.shown = 0;
  }
  if (!g_KeptDocument) OpenKeptDocument(path, request);
  if (!g_KeptDocument || !g_KeptDocumentOk) {
    // Later pages of a document whose setup failed fail with its reason.
    if (g_KeptDocument) g_EngineStatus = PdfOpenErrorStatus(g_KeptDocument->error);
    FrontEndFailed();
    return 0;
  }
  auto* device = PdfNew<PdfPageModelDevice>();
  PdfConversionResult result = {request->document, 0, nullptr};
  device->StartDocument(path, 0, 1, &result);
  device->AttachXref(g_KeptDocument->xref);
  if (!device->IsReady()) {
    device->Destroy(1);
    FrontEndFailed();
    return 0;
  }
  if (!PdfDocumentDisplayPage(g_KeptDocument, device, n, kPdfConversionDpi, 0, 0, 0, 0)) {
    // A target the device made for this request goes with it.
    if (!request->document) delete device->GetTargetDocument();
    device->Destroy(1);
    FrontEndFailed();
    return 0;
  }
  request->document = device->GetTargetDocument();
  request->page = device->GetCurrentPage();
  request->sourcePage = PdfDocumentGetPage(g_KeptDocument, n);
  FrontEndSucceeded();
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
  PdfType1EngineReset();
}

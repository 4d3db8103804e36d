/*
 * Matches the open document's class to a converter front end and passes the page request on with
 * the path from GetDocumentPath. A caller runs PrepareConvertRequest first and then
 * ConvertPageOfDocument with the same request, which carries the page back. ReleaseConverters
 * drops what the front ends keep between calls.
 */
#include "engine/convert/converter_road.h"

#include <cstring>

#include "engine/convert/doc_cache.h"
#include "engine/convert/pdf_converter.h"
#include "engine/convert/presentation_front_end.h"
#include "engine/convert/workbook_front_end.h"
#include "engine/view/engine_object.h"
#include "pagemodel/document/convert_request.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kStatusUnsupported = -3;
// Class values are compared whole, not bit by bit: a sheet with the Open XML bit is a different
// case from a plain sheet.
constexpr uint16_t kDocClassXlsx = kDocClassOpenXml | kDocClassSheet;
constexpr uint16_t kDocClassPptx = kDocClassOpenXml | kDocClassSlides;

bool IsPresentation(uint16_t docClass) { return docClass == kDocClassSlides || docClass == kDocClassPptx; }

}  // namespace

void PrepareConvertRequest(EngineObject* obj, ConvertRequest* request) {
  // Anything the caller stored in the request earlier is lost here, so other fields must be set
  // after this call.
  std::memset(request, 0, sizeof *request);
  request->document = obj->document;
  request->registerMaster = IsPresentation(obj->docClass) ? 1 : 0;
  request->password = obj->displayName;
  request->status = 1;
}

int ConvertPageOfDocument(EngineObject* obj, uint32_t n, ConvertRequest* request) {
  const char* path = GetDocumentPath();
  // The last-page number 0x7FFFFFFF passes the cast unchanged.
  auto page = static_cast<int32_t>(n);
  // The Office Open XML form of a word-processing document (as the print
  // table names .docx) goes the same way as the binary form.
  switch (obj->docClass) {
    case kDocClassWord:
    case kDocClassOpenXml | kDocClassWord: return ConvertTextDocumentPage(path, page, request);
    case kDocClassSheet: return ConvertXlsPage(path, page, request);
    case kDocClassXlsx: return ConvertXlsxPage(path, page, request);
    case kDocClassSlides: return ConvertPptPage(path, page, request);
    case kDocClassPptx: return ConvertPptxPage(path, page, request);
    case kDocClassPdf: return ConvertPdfPage(path, page, request);
    default:
      // The request is left untouched here; only the return value and the status word tell of the
      // failure.
      g_EngineStatus = kStatusUnsupported;
      return 0;
  }
}

void ReleaseConverters() {
  DocCacheRelease();
  WorkbookFrontEndFree();
  PackageFrontEndFree();
  PdfModuleFree();
}

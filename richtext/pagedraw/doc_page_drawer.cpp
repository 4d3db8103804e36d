/*
 * Turns one laid-out page of g_DocEngine into a page-model page and passes it on through a
 * ConvertRequest. DrawPage opens the output, switches the drawer over to it, fills in the
 * document's information block and then has DrawDocPage add the records. The useOutput flag
 * decides which document receives styles, strings and information: the output's, or the fallback
 * held in the drawer.
 */
#include "richtext/pagedraw/doc_page_drawer.h"

#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/page.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/pagedraw/page_draw.h"
#include "richtext/tree/doc_page.h"

namespace {

constexpr uint16_t kDrawnResolution = 96;
constexpr char kUnicodeEncoding[] = "UNICODE";

int32_t EnginePageCount() {
  if (!g_DocEngine || !g_DocEngine->pages) return 0;
  return g_DocEngine->pages->PageCount();
}

}  // namespace

DocPageDrawer::DocPageDrawer() = default;

DocPageDrawer::~DocPageDrawer() { PageOutputFree(&output); }

void DocPageDrawerInit(DocPageDrawer* drawer) {
  PageOutputFree(&drawer->output);
  DocumentObjectFree(&drawer->fallbackDocument);
  drawer->kind = 0;
  drawer->pageNumber = 0;
  drawer->useOutput = 0;
}

void DocPageDrawerDestroy(DocPageDrawer* drawer, uint32_t flags) {
  if (!drawer) return;
  // The destructor frees the output itself, so this branch must return before the frees below,
  // which would touch deleted memory.
  if (flags & 1) {
    delete drawer;
    return;
  }
  PageOutputFree(&drawer->output);
  DocumentObjectFree(&drawer->fallbackDocument);
}

void DocPageDrawer::Reset() {
  if (useOutput) {
    PageOutputFree(&output);
    useOutput = 0;
  } else {
    DocFreePages(&fallbackDocument);
  }
  pageNumber = 0;
}

PageModelDocument* DocPageDrawer::CurrentRecord() {
  PageModelDocument* doc = (useOutput && output.document) ? output.document : &fallbackDocument;
  SetPageTotal(doc);
  return doc;
}

void DocPageDrawer::SetPageTotal(PageModelDocument* document) {
  if (document) document->info.pageCount = uint16_t(EnginePageCount());
}

void DocPageDrawer::SetDocumentInfo(int unicode, int32_t documentKind) {
  (void)unicode;  // the drawer always writes Unicode text
  PageModelDocument* doc = CurrentRecord();
  doc->info.sourceKind = uint8_t(documentKind);
  doc->info.dpi = kDrawnResolution;
  StrAssignCString(&doc->info.encoding, kUnicodeEncoding);
  kind = documentKind;
}

int DocPageDrawer::DrawPage(int32_t documentKind, int32_t n, ConvertRequest* request) {
  if (!request) return 0;
  if (!PageOutputOpen(&output)) return 0;
  const int32_t count = EnginePageCount();
  if (count <= 0) return 0;
  // Must be set before SetDocumentInfo, which picks its document through CurrentRecord: with 0
  // here the kind, resolution and encoding would land on the fallback.
  useOutput = 1;
  SetDocumentInfo(1, documentKind);
  // Page numbers run up to the count, so in a five-page document kDrawLastPage becomes 5.
  if (n == kDrawLastPage) n = count;
  DocPage* docPage = g_DocEngine->pages->PageAt(n);
  PageModelPage* page = output.page;
  if (!docPage || !page) return 0;
  if (!DrawDocPage(this, page, docPage, &request->status)) return 0;
  request->document = output.document;
  request->masterPage = nullptr;
  request->page = page;
  output.page = nullptr;  // the caller owns it now
  return 1;
}

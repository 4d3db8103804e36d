// txt-krx TEXT OUT.krx: opens a plain text in code page 949 (kind 4)
// through the converted-document cache as the viewer does, draws every
// laid-out page into the page model and writes the pages as OUT.krx. Prints
// "pages: N status: S"; exits 1 when the text cannot be opened or a page
// cannot be drawn or written.
#include <cstdio>

#include "engine/convert/doc_cache.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_page.h"
#include "runtime/state/engine_state.h"
#include "support/engine_heap_scope.h"

namespace {

constexpr int32_t kHeapBytes = 256 << 20;

int32_t LaidOutPages() {
  return g_DocCache && g_DocCache->engine ? g_DocCache->engine->pages->PageCount() : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: txt-krx TEXT OUT.krx\n");
    return 2;
  }
  EngineHeapScope heap(kHeapBytes);
  Cp949RegisterAcpCodec();
  g_EngineStatus = 1;
  PageModelDocument* document = nullptr;
  int32_t drawn = 0;
  int failed = 0;
  int32_t status = 1;
  for (int32_t n = 1;; n++) {
    ConvertRequest request{};
    request.document = document;
    request.password = "";
    request.status = 1;
    if (!ConvertTextDocumentPage(argv[1], n, &request) || !request.page) {
      failed = n == 1;
      if (failed) status = request.status;
      break;
    }
    document = request.document;
    if (!document->pages.Append(request.page)) {
      delete request.page;
      failed = 1;
      break;
    }
    drawn++;
    // The rest of the text is laid out once the first page is there.
    if (n == 1) DocFinishLoading(1);
    if (n >= LaidOutPages()) break;
  }
  if (!failed && g_DocCache && g_DocCache->engine) status = g_DocCache->engine->statusCode;
  std::printf("pages: %d status: %d\n", drawn, status);
  if (document) {
    document->info.pageCount = uint16_t(drawn);
    if (!failed && DocSaveToFile(document, argv[2]) != 1) failed = 1;
  }
  DocCacheRelease();
  delete document;
  return failed ? 1 : 0;
}

#include "richtext/pagedraw/page_draw.h"

#include "pagemodel/document/page.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/tree/doc_page.h"

int DrawDocPage(DocPageDrawer* drawer, PageModelPage* page, DocPage* docPage, int32_t* status) {
  (void)status;
  page->header.width = uint32_t(docPage->pageSize.width);
  page->header.height = uint32_t(docPage->pageSize.height);
  page->header.masterId = g_DocEngine->pageId;
  drawer->pageNumber = docPage->pageNumber;
  return 1;
}

#pragma once
// The page drawer: one laid-out page of the current document engine
// (g_DocEngine) becomes one page-model page. Text lines become text blocks,
// rules and boxes box records, drawing objects shape records, pictures
// image records; every position stays in the layout's twips.
//
// One drawer per converted-document cache; the document it builds serves
// every page drawn, each page is handed to the caller.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "pagemodel/document/document.h"
#include "richtext/pagemodel_out/page_output.h"

struct ConvertRequest;

// The page number that asks for the last laid-out page.
constexpr int32_t kDrawLastPage = 0x7FFFFFFF;

class DocPageDrawer : public EngineHeapObject {
 public:
  DocPageDrawer();
  DocPageDrawer(const DocPageDrawer&) = delete;
  DocPageDrawer& operator=(const DocPageDrawer&) = delete;
  virtual ~DocPageDrawer();

  // Destroys the output's document and page when the output was used (and
  // clears useOutput), else frees the fallback document's pages; clears
  // pageNumber.
  void Reset();
  // Draws laid-out page n (kDrawLastPage: the last one) of the current
  // engine into request: request->document is the drawer's document (kept
  // by the drawer), request->page the new page (owned by the caller),
  // request->masterPage null. 1 when the page was drawn, 0 when there is
  // no such page, no laid-out page or no output could be opened. A
  // picture that cannot be decoded sets request->status to 16 and leaves
  // the rest of the page drawn.
  int DrawPage(int32_t kind, int32_t n, ConvertRequest* request);
  // The target document's information block: source kind, resolution 96,
  // the engine's page count and the encoding "UNICODE"; remembers kind.
  void SetDocumentInfo(int unicode, int32_t kind);
  // The document's page count becomes the engine's.
  void SetPageTotal(PageModelDocument* document);
  // The target document (the output's once a page was drawn, else the
  // fallback) with its page count refreshed.
  PageModelDocument* CurrentRecord();

  int32_t kind = 0;        // document kind of the page being drawn
  int32_t pageNumber = 0;  // number of the laid-out page being drawn
  uint8_t useOutput = 0;   // 1: records go to the output, 0: to the fallback
  PageModelDocument fallbackDocument;
  PageOutput output;
};

// Puts a drawer in its starting state (fallback emptied, output cleared,
// scalars 0).
void DocPageDrawerInit(DocPageDrawer* drawer);
// Destroys output and fallback document; deletes the drawer when bit 0 of
// flags is set.
void DocPageDrawerDestroy(DocPageDrawer* drawer, uint32_t flags);

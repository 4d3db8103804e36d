#include "richtext/engine/page_release.h"

#include <initializer_list>

#include "richtext/engine/doc_engine.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

namespace {

// Note references may go: their notes stay in the page's footnote area,
// which the notes that run on from it follow.
constexpr uint32_t kNodeRefersOut = kNodeHoldsAnchor;

bool NeedsLayout(const DocNode* n) { return (n->flags & kNodeNeedsLayout) || !(n->flags & kNodeCellXValid); }

bool OnPage(const DocNode* node, const DocPage* page) { return node && node->Page() == page; }

// A frame of the list stands on the page or is anchored in its text.
bool ListTouches(const DocFrameList* list, const DocPage* page) {
  for (DocFrame* f = list ? list->First() : nullptr; f; f = list->Next(f))
    if (f->page == page || OnPage(f->anchorNode, page)) return true;
  return false;
}

// Every node of the page's columns, in order, until visit says stop.
template <typename Visit>
bool EveryColumnNode(const DocPage* page, Visit visit) {
  for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f)) {
    DocNodeList* list = f->NodeList();
    for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n))
      if (!visit(n)) return false;
  }
  return true;
}

bool HoldsText(const DocPage* page) { return page->FirstNode() != nullptr; }

// The loader still reads, and what it reads goes after the pages laid out.
bool LoaderKeepsPages(const DocEngine* engine) {
  const DocSourceLoader* loader = engine->documentKind == kDocKindDoc    ? engine->docLoader
                                  : engine->documentKind == kDocKindDocx ? engine->docxLoader
                                                                         : nullptr;
  return loader && loader->HasMore() && loader->KeepsLaidOutPages();
}

}  // namespace

int32_t DocEngineLastSettledPage(DocEngine* e) {
  if (!e || !e->pages) return 0;
  int32_t last = e->pages->PageCount();
  // Pages the reader's estimate made ahead of the text do not count.
  while (last > 0 && !HoldsText(e->pages->PageAt(last))) last--;
  int32_t settled = last - kReleaseTailPages;
  return settled < 0 ? 0 : settled;
}

int DocEnginePageReleasable(DocEngine* e, int32_t n) {
  DocPage* page = e && e->pages ? e->pages->PageAt(n) : nullptr;
  if (!page) return 0;
  if (ListTouches(e->anchoredFrames, page) || ListTouches(e->pageShapes, page)) return 0;
  for (const DocNode* held : {e->cursor.node, e->cursor.node2, e->selection.start.node, e->selection.end.node,
                              e->marked.node})
    if (OnPage(held, page)) return 0;
  if (e->cursor.frame && e->cursor.frame->page == page) return 0;
  // A line the layout left unplaced is drawn as the tree has it, later.
  return EveryColumnNode(page, [](const DocNode* node) { return !(node->flags & kNodeRefersOut) && !NeedsLayout(node); })
             ? 1
             : 0;
}

void DocEngineReleasePage(DocEngine* e, int32_t n) {
  DocPage* page = e && e->pages ? e->pages->PageAt(n) : nullptr;
  if (!page) return;
  for (DocFrame* f = page->flowFrames->First(); f; f = page->flowFrames->Next(f))
    if (DocNodeList* list = f->NodeList()) list->Clear();
  for (DocFrame* f = page->marginFrames->First(); f;) {
    DocFrame* next = page->marginFrames->Next(f);
    if (f->kind == kFrameHeader || f->kind == kFrameFooter) DocFrameDelete(f);
    f = next;
  }
}

void DocEngineSettlePages(DocEngine* e, int32_t n) {
  if (!e) return;
  if (n > e->settledPages) e->settledPages = n;
  n = e->settledPages;
  if (e->relayoutPage && e->relayoutPage <= n) e->relayoutPage = n + 1;
  if (e->notesRedoPage && e->notesRedoPage <= n) e->notesRedoPage = n + 1;
}

void DocEngineSettleLaidOutPages(DocEngine* e, DocPageKeeper keep, void* context) {
  if (!e || !LoaderKeepsPages(e)) return;
  int32_t last = DocEngineLastSettledPage(e);
  for (int32_t p = e->settledPages + 1; p <= last; p++) {
    // The pending relayout up to the page runs first, and a header that
    // changed its height lays the page out again: a page still waiting
    // for either is not settled, and the text may have moved on.
    e->PreparePage(p);
    if ((e->relayoutPage && e->relayoutPage <= p) || (e->notesRedoPage && e->notesRedoPage <= p)) break;
    int32_t settled = DocEngineLastSettledPage(e);
    if (settled < last) last = settled;
    if (p > last) break;
    if (DocEnginePageReleasable(e, p) && keep && keep(context, p)) DocEngineReleasePage(e, p);
    DocEngineSettlePages(e, p);
  }
}

#include "richtext/engine/page_release.h"

#include <initializer_list>

#include "richtext/engine/doc_engine.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"
#include "runtime/memory/heap.h"

namespace {

bool NeedsLayout(const DocNode* n) { return (n->flags & kNodeNeedsLayout) || !(n->flags & kNodeCellXValid); }

bool OnPage(const DocNode* node, const DocPage* page) { return node && node->Page() == page; }

bool Touches(const DocFrame* f, const DocPage* page) { return f->page == page || OnPage(f->anchorNode, page); }

// A frame of the list stands on the page or is anchored in its text.
bool ListTouches(const DocFrameList* list, const DocPage* page) {
  for (DocFrame* f = list ? list->First() : nullptr; f; f = list->Next(f))
    if (Touches(f, page)) return true;
  return false;
}

// Another frame of the list holds a part of the same table (one cut across
// pages: the parts look each other up).
bool TableHasOtherParts(const DocFrameList* list, const DocFrame* frame) {
  const DocTable* table = frame->Table();
  if (!table) return false;
  for (DocFrame* f = list->First(); f; f = list->Next(f))
    if (f != frame && f->kind == kFrameTable && f->Table() && f->Table()->id == table->id) return true;
  return false;
}

// A table goes with the page when it stands in the text of one of its
// columns, is not cut across pages (the later parts take their columns,
// repeated rows and merged cells from the first), is linked to nothing and
// is not the table being read.
bool TableGoesWith(const DocEngine* e, const DocFrameList* list, const DocFrame* f, const DocPage* page) {
  if (f->page != page || !OnPage(f->anchorNode, page)) return false;
  const DocFrame* host = f->anchorNode->Frame();
  if (!host || host->kind != kFrameColumn) return false;
  if (f->pairedId || f->linkId) return false;
  if (TableHasOtherParts(list, f)) return false;
  const DocTable* current = e->tables.currentTable;
  return !((current && current->frame == f) || e->tables.firstPartFrame == f);
}

// A picture, shape or text box (a group of them with its members) goes
// with the page when it stands on the page and is anchored in text there
// that goes too (not in a footnote area, which stays): the page drawing
// holds its picture data and outlines, and nothing beyond the page refers
// to it.
bool DrawnFrameGoesWith(const DocFrame* f, const DocPage* page) {
  if (f->page != page || !OnPage(f->anchorNode, page) || f->pairedId) return false;
  const DocFrame* host = f->anchorNode->Frame();
  return host && host->page == page && host->kind != kFrameNoteArea;
}

// Whether every frame anchored on the page or in its text goes with it.
bool AnchoredFramesGoWith(const DocEngine* e, const DocPage* page) {
  const DocFrameList* list = e->anchoredFrames;
  for (DocFrame* f = list ? list->First() : nullptr; f; f = list->Next(f)) {
    if (!Touches(f, page)) continue;
    if (!(f->kind == kFrameTable ? TableGoesWith(e, list, f, page) : DrawnFrameGoesWith(f, page))) return false;
  }
  return true;
}

// Deletes the frames of the list that touch the page, all found before any
// goes (a nested frame's anchor lies in an outer frame's cells).
void DeleteFramesOn(DocFrameList* list, const DocPage* page) {
  int32_t count = 0;
  for (DocFrame* f = list ? list->First() : nullptr; f; f = list->Next(f)) count += Touches(f, page) ? 1 : 0;
  if (count == 0) return;
  auto** doomed = static_cast<DocFrame**>(MemAlloc(sizeof(DocFrame*) * size_t(count)));
  if (!doomed) return;
  int32_t n = 0;
  for (DocFrame* f = list->First(); f && n < count; f = list->Next(f))
    if (Touches(f, page)) doomed[n++] = f;
  for (int32_t i = 0; i < n; i++) DocFrameDelete(doomed[i]);
  MemFree(doomed);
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

const DocSourceLoader* LoaderOf(const DocEngine* engine) {
  return engine->documentKind == kDocKindDoc    ? engine->docLoader
         : engine->documentKind == kDocKindDocx ? engine->docxLoader
                                                : nullptr;
}

// The loader still reads, and what it reads goes after the pages laid out.
bool LoaderKeepsPages(const DocEngine* engine) {
  const DocSourceLoader* loader = LoaderOf(engine);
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
  if (!AnchoredFramesGoWith(e, page) || ListTouches(e->pageShapes, page)) return 0;
  for (const DocNode* held : {e->cursor.node, e->cursor.node2, e->selection.start.node, e->selection.end.node,
                              e->marked.node})
    if (OnPage(held, page)) return 0;
  if (e->cursor.frame && e->cursor.frame->page == page) return 0;
  // A line the layout left unplaced is drawn as the tree has it, later.
  return EveryColumnNode(page, [](const DocNode* node) { return !NeedsLayout(node); }) ? 1 : 0;
}

void DocEngineReleasePage(DocEngine* e, int32_t n) {
  DocPage* page = e && e->pages ? e->pages->PageAt(n) : nullptr;
  if (!page) return;
  // The anchored frames first: their anchors are in the columns' nodes.
  DeleteFramesOn(e->anchoredFrames, page);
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
  const DocSourceLoader* loader = LoaderOf(e);
  for (int32_t p = e->settledPages + 1; p <= last; p++) {
    // Pages settle in order: one the loader has not finished holds the rest.
    if (!loader->PageFinished(p)) break;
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

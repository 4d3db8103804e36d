// Laying out ahead of the reader: frames once each, page ranges, the page
// about to be drawn, and more content from the source loader.
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/doc_engine_open.h"
#include "richtext/engine/page_release.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

constexpr uint32_t kAnchorMoveFlags = kSetPageAll;

bool NeedsLayout(const DocNode* n) { return (n->flags & kNodeNeedsLayout) || !(n->flags & kNodeCellXValid); }

bool IsHeaderOrFooter(const DocFrame* f) { return f->kind == kFrameHeader || f->kind == kFrameFooter; }

bool EndsParagraph(const DocNode* n) {
  const DocCell* last = n->CellCount() > 0 ? n->CellAt(n->CellCount() - 1) : nullptr;
  return last && DocCellIsParagraphEnd(last);
}

int32_t PageNumberOf(const DocFrame* f) { return f->page ? f->page->pageNumber : 0; }

int32_t PageNumberOf(const DocNode* n) {
  const DocFrame* f = n ? n->Frame() : nullptr;
  return f ? PageNumberOf(f) : 0;
}

// The pending relayout, from page first up to page last. It goes on past
// last only when the walk stopped at that page limit; a walk that ended
// with the flow, or found the lines as they were, finished it.
void ContinueRange(DocEngine* e, int32_t first, int32_t last) {
  if (e->relayoutPage && e->relayoutPage <= last) {
    DocPage* page = e->pages->PageAt(first);
    DocNode* from = page ? page->FirstNode() : nullptr;
    DocNode* stop = from ? DocEngineLayoutUntilPage(e, from, last) : nullptr;
    if (stop && PageNumberOf(stop) > last) {
      e->relayoutPage = last + 1;
      e->FollowAnchors(page);
      DocEngineTakeNotesRedo(e);
      return;
    }
  } else if (last < e->pages->PageCount()) {
    DocEngineTakeNotesRedo(e);
    return;
  }
  e->relayoutPage = 0;
  // A page whose notes wait for later references is laid out again.
  if (DocEngineTakeNotesRedo(e)) return;
  e->layoutDone = 1;
}

}  // namespace

void DocEngine::LayoutAllFrames() {
  for (DocFrame* f = anchoredFrames->First(); f; f = anchoredFrames->Next(f)) LayoutFrame(f->page, f);
  for (int32_t p = 1; p <= pages->PageCount(); p++) {
    DocPage* page = pages->PageAt(p);
    for (DocFrame* f = page->marginFrames->First(); f; f = page->marginFrames->Next(f))
      if (IsHeaderOrFooter(f)) LayoutFrame(page, f);
  }
}

void DocEngine::LayoutFrame(DocPage* page, DocFrame* frame) {
  if (!frame || (frame->flags & kFrameLaidOut)) return;
  switch (frame->kind) {
    case kFrameContainer:
      if (DocFrameList* children = frame->ChildList())
        for (DocFrame* c = children->First(); c; c = children->Next(c)) LayoutFrame(page, c);
      break;
    case kFrameTextBox:
    case kFrameCell:
    case kFrameNoteArea:
    case kFrameHeader:
    case kFrameFooter:
      LayoutTextFrame(page, frame);
      break;
    case kFrameTable:
      LayoutGroupFrame(page, frame);
      break;
    default:
      break;  // page columns go with the main flow
  }
  frame->flags |= kFrameLaidOut;
}

void DocEngine::LayoutTextFrame(DocPage*, DocFrame* frame) {
  DocNode* first = frame->FirstNode();
  if (!first) return;
  if (IsHeaderOrFooter(frame) && NeedsLayout(first))
    DocEngineRelayoutRange(this, first, nullptr, 1);
  else
    LayoutUntilLaidOut(first, nullptr);
}

void DocEngine::LayoutGroupFrame(DocPage* page, DocFrame* frame) {
  DocTable* table = frame->Table();
  if (!table) return;
  for (int32_t r = 0; r < table->RowCount(); r++) {
    DocTableRow* row = table->RowAt(r);
    for (int32_t c = 0; row && c < row->cells.Size(); c++)
      if (DocTableCell* cell = row->CellAt(c)) LayoutFrame(page, cell->frame);
  }
}

void DocEngine::LayoutUntilLaidOut(DocNode* node, DocNode* stopNode) {
  for (DocNode* n = node; n && n != stopNode; n = n->NextInFlow()) {
    if (NeedsLayout(n)) {
      DocEngineLayoutFrom(this, n, stopNode, 0, 0);
      return;
    }
  }
}

void DocEngine::ProcessPageRange(int32_t first, int32_t last) {
  if (loadAll && layoutDone) return;
  for (DocFrame* f = anchoredFrames->First(); f; f = anchoredFrames->Next(f)) {
    int32_t n = PageNumberOf(f);
    if (n >= first && n <= last) LayoutFrame(f->page, f);
  }
  for (int32_t p = first < 1 ? 1 : first; p <= last && p <= pages->PageCount(); p++) {
    DocPage* page = pages->PageAt(p);
    for (DocFrame* f = page->marginFrames->First(); f; f = page->marginFrames->Next(f))
      if (IsHeaderOrFooter(f)) LayoutFrame(page, f);
  }
  ContinueRange(this, first, last);
}

void DocEngine::PreparePage(int32_t n) {
  if (loadAll && layoutDone) return;
  if (relayoutPage && relayoutPage < n) {
    ProcessPageRange(relayoutPage, n);
    return;
  }
  DocPage* page = pages->PageAt(n);
  if (page) {
    for (DocFrame* f = anchoredFrames->First(); f; f = anchoredFrames->Next(f)) {
      if (f->page != page) continue;
      int32_t height = RectHeight(&f->rect);
      LayoutFrame(page, f);
      if ((f->flags & kFrameWrapMask) && RectHeight(&f->rect) != height) relayoutPage = n;
    }
    for (DocFrame* f = page->marginFrames->First(); f; f = page->marginFrames->Next(f)) {
      if (!IsHeaderOrFooter(f)) continue;
      int32_t height = RectHeight(&f->rect);
      LayoutFrame(page, f);
      if (RectHeight(&f->rect) != height) relayoutPage = n;
    }
  }
  ContinueRange(this, n, n);
}

void DocEngine::FollowAnchors(DocPage* page) {
  if (!page) return;
  for (DocFrame* f = anchoredFrames->First(); f;) {
    DocFrame* next = anchoredFrames->Next(f);
    DocFrame* home = f->anchorNode ? f->anchorNode->Frame() : nullptr;
    if (f->page == page && home && home->page && home->page != page) f->SetPage(home->page, kAnchorMoveFlags);
    f = next;
  }
}

void DocEngine::MarkParagraphs(DocNode* fromNode) {
  bool afterEnd = true;  // the first node counts as following a paragraph end
  for (DocNode* n = fromNode ? fromNode : FirstNode(); n && n->CellCount() > 0; n = n->NextInFlow()) {
    bool ends = EndsParagraph(n);
    n->flags &= ~(kNodeStartsParagraph | kNodeEndsParagraph);
    if (afterEnd) n->flags |= kNodeStartsParagraph;
    if (ends) n->flags |= kNodeEndsParagraph;
    afterEnd = ends;
  }
}

int DocEngine::LoadMorePages(int32_t target) {
  if (loadAll) return 0;
  DocSourceLoader** slot =
      documentKind == kDocKindDoc ? &docLoader : documentKind == kDocKindDocx ? &docxLoader : nullptr;
  if (!slot || !*slot) return 0;
  int r = 0;
  // A source that delivers nothing more ends the loading: asking again
  // would never reach the target.
  for (;;) {
    DocNode* first = FirstNode();
    DocNode* lastNode = first ? first->LastInFlow() : nullptr;
    int32_t before = pages->PageCount();
    DocPage* lastPage = pages->PageAt(before);
    if (!(*slot)->Load(this, target)) return 0;
    r = 1;
    statusCode = (*slot)->status;
    DocEngineSetFootnoteCount(this, notes.footnotes.settingsWord);
    if (loadAll && !(*slot)->HasMore()) {
      delete *slot;
      *slot = nullptr;
    }
    pageTarget = target;
    // The rows of the tables just read are fitted to their cells' text.
    if (documentKind != kDocKindText && documentKind != kDocKindOther) Tables()->RunPass();
    DocNode* from = lastPage ? lastPage->FirstNode() : nullptr;
    if (!from) from = lastNode;
    if (from) {
      while (from && !NeedsLayout(from)) from = from->NextInFlow();
    } else {
      from = FirstNode();
    }
    if (from) DocEngineLayoutFrom(this, from, nullptr, 0, 0);
    if (restartLayout) {
      relayoutPage = 1;
      restartLayout = 0;
      layoutDone = 0;
      DocEngineSettlePages(this, settledPages);
    }
    if (afterLoadStep) afterLoadStep(this);
    bool grew = pages->PageCount() > before;
    // Word sources read on until the layout holds the target page: a step
    // whose text the layout fits on fewer pages than the reader guessed
    // leaves the target unreached.
    bool stepped = documentKind == kDocKindDoc || documentKind == kDocKindDocx;
    if (!stepped || loadAll || target == kAllPages || pages->PageCount() >= target || !*slot ||
        !(*slot)->HasMore() || !grew)
      break;
  }
  return r;
}

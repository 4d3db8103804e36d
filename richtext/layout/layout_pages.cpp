// Pages in layout: making, mirroring, dropping and laying out pages again.
#include "richtext/layout/layout_pages.h"

#include <initializer_list>

#include "richtext/engine/doc_engine.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/format/wrapping.h"
#include "richtext/layout/anchored_frames.h"
#include "richtext/layout/free_spans.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/layout/section_bands.h"
#include "richtext/ops/node_copy.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/containers/byte_buffer.h"

namespace {

// Part of the flags a Word loader sets: new pages take one band.
constexpr uint32_t kEngineCollapsesBands = 0x20000000;

// Anchors inside anchors are followed this deep; deeper (or circular)
// chains stop there.
constexpr int32_t kMaxAnchorDepth = 32;
// Far more pages than any heap holds of real text: a flow that still asks
// for pages keeps moving something that fits nowhere, and ends here (the
// rest of it is not laid out) instead of making pages without end.
constexpr int32_t kMaxLayoutPages = 4096;

// Reader pages serve as templates whenever they exist; otherwise the document's own pages do, and
// a page can then be its own template.
DocPageList* TemplatePages(DocEngine* engine) { return engine->readerPages ? engine->readerPages : engine->pages; }

bool HasId(const DynArray* ids, int32_t id) {
  for (int32_t i = 0; i < ids->Count<int32_t>(); i++)
    if (ids->Item<int32_t>(i) == id) return true;
  return false;
}

void AddId(DynArray* ids, int32_t id) {
  const int32_t used = ids->Size();
  // Sizes are in bytes: with two ids held, 8 grows to 12 and the new id goes to index 2. If the
  // array cannot grow, the id is left out.
  if (ids->Resize(used + int32_t(sizeof(int32_t)))) ids->Item<int32_t>(used / int32_t(sizeof(int32_t))) = id;
}

// Declared ahead because CollectNodes and CollectFrame call each other.
void CollectFrame(DocEngine* engine, const DocFrame* frame, DynArray* out, int32_t depth);

void CollectNodes(DocEngine* engine, const DocNodeList* list, DynArray* out, int32_t depth) {
  for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n))
    for (int32_t i = 0; i < n->CellCount(); i++) {
      const DocCell* cell = n->CellAt(i);
      if (DocCellKind(cell) != kCellAnchor) continue;
      DocFrame* object = DocCellAnchorFrame(cell, engine);
      // An object already listed is not entered again, which ends circular anchors early and keeps
      // the ids unique.
      if (!object || HasId(out, object->id)) continue;
      // The id goes in before the object's content is walked, so an anchor in there that leads
      // back to the object finds it listed.
      AddId(out, object->id);
      CollectFrame(engine, object, out, depth + 1);
    }
}

void CollectFrame(DocEngine* engine, const DocFrame* frame, DynArray* out, int32_t depth) {
  // Child frames and anchored objects each add one to the depth. An object found at the limit is
  // still listed by CollectNodes, but its content is not walked.
  if (!frame || depth > kMaxAnchorDepth) return;
  if (DocFrameList* children = frame->ChildList())
    for (DocFrame* c = children->First(); c; c = children->Next(c)) CollectFrame(engine, c, out, depth + 1);
  CollectNodes(engine, frame->NodeList(), out, depth);
}

void NewIds(DocEngine* engine, DocFrameList* list) {
  for (DocFrame* f = list->First(); f; f = list->Next(f)) f->id = engine->NextFrameId();
}

// Only nodes directly in the frame are marked; those in child frames keep their flags.
void MarkAllForLayout(DocFrame* frame) {
  DocNodeList* list = frame->NodeList();
  for (DocNode* n = list ? list->First() : nullptr; n; n = list->Next(n)) n->flags |= kNodeNeedsLayout;
}

// A header or footer turned to the page's text direction.
void TurnFrame(DocFrame* f, const DocPage* page, int32_t distance, bool header) {
  const PageSetup& s = page->setup;
  // Taken before the turn, because the strip's old width becomes its new height, or the other way
  // round.
  const int32_t oldWidth = RectWidth(&f->rect), oldHeight = RectHeight(&f->rect);
  EngineRect r = f->rect;
  if (!s.vertical) {
    // The paddings turn with the strip: left becomes bottom and right becomes top. The sides are
    // cleared last because they are read first; the vertical case below does the reverse.
    f->padBottom = f->padLeft;
    f->padTop = f->padRight;
    f->padLeft = f->padRight = 0;
    r.left = s.leftMargin;
    r.right = WrapSub(page->pageSize.width, s.rightMargin);
    if (header) {
      r.top = distance;
      r.bottom = WrapAdd(distance, oldWidth);
    } else {
      // On a page 15000 high, a footer at distance 700 that was 600 wide gets bottom 14300 and top
      // 13700.
      r.bottom = WrapSub(page->pageSize.height, distance);
      r.top = WrapSub(r.bottom, oldWidth);
    }
  } else {
    f->padLeft = f->padBottom;
    f->padRight = f->padTop;
    f->padTop = f->padBottom = 0;
    r.top = s.topMargin;
    r.bottom = WrapSub(page->pageSize.height, s.bottomMargin);
    if (header) {
      // On a vertical page the header stands along the right edge and the footer along the left.
      // With page width 12000, distance 700 and old height 600, the header runs from 10700 to
      // 11300.
      r.right = WrapSub(page->pageSize.width, distance);
      r.left = WrapSub(r.right, oldHeight);
    } else {
      r.left = distance;
      r.right = WrapAdd(distance, oldHeight);
    }
  }
  f->SetRect(r.left, r.top, r.right, r.bottom, 0);
  f->vertical = s.vertical;
}

}  // namespace

DocPageList* DocEngineLayoutPages(DocEngine* engine) {
  if (!engine) return nullptr;
  return (engine->flags & kEngineFramesLocal) ? TemplatePages(engine) : engine->pages;
}

DocFrame* DocEngineInsertPage(DocEngine* engine, int32_t n, int before) {
  DocPageList* list = DocEngineLayoutPages(engine);
  // A null engine also ends here, since it yields no list. Callers get null at the page limit just
  // as they do without a model.
  if (!list || list->PageCount() >= kMaxLayoutPages) return nullptr;
  DocPage* model = nullptr;
  // With alternating setups the model must have the new page's parity. After page 5 comes page 6,
  // so page 4 is copied; after page 1 the even template serves. Before page n the new page takes
  // number n itself, so page n is the model.
  if (!engine->alternateSetups)
    model = list->PageAt(n);
  else if (n < 2 && !before)
    model = PageListAt(TemplatePages(engine), 2);
  else
    model = list->PageAt(n < 2 || before ? n : n - 1);
  // Without an even template (a one-page template list) the page before
  // serves, so that a document can still grow past its first page.
  if (!model) model = list->PageAt(n);
  if (!model) return nullptr;
  DocPage* page = new DocPage;
  if (!page) return nullptr;
  page->pageSize = model->pageSize;
  PageSetupCopy(&page->setup, &model->setup);
  // Text that runs on from a page of bands (sections that changed the
  // columns on it) is the last band's: its columns fill the new page.
  if (engine->flags & kEngineCollapsesBands) page->setup.CollapseBands();
  page->pageFlags = model->pageFlags & ~(kPageContinuesSection | kPageSpareSection);
  page->headerSource = model->headerSource;
  DocFrame* first = page->CreateColumnFrames();
  if (first) NewIds(engine, page->flowFrames);
  // at is how many pages stay in front: after page 3 it is 3 and the new page is number 4; before
  // page 3 it is 2 and the number is 3.
  const int32_t at = before ? n - 1 : n;
  // The page is still owned here when either step fails, so it is deleted.
  if (!first || !list->InsertAt(at, page)) {
    delete page;
    return nullptr;
  }
  const int32_t number = at + 1;
  // This follows the insertion because the copy looks up its target by page number.
  DocEngineCopyHeaderFooter(engine, number, model, kCopyHeader | kCopyFooter);
  // The pages behind the new one have moved up by one and so changed between odd and even. The new
  // page was made from a model of its own parity, so fixing starts after it.
  if (engine->alternateSetups) DocEngineFixMirroredMargins(engine, number + 1);
  return first;
}

void DocEngineCopyHeaderFooter(DocEngine* engine, int32_t n, DocPage* model, int32_t which) {
  DocPage* page = PageListAt(DocEngineLayoutPages(engine), n);
  // A page that is its own model would otherwise get a second header and footer.
  if (!page || !model || page == model) return;
  for (int32_t bit : {int32_t(kCopyHeader), int32_t(kCopyFooter)}) {
    if (!(which & bit)) continue;
    const bool header = bit == kCopyHeader;
    DocFrame* from = header ? model->HeaderFrame() : model->FooterFrame();
    if (!from) continue;
    CloneOptions options;
    options.mode = kCloneNewIds;
    DocFrame* copy = DocEngineCloneFrame(engine, from, &options);
    if (!copy) continue;
    copy->id = engine->NextFrameId();
    // SetPage and the turn below work on a copy that is already in the page's margin list.
    page->marginFrames->InsertSorted(copy, kNoOrderKey);
    copy->SetPage(page, kSetPageAll);
    // The strip keeps its distance from the page edge when it turns. A vertical header with its
    // right edge at 11300 on a page 12000 wide has distance 700, which becomes its top on a
    // horizontal page.
    if (copy->vertical != page->setup.vertical) {
      // The header's distance from the page edge.
      int32_t distance = header ? (from->vertical ? WrapSub(model->pageSize.width, from->rect.right) : from->rect.top)
                                : (from->vertical ? from->rect.left : WrapSub(model->pageSize.height, from->rect.bottom));
      TurnFrame(copy, page, distance, header);
    }
    MarkAllForLayout(copy);
  }
  // Done once after both copies, so the wrap list takes in the new frames.
  DocPageRebuildWrapList(page);
}

void DocEngineFixMirroredMargins(DocEngine* engine, int32_t n) {
  if (!engine || !engine->alternateSetups) return;
  DocPageList* list = DocEngineLayoutPages(engine);
  DocPageList* templates = TemplatePages(engine);
  DocPage* odd = PageListAt(templates, 1);
  DocPage* even = PageListAt(templates, 2);
  if (!list || !odd || !even) return;
  for (int32_t p = n < 1 ? 1 : n; p <= list->PageCount(); p++) {
    DocPage* page = list->PageAt(p);
    DocPage* model = (p % 2) ? odd : even;
    // When templates and laid-out pages are the same list, the first two pages are their own
    // models and stay as they are.
    if (!page || page == model) continue;
    const PageSetup& s = page->setup;
    // Equal margins end the alternating run: nothing after it is mirrored.
    if (s.leftMargin == s.rightMargin) break;
    if (page->pageSize.width != model->pageSize.width || page->pageSize.height != model->pageSize.height) continue;
    // Only an exact mirror is turned back; a page with other margins is passed over and the run
    // goes on.
    if (s.leftMargin != model->setup.rightMargin || s.rightMargin != model->setup.leftMargin) continue;
    // Margins of 1800 left and 1200 right give -600, so everything moves 600 to the left. s refers
    // to the page's own setup, so this must be worked out before PageSetupCopy overwrites it.
    const int32_t dx = WrapSub(s.rightMargin, s.leftMargin);
    for (DocFrameList* frames : {page->flowFrames, page->marginFrames}) {
      // This moves only the frames' own rectangles, so their content is shifted by the same amount
      // in the loop after it.
      DocFrameListOffset(frames, dx, 0);
      for (DocFrame* f = frames->First(); f; f = frames->Next(f)) DocEngineShiftFrameContent(engine, f, dx, 0);
    }
    PageSetupCopy(&page->setup, &model->setup);
  }
}

int DocEngineDropPagesFrom(DocEngine* engine, int32_t n) {
  DocPageList* list = DocEngineLayoutPages(engine);
  if (!list || n < 1) return 0;
  // While notes are being placed, an empty note area on the page before n is left alone.
  const bool placingNotes = g_LayoutMetrics && g_LayoutMetrics->inNotePlacement;
  if (!placingNotes)
    if (DocPage* before = list->PageAt(n - 1)) {
      DocFrame* notes = before->NoteAreaFrame();
      if (notes && !notes->FirstNode()) {
        DocFrameDelete(notes);
        DocPageRebuildWrapList(before);
      }
    }
  int removed = 0;
  // Only trailing pages go: an empty page before a page with text is left
  // for the layout, which may still pull text into it.
  for (int32_t p = list->PageCount(); p >= n && p > 1; p--) {
    DocPage* page = list->PageAt(p);
    // With six pages, n 3 and text on page 5, only page 6 goes, even if page 4 is empty. Page 1 is
    // never removed.
    if (!page || !page->IsEmpty(0)) break;
    DynArray ids;
    ids.Init();
    // The ids have to be gathered and their frames released before RemoveAt, because they are
    // found through the margin frames of this page.
    DocEngineCollectAnchors(engine, page->marginFrames, &ids);
    DocEngineReleaseAnchoredFrames(engine, &ids);
    ids.Destroy();
    list->RemoveAt(p, 1, 1);
    removed = 1;
  }
  return removed;
}

DocFrame* DocEngineCreatePageColumns(DocEngine* engine, DocPage* page) {
  if (!engine || !page) return nullptr;
  DocFrame* first = page->CreateColumnFrames();
  if (first) NewIds(engine, page->flowFrames);
  return first;
}

// A null engine means g_DocEngine. Pages without a node are passed over from the end backwards, so
// trailing empty pages do not hide the last text.
DocNode* DocEngineLastNode(DocEngine* engine) {
  if (!engine) engine = g_DocEngine;
  DocPageList* list = DocEngineLayoutPages(engine);
  for (int32_t p = list ? list->PageCount() : 0; p >= 1; p--)
    if (DocPage* page = list->PageAt(p))
      if (DocNode* last = page->LastNode()) return last;
  return nullptr;
}

DocNode* DocEngineRelayoutPage(DocEngine* engine, DocPage* page) {
  if (!engine || !page) return nullptr;
  DocFrame* column = page->flowFrames->First();
  if (!column) return nullptr;
  DocNode* first = column->FirstNode();
  bool pulled = false;
  // With no text in the first column, the search starts at this page's number and pulls content
  // back from the first page that has a node. It goes on to further pages while the column is
  // still empty.
  if (!first) {
    DocPageList* list = page->owner;
    for (int32_t p = page->pageNumber; list && p <= list->PageCount() && !first; p++) {
      DocPage* later = list->PageAt(p);
      DocNode* n = later ? later->FirstNode() : nullptr;
      if (!n) continue;
      DocFrame* from = n->Frame();
      // A failed pull ends the whole call with null before anything is laid out.
      if (!from || !DocFramePullContentBack(column, from)) return nullptr;
      first = column->FirstNode();
      pulled = true;
    }
    if (!first) return nullptr;
  }
  // Read only after the pull, which may have changed what the page ends with.
  DocNode* last = page->LastNode();
  // A page of one node, or of at most two after a pull, is laid out onward from its first node; a
  // longer page goes through DocEngineLayoutFrom.
  if (first == last || (pulled && first->NextInFlow() == last)) return DocEngineLayoutOnward(engine, first);
  return DocEngineLayoutFrom(engine, first, first, 0, 0);
}

void DocFrameListOffset(DocFrameList* list, int32_t dx, int32_t dy) {
  for (DocFrame* f = list ? list->First() : nullptr; f; f = list->Next(f))
    f->SetRect(WrapAdd(f->rect.left, dx), WrapAdd(f->rect.top, dy), WrapAdd(f->rect.right, dx),
               WrapAdd(f->rect.bottom, dy), 0);
}

// The caller must have initialised out. Ids already in it count as seen, so their frames are
// neither added nor followed again.
void DocEngineCollectAnchors(DocEngine* engine, const DocFrameList* list, DynArray* out) {
  if (!engine || !list || !out) return;
  for (DocFrame* f = list->First(); f; f = list->Next(f)) CollectFrame(engine, f, out, 0);
}

void DocEngineReleaseAnchoredFrames(DocEngine* engine, const DynArray* ids) {
  // Each id is looked up only when its turn comes, so one whose frame is already gone is skipped.
  if (!engine || !engine->anchoredFrames || !ids) return;
  for (int32_t i = 0; i < ids->Count<int32_t>(); i++)
    if (DocFrame* f = engine->anchoredFrames->FindById(ids->Item<int32_t>(i))) DocFrameDelete(f);
}

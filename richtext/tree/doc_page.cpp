/*
 * Builds and tears down pages, answers questions about their frames and keeps them in lists
 * numbered from 1. A page owns a list of column frames and a list of margin frames, and reaches
 * the engine only through its owner list, so a page outside a list has none. Page deletion depends
 * on that link: the destructor uses it to visit frames elsewhere that still point to the page.
 * Inserting and removing pages end in Renumber, which also has the view arrange the shown pages
 * again.
 */
#include "richtext/tree/doc_page.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_table.h"
#include "runtime/memory/heap.h"

DocPage::DocPage() {
  PageSizeInit(&pageSize);
  PageSetupInit(&setup);
  PageSeparatorInit(&topSeparator);
  // The offsets are read from setup, so PageSetupInit has to run before this.
  PageSeparatorSetOffset(&topSeparator, setup.topMargin);
  PageSeparatorInit(&bottomSeparator);
  PageSeparatorSetOffset(&bottomSeparator, setup.bottomMargin);
  flowFrames = new DocFrameList;
  marginFrames = new DocFrameList;
  flowFrames->SetPage(this, nullptr, 0);
  marginFrames->SetPage(this, nullptr, 0);
  flowFrames->owner = this;
  flowFrames->ownerKind = kListOwnerPage;
  marginFrames->owner = this;
  marginFrames->ownerKind = kListOwnerPage;
}

namespace {

// Frames inside table cells are reached through the table's rows here, one table deep. Pointers to
// other pages are left alone.
void ForgetPage(DocFrame* f, const DocPage* page, DocPage* replacement) {
  if (f->page == page) f->page = replacement;
  if (DocTable* t = f->Table())
    for (int32_t r = 0; r < t->RowCount(); r++)
      for (int32_t i = 0; t->RowAt(r) && i < t->RowAt(r)->cells.Size(); i++)
        if (DocTableCell* c = t->RowAt(r)->CellAt(i))
          if (c->frame && c->frame->page == page) c->frame->page = replacement;
}

// Sentinels carry a page pointer too, so those of the list and of the child lists are cleared
// along with the frames.
void ForgetPageIn(DocFrameList* list, const DocPage* page) {
  if (!list) return;
  if (list->sentinel.page == page) list->sentinel.page = nullptr;
  for (DocFrame* top = list->First(); top; top = list->Next(top))
    for (DocFrame* f = top; f; f = DocFrameNextInSubtree(f, top, true)) {
      ForgetPage(f, page, nullptr);
      if (DocFrameList* children = f->ChildList())
        if (children->sentinel.page == page) children->sentinel.page = nullptr;
    }
}

void ForgetPageInList(const DocPageList* pages, const DocPage* page) {
  if (!pages) return;
  for (int32_t n = 1; n <= pages->PageCount(); n++) {
    DocPage* p = pages->PageAt(n);
    // The dying page may still be in its list, and its own frame lists are already deleted, so it
    // must be skipped.
    if (!p || p == page) continue;
    ForgetPageIn(p->flowFrames, page);
    ForgetPageIn(p->marginFrames, page);
  }
}

// A text cell with a line feed ends its paragraph.
bool IsParagraphEndCell(const DocCell* cell) { return cell && cell->code == '\n' && DocCellCountsAsText(cell); }

}  // namespace

DocPage::~DocPage() {
  // The page's own frames go first, so the walks below meet only frames that outlive it. The owner
  // link must still be set at this point, or the engine cannot be found and nothing is cleared.
  delete flowFrames;
  delete marginFrames;
  PageSeparatorDestroy(&topSeparator);
  PageSeparatorDestroy(&bottomSeparator);
  if (wrapAreas) wrapAreas->Dispose(1);
  // Frames that outlive the page (anchored frames, frames of other pages
  // that were given this page) lose it rather than keep a pointer to freed
  // memory.
  DocEngine* engine = DocPageEngine(this);
  if (!engine) return;
  ForgetPageIn(engine->anchoredFrames, this);
  ForgetPageInList(engine->pages, this);
  // Both names can refer to one list, which then needs only one walk.
  if (engine->readerPages != engine->pages) ForgetPageInList(engine->readerPages, this);
}

void DocPage::ResetHeaderSource() {
  // Page numbers start at 1, so 0 makes HeaderSourcePage find no page.
  headerSource = 0;
  pageFlags &= ~kPageShowsHeaderSource;
}

DocPage* DocPage::HeaderSourcePage(DocEngine* engine) const {
  if (!DocPageEngine(this) || !engine || (engine->flags & kEngineFramesLocal)) return nullptr;
  return PageListAt(engine->readerPages, headerSource);
}

// Margins are distances from the paper edges: a width of 1000 with a right margin of 100 puts the
// right side at 900.
void DocPage::MarginRect(EngineRect* out) const {
  RectSet(out, setup.leftMargin, setup.topMargin, WrapSub(pageSize.width, setup.rightMargin),
          WrapSub(pageSize.height, setup.bottomMargin));
}

DocFrame* DocPage::FirstFrameOfKind(uint8_t kind) const {
  for (DocFrame* f = marginFrames->First(); f; f = marginFrames->Next(f))
    if (f->kind == kind) return f;
  return nullptr;
}

DocFrame* DocPage::HeaderFrame() const { return FirstFrameOfKind(kFrameHeader); }
DocFrame* DocPage::FooterFrame() const { return FirstFrameOfKind(kFrameFooter); }
DocFrame* DocPage::NoteAreaFrame() const { return FirstFrameOfKind(kFrameNoteArea); }

DocFrame* DocPage::NoteAreaById(int32_t id) const {
  if (id <= 0) return nullptr;
  for (DocFrame* f = marginFrames->First(); f; f = marginFrames->Next(f))
    if (f->kind == kFrameNoteArea && f->id == id) return f;
  return nullptr;
}

// Unlike NoteAreaById this refuses no id, so 0 matches the first frame that carries 0. On a
// duplicate id the column frame wins.
DocFrame* DocPage::FindFrameById(int32_t id) const {
  for (DocFrameList* list : {flowFrames, marginFrames})
    for (DocFrame* f = list->First(); f; f = list->Next(f))
      if (f->id == id) return f;
  return nullptr;
}

DocFrame* DocPage::FirstFloatingFrame() const {
  DocEngine* engine = DocPageEngine(this);
  if (!engine || !engine->anchoredFrames) return nullptr;
  DocFrameList* list = engine->anchoredFrames;
  // The anchored list belongs to the engine and can hold frames of other pages, hence the page
  // test.
  for (DocFrame* f = list->First(); f; f = list->Next(f))
    if (f->page == this && !(f->flags & kFrameAnchoredMask) && !f->anchorNode) return f;
  return nullptr;
}

int DocPage::TextArea(const DocFrame* frame, EngineRect* out, int withNoteArea) const {
  if (!frame || !out) return 0;
  *out = frame->rect;
  // A frame outside flowFrames keeps its whole rectangle, since only body columns give way to the
  // margin frames.
  if (frame->owner != flowFrames) return 1;
  const DocEngine* engine = DocPageEngine(this);
  for (DocFrame* m = marginFrames->First(); m; m = marginFrames->Next(m)) {
    // Each margin frame can only be applied where it reaches into the area left so far. For a
    // column from 100 to 900, a header ending at 150 with gap 10 moves the top to 160, while a
    // header ending at 80 changes nothing.
    if (m->kind == kFrameHeader && m->rect.bottom > out->top) {
      out->top = WrapAdd(m->rect.bottom, topSeparator.gap);
    } else if (m->kind == kFrameFooter && m->rect.top < out->bottom) {
      out->bottom = WrapSub(m->rect.top, bottomSeparator.gap);
    } else if (withNoteArea && m->kind == kFrameNoteArea && m->rect.top < out->bottom) {
      out->bottom = WrapAdd(m->rect.top, engine ? engine->noteAreaAdjust : 0);
    }
  }
  return 1;
}

DocNode* DocPage::FirstNode() const {
  for (DocFrame* f = flowFrames->First(); f; f = flowFrames->Next(f))
    if (DocNode* n = f->FirstNode()) return n;
  return nullptr;
}

DocNode* DocPage::LastNode() const {
  for (DocFrame* f = flowFrames->Last(); f; f = flowFrames->Prev(f))
    if (DocNode* n = f->LastNode()) return n;
  return nullptr;
}

// With blankParagraphCounts, a first node without cells, or a single paragraph end that is all the
// columns hold, still counts as empty. Floating frames and footnotes are consulted only when the
// columns have no node.
int DocPage::IsEmpty(int blankParagraphCounts) const {
  if (DocNode* first = FirstNode()) {
    if (!blankParagraphCounts) return 0;
    const DocCell* cell = first->FirstCell();
    if (!cell) return 1;
    return IsParagraphEndCell(cell) && first->CellCount() == 1 && first == LastNode();
  }
  if (FirstFloatingFrame()) return 0;
  if (DocFrame* notes = NoteAreaFrame())
    if (notes->FirstNode()) return 0;
  return 1;
}

DocFrame* DocPage::NewColumnFrame(const EngineRect& r, uint8_t vertical) {
  DocFrame* f = DocFrameNew(kFrameColumn);
  if (!f) return nullptr;
  f->SetPage(this, 0);
  f->vertical = vertical;
  f->SetRect(r.left, r.top, r.right, r.bottom, 0);
  return f;
}

DocFrame* DocPage::CreateColumnFrames() {
  const int32_t bands = setup.BandCount();
  if (bands == 0 || setup.ColumnCount(0) == 0) return nullptr;
  EngineRect rects[kPageColumnSlots];
  setup.ColumnRects(rects);
  DocFrame* made[kPageColumnSlots] = {};
  int32_t total = 0;
  for (int32_t b = 0; b < bands; b++)
    for (int32_t c = 0; c < setup.ColumnCount(b); c++) {
      DocFrame* f = NewColumnFrame(rects[b * kBandColumns + c], setup.vertical);
      if (!f) continue;
      // Slots are laid out by band, kBandColumns apart, so the band and column can be recovered
      // from the slot number below.
      made[b * kBandColumns + c] = f;
      total++;
    }
  // Reading order: order number k goes to the first column that carries it.
  for (int32_t k = 1; k <= total; k++)
    for (int32_t slot = 0; slot < kPageColumnSlots; slot++) {
      DocFrame* f = made[slot];
      // If band 0 has two columns with order numbers 2 and 1, k = 1 picks the second column and k
      // = 2 the first.
      if (f && setup.columnOrder[slot / kBandColumns][slot % kBandColumns] == k) {
        flowFrames->InsertSorted(f, kNoOrderKey);
        // Clearing the slot keeps the leftover pass from listing the frame twice.
        made[slot] = nullptr;
        break;
      }
    }
  // Columns whose order numbers a reader left out or repeated follow in
  // band order rather than being lost.
  for (DocFrame* f : made)
    if (f) flowFrames->InsertSorted(f, kNoOrderKey);
  return flowFrames->First();
}

DynArray* DocPage::WrapAreas() {
  if (!wrapAreas) {
    wrapAreas = static_cast<DynArray*>(MemAlloc(sizeof(DynArray)));
    if (!wrapAreas) return nullptr;
    // MemAlloc returns raw memory, so the array is constructed in place before Init. After a
    // failed allocation the pointer stays null and the next call tries again.
    new (wrapAreas) DynArray;
    wrapAreas->Init();
  }
  return wrapAreas;
}

DocEngine* DocPageEngine(const DocPage* page) {
  return (page && page->owner) ? page->owner->engine : nullptr;
}

// Bit 0 of flags also frees the list object itself, which must not be used afterwards.
void DocPageList::Dispose(int32_t flags) {
  DestroyList();
  if (flags & 1) MemFree(this);
}

// The base array stores untyped pointers; the cast is what lets the page destructor run.
void DocPageList::DeleteItem(void* item) { delete static_cast<DocPage*>(item); }

void DocPageList::InitList(DocEngine* e) {
  OwningPtrArray::Init();
  engine = e;
}

void DocPageList::DestroyList() { Clear(); }

DocPage* DocPageList::PageAt(int32_t n) const {
  if (n < 1 || n > size) return nullptr;
  return static_cast<DocPage*>(items[n - 1]);
}

DocPage* DocPageList::AppendPage() {
  DocPage* page = new DocPage;
  page->owner = this;
  // size is read before Append raises it, so the first page gets number 1.
  page->pageNumber = size + 1;
  Append(page);
  return page;
}

void DocPageList::Renumber(int32_t from) {
  if (from < 1 || from > size || !engine) return;
  for (int32_t n = from; n <= size; n++) {
    DocPage* page = PageAt(n);
    // An empty slot ends the work here, before the view is touched.
    if (!page) return;
    page->pageNumber = n;
  }
  DocView* view = &engine->view;
  if (DocPageList* shown = view->ShownPages()) {
    view->ArrangePages(shown, 1);
    view->UpdateCanvasSize();
  }
}

void DocPageList::ResetHeaderSources() {
  for (int32_t n = 1; n <= size; n++)
    if (DocPage* page = PageAt(n)) page->ResetHeaderSource();
}

// With 5 pages, n = 2 and count = 2, slots 1 and 2 are emptied, the last two pointers move down
// and 3 pages remain, renumbered from 2. A count past the end is cut to the pages that exist.
void DocPageList::RemoveAt(int32_t n, int32_t count, int deletePages) {
  if (count <= 0 || n < 1 || n > size) return;
  if (count > size - n + 1) count = size - n + 1;
  const int32_t first = n - 1;
  for (int32_t i = first; i < first + count; i++) {
    DocPage* page = static_cast<DocPage*>(items[i]);
    if (!page) continue;
    if (deletePages) {
      delete page;  // still listed, so the other pages need not forget it
    } else {
      // Without an owner the page no longer reaches an engine, and the caller must delete it.
      page->owner = nullptr;
    }
    // The slot is cleared before the next page is deleted, because that page's destructor walks
    // this list and would otherwise meet a freed page.
    items[i] = nullptr;
    nonNull--;
  }
  std::memmove(items + first, items + first + count, size_t(size - first - count) * sizeof(void*));
  for (int32_t i = size - count; i < size; i++) items[i] = nullptr;
  size -= count;
  // Removing the tail leaves n beyond the end, so the last remaining page is used. An emptied list
  // passes 0, which Renumber ignores.
  Renumber(n < size ? n : size);
}

int DocPageList::InsertAt(int32_t index, DocPage* page) {
  if (!page || index < 0 || index > size) return 0;
  if (!OwningPtrArray::InsertAt(index, page)) return 0;
  // Ownership passes only once the insertion has succeeded. The 0-based index becomes page number
  // index + 1, and the pages behind it are renumbered as well.
  page->owner = this;
  Renumber(index + 1);
  return 1;
}

DocPageList* DocPageListNewEmpty(DocEngine* engine) {
  DocPageList* list = static_cast<DocPageList*>(MemAlloc(sizeof(DocPageList)));
  // The list lives in MemAlloc memory, so it is constructed in place and ended with Dispose(1),
  // not with delete.
  new (list) DocPageList;
  list->InitList(engine);
  return list;
}

DocPageList* DocPageListNew(DocEngine* engine) {
  DocPageList* list = DocPageListNewEmpty(engine);
  list->AppendPage();
  return list;
}

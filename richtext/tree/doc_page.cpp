#include "richtext/tree/doc_page.h"

#include <new>

#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_table.h"
#include "runtime/memory/heap.h"

DocPage::DocPage() {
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

void ForgetPage(DocFrame* f, const DocPage* page, DocPage* replacement) {
  if (f->page == page) f->page = replacement;
  if (DocTable* t = f->Table())
    for (int32_t r = 0; r < t->RowCount(); r++)
      for (int32_t i = 0; t->RowAt(r) && i < t->RowAt(r)->cells.Size(); i++)
        if (DocTableCell* c = t->RowAt(r)->CellAt(i))
          if (c->frame && c->frame->page == page) c->frame->page = replacement;
}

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

}  // namespace

DocPage::~DocPage() {
  delete flowFrames;
  delete marginFrames;
  // Frames that outlive the page (anchored frames, frames of other pages
  // that were given this page) lose it rather than keep a pointer to freed
  // memory.
  DocEngine* engine = DocPageEngine(this);
  if (!engine) return;
  ForgetPageIn(engine->anchoredFrames, this);
  for (int32_t n = 1; n <= engine->pages->PageCount(); n++) {
    DocPage* p = engine->pages->PageAt(n);
    if (!p || p == this) continue;
    ForgetPageIn(p->flowFrames, this);
    ForgetPageIn(p->marginFrames, this);
  }
}

DocFrame* DocPage::FirstFrameOfKind(uint8_t kind) const {
  for (DocFrame* f = marginFrames->First(); f; f = marginFrames->Next(f))
    if (f->kind == kind) return f;
  return nullptr;
}

DocFrame* DocPage::NoteAreaFrame() const { return FirstFrameOfKind(kFrameNoteArea); }

DocEngine* DocPageEngine(const DocPage* page) {
  return (page && page->owner) ? page->owner->engine : nullptr;
}

void DocPageList::Dispose(int32_t flags) {
  DestroyList();
  if (flags & 1) MemFree(this);
}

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
  page->pageNumber = size + 1;
  Append(page);
  return page;
}

DocPageList* DocPageListNew(DocEngine* engine) {
  DocPageList* list = static_cast<DocPageList*>(MemAlloc(sizeof(DocPageList)));
  new (list) DocPageList;
  list->InitList(engine);
  return list;
}
